#include "standin/BattleRecordServices.h"

#include "standin/Database.h"
#include "standin/ProfileServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"
#include "standin/ValueJson.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace standin {

namespace {

constexpr const char* kBattleRecordServicesLog = "BattleRecordServices";

// Parameter: the list of battle ids.
ServiceResult getBattleRecords(ServiceContext& context, const rt::Array& params) {
    const rt::ArrayPtr ids = params.length() > 0 ? params.at(0).as<rt::Array>() : nullptr;
    auto records = rt::Array::create();
    if (!ids) {
        rt::Log::warning(kBattleRecordServicesLog, "getBattleRecords without a list of ids from player " +
                                                       std::to_string(context.playerId));
        return rt::Value(records);
    }
    for (uint32_t index = 0; index < ids->length(); ++index) {
        const auto id = positiveIdParam(ids->at(index));
        if (!id)
            continue;
        Statement row = context.database.query("SELECT record FROM battle_records WHERE id = ?", *id);
        if (!row.step())
            continue;
        nlohmann::json record = nlohmann::json::parse(row.columnText(0), nullptr, false);
        if (!record.is_object()) {
            rt::Log::warning(kBattleRecordServicesLog,
                             "battle record " + std::to_string(*id) + " is not a JSON object");
            continue;
        }
        record["id"] = *id;
        records->push(ValueJson::fromJson(record));
    }
    return rt::Value(records);
}

// Parameter: the reported message's id.
ServiceResult flagGlobalChatMessage(ServiceContext& context, const rt::Array& params) {
    const auto messageId = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    if (!messageId) {
        rt::Log::warning(kBattleRecordServicesLog, "flagGlobalChatMessage without a message id from player " +
                                                       std::to_string(context.playerId));
        return rt::Value(false);
    }
    context.database
        .query("INSERT OR IGNORE INTO chat_reports (player_id, message_id, created) VALUES (?, ?, ?)",
               context.playerId, *messageId, context.serverTime)
        .run();
    return rt::Value(true);
}

} // namespace

void registerBattleRecordServices(ServiceRegistry& services) {
    // One JSON object per battle, as the client reads it; the players are
    // columns too so that records can be found by player.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS battle_records (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            attacker_id INTEGER NOT NULL,
            defender_id INTEGER NOT NULL,
            record TEXT NOT NULL
        ))sql");
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS chat_reports (
            player_id INTEGER NOT NULL,
            message_id INTEGER NOT NULL,
            created INTEGER NOT NULL,
            PRIMARY KEY (player_id, message_id)
        ))sql");
    services.add("getBattleRecords", getBattleRecords);
    services.add("flagGlobalChatMessage", flagGlobalChatMessage);
}

} // namespace standin
