// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/store/ReportStore.h"

#include "teacher/store/Schema.h"

#include <algorithm>
#include <ctime>

namespace tevrix::teacher {
namespace {

// What a refused report keeps of its bytes: enough to see what was sent,
// never a hostile client's gigabytes.
constexpr size_t kRefusedBytesKept = 64 * 1024;

// gmtime_r fills a local tm, so concurrent callers do not share gmtime's static buffer. The text
// is UTC in the form YYYY-MM-DDTHH:MM:SSZ.
std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Copies the bytes into the blob's string, so the blob no longer depends on the span's memory.
Blob BlobOf(std::span<const uint8_t> bytes) {
    return Blob{std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())};
}

// Widens any narrower integer to int64_t before it goes into an SqlValue, so it is held as the
// variant's integer alternative.
int64_t I(int64_t value) {
    return value;
}

// Who a run is: from its begin report or its result.
struct RunIdentity {
    // An empty field means unknown: UpsertRun keeps the run's stored value for any field left
    // empty.
    std::string TestUId;
    std::string TestTitle;
    std::string UserName;
    std::string UserGroup;
    std::string ComputerName;
};

// A mask shorter than the longest one has no entry for the later tasks. Those come back as nothing
// and are stored as NULL.
std::optional<int32_t> Entry(const std::vector<int32_t>& mask, size_t index) {
    if (index < mask.size())
        return mask[index];
    return std::nullopt;
}

SqlValue Value(const std::optional<int32_t>& entry) {
    return entry ? SqlValue{I(*entry)} : SqlValue{nullptr};
}

} // namespace

// Strips one brace at either end and adds both back, so "abc", "{abc" and "{abc}" all give
// "{abc}".
std::string BracedUId(const std::string& uid) {
    std::string inner = uid;
    if (!inner.empty() && inner.front() == '{')
        inner.erase(0, 1);
    if (!inner.empty() && inner.back() == '}')
        inner.pop_back();
    return "{" + inner + "}";
}

// The schema is migrated before any report can be stored or read.
ReportStore::ReportStore(std::unique_ptr<Database> database) : m_database(std::move(database)) {
    MigrateSchema(*m_database);
}

