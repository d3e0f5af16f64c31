#pragma once

#include "rt/lang/Value.h"

#include <cstdint>

namespace standin {

class Database;
class ServiceRegistry;

// When an attacker last began viewing each player (server seconds), in
// `pvp_view_times`. "getLastViewTime" answers the session player's stored
// time, 0 when none; the client keeps a player out of the game for a while
// after such a view. An offer of "getRandomPvpOpponent" starts a view; the
// operator may set the time too (`standin admin set-last-view-time`).
// "setFinishedViewTime" [id] by the player the view was offered to ends it.
// "getPlayerInfos", "getRandomPvpOpponent", "checkPvp" and
// "getLeaderboardTopPlayersAndAlliances" read the medals of the server's
// ledger (PlayerCompetition).
void registerPvpServices(ServiceRegistry& services);

// The player object "getPlayerInfos" answers for a player (name, ledger
// medals, level, alliance standing); null for an unknown player.
rt::Value pvpPlayerObjectOf(Database& database, int64_t playerId);

class PvpViewTimes {
public:
    PvpViewTimes() = delete;

    static int64_t lastViewTime(Database& database, int64_t playerId);
    // `viewerId`: the player the view was offered to, the only one who may end it (0: nobody).
    static void setLastViewTime(Database& database, int64_t playerId, int64_t time, int64_t viewerId = 0);
};

// The opponents the search offered each player, in `pvp_offers`: a raid is
// only begun on a player offered to its attacker within the hold, and each
// offer begins one raid.
class PvpOffers {
public:
    PvpOffers() = delete;

    // The client holds an offered opponent this long; a little more covers
    // the transition into the battle and the request's way.
    static constexpr int64_t kHoldSeconds = 30;
    static constexpr int64_t kSlackSeconds = 5;

    static void offer(Database& database, int64_t viewerId, int64_t playerId, int64_t now);
    static void release(Database& database, int64_t viewerId, int64_t playerId);
    // Whether the player was offered to the viewer within the hold; the offer is used up.
    static bool take(Database& database, int64_t viewerId, int64_t playerId, int64_t now);
};

} // namespace standin
