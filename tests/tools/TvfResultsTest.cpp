// SPDX-License-Identifier: GPL-3.0-or-later
// `tvf results` reads what the station writes, as a teacher runs it.
#include "platform/Files.h"
#include "results/ProtectedResultFile.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/ResultRecords.h"
#include "support/TempFolder.h"
#include "support/ToolRunner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tevrix {
namespace {

using testing::SampleRecord;
using testing::TempFolder;

// The identity every test in this file writes under; WriteTwoRuns returns the file named after
// this UId without its braces, so the two strings must change together, and the JSON test reads
// both parts back.
const ProtectedResultIdentity kTest{"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", "Ключ"};

class TvfResults : public ::testing::Test {
protected:
    // Pointing ProgramDir at the temporary folder makes WriteProtectedResult put its file where
    // m_folder.File looks for it.
    TvfResults() { m_settings.ProgramDir = m_folder.Path(); }

    // Two runs as the station writes them; the second pupil's name needs
    // quoting in CSV.
    std::string WriteTwoRuns() {
        // Both runs go into one file under kTest, so the tool sees two runs. EXPECT_EQ is used
        // here rather than ASSERT_EQ because gtest's ASSERT macros only compile in functions
        // returning void.
        for (const char* pupil : {"Первый", "Пётр \"Малый\", мл."})
            EXPECT_EQ(
                WriteProtectedResult(m_settings, kTest, SampleRecord(pupil), TextLocale{}).Status,
                ProtectedWriteStatus::Written);
        return m_folder.File("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.tvpr");
    }
    ShellRun Results(const std::string& arguments) {
        // The argument string goes after "results" unchanged, and 2>&1 folds standard error into
        // Out, so the bad-file tests can read the tool's error line from the same text.
        return Shell(Tool() + " results " + arguments + " 2>&1");
    }

    TempFolder m_folder;
    ResultOutputSettings m_settings;
};

// The plain CSV header: 30 column names separated by ',', ending in a bare LF, with no byte order
// mark. The JSON test's count of 30 keys per run matches it.
const std::string kHeader =
    "UserName,UserGroup,ComputerName,ComputerUserName,Reserved1,TimeBegin,TimeEnd,Duration,"
    "ResultDate,TestTitle,TestFileName,TestFileCRC,TestUId,ResultMask,TimeMask,AnswerMask,"
    "PenaltyMask,EndReason,Mark,MarkName,MarkCount,TaskCount,DoneCount,RightCount,WrongCount,"
    "NoAnswerCount,PromptCount,MaxScore,Score,Reserved2\n";
// The CSV fields after UserName for SampleRecord. Both runs share them because only the name
// differs. Duration 761 is 09:27:41 minus 09:15:00, that is 12 min 41 s. The CRC prints as eight
// upper-case hex digits. The score keeps its decimal point. AnswerMask holds ';' but no ',', so it
// stays unquoted.
const std::string kRowAfterName =
    ",7-Б,CLASS-PC7,pupil,r1,05.03.2024 09:15:00,05.03.2024 09:27:41,761,05.03.2024 09:27:41,"
    "Дроби,/home/teacher/Дроби.tvf,0A1B2C3D,{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0},"
    "1) + 2) - 3) * ,1) 12 2) 40 3) * ,1) 3;1; 2) x=10; y=20 3)  ,1) * 2) 1 3) * ,"
    "2,4,хорошо,5,2,2,1,1,0,1,3,1.5,r2\n";

TEST_F(TvfResults, PrintsOneCsvRowPerRun) {
    const ShellRun run = Results(WriteTwoRuns());
    ASSERT_EQ(run.Status, 0) << run.Out;
    // The second name is wrapped in quotes and each inner quote is doubled: Пётр "Малый", мл.
    // becomes "Пётр ""Малый"", мл.".
    EXPECT_EQ(run.Out,
              kHeader + "Первый" + kRowAfterName + "\"Пётр \"\"Малый\"\", мл.\"" + kRowAfterName);
}

TEST_F(TvfResults, CsvIsTheDefault) {
    const std::string path = WriteTwoRuns();
    // The same file read with and without --csv must give identical output.
    EXPECT_EQ(Results(path + " --csv").Out, Results(path).Out);
}

// What Excel and LibreOffice Calc with Russian settings take in on a double
// click: the UTF-8 mark, ';' between fields, CR LF, the decimal comma in the
// score, whole numbers as they are, dates as dd.mm.yyyy hh:nn:ss; a field
// holding ';' is quoted and a pupil's formula stays text.
TEST_F(TvfResults, WritesCsvASpreadsheetOpensAsItIs) {
    // "=1+2" is a name a spreadsheet would take as a formula. The second name holds ';', which is
    // the field separator in this mode.
    for (const char* pupil : {"=1+2", "Пётр \"Малый\"; мл."})
        ASSERT_EQ(WriteProtectedResult(m_settings, kTest, SampleRecord(pupil), TextLocale{}).Status,
                  ProtectedWriteStatus::Written);
    const ShellRun run =
        Results(m_folder.File("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.tvpr") + " --csv --excel");
    ASSERT_EQ(run.Status, 0) << run.Out;
    std::string header = kHeader;
    // The spreadsheet header is kHeader with every ',' turned into ';' and a CR put before the
    // final LF.
    std::replace(header.begin(), header.end(), ',', ';');
    header.insert(header.size() - 1, "\r");
    // Compared with kRowAfterName, the separators are ';', the AnswerMask field is quoted because
    // it now holds the separator, the score reads 1,5, and the row ends in CR LF.
    const std::string row =
        ";7-Б;CLASS-PC7;pupil;r1;05.03.2024 09:15:00;05.03.2024 09:27:41;761;05.03.2024 09:27:41;"
        "Дроби;/home/teacher/Дроби.tvf;0A1B2C3D;{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0};"
        "1) + 2) - 3) * ;1) 12 2) 40 3) * ;\"1) 3;1; 2) x=10; y=20 3)  \";1) * 2) 1 3) * ;"
        "2;4;хорошо;5;2;2;1;1;0;1;3;1,5;r2\r\n";
    EXPECT_EQ(run.Out,
              "\xEF\xBB\xBF" + header + "'=1+2" + row + "\"Пётр \"\"Малый\"\"; мл.\"" + row);
}

TEST_F(TvfResults, PrintsTheWholeFileAsJson) {
    const ShellRun run = Results(WriteTwoRuns() + " --json");
    ASSERT_EQ(run.Status, 0) << run.Out;
    // parse throws on anything that is not JSON, which fails the test and shows the exception.
    const nlohmann::json json = nlohmann::json::parse(run.Out);
    EXPECT_EQ(json["UId"], kTest.UId);
    EXPECT_EQ(json["ResultKey"], "Ключ");
    ASSERT_EQ(json["Runs"].size(), 2u);
    const nlohmann::json& first = json["Runs"][0];
    const TResultTest sample = SampleRecord();
    EXPECT_EQ(first["UserName"], "Первый");
    // TimeBegin stays the record's raw number here, unlike the formatted date in CSV.
    EXPECT_EQ(first["TimeBegin"].get<double>(), sample.TimeBegin);
    // The CRC is a JSON number here, not the hex text that CSV prints.
    EXPECT_EQ(first["TestFileCRC"], 0x0A1B2C3D);
    // Masks become arrays with one element per task, in the same order as the "1) 2) 3)" entries
    // of the CSV row.
    EXPECT_EQ(first["ResultMask"], nlohmann::json({2, 0, -1}));
    EXPECT_EQ(first["AnswerMask"], nlohmann::json({"3;1;", "x=10; y=20", ""}));
    EXPECT_EQ(first["Score"], 1.5);
    EXPECT_EQ(json["Runs"][1]["UserName"], "Пётр \"Малый\", мл.");
    // One key per CSV column.
    EXPECT_EQ(first.size(), 30u);
}

TEST_F(TvfResults, AFileWithoutRunsGivesTheHeaderAlone) {
    const std::string path = m_folder.File("empty.tvpr");
    MemoryOutputStream bytes;
    // An empty run list written straight to memory gives a valid file with no runs, which is then
    // copied to disk.
    WriteProtectedResultContent(bytes, kTest, {});
    testing::WriteWholeFile(path, std::string(bytes.Bytes().begin(), bytes.Bytes().end()));
    const ShellRun run = Results(path);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, kHeader);
}

