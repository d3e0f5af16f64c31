/*
 * Turns each scope into a savepoint named after its nesting depth, which the Database counts.
 * commit, rollback and the destructor all end in finish, which acts once.
 */
#include "standin/DbTransaction.h"

#include "standin/Database.h"
#include "standin/DatabaseError.h"

#include "rt/app/Log.h"

#include <string>

namespace standin {

namespace {

std::string savepointName(int depth) {
    return "scope" + std::to_string(depth);
}

} // namespace

// Savepoints rather than BEGIN so that scopes nest: the outermost one opens
// and commits the real transaction.
DbTransaction::DbTransaction(Database& database) : m_Database(database) {
    // The outermost scope becomes "scope1", one inside it "scope2".
    m_Depth = ++m_Database.transactionDepth();
    try {
        m_Database.execute("SAVEPOINT " + savepointName(m_Depth));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the count is put back here.
        --m_Database.transactionDepth();
        throw;
    }
}

DbTransaction::~DbTransaction() {
    if (!m_IsOpen)
        return;
    try {
        finish(false);
    } catch (const DatabaseError& error) {
        rt::Log::error("DbTransaction", error.what());
    }
}

void DbTransaction::commit() {
    finish(true);
}

void DbTransaction::rollback() {
    finish(false);
}

void DbTransaction::finish(bool isKept) {
    if (!m_IsOpen)
        return;
    // Cleared before the SQL runs, so the destructor does not finish again after a throw.
    m_IsOpen = false;
    --m_Database.transactionDepth();
    const std::string name = savepointName(m_Depth);
    if (isKept) {
        m_Database.execute("RELEASE " + name);
    } else {
        // ROLLBACK TO leaves the savepoint in place; RELEASE removes it.
        m_Database.execute("ROLLBACK TO " + name + "; RELEASE " + name);
    }
}

} // namespace standin
