#include "standin/CoreServices.h"

#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/ValueJson.h"

#include "rt/lang/Array.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace standin {

namespace {

constexpr const char* kCoreServicesLog = "CoreServices";
// A report is kept whole up to this many bytes of JSON; the rest is cut so a
// runaway client cannot fill the disk with one report.
constexpr size_t kMaxIssueBytes = 64 * 1024;

// A parameter as a column's text. Lists and objects go as (capped) JSON:
// their own text form can be astronomically long for shared nested data.
std::string columnText(const rt::Value& value) {
    if (value.isNullish())
        return std::string();
    if (!value.isObject())
        return value.toString();
    std::string text =
        ValueJson::toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxIssueBytes)
        text.resize(kMaxIssueBytes);
    return text;
}

ServiceResult reticulateSplines(ServiceContext&, const rt::Array&) {
    return rt::Value::null();
}

// Parameters: the issue record ("issueMsg", "varData1", "varData2",
// "callstack", optional "issueID"), then the client's change number.
ServiceResult logIssue(ServiceContext& context, const rt::Array& params) {
    const rt::Value record = params.length() > 0 ? params.at(0) : rt::Value::null();
    const rt::Value changeNumber = params.length() > 1 ? params.at(1) : rt::Value::null();
    std::string recordText =
        ValueJson::toJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (recordText.size() > kMaxIssueBytes)
        recordText.resize(kMaxIssueBytes);
    const rt::Value message = record.get("issueMsg");
    const rt::Value issueId = record.get("issueID");
    context.database
        .query("INSERT INTO issues (player_id, received, issue_msg, issue_id, record, change_number) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               context.playerId, context.serverTime, columnText(message),
               issueId.isNumber() ? std::optional<int64_t>(rt::num::toInt64Clamped(issueId.toNumber()))
                                  : std::nullopt,
               recordText, columnText(changeNumber))
        .run();
    return rt::Value::null();
}

// Parameter: the player id to play from now on. Only for developer
// accounts, and only when the server offers developer tools at all;
// otherwise the answer is false and nothing changes.
ServiceResult setPlayerId(ServiceContext& context, const rt::Array& params) {
    const auto current = PlayerTable::findById(context.database, context.playerId);
    const bool mayChoose =
        context.areDebugToolsEnabled && current && (current->isDebug || current->isSessionDebug);
    if (!mayChoose) {
        rt::Log::warning(kCoreServicesLog, "setPlayerID refused for player " + std::to_string(context.playerId));
        return rt::Value(false);
    }
    const double requested = params.length() > 0 ? params.at(0).toNumber() : std::nan("");
    if (!std::isfinite(requested) || requested != std::trunc(requested)) {
        rt::Log::warning(kCoreServicesLog, "setPlayerID without a player id");
        return rt::Value(false);
    }
    const auto target = PlayerTable::findById(context.database, rt::num::toInt64Clamped(requested));
    if (!target) {
        rt::Log::warning(kCoreServicesLog, "setPlayerID for unknown player");
        return rt::Value(false);
    }
    if (target->id == current->id)
        return rt::Value(true);
    // The session moves to the chosen player and keeps its developer rights.
    PlayerTable::setSession(context.database, current->id, "", "", false);
    PlayerTable::setSession(context.database, target->id, current->phpSessId, current->sessionKey, true);
    rt::Log::info(kCoreServicesLog,
                  "player " + std::to_string(current->id) + " now plays " + std::to_string(target->id));
    context.playerId = target->id;
    return rt::Value(true);
}

} // namespace

void registerCoreServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS issues (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            player_id INTEGER NOT NULL,
            received INTEGER NOT NULL,
            issue_msg TEXT NOT NULL,
            issue_id INTEGER,
            record TEXT NOT NULL,
            change_number TEXT NOT NULL
        ))sql");
    services.add("reticulateSplines", reticulateSplines);
    services.add("logIssue", logIssue);
    services.add("setPlayerID", setPlayerId);
}

} // namespace standin
