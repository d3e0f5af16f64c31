#include "standin/SpecialEventServices.h"

#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Services.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>

namespace standin {

namespace {

ServiceResult getActiveSpecialEvents(ServiceContext& context, const rt::Array&) {
    auto runs = rt::Array::create();
    Statement row =
        context.database.query("SELECT id, event_id, start_time, finish_time, value FROM special_events "
                               "WHERE start_time <= ? AND ? < finish_time ORDER BY id",
                               context.serverTime, context.serverTime);
    while (row.step()) {
        auto run = rt::Object::create();
        run->set("id", rt::Value::fromInteger(row.columnInt(0)));
        run->set("event", rt::Value::fromInteger(row.columnInt(1)));
        run->set("startTime", rt::Value::fromInteger(row.columnInt(2)));
        run->set("finishTime", rt::Value::fromInteger(row.columnInt(3)));
        run->set("value", rt::Value(row.columnDouble(4)));
        runs->push(rt::Value(run));
    }
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("successMsg", rt::Value(runs));
    return rt::Value(reply);
}

// A whole option in 0..INT32_MAX (server seconds, definition ids).
std::optional<int64_t> specialEventWhole(const AdminOptions& options, std::string_view name) {
    const auto value = adminOptionWhole(options, name);
    if (!value || *value < 0 || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

} // namespace

void registerSpecialEventServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS special_events (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            event_id INTEGER NOT NULL,
            start_time INTEGER NOT NULL,
            finish_time INTEGER NOT NULL,
            value REAL NOT NULL
        ))sql");
    services.add("getActiveSpecialEvents", getActiveSpecialEvents);
}

int addAdminSpecialEvent(const std::string& dbPath,
                         const std::map<std::string, std::string, std::less<>>& options, std::ostream& out,
                         std::ostream& errors) {
    const auto event = specialEventWhole(options, "event");
    const auto start = specialEventWhole(options, "start");
    const auto finish = specialEventWhole(options, "finish");
    const auto value = adminOptionNumber(options, "value");
    if (!event || *event < 1 || !start || !finish || *start >= *finish || !value) {
        errors
            << "standin admin: add-special-event needs --event <definition id>, --start and --finish (server "
               "seconds, start before finish) and --value <number>\n";
        return 2;
    }
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        database
            ->query(
                "INSERT INTO special_events (event_id, start_time, finish_time, value) VALUES (?, ?, ?, ?)",
                *event, *start, *finish, *value)
            .run();
        out << "special event run " << database->lastInsertId() << " of event " << *event << " added\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace standin
