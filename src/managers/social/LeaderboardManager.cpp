/*
 * Queues one leaderboard request and turns its reply into the static lists that the screens read.
 * The first load and each refresh share queueRequest and differ only in the handler of the reply;
 * the refresh handler runs the plain one and then calls the waiting callback. Player rows are
 * built by PlayerInfoManager, so a board holds the same shared summary objects as that cache, and
 * their values can change between two replies. Alliance rows are built here, while tournament
 * records go to the bound LeaderboardServices and leave only their ids in the lists.
 */
#include "managers/social/LeaderboardManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/Utils.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr const char* kLeaderboardManagerLog = "LeaderboardManager";

// The function-local static is built at first use, so binding works even while other static
// objects are still being initialized. An empty pointer means that get answers the fallback.
std::shared_ptr<LeaderboardServices>& leaderboardServicesBound() {
    static std::shared_ptr<LeaderboardServices> bound;
    return bound;
}

int32_t leaderboardInt(const rt::Value& object, std::string_view key, int32_t missing) {
    return engine::Utils::getObjectVal(object, key, rt::Value(missing)).toInt32();
}

// The fallback covers both an absent key and a key that is present but null or undefined, so
// neither ends up as text on a board.
std::string leaderboardString(const rt::Value& object, std::string_view key, const std::string& missing) {
    const rt::Value value = engine::Utils::getObjectVal(object, key, rt::Value(missing));
    return value.isNull() || value.isUndefined() ? missing : value.toString();
}

// A null or short reply gives a default Value instead of a read out of range, so each list can be
// parsed without checking the reply's length first.
rt::Value leaderboardElement(const rt::ArrayPtr& reply, uint32_t index) {
    return reply && reply->length() > index ? reply->at(index) : rt::Value();
}

// One line for a list longer than a board shows; its rows past that are not read.
void leaderboardRefuseRest(const rt::ArrayPtr& array, uint32_t readTo, std::string_view what) {
    // The check also protects the unsigned subtraction below, which would wrap around if readTo
    // were past the length.
    if (readTo < array->length())
        rt::Log::warning(kLeaderboardManagerLog,
                         std::string(what) + ": " + std::to_string(array->length() - readTo) + " entries past the " +
                             std::to_string(LeaderboardManager::kLeaderboardLength) + " a board shows are refused");
}

