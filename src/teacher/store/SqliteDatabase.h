// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/store/Database.h"

struct sqlite3;

namespace tevrix::teacher {

// An SQLite file in write-ahead-log mode with full synchronisation: a
// transaction that has committed is on disk, whatever happens to the server
// afterwards.
class SqliteDatabase final : public Database {
public:
    // Opens or creates the file; throws DatabaseError.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    void Execute(const std::string& sql) override;
    std::vector<SqlRow> Query(const std::string& sql,
                              const std::vector<SqlValue>& parameters) override;
    void BeginWrite() override { Execute("BEGIN IMMEDIATE"); }
    void Recover() override;

private:
    [[noreturn]] void Fail(const std::string& what) const;

    sqlite3* m_db = nullptr;
};

} // namespace tevrix::teacher
