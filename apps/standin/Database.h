#pragma once

#include "standin/Statement.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace standin {

// One connection to the server's SQLite file; move-only, closed when it goes.
// Opened in WAL mode with full syncing at every commit, so a reply is only
// sent for data that is already on disk: killing the process loses nothing
// that was acknowledged. Not thread-safe: the server serialises its use.
class Database {
public:
    // The connection, or null with the reason in `error`.
    [[nodiscard]] static std::unique_ptr<Database> open(const std::filesystem::path& path,
                                                        std::string* error);

    explicit Database(sqlite3* connection) : m_Connection(connection) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Statements without results, several separated by ";" allowed. Throws DatabaseError.
    void execute(std::string_view sql);
    // Throws DatabaseError when the SQL does not compile.
    Statement prepare(std::string_view sql);
    // prepare, then bindAll.
    template <typename... Args> Statement query(std::string_view sql, const Args&... args) {
        Statement statement = prepare(sql);
        statement.bindAll(args...);
        return statement;
    }

    int64_t lastInsertId() const;
    // Rows changed by the last statement that changed data.
    int changes() const;

    // Nesting depth of open DbTransaction scopes (names their savepoints).
    int& transactionDepth() { return m_TransactionDepth; }

private:
    sqlite3* m_Connection = nullptr;
    int m_TransactionDepth = 0;
};

} // namespace standin
