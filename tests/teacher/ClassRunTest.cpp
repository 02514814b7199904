// SPDX-License-Identifier: GPL-3.0-or-later
// A class of stations (`tvf simulate`, reporting to the server) takes a test
// fetched from the server; every report is found in the database, equal to
// the station's own result log and protected result file.
#include "TeacherProcess.h"
#include "TeacherTestSupport.h"
#include "platform/Files.h"
#include "results/ProtectedResultReader.h"
#include "results/ResultLog.h"
#include "support/ResultRecords.h"
#include "support/ToolRunner.h"
#include "teacher/store/ReportStore.h"
#include "text/Cp1251.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace tevrix::teacher {
namespace {

using namespace tevrix::testing;

constexpr const char* kUId = "{5A5A5A5A-1234-4321-ABCD-0123456789AB}";
constexpr int kTasks = 5;
constexpr int kStations = 6;
const char* const kPupils[kStations] = {"Иванов Иван",  "Петров Олег",  "Сидорова Анна",
                                        "Козлов Денис", "Орлова Мария", "Белов Антон"};

struct StationFiles {
    ProtectedResultIdentity Identity;
    TResultTest Record;
    std::string Log; // UTF-8
};

class ClassRunTest : public ::testing::TestWithParam<DatabaseKind> {
protected:
    ClassRunTest() : m_url(NewDatabaseUrl(GetParam(), m_root)) {
        std::filesystem::create_directories(m_root.File("tests/7 А"));
        WriteBytes(m_root.File("tests/7 А/Дроби.tvf"), ReportingTestFile(kTasks, kUId));
    }

    // Station i answers task k with variant (i + k) % 3 + 1: the first is right.
    std::string Station(int i, int port) {
        const std::string folder = m_root.File("station" + std::to_string(i));
        std::filesystem::create_directories(folder);
        WriteBytes(folder + "/TevrixStudent_Config.txt",
                   AsVector("[Save]\r\nIsSaveResult=1\r\nIsSaveProtectionResult=1\r\n[Net]\r\n"
                            "IsSendResult=1\r\nRemoteHost=127.0.0.1\r\nRemotePort=" +
                            std::to_string(port) + "\r\n"));
        std::string steps;
        for (int k = 0; k < kTasks; ++k)
            steps += std::string(k ? ", " : "") +
                     "{\"action\": \"answer\", \"value\": " + std::to_string((i + k) % 3 + 1) + "}";
        WriteBytes(folder + "/run.json",
                   AsVector("{\"name\": \"" + std::string(kPupils[i]) +
                            "\", \"group\": \"7 А\", \"seed\": " + std::to_string(i) +
                            ", \"steps\": [" + steps + "]}"));
        return folder;
    }

    static std::vector<uint8_t> AsVector(const std::string& text) {
        return {text.begin(), text.end()};
    }

    static StationFiles Files(const std::string& folder) {
        StationFiles files;
        FileInputStream file(folder + "/" + std::string(kUId).substr(1, 36) + ".tvpr");
        ProtectedResultReader reader(file);
        EXPECT_TRUE(reader.ReadSignature());
        files.Identity = reader.ReadIdentity();
        const std::vector<TResultTest> records = reader.ReadRecords();
        EXPECT_EQ(records.size(), 1u);
        if (!records.empty())
            files.Record = records[0];
        files.Log = Cp1251ToUtf8(ReadText(folder + "/TevrixStudent_Result.txt"));
        return files;
    }

