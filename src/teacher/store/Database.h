// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tevrix::teacher {

// A failure of the database: it cannot be opened, a statement fails, the
// connection is lost. what() holds the database's own text.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes kept exactly as they came (BLOB in SQLite, bytea in PostgreSQL).
struct Blob {
    std::string Bytes;
};

// A parameter of a statement. Texts are UTF-8.
using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string, Blob>;

// One row of a query's answer, its columns in the order the query names them.
class SqlRow {
public:
    explicit SqlRow(std::vector<std::optional<std::string>> columns)
        : m_columns(std::move(columns)) {}
    bool IsNull(size_t column) const { return !m_columns.at(column).has_value(); }
    int64_t Int(size_t column) const;
    double Double(size_t column) const;
    // The text, or the bytes of a blob; empty for NULL.
    const std::string& Text(size_t column) const;

private:
    std::vector<std::optional<std::string>> m_columns;
};

// A statement and its parameters, to be run later.
struct SqlStatement {
    std::string Sql;
    std::vector<SqlValue> Parameters;
};

// Which SQL the database speaks where the two differ (column types only;
// the statements themselves are written once, for both).
enum class SqlDialect { Sqlite, Postgres };

// One connection to the database of the teacher's server. Statements take
// parameters $1, $2, ... in order. Not safe for use by two threads at once.
class Database {
public:
    virtual ~Database() = default;
    virtual SqlDialect Dialect() const = 0;
    // Runs a statement (or several, separated by ';', without parameters).
    virtual void Execute(const std::string& sql) = 0;
    // Runs one statement and returns the rows it answers (none for most).
    virtual std::vector<SqlRow> Query(const std::string& sql,
                                      const std::vector<SqlValue>& parameters = {}) = 0;
    // A transaction that takes the database for writing at once: no other
    // writer comes between its reading and its writing.
    virtual void BeginWrite() = 0;
    void Commit() { Execute("COMMIT"); }
    // Runs statements whose answers are not needed, in order; throws at the
    // first failure. A database server gets them all at once (one round
    // trip), a file database one after the other.
    virtual void RunAll(const std::vector<SqlStatement>& statements) {
        for (const SqlStatement& statement : statements)
            Query(statement.Sql, statement.Parameters);
    }
    // After a failure: ends a transaction left open and, when the
    // connection was lost, connects again, so the next transaction can run.
    virtual void Recover() = 0;
};

// Opens the database that `url` names:
//   sqlite:///absolute/path.sqlite, or a plain path: an SQLite file, made
//     (with its folder) when missing;
//   postgresql://... or postgres://...: a PostgreSQL server, in libpq's
//     URI form (postgresql://user@host/db, ?host=/socket/folder).
// Throws DatabaseError.
std::unique_ptr<Database> OpenDatabase(const std::string& url);

// A URL's text fit for a log: a password in it is replaced by "***".
std::string DatabaseUrlForLog(const std::string& url);

} // namespace tevrix::teacher
