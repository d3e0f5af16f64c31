/*
 * Keeps the operator's side of a player's account in tables: queued admin actions, a role and
 * granted special offers. AdminTable writes them for the admin command line and for the developer
 * service, and the handlers hand them to the client. An action is inserted with "applied" NULL, is
 * sent by getAdminActions as long as that holds, and is closed when the client names its id in
 * applyAdminActions. The handlers work on the player of the context, never on a player id taken
 * from the parameters.
 */
#include "standin/AdminServices.h"

#include "standin/AnsweredRequests.h"
#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace standin {

namespace {

constexpr const char* kAdminServicesLog = "AdminServices";
// What the client reads for the parts of an action it carries but does not act on.
constexpr int32_t kAdminServicesUnusedLevel = -1;
// Sent with each action alongside the level, as a fixed value; the table has no column for either.
constexpr int32_t kAdminServicesUnusedLuid = -1;
// The state can be a constant because getAdminActions selects only actions that are still pending.
constexpr int32_t kAdminServicesPendingState = 0;
// One "applyAdminActions" settles at most this many ids (the first of its
// list); the others stay pending and come again with the next start.
constexpr uint32_t kAdminServicesMaxIds = 500;

// A whole number that fits an int32, from a decoded parameter.
std::optional<int32_t> adminWholeNumber(const rt::Value& value) {
    // A number sent as text is refused, not converted.
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    // Written as a negated "inside the range" so that NaN, for which every comparison is false, is
    // refused as well. With the range and the missing fraction established, the cast below changes
    // nothing: 7.0 becomes 7, while 7.5 and 2147483648 are refused.
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) ||
        number != std::trunc(number))
        return std::nullopt;
    return static_cast<int32_t>(number);
}

// Reading does not mark anything: the same actions are sent again on each call until the client
// acknowledges them, so one whose answer got lost is not lost itself. They go out in the order
// they were queued.
ServiceResult getAdminActions(ServiceContext& context, const rt::Array&) {
    Statement row =
        context.database.query("SELECT id, function, function_sub, amount, reason FROM admin_actions "
                               "WHERE player_id = ? AND applied IS NULL ORDER BY id",
                               context.playerId);
    auto actions = rt::Array::create();
    while (row.step()) {
        auto action = rt::Object::create();
        action->set("id", rt::Value::fromInteger(row.columnInt(0)));
        action->set("function", rt::Value::fromInteger(row.columnInt(1)));
        action->set("function_sub", rt::Value::fromInteger(row.columnInt(2)));
        action->set("amount", rt::Value(row.columnDouble(3)));
        action->set("level", rt::Value(kAdminServicesUnusedLevel));
        action->set("luid", rt::Value(kAdminServicesUnusedLuid));
        action->set("state", rt::Value(kAdminServicesPendingState));
        action->set("reason", rt::Value(row.columnText(4)));
        actions->push(rt::Value(action));
    }
    // The player's role travels with the list as an additional value of the result, so an empty
    // list still delivers it.
    return ServiceResult(rt::Value(actions),
                         {rt::Value(AdminTable::role(context.database, context.playerId))});
}