// Set under m_mutex, the same lock Store takes to copy the listener, so a listener is never
// replaced while it is being copied.
void ReportStore::SetListener(Listener listener) {
    const std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

// One report waiting to be written. It lives on the stack of the Store call that made it, and that
// call waits until Done, so Block and FillRows stay valid even while another thread writes the
// job.
struct ReportStore::Job {
    StoredReport Stored;
    std::span<const uint8_t> Block;
    int64_t AnnouncedLength = 0;
    // Adds the report's own rows through the Database it is given, keyed by the report's id.
    const Fill* FillRows = nullptr;
    bool Done = false;
    // Holds the failure of this report alone; it is rethrown only in the Store call that owns the
    // job.
    std::exception_ptr Error;
};

// Returns the new report's id, or rethrows the error that kept this report from being stored. The
// listener hears of a report only after its transaction has committed.
int64_t ReportStore::Store(const ReportOrigin& origin, const std::string& command,
                           const std::string& runId, std::span<const uint8_t> block,
                           int64_t announcedLength, const std::string& refusal, const Fill& fill) {
    Job job;
    // The id stays 0 until Write reserves one. A report counts as accepted exactly when no refusal
    // reason is given.
    job.Stored = {0, UtcNow(), origin.StationAddress, command, runId, refusal.empty(), refusal};
    job.Block = block;
    job.AnnouncedLength = announcedLength;
    job.FillRows = &fill;
    {
        // Whoever finds no writer at work writes what is pending, its own
        // report and those that came meanwhile; the others wait for it.
        std::unique_lock lock(m_queueMutex);
        m_pending.push_back(&job);
        // For example: A is writing its report when B and C arrive, queue their jobs and wait.
        // When A finishes and notifies, B finds no writer and writes both its own job and C's as
        // one batch; C then wakes to find its job already done.
        while (!job.Done) {
            if (m_writing) {
                m_written.wait(lock);
                continue;
            }
            m_writing = true;
            std::vector<Job*> batch;
            batch.swap(m_pending);
            // The queue lock is released during the write, so new reports can queue for the next
            // batch instead of waiting on the database.
            lock.unlock();
            WriteBatch(batch);
            lock.lock();
            m_writing = false;
            // Jobs are marked done only after WriteBatch returns, whether the batch committed or
            // each job was tried alone. Every waiter is woken to check its own flag.
            for (Job* written : batch)
                written->Done = true;
            m_written.notify_all();
        }
    }
    if (job.Error)
        std::rethrow_exception(job.Error);
    // The listener is copied under m_mutex and called with no lock held, so it may call the
    // store's readers, which take m_mutex, without deadlocking.
    Listener listener;
    {
        const std::lock_guard lock(m_mutex);
        listener = m_listener;
    }
    if (listener)
        listener(job.Stored);
    return job.Stored.Id;
}

namespace {

// Takes the statements of a report's rows instead of running them, so that
// the statements of a whole batch reach the database together.
class StatementRecorder final : public Database {
public:
    explicit StatementRecorder(SqlDialect dialect) : m_dialect(dialect) {}
    SqlDialect Dialect() const override { return m_dialect; }
    // Records the statement and returns no rows, so a fill function must not depend on the answer
    // of a query it issues.
    void Execute(const std::string& sql) override { Statements.push_back({sql, {}}); }
    std::vector<SqlRow> Query(const std::string& sql,
                              const std::vector<SqlValue>& parameters) override {
        Statements.push_back({sql, parameters});
        return {};
    }
    void BeginWrite() override {}
    void Recover() override {}

    // Kept in the order the inserts and fill functions issued them; RunAll replays them in that
    // same order.
    std::vector<SqlStatement> Statements;

private:
    SqlDialect m_dialect;
};

// The ids of the next `count` reports, inside the writing transaction.
std::vector<int64_t> ReserveReportIds(Database& db, size_t count) {
    // Ids are taken before any insert because each report's own rows must carry its id. On
    // PostgreSQL a single query draws count values from the table's sequence; for count 3 it
    // returns three rows.
    std::vector<int64_t> ids;
    if (db.Dialect() == SqlDialect::Postgres) {
        for (const SqlRow& row :
             db.Query("SELECT nextval(pg_get_serial_sequence('reports', 'id')) FROM "
                      "generate_series(1, $1)",
                      {I(static_cast<int64_t>(count))}))
            ids.push_back(row.Int(0));
        return ids;
    }
    // The highest id SQLite ever gave; the transaction holds the file alone.
    const std::vector<SqlRow> last =
        db.Query("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'reports'), 0)");
    // If the highest id given is 41 and there are three reports, the ids are 42, 43 and 44. When
    // SQLite has no sequence row for reports yet, 0 is used, so the ids start at 1.
    for (size_t i = 1; i <= count; ++i)
        ids.push_back(last.at(0).Int(0) + static_cast<int64_t>(i));
    return ids;
}

} // namespace

// Reserves the ids, records each report's insert followed by its fill rows, and then sends them
// all in one RunAll. stored refers to job.Stored, so it already sees the id set on the next line.
void ReportStore::Write(const std::vector<Job*>& jobs) {
    Database& db = *m_database;
    const std::vector<int64_t> ids = ReserveReportIds(db, jobs.size());
    StatementRecorder statements(db.Dialect());
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job& job = *jobs[i];
        const StoredReport& stored = job.Stored;
        job.Stored.Id = ids.at(i);
        statements.Query(
            "INSERT INTO reports (id, received_at, station_address, command, run_id, accepted, "
            "refusal, block_length, block) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
            {stored.Id, stored.ReceivedAt, stored.StationAddress, stored.Command, stored.RunId,
             I(stored.Accepted ? 1 : 0),
             stored.Refusal.empty() ? SqlValue{nullptr} : SqlValue{stored.Refusal},
             job.AnnouncedLength, BlobOf(job.Block)});
        (*job.FillRows)(statements, stored.Id);
    }
    db.RunAll(statements.Statements);
}

