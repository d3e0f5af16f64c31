#pragma once

#include <cstdint>

namespace standin {

class Database;
class ServiceRegistry;

// The server's own ledger of each player's standing in raids, in
// `player_competition`: medals and the lunar taken, both from 0. Clients keep
// their own medals for display, but other players, rankings and the search
// read only this, so a client cannot raise its standing by writing its record.
class PlayerCompetition {
public:
    PlayerCompetition() = delete;

    // Rules the server sets for itself, each in one place.
    // A player who sent a request this many seconds ago or less is playing.
    static constexpr int64_t kActiveSeconds = 60;
    // An unfinished battle begun this many seconds ago or less still runs.
    static constexpr int64_t kUnderAttackSeconds = 150;

    static void addSchema(ServiceRegistry& services);

    static int64_t medals(Database& database, int64_t playerId);
    static int64_t lunarTaken(Database& database, int64_t playerId);
    // Clamped to 0 and the 32-bit range the client reads.
    static void setMedals(Database& database, int64_t playerId, int64_t medals);

    // Settles a reported raid or revenge: the attacker moves by the medal
    // change of the medals both held when the battle began (a loss takes no
    // more than the attacker has), the defender by the opposite (not below
    // 0), and the attacker's lunar taken grows by `lunarStolen`.
    static void settleRaid(Database& database, int64_t attackerId, int64_t attackerMedalsAtStart,
                           int64_t defenderId, int64_t defenderMedalsAtStart, int32_t starCount,
                           int64_t lunarStolen);

    // The player is the defender of an unfinished battle begun within
    // kUnderAttackSeconds, by anyone but `exceptAttackerId` (0: by anyone).
    static bool isUnderAttack(Database& database, int64_t playerId, int64_t now,
                              int64_t exceptAttackerId = 0);
};

} // namespace standin
