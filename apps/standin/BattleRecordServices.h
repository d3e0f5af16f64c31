#pragma once

namespace standin {

class ServiceRegistry;

// Replays of battles between players and reports of chat messages.
//
// "getBattleRecords" [[battleId, ...]] answers the stored battle records with
// those ids, in the order asked; unknown ids are skipped. Each record is the
// JSON object stored in battle_records with its "id" set to the row's id
// (keys "type", "attackerId", "attackerMedals", "defenderId",
// "defenderMedals", "starRating", "attackTime", "lunarStolen", "finalized",
// "attackRecord").
// "flagGlobalChatMessage" [messageId] stores one report per player and
// message (a repeated report changes nothing) and answers true.
void registerBattleRecordServices(ServiceRegistry& services);

} // namespace standin