// m_mutex is held for the whole write, so the readers below never run on the shared connection in
// the middle of a batch. The batch first goes in as one transaction; if anything fails it is
// rolled back and each report is tried again in a transaction of its own, so one bad report does
// not lose the others.
void ReportStore::WriteBatch(const std::vector<Job*>& batch) {
    const std::lock_guard lock(m_mutex);
    Database& db = *m_database;
    try {
        db.BeginWrite();
        Write(batch);
        db.Commit();
        return;
    } catch (const std::exception&) {
        db.Recover();
    }
    for (Job* job : batch) {
        try {
            db.BeginWrite();
            Write({job});
            db.Commit();
        } catch (...) {
            db.Recover();
            // A report that still fails gets id 0 and keeps its exception for its own caller,
            // while the other reports in the batch still commit.
            job->Stored.Id = 0;
            job->Error = std::current_exception();
        }
    }
}

namespace {

// Creates the run's row or brings it up to date: the report's own column
// points at it (`update` says when an existing row takes it), and who the run
// is comes from whichever report knows.
void UpsertRun(Database& db, int64_t reportId, const std::string& runId, const ReportOrigin& origin,
               const std::string& reportColumn, const RunIdentity& who,
               const std::string& update = {}) {
    // For each identity column a non-empty incoming value wins and an empty one keeps the run's
    // current value, so a report that carries no identity never erases names a begin report set.
    auto keep = [](const char* column) {
        return std::string(column) + " = CASE WHEN excluded." + column + " <> '' THEN excluded." +
               column + " ELSE runs." + column + " END";
    };
    // $8 fills both the report's own column and last_report_id. For an existing run, that column
    // takes `update` when one is given, and otherwise the new report's id.
    db.Query("INSERT INTO runs (run_id, test_uid, test_title, user_name, user_group, "
             "computer_name, station_address, " +
                 reportColumn +
                 ", last_report_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $8) "
                 "ON CONFLICT (run_id) DO UPDATE SET " +
                 keep("test_uid") + ", " + keep("test_title") + ", " + keep("user_name") + ", " +
                 keep("user_group") + ", " + keep("computer_name") + ", " +
                 keep("station_address") + ", " + reportColumn + " = " +
                 (update.empty() ? "excluded." + reportColumn : update) +
                 ", last_report_id = excluded.last_report_id",
             {runId, who.TestUId, who.TestTitle, who.UserName, who.UserGroup, who.ComputerName,
              origin.StationAddress, reportId});
}

void InsertResultTasks(Database& db, int64_t reportId, const TResultTest& record) {
    // Many rows to a statement: one round trip to a database server for a
    // whole test, not one per task.
    constexpr size_t kRowsPerStatement = 1000;
    // The row count is the longest of the four masks. For example, 10 results and 8 times give 10
    // rows, the last two with NULL times.
    const size_t tasks = std::max({record.ResultMask.size(), record.TimeMask.size(),
                                   record.AnswerMask.size(), record.PenaltyMask.size()});
    // For 2500 tasks this sends three statements, of 1000, 1000 and 500 rows.
    for (size_t first = 0; first < tasks; first += kRowsPerStatement) {
        std::string sql = "INSERT INTO result_tasks (report_id, task_index, result, time_seconds, "
                          "answer, penalty) VALUES ";
        std::vector<SqlValue> values;
        for (size_t i = first; i < std::min(tasks, first + kRowsPerStatement); ++i) {
            // Placeholders keep counting across rows: the first row of a statement uses $1 to $6,
            // the second $7 to $12.
            const size_t n = values.size();
            sql += (i == first ? "" : ", ") + std::string("(");
            for (size_t column = 1; column <= 6; ++column)
                sql += "$" + std::to_string(n + column) + (column < 6 ? ", " : ")");
            const SqlValue answer =
                i < record.AnswerMask.size() ? SqlValue{record.AnswerMask[i]} : SqlValue{nullptr};
            values.insert(values.end(),
                          {reportId, I(static_cast<int64_t>(i)), Value(Entry(record.ResultMask, i)),
                           Value(Entry(record.TimeMask, i)), answer,
                           Value(Entry(record.PenaltyMask, i))});
        }
        db.Query(sql, values);
    }
}

} // namespace

