// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/store/PostgresDatabase.h"

#include <cstdio>
#include <libpq-fe.h>

namespace tevrix::teacher {
namespace {

// The type of bytea columns (pg_type.oid), whose text form is escaped.
constexpr Oid kByteaType = 17;

// Owns one PGresult and clears it when it leaves scope, including when a DatabaseError is thrown
// after the status check. Copying is deleted so the result is cleared only once.
class Answer {
public:
    explicit Answer(PGresult* result) : m_result(result) {}
    ~Answer() { PQclear(m_result); }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    PGresult* Get() const { return m_result; }

private:
    PGresult* m_result;
};

// The parameters in libpq's form: texts, except blobs, sent as binary.
struct Parameters {
    // Formats marks blobs 1 (binary) and everything else 0 (text). A NULL gets an empty text plus
    // a true Null flag, so all the vectors stay aligned by index.
    explicit Parameters(const std::vector<SqlValue>& values) {
        for (const SqlValue& value : values) {
            Formats.push_back(std::holds_alternative<Blob>(value) ? 1 : 0);
            if (std::holds_alternative<std::nullptr_t>(value)) {
                Texts.emplace_back();
                Null.push_back(true);
                continue;
            }
            Null.push_back(false);
            if (const auto* number = std::get_if<int64_t>(&value)) {
                Texts.push_back(std::to_string(*number));
            } else if (const auto* real = std::get_if<double>(&value)) {
                char text[32];
                // %.17g prints enough digits for the double to read back as the same value.
                std::snprintf(text, sizeof text, "%.17g", *real);
                Texts.emplace_back(text);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                Texts.push_back(*text);
            } else {
                Texts.push_back(std::get<Blob>(value).Bytes);
            }
        }
        // The pointers are taken in a second pass, after Texts has stopped growing, because
        // push_back may move the strings and leave earlier pointers dangling.
        for (size_t i = 0; i < Texts.size(); ++i) {
            Values.push_back(Null[i] ? nullptr : Texts[i].data());
            Lengths.push_back(static_cast<int>(Texts[i].size()));
        }
    }
    std::vector<std::string> Texts;
    std::vector<bool> Null;
    std::vector<const char*> Values;
    std::vector<int> Lengths;
    std::vector<int> Formats;
};

// Results are asked for in text form, so a bytea column arrives escaped and is unescaped here into
// its raw bytes. Other columns are copied using their reported length, so embedded zero bytes
// survive.
std::optional<std::string> Column(PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column))
        return std::nullopt;
    const char* text = PQgetvalue(result, row, column);
    if (PQftype(result, column) != kByteaType)
        return std::string(text, static_cast<size_t>(PQgetlength(result, row, column)));
    size_t length = 0;
    // A null from PQunescapeBytea is taken as out of memory. The buffer it returns belongs to
    // libpq and is freed with PQfreemem once it has been copied.
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    if (!bytes)
        throw DatabaseError("out of memory reading a blob");
    std::string value(reinterpret_cast<const char*>(bytes), length);
    PQfreemem(bytes);
    return value;
}

} // namespace

PostgresDatabase::PostgresDatabase(const std::string& conninfo)
    : m_connection(PQconnectdb(conninfo.c_str())) {
    // A null connection means libpq could not allocate one. On any failure the connection is
    // finished here before throwing, because the destructor does not run for a constructor that
    // throws.
    if (!m_connection || PQstatus(m_connection) != CONNECTION_OK) {
        const std::string why = m_connection ? PQerrorMessage(m_connection) : "out of memory";
        PQfinish(m_connection);
        throw DatabaseError(why);
    }
    // Notices (a table that exists already, ...) are not the teacher's concern.
    PQsetNoticeProcessor(
        m_connection, [](void*, const char*) {}, nullptr);
    // Texts are sent and read as UTF-8. With synchronous_commit on, COMMIT returns only once the
    // transaction is durable.
    Execute("SET client_encoding = 'UTF8'; SET synchronous_commit = on");
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(m_connection);
}