// Parameter: the ids of the actions the client carried out. Ids of other
// players' actions, or of actions already applied, change nothing.
ServiceResult applyAdminActions(ServiceContext& context, const rt::Array& params) {
    const rt::ArrayPtr ids = params.length() > 0 ? params.at(0).as<rt::Array>() : nullptr;
    if (!ids) {
        rt::Log::warning(kAdminServicesLog, "applyAdminActions without a list of ids from player " +
                                                std::to_string(context.playerId));
        return rt::Value(false);
    }
    int ignored = 0;
    std::set<int64_t> seen;
    // Example: for the list [7, 7, 9], where 7 is pending and 9 belongs to another player, the
    // first 7 is settled, the second is caught by "seen" and 9 matches no row, so two ids count as
    // ignored.
    for (uint32_t index = 0; index < ids->length() && index < kAdminServicesMaxIds; ++index) {
        const auto id = adminWholeNumber(ids->at(index));
        if (!id || !seen.insert(*id).second) {
            ++ignored;
            continue;
        }
        // The conditions on player and "applied" are what keep a client from closing someone
        // else's action or changing the time of one already settled; the row count afterwards
        // tells whether the id matched.
        context.database
            .query("UPDATE admin_actions SET applied = ? WHERE id = ? AND player_id = ? AND applied IS NULL",
                   context.serverTime, *id, context.playerId)
            .run();
        if (context.database.changes() == 0)
            ++ignored;
    }
    // Ids beyond the limit were never looked at but are counted for the log: a list of 520 adds
    // 20.
    if (ids->length() > kAdminServicesMaxIds)
        ignored += static_cast<int>(ids->length() - kAdminServicesMaxIds);
    if (ignored > 0)
        rt::Log::warning(kAdminServicesLog,
                         "applyAdminActions from player " + std::to_string(context.playerId) + ": " +
                             std::to_string(ignored) + " ids were not pending actions of the player");
    // True means the list was processed, even if some or all of its ids were ignored; only a
    // missing list gives false.
    return rt::Value(true);
}

// Offers are only read here, not used up, so each call returns the full list in ascending order of
// id.
ServiceResult getSpecialOffers(ServiceContext& context, const rt::Array&) {
    Statement row = context.database.query(
        "SELECT offer_id FROM special_offers WHERE player_id = ? ORDER BY offer_id", context.playerId);
    auto offers = rt::Array::create();
    while (row.step())
        offers->push(rt::Value::fromInteger(row.columnInt(0)));
    return ServiceResult(rt::Value(offers), {});
}

// Parameter: {function, functionSub, amount, reason}.
ServiceResult createCrmAction(ServiceContext& context, const rt::Array& params) {
    // The account is loaded from the database because its debug flags decide, together with the
    // server's own setting, whether the call is allowed at all.
    const auto player = PlayerTable::findById(context.database, context.playerId);
    // The same rule as for switching players: developer tools offered at
    // all, and a developer account or a session one handed over.
    if (!context.areDebugToolsEnabled || !player || !(player->isDebug || player->isSessionDebug)) {
        rt::Log::warning(kAdminServicesLog,
                         "createCrmAction refused for player " + std::to_string(context.playerId));
        return rt::Value(false);
    }
    const rt::Value record = params.length() > 0 ? params.at(0) : rt::Value::null();
    // A parameter that is no object leaves function empty, and the check below then refuses it.
    // That is why "reason" may be read from the record afterwards without another test.
    const auto function = record.isObject() ? adminWholeNumber(record.get("function")) : std::nullopt;
    const rt::Value sub = record.isObject() ? record.get("functionSub") : rt::Value::null();
    // A missing functionSub means 0, but one that is present and not a whole number stays empty
    // and refuses the action.
    const auto functionSub = sub.isNullish() ? std::optional<int32_t>(0) : adminWholeNumber(sub);
    const rt::Value amount = record.isObject() ? record.get("amount") : rt::Value::null();
    // The client reads the amount as a 32-bit integer: 12.5 would become 12.
    if (!function || !functionSub || !(amount.isNullish() || adminWholeNumber(amount))) {
        rt::Log::warning(kAdminServicesLog, "createCrmAction without a valid action");
        return rt::Value(false);
    }
    const rt::Value reason = record.get("reason");
    AdminTable::Action action;
    action.function = *function;
    action.functionSub = *functionSub;
    action.amount = amount.isNullish() ? 0.0 : amount.toNumber();
    action.reason = reason.isNullish() ? std::string() : reason.toString();
    AdminTable::queueAction(context.database, context.playerId, action, context.serverTime);
    return rt::Value(true);
}

} // namespace

// Leaves "applied" out of the insert, and its NULL is what makes the action pending. The new row's
// id is returned, the one the client later sends back to acknowledge it.
int64_t AdminTable::queueAction(Database& database, int64_t playerId, const Action& action, int64_t now) {
    database
        .query(
            "INSERT INTO admin_actions (player_id, created, function, function_sub, amount, reason) VALUES "
            "(?, ?, ?, ?, ?, ?)",
            playerId, now, action.function, action.functionSub, action.amount, action.reason)
        .run();
    return database.lastInsertId();
}