// The whole block's length is stored as the announced length. This report sets the run's
// begin_report_id and fills in the run's identity.
int64_t ReportStore::StoreBegin(const ReportOrigin& origin, std::span<const uint8_t> block,
                                const InfoBeginReport& r) {
    return Store(origin, "INFOBEGIN", r.RunId, block, I(static_cast<int64_t>(block.size())), {},
                 [&](Database& db, int64_t id) {
                     db.Query("INSERT INTO run_begins (report_id, run_id, user_name, user_group, "
                              "computer_name, computer_user_name, test_title, test_file_name, "
                              "test_file_crc, test_uid, task_count, max_score) VALUES ($1, $2, "
                              "$3, $4, $5, $6, $7, $8, $9, $10, $11, $12)",
                              {id, r.RunId, r.UserName, r.UserGroup, r.ComputerName,
                               r.ComputerUserName, r.TestTitle, r.TestFileName, I(r.TestFileCRC),
                               r.TestUId, I(r.TaskCount), I(r.MaxScore)});
                     UpsertRun(db, id, r.RunId, origin, "begin_report_id",
                               {r.TestUId, r.TestTitle, r.UserName, r.UserGroup, r.ComputerName});
                 });
}

int64_t ReportStore::StoreProgress(const ReportOrigin& origin, std::span<const uint8_t> block,
                                   const InfoProcessReport& r) {
    // For example, a run pointing at progress with done_count 5 keeps that pointer when a late
    // report with done count 3 arrives, but moves to a new report whose done count is 5 or more.
    return Store(origin, "INFOPROCESS", r.RunId, block, I(static_cast<int64_t>(block.size())), {},
                 [&](Database& db, int64_t id) {
                     db.Query("INSERT INTO run_progress (report_id, run_id, progress_flag, "
                              "done_count, right_count, wrong_count, no_answer_count, score, "
                              "asked_max_score) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                              {id, r.RunId, I(r.ServerProgressFlag ? 1 : 0), I(r.DoneCount),
                               I(r.RightCount), I(r.WrongCount), I(r.NoAnswerCount), r.Score,
                               I(r.AskedMaxScore)});
                     // Each report comes on a connection of its own, so two
                     // may be stored out of order: the run points at the
                     // furthest progress, not the last to arrive.
                     UpsertRun(db, id, r.RunId, origin, "progress_report_id", {},
                               "CASE WHEN runs.progress_report_id IS NULL OR (SELECT done_count "
                               "FROM run_progress WHERE report_id = runs.progress_report_id) <= " +
                                   std::to_string(r.DoneCount) +
                                   " THEN excluded.progress_report_id ELSE "
                                   "runs.progress_report_id END");
                 });
}

// The result row stores each mask's length, and InsertResultTasks then writes the mask entries as
// one row per task. The run takes this report as its result and takes its identity from the
// record.
int64_t ReportStore::StoreResult(const ReportOrigin& origin, const std::string& runId,
                                 const std::string& resultKey, std::span<const uint8_t> block,
                                 const TResultTest& r) {
    return Store(
        origin, "RESULT", runId, block, I(static_cast<int64_t>(block.size())), {},
        [&](Database& db, int64_t id) {
            db.Query(
                "INSERT INTO run_results (report_id, run_id, result_key, user_name, user_group, "
                "computer_name, computer_user_name, reserved1, time_begin, time_end, duration, "
                "result_date, test_title, test_file_name, test_file_crc, test_uid, "
                "result_mask_length, time_mask_length, answer_mask_length, penalty_mask_length, "
                "end_reason, mark, mark_name, mark_count, task_count, done_count, right_count, "
                "wrong_count, no_answer_count, prompt_count, max_score, score, reserved2) VALUES "
                "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, "
                "$18, $19, $20, $21, $22, $23, $24, $25, $26, $27, $28, $29, $30, $31, $32, $33)",
                {id,
                 runId,
                 resultKey,
                 r.UserName,
                 r.UserGroup,
                 r.ComputerName,
                 r.ComputerUserName,
                 r.Reserved1,
                 r.TimeBegin,
                 r.TimeEnd,
                 I(r.Duration),
                 r.ResultDate,
                 r.TestTitle,
                 r.TestFileName,
                 I(r.TestFileCRC),
                 r.TestUId,
                 I(static_cast<int64_t>(r.ResultMask.size())),
                 I(static_cast<int64_t>(r.TimeMask.size())),
                 I(static_cast<int64_t>(r.AnswerMask.size())),
                 I(static_cast<int64_t>(r.PenaltyMask.size())),
                 I(static_cast<int64_t>(r.EndReason)),
                 I(r.Mark),
                 r.MarkName,
                 I(r.MarkCount),
                 I(r.TaskCount),
                 I(r.DoneCount),
                 I(r.RightCount),
                 I(r.WrongCount),
                 I(r.NoAnswerCount),
                 I(r.PromptCount),
                 I(r.MaxScore),
                 r.Score,
                 r.Reserved2});
            InsertResultTasks(db, id, r);
            UpsertRun(db, id, runId, origin, "result_report_id",
                      {r.TestUId, r.TestTitle, r.UserName, r.UserGroup, r.ComputerName});
        });
}

