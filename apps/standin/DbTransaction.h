#pragma once

namespace standin {

class Database;

// A scope of database changes: commit() keeps them, leaving the scope without
// it (an early return, an exception) rolls them back. Scopes nest; only the
// outermost commit reaches the disk.
class DbTransaction {
public:
    explicit DbTransaction(Database& database);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    void commit();
    void rollback();

private:
    void finish(bool isKept);

    Database& m_Database;
    int m_Depth = 0;
    bool m_IsOpen = true;
};

} // namespace standin