// PQexec accepts several statements separated by ';' but no parameters. Both a plain command and a
// statement that returns rows count as success.
void PostgresDatabase::Execute(const std::string& sql) {
    const Answer answer(PQexec(m_connection, sql.c_str()));
    const ExecStatusType status = PQresultStatus(answer.Get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError(PQerrorMessage(m_connection));
}

std::vector<SqlRow> PostgresDatabase::Query(const std::string& sql,
                                            const std::vector<SqlValue>& parameters) {
    const Parameters sent(parameters);
    // Parameter types are left for the server to infer (null types), and the final 0 asks for text
    // results, which Column relies on.
    const Answer answer(PQexecParams(m_connection, sql.c_str(), static_cast<int>(parameters.size()),
                                     nullptr, sent.Values.data(), sent.Lengths.data(),
                                     sent.Formats.data(), 0));
    const ExecStatusType status = PQresultStatus(answer.Get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError(PQerrorMessage(m_connection));
    std::vector<SqlRow> rows;
    const int columns = PQnfields(answer.Get());
    // Each row becomes an SqlRow of optional texts, with NULL columns as nullopt.
    for (int row = 0; row < PQntuples(answer.Get()); ++row) {
        std::vector<std::optional<std::string>> values;
        for (int column = 0; column < columns; ++column)
            values.push_back(Column(answer.Get(), row, column));
        rows.emplace_back(std::move(values));
    }
    return rows;
}

// Every statement is sent before any answer is read. If a send fails, sending stops, but the sync
// is still issued so the answers already queued are drained before pipeline mode is left.
void PostgresDatabase::RunAll(const std::vector<SqlStatement>& statements) {
    if (PQenterPipelineMode(m_connection) != 1)
        throw DatabaseError(PQerrorMessage(m_connection));
    std::string error;
    for (const SqlStatement& statement : statements) {
        const Parameters sent(statement.Parameters);
        if (PQsendQueryParams(
                m_connection, statement.Sql.c_str(), static_cast<int>(statement.Parameters.size()),
                nullptr, sent.Values.data(), sent.Lengths.data(), sent.Formats.data(), 0) != 1) {
            error = PQerrorMessage(m_connection);
            break;
        }
    }
    // Only the first error message is kept, so a later failure never hides the statement that
    // failed first.
    if (PQpipelineSync(m_connection) != 1 && error.empty())
        error = PQerrorMessage(m_connection);
    // Each statement's answer is followed by a null; the sync's ends them.
    // A lost connection gives nulls only: they are counted, not waited out.
    size_t nulls = 0;
    for (;;) {
        PGresult* result = PQgetResult(m_connection);
        if (!result) {
            // With 3 statements, the loop expects at most 4 nulls before the sync's result. A
            // fifth null, or a bad connection, ends the wait instead of looping forever.
            if (PQstatus(m_connection) == CONNECTION_BAD || ++nulls > statements.size() + 1) {
                if (error.empty())
                    error = PQerrorMessage(m_connection);
                break;
            }
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        // After a statement fails, the statements that follow it until the sync come back aborted
        // and add no message of their own.
        if (status == PGRES_FATAL_ERROR && error.empty())
            error = PQresultErrorMessage(result);
        PQclear(result);
        if (status == PGRES_PIPELINE_SYNC)
            break;
    }
    // Pipeline mode is left on every path out of the loop, so the next Execute or Query runs in
    // normal mode.
    PQexitPipelineMode(m_connection);
    if (!error.empty())
        throw DatabaseError(error.empty() ? "a statement failed" : error);
}

// A lost connection is reset, which reconnects it. Otherwise a transaction left open or failed is
// rolled back, and the rollback's own result is discarded.
void PostgresDatabase::Recover() {
    if (PQstatus(m_connection) == CONNECTION_BAD)
        PQreset(m_connection);
    else if (PQtransactionStatus(m_connection) != PQTRANS_IDLE)
        PQclear(PQexec(m_connection, "ROLLBACK"));
}

} // namespace tevrix::teacher
