/*
 * Lets an administrator give gifts to players and set or clear their titles. Each handler checks
 * the caller's stored role first, then narrows the request's parameters to checked values, and
 * writes to the database after the last check has passed. A refusal is logged with its exact
 * reason, while the client gets the same negative answer whatever the cause. Gifts go both into
 * the gift rows and into a separate log that keeps the reason; titles are one row per player, read
 * back through storedPlayerTitle. Registration adds the two tables this code owns, but the gifts
 * table it also writes to must come from elsewhere.
 */
#include "standin/AdminToolServices.h"

#include "standin/AdminServices.h"
#include "standin/AnsweredRequests.h"
#include "standin/ChatServices.h"
#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/ProfileServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"

#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace standin {

namespace {

constexpr const char* kAdminToolLog = "AdminToolServices";
// Written to the status column of the gifts row, which tells a staff gift from others.
constexpr int64_t kAdminGiftStatus = 4;
// Rune and crystal are also the lower and upper bound of the type check in adminGiftError, so a
// type outside 1 to 4 needs that check changed too.
constexpr int64_t kAdminGiftRune = 1;
constexpr int64_t kAdminGiftStarGems = 2;
constexpr int64_t kAdminGiftLunar = 3;
constexpr int64_t kAdminGiftCrystal = 4;
constexpr int64_t kAdminGiftMaxElementIndex = 5;
constexpr int64_t kAdminGiftMaxCrystalStat = 99;

// A parameter the client left out reads as null, so the type checks that follow refuse it like one
// of the wrong type.
rt::Value adminToolParam(const rt::Array& params, uint32_t index) {
    return index < params.length() ? params.at(index) : rt::Value::null();
}

// A whole number that fits the client's 32-bit ints.
std::optional<int64_t> adminToolWhole(const rt::Value& value) {
    // Text such as "5" is refused, not converted.
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    // The range test is written negated so that NaN, which fails both comparisons, is refused as
    // well. It also has to come before the cast, since casting a double that int64_t cannot hold
    // is undefined. 3.0 passes as 3, while 3.5 differs from its truncation and is refused.
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) ||
        number != std::trunc(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

// Reads the role from the database on each call, so a changed role counts from the next request
// on. A moderator does not pass.
bool isAdministrator(ServiceContext& context) {
    return AdminTable::role(context.database, context.playerId) == AdminTable::kRoleAdmin;
}

// Read from the configuration at each use and made signed, so it compares with the gift value
// without mixing signedness.
int64_t adminGiftMax() {
    return static_cast<int64_t>(rt::Config::instance().getUint("standinAdminGiftMax"));
}

// The highest index dubPlayerTitle accepts; with 0 configured it would accept none.
int64_t maxTitleIndex() {
    return static_cast<int64_t>(rt::Config::instance().getUint("standinMaxTitleIndex"));
}

// Why a gift of this type and value cannot be given; nothing when it can.
std::optional<std::string> adminGiftError(std::optional<int64_t> type, std::optional<int64_t> value) {
    // Must come first: the checks below dereference the type without testing it again.
    if (!type || *type < kAdminGiftRune || *type > kAdminGiftCrystal)
        return "the type is not 1 to 4";
    // Also keeps the crystal digits below from being taken from a negative number.
    if (!value || *value < 1)
        return "the value is not above 0";
    if ((*type == kAdminGiftLunar || *type == kAdminGiftStarGems) && *value > adminGiftMax())
        return "the amount is above " + std::to_string(adminGiftMax());
    // A crystal packs three numbers into one value: 31520 gives element 3, attack 15 and defence
    // 20. Element 0 simply has no leading digit, so 1234 is element 0, attack 12, defence 34.
    // 31500 is refused because its defence is 0.
    if (*type == kAdminGiftCrystal) {
        // Element index, then attack and defence in two digits each.
        const int64_t element = *value / 10000;
        const int64_t attack = *value / 100 % 100;
        const int64_t defence = *value % 100;
        if (element > kAdminGiftMaxElementIndex || attack < 1 || attack > kAdminGiftMaxCrystalStat || defence < 1 ||
            defence > kAdminGiftMaxCrystalStat)
            return "the crystal decodes to no element, attack and defence";
    }
    return std::nullopt;
}

// The error message is the same for each refusal; the cause is found in the log alone.
rt::Value adminGiftAnswer(bool success) {
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(success));
    if (!success)
        reply->set("errorMsg", rt::Value("admin_gift_refused"));
    return rt::Value(reply);
}

// Logs the cause and hands back the answer given, so a handler can refuse in a single return
// statement. The answer is a parameter because the gift replies with an object and the title
// services with a plain false.
ServiceResult refuseAdminTool(ServiceContext& context, const char* service, const std::string& reason,
                              rt::Value answer) {
    rt::Log::warning(kAdminToolLog,
                     std::string(service) + " of player " + std::to_string(context.playerId) + " refused: " + reason);
    return answer;
}

// The receiver: a stored player.
std::optional<int64_t> storedPlayerParam(ServiceContext& context, const rt::Value& value) {
    // The id has to be well formed before it is looked up; a malformed id and an unknown player
    // both give nothing, and callers do not tell them apart.
    const auto id = positiveIdParam(value);
    if (!id || !PlayerTable::findById(context.database, *id))
        return std::nullopt;
    return id;
}

ServiceResult adminGift(ServiceContext& context, const rt::Array& params) {
    if (!isAdministrator(context))
        return refuseAdminTool(context, "adminGift", "not an administrator", adminGiftAnswer(false));
    const auto receiver = storedPlayerParam(context, adminToolParam(params, 0));
    if (!receiver)
        return refuseAdminTool(context, "adminGift", "no such receiver", adminGiftAnswer(false));
    // Parameter 1 is not read: the stored status comes from the constant, not from the client.
    const auto type = adminToolWhole(adminToolParam(params, 2));
    const auto value = adminToolWhole(adminToolParam(params, 3));
    if (const auto error = adminGiftError(type, value))
        return refuseAdminTool(context, "adminGift", *error, adminGiftAnswer(false));
    const rt::Value reasonParam = adminToolParam(params, 4);
    // The reason follows the same text rule as a chat message, and one that is not a string counts
    // as missing.
    const auto reason = reasonParam.isString() ? acceptedChatMessageText(reasonParam.toString()) : std::nullopt;
    if (!reason)
        return refuseAdminTool(context, "adminGift", "the reason is empty, too long or holds control characters",
                               adminGiftAnswer(false));
    // The row belongs to the receiver, with the caller as giver. The time is stored twice, as a
    // number in created and as text in time_given.
    context.database
        .query("INSERT INTO gifts (player_id, created, record, giver_id, gift_type, gift_value, time_given, status) "
               "VALUES (?, ?, '{}', ?, ?, ?, ?, ?)",
               *receiver, context.serverTime, context.playerId, *type, *value, std::to_string(context.serverTime),
               kAdminGiftStatus)
        .run();
    // The gifts row does not carry the reason, so this log row is where it is kept.
    context.database
        .query("INSERT INTO admin_gift_log (giver_id, receiver_id, gift_type, gift_value, reason, created) VALUES "
               "(?, ?, ?, ?, ?, ?)",
               context.playerId, *receiver, *type, *value, *reason, context.serverTime)
        .run();
    return adminGiftAnswer(true);
}

ServiceResult dubPlayerTitle(ServiceContext& context, const rt::Array& params) {
    if (!isAdministrator(context))
        return refuseAdminTool(context, "dubPlayerTitle", "not an administrator", rt::Value(false));
    const auto player = storedPlayerParam(context, adminToolParam(params, 0));
    const auto index = adminToolWhole(adminToolParam(params, 1));
    if (!player || !index || *index < 1 || *index > maxTitleIndex())
        return refuseAdminTool(context, "dubPlayerTitle", "no such player or title index", rt::Value(false));
    // One row per player: dubbing with 5 and later with 7 leaves a single row holding 7 and the
    // later time.
    context.database
        .query("INSERT INTO player_titles (player_id, title_index, changed) VALUES (?, ?, ?) ON CONFLICT "
               "(player_id) DO UPDATE SET title_index = excluded.title_index, changed = excluded.changed",
               *player, *index, context.serverTime)
        .run();
    return rt::Value(true);
}

ServiceResult stripPlayerTitle(ServiceContext& context, const rt::Array& params) {
    if (!isAdministrator(context))
        return refuseAdminTool(context, "stripPlayerTitle", "not an administrator", rt::Value(false));
    const auto player = storedPlayerParam(context, adminToolParam(params, 0));
    if (!player)
        return refuseAdminTool(context, "stripPlayerTitle", "no such player", rt::Value(false));
    // Deleting nothing is no error, so stripping a player who has no title also answers true.
    context.database.query("DELETE FROM player_titles WHERE player_id = ?", *player).run();
    return rt::Value(true);
}

} // namespace

