#include "standin/Statement.h"

#include "standin/DatabaseError.h"

#include <sqlite3.h>

#include <utility>

namespace standin {

Statement::~Statement() {
    if (m_Statement)
        sqlite3_finalize(m_Statement);
}

Statement::Statement(Statement&& other) noexcept : m_Statement(std::exchange(other.m_Statement, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (m_Statement)
            sqlite3_finalize(m_Statement);
        m_Statement = std::exchange(other.m_Statement, nullptr);
    }
    return *this;
}

void Statement::check(int code, const char* what) const {
    if (code == SQLITE_OK)
        return;
    sqlite3* connection = sqlite3_db_handle(m_Statement);
    throw DatabaseError(std::string("Statement: ") + what + " failed: " + sqlite3_errmsg(connection) +
                        " in " + sqlite3_sql(m_Statement));
}

Statement& Statement::bind(int index, int64_t value) {
    check(sqlite3_bind_int64(m_Statement, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(m_Statement, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    check(sqlite3_bind_text64(m_Statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "bind");
    return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
    check(sqlite3_bind_null(m_Statement, index), "bind");
    return *this;
}

bool Statement::step() {
    const int code = sqlite3_step(m_Statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    check(code, "step");
    return false;
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    check(sqlite3_reset(m_Statement), "reset");
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_Statement, column) == SQLITE_NULL;
}

int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(m_Statement, column);
}

double Statement::columnDouble(int column) const {
    return sqlite3_column_double(m_Statement, column);
}

std::string Statement::columnText(int column) const {
    const auto* text = sqlite3_column_text(m_Statement, column);
    if (!text)
        return {};
    const int size = sqlite3_column_bytes(m_Statement, column);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

} // namespace standin
