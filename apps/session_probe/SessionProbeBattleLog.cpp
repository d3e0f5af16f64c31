/*
 * Battle-log, record, view and leaderboard requests are issued and flushed immediately, and the
 * returned `done` closure prints the results on a later poll. Two operations wait only for the
 * manager's replies to be handled, while the two with a completion callback finish on that
 * callback or on idle, whichever comes first. Results are read from PvpManager and
 * LeaderboardManager when printing, except for the requested records, which are kept in a state
 * shared with the callback.
 */
#include "session_probe/SessionProbeBattleLog.h"

#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"

#include <memory>
#include <utility>

namespace sessionprobe {

namespace {

using managers::LeaderboardManager;
using managers::PvpManager;

std::string battleLogRecordLine(const managers::vo::BattleLogRecordVO& record) {
    return "record " + std::to_string(record.m_Id) + " type " + std::to_string(record.m_Type) + " attacker " +
           std::to_string(record.m_AttackerId) + " defender " + std::to_string(record.m_DefenderId) +
           " stars " + std::to_string(record.m_StarRating) + " lunar " +
           std::to_string(record.m_LunarStolen) + " finalized " + (record.m_Finalized ? "1" : "0") +
           " delta " +
           std::to_string(PvpManager::getMedalsDeltaFromRecord(record, PvpManager::kOffensiveDefensive));
}

// Every id brings its own leading space, so the result can be appended to a label directly: ids 4
// and 9 give " 4 9", and no rows leave the label bare. Rows must hold non-null pointers.
template <typename Rows> std::string battleLogIds(const Rows& rows) {
    std::string text;
    for (const auto& row : rows)
        text += " " + std::to_string(row->m_Id);
    return text;
}

// Held by shared_ptr from both the reply callback and the polled closure, because the function
// that creates it returns before the operation is finished.
struct BattleLogState {
    bool answered = false;
    PvpManager::Records records;
};

} // namespace

BattleLogProgress startBattleLogOperation(std::string_view name, const std::vector<int32_t>& arguments,
                                          std::function<void(const std::string&)> print,
                                          std::function<bool()> idle) {
    if (name == "log") {
        PvpManager::loadBattleLog();
        managers::TransactionManager::flush();
        return {[print, idle] {
            if (!idle())
                return false;
            // The log is read here and not at the start, so it includes what the replies changed.
            for (const auto& record : PvpManager::battleLog())
                print(battleLogRecordLine(*record));
            return true;
        }};
    }
    if (name == "records") {
        auto state = std::make_shared<BattleLogState>();
        PvpManager::getRecords(arguments, [state](const PvpManager::Records& records) {
            state->answered = true;
            state->records = records;
        });
        managers::TransactionManager::flush();
        return {[state, print, idle] {
            // Idle also ends the wait, so a request whose callback never runs still completes;
            // `records` is then empty and nothing is printed.
            if (!state->answered && !idle())
                return false;
            for (const auto& record : state->records)
                print(battleLogRecordLine(*record));
            return true;
        }};
    }
    if (name == "end-view") {
        // Without an argument the view of player 0 is ended.
        const int32_t id = arguments.empty() ? 0 : arguments.front();
        PvpManager::endViewOfPlayer(id);
        managers::TransactionManager::flush();
        return {[print, idle, id] {
            if (!idle())
                return false;
            print("end-view " + std::to_string(id) + " sent");
            return true;
        }};
    }
    // "leaders"
    auto answered = std::make_shared<bool>(false);
    // The callback only sets the flag; the rankings themselves are read from LeaderboardManager
    // once the poll gets through.
    LeaderboardManager::refreshLeaderboardData([answered] { *answered = true; });
    managers::TransactionManager::flush();
    return {[answered, print, idle] {
        if (!*answered && !idle())
            return false;
        print("leaders lunar" + battleLogIds(LeaderboardManager::getTopPlayersByLunarJacked()));
        print("leaders medals" + battleLogIds(LeaderboardManager::getTopPlayersByMedals()));
        print("leaders trophies" + battleLogIds(LeaderboardManager::s_TopAlliancesMedals));
        // The order must match kRarityKeys, since the same index picks both the list and its
        // label.
        const std::optional<std::vector<int32_t>>* const lists[] = {
            &LeaderboardManager::s_TopCommonPlayers, &LeaderboardManager::s_TopUncommonPlayers,
            &LeaderboardManager::s_TopRarePlayers,   &LeaderboardManager::s_TopElitePlayers,
            &LeaderboardManager::s_TopEpicPlayers,   &LeaderboardManager::s_TopLegendaryPlayers};
        for (size_t index = 0; index < std::size(lists); ++index) {
            std::string line = "leaders " + std::string(LeaderboardManager::kRarityKeys[index]);
            // An absent list prints "null", while a present but empty one prints the label alone,
            // so the two cases stay distinguishable.
            if (!*lists[index]) {
                print(line + " null");
                continue;
            }
            // The first star follows the array's pointer, the second opens the optional, which the
            // check above has shown to be filled.
            for (const int32_t id : **lists[index])
                line += " " + std::to_string(id);
            print(line);
        }
        return true;
    }};
}

} // namespace sessionprobe
