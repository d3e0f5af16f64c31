#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace managers {

class PlayerInfoVO;
namespace vo {
class LeaderboardAllianceVO;
}

// The game's side of the tournament leaderboards: the leaders are the
// game's tournament players, which the tournament manager keeps.
class LeaderboardServices {
public:
    virtual ~LeaderboardServices() = default;

    // Makes the tournament player of one leaderboard record, hands it to the
    // tournament manager and answers its player id. Default: logs and
    // answers the record's "player_id" (nullopt without one).
    virtual std::optional<int32_t> addTournamentPlayer(const rt::Value& record);

    static LeaderboardServices& get();
    // Binds the game's implementation (null: the default again).
    static void set(std::shared_ptr<LeaderboardServices> services);
};

// The leaderboards: top players by medals and by lunar taken, alliances in
// three rankings, and the tournament leaders of each rarity, all from one
// "getLeaderboardTopPlayersAndAlliances". Fetched once at the game's load
// complete and again at each refresh; every reply replaces every list.
class LeaderboardManager {
public:
    using InfoPtr = std::shared_ptr<PlayerInfoVO>;
    using AlliancePtr = std::shared_ptr<vo::LeaderboardAllianceVO>;

    static constexpr std::string_view kGetLeaderboardTopPlayersAndAlliances =
        "getLeaderboardTopPlayersAndAlliances";
    // Rows a board shows: each list keeps the first this many of its reply
    // and refuses the rest with one log line.
    static constexpr size_t kLeaderboardLength = 50;
    // The keys of the tournament lists in the reply, in rarity order.
    static constexpr std::string_view kRarityKeys[] = {"common", "uncommon", "rare",
                                                       "elite",  "epic",     "legendary"};

    LeaderboardManager() = delete;

    // The first fetch.
    static void onGameLoadComplete();
    // Fetches again; the callback is called once the lists are replaced. A
    // second refresh before the reply replaces the waiting callback.
    static void refreshLeaderboardData(std::function<void()> callback);

    // The lists sorted highest first (empty before the first reply).
    static const std::vector<InfoPtr>& getTopPlayersByMedals();
    static const std::vector<InfoPtr>& getTopPlayersByLunarJacked();

    // From high to low: 1 when a's value is lower, -1 when higher, 0 when equal.
    static int32_t leaderboardAllianceSortByMedals(const vo::LeaderboardAllianceVO& a,
                                                   const vo::LeaderboardAllianceVO& b);
    static int32_t leaderboardAllianceSortByWins(const vo::LeaderboardAllianceVO& a,
                                                 const vo::LeaderboardAllianceVO& b);

    // One alliance object of the server; null for one without a name.
    static AlliancePtr getLeaderboardAllianceObject(const rt::Value& object);

    static inline std::vector<InfoPtr> s_TopPlayersMedals;
    static inline std::vector<InfoPtr> s_TopPlayersLunarJack;
    static inline std::vector<AlliancePtr> s_TopAlliancesMedals;
    static inline std::vector<AlliancePtr> s_TopAlliancesOccupation;
    static inline std::vector<AlliancePtr> s_TopAlliancesChallenges;
    // The player ids of each rarity's tournament leaders, in server order;
    // nullopt when the last reply had no list for the rarity.
    static inline std::optional<std::vector<int32_t>> s_TopCommonPlayers;
    static inline std::optional<std::vector<int32_t>> s_TopUncommonPlayers;
    static inline std::optional<std::vector<int32_t>> s_TopRarePlayers;
    static inline std::optional<std::vector<int32_t>> s_TopElitePlayers;
    static inline std::optional<std::vector<int32_t>> s_TopEpicPlayers;
    static inline std::optional<std::vector<int32_t>> s_TopLegendaryPlayers;

    // The list update: the handler of the first fetch's reply.
    static void onCompleteGetTops(const rt::ArrayPtr& reply);

    // Back to the state at process start (tests).
    static void reset();

private:
    static void queueRequest(bool isRefresh);
    static std::vector<AlliancePtr> getLeaderboardAllianceList(const rt::Value& list);
    static std::optional<std::vector<int32_t>> parseLeaderboardTournamentPlayer(const rt::Value& object,
                                                                                std::string_view key);
    static void onCompleteRefresh(const rt::ArrayPtr& reply);

    static inline std::function<void()> s_RefreshCallback;
};

} // namespace managers
