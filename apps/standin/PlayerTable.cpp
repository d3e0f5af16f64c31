/*
 * Stores accounts in `players` and device moves in `uuid_links`, and turns rows into PlayerRecord
 * values. The lookups share one query helper, one column list and one row reader, which must stay
 * in step. A uuid is resolved through its link first and then through the player created for it,
 * while sessions are matched on the player row itself. The returned records are copies: changing
 * one does not change the table, which is written through the setters.
 */
#include "standin/PlayerTable.h"

#include "standin/Database.h"

#include <string>

namespace standin {

namespace {

// The order is a contract with readRecord, which reads by position: a column added in the middle
// shifts the ones after it. app_version and device are left out, so a PlayerRecord does not carry
// them.
constexpr const char* kColumns =
    "id, uuid, php_sess_id, session_key, session_debug, name, created, last_active, is_debug, trace_enabled, "
    "ab_test_id, ab_test_group_id, platform_id_hash_crc, platform_id_hash_md5, chat_language, last_view_time";

PlayerRecord readRecord(const Statement& row) {
    PlayerRecord record;
    record.id = row.columnInt(0);
    record.uuid = row.columnText(1);
    record.phpSessId = row.columnText(2);
    record.sessionKey = row.columnText(3);
    record.isSessionDebug = row.columnInt(4) != 0;
    record.name = row.columnText(5);
    record.created = row.columnInt(6);
    record.lastActive = row.columnInt(7);
    record.isDebug = row.columnInt(8) != 0;
    record.isTraceEnabled = row.columnInt(9) != 0;
    record.abTestId = static_cast<int32_t>(row.columnInt(10));
    record.abTestGroupId = static_cast<int32_t>(row.columnInt(11));
    record.platformIdHashCrc = static_cast<uint32_t>(row.columnInt(12));
    record.platformIdHashMd5 = row.columnText(13);
    record.chatLanguage = row.columnText(14);
    record.lastViewTime = row.columnInt(15);
    return record;
}

// `where` becomes part of the SQL text, so it must be a fixed condition with a `?` for each value
// in `args`. Only the first row is read; the conditions used here test id, uuid or php_sess_id,
// which are unique, so there is no second one.
template <typename... Args>
std::optional<PlayerRecord> findOne(Database& database, const std::string& where, const Args&... args) {
    Statement statement =
        database.query("SELECT " + std::string(kColumns) + " FROM players WHERE " + where, args...);
    if (!statement.step())
        return std::nullopt;
    return readRecord(statement);
}

} // namespace

void PlayerTable::createSchema(Database& database) {
    // AUTOINCREMENT: ids of deleted players are never handed out again, as
    // other players' records may still point at them.
    database.execute(R"sql(
        CREATE TABLE IF NOT EXISTS players (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            uuid TEXT NOT NULL UNIQUE,
            php_sess_id TEXT UNIQUE,
            session_key TEXT,
            session_debug INTEGER NOT NULL DEFAULT 0,
            name TEXT NOT NULL DEFAULT '',
            created INTEGER NOT NULL,
            last_active INTEGER NOT NULL,
            is_debug INTEGER NOT NULL DEFAULT 0,
            trace_enabled INTEGER NOT NULL DEFAULT 0,
            ab_test_id INTEGER NOT NULL DEFAULT 0,
            ab_test_group_id INTEGER NOT NULL DEFAULT 0,
            platform_id_hash_crc INTEGER NOT NULL DEFAULT 0,
            platform_id_hash_md5 TEXT NOT NULL DEFAULT '',
            chat_language TEXT NOT NULL DEFAULT '',
            last_view_time INTEGER NOT NULL DEFAULT 0,
            app_version TEXT NOT NULL DEFAULT '',
            device TEXT NOT NULL DEFAULT ''
        ))sql");
    // Devices that play another player than the one created for their uuid
    // (a platform account moved them there).
    database.execute(R"sql(
        CREATE TABLE IF NOT EXISTS uuid_links (
            uuid TEXT PRIMARY KEY,
            player_id INTEGER NOT NULL,
            changed INTEGER NOT NULL
        ))sql");
}

std::optional<PlayerRecord> PlayerTable::findById(Database& database, int64_t id) {
    return findOne(database, "id = ?", id);
}

std::optional<PlayerRecord> PlayerTable::findByUuid(Database& database, std::string_view uuid) {
    // The link goes first, because a moved device usually still has the player created for it, and
    // that row would otherwise win. If the linked player no longer exists, the lookup falls
    // through to the device's own player.
    Statement link = database.query("SELECT player_id FROM uuid_links WHERE uuid = ?", uuid);
    if (link.step()) {
        if (auto linked = findById(database, link.columnInt(0))) {
            // The client knows the device by its own uuid.
            linked->uuid = std::string(uuid);
            return linked;
        }
    }
    return findOne(database, "uuid = ?", uuid);
}

std::optional<PlayerRecord> PlayerTable::findBySession(Database& database, std::string_view phpSessId,
                                                       std::string_view sessionKey) {
    // Ended sessions are stored as NULL, which no `=` matches; refusing empty text here keeps a
    // request without a session from being looked up at all.
    if (phpSessId.empty() || sessionKey.empty())
        return std::nullopt;
    return findOne(database, "php_sess_id = ? AND session_key = ?", phpSessId, sessionKey);
}

std::optional<PlayerRecord> PlayerTable::findBySessionId(Database& database, std::string_view phpSessId) {
    if (phpSessId.empty())
        return std::nullopt;
    return findOne(database, "php_sess_id = ?", phpSessId);
}

// The uuid must not have a player yet, as the column is UNIQUE. Call findByUuid first.
PlayerRecord PlayerTable::create(Database& database, std::string_view uuid, int64_t now, bool isDebug,
                                 std::string_view chatLanguage) {
    database
        .query("INSERT INTO players (uuid, created, last_active, is_debug, chat_language) VALUES (?, ?, ?, "
               "?, ?)",
               uuid, now, now, isDebug, chatLanguage)
        .run();
    // Reading the row back fills in the column defaults, such as the empty name. lastInsertId must
    // be read before anything else is inserted through this database.
    return *findById(database, database.lastInsertId());
}

// A session id can belong to one player at a time, so to hand a session over, end it on the old
// player before binding it to the new one; the other order breaks the UNIQUE rule.
void PlayerTable::setSession(Database& database, int64_t id, std::string_view phpSessId,
                             std::string_view sessionKey, bool isSessionDebug) {
    // NULL rather than "" keeps the column's uniqueness for players without a session.
    const std::optional<std::string_view> sessionId =
        phpSessId.empty() ? std::nullopt : std::optional<std::string_view>(phpSessId);
    const std::optional<std::string_view> key =
        sessionKey.empty() ? std::nullopt : std::optional<std::string_view>(sessionKey);
    database
        .query("UPDATE players SET php_sess_id = ?, session_key = ?, session_debug = ? WHERE id = ?",
               sessionId, key, isSessionDebug, id)
        .run();
}

void PlayerTable::setLastActive(Database& database, int64_t id, int64_t now) {
    database.query("UPDATE players SET last_active = ? WHERE id = ?", now, id).run();
}

void PlayerTable::setClientInfo(Database& database, int64_t id, std::string_view appVersion,
                                std::string_view device) {
    database.query("UPDATE players SET app_version = ?, device = ? WHERE id = ?", appVersion, device, id)
        .run();
}

void PlayerTable::setTraceEnabled(Database& database, int64_t id, bool isEnabled) {
    database.query("UPDATE players SET trace_enabled = ? WHERE id = ?", isEnabled, id).run();
}

void PlayerTable::linkUuid(Database& database, std::string_view uuid, int64_t playerId, int64_t now) {
    // Looks at the player created for the uuid, not through findByUuid, which would follow an
    // existing link. Say device A was created with player 5: linking it to 9 stores A to 9,
    // linking it to 5 again deletes that row, and A plays 5 by default.
    const auto own = findOne(database, "uuid = ?", uuid);
    if (own && own->id == playerId) {
        database.query("DELETE FROM uuid_links WHERE uuid = ?", uuid).run();
        return;
    }
    // A uuid has at most one link, so moving a device again replaces its target instead of adding
    // a second row.
    database
        .query(
            "INSERT INTO uuid_links (uuid, player_id, changed) VALUES (?, ?, ?) ON CONFLICT (uuid) DO UPDATE "
            "SET player_id = excluded.player_id, changed = excluded.changed",
            uuid, playerId, now)
        .run();
}

std::vector<std::string> PlayerTable::uuidsPlaying(Database& database, int64_t playerId) {
    std::vector<std::string> uuids;
    // The first half skips uuids that have a link and the second lists only linked ones, so UNION
    // ALL cannot give a uuid twice. With A created for 5, B for 9 and A linked to 9, player 5 gets
    // an empty list and player 9 gets B and A.
    Statement row = database.query(
        "SELECT uuid FROM players WHERE id = ? AND uuid NOT IN (SELECT uuid FROM uuid_links) UNION ALL "
        "SELECT uuid FROM uuid_links WHERE player_id = ?",
        playerId, playerId);
    while (row.step())
        uuids.push_back(row.columnText(0));
    return uuids;
}

} // namespace standin
