/*
 * Copies one battle from a pool's log reply into typed fields, once, at construction.
 * TournamentPool::parseBattles() builds a new record for each battle, so an existing one is not
 * refreshed. The "finished_at" time that decides whether a battle is unseen is read there from the
 * reply and is not kept here.
 */
#include "game/tournament/TournamentPoolBattleRecord.h"

#include "rt/lang/Num.h"

namespace game {

// TournamentPool::equals() compares records through these declarations, so an undeclared field
// would not count.
RT_DEFINE_CLASS(TournamentPoolBattleRecord, "com.vexmoor.game.tournament", rt::Object, [](auto& c) {
    c.field("battleId", &TournamentPoolBattleRecord::battleId);
    c.field("battleTime", &TournamentPoolBattleRecord::battleTime);
    c.field("poolId", &TournamentPoolBattleRecord::poolId);
    c.field("attackerId", &TournamentPoolBattleRecord::attackerId);
    c.field("defenderId", &TournamentPoolBattleRecord::defenderId);
    c.field("rankChange", &TournamentPoolBattleRecord::rankChange);
    c.field("attackerChips", &TournamentPoolBattleRecord::attackerChips);
    c.field("defenderChips", &TournamentPoolBattleRecord::defenderChips);
    c.field("victory", &TournamentPoolBattleRecord::victory);
    c.field("record", &TournamentPoolBattleRecord::record);
})

TournamentPoolBattleRecord::TournamentPoolBattleRecord(const rt::Value& reply) {
    battleId = reply.get("battle_id").toInt32();
    battleTime = reply.get("battleTime").toNumber();
    poolId = reply.get("pool_id").toInt32();
    attackerId = reply.get("attacker_id").toInt32();
    defenderId = reply.get("defender_id").toInt32();
    rankChange = reply.get("rank_change").toInt32();
    attackerChips = reply.get("attacker_chips").toInt32();
    defenderChips = reply.get("defender_chips").toInt32();
    // Goes through text, so the number 1 and the string "1" both mean victory; 0 or 2 does not.
    victory = rt::num::toInt32(rt::num::parseInt(reply.get("victory").toString())) == 1;
    const rt::Value text = reply.get("record");
    // Null stays distinct from an empty text.
    record = text.isNullish() ? rt::Value::null() : rt::Value(text.toString());
}

TournamentPoolBattleRecord::~TournamentPoolBattleRecord() = default;

} // namespace game