// The first rows of a list (at most a board's length), sorted; empty when it gives none.
std::vector<LeaderboardManager::InfoPtr>
leaderboardPlayers(const rt::Value& list, int32_t (*compare)(const PlayerInfoVO&, const PlayerInfoVO&),
                   std::string_view what) {
    const rt::ArrayPtr array = list.as<rt::Array>();
    if (!array)
        return {};
    std::vector<LeaderboardManager::InfoPtr> infos;
    uint32_t index = 0;
    // The limit counts accepted rows, not entries read, so an unusable entry doesn't cost a place.
    // With 60 entries of which the first 2 give no summary, the loop stops at index 52 with 50
    // rows, and the log line reports 8 refused.
    for (; index < array->length() && infos.size() < LeaderboardManager::kLeaderboardLength; ++index) {
        if (auto info = PlayerInfoManager::playerInfoFromObject(array->at(index)))
            infos.push_back(std::move(info));
    }
    leaderboardRefuseRest(array, index, what);
    // The sort is stable, so players with equal values stay in the order of the reply.
    std::stable_sort(infos.begin(), infos.end(),
                     [compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
    return infos;
}

// One row per player: a reply that repeats one keeps its first (highest) row.
std::vector<LeaderboardManager::InfoPtr>
leaderboardOnePerPlayer(std::vector<LeaderboardManager::InfoPtr> rows) {
    std::set<int32_t> seen;
    // insert reports false for an id already in the set, which marks the later row for removal.
    // This runs after the cut to a board's length, so 50 rows with one repeated player become 49.
    std::erase_if(rows,
                  [&seen](const LeaderboardManager::InfoPtr& row) { return !seen.insert(row->m_Id).second; });
    return rows;
}

// Written as comparisons because subtracting two int32_t values could overflow. For 10 and 30 it
// answers 1, so a sort that tests for a result below 0 puts 30 first.
int32_t leaderboardHighToLow(int32_t a, int32_t b) {
    if (a < b)
        return 1;
    return a > b ? -1 : 0;
}

} // namespace

std::optional<int32_t> LeaderboardServices::addTournamentPlayer(const rt::Value& record) {
    rt::Log::warning(kLeaderboardManagerLog, "no tournament manager bound: a leader is not kept");
    const int32_t id = leaderboardInt(record, "player_id", -1);
    // -1 is the mark for a missing id, so it can't be told apart from a record that carries -1
    // itself.
    return id == -1 ? std::nullopt : std::optional<int32_t>(id);
}

// The reference stays valid only as long as the binding does: set may release the previous
// implementation, so fetch it anew for each use instead of keeping it.
LeaderboardServices& LeaderboardServices::get() {
    static LeaderboardServices fallback;
    const auto& bound = leaderboardServicesBound();
    return bound ? *bound : fallback;
}

void LeaderboardServices::set(std::shared_ptr<LeaderboardServices> services) {
    leaderboardServicesBound() = std::move(services);
}

void LeaderboardManager::onGameLoadComplete() {
    queueRequest(false);
}

void LeaderboardManager::refreshLeaderboardData(std::function<void()> callback) {
    // Stored before the request is queued, so it is in place whenever the reply is handled.
    s_RefreshCallback = std::move(callback);
    queueRequest(true);
}

void LeaderboardManager::queueRequest(bool isRefresh) {
    // A debug runtime's challenge constants travel ahead of the request.
    AllianceManager::queueSetChallengeConstantOverrides();
    // Only the refresh handler looks at s_RefreshCallback. A reply to the first load therefore
    // replaces the lists without using up a callback that waits for a refresh. The request's one
    // argument is the debug runtime flag.
    TransactionManager::queue(kGetLeaderboardTopPlayersAndAlliances,
                              TransactionManager::Callback(isRefresh
                                                               ? &LeaderboardManager::onCompleteRefresh
                                                               : &LeaderboardManager::onCompleteGetTops),
                              rt::Value(SessionServices::get().isDebugRuntime()));
}

// Sorts on every call because any later reply naming one of these players rewrites the shared
// summary in place, which can make the order from the last reply stale. The sort works on the
// stored list itself, so don't call this while iterating over a reference it returned earlier.
const std::vector<LeaderboardManager::InfoPtr>& LeaderboardManager::getTopPlayersByMedals() {
    std::stable_sort(s_TopPlayersMedals.begin(), s_TopPlayersMedals.end(), [](const auto& a, const auto& b) {
        return PlayerInfoManager::playerInfoSortByMedals(*a, *b) < 0;
    });
    return s_TopPlayersMedals;
}

const std::vector<LeaderboardManager::InfoPtr>& LeaderboardManager::getTopPlayersByLunarJacked() {
    std::stable_sort(s_TopPlayersLunarJack.begin(), s_TopPlayersLunarJack.end(),
                     [](const auto& a, const auto& b) {
                         // Needed for the same reason as for the medals: lunar totals may have
                         // been rewritten since the reply was sorted.
                         return PlayerInfoManager::playerInfoSortByLunarJacked(*a, *b) < 0;
                     });
    return s_TopPlayersLunarJack;
}

int32_t LeaderboardManager::leaderboardAllianceSortByMedals(const vo::LeaderboardAllianceVO& a,
                                                            const vo::LeaderboardAllianceVO& b) {
    return leaderboardHighToLow(a.m_Trophies, b.m_Trophies);
}

// Ranks both the occupation and the challenge board; those two differ in the reply element they
// come from, not in their order.
int32_t LeaderboardManager::leaderboardAllianceSortByWins(const vo::LeaderboardAllianceVO& a,
                                                          const vo::LeaderboardAllianceVO& b) {
    return leaderboardHighToLow(a.m_ChallengesWon, b.m_ChallengesWon);
}

// Builds the row and, when the object names an enemy, a second linked row for that alliance from
// the "enemy_" keys. The caller must be ready for null and for a row without an opposing alliance.
LeaderboardManager::AlliancePtr LeaderboardManager::getLeaderboardAllianceObject(const rt::Value& object) {
    if (!object.isObject())
        return nullptr;
    const std::string noName = LocalizationManager::msg("no_name");
    auto row = std::make_shared<vo::LeaderboardAllianceVO>();
    row->m_Name = leaderboardString(object, "name", noName);
    // The localized fallback text doubles as the mark for a missing name, so a row whose name
    // equals it is dropped as well.
    if (row->m_Name == noName)
        return nullptr;
    row->m_Description = leaderboardString(object, "description", "");
    row->m_Id = leaderboardInt(object, "id", -1);
    row->m_Trophies = leaderboardInt(object, "trophies", 0);
    row->m_ChallengesWon = leaderboardInt(object, "challenges_won", 0);
    row->m_ChallengePoints = leaderboardInt(object, "alliance_score", 0);
    row->m_IconId = leaderboardInt(object, "icon_id", 0);
    row->m_IconEvo = leaderboardInt(object, "icon_evo_id", 0);
    row->m_IconSkin = leaderboardInt(object, "iconSkinId", 0);
    const int32_t enemy = leaderboardInt(object, "enemy_alliance_id", -1);
    // Without an enemy id m_OpposingAlliance is left unset, and the enemy keys are not read.
    if (enemy == -1)
        return row;
    auto opposing = std::make_shared<vo::LeaderboardAllianceVO>();
    opposing->m_Id = enemy;
    // Unlike the row's own name, a missing enemy name becomes an empty text and the opposing row
    // is kept.
    opposing->m_Name = leaderboardString(object, "enemy_alliance_name", "");
    opposing->m_Description = leaderboardString(object, "enemy_alliance_description", "");
    opposing->m_IconId = leaderboardInt(object, "enemy_alliance_icon_id", 0);
    opposing->m_IconEvo = leaderboardInt(object, "enemy_alliance_icon_evo_id", 0);
    opposing->m_IconSkin = leaderboardInt(object, "enemy_alliance_icon_skin_id", 0);
    opposing->m_ChallengePoints = leaderboardInt(object, "enemy_alliance_score", 0);
    row->m_OpposingAlliance = std::move(opposing);
    return row;
}

// Keeps the order of the reply; onCompleteGetTops sorts afterwards, since the ranking depends on
// the board. Entries without a usable name are skipped and don't count toward the limit.
std::vector<LeaderboardManager::AlliancePtr>
LeaderboardManager::getLeaderboardAllianceList(const rt::Value& list) {
    std::vector<AlliancePtr> rows;
    const rt::ArrayPtr array = list.as<rt::Array>();
    if (!array)
        return rows;
    uint32_t index = 0;
    for (; index < array->length() && rows.size() < kLeaderboardLength; ++index) {
        if (AlliancePtr row = getLeaderboardAllianceObject(array->at(index)))
            rows.push_back(std::move(row));
    }
    leaderboardRefuseRest(array, index, "alliance leaderboard");
    return rows;
}

// Tells two cases apart: nullopt when the key holds no list, and an empty vector when the list is
// there but gives no id.
std::optional<std::vector<int32_t>>
LeaderboardManager::parseLeaderboardTournamentPlayer(const rt::Value& object, std::string_view key) {
    const rt::ArrayPtr list = engine::Utils::getObjectVal(object, key, rt::Value::null()).as<rt::Array>();
    if (!list)
        return std::nullopt;
    std::vector<int32_t> ids;
    uint32_t index = 0;
    for (; index < list->length() && ids.size() < kLeaderboardLength; ++index) {
        // Each record read is handed to the services, whether or not it yields an id. Records past
        // the limit never reach them.
        if (const auto id = LeaderboardServices::get().addTournamentPlayer(list->at(index)))
            ids.push_back(*id);
    }
    leaderboardRefuseRest(list, index, "tournament leaderboard " + std::string(key));
    return ids;
}

// Reads the reply by position: 1 lunar, 2 medals, 3 to 5 the alliance boards, 6 an object with one
// list per rarity. Every list is assigned even when its element is missing, so no rows of an
// earlier reply remain. A player on both player boards has one summary, and the medal row, read
// second, sets its final values.
void LeaderboardManager::onCompleteGetTops(const rt::ArrayPtr& reply) {
    s_TopPlayersLunarJack = leaderboardOnePerPlayer(
        leaderboardPlayers(leaderboardElement(reply, 1), &PlayerInfoManager::playerInfoSortByLunarJacked,
                           "lunar leaderboard"));
    s_TopPlayersMedals =
        leaderboardPlayers(leaderboardElement(reply, 2), &PlayerInfoManager::playerInfoSortByMedals,
                           "medal leaderboard");
    const auto sorted =
        [](std::vector<AlliancePtr> rows,
           int32_t (*compare)(const vo::LeaderboardAllianceVO&, const vo::LeaderboardAllianceVO&)) {
            std::stable_sort(rows.begin(), rows.end(),
                             [compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
            return rows;
        };
    s_TopAlliancesMedals = sorted(getLeaderboardAllianceList(leaderboardElement(reply, 3)),
                                  &LeaderboardManager::leaderboardAllianceSortByMedals);
    s_TopAlliancesOccupation = sorted(getLeaderboardAllianceList(leaderboardElement(reply, 4)),
                                      &LeaderboardManager::leaderboardAllianceSortByWins);
    s_TopAlliancesChallenges = sorted(getLeaderboardAllianceList(leaderboardElement(reply, 5)),
                                      &LeaderboardManager::leaderboardAllianceSortByWins);
    const rt::Value tournaments = leaderboardElement(reply, 6);
    // These pointers must stay in the order and number of kRarityKeys: the loop below pairs them
    // by index and takes its bound from the keys alone.
    std::optional<std::vector<int32_t>>* const lists[] = {&s_TopCommonPlayers, &s_TopUncommonPlayers,
                                                          &s_TopRarePlayers,   &s_TopElitePlayers,
                                                          &s_TopEpicPlayers,   &s_TopLegendaryPlayers};
    for (size_t index = 0; index < std::size(kRarityKeys); ++index)
        *lists[index] = parseLeaderboardTournamentPlayer(tournaments, kRarityKeys[index]);
}

void LeaderboardManager::onCompleteRefresh(const rt::ArrayPtr& reply) {
    onCompleteGetTops(reply);
    // The callback is taken out and the member cleared before the call, so a callback that asks
    // for another refresh can store a new one without having it wiped afterwards. The explicit
    // null is needed because a moved-from std::function has an unspecified content.
    std::function<void()> callback = std::move(s_RefreshCallback);
    s_RefreshCallback = nullptr;
    if (callback)
        callback();
}

// The tournament lists go back to nullopt rather than to empty vectors, which would mean a list
// that arrived without leaders. A waiting callback is dropped without being called.
void LeaderboardManager::reset() {
    s_TopPlayersMedals.clear();
    s_TopPlayersLunarJack.clear();
    s_TopAlliancesMedals.clear();
    s_TopAlliancesOccupation.clear();
    s_TopAlliancesChallenges.clear();
    for (auto* list : {&s_TopCommonPlayers, &s_TopUncommonPlayers, &s_TopRarePlayers, &s_TopElitePlayers,
                       &s_TopEpicPlayers, &s_TopLegendaryPlayers})
        list->reset();
    s_RefreshCallback = nullptr;
}

} // namespace managers