// Only the first kRefusedBytesKept bytes of the partial block are kept, while the length the
// station announced is recorded as given. An empty reason is stored as "refused", and no other
// rows are written.
int64_t ReportStore::StoreRefusal(const ReportOrigin& origin, const std::string& command,
                                  const std::string& runId, std::span<const uint8_t> partial,
                                  int64_t announcedLength, const std::string& reason) {
    return Store(origin, command, runId, partial.first(std::min(partial.size(), kRefusedBytesKept)),
                 announcedLength, reason.empty() ? "refused" : reason, [](Database&, int64_t) {});
}

// The uid is compared in its braced form, and runs come back ordered by the id of their latest
// report. Report ids that are NULL come back as 0.
std::vector<RunSummary> ReportStore::RunsOfTest(const std::string& testUId) {
    const std::lock_guard lock(m_mutex);
    std::vector<RunSummary> runs;
    for (const SqlRow& row : m_database->Query(
             "SELECT run_id, test_uid, test_title, user_name, user_group, computer_name, "
             "station_address, begin_report_id, progress_report_id, result_report_id, "
             "last_report_id FROM runs WHERE test_uid = $1 ORDER BY last_report_id",
             {BracedUId(testUId)})) {
        auto id = [&](size_t column) { return row.IsNull(column) ? 0 : row.Int(column); };
        runs.push_back({row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4),
                        row.Text(5), row.Text(6), id(7), id(8), id(9), id(10)});
    }
    return runs;
}

// Only results that have a matching report row are returned, in the order they were stored.
std::vector<StoredResult> ReportStore::ResultsOfTest(const std::string& testUId) {
    const std::lock_guard lock(m_mutex);
    std::vector<StoredResult> results;
    for (const SqlRow& row : m_database->Query(
             "SELECT r.report_id, r.run_id, r.result_key, reports.block FROM run_results r "
             "JOIN reports ON reports.id = r.report_id WHERE r.test_uid = $1 "
             "ORDER BY r.report_id",
             {BracedUId(testUId)})) {
        // The record is read again from the bytes the station sent, so what
        // goes out is exactly what came in.
        const std::string& block = row.Text(3);
        results.push_back({row.Int(0), row.Text(1), row.Text(2),
                           ReadResultRecordBlock(std::span<const uint8_t>(
                               reinterpret_cast<const uint8_t*>(block.data()), block.size()))});
    }
    return results;
}

// An empty string is returned both for a missing report and for one with a NULL block, and neither
// can be told apart from an empty block.
std::string ReportStore::ReportBlock(int64_t id) {
    const std::lock_guard lock(m_mutex);
    const std::vector<SqlRow> rows =
        m_database->Query("SELECT block FROM reports WHERE id = $1", {id});
    return rows.empty() || rows[0].IsNull(0) ? std::string() : rows[0].Text(0);
}

// For paging: start with id 0, then pass the last id seen to get up to `limit` further reports in
// id order.
std::vector<StoredReport> ReportStore::ReportsAfter(int64_t id, size_t limit) {
    const std::lock_guard lock(m_mutex);
    std::vector<StoredReport> reports;
    for (const SqlRow& row : m_database->Query(
             "SELECT id, received_at, station_address, command, run_id, accepted, refusal "
             "FROM reports WHERE id > $1 ORDER BY id LIMIT $2",
             {id, I(static_cast<int64_t>(limit))}))
        reports.push_back({row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4),
                           row.Int(5) != 0, row.Text(6)});
    return reports;
}

} // namespace tevrix::teacher
