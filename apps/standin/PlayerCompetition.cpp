/*
 * Keeps medals and lunar taken in one row per player and moves them when a raid is settled. Reads
 * go through one helper that turns a missing row into 0, writes through another that clamps both
 * values and creates the row if needed. The under-attack check is separate: it reads `battles`,
 * which is not created here, and changes nothing.
 */
#include "standin/PlayerCompetition.h"

#include "standin/Database.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "managers/combat/PvpManager.h"

#include <algorithm>
#include <limits>

namespace standin {

namespace {

constexpr int64_t kPlayerCompetitionMaxValue = std::numeric_limits<int32_t>::max();

// SQL cannot bind a column name as a parameter, so it is joined into the statement text: pass only
// literals, never input.
int64_t playerCompetitionColumn(Database& database, int64_t playerId, const char* column) {
    Statement row = database.query(
        std::string("SELECT ") + column + " FROM player_competition WHERE player_id = ?", playerId);
    return row.step() ? row.columnInt(0) : 0;
}

// Writes both columns, so a caller that changes one must read and pass the other, as setMedals
// does; otherwise its old value is lost.
void playerCompetitionStore(Database& database, int64_t playerId, int64_t medals, int64_t lunarTaken) {
    database
        .query("INSERT INTO player_competition (player_id, medals, lunar_taken) VALUES (?, ?, ?) "
               "ON CONFLICT (player_id) DO UPDATE SET medals = excluded.medals, "
               "lunar_taken = excluded.lunar_taken",
               playerId, std::clamp<int64_t>(medals, 0, kPlayerCompetitionMaxValue),
               std::clamp<int64_t>(lunarTaken, 0, kPlayerCompetitionMaxValue))
        .run();
}

int32_t playerCompetitionInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kPlayerCompetitionMaxValue));
}

} // namespace

void PlayerCompetition::addSchema(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS player_competition (
            player_id INTEGER PRIMARY KEY,
            medals INTEGER NOT NULL DEFAULT 0,
            lunar_taken INTEGER NOT NULL DEFAULT 0
        ))sql");
}

int64_t PlayerCompetition::medals(Database& database, int64_t playerId) {
    return playerCompetitionColumn(database, playerId, "medals");
}

int64_t PlayerCompetition::lunarTaken(Database& database, int64_t playerId) {
    return playerCompetitionColumn(database, playerId, "lunar_taken");
}

void PlayerCompetition::setMedals(Database& database, int64_t playerId, int64_t medals) {
    playerCompetitionStore(database, playerId, medals, lunarTaken(database, playerId));
}

void PlayerCompetition::settleRaid(Database& database, int64_t attackerId, int64_t attackerMedalsAtStart,
                                   int64_t defenderId, int64_t defenderMedalsAtStart, int32_t starCount,
                                   int64_t lunarStolen) {
    // The client's own formulas, so both sides agree on every battle.
    const auto change = static_cast<int64_t>(managers::PvpManager::rankChangeWithStars(
        static_cast<int32_t>(managers::PvpManager::getRankChange(playerCompetitionInt(attackerMedalsAtStart),
                                                                 playerCompetitionInt(defenderMedalsAtStart),
                                                                 starCount != 0)),
        starCount));
    // The change was worked out from the medals at the battle's start, but it is applied to those
    // held now, which may have moved since.
    const int64_t attackerMedals = medals(database, attackerId);
    // With 10 medals and a change of -25, moved is -10: the attacker ends at 0 and the defender
    // gains 10, not 25. A gain passes unchanged.
    const int64_t moved = std::max(change, -attackerMedals);
    playerCompetitionStore(database, attackerId, attackerMedals + moved,
                           lunarTaken(database, attackerId) + std::max<int64_t>(lunarStolen, 0));
    // An id of 0 or less means no defender row to write. The defender's floor does not cut the
    // attacker's gain: with moved at 30 and 12 defender medals, the attacker still gets 30.
    if (defenderId > 0) {
        const int64_t defenderMedals = medals(database, defenderId);
        playerCompetitionStore(database, defenderId, std::max<int64_t>(defenderMedals - moved, 0),
                               lunarTaken(database, defenderId));
    }
}

bool PlayerCompetition::isUnderAttack(Database& database, int64_t playerId, int64_t now,
                                      int64_t exceptAttackerId) {
    // At now = 1000 a battle begun at 850 still counts, one begun at 849 does not.
    Statement row = database.query("SELECT 1 FROM battles WHERE defender_id = ? AND finalized = 0 AND "
                                   "battle_time >= ? AND attacker_id != ? LIMIT 1",
                                   playerId, now - kUnderAttackSeconds, exceptAttackerId);
    return row.step();
}

} // namespace standin
