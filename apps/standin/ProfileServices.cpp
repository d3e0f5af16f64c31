/*
 * Answers the session player's profile requests: writing one permitted field, reading activity
 * times, reading and changing the display name, and filtering a pet name. Each handler narrows its
 * raw parameters with a checked conversion before it stores anything, and a refused request still
 * gets an ordinary reply. Names go through acceptedPlayerName before they are stored or filtered.
 * The filter and the function that adds words share one splitter and one lower-casing step, which
 * is why a stored word can match. The parameter helpers at the end also serve other services.
 */
#include "standin/ProfileServices.h"

#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"

#include "engine/util/NameRule.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace standin {

namespace {

constexpr const char* kProfileServicesLog = "ProfileServices";
constexpr const char* kGlowBugColorField = "glowBugColorIndex";
// Exclusive upper bound: 5 permits 0 to 4. The check and the refusal text both derive from it.
constexpr int kGlowBugColorCount = 5;

// Parameter: {field: value}. All or nothing: one refused field leaves every field as it was.
ServiceResult updatePlayerFields(ServiceContext& context, const rt::Array& params) {
    const rt::ObjectPtr fields = params.length() > 0 ? params.at(0).as<rt::Object>() : nullptr;
    const auto refuse = [&context](const std::string& reason) {
        rt::Log::warning(kProfileServicesLog, "updatePlayerFields refused for player " +
                                                  std::to_string(context.playerId) + ": " + reason);
        return ServiceResult(rt::Value(false));
    };
    // Only an object without class info that has at least one dynamic member goes on, so true is
    // never answered when nothing was written.
    if (!fields || fields->classInfo() || fields->dynamicMembers().empty())
        return refuse("no fields");
    // This pass only checks; the writes wait for the second loop. In a single loop, a valid colour
    // listed before an unknown field would already be stored when the unknown one is refused.
    for (const auto& [name, value] : fields->dynamicMembers()) {
        if (name != kGlowBugColorField)
            return refuse("the field \"" + name + "\" cannot be written");
        // A value that is no number becomes NaN, for which every comparison is false, so the
        // negated range test refuses it. 4 passes, 4.5 fails the truncation test and 5 fails the
        // range.
        const double number = value.isNumber() ? value.toNumber() : std::nan("");
        if (!(number >= 0 && number < kGlowBugColorCount) || number != std::trunc(number))
            return refuse(std::string(kGlowBugColorField) + " must be a whole number from 0 to " +
                          std::to_string(kGlowBugColorCount - 1));
    }
    // A second write of the same field replaces its value and time, since the table's key is
    // player and field. The conversion to int32 loses nothing after the checks above.
    for (const auto& [name, value] : fields->dynamicMembers()) {
        context.database
            .query("INSERT INTO player_fields (player_id, field, value, changed) VALUES (?, ?, ?, ?) ON "
                   "CONFLICT "
                   "(player_id, field) DO UPDATE SET value = excluded.value, changed = excluded.changed",
                   context.playerId, name, value.toInt32(), context.serverTime)
            .run();
    }
    return rt::Value(true);
}

// Parameter: the player id.
ServiceResult getLastActiveTime(ServiceContext& context, const rt::Array& params) {
    // A missing or malformed id, like an unknown player, ends in the answer 0 rather than an
    // error.
    const auto playerId = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    const auto player = playerId ? PlayerTable::findById(context.database, *playerId) : std::nullopt;
    return rt::Value::fromInteger(player ? player->lastActive : 0);
}

// No parameters: the session player's display name, "" when the player is unknown.
ServiceResult getPlayerName(ServiceContext& context, const rt::Array&) {
    const auto player = PlayerTable::findById(context.database, context.playerId);
    return rt::Value(player ? player->name : std::string());
}

rt::Value nameReply(bool isSuccess, const std::string& username) {
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(isSuccess));
    reply->set("username", rt::Value(username));
    return rt::Value(reply);
}

// Parameter: the new name.
ServiceResult setPlayerName(ServiceContext& context, const rt::Array& params) {
    const auto player = PlayerTable::findById(context.database, context.playerId);
    // Without a player row there is no stored name to report, so the refusal carries an empty one.
    if (!player)
        return nameReply(false, std::string());
    const rt::Value requested = params.length() > 0 ? params.at(0) : rt::Value::null();
    // The type is tested first, so a number is refused and never turned into a name.
    const auto accepted = requested.isString() ? acceptedPlayerName(requested.toString()) : std::nullopt;
    if (!accepted) {
        rt::Log::info(kProfileServicesLog, "setPlayerName refused for player " + std::to_string(player->id));
        return nameReply(false, player->name);
    }
    // The trimmed form is what gets stored and echoed, so the reply matches the row.
    context.database.query("UPDATE players SET name = ? WHERE id = ?", *accepted, player->id).run();
    return nameReply(true, *accepted);
}

// Each run of word characters (ASCII letters and digits, anything outside
// ASCII) as its byte range.
std::vector<std::pair<size_t, size_t>> nameWords(std::string_view text) {
    // Ranges are half-open: "Oh darn!" gives 0 to 2 and 3 to 7.
    std::vector<std::pair<size_t, size_t>> words;
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters; counting them as word bytes keeps
    // such a character from being split.
    const auto isWordByte = [](unsigned char byte) { return std::isalnum(byte) || byte >= 0x80; };
    size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && !isWordByte(static_cast<unsigned char>(text[position])))
            ++position;
        const size_t start = position;
        while (position < text.size() && isWordByte(static_cast<unsigned char>(text[position])))
            ++position;
        // After trailing separators both positions stand at the end of the text, and no empty word
        // may be added.
        if (position > start)
            words.emplace_back(start, position);
    }
    return words;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& character : lower)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return lower;
}

