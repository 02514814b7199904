// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/store/SqliteDatabase.h"

#include <regex>
#include <sqlite3.h>

namespace tevrix::teacher {
namespace {

// SQLite numbers its parameters ?1, ?2, ...; the statements say $1, $2.
std::string SqliteParameters(const std::string& sql) {
    // Compiled once for all calls. Each $N becomes ?N, so "WHERE Id = $2" reaches SQLite as "WHERE
    // Id = ?2" and the parameter numbers keep their meaning.
    static const std::regex dollar(R"(\$([0-9]+))");
    return std::regex_replace(sql, dollar, "?$1");
}

// Owns one prepared statement and finalizes it in its destructor, so an exception thrown while
// binding or stepping still releases it. Copying is deleted so that a statement is never finalized
// twice.
class Statement {
public:
    // The length is passed, so SQLite reads exactly sql.size() bytes. The tail pointer is null, so
    // only the first statement in sql is prepared. A preparation error throws before m_statement
    // is used.
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_statement,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Returns SQLite's result code rather than throwing, and the caller checks it. Any alternative
// other than integer, double, text or Blob is bound as NULL. SQLITE_TRANSIENT makes SQLite copy
// text and blob bytes, so the SqlValue need not outlive the call.
int Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (std::holds_alternative<int64_t>(value))
        return sqlite3_bind_int64(statement, index, std::get<int64_t>(value));
    if (std::holds_alternative<double>(value))
        return sqlite3_bind_double(statement, index, std::get<double>(value));
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    if (const auto* blob = std::get_if<Blob>(&value))
        return sqlite3_bind_blob64(statement, index, blob->Bytes.data(), blob->Bytes.size(),
                                   SQLITE_TRANSIENT);
    return sqlite3_bind_null(statement, index);
}

// Every column comes back as text, and NULL comes back as nullopt so it stays distinct from an
// empty string.
std::optional<std::string> Column(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_BLOB: {
        // A zero-length blob can come back as a null pointer, so "" with length 0 is used instead.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return std::string(bytes ? bytes : "",
                           static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_FLOAT: {
        // Every digit the double needs, so it reads back as the same double.
        char text[32];
        // 17 significant digits round-trip any double, so 0.1 comes back as "0.10000000000000001".
        std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(statement, column));
        return std::string(text);
    }
    // Covers INTEGER and TEXT, with integers rendered as decimal text by SQLite. The byte count is
    // taken after the text, so the length matches that text and embedded NUL bytes are kept.
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text ? text : "",
                           static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    }
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking on this connection, so callers must keep to one
    // thread at a time.
    const int opened =
        sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // Opening can fail and still hand back a handle that holds the message. Without a handle,
        // the message is built from the result code. The handle is closed either way; closing a
        // null handle does nothing.
        const std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(opened);
        sqlite3_close(m_db);
        throw DatabaseError(path + ": " + why);
    }
    try {
        // A reader (another server, a web page, the export) never waits for
        // the writer, and a busy file is waited for rather than failed.
        sqlite3_busy_timeout(m_db, 30'000);
        // Several statements run in one call here. Foreign-key enforcement is a setting of each
        // connection, so it is set on every open.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
    } catch (...) {
        // The destructor never runs when a constructor throws, so the handle is closed here.
        sqlite3_close(m_db);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(m_db);
}

void SqliteDatabase::Recover() {
    // SQLite stays out of autocommit mode while a transaction is open, including one left open by
    // a failed statement. ROLLBACK ends it so the next BeginWrite can start fresh, and its own
    // result is ignored.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDatabase::Fail(const std::string& what) const {
    throw DatabaseError(what + ": " + sqlite3_errmsg(m_db));
}

void SqliteDatabase::Execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases it.
        const std::string why = error ? error : "failed";
        sqlite3_free(error);
        throw DatabaseError(why);
    }
}

std::vector<SqlRow> SqliteDatabase::Query(const std::string& sql,
                                          const std::vector<SqlValue>& parameters) {
    Statement statement(m_db, SqliteParameters(sql));
    // SQLite numbers parameters from 1, so parameters[0] goes to ?1.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (Bind(statement.Get(), static_cast<int>(i + 1), parameters[i]) != SQLITE_OK)
            Fail("binding a parameter");
    std::vector<SqlRow> rows;
    for (;;) {
        const int step = sqlite3_step(statement.Get());
        if (step == SQLITE_DONE)
            return rows;
        // Any other code throws, including SQLITE_BUSY once the busy timeout has run out, and the
        // rows read so far are discarded.
        if (step != SQLITE_ROW)
            Fail("statement");
        std::vector<std::optional<std::string>> columns;
        const int count = sqlite3_column_count(statement.Get());
        for (int column = 0; column < count; ++column)
            columns.push_back(Column(statement.Get(), column));
        rows.emplace_back(std::move(columns));
    }
}

} // namespace tevrix::teacher