    TempFolder m_root;
    std::string m_url;
};

TEST_P(ClassRunTest, EveryReportOfAClassIsInTheDatabaseAsTheStationsKeptIt) {
    TeacherProcess server({"--tests", m_root.File("tests"), "--port", "0", "--listen", "127.0.0.1",
                           "--database", m_url},
                          m_root.File("server.log"));
    std::vector<std::string> folders;
    for (int i = 0; i < kStations; ++i)
        folders.push_back(Station(i, server.Port()));
    std::vector<ShellRun> runs(kStations);
    std::vector<std::thread> stations;
    for (int i = 0; i < kStations; ++i)
        stations.emplace_back([&, i] {
            runs[static_cast<size_t>(i)] = Shell(
                Tool() + " simulate --from-server --script '" + folders[static_cast<size_t>(i)] +
                "/run.json' --station '" + folders[static_cast<size_t>(i)] + "' 2>&1");
        });
    for (std::thread& station : stations)
        station.join();
    for (const ShellRun& run : runs) {
        ASSERT_EQ(run.Status, 0) << run.Out;
        EXPECT_NE(run.Out.find("result window"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Out.find("Нет связи"), std::string::npos) << run.Out;
    }

    // A station does not wait for its last reports to be stored: the server,
    // stopped gently, finishes every connection first.
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    ReportStore store(OpenDatabase(m_url));
    const std::vector<StoredResult> results = store.ResultsOfTest(kUId);
    ASSERT_EQ(results.size(), size_t{kStations}) << ReadText(m_root.File("server.log"));
    const std::vector<RunSummary> runsOfTest = store.RunsOfTest(kUId);
    ASSERT_EQ(runsOfTest.size(), size_t{kStations});
    auto db = OpenDatabase(m_url);
    const ResultLog log("", TextLocale{{}, SystemDecimalSeparator()});
    std::map<std::string, int> seen;
    for (const StoredResult& result : results) {
        const TResultTest& stored = result.Record;
        ++seen[stored.UserName];
        const int i =
            static_cast<int>(std::find(kPupils, kPupils + kStations, stored.UserName) - kPupils);
        ASSERT_LT(i, kStations) << stored.UserName;
        const StationFiles station = Files(folders[static_cast<size_t>(i)]);
        // Every field, as the station's protected file holds it.
        EXPECT_EQ(RecordBytes(stored), RecordBytes(station.Record));
        EXPECT_EQ(result.ResultKey, station.Identity.ResultKey);
        EXPECT_EQ(stored.TestFileName, "7 А/Дроби.tvf");
        // The station's result log block, line by line (its first two,
        // the rule and the time it was written, aside).
        const std::vector<std::string> lines = log.BlockLines(stored, stored.TimeEnd);
        size_t from = 0;
        for (size_t l = 2; l < lines.size(); ++l) {
            from = station.Log.find(lines[l], from);
            EXPECT_NE(from, std::string::npos) << lines[l];
        }
        // The decoded columns.
        const std::vector<SqlRow> columns = db->Query(
            "SELECT user_name, user_group, computer_name, test_title, test_file_crc, score, "
            "right_count, wrong_count, mark, mark_name, duration FROM run_results WHERE "
            "report_id = $1",
            {result.ReportId});
        ASSERT_EQ(columns.size(), 1u);
        const TResultTest& kept = station.Record;
        EXPECT_EQ(columns[0].Text(0), kept.UserName);
        EXPECT_EQ(columns[0].Text(1), kept.UserGroup);
        EXPECT_EQ(columns[0].Text(2), kept.ComputerName);
        EXPECT_EQ(columns[0].Text(3), kept.TestTitle);
        EXPECT_EQ(columns[0].Int(4), kept.TestFileCRC);
        EXPECT_EQ(columns[0].Double(5), kept.Score);
        EXPECT_EQ(columns[0].Int(6), kept.RightCount);
        EXPECT_EQ(columns[0].Int(7), kept.WrongCount);
        EXPECT_EQ(columns[0].Int(8), kept.Mark);
        EXPECT_EQ(columns[0].Text(9), kept.MarkName);
        EXPECT_EQ(columns[0].Int(10), kept.Duration);
        // The begin report and one progress report per task, the furthest
        // agreeing with the result (reports travel on connections of their
        // own and may be stored out of order).
        const std::vector<SqlRow> begin = db->Query(
            "SELECT user_name, task_count, max_score, test_uid FROM run_begins WHERE run_id = $1",
            {result.RunId});
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_EQ(begin[0].Text(0), kept.UserName);
        EXPECT_EQ(begin[0].Int(1), kept.TaskCount);
        EXPECT_EQ(begin[0].Int(2), kept.MaxScore);
        EXPECT_EQ(begin[0].Text(3), kUId);
        const std::vector<SqlRow> progress = db->Query(
            "SELECT done_count, right_count, wrong_count, score, report_id FROM run_progress "
            "WHERE run_id = $1 ORDER BY done_count",
            {result.RunId});
        ASSERT_EQ(progress.size(), size_t{kTasks});
        EXPECT_EQ(progress.back().Int(0), kept.DoneCount);
        EXPECT_EQ(progress.back().Int(1), kept.RightCount);
        EXPECT_EQ(progress.back().Int(2), kept.WrongCount);
        EXPECT_EQ(progress.back().Double(3), kept.Score);
        const auto summary =
            std::find_if(runsOfTest.begin(), runsOfTest.end(),
                         [&](const RunSummary& run) { return run.RunId == result.RunId; });
        ASSERT_NE(summary, runsOfTest.end());
        EXPECT_EQ(summary->ProgressReportId, progress.back().Int(4));
        EXPECT_EQ(summary->ResultReportId, result.ReportId);
    }
    EXPECT_EQ(seen.size(), size_t{kStations});

    // The export is the protected result file of the class, readable by tvf.
    const std::string exported = m_root.File("class.tvpr");
    const TeacherRun exportRun = RunTeacher(
        {"export", "--test", std::string(kUId).substr(1, 36), "-o", exported, "--database", m_url});
    ASSERT_EQ(exportRun.Status, 0) << exportRun.Output;
    FileInputStream file(exported);
    ProtectedResultReader reader(file);
    ASSERT_TRUE(reader.ReadSignature());
    const ProtectedResultIdentity identity = reader.ReadIdentity();
    EXPECT_EQ(identity.UId, kUId);
    EXPECT_EQ(identity.ResultKey, "ключ класса");
    const std::vector<TResultTest> records = reader.ReadRecords();
    ASSERT_EQ(records.size(), size_t{kStations});
    for (size_t r = 0; r < records.size(); ++r)
        EXPECT_EQ(RecordBytes(records[r]), RecordBytes(results[r].Record));
    const ShellRun listed = Shell(Tool() + " results '" + exported + "'");
    EXPECT_EQ(listed.Status, 0);
    EXPECT_EQ(std::count(listed.Out.begin(), listed.Out.end(), '\n'), kStations + 1) << listed.Out;
}

INSTANTIATE_TEST_SUITE_P(Databases, ClassRunTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         DatabaseName);

TEST(TeacherCommandLineTest, HelpNamesEveryCommandAndAWrongLineFails) {
    const TeacherRun help = RunTeacher({"--help"});
    EXPECT_EQ(help.Status, 0);
    for (const char* part :
         {"serve --tests FOLDER", "--database URL", "--allow NETWORK", "export --test UID"})
        EXPECT_NE(help.Output.find(part), std::string::npos) << part;
    EXPECT_EQ(RunTeacher({"serve"}).Status, 2);
    EXPECT_EQ(RunTeacher({"serve", "--tests", "/", "--port", "70000"}).Status, 2);
    EXPECT_EQ(RunTeacher({"serve", "--tests", "/", "--allow", "school"}).Status, 1);
    EXPECT_EQ(RunTeacher({"launch"}).Status, 2);
}

TEST(TeacherCommandLineTest, ExportOfATestWithoutRunsFails) {
    TempFolder folder;
    const TeacherRun run = RunTeacher({"export", "--test", "ABC", "-o", folder.File("x.tvpr"),
                                       "--database", "sqlite://" + folder.File("db.sqlite")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Output.find("no finished run"), std::string::npos) << run.Output;
    EXPECT_FALSE(std::filesystem::exists(folder.File("x.tvpr")));
}

} // namespace
} // namespace tevrix::teacher