// The list is read anew for each request, so an added word applies from the next one.
std::vector<std::string> filteredWords(Database& database) {
    std::vector<std::string> words;
    Statement row = database.query("SELECT word FROM filtered_words ORDER BY word");
    while (row.step())
        words.push_back(row.columnText(0));
    return words;
}

// Parameter: the requested pet name.
ServiceResult getFilteredName(ServiceContext& context, const rt::Array& params) {
    const rt::Value requested = params.length() > 0 ? params.at(0) : rt::Value::null();
    const auto accepted = requested.isString() ? acceptedPlayerName(requested.toString()) : std::nullopt;
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(accepted.has_value()));
    // Masking keeps the number of characters, so a filtered name still fits the length limits it
    // was accepted under.
    reply->set("name", rt::Value(accepted ? filterWords(*accepted, filteredWords(context.database)) : std::string()));
    if (!accepted)
        rt::Log::info(kProfileServicesLog, "getFilteredName refused for player " + std::to_string(context.playerId));
    return rt::Value(reply);
}

} // namespace

std::optional<int64_t> positiveIdParam(const rt::Value& value) {
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    // Written as a negated range so that NaN is refused too. Up to 2^53 a double holds every whole
    // number exactly, so the cast below is exact and in range.
    if (!(number >= 1 && number <= 9007199254740992.0) || number != std::trunc(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

std::vector<int64_t> uniqueIdParams(const rt::Array& list, uint32_t cap) {
    std::vector<int64_t> ids;
    std::unordered_set<int64_t> seen;
    // The cap counts entries read, not ids kept: the list 7, 7, "x", 9 with a cap of 3 gives just
    // 7.
    for (uint32_t index = 0; index < list.length() && index < cap; ++index) {
        const auto id = positiveIdParam(list.at(index));
        if (id && seen.insert(*id).second)
            ids.push_back(*id);
    }
    return ids;
}

std::optional<std::string> acceptedPlayerName(std::string_view name) {
    // The client's own rule, in one place: trimmed, then checked.
    return engine::NameRule::accepted(name);
}

std::string filterWords(std::string_view name, const std::vector<std::string>& words) {
    std::string filtered(name);
    // The ranges are byte offsets into the untouched `name`, while the replacements go into the
    // copy.
    for (const auto& [begin, end] : nameWords(name)) {
        const std::string word = lowerAscii(name.substr(begin, end - begin));
        // The comparison is exact, so entries of `words` must already be lower case, as
        // addFilteredWord stores them. "darned" does not match "darn".
        if (std::find(words.begin(), words.end(), word) == words.end())
            continue;
        size_t characters = 0;
        // Counts code points, not bytes. Cutting the view at `end` keeps decoding inside the word,
        // while positions still count from the start of the name.
        for (size_t position = begin; position < end;) {
            rt::nextCodePoint(name.substr(0, end), position);
            ++characters;
        }
        // Earlier replacements may have shortened the copy, so the offset is shifted by the
        // difference in size. With "né" and "ok" filtered from "né ok", the first word shrinks
        // from 3 bytes to 2, and "ok" moves from byte 4 to 3. The unsigned difference wraps, but
        // the sum comes out right.
        filtered.replace(begin + (filtered.size() - name.size()), end - begin, std::string(characters, '*'));
    }
    return filtered;
}

bool addFilteredWord(Database& database, std::string_view word) {
    const auto words = nameWords(word);
    // The single run must cover the whole input: "darn it", " darn" and an empty text are refused.
    // An entry with a separator in it could never equal a word that filterWords cuts out.
    if (words.size() != 1 || words[0].first != 0 || words[0].second != word.size())
        return false;
    const std::string lower = lowerAscii(word);
    // Looked up in lower case, so "Darn" counts as a duplicate of "darn" and never reaches the
    // insert, where the primary key would conflict.
    if (database.query("SELECT 1 FROM filtered_words WHERE word = ?", lower).step())
        return false;
    database.query("INSERT INTO filtered_words (word) VALUES (?)", lower).run();
    return true;
}

// The statements tolerate being run on an existing database: tables and rows stay, though a
// deleted starting word would be inserted again. The upsert in updatePlayerFields relies on the
// primary key of player_fields.
void registerProfileServices(ServiceRegistry& services) {
    // The words pet names may not carry ("getFilteredName"; admin add-filtered-word).
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS filtered_words (
            word TEXT PRIMARY KEY
        );
        INSERT OR IGNORE INTO filtered_words (word) VALUES ('darn'), ('heck'))sql");
    // The fields a player may write about themselves ("updatePlayerFields").
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS player_fields (
            player_id INTEGER NOT NULL,
            field TEXT NOT NULL,
            value INTEGER NOT NULL,
            changed INTEGER NOT NULL,
            PRIMARY KEY (player_id, field)
        ))sql");
    services.add("updatePlayerFields", updatePlayerFields);
    services.add("getLastActiveTime", getLastActiveTime);
    services.add("setPlayerName", setPlayerName);
    services.add("getPlayerName", getPlayerName);
    services.add("getFilteredName", getFilteredName);
}

} // namespace standin
