/*
 * Sets up the process-wide state a probe run needs around one loaded main player, and takes it
 * down again. The constructor swaps in this session's service objects; start() then binds the
 * engine, loads content, sets the clock, feeds the stored reply to the save manager and lays
 * settings and purchases over the loaded record. Nearly all of that state sits in statics of other
 * classes, so release() is the way back, both from the destructor and from a constructor that
 * failed. The free functions turn option text into checked values.
 */
#include "hud_probe/HudProbePlayer.h"
#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbeNames.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/tiles/Tile.h"
#include "formats/json/JSON.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/StoreBindings.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "generated/io2/StoreItemSaveData.h"
#include "playerload/PlayerLoadServices.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace hudprobe {

namespace {

// The server clock of a run that names none.
constexpr double kProbePlayerServerTime = 1700000000;

// The finite test comes before the int32 conversion, so text that is not a number stops the run
// with its setting named and does not turn into some integer. Range checks are left to the
// callers.
int32_t probePlayerNumber(const ProbePlayerSession::Setting& setting) {
    const double value = rt::num::toNumber(setting.second);
    if (!std::isfinite(value))
        throw std::runtime_error("--set " + setting.first + " wants a number, not " + setting.second);
    return rt::num::toInt32(value);
}

// Normal, auto or total control; the record would take any number.
int32_t probeBattleStyle(const ProbePlayerSession::Setting& setting) {
    const int32_t style = probePlayerNumber(setting);
    // The count itself is not a valid style: with the styles 0 to 2 it is 3, so 3 is refused and
    // the message says "0 to 2".
    if (style < 0 || style >= game::Player::kBattleStyleCOUNT)
        throw std::runtime_error("--set battleStyle wants 0 to " +
                                 std::to_string(game::Player::kBattleStyleCOUNT - 1) + ", not " +
                                 setting.second);
    return style;
}

// The role: 0 player, 1 player, 2 administrator, 3 moderator.
uint32_t probePlayerType(const ProbePlayerSession::Setting& setting) {
    const int32_t type = probePlayerNumber(setting);
    // Here the upper bound is a valid role, hence > where the battle style has >=. Negative
    // numbers must go before the cast below, which would turn -1 into 4294967295.
    if (type < 0 || type > game::Player::kPlayerTypeMod)
        throw std::runtime_error("--set playerType wants 0 to " + std::to_string(game::Player::kPlayerTypeMod) +
                                 ", not " + setting.second);
    return static_cast<uint32_t>(type);
}

// Needs a player whose record is loaded, because the record is dereferenced without a test;
// start() has made sure of it. The fixed names are matched first, so a game variable that shared
// one of them could not be set from here.
void applyProbeSetting(game::Player& player, const ProbePlayerSession::Setting& setting) {
    const std::string& name = setting.first;
    auto& save = *player.m_PlayerSaveData;
    if (name == "fuel")
        player.setFuel(rt::num::toNumber(setting.second));
    else if (name == "level")
        player.setLevel(probePlayerNumber(setting));
    else if (name == "xp")
        save.setXpTowardNextLevel(probePlayerNumber(setting));
    else if (name == "shieldEnd")
        save.setShieldEndTime(probePlayerNumber(setting));
    else if (name == "medals")
        save.setMedals(probePlayerNumber(setting));
    else if (name == "battleStyle")
        player.setBattleStyle(probeBattleStyle(setting));
    else if (name == "playerType")
        player.m_PlayerType = probePlayerType(setting);
    else if (player.getGameVarName(name))
        player.setGameVar(name, probePlayerNumber(setting));
    else
        throw std::runtime_error("--set: no game variable " + name);
}

} // namespace

ProbePlayerSession::ProbePlayerSession(const std::string& replyFile, const std::vector<Setting>& settings,
                                       std::optional<double> serverSeconds,
                                       const std::vector<Purchase>& purchases) {
    const auto services = std::make_shared<playerload::PlayerLoadServices>();
    // Each install returns what was in place before. Both results are kept before start() can
    // throw, because release() puts them back.
    m_PreviousServices = game::PlayerServices::install(services);
    m_PreviousStoreServices = managers::StorePurchaseServices::install(game::gameStorePurchaseServices());
    // A refused reply or setting leaves nothing of the session behind.
    try {
        start(services, replyFile, settings, serverSeconds, purchases);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the clean-up is
        // called by hand and the same exception then goes on to the caller.
        release();
        throw;
    }
}

