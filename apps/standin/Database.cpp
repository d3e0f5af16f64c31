/*
 * Wraps the SQLite C calls for one connection. Failures while running or compiling SQL are thrown
 * as DatabaseError, while open catches them and answers null with a text.
 */
#include "standin/Database.h"

#include "standin/DatabaseError.h"

#include <sqlite3.h>

namespace standin {

std::unique_ptr<Database> Database::open(const std::filesystem::path& path, std::string* error) {
    sqlite3* connection = nullptr;
    const int code = sqlite3_open_v2(
        path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Wrapped before the code is checked: SQLite usually hands back a connection even when opening
    // fails, and the destructor then closes it on each early return.
    auto database = std::make_unique<Database>(connection);
    if (code != SQLITE_OK) {
        if (error)
            *error = "Database: cannot open " + path.string() + ": " +
                     (connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code));
        return nullptr;
    }
    try {
        // Another process (a test reading the file) may hold a lock briefly.
        sqlite3_busy_timeout(connection, 5000);
        // foreign_keys lasts only as long as the connection, so it is set at each open.
        database->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    } catch (const DatabaseError& failure) {
        if (error)
            *error = failure.what();
        return nullptr;
    }
    return database;
}

Database::~Database() {
    if (m_Connection)
        sqlite3_close_v2(m_Connection);
}

void Database::execute(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int code = sqlite3_exec(m_Connection, text.c_str(), nullptr, nullptr, &message);
    if (code == SQLITE_OK)
        return;
    // Copied before the message is freed; sqlite3_free accepts null.
    std::string reason = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw DatabaseError("Database: " + reason + " in " + text);
}

Statement Database::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed, so the text needs no terminating zero. SQLite compiles only the first
    // statement of it.
    const int code =
        sqlite3_prepare_v2(m_Connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw DatabaseError("Database: " + std::string(sqlite3_errmsg(m_Connection)) + " in " +
                            std::string(sql));
    }
    return Statement(statement);
}

int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_Connection);
}

int Database::changes() const {
    return sqlite3_changes(m_Connection);
}

} // namespace standin
