#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <optional>

namespace standin {

class Database;
class ServiceRegistry;

// Battles between players (one table, battles), their replays, and reports
// of chat messages.
//
// "initBattle" [{"attackerId", "defenderId", "battleType"}] (no type: 1)
// answers a new battle id when the attacker is the session's player and the
// defender another stored player (or 0 for types 3 and 4); else 0. The
// battle keeps its type, both players' stored medals and the server time.
// "finalizeBattle" [{"battleId", ...}]: the attacker's first report stores
// "starRating" (0..7), "lunarStolen" and "recordString" (dropped, logged,
// when over 256 KiB or not a readable battle record; the result is kept);
// the defender may only close an unreported battle with 0 stars, 0 lunar and
// no record. Any other or later report changes nothing.
// "getBattleLog": the session player's battles as defender of types 1 and 2,
// newest first, at most 50. "getBattleRecords" [[battleId, ...]]: those
// battles in the order asked, unknown ids skipped. Both answer record objects
// "battleId", "battleType", "attackerId", "attackerMedals", "defenderId",
// "defenderMedals", "battleTime", "starRating", "lunarStolen", "record" (text
// or null), "finalized" (0 or 1).
// "flagGlobalChatMessage" [messageId] stores one report per player and
// message (a repeated report changes nothing) and answers true.
void registerBattleRecordServices(ServiceRegistry& services);

// One stored battle as a record object of the list above; none for an unknown id.
std::optional<rt::Value> storedBattleRecord(Database& database, int64_t battleId);

} // namespace standin
