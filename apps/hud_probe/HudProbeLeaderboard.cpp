/*
 * Hands a leaderboard reply read from a JSON file to the leaderboard manager and clears the
 * managers it touched when the object is destroyed. apply checks the reply's shape, loads
 * definitions if the caller has none, installs the services and then delivers the reply. Two flags
 * record how far it got, and the destructor resets by them.
 */
#include "hud_probe/HudProbeLeaderboard.h"
#include "hud_probe/HudProbe.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "formats/json/JSON.h"
#include "game/session/GamePvpPlayers.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"

#include <stdexcept>

namespace hudprobe {

bool ProbeLeaderboardReply::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                       std::string& file) {
    if (arguments[index] != "--leaderboard-reply")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--leaderboard-reply needs a file");
    file = arguments[++index];
    return true;
}

void ProbeLeaderboardReply::apply(const std::string& file, bool definitionsLoaded) {
    if (file.empty())
        return;
    const std::vector<uint8_t> bytes = contentc::FileIo::readBytes(file);
    rt::Value decoded;
    try {
        decoded = formats::json::JSON::decode(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& error) {
        throw std::runtime_error("--leaderboard-reply " + file + ": " + error.what());
    }
    const rt::ArrayPtr reply = decoded.as<rt::Array>();
    // Seven entries are the service and r1 to r6; a longer list is accepted too.
    if (!reply || reply->length() < 7)
        throw std::runtime_error("--leaderboard-reply " + file +
                                 ": not a leaderboard reply [service, r1 ... r6]");
    // The definitions must be in place before the reply is delivered below. The flag makes the
    // destructor drop them again.
    if (!definitionsLoaded) {
        managers::bindEngineServices();
        managers::RegisterClassAliases::registerClassAliases();
        loadProbeContent();
        m_LoadedDefinitions = true;
    }
    // The leaders become the tournament manager's players, as in the game.
    game::installLeaderboardServices();
    // Set before the delivery, so the destructor still resets the managers if onCompleteGetTops
    // throws.
    m_Applied = true;
    managers::LeaderboardManager::onCompleteGetTops(reply);
}

ProbeLeaderboardReply::~ProbeLeaderboardReply() {
    if (m_Applied) {
        managers::LeaderboardManager::reset();
        managers::LeaderboardServices::set(nullptr);
        managers::PlayerInfoManager::reset();
        game::MPTournamentManager::reset();
    }
    // Definitions the caller had loaded itself are left alone.
    if (!m_LoadedDefinitions)
        return;
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
}

} // namespace hudprobe
