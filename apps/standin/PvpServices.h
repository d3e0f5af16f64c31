#pragma once

#include <cstdint>

namespace standin {

class Database;
class ServiceRegistry;

// When an attacker last began viewing each player (server seconds), in
// `pvp_view_times`. "getLastViewTime" answers the session player's stored
// time, 0 when none; the client keeps a player out of the game for a while
// after such a view. Only the operator sets the time so far
// (`standin admin set-last-view-time`).
void registerPvpServices(ServiceRegistry& services);

class PvpViewTimes {
public:
    PvpViewTimes() = delete;

    static int64_t lastViewTime(Database& database, int64_t playerId);
    static void setLastViewTime(Database& database, int64_t playerId, int64_t time);
};

} // namespace standin
