// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/store/Database.h"

struct pg_conn;

namespace tevrix::teacher {

// A connection to a PostgreSQL server through libpq. A transaction is
// durable once COMMIT has returned (the server's own synchronous commit).
class PostgresDatabase final : public Database {
public:
    // `conninfo`: libpq's URI or key=value form. Throws DatabaseError.
    explicit PostgresDatabase(const std::string& conninfo);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    void Execute(const std::string& sql) override;
    std::vector<SqlRow> Query(const std::string& sql,
                              const std::vector<SqlValue>& parameters) override;
    void BeginWrite() override { Execute("BEGIN"); }
    // In libpq's pipeline mode: every statement sent before the first answer
    // is read.
    void RunAll(const std::vector<SqlStatement>& statements) override;
    void Recover() override;

private:
    pg_conn* m_connection = nullptr;
};

} // namespace tevrix::teacher
