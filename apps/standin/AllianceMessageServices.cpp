/*
 * Stores and serves the messages of an alliance: chat texts, shared battle replays, system
 * notices, join requests and operator messages. They all pass through insertAllianceMessage into
 * one table, where type and sub type tell them apart. The client services first resolve the
 * caller's own alliance from the database, so no request can name another one, then check the
 * input and the rate, insert, and answer with the messages above the client's last id. The notice
 * writers are called by other server code and store a localisation key as content, with the
 * variable parts in loc_params. Those parts are joined with "|", so player-made text must go
 * through plainAllianceLocParam first.
 */
#include "standin/AllianceMessageServices.h"

#include "standin/AllianceServices.h"
#include "standin/AnsweredRequests.h"
#include "standin/ChatServices.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/PlayerFacts.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "formats/json/JSON.h"
#include "managers/alliance/AllianceManager.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace standin {

namespace {

using managers::AllianceManager;

constexpr const char* kAllianceMessageServicesLog = "AllianceMessageServices";
// The newest messages one fetch serves.
constexpr int64_t kAllianceMessagesServed = 100;
// Length of the sliding window over which allianceMessageRateSpent counts.
constexpr int64_t kAllianceMessageRateWindowSeconds = 60;
// The client's message types and sub types.
constexpr int64_t kAllianceMessageTypeChat = 1;
// Sticky, system and delete are the three types addAdminAllianceMessage accepts.
constexpr int64_t kAllianceMessageTypeSticky = 2;
constexpr int64_t kAllianceMessageTypeJoinRequest = 4;
constexpr int64_t kAllianceMessageTypeSystem = 5;
// The content of such a message is the id of the message it withdraws, not a text.
constexpr int64_t kAllianceMessageTypeDelete = 6;
// The params column of such a message holds the battle and the opponent as JSON.
constexpr int64_t kAllianceMessageTypeReplay = 7;
// Sub types of system messages: joined, left and removed share the membership one, and their
// localisation key tells them apart.
constexpr int64_t kAllianceMessageSubTypeMembership = 1;
constexpr int64_t kAllianceMessageSubTypeMemberRank = 2;
constexpr int64_t kAllianceMessageSubTypeChallenge = 3;
// The notices' localisation keys; the client shows them with the
// parameters (the player's name first).
constexpr const char* kAllianceNoticeJoined = "alliance_notice_joined";
constexpr const char* kAllianceNoticeLeft = "alliance_notice_left";
constexpr const char* kAllianceNoticeRemoved = "alliance_notice_removed";
constexpr const char* kAllianceNoticeRankChanged = "alliance_notice_rank_changed";
constexpr const char* kAllianceNoticeJoinRequest = "alliance_notice_join_request";
constexpr const char* kAllianceNoticePlanetStolen = "alliance_notice_planet_stolen";

// Read at each check, so the limit is not fixed when the services are registered.
int64_t allianceMessagesPerMinute() {
    return static_cast<int64_t>(rt::Config::instance().getUint("standinChatMessagesPerMinute"));
}

// The error name is what tells the client the cause, as the refusal is an ordinary reply with an
// error flag.
rt::Value allianceMessageError(const char* name) {
    auto reply = rt::Object::create();
    reply->set("error", rt::Value(true));
    reply->set("errorName", rt::Value(name));
    return rt::Value(reply);
}

// The caller's alliance when the caller is a member of it.
std::optional<int64_t> memberAlliance(Database& database, int64_t playerId) {
    // An alliance id alone is not enough: the stored rank must also be a member's rank. An id
    // below 1 means no alliance.
    const StoredAlliance stored = storedAlliance(database, playerId);
    if (stored.allianceId < 1 || !AllianceManager::rankIsMember(static_cast<int32_t>(stored.rank)))
        return std::nullopt;
    return stored.allianceId;
}

// Turns the client's poll position into a usable id. A missing, negative or non-finite value
// becomes 0, which asks from the beginning. The cap of 9.0e15 keeps the cast within int64_t and
// stays below 2^53, up to which a double holds whole numbers exactly.
int64_t allianceMessageLastId(const rt::Array& params, uint32_t index) {
    const double lastId = index < params.length() ? params.at(index).toNumber() : 0;
    return std::isfinite(lastId) && lastId > 0 ? static_cast<int64_t>(std::min(lastId, 9.0e15)) : 0;
}

// Accepts whole numbers in the 32-bit range. NaN fails both comparisons and is refused by the
// negated test, and the range is checked before the cast because casting too large a double is
// undefined.
std::optional<int64_t> allianceMessageWhole(const rt::Value& value) {
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    if (!(number >= -2147483648.0 && number <= 2147483647.0) || number != std::trunc(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

rt::Value allianceMessagesAbove(Database& database, int64_t allianceId, int64_t lastId) {
    auto list = rt::Array::create();
    // The inner query takes the newest rows by sorting downwards, the outer one turns them back
    // into ascending order. For an alliance holding ids 1 to 250, a last id of 0 gives 151 to 250,
    // and a last id of 240 gives 241 to 250. Limiting an ascending query directly would give the
    // oldest 100 instead.
    Statement row = database.query(
        "SELECT id, author_id, type, sub_type, content, loc_params, other_id, created, params FROM ("
        "SELECT * FROM alliance_messages WHERE alliance_id = ? AND id > ? ORDER BY id DESC LIMIT ?) "
        "ORDER BY id",
        allianceId, lastId, kAllianceMessagesServed);
    while (row.step()) {
        // The columns are read by position, so a change to the select list must be matched here.
        auto message = rt::Object::create();
        message->set("id", rt::Value::fromInteger(row.columnInt(0)));
        message->set("player_id", rt::Value::fromInteger(row.columnInt(1)));
        message->set("type", rt::Value::fromInteger(row.columnInt(2)));
        message->set("sub_type", rt::Value::fromInteger(row.columnInt(3)));
        message->set("content", rt::Value(row.columnText(4)));
        message->set("loc_params", rt::Value(row.columnText(5)));
        message->set("other_id", rt::Value::fromInteger(row.columnInt(6)));
        message->set("timestamp", rt::Value::fromInteger(row.columnInt(7)));
        message->set("params", rt::Value(row.columnText(8)));
        list->push(rt::Value(message));
    }
    return rt::Value(list);
}

// The single place where rows enter the table. other_id is not among the columns written, so it
// keeps the table's default of 0. The texts are bound as parameters and need no quoting, but
// callers must already have checked or cleaned them.
void insertAllianceMessage(Database& database, int64_t allianceId, int64_t type, int64_t subType,
                           int64_t authorId, const std::string& content, const std::string& locParams,
                           int64_t now, const std::string& params = {}) {
    database
        .query("INSERT INTO alliance_messages (alliance_id, type, sub_type, author_id, content, loc_params, "
               "created, params) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               allianceId, type, subType, authorId, content, locParams, now, params)
        .run();
}

// Counts what the player wrote in the last 60 seconds: at time 1000 with a created value above
// 940. Chat and replays share one allowance. The types are listed because notices and join
// requests also carry the player as author and must not use it up. The count does not look at the
// alliance, so changing alliance does not reset it.
bool allianceMessageRateSpent(ServiceContext& context) {
    Statement recent = context.database.query(
        "SELECT COUNT(*) FROM alliance_messages WHERE author_id = ? AND type IN (?, ?) AND created > ?",
        context.playerId, kAllianceMessageTypeChat, kAllianceMessageTypeReplay,
        context.serverTime - kAllianceMessageRateWindowSeconds);
    // Reaching the limit already refuses: with a limit of 10, the tenth message passes because 9
    // are stored, and the eleventh does not.
    return recent.step() && recent.columnInt(0) >= allianceMessagesPerMinute();
}

// Used by the two sending services; a refused poll is answered without a log line.
rt::Value allianceMessageRefusal(ServiceContext& context, const char* service, const char* name) {
    rt::Log::info(kAllianceMessageServicesLog, std::string(service) + " of player " +
                                                   std::to_string(context.playerId) + " refused: " + name);
    return allianceMessageError(name);
}

ServiceResult getAllianceMessages(ServiceContext& context, const rt::Array& params) {
    const auto alliance = memberAlliance(context.database, context.playerId);
    if (!alliance)
        return allianceMessageError("notmember");
    // The alliance comes from the caller's stored membership, and the client supplies nothing but
    // its last id.
    return allianceMessagesAbove(context.database, *alliance, allianceMessageLastId(params, 0));
}

ServiceResult sendAllianceMessage(ServiceContext& context, const rt::Array& params) {
    const auto alliance = memberAlliance(context.database, context.playerId);
    if (!alliance)
        return allianceMessageRefusal(context, "sendAllianceMessage", "notmember");
    // A missing or wrongly typed parameter becomes an empty optional here, so one test below
    // covers these cases together with a refused text.
    const auto type = params.length() > 0 ? allianceMessageWhole(params.at(0)) : std::nullopt;
    const auto text = params.length() > 1 && params.at(1).isString()
                          ? acceptedPlayerChatText(params.at(1).toString())
                          : std::nullopt;
    // Sticky, system and withdrawing messages are the server's alone.
    if (!type || *type != kAllianceMessageTypeChat || !text)
        return allianceMessageRefusal(context, "sendAllianceMessage", "invalid");
    // Must run before the insert, which would otherwise count itself. Refused messages are not
    // stored and so do not use up the allowance.
    if (allianceMessageRateSpent(context))
        return allianceMessageRefusal(context, "sendAllianceMessage", "ratelimited");
    insertAllianceMessage(context.database, *alliance, kAllianceMessageTypeChat, 0, context.playerId, *text,
                          "", context.serverTime);
    // Answering as a poll gives the sender the new message together with whatever others wrote
    // since the last id, with no second request.
    return allianceMessagesAbove(context.database, *alliance, allianceMessageLastId(params, 2));
}

ServiceResult sendAllianceReplay(ServiceContext& context, const rt::Array& params) {
    const auto alliance = memberAlliance(context.database, context.playerId);
    if (!alliance)
        return allianceMessageRefusal(context, "sendAllianceReplay", "notmember");
    // The text may be empty: the replay speaks for itself.
    const std::string raw = params.length() > 0 && params.at(0).isString() ? params.at(0).toString() : "";
    // An empty text, or one of spaces and tabs, is stored as an empty string without asking the
    // chat rules. Anything else must pass them.
    const auto text = raw.find_first_not_of(" \t") == std::string::npos ? std::optional<std::string>("")
                                                                        : acceptedPlayerChatText(raw);
    rt::Value shared = rt::Value::null();
    if (params.length() > 1 && params.at(1).isString()) {
        try {
            shared = formats::json::JSON::decode(params.at(1).toString());
        } catch (const rt::Error&) {
            // Broken JSON is treated like missing JSON: the value stays null, both ids below stay
            // empty and the request is refused as invalid.
            shared = rt::Value::null();
        }
    }
    // Both ids must be JSON numbers; {"replay":"12"} is refused because its id is text.
    const auto replay = shared.isObject() ? allianceMessageWhole(shared.get("replay")) : std::nullopt;
    const auto opponent = shared.isObject() ? allianceMessageWhole(shared.get("opponent")) : std::nullopt;
    // An absent first parameter counts as an empty text, but one that is present and not a string
    // is refused.
    if (!text || (params.length() > 0 && !params.at(0).isString()) || !replay || !opponent)
        return allianceMessageRefusal(context, "sendAllianceReplay", "invalid");
    // Only a battle the caller fought, against the opponent named.
    const bool fought =
        context.database
            .query("SELECT 1 FROM battles WHERE id = ? AND ((attacker_id = ? AND defender_id = ?) "
                   "OR (defender_id = ? AND attacker_id = ?))",
                   *replay, context.playerId, *opponent, context.playerId, *opponent)
            .step();
    if (!fought)
        return allianceMessageRefusal(context, "sendAllianceReplay", "invalid");
    // Same allowance as for chat texts, so replays cannot be used to post beyond it.
    if (allianceMessageRateSpent(context))
        return allianceMessageRefusal(context, "sendAllianceReplay", "ratelimited");
    // Rebuilt from the two checked numbers instead of storing the client's JSON, so extra keys or
    // odd formatting do not reach other members. Battle 12 against player 34 is stored as
    // {"replay":12,"opponent":34}.
    const std::string stored =
        "{\"replay\":" + std::to_string(*replay) + ",\"opponent\":" + std::to_string(*opponent) + "}";
    insertAllianceMessage(context.database, *alliance, kAllianceMessageTypeReplay, 0, context.playerId, *text,
                          "", context.serverTime, stored);
    return allianceMessagesAbove(context.database, *alliance, allianceMessageLastId(params, 2));
}

// The name is copied into the message when it is written, so a later rename does not alter old
// notices. A player without facts gives an empty name.
std::string allianceNoticeName(Database& database, int64_t playerId) {
    const auto facts = PlayerFacts::find(database, playerId);
    return plainAllianceLocParam(facts ? facts->name : std::string());
}

} // namespace

// Bars, braces and leading backquotes carry meaning in location parameters, so they are dropped
// from player-made text; "`{a|b}" becomes "ab". Backquotes further inside the text are kept.
std::string plainAllianceLocParam(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text) {
        if (c != '|' && c != '{' && c != '}')
            plain += c;
    }
    // Every leading backquote: one left behind would lead again.
    const size_t first = plain.find_first_not_of('`');
    // This has to follow the loop above: in "|`x" the backquote leads only once the bar is gone. A
    // text of nothing but backquotes becomes empty.
    return first == std::string::npos ? std::string() : plain.substr(first);
}

// Writes the notice with the affected player as author. newRank matters for RankChanged alone; the
// other cases ignore it.
void writeAllianceNotice(Database& database, int64_t allianceId, AllianceNotice notice, int64_t playerId,
                         int64_t now, int64_t newRank) {
    const std::string name = allianceNoticeName(database, playerId);
    switch (notice) {
    case AllianceNotice::Joined:
        insertAllianceMessage(database, allianceId, kAllianceMessageTypeSystem,
                              kAllianceMessageSubTypeMembership, playerId, kAllianceNoticeJoined, name, now);
        break;
    case AllianceNotice::Left:
        insertAllianceMessage(database, allianceId, kAllianceMessageTypeSystem,
                              kAllianceMessageSubTypeMembership, playerId, kAllianceNoticeLeft, name, now);
        break;
    case AllianceNotice::Removed:
        insertAllianceMessage(database, allianceId, kAllianceMessageTypeSystem,
                              kAllianceMessageSubTypeMembership, playerId, kAllianceNoticeRemoved, name, now);
        break;
    case AllianceNotice::RankChanged: {
        // The rank's name is the client's to localise.
        std::string rankKey;
        // The two tables run in parallel, so the index of the matching rank also picks its name. A
        // rank that is not in the table leaves the key empty.
        for (size_t index = 0; index < AllianceManager::kAllianceRanks.size(); ++index) {
            if (AllianceManager::kAllianceRanks[index] == newRank)
                rankKey = std::string(AllianceManager::kAllianceRankNames[index]);
        }
        // The backquote marks the second part as a key to localise, in contrast to the literal
        // name before the bar. It is added here by the server, which is why plainAllianceLocParam
        // strips a leading one from player text.
        insertAllianceMessage(database, allianceId, kAllianceMessageTypeSystem,
                              kAllianceMessageSubTypeMemberRank, playerId, kAllianceNoticeRankChanged,
                              name + "|`" + rankKey, now);
        break;
    }
    }
}

void writeAllianceChallengeNotice(Database& database, int64_t allianceId, int64_t playerId, int64_t planetId,
                                  int64_t now) {
    // For a player Ann and planet 12 the parameters read "Ann|planetName{12}". The bar and the
    // braces can be relied on as markup because the name has been stripped of them.
    insertAllianceMessage(
        database, allianceId, kAllianceMessageTypeSystem, kAllianceMessageSubTypeChallenge, playerId,
        kAllianceNoticePlanetStolen,
        allianceNoticeName(database, playerId) + "|planetName{" + std::to_string(planetId) + "}", now);
}

void writeAllianceJoinRequest(Database& database, int64_t allianceId, int64_t playerId,
                              std::string_view requestText, int64_t now) {
    // Both the name and the request text come from the player, so each is cleaned by itself before
    // the bar joins them; otherwise a bar in the text would look like a further parameter.
    insertAllianceMessage(
        database, allianceId, kAllianceMessageTypeJoinRequest, 0, playerId, kAllianceNoticeJoinRequest,
        allianceNoticeName(database, playerId) + "|" + plainAllianceLocParam(requestText), now);
}

// Returns 0 when the message is stored, 2 when the options are wrong and 1 when the storage fails.
int addAdminAllianceMessage(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                            std::ostream& errors, int64_t now) {
    // An option that was not given reads as empty text, which is also how a missing "loc" is
    // stored.
    const auto found = [&options](std::string_view name) -> std::string {
        const auto entry = options.find(name);
        return entry == options.end() ? std::string() : entry->second;
    };
    const auto alliance = adminOptionWhole(options, "alliance");
    const auto type = adminOptionWhole(options, "type");
    // A missing sub type means 0, but one that is given and cannot be read stays empty and is
    // refused below.
    const auto sub = options.count("sub") ? adminOptionWhole(options, "sub") : std::optional<int64_t>(0);
    std::optional<std::string> content = acceptedChatMessageText(found("content"));
    const bool typeFits =
        type && (*type == kAllianceMessageTypeSticky || *type == kAllianceMessageTypeSystem ||
                 *type == kAllianceMessageTypeDelete);
    // A withdrawal names the message by its id.
    if (typeFits && *type == kAllianceMessageTypeDelete) {
        // A withdrawal replaces the text checked above with the id written back from the parsed
        // number, so the stored content is plain digits. An id of 0 or below is refused; whether
        // such a message exists is not checked.
        const auto target = adminOptionWhole(options, "content");
        content = target && *target > 0 ? std::optional<std::string>(std::to_string(*target)) : std::nullopt;
    }
    // Checked before the storage is opened, so a mistyped command does not touch the database.
    if (!alliance || *alliance < 1 || !typeFits || !content || !sub || *sub < 0 || *sub > 3) {
        errors << "standin admin: alliance-message needs --alliance <id>, --type 2|5|6 and --content <text> "
                  "(6: a message id), [--sub 0..3]\n";
        return 2;
    }
    auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        // Author 0 stands for no player, so operator messages do not count towards anyone's rate.
        // The location parameters are stored as given, without plainAllianceLocParam, so the
        // operator can use their markup.
        insertAllianceMessage(*database, *alliance, *type, *sub, 0, *content, found("loc"), now);
        out << "alliance message of type " << *type << " added to alliance " << *alliance << "\n";
    } catch (const DatabaseError& failure) {
        // A failed write is reported as text and an exit code instead of leaving the command as an
        // exception.
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

void registerAllianceMessageServices(ServiceRegistry& services) {
    // AUTOINCREMENT keeps SQLite from reusing the id of a deleted row, which clients depend on
    // when they poll for ids above their last one. The first index serves that poll, the second
    // the rate count by author and time.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS alliance_messages (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            alliance_id INTEGER NOT NULL,
            type INTEGER NOT NULL,
            sub_type INTEGER NOT NULL DEFAULT 0,
            author_id INTEGER NOT NULL DEFAULT 0,
            content TEXT NOT NULL,
            loc_params TEXT NOT NULL DEFAULT '',
            other_id INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL,
            params TEXT NOT NULL DEFAULT ''
        );
        CREATE INDEX IF NOT EXISTS alliance_messages_by_alliance ON alliance_messages (alliance_id, id);
        CREATE INDEX IF NOT EXISTS alliance_messages_by_author ON alliance_messages (author_id, created))sql");
    // Polling changes nothing, so it can be repeated freely and needs no request id.
    services.add("getAllianceMessages", getAllianceMessages);
    // Posted once per request id: the re-send after a lost reply neither posts again nor spends the rate.
    services.add("sendAllianceMessage", AnsweredRequests::once("sendAllianceMessage", 3, sendAllianceMessage));
    // The 3 counts the service's own parameters (text, params, last id), after which the request
    // id follows; it must be kept in step with what the handler reads.
    services.add("sendAllianceReplay", AnsweredRequests::once("sendAllianceReplay", 3, sendAllianceReplay));
}

} // namespace standin