int32_t storedPlayerTitle(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT title_index FROM player_titles WHERE player_id = ?", playerId);
    if (!row.step())
        return 0;
    // The column can hold wider numbers than the return type, so a value outside 1 to the 32-bit
    // maximum reads as no title instead of being cut down by the cast.
    const int64_t index = row.columnInt(0);
    return index >= 1 && index <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(index) : 0;
}

void registerAdminToolServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS admin_gift_log (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            giver_id INTEGER NOT NULL,
            receiver_id INTEGER NOT NULL,
            gift_type INTEGER NOT NULL,
            gift_value INTEGER NOT NULL,
            reason TEXT NOT NULL,
            created INTEGER NOT NULL
        ))sql");
    // The upsert in dubPlayerTitle relies on player_id being the primary key; without a unique key
    // its ON CONFLICT clause would be an error.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS player_titles (
            player_id INTEGER PRIMARY KEY,
            title_index INTEGER NOT NULL,
            changed INTEGER NOT NULL
        ))sql");
    // The five parameters, then a re-send's request id.
    services.add("adminGift", AnsweredRequests::once("adminGift", 5, adminGift));
    // The title services need no request id: repeating one leaves the same title in place, whereas
    // a repeated gift would add another row.
    services.add("dubPlayerTitle", dubPlayerTitle);
    services.add("stripPlayerTitle", stripPlayerTitle);
}

} // namespace standin
