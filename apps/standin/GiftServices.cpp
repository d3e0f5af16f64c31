/*
 * Stores gifts as rows of the gifts table and moves them through their statuses. queueThisGift
 * inserts a row once the recipient, the content and the period limits pass, and
 * getGiftsForPlayerId lists the rows still waiting. verifyGiftReceived and nullifyGiftsReceived
 * find a row again by giver, time, type and value, because the list carries no row id, and mark it
 * received or expired. sendAdminGift inserts a waiting row from the command line without the
 * period limits. Rows stay after a claim or a drop, since the period count and repeated claims
 * still read them.
 */
#include "standin/GiftServices.h"

#include "standin/AdminCommand.h"
#include "standin/AnsweredRequests.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/PlayerFacts.h"
#include "standin/PlayerTable.h"
#include "standin/ProfileServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Services.h"

#include "managers/loot/GiftManager.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace standin {

namespace {

constexpr const char* kGiftServicesLog = "GiftServices";
// Given and Admin are the two waiting statuses: such a gift is listed and can be claimed or
// dropped. Received and Expired are final here. The numbers are stored in the table and sent to
// the client, so they must not be renumbered.
constexpr int64_t kGiftStatusGiven = 1;
constexpr int64_t kGiftStatusReceived = 2;
constexpr int64_t kGiftStatusExpired = 3;
constexpr int64_t kGiftStatusAdmin = 4;
constexpr int64_t kGiftTypeCrystal = 4;
// The element index is the crystal's value divided by 10000, rounded down.
constexpr int64_t kGiftCrystalMaxElementIndex = 5;
// One drop request names at most this many gifts; more are ignored.
constexpr uint32_t kGiftServicesMaxDrops = 500;

const char* const kGiftOkay = "okay";
const char* const kGiftRefused = "refused";

// A whole number that fits the client's 32-bit ints.
std::optional<int64_t> giftWholeParam(const rt::Value& value) {
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. Only a number that passed the range makes the cast below well defined.
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) ||
        number != std::trunc(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

// The reason a gift of this type and value cannot be stored; nothing when it can.
std::optional<std::string> giftContentError(std::optional<int64_t> type, std::optional<int64_t> value) {
    // The type is checked first because the catalogue lookup below reads it.
    if (!type || *type < 1 || *type > 4)
        return "the type is not 1 to 4";
    if (!value || *value < 1)
        return "the value is not a positive whole number";
    // With content loaded, no gift above the largest its catalogue draws.
    if (const auto largest = managers::GiftManager::largestGift(static_cast<int32_t>(*type));
        largest && *value > *largest)
        return "the value is above the largest gift of its type (" + std::to_string(*largest) + ")";
    // A value of 59999 gives element 5 and passes; 60000 gives 6 and is refused.
    if (*type == kGiftTypeCrystal && *value / 10000 > kGiftCrystalMaxElementIndex)
        return "the crystal names no element";
    return std::nullopt;
}

// The giver's current period: its first gift's time, or nothing when the
// last period is over (the next gift starts a new one).
std::optional<int64_t> giftPeriodStart(Database& database, int64_t giverId, int64_t now) {
    // The start of a period is not stored, so it is worked out by replaying the giver's gifts from
    // the oldest on. Rows of every status count, so a claimed or dropped gift still takes its
    // place in the period.
    Statement row =
        database.query("SELECT created FROM gifts WHERE giver_id = ? ORDER BY created, id", giverId);
    std::optional<int64_t> start;
    while (row.step()) {
        const int64_t created = row.columnInt(0);
        // With a period of P seconds and gifts at 0, P and P + 1, the gift at P still belongs to
        // the period begun at 0, and the one at P + 1 begins the next.
        if (!start || created - *start > kGiftPeriodSeconds)
            start = created;
    }
    // The same strict comparison as in the loop, so a gift sent exactly P seconds after the start
    // still falls in the old period.
    if (start && now - *start > kGiftPeriodSeconds)
        return std::nullopt;
    return start;
}

int64_t giftsPerPeriod() {
    return static_cast<int64_t>(rt::Config::instance().getUint("standinGiftsPerPeriod"));
}

// The recipient's id as it came, echoed in a refusal so the client frees its slot.
ServiceResult refuseGift(ServiceContext& context, const rt::Value& recipient, const std::string& reason) {
    rt::Log::info(kGiftServicesLog,
                  "queueThisGift of player " + std::to_string(context.playerId) + " refused: " + reason);
    // A recipient that is not a number is echoed as 0.
    return ServiceResult(rt::Value(kGiftRefused), {recipient.isNumber() ? recipient : rt::Value(0)});
}

// Parameters: recipient, type, value. Each check returns through refuseGift before anything is
// written, so a refused gift leaves no row and does not start a period.
ServiceResult queueThisGift(ServiceContext& context, const rt::Array& params) {
    const rt::Value recipientParam = params.length() > 0 ? params.at(0) : rt::Value::null();
    const auto recipient = positiveIdParam(recipientParam);
    // The order matters: the id is read only once it is known to be present, and the player is
    // looked up last.
    if (!recipient || *recipient == context.playerId || !PlayerTable::findById(context.database, *recipient))
        return refuseGift(context, recipientParam, "no such recipient");
    const auto type = params.length() > 1 ? giftWholeParam(params.at(1)) : std::nullopt;
    const auto value = params.length() > 2 ? giftWholeParam(params.at(2)) : std::nullopt;
    if (const auto error = giftContentError(type, value))
        return refuseGift(context, recipientParam, *error);
    // Without a running period there is nothing to count, and this gift becomes the first of a new
    // one.
    if (const auto start = giftPeriodStart(context.database, context.playerId, context.serverTime)) {
        std::set<int64_t> recipients;
        // The limit is on different recipients, counted from the period's first gift on, that gift
        // included.
        Statement row =
            context.database.query("SELECT DISTINCT player_id FROM gifts WHERE giver_id = ? AND created >= ?",
                                   context.playerId, *start);
        while (row.step())
            recipients.insert(row.columnInt(0));
        if (recipients.count(*recipient))
            return refuseGift(context, recipientParam, "the recipient already has a gift of this period");
        // The recipient is known not to be in the set here, so its size is the number of places
        // already taken. With a limit of 3, two earlier recipients let this gift through and three
        // refuse it.
        if (static_cast<int64_t>(recipients.size()) >= giftsPerPeriod())
            return refuseGift(context, recipientParam, "the period has all its recipients");
    }
    // time_given holds the same second as created, but as text: the client gets that text in its
    // list and must send it back unchanged to claim or drop the gift.
    context.database
        .query("INSERT INTO gifts (player_id, created, record, giver_id, gift_type, gift_value, time_given, "
               "status) "
               "VALUES (?, ?, '{}', ?, ?, ?, ?, ?)",
               *recipient, context.serverTime, context.playerId, *type, *value,
               std::to_string(context.serverTime), kGiftStatusGiven)
        .run();
    return rt::Value(kGiftOkay);
}

// The name and level are added only when the giver's facts are found. An operator's gift may carry
// an id that belongs to no player, as sendAdminGift does not look the giver up.
rt::Value giftGiverObject(Database& database, int64_t giverId) {
    auto object = rt::Object::create();
    object->set("player_id", rt::Value::fromInteger(giverId));
    if (const auto facts = PlayerFacts::find(database, giverId)) {
        object->set("username", rt::Value(facts->name));
        object->set("level", rt::Value(facts->level));
    }
    return rt::Value(object);
}

// Parameter: the player's own id.
ServiceResult getGiftsForPlayerId(ServiceContext& context, const rt::Array& params) {
    const rt::Value requested = params.length() > 0 ? params.at(0) : rt::Value::null();
    auto gifts = rt::Array::create();
    // A missing or null id stands for the caller. Another player's id gets an empty list rather
    // than an error, and the query below uses the session's id, not the parameter.
    if (!requested.isNullish() && positiveIdParam(requested) != context.playerId) {
        rt::Log::warning(kGiftServicesLog, "getGiftsForPlayerId of another player refused for player " +
                                               std::to_string(context.playerId));
        return rt::Value(gifts);
    }
    Statement row =
        context.database.query("SELECT giver_id, gift_type, gift_value, time_given, status FROM gifts "
                               "WHERE player_id = ? AND status IN (?, ?) ORDER BY created, id",
                               context.playerId, kGiftStatusGiven, kGiftStatusAdmin);
    while (row.step()) {
        auto gift = rt::Object::create();
        auto giver = rt::Array::create();
        // The client is given the giver as a list with one entry.
        giver->push(giftGiverObject(context.database, row.columnInt(0)));
        gift->set("givingPlayerInfo", rt::Value(giver));
        gift->set("giftType", rt::Value::fromInteger(row.columnInt(1)));
        gift->set("giftValue", rt::Value::fromInteger(row.columnInt(2)));
        gift->set("timeGiven", rt::Value(row.columnText(3)));
        gift->set("giftStatus", rt::Value::fromInteger(row.columnInt(4)));
        gifts->push(rt::Value(gift));
    }
    return rt::Value(gifts);
}

// The first gift of the caller that matches and has one of the two statuses;
// nothing when there is none.
std::optional<int64_t> findGift(Database& database, int64_t recipient, const rt::Value& giver,
                                const rt::Value& time, const rt::Value& type, const rt::Value& value,
                                std::pair<int64_t, int64_t> statuses) {
    const auto giverId = positiveIdParam(giver);
    const auto giftType = giftWholeParam(type);
    const auto giftValue = giftWholeParam(value);
    // The time must come as a string, as getGiftsForPlayerId sent it; a number is not converted
    // and matches nothing.
    if (!giverId || !giftType || !giftValue || !time.isString())
        return std::nullopt;
    // Two equal gifts sent in the same second cannot be told apart, so the lowest id is taken.
    // Once its status changes it no longer matches, and the next call finds the other one.
    Statement row = database.query(
        "SELECT id FROM gifts WHERE player_id = ? AND giver_id = ? AND time_given = ? "
        "AND gift_type = ? AND gift_value = ? AND status IN (?, ?) ORDER BY id LIMIT 1",
        recipient, *giverId, time.toString(), *giftType, *giftValue, statuses.first, statuses.second);
    if (!row.step())
        return std::nullopt;
    return row.columnInt(0);
}

// The first waiting gift of the caller that matches; nothing when there is none.
std::optional<int64_t> findWaitingGift(Database& database, int64_t recipient, const rt::Value& giver,
                                       const rt::Value& time, const rt::Value& type, const rt::Value& value) {
    return findGift(database, recipient, giver, time, type, value, {kGiftStatusGiven, kGiftStatusAdmin});
}

// Parameter: the list of the gift records to drop.
ServiceResult nullifyGiftsReceived(ServiceContext& context, const rt::Array& params) {
    // A parameter that is missing or not a list leaves records null, and the answer is 0.
    const rt::ArrayPtr records = params.length() > 0 ? params.at(0).as<rt::Array>() : nullptr;
    int64_t dropped = 0;
    // The cap counts positions in the list, so entries that are skipped use it up as well.
    for (uint32_t index = 0; records && index < records->length() && index < kGiftServicesMaxDrops; ++index) {
        const rt::Value record = records->at(index);
        if (!record.isObject())
            continue;
        const rt::Value giver = record.get("m_TheGiver");
        const auto id = findWaitingGift(
            context.database, context.playerId, giver.isObject() ? giver.get("m_Id") : rt::Value::null(),
            record.get("m_TimeGiven"), record.get("m_GiftType"), record.get("m_GiftValue"));
        if (!id)
            continue;
        // Updated at once, so a record named twice in one request cannot drop the same row twice;
        // the second entry finds another equal gift or nothing.
        context.database.query("UPDATE gifts SET status = ? WHERE id = ?", kGiftStatusExpired, *id).run();
        ++dropped;
    }
    // The number of gifts dropped, which is below the length of the list when entries matched no
    // waiting gift.
    return rt::Value::fromInteger(dropped);
}

// Parameters: giver, own id, time given, type, value.
ServiceResult verifyGiftReceived(ServiceContext& context, const rt::Array& params) {
    // Reads past the end as null, so a short parameter list is refused by the checks below.
    const auto param = [&params](uint32_t index) {
        return index < params.length() ? params.at(index) : rt::Value::null();
    };
    // Unlike in getGiftsForPlayerId, a null id does not stand for the caller here.
    if (positiveIdParam(param(1)) != context.playerId) {
        rt::Log::warning(kGiftServicesLog, "verifyGiftReceived for another player refused for player " +
                                               std::to_string(context.playerId));
        return rt::Value(kGiftRefused);
    }
    // Waiting gifts are searched before received ones. If one of two equal gifts is already
    // claimed, this claim must take the second, not be answered as a repeat of the first.
    const auto id =
        findWaitingGift(context.database, context.playerId, param(0), param(2), param(3), param(4));
    if (!id) {
        // A gift this claim received already (a re-send after a lost reply)
        // gets the first answer again; nothing changes.
        if (findGift(context.database, context.playerId, param(0), param(2), param(3), param(4),
                     {kGiftStatusReceived, kGiftStatusReceived})) {
            rt::Log::info(kGiftServicesLog,
                          "a received gift answered again for player " + std::to_string(context.playerId));
            return rt::Value(kGiftOkay);
        }
        return rt::Value(kGiftRefused);
    }
    // From here on the gift is no longer listed, and the same claim sent again takes the repeat
    // branch above.
    context.database.query("UPDATE gifts SET status = ? WHERE id = ?", kGiftStatusReceived, *id).run();
    return rt::Value(kGiftOkay);
}

// A file made before gifts had their own columns gains them; its rows keep
// what their JSON record said.
void upgradeGiftTable(Database& database) {
    std::set<std::string> columns;
    Statement info = database.query("PRAGMA table_info(gifts)");
    while (info.step())
        columns.insert(info.columnText(1));
    // The five columns are added together, so one of them tells whether the table is old. A table
    // made by the current schema skips to the index.
    if (!columns.count("gift_type")) {
        database.execute(R"sql(
            ALTER TABLE gifts ADD COLUMN giver_id INTEGER NOT NULL DEFAULT 0;
            ALTER TABLE gifts ADD COLUMN gift_type INTEGER NOT NULL DEFAULT 0;
            ALTER TABLE gifts ADD COLUMN gift_value INTEGER NOT NULL DEFAULT 0;
            ALTER TABLE gifts ADD COLUMN time_given TEXT NOT NULL DEFAULT '';
            ALTER TABLE gifts ADD COLUMN status INTEGER NOT NULL DEFAULT 1)sql");
        // Gathered first and written afterwards, so that the table is not updated while the SELECT
        // is still stepping through it.
        std::vector<std::tuple<int64_t, int64_t, int64_t, int64_t>> rows;
        Statement old = database.query("SELECT id, created, record FROM gifts");
        while (old.step()) {
            // Parsing with exceptions off gives a discarded value for broken JSON. That is not an
            // object, so both numbers fall back to 0 and the upgrade goes on.
            const nlohmann::json record = nlohmann::json::parse(old.columnText(2), nullptr, false);
            const auto number = [&record](const char* key) -> int64_t {
                return record.is_object() && record.contains(key) && record[key].is_number_integer()
                           ? record[key].get<int64_t>()
                           : 0;
            };
            rows.emplace_back(old.columnInt(0), old.columnInt(1), number("giftType"), number("giftValue"));
        }
        // The time is rebuilt from created in the form queueThisGift writes. A row created at 1000
        // with {"giftType": 2, "giftValue": 50} becomes type 2, value 50, time "1000". Its status
        // stays at the default 1, so it counts as waiting.
        for (const auto& [id, created, type, value] : rows)
            database
                .query("UPDATE gifts SET gift_type = ?, gift_value = ?, time_given = ? WHERE id = ?", type,
                       value, std::to_string(created), id)
                .run();
    }
    // Made here and not in the schema text, because an older table has no giver_id until the ALTER
    // statements above have run.
    database.execute("CREATE INDEX IF NOT EXISTS gifts_by_giver ON gifts (giver_id, created)");
}

} // namespace

void registerGiftServices(ServiceRegistry& services) {
    // Gifts between players (the giver's id 0: a row from before givers were kept).
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS gifts (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            player_id INTEGER NOT NULL,
            created INTEGER NOT NULL,
            record TEXT NOT NULL DEFAULT '{}',
            giver_id INTEGER NOT NULL DEFAULT 0,
            gift_type INTEGER NOT NULL DEFAULT 0,
            gift_value INTEGER NOT NULL DEFAULT 0,
            time_given TEXT NOT NULL DEFAULT '',
            status INTEGER NOT NULL DEFAULT 1
        );
        CREATE INDEX IF NOT EXISTS gifts_by_player ON gifts (player_id))sql");
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so new columns have to come
    // through this upgrade. A column added to the schema needs a matching step there.
    services.addUpgrade(upgradeGiftTable);
    services.add("queueThisGift", AnsweredRequests::once("queueThisGift", 3, queueThisGift));
    services.add("getGiftsForPlayerId", getGiftsForPlayerId);
    services.add("nullifyGiftsReceived", nullifyGiftsReceived);
    services.add("verifyGiftReceived", verifyGiftReceived);
}

