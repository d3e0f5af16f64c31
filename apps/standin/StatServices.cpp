#include "standin/StatServices.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/ValueJson.h"

#include "managers/session/StatsManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace standin {

namespace {

constexpr const char* kStatServicesLog = "StatServices";
// The client sends the IP type in lower case.
constexpr std::string_view kSentIpType = "ip address val";

// Parameter: the event record {eventID, time, stats [{type, val}],
// abTestID, abTestGroupID, playerLevel, flags, device, version}.
ServiceResult statEvent(ServiceContext& context, const rt::Array& params) {
    const rt::Value record = params.length() > 0 ? params.at(0) : rt::Value::null();
    const rt::Value stats = record.isObject() ? record.get("stats") : rt::Value::null();
    const auto statList = stats.as<rt::Array>();
    // A client's list is dense; one with holes could declare billions of entries.
    if (!statList || !statList->isDense() || !record.get("eventID").isNumber()) {
        rt::Log::warning(kStatServicesLog,
                         "statEvent without an event record from player " + std::to_string(context.playerId));
        return rt::Value(false);
    }
    std::vector<int32_t> sizes;
    sizes.reserve(statList->length());
    for (uint32_t index = 0; index < statList->length(); ++index) {
        const std::string type = statList->at(index).get("type").toString();
        sizes.push_back(managers::StatsManager::statSizeByType(
            type == kSentIpType ? managers::StatsManager::STAT_TYPE_IP_ADDRESS : std::string_view(type)));
    }
    const std::string eventId = std::to_string(record.get("eventID").toInt32());
    if (const auto error = managers::StatsManager::rowFitError(eventId, sizes)) {
        rt::Log::warning(kStatServicesLog, "statEvent refused: " + *error);
        return rt::Value(false);
    }
    const std::string statsJson =
        ValueJson::toJson(stats).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    context.database
        .query("INSERT INTO stat_events (player_id, received, event_id, event_time, stats, ab_test_id, "
               "ab_test_group_id, player_level, flags, device, version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?)",
               context.playerId, context.serverTime, record.get("eventID").toInt32(),
               record.get("time").toString(), statsJson, record.get("abTestID").toInt32(),
               record.get("abTestGroupID").toInt32(), record.get("playerLevel").toInt32(),
               record.get("flags").toUint32(), record.get("device").toString(),
               record.get("version").toInt32())
        .run();
    return rt::Value(true);
}

} // namespace

void registerStatServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS stat_events (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            player_id INTEGER NOT NULL,
            received INTEGER NOT NULL,
            event_id INTEGER NOT NULL,
            event_time TEXT NOT NULL,
            stats TEXT NOT NULL,
            ab_test_id INTEGER NOT NULL,
            ab_test_group_id INTEGER NOT NULL,
            player_level INTEGER NOT NULL,
            flags INTEGER NOT NULL,
            device TEXT NOT NULL,
            version INTEGER NOT NULL
        ))sql");
    services.add("statEvent", statEvent);
}

} // namespace standin
