#include "standin/BattleRecordServices.h"

#include "standin/Database.h"
#include "standin/PlayerCompetition.h"
#include "standin/PlayerFacts.h"
#include "standin/PlayerTable.h"
#include "standin/ProfileServices.h"
#include "standin/PvpServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "game/battle/BattleRecordData.h"
#include "game/battle/PlayerBattle.h"
#include "managers/combat/PvpManager.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <bit>
#include <cmath>
#include <optional>
#include <string>

namespace standin {

namespace {

constexpr const char* kBattleRecordServicesLog = "BattleRecordServices";
constexpr int64_t kBattleTypePvp = 1;
constexpr int64_t kBattleTypeRevenge = 2;
constexpr int64_t kBattleTypeChallenge = 3;
constexpr int64_t kBattleTypeTournament = 4;
constexpr size_t kBattleLogLength = 50;
constexpr size_t kMaxRecordTextBytes = 256 * 1024;
// One "getBattleRecords" names at most this many battles (the first ones of
// its list, each once), and its records' texts add up to at most this many
// bytes: the battles past that are left out, as unknown ids are.
constexpr uint32_t kBattleRecordsMaxIds = 500;
constexpr size_t kBattleRecordsMaxReplyBytes = 8 * 1024 * 1024;
constexpr const char* kBattleColumns =
    "id, type, attacker_id, attacker_medals, defender_id, defender_medals, battle_time, star_rating, "
    "lunar_stolen, record, finalized";

std::string battleServicesPlayer(const ServiceContext& context) {
    return "player " + std::to_string(context.playerId);
}

// A whole number of the object's key within [low, high]; nullopt when absent or unfit.
std::optional<int64_t> battleServicesInt(const rt::ObjectPtr& object, const char* key, int64_t low, int64_t high) {
    const rt::Value value = object->get(key);
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high)) ||
        number != std::trunc(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

// The medals of the server's ledger.
int64_t battleServicesMedals(Database& database, int64_t playerId) {
    return PlayerCompetition::medals(database, playerId);
}

// The ledger settles raids and revenges, at the first report that finalizes them.
void battleServicesSettle(Database& database, Statement& battle, int32_t starRating, int64_t lunarStolen) {
    const int64_t type = battle.columnInt(3);
    if (type != kBattleTypePvp && type != kBattleTypeRevenge)
        return;
    PlayerCompetition::settleRaid(database, battle.columnInt(0), battle.columnInt(4), battle.columnInt(1),
                                  battle.columnInt(5), std::popcount(static_cast<uint32_t>(starRating)),
                                  lunarStolen);
}

// A setting of the stand-in (rt::Config: flag, environment or settings file), or its default.
int64_t battleServicesSetting(const char* key, int64_t fallback) {
    const rt::Config& config = rt::Config::instance();
    return config.has(key) ? config.getInt(key) : fallback;
}

// The last tick a battle of the type can reach: every type fights under the
// player-against-player tick limit; one second more for the tick it ends on.
int64_t battleServicesMaxTicks(int64_t type) {
    (void)type;
    return battleServicesSetting("maxBattleRecordTicks", game::battle::PlayerBattle::kPvpClientTimeout + 30);
}

// One battle as the client reads it.
rt::Value battleServicesRecord(Statement& row) {
    auto record = rt::Object::create();
    record->set("battleId", rt::Value(static_cast<double>(row.columnInt(0))));
    record->set("battleType", rt::Value(static_cast<double>(row.columnInt(1))));
    record->set("attackerId", rt::Value(static_cast<double>(row.columnInt(2))));
    record->set("attackerMedals", rt::Value(static_cast<double>(row.columnInt(3))));
    record->set("defenderId", rt::Value(static_cast<double>(row.columnInt(4))));
    record->set("defenderMedals", rt::Value(static_cast<double>(row.columnInt(5))));
    record->set("battleTime", rt::Value(static_cast<double>(row.columnInt(6))));
    record->set("starRating", rt::Value(static_cast<double>(row.columnInt(7))));
    record->set("lunarStolen", rt::Value(static_cast<double>(row.columnInt(8))));
    record->set("record", row.isNull(9) ? rt::Value::null() : rt::Value(row.columnText(9)));
    record->set("finalized", rt::Value(row.columnInt(10) != 0 ? 1 : 0));
    return rt::Value(record);
}

// Parameter: {"attackerId", "defenderId", "battleType"}; no type means 1.
// Answers the new battle's id, or 0 when the battle cannot be registered.
ServiceResult initBattle(ServiceContext& context, const rt::Array& params) {
    const rt::ObjectPtr request = params.length() > 0 ? params.at(0).as<rt::Object>() : nullptr;
    const auto refuse = [&context](const std::string& reason) {
        rt::Log::warning(kBattleRecordServicesLog, "initBattle refused for " + battleServicesPlayer(context) + ": " +
                                                       reason);
        return rt::Value(0);
    };
    if (!request)
        return refuse("no request object");
    const auto attacker = battleServicesInt(request, "attackerId", 1, INT32_MAX);
    const auto defender = battleServicesInt(request, "defenderId", 0, INT32_MAX);
    const bool typed = !request->get("battleType").isUndefined();
    const auto type = typed ? battleServicesInt(request, "battleType", kBattleTypePvp, kBattleTypeTournament)
                            : std::optional<int64_t>(kBattleTypePvp);
    if (!attacker || *attacker != context.playerId)
        return refuse("the attacker is not the session's player");
    if (!type)
        return refuse("an unknown battle type");
    if (!defender)
        return refuse("no defender");
    const bool mayHaveNoDefender = *type == kBattleTypeChallenge || *type == kBattleTypeTournament;
    if (*defender == 0 && !mayHaveNoDefender)
        return refuse("no defender");
    if (*defender != 0 && (*defender == *attacker || !PlayerTable::findById(context.database, *defender)))
        return refuse("the defender is not another stored player");
    // The re-send of a raid's request whose answer was lost: the battle it
    // began, still open, is the answer again.
    if (*type == kBattleTypePvp || *type == kBattleTypeRevenge) {
        Statement open = context.database.query(
            "SELECT id FROM battles WHERE attacker_id = ? AND defender_id = ? AND type = ? AND finalized = 0 "
            "AND battle_time >= ? ORDER BY id DESC LIMIT 1",
            *attacker, *defender, *type, context.serverTime - PlayerCompetition::kUnderAttackSeconds);
        if (open.step())
            return rt::Value(static_cast<double>(open.columnInt(0)));
    }
    std::optional<int64_t> avenged;
    if (*type == kBattleTypePvp || *type == kBattleTypeRevenge) {
        const auto facts = PlayerFacts::find(context.database, *defender);
        if (!facts || facts->hasShield(context.serverTime))
            return refuse("player " + std::to_string(*defender) + " is shielded");
        if (PlayerCompetition::isUnderAttack(context.database, *defender, context.serverTime, *attacker))
            return refuse("player " + std::to_string(*defender) + " is under attack");
        if (*type == kBattleTypePvp) {
            if (!PvpOffers::take(context.database, *attacker, *defender, context.serverTime))
                return refuse("player " + std::to_string(*defender) + " was not offered to the attacker");
        } else {
            // A revenge answers one raid the attacker suffered from that player, once.
            Statement suffered = context.database.query(
                "SELECT id FROM battles WHERE attacker_id = ? AND defender_id = ? AND type IN (?, ?) AND id NOT "
                "IN (SELECT battle_id FROM battle_revenges) ORDER BY battle_time DESC, id DESC LIMIT 1",
                *defender, *attacker, kBattleTypePvp, kBattleTypeRevenge);
            if (!suffered.step())
                return refuse("no raid by player " + std::to_string(*defender) + " is left to avenge");
            avenged = suffered.columnInt(0);
        }
    }
    context.database
        .query("INSERT INTO battles (type, attacker_id, attacker_medals, defender_id, defender_medals, battle_time) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               *type, *attacker, battleServicesMedals(context.database, *attacker), *defender,
               *defender != 0 ? battleServicesMedals(context.database, *defender) : int64_t{0}, context.serverTime)
        .run();
    const int64_t battleId = context.database.lastInsertId();
    if (avenged)
        context.database
            .query("INSERT INTO battle_revenges (battle_id, revenge_id) VALUES (?, ?)", *avenged, battleId)
            .run();
    return rt::Value(static_cast<double>(battleId));
}

// Parameter: one object with "battleId" and, by the form of the report,
// "defenderId", "starRating", "lunarStolen", "recordString" (others ignored).
// The attacker's first report stores the result; the defender may only close
// a battle nobody reported, with nothing won. Any other report changes nothing.
ServiceResult finalizeBattle(ServiceContext& context, const rt::Array& params) {
    const rt::ObjectPtr report = params.length() > 0 ? params.at(0).as<rt::Object>() : nullptr;
    const auto ignore = [&context](const std::string& reason) {
        rt::Log::warning(kBattleRecordServicesLog, "finalizeBattle from " + battleServicesPlayer(context) +
                                                       " ignored: " + reason);
        return rt::Value(false);
    };
    if (!report)
        return ignore("no report object");
    const auto battleId = battleServicesInt(report, "battleId", 1, INT32_MAX);
    if (!battleId)
        return ignore("no battle id");
    Statement battle = context.database.query(
        "SELECT attacker_id, defender_id, finalized, type, attacker_medals, defender_medals, battle_time, "
        "star_rating, lunar_stolen FROM battles WHERE id = ?",
        *battleId);
    if (!battle.step())
        return ignore("no battle " + std::to_string(*battleId));
    const int64_t attacker = battle.columnInt(0);
    const int64_t defender = battle.columnInt(1);
    const bool hasStars = !report->get("starRating").isUndefined();
    const bool hasLunar = !report->get("lunarStolen").isUndefined();
    const bool hasRecord = !report->get("recordString").isUndefined();
    const auto stars = hasStars ? battleServicesInt(report, "starRating", 0, 7) : std::optional<int64_t>(0);
    const auto lunar = hasLunar ? battleServicesInt(report, "lunarStolen", 0, INT32_MAX) : std::optional<int64_t>(0);
    if (battle.columnInt(2) != 0) {
        // The attacker's re-send of the report that settled it gets its answer again.
        if (context.playerId == attacker && stars && lunar && *stars == battle.columnInt(7) &&
            *lunar == battle.columnInt(8))
            return rt::Value(true);
        return ignore("battle " + std::to_string(*battleId) + " is already reported");
    }
    if (!stars || !lunar)
        return ignore("stars or lunar out of range");
    if (!report->get("defenderId").isUndefined() && battleServicesInt(report, "defenderId", 0, INT32_MAX) != defender)
        return ignore("another defender");

    if (context.playerId == attacker) {
        std::optional<std::string> record;
        if (hasRecord) {
            const rt::Value text = report->get("recordString");
            if (!text.isString() || text.asString().size() > kMaxRecordTextBytes) {
                rt::Log::warning(kBattleRecordServicesLog, "battle " + std::to_string(*battleId) +
                                                               ": a record text over 256 KiB or not text dropped");
            } else if (const auto read = game::battle::BattleRecordData::toRecord(text.asString()); !read) {
                rt::Log::warning(kBattleRecordServicesLog,
                                 "battle " + std::to_string(*battleId) + ": an unreadable record dropped");
            } else if (read->m_EndTime > battleServicesMaxTicks(battle.columnInt(3))) {
                rt::Log::warning(kBattleRecordServicesLog,
                                 "battle " + std::to_string(*battleId) + ": a record ending at tick " +
                                     std::to_string(read->m_EndTime) + ", past the " +
                                     std::to_string(battleServicesMaxTicks(battle.columnInt(3))) +
                                     " its type can reach, dropped");
            } else {
                record = text.asString();
            }
        }
        context.database
            .query("UPDATE battles SET star_rating = ?, lunar_stolen = ?, record = ?, finalized = 1 "
                   "WHERE id = ? AND finalized = 0",
                   *stars, *lunar, record, *battleId)
            .run();
        battleServicesSettle(context.database, battle, static_cast<int32_t>(*stars), *lunar);
        return rt::Value(true);
    }
    if (context.playerId == defender) {
        if (*stars != 0 || *lunar != 0 || hasRecord)
            return ignore("a defender may only close a battle with nothing won");
        // Until a battle's length has passed the battle may still run: its result is the attacker's to give.
        const int64_t closesAt =
            battle.columnInt(6) +
            battleServicesSetting("battleReportGraceSeconds", managers::PvpManager::kPvpBattleTime);
        if (context.serverTime < closesAt)
            return ignore("a defender may close battle " + std::to_string(*battleId) + " only from " +
                          std::to_string(closesAt));
        context.database.query("UPDATE battles SET finalized = 1 WHERE id = ? AND finalized = 0", *battleId).run();
        // Closed unreported, the battle counts as the attacker's loss.
        battleServicesSettle(context.database, battle, 0, 0);
        return rt::Value(true);
    }
    return ignore("not a player of battle " + std::to_string(*battleId));
}

// The session player's battles as defender of raids and revenges, newest first.
ServiceResult getBattleLog(ServiceContext& context, const rt::Array&) {
    Statement row = context.database.query(std::string("SELECT ") + kBattleColumns +
                                               " FROM battles WHERE defender_id = ? AND type IN (?, ?) "
                                               "ORDER BY battle_time DESC, id DESC LIMIT ?",
                                           context.playerId, kBattleTypePvp, kBattleTypeRevenge,
                                           static_cast<int64_t>(kBattleLogLength));
    auto records = rt::Array::create();
    while (row.step())
        records->push(battleServicesRecord(row));
    return rt::Value(records);
}

// Parameter: the list of battle ids. Any player may read any record: replays
// are shared by design (alliance chat, challenge planets, tournament pools)
// and a record holds only what both players showed each other.
ServiceResult getBattleRecords(ServiceContext& context, const rt::Array& params) {
    const rt::ArrayPtr ids = params.length() > 0 ? params.at(0).as<rt::Array>() : nullptr;
    auto records = rt::Array::create();
    if (!ids) {
        rt::Log::warning(kBattleRecordServicesLog,
                         "getBattleRecords without a list of ids from " + battleServicesPlayer(context));
        return rt::Value(records);
    }
    size_t replyBytes = 0;
    for (const int64_t id : uniqueIdParams(*ids, kBattleRecordsMaxIds)) {
        Statement row =
            context.database.query(std::string("SELECT ") + kBattleColumns + " FROM battles WHERE id = ?", id);
        if (!row.step())
            continue;
        rt::Value record = battleServicesRecord(row);
        const rt::Value text = record.get("record");
        const size_t bytes = text.isString() ? text.asString().size() : 0;
        if (replyBytes + bytes > kBattleRecordsMaxReplyBytes) {
            rt::Log::warning(kBattleRecordServicesLog, "getBattleRecords from " + battleServicesPlayer(context) +
                                                           ": the records past battle " + std::to_string(id) +
                                                           " would make the reply too long; left out");
            break;
        }
        replyBytes += bytes;
        records->push(std::move(record));
    }
    return rt::Value(records);
}

// Parameter: the reported message's id.
ServiceResult flagGlobalChatMessage(ServiceContext& context, const rt::Array& params) {
    const auto messageId = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    if (!messageId) {
        rt::Log::warning(kBattleRecordServicesLog,
                         "flagGlobalChatMessage without a message id from " + battleServicesPlayer(context));
        return rt::Value(false);
    }
    context.database
        .query("INSERT OR IGNORE INTO chat_reports (player_id, message_id, created) VALUES (?, ?, ?)",
               context.playerId, *messageId, context.serverTime)
        .run();
    return rt::Value(true);
}

} // namespace

std::optional<rt::Value> storedBattleRecord(Database& database, int64_t battleId) {
    Statement row =
        database.query(std::string("SELECT ") + kBattleColumns + " FROM battles WHERE id = ?", battleId);
    if (!row.step())
        return std::nullopt;
    return battleServicesRecord(row);
}

void registerBattleRecordServices(ServiceRegistry& services) {
    // Records are checked on arrival with the client's own reader.
    game::battle::BattleRecordData::init();
    // Every battle between players (and challenge and tournament battles):
    // registered by "initBattle", completed once by "finalizeBattle".
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS battles (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            type INTEGER NOT NULL,
            attacker_id INTEGER NOT NULL,
            attacker_medals INTEGER NOT NULL DEFAULT 0,
            defender_id INTEGER NOT NULL,
            defender_medals INTEGER NOT NULL DEFAULT 0,
            battle_time INTEGER NOT NULL,
            star_rating INTEGER NOT NULL DEFAULT 0,
            lunar_stolen INTEGER NOT NULL DEFAULT 0,
            record TEXT,
            finalized INTEGER NOT NULL DEFAULT 0
        );
        CREATE INDEX IF NOT EXISTS battles_by_defender ON battles (defender_id, battle_time))sql");
    // The suffered raids a revenge answered, each once.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS battle_revenges (
            battle_id INTEGER PRIMARY KEY,
            revenge_id INTEGER NOT NULL
        ))sql");
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS chat_reports (
            player_id INTEGER NOT NULL,
            message_id INTEGER NOT NULL,
            created INTEGER NOT NULL,
            PRIMARY KEY (player_id, message_id)
        ))sql");
    services.add("initBattle", initBattle);
    services.add("finalizeBattle", finalizeBattle);
    services.add("getBattleLog", getBattleLog);
    services.add("getBattleRecords", getBattleRecords);
    services.add("flagGlobalChatMessage", flagGlobalChatMessage);
}

} // namespace standin
