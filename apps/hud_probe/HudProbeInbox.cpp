/*
 * Loads a battle log from a JSON file into the managers before a symbol is built, then prints what
 * changes in the first inbox list and in the loading waits. takeOption collects the options, setUp
 * hands the log over, and afterFrame runs after that, comparing the present state with the row
 * text and wait keys kept from its previous call. A bad option or file ends in a runtime_error
 * that starts with the option's name.
 */
#include "hud_probe/HudProbeInbox.h"

#include "formats/json/JSON.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace hudprobe {

namespace {

// The root counts as depth 0, so elements down to depth 64 are looked at and deeper ones are
// passed over.
constexpr int kProbeInboxDepth = 64;

// Tests an element before its children, so an outer list wins over one nested in it. A null
// element gives null.
game::hud::InboxScrollCollection* probeInboxList(game::hud::HudElement* element, int depth = 0) {
    if (!element || depth > kProbeInboxDepth)
        return nullptr;
    if (auto* list = dynamic_cast<game::hud::InboxScrollCollection*>(element))
        return list;
    for (const auto& child : element->children()) {
        if (auto* found = probeInboxList(child.get(), depth + 1))
            return found;
    }
    return nullptr;
}

// The keys of the held waits ("key(xN) key(xM) ").
std::vector<std::string> probeInboxWaits() {
    // Each word is cut at its last "(x", so "log(x2) shop(x1)" gives "log" and "shop". The counts
    // are dropped, so a wait that falls from two holds to one keeps its key and is not taken as
    // released.
    std::vector<std::string> keys;
    std::istringstream words(game::hud::HudManager::loadingSummary());
    std::string word;
    while (words >> word) {
        const auto at = word.rfind("(x");
        keys.push_back(at == std::string::npos ? word : word.substr(0, at));
    }
    return keys;
}

} // namespace

ProbeInboxTrace::ProbeInboxTrace(ProbeInboxOptions options, std::ostream& out)
    : m_Options(std::move(options)), m_Out(out) {}

bool ProbeInboxTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                 ProbeInboxOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--trace-inbox") {
        options.trace = true;
        return true;
    }
    if (argument != "--battle-log")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--battle-log wants a file");
    // Leaves index on the value, so the caller's own step moves on to the next argument.
    options.battleLog = arguments[++index];
    return true;
}

void ProbeInboxTrace::setUp() {
    if (m_Options.battleLog.empty())
        return;
    std::ifstream file(m_Options.battleLog, std::ios::binary);
    if (!file)
        throw std::runtime_error("--battle-log: cannot read " + m_Options.battleLog);
    std::ostringstream text;
    text << file.rdbuf();
    rt::Value value;
    try {
        value = formats::json::JSON::decode(text.str());
    } catch (const std::exception& error) {
        throw std::runtime_error("--battle-log: " + m_Options.battleLog + ": " + error.what());
    }
    const auto object = value.asObject();
    if (!object || value.as<rt::Array>())
        throw std::runtime_error("--battle-log wants an object with \"log\" and \"players\"");
    // The players go in before the log, because the findCached calls at the end look them up. An
    // absent or null "players" is accepted, another type than a list is not.
    const rt::Value players = object->get("players");
    if (!players.isNullish()) {
        const auto list = players.as<rt::Array>();
        if (!list)
            throw std::runtime_error("--battle-log: \"players\" wants a list of player objects");
        managers::PlayerInfoManager::playerInfosFromArray(list);
    }
    const auto log = object->get("log").as<rt::Array>();
    if (!log)
        throw std::runtime_error("--battle-log: \"log\" wants a list of log entries");
    // As the log's reply sets it.
    auto reply = rt::Array::create();
    reply->push(rt::Value(true));
    reply->push(rt::Value(log));
    managers::PvpManager::onBattleLogReply(reply);
    // The players' summaries on their records, as the log's lookup leaves them; a record
    // whose players the file lacks waits for the server, as in the game.
    for (const auto& record : managers::PvpManager::battleLog()) {
        if (!record)
            continue;
        record->m_AttackerPlayerInfo = managers::PlayerInfoManager::findCached(record->m_AttackerId);
        record->m_DefenderPlayerInfo = managers::PlayerInfoManager::findCached(record->m_DefenderId);
    }
}

void ProbeInboxTrace::afterFrame(game::hud::HudElement* root, int frame) {
    if (!m_Options.trace)
        return;
    // Without a list m_Shown keeps its text, so a list that comes back with the same rows and
    // visibility prints nothing.
    if (const auto* list = probeInboxList(root)) {
        std::string shown = "inbox rows " + std::to_string(list->rowElements().size()) + " visible " +
                            (list->getDisplay()->visible() ? "1" : "0");
        if (shown != m_Shown)
            m_Out << frame << ' ' << shown << '\n';
        m_Shown = std::move(shown);
    }
    std::vector<std::string> waits = probeInboxWaits();
    // Reports keys held at the previous call and absent now. A wait that starts and ends between
    // two calls leaves no line.
    for (const std::string& key : m_Waits) {
        if (std::find(waits.begin(), waits.end(), key) == waits.end())
            m_Out << frame << " loading done " << key << '\n';
    }
    m_Waits = std::move(waits);
}

} // namespace hudprobe