void ProbePlayerSession::start(const std::shared_ptr<playerload::PlayerLoadServices>& services,
                               const std::string& replyFile, const std::vector<Setting>& settings,
                               std::optional<double> serverSeconds, const std::vector<Purchase>& purchases) {
    managers::bindEngineServices();
    // The reply is AMF, in which typed objects name their class by an alias, so the aliases must
    // be known before readObject() decodes it below.
    managers::RegisterClassAliases::registerClassAliases();
    // As the game's start-up: definitions answer from the loaded catalogues
    // (the store's sub-tabs ask whether their items show).
    managers::CatalogueBindings::install();
    loadProbeContent();
    io2::Io2Global::init();
    game::Player::registerSaveDataUpgrades();
    // The lambda holds its own shared pointer, so the services live at least as long as the lookup
    // that calls them.
    engine::Tile::setBuildingTagLookup(
        [services](int32_t buildingId) { return services->getBuildingTag(buildingId); });
    managers::TimeManager::init();
    managers::TimeManager::postInit();
    managers::TimeManager::setServerTime(serverSeconds.value_or(kProbePlayerServerTime));

    rt::ByteArray bytes;
    bytes.bytes() = contentc::FileIo::readBytes(replyFile);
    // The buffer was filled directly through bytes(), so the read position is put at the start
    // explicitly before decoding.
    bytes.setPosition(0);
    const rt::ArrayPtr reply = bytes.readObject().as<rt::Array>();
    // A value that is not a list comes out as null and is caught before length() is called. Three
    // entries are the least that will do, as index 2 is read next.
    if (!reply || reply->length() < 3)
        throw std::runtime_error(replyFile + ": not a load reply [info, blobs, playerId]");
    game::Globals::playerID = reply->at(2).toNumber();
    auto options = rt::Object::create();
    options->set("loadBlobData", false);
    options->set("mainPlayer", true);
    auto player = game::Player::create(rt::Value(options));
    game::Player::setPlayer(player);
    // The record is tested right after this call, so the load has to finish inside it. The player
    // was made current just before, so code run by the load can already find it.
    managers::SaveDataManager::onIo2LoadComplete([player] { player->loadPlayerHandler(); }, reply);
    if (!player->m_PlayerSaveData)
        throw std::runtime_error(replyFile + ": the reply holds no player record");
    // Applied after the load, so a setting wins over the stored value. They run in the order
    // given: "level=3" followed by "level=5" sets the level twice and ends with 5.
    for (const Setting& setting : settings)
        applyProbeSetting(*player, setting);
    // The catalogue is asked first, so an unknown id never gets a record. An existing record is
    // reused and only its time is overwritten.
    for (const auto& [itemId, seconds] : purchases) {
        if (!managers::StoreManager::getItemById(itemId))
            throw std::runtime_error("--purchased: no store item " + std::to_string(itemId));
        auto record = player->getStoreItemData(itemId);
        if (!record)
            record = player->addStoreItemData(itemId);
        record->setLastPurchaseTime(seconds);
    }
}

std::optional<int32_t> probeWholeNumber(const std::string& text) {
    size_t used = 0;
    long long number = -1;
    try {
        number = std::stoll(text, &used);
    } catch (const std::exception&) {
        // stoll throws both for text without a number and for one too large for long long. Either
        // becomes nullopt, so the caller can word the error.
        return std::nullopt;
    }
    // "12x" parses as 12 but uses 2 of 3 characters, so it is refused. 2147483648 fits a long long
    // yet is one above the int32 limit, so it is refused too.
    if (text.empty() || used != text.size() || number < 0 || number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(number);
}

// Splits at the first "@": "17@1700000000" gives 17 and 1700000000. In "1@2@3" the right half is
// "2@3", which is no whole number and throws. The error quotes the whole text, not just the half
// that failed.
std::pair<int32_t, int32_t> parseProbePurchase(const std::string& text) {
    const auto at = text.find('@');
    const auto whole = [&text](const std::string& part) {
        const auto number = probeWholeNumber(part);
        if (!number)
            throw std::runtime_error("--purchased wants <store item id>@<server seconds>, not " + text);
        return *number;
    };
    if (at == std::string::npos)
        throw std::runtime_error("--purchased wants <store item id>@<server seconds>, not " + text);
    return {whole(text.substr(0, at)), whole(text.substr(at + 1))};
}

ProbePlayerSession::~ProbePlayerSession() {
    release();
}

// Also runs after a start() that stopped partway, so the resets here must cope with parts that
// were not yet set up.
void ProbePlayerSession::release() {
    managers::CatalogueBindings::reset();
    game::Player::reset();
    managers::SaveDataManager::reset();
    managers::TimeManager::reset();
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
    engine::Tile::reset();
    game::Globals::playerID = -1;
    // The earlier services go back last, so the resets above still run with this session's
    // services installed.
    game::PlayerServices::install(m_PreviousServices);
    managers::StorePurchaseServices::install(m_PreviousStoreServices);
}

std::shared_ptr<engine::RewardTag> probeReward(const std::string& json) {
    return probeRewardOf(formats::json::JSON::decode(json), "--chest");
}

} // namespace hudprobe