// One row per player: a second call overwrites role and time. The role is not checked here, so
// callers validate it first, as the set-role command does with isRole.
void AdminTable::setRole(Database& database, int64_t playerId, int32_t role, int64_t now) {
    database
        .query(
            "INSERT INTO player_roles (player_id, role, changed) VALUES (?, ?, ?) ON CONFLICT (player_id) DO "
            "UPDATE SET role = excluded.role, changed = excluded.changed",
            playerId, role, now)
        .run();
}

// No row and a stored number that isRole does not know both read as no role, so an unexpected
// value in the table grants nothing.
int32_t AdminTable::role(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT role FROM player_roles WHERE player_id = ?", playerId);
    if (!row.step() || !isRole(row.columnInt(0)))
        return kRoleNone;
    return static_cast<int32_t>(row.columnInt(0));
}

// Granting an offer the player already holds changes nothing, and the time of the first grant is
// kept.
void AdminTable::grantOffer(Database& database, int64_t playerId, uint32_t offerId, int64_t now) {
    database
        .query("INSERT INTO special_offers (player_id, offer_id, granted) VALUES (?, ?, ?) ON CONFLICT "
               "(player_id, offer_id) DO NOTHING",
               playerId, offerId, now)
        .run();
}

// The order of the schemas matters: admin_actions has to exist before the old crm_actions rows are
// copied into it. The copying script creates crm_actions if it is absent, so that it also runs on
// files that never had one, and drops it at the end, so a later run finds no rows to copy twice.
void registerAdminServices(ServiceRegistry& services) {
    // "applied" is the server time the client acknowledged the action; NULL while it is pending.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS admin_actions (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            player_id INTEGER NOT NULL,
            created INTEGER NOT NULL,
            function INTEGER NOT NULL,
            function_sub INTEGER NOT NULL DEFAULT 0,
            amount REAL NOT NULL DEFAULT 0,
            reason TEXT NOT NULL DEFAULT '',
            applied INTEGER
        );
        CREATE INDEX IF NOT EXISTS admin_actions_by_player ON admin_actions (player_id, applied))sql");
    // Files of older servers kept developer actions in crm_actions, never
    // handed out: they move here as pending actions.
    services.addSchema(R"sql(
        BEGIN;
        CREATE TABLE IF NOT EXISTS crm_actions (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            player_id INTEGER NOT NULL,
            received INTEGER NOT NULL,
            function INTEGER NOT NULL,
            function_sub TEXT NOT NULL,
            amount REAL NOT NULL,
            reason TEXT NOT NULL
        );
        INSERT INTO admin_actions (player_id, created, function, function_sub, amount, reason)
            SELECT player_id, received, function, CAST(function_sub AS INTEGER), amount, reason
            FROM crm_actions ORDER BY id;
        DROP TABLE crm_actions;
        COMMIT)sql");
    // The primary key on player_id is what the ON CONFLICT clause in setRole relies on.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS player_roles (
            player_id INTEGER PRIMARY KEY,
            role INTEGER NOT NULL,
            changed INTEGER NOT NULL
        ))sql");
    // The pair of player and offer is the key, which lets grantOffer skip an offer that is already
    // held.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS special_offers (
            player_id INTEGER NOT NULL,
            offer_id INTEGER NOT NULL,
            granted INTEGER NOT NULL,
            PRIMARY KEY (player_id, offer_id)
        ))sql");
    services.add("getAdminActions", getAdminActions);
    services.add("applyAdminActions", applyAdminActions);
    services.add("getSpecialOffers", getSpecialOffers);
    // This is the one handler here that adds a new row with each accepted call, so it is
    // registered through once; repeating one of the other three leaves the tables as they were.
    services.add("createCrmAction", AnsweredRequests::once("createCrmAction", 1, createCrmAction));
}

} // namespace standin
