/*
 * Stores and serves a room-based chat in two tables, one of messages and one of timed silences. A
 * player's room is kept as a key on the player row; sending and fetching both look it up there, so
 * the room must be set before either does anything useful. Sent text passes a character check and
 * a text-rule check, then the silence and rate checks, before it is inserted. Operator messages
 * enter by a separate command that skips the text rules, and a fetch merges both kinds. Handlers
 * take the time from the request context, so silences and rates run on the server's clock.
 */
#include "standin/ChatServices.h"

#include "standin/AdminCommand.h"
#include "standin/AdminServices.h"
#include "standin/AnsweredRequests.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/PlayerTexts.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <ostream>
#include <string>

namespace standin {

namespace {

constexpr const char* kChatServicesLog = "ChatServices";
// Counted in code points after trimming, not in bytes, so 200 accented letters pass although they
// take more than 200 bytes.
constexpr size_t kChatMaxCharacters = 200;
// The newest messages one fetch serves (sticky ones come on top).
constexpr int64_t kChatServedMessages = 50;
constexpr int64_t kChatSilenceSeconds = 86400;
constexpr int64_t kChatRateWindowSeconds = 60;
constexpr int32_t kChatTypePlayer = 1;
// The type numbers are stored in chat_messages and also written as literals in the SQL below, so
// changing one means changing the queries and the stored rows with it.
constexpr int32_t kChatTypeSticky = 2;
constexpr int32_t kChatTypeSystem = 3;

int64_t chatRoomCount() {
    return static_cast<int64_t>(rt::Config::instance().getUint("standinChatRooms"));
}

int64_t chatMessagesPerMinute() {
    return static_cast<int64_t>(rt::Config::instance().getUint("standinChatMessagesPerMinute"));
}

// A missing parameter reads as null, so handlers test the value's type instead of the array's
// length.
rt::Value chatParam(const rt::Array& params, uint32_t index) {
    return index < params.length() ? params.at(index) : rt::Value::null();
}

rt::Value chatError(std::string_view key) {
    auto reply = rt::Object::create();
    reply->set("error", true);
    reply->set("errorMsg", std::string(key));
    return rt::Value(reply);
}

rt::Value chatSuccess(bool success) {
    auto reply = rt::Object::create();
    reply->set("success", success);
    return rt::Value(reply);
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0xA0 ||
           c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// The text trimmed of white space, or nothing when it is empty, too long,
// not UTF-8 or holds a control character.
std::optional<std::string> acceptedChatText(std::string_view text) {
    // Each code point is kept with the byte offset where it starts, so the trimmed range can be
    // cut from the original bytes without encoding it again.
    std::vector<std::pair<size_t, char32_t>> points;
    for (size_t position = 0; position < text.size();) {
        const size_t start = position;
        const char32_t c = rt::nextCodePoint(text, position);
        // The decoder's replacement character marks malformed input, but a sender may also have
        // typed U+FFFD itself. Only the latter occupies exactly the bytes EF BF BD, so comparing
        // the source bytes tells them apart.
        if (c == 0xFFFD && text.substr(start, position - start) != "\xEF\xBF\xBD")
            return std::nullopt;
        points.emplace_back(start, c);
    }
    size_t first = 0;
    size_t last = points.size();
    while (first < last && isSpace(points[first].second))
        ++first;
    while (last > first && isSpace(points[last - 1].second))
        --last;
    // Checked after trimming: text of white space alone counts as empty, and spaces at the ends do
    // not use up the limit.
    if (first == last || last - first > kChatMaxCharacters)
        return std::nullopt;
    // A tab or line break at either end has been trimmed by now, but one inside the text refuses
    // the whole message. With U+2028 and U+2029 refused too, accepted text stays on one line.
    for (size_t index = first; index < last; ++index) {
        const char32_t c = points[index].second;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return std::nullopt;
    }
    // The end is the offset of the first trimmed trailing point, or the text's size when nothing
    // was trimmed there. For " hé " the offsets are 0, 1, 2 and 4, first is 1 and last is 3, so
    // bytes 1 to 3 are kept.
    const size_t begin = points[first].first;
    const size_t end = last < points.size() ? points[last].first : text.size();
    return std::string(text.substr(begin, end - begin));
}

// A player without a row gives an empty string, which isChatRoomKey refuses; callers must make
// that check before using the result.
std::string roomOf(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT chat_language FROM players WHERE id = ?", playerId);
    return row.step() ? row.columnText(0) : std::string();
}

// The comparison is strict, so a silence is over in the second that equals its end. Expired rows
// may stay in the table, as they no longer match.
bool isSilenced(Database& database, int64_t playerId, int64_t now) {
    return database.query("SELECT 1 FROM chat_silences WHERE player_id = ? AND until > ?", playerId, now)
        .step();
}

ServiceResult updatePlayerLanguage(ServiceContext& context, const rt::Array& params) {
    const rt::Value key = chatParam(params, 0);
    if (!key.isString() || !isChatRoomKey(key.toString()))
        return rt::Value(false);
    context.database
        .query("UPDATE players SET chat_language = ? WHERE id = ?", key.toString(), context.playerId)
        .run();
    return rt::Value(true);
}

// Reads columns by position, so it must match the column order of the SELECT in
// getGlobalChatMessages. Ids and times go out as doubles, exact up to 2^53.
rt::Value messageObject(Statement& row) {
    auto message = rt::Object::create();
    message->set("id", rt::Value(static_cast<double>(row.columnInt(0))));
    message->set("type", rt::Value(static_cast<int32_t>(row.columnInt(1))));
    message->set("authorId", rt::Value(static_cast<double>(row.columnInt(2))));
    message->set("authorName", row.columnText(3));
    message->set("content", row.columnText(4));
    message->set("creationTime", rt::Value(static_cast<double>(row.columnInt(5))));
    message->set("flagCount", rt::Value(static_cast<int32_t>(row.columnInt(6))));
    return rt::Value(message);
}

ServiceResult getGlobalChatMessages(ServiceContext& context, const rt::Array& params) {
    const double lastId = chatParam(params, 0).toNumber();
    auto messages = rt::Array::create();
    const std::string room = roomOf(context.database, context.playerId);
    // Also catches a stored key whose room number is no longer below the configured count; the
    // caller then gets an empty list, not an error.
    if (!isChatRoomKey(room))
        return rt::Value(messages);
    const int64_t after = std::isfinite(lastId) && lastId > 0 ? static_cast<int64_t>(lastId) : 0;
    // Players' messages carry their stored names; the operator's their own.
    constexpr const char* kSelect =
        "SELECT m.id, m.type, m.author_id, CASE WHEN m.type = 1 THEN COALESCE(p.name, '') ELSE m.author_name "
        "END, "
        "m.content, m.created, (SELECT COUNT(*) FROM chat_reports r WHERE r.message_id = m.id) "
        "FROM chat_messages m LEFT JOIN players p ON p.id = m.author_id "
        "WHERE m.room = ? AND NOT EXISTS (SELECT 1 FROM chat_silences s WHERE s.player_id = m.author_id "
        "AND m.type = 1 AND s.until > ?) ";
    // Sticky messages ignore both the client's last id and the limit, so each fetch repeats all of
    // them, oldest first. The silence condition hides a silenced player's earlier messages as
    // well; nothing is deleted, so they can be served again once the silence ends.
    Statement sticky = context.database.query(std::string(kSelect) + "AND m.type = 2 ORDER BY m.id", room,
                                              context.serverTime);
    while (sticky.step())
        messages->push(messageObject(sticky));
    // Newest first, so the limit drops the oldest. With last id 100 and matching messages 101 to
    // 180, the reply holds 180 down to 131.
    Statement newest = context.database.query(std::string(kSelect) +
                                                  "AND m.type != 2 AND m.id > ? ORDER BY m.id DESC LIMIT ?",
                                              room, context.serverTime, after, kChatServedMessages);
    while (newest.step())
        messages->push(messageObject(newest));
    return rt::Value(messages);
}

ServiceResult sendGlobalChatMessage(ServiceContext& context, const rt::Array& params) {
    const rt::Value text = chatParam(params, 0);
    const auto accepted = text.isString() ? acceptedPlayerChatText(text.toString()) : std::nullopt;
    if (!accepted)
        return chatError("global_chat_invalid_message");
    if (isSilenced(context.database, context.playerId, context.serverTime))
        return chatError("global_chat_silenced");
    // Counts stored messages in all rooms, so switching rooms does not reset the rate and refused
    // attempts do not count. A message exactly 60 seconds old has left the window. With a limit of
    // 5, the sixth message inside the window is refused; a limit of 0 refuses every message.
    Statement recent = context.database.query(
        "SELECT COUNT(*) FROM chat_messages WHERE author_id = ? AND type = 1 AND created > ?",
        context.playerId, context.serverTime - kChatRateWindowSeconds);
    if (recent.step() && recent.columnInt(0) >= chatMessagesPerMinute())
        return chatError("global_chat_rate_limited");
    const std::string room = roomOf(context.database, context.playerId);
    if (!isChatRoomKey(room))
        return chatError("global_chat_invalid_message");
    // The author name stays empty because a fetch takes it from the player row, so a renamed
    // player's old messages show the new name.
    context.database
        .query(
            "INSERT INTO chat_messages (room, type, author_id, author_name, content, created) VALUES (?, 1, "
            "?, '', ?, ?)",
            room, context.playerId, *accepted, context.serverTime)
        .run();
    return chatSuccess(true);
}

ServiceResult silencePlayer(ServiceContext& context, const rt::Array& params) {
    const double target = chatParam(params, 0).toNumber();
    const int32_t role = AdminTable::role(context.database, context.playerId);
    // The range test is written negated so that NaN fails it too, and it comes first so that the
    // cast to an integer only sees values it can hold. Fractions, the caller's own id and roles
    // other than 2 and 3 are refused alike.
    if (!(target >= 1 && target <= 9007199254740992.0) || target != std::trunc(target) ||
        static_cast<int64_t>(target) == context.playerId || (role != 2 && role != 3)) {
        rt::Log::warning(kChatServicesLog,
                         "silencePlayer refused for player " + std::to_string(context.playerId));
        return chatSuccess(false);
    }
    // One row per player: a repeated silence replaces the end instead of adding to it. Silenced at
    // 1000, a player is held until 87400; silenced again at 5000, until 91400.
    context.database
        .query("INSERT INTO chat_silences (player_id, until, by) VALUES (?, ?, ?) ON CONFLICT (player_id) DO "
               "UPDATE SET until = excluded.until, by = excluded.by",
               static_cast<int64_t>(target), context.serverTime + kChatSilenceSeconds, context.playerId)
        .run();
    return chatSuccess(true);
}

} // namespace

std::optional<std::string> acceptedChatMessageText(std::string_view text) {
    return acceptedChatText(text);
}

std::optional<std::string> acceptedPlayerChatText(std::string_view text) {
    std::optional<std::string> accepted = acceptedChatText(text);
    if (!accepted)
        return std::nullopt;
    // The rules see the trimmed text, the same string that would be stored. The reason goes to the
    // log only; the sender gets the general invalid-message error.
    if (const auto why = PlayerTexts::refusal(*accepted, PlayerTexts::Kind::kText)) {
        rt::Log::info(kChatServicesLog, "a player's chat text refused: " + *why);
        return std::nullopt;
    }
    return accepted;
}

// A key is two lowercase ASCII letters and a room number of one or two digits, counted from 0.
// "en12" gives 1 * 10 + 2 = 12 and needs a configured count of at least 13; "en07" is refused
// because "en7" already names that room.
bool isChatRoomKey(std::string_view key) {
    if (key.size() < 3 || key.size() > 4 || key[0] < 'a' || key[0] > 'z' || key[1] < 'a' || key[1] > 'z')
        return false;
    int64_t room = 0;
    for (size_t index = 2; index < key.size(); ++index) {
        if (key[index] < '0' || key[index] > '9')
            return false;
        room = room * 10 + (key[index] - '0');
    }
    // One spelling per room: no leading zero.
    if (key.size() == 4 && key[2] == '0')
        return false;
    return room < chatRoomCount();
}

int addAdminChatMessage(const std::string& dbPath,
                        const std::map<std::string, std::string, std::less<>>& options, std::ostream& out,
                        std::ostream& errors, int64_t now) {
    // A missing option reads as empty text, which the key and content checks refuse; a missing
    // author is simply stored as an empty name.
    const auto found = [&options](std::string_view name) -> std::string {
        const auto entry = options.find(name);
        return entry == options.end() ? std::string() : entry->second;
    };
    const std::string key = found("key");
    const auto type = adminOptionWhole(options, "type");
    const auto content = acceptedChatText(found("content"));
    if (!isChatRoomKey(key) || !type || (*type != kChatTypeSticky && *type != kChatTypeSystem) || !content) {
        errors << "standin admin: chat-message needs --key <room key>, --type 2|3 and --content <text>\n";
        return 2;
    }
    // Opened only after the arguments have passed, so a mistyped command never touches the
    // storage. Exit code 2 means bad arguments, 1 a storage failure.
    auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        database
            ->query(
                "INSERT INTO chat_messages (room, type, author_id, author_name, content, created) VALUES (?, "
                "?, 0, ?, ?, ?)",
                key, *type, found("author"), *content, now)
            .run();
        out << "chat message of type " << *type << " added to " << key << "\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

void registerChatServices(ServiceRegistry& services) {
    // AUTOINCREMENT keeps ids from being reused after deletions, which the fetch relies on when it
    // asks for ids above the client's last one. The first index serves the fetch by room, the
    // second the rate count by author.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS chat_messages (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            room TEXT NOT NULL,
            type INTEGER NOT NULL,
            author_id INTEGER NOT NULL,
            author_name TEXT NOT NULL DEFAULT '',
            content TEXT NOT NULL,
            created INTEGER NOT NULL
        );
        CREATE INDEX IF NOT EXISTS chat_messages_by_room ON chat_messages (room, id);
        CREATE INDEX IF NOT EXISTS chat_messages_by_author ON chat_messages (author_id, created))sql");
    // The primary key on the player is what the upsert in silencePlayer conflicts on.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS chat_silences (
            player_id INTEGER PRIMARY KEY,
            until INTEGER NOT NULL,
            by INTEGER NOT NULL
        ))sql");
    services.add("updatePlayerLanguage", updatePlayerLanguage);
    services.add("getGlobalChatMessages", getGlobalChatMessages);
    // Posted once per request id: the re-send after a lost reply neither posts again nor spends the rate.
    services.add("sendGlobalChatMessage", AnsweredRequests::once("sendGlobalChatMessage", 1, sendGlobalChatMessage));
    services.add("silencePlayer", silencePlayer);
}

} // namespace standin
