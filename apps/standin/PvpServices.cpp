#include "standin/PvpServices.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

namespace standin {

namespace {

// No parameters.
ServiceResult getLastViewTime(ServiceContext& context, const rt::Array&) {
    return rt::Value::fromInteger(PvpViewTimes::lastViewTime(context.database, context.playerId));
}

} // namespace

int64_t PvpViewTimes::lastViewTime(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT view_time FROM pvp_view_times WHERE player_id = ?", playerId);
    return row.step() ? row.columnInt(0) : 0;
}

void PvpViewTimes::setLastViewTime(Database& database, int64_t playerId, int64_t time) {
    database
        .query("INSERT INTO pvp_view_times (player_id, view_time) VALUES (?, ?) ON CONFLICT (player_id) DO "
               "UPDATE SET view_time = excluded.view_time",
               playerId, time)
        .run();
}

void registerPvpServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS pvp_view_times (
            player_id INTEGER PRIMARY KEY,
            view_time INTEGER NOT NULL
        ))sql");
    services.add("getLastViewTime", getLastViewTime);
}

} // namespace standin