// Returns 0 when the gift is stored, 2 when the options are wrong and 1 when the storage cannot be
// opened, the player is unknown or a statement fails. The options are checked before the storage
// is opened.
int sendAdminGift(const std::string& dbPath, const std::map<std::string, std::string, std::less<>>& options,
                  std::ostream& out, std::ostream& errors, int64_t now) {
    const auto from = adminOptionWhole(options, "from");
    const auto to = adminOptionWhole(options, "to");
    const auto type = adminOptionWhole(options, "type");
    const auto value = adminOptionWhole(options, "value");
    if (!from || *from < 1 || !to || *to < 1) {
        errors << "standin admin: send-gift needs --from <operator id> and --to <player id>\n";
        return 2;
    }
    // A value above the 32-bit range is passed on as missing, so it is refused with the text for a
    // value that is not a positive whole number.
    const bool fits = value && *value <= std::numeric_limits<int32_t>::max();
    // Passing this check also proves that type and value are present, which the insert below
    // relies on.
    if (const auto error = giftContentError(type, fits ? value : std::nullopt)) {
        errors << "standin admin: send-gift: " << *error << "\n";
        return 2;
    }
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        if (!PlayerTable::findById(*database, *to)) {
            errors << "standin admin: no player " << *to << " in " << dbPath << "\n";
            return 1;
        }
        // The admin status is a waiting one, so the player lists, claims and drops this gift like
        // any other. The row also counts towards the period of the giver id named in --from.
        database
            ->query(
                "INSERT INTO gifts (player_id, created, record, giver_id, gift_type, gift_value, time_given, "
                "status) VALUES (?, ?, '{}', ?, ?, ?, ?, ?)",
                *to, now, *from, *type, *value, std::to_string(now), kGiftStatusAdmin)
            .run();
        out << "gift of type " << *type << " and value " << *value << " sent to player " << *to << "\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace standin