// One way of damaging the written file. Name labels the case, Spoil changes the file at the given
// path, and Says is text the tool's single error line must contain.
struct BadFileCase {
    const char* Name;
    std::function<void(const std::string& path)> Spoil;
    const char* Says;
};

// Derives from the fixture so each case can call WriteTwoRuns before spoiling the file.
class TvfResultsBadFile : public TvfResults, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(TvfResultsBadFile, FailsWithOneClearLine) {
    const std::string path = WriteTwoRuns();
    GetParam().Spoil(path);
    const ShellRun run = Results(path);
    EXPECT_NE(run.Status, 0);
    // Exactly one newline means the whole output, stderr included, is one line.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1) << run.Out;
    // rfind with position 0 only matches at the start, so this checks that the line begins with
    // the prefix.
    EXPECT_EQ(run.Out.rfind("tvf results: ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find(GetParam().Says), std::string::npos) << run.Out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, TvfResultsBadFile,
    ::testing::Values(BadFileCase{"foreign",
                                  [](const std::string& path) {
                                      // Replaces the whole file with foreign content, so the tool
                                      // must reject it as the wrong kind of file.
                                      testing::WriteWholeFile(path, "PK\x03\x04 zip");
                                  },
                                  "not a protected result file"},
                      BadFileCase{"truncated",
                                  [](const std::string& path) {
                                      // Dropping the last 40 bytes keeps the file's start, so it
                                      // is still recognised and reported as damaged rather than as
                                      // a foreign file.
                                      const std::string bytes = testing::ReadWholeFile(path);
                                      testing::WriteWholeFile(path,
                                                              bytes.substr(0, bytes.size() - 40));
                                  },
                                  "is damaged"},
                      BadFileCase{"missing",
                                  [](const std::string& path) { std::filesystem::remove(path); },
                                  "cannot read"}),
    testing::CaseName);

} // namespace
} // namespace tevrix
