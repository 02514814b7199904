// SPDX-License-Identifier: GPL-3.0-or-later
// The store of reports, on SQLite and on a PostgreSQL cluster of its own:
// every report decoded into columns and kept as the bytes that came.
#include "TeacherTestSupport.h"
#include "support/ResultRecords.h"
#include "teacher/store/ReportStore.h"
#include "teacher/store/Schema.h"

#include <gtest/gtest.h>

namespace tevrix::teacher {
namespace {

using namespace tevrix::testing;

constexpr const char* kRunId = "{0A0B0C0D-1111-2222-3333-444455556666}";

std::string AsString(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class ReportStoreTest : public ::testing::TestWithParam<DatabaseKind> {
protected:
    ReportStoreTest() : m_url(NewDatabaseUrl(GetParam(), m_folder)) {}

    std::unique_ptr<Database> Open() { return OpenDatabase(m_url); }

    TempFolder m_folder;
    std::string m_url;
};

TEST_P(ReportStoreTest, KeepsEveryReportDecodedAndAsItCame) {
    ReportStore store(Open());
    const TResultTest record = SampleRecord();
    InfoBeginReport begin{kRunId,
                          record.UserName,
                          record.UserGroup,
                          record.ComputerName,
                          record.ComputerUserName,
                          record.TestTitle,
                          record.TestFileName,
                          record.TestFileCRC,
                          record.TestUId,
                          2,
                          3};
    const std::vector<uint8_t> beginBlock = InfoBeginBlock(kRunId, record);
    const std::vector<uint8_t> progressBlock = InfoProcessBlock(kRunId, true, record);
    const std::vector<uint8_t> resultBlock = ResultRecordBlock(record);
    const int64_t b = store.StoreBegin({"10.0.0.7"}, beginBlock, begin);
    const int64_t p =
        store.StoreProgress({"10.0.0.7"}, progressBlock, ReadInfoProcessBlock(progressBlock));
    const int64_t r = store.StoreResult({"10.0.0.7"}, kRunId, "ключ", resultBlock, record);

    const std::vector<RunSummary> runs = store.RunsOfTest("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].RunId, kRunId);
    EXPECT_EQ(runs[0].UserName, "Иванов Иван");
    EXPECT_EQ(runs[0].StationAddress, "10.0.0.7");
    EXPECT_EQ(runs[0].BeginReportId, b);
    EXPECT_EQ(runs[0].ProgressReportId, p);
    EXPECT_EQ(runs[0].ResultReportId, r);

    const std::vector<StoredResult> results = store.ResultsOfTest(record.TestUId);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].ResultKey, "ключ");
    EXPECT_EQ(RecordBytes(results[0].Record), AsString(resultBlock));

    // The columns, read back as a view of the class or a teacher's query would.
    auto db = Open();
    const std::vector<SqlRow> blocks = db->Query("SELECT block FROM reports ORDER BY id");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].Text(0), AsString(beginBlock));
    EXPECT_EQ(blocks[1].Text(0), AsString(progressBlock));
    EXPECT_EQ(blocks[2].Text(0), AsString(resultBlock));
    const std::vector<SqlRow> columns =
        db->Query("SELECT user_group, test_file_crc, duration, time_end, score, mark_name, "
                  "end_reason FROM run_results WHERE report_id = $1",
                  {r});
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].Text(0), "7-Б");
    EXPECT_EQ(columns[0].Int(1), 0x0A1B2C3D);
    EXPECT_EQ(columns[0].Int(2), 761);
    EXPECT_EQ(columns[0].Double(3), record.TimeEnd);
    EXPECT_EQ(columns[0].Double(4), 1.5);
    EXPECT_EQ(columns[0].Text(5), "хорошо");
    EXPECT_EQ(columns[0].Int(6), 2);
    const std::vector<SqlRow> tasks = db->Query(
        "SELECT result, time_seconds, answer, penalty FROM result_tasks WHERE report_id = $1 "
        "ORDER BY task_index",
        {r});
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[1].Int(0), 0);
    EXPECT_EQ(tasks[1].Int(1), 40);
    EXPECT_EQ(tasks[1].Text(2), "x=10; y=20");
    EXPECT_EQ(tasks[1].Int(3), 1);
    const std::vector<SqlRow> progress =
        db->Query("SELECT done_count, right_count, score, asked_max_score FROM run_progress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].Int(0), 2);
    EXPECT_EQ(progress[0].Double(2), 1.5);
}

TEST_P(ReportStoreTest, RefusalIsKeptAsRefusedWithItsFirstBytesOnly) {
    ReportStore store(Open());
    std::vector<StoredReport> heard;
    store.SetListener([&](const StoredReport& report) { heard.push_back(report); });
    const std::vector<uint8_t> junk(100'000, 0xFF);
    const int64_t id =
        store.StoreRefusal({"10.0.0.9"}, "RESULT", kRunId, junk, 100'000, "does not parse");

    const std::vector<StoredReport> after = store.ReportsAfter(0, 10);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Id, id);
    EXPECT_FALSE(after[0].Accepted);
    EXPECT_EQ(after[0].Refusal, "does not parse");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Id, id);
    const std::vector<SqlRow> rows = Open()->Query("SELECT block, block_length FROM reports");
    EXPECT_EQ(rows[0].Text(0).size(), 64u * 1024);
    EXPECT_EQ(rows[0].Int(1), 100'000);
    EXPECT_TRUE(store.ResultsOfTest(SampleRecord().TestUId).empty());
}

TEST_P(ReportStoreTest, SchemaIsMigratedOnceAndANewerOneIsRefused) {
    { ReportStore first(Open()); }
    { ReportStore again(Open()); }
    auto db = Open();
    EXPECT_EQ(SchemaVersion(*db), CurrentSchemaVersion());
    db->Query("UPDATE schema_version SET version = $1", {int64_t{CurrentSchemaVersion() + 1}});
    EXPECT_THROW(ReportStore{Open()}, DatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Databases, ReportStoreTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         DatabaseName);

TEST(DatabaseUrlTest, PasswordsNeverReachTheLog) {
    EXPECT_EQ(DatabaseUrlForLog("postgresql://teacher:secret@db.school/class"),
              "postgresql://teacher:***@db.school/class");
    EXPECT_EQ(DatabaseUrlForLog("postgresql://db/class?user=t&password=secret&x=1"),
              "postgresql://db/class?user=t&password=***&x=1");
    EXPECT_EQ(DatabaseUrlForLog("sqlite:///home/t/a.sqlite"), "sqlite:///home/t/a.sqlite");
}

TEST(DatabaseUrlTest, BracesOfAUIdAreOptional) {
    EXPECT_EQ(BracedUId("ABC-1"), "{ABC-1}");
    EXPECT_EQ(BracedUId("{ABC-1}"), "{ABC-1}");
}

} // namespace
} // namespace tevrix::teacher
