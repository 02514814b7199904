// SPDX-License-Identifier: GPL-3.0-or-later
// `tvf results --xlsx`: the spreadsheet read back by another program equals
// the runs; and the results table's CSV is the tool's own.
#include "platform/Files.h"
#include "results/ProtectedResultFile.h"
#include "results/ResultColumns.h"
#include "support/FileBytes.h"
#include "support/ResultRecords.h"
#include "support/TempFolder.h"
#include "support/ToolRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tevrix {
namespace {

using testing::SampleRecord;
using testing::TempFolder;

// Same identity as the other tool test; the file name returned by WriteRuns is this UId without
// braces.
const ProtectedResultIdentity kTest{"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", "Ключ"};

class TvfResultsTables : public ::testing::Test {
protected:
    // Makes WriteProtectedResult write into the temporary folder.
    TvfResultsTables() { m_settings.ProgramDir = m_folder.Path(); }

    // Runs with Cyrillic and quoted names and scores that are whole,
    // fractional, negative and small.
    std::string WriteRuns() {
        // Every one of these scores must come back from the spreadsheet equal to the record. 2/3
        // has no exact decimal form, -0.25 checks the sign, and 1e-5 checks a value far below one.
        const std::vector<std::pair<const char*, double>> runs = {{"Первый", 1.5},
                                                                  {"Пётр \"Малый\", мл.", 13},
                                                                  {"Ёжиков", 2.0 / 3},
                                                                  {"Їжак", -0.25},
                                                                  {"Малая", 1e-5}};
        for (const auto& [pupil, score] : runs) {
            TResultTest record = SampleRecord(pupil);
            record.Score = score;
            // m_runs keeps the records in the order they were written; both tests expect the tool
            // to output them in that same order.
            m_runs.push_back(record);
            EXPECT_EQ(WriteProtectedResult(m_settings, kTest, record, TextLocale{}).Status,
                      ProtectedWriteStatus::Written);
        }
        return m_folder.File("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.tvpr");
    }

    TempFolder m_folder;
    ResultOutputSettings m_settings;
    std::vector<TResultTest> m_runs;
};

TEST_F(TvfResultsTables, CsvOfTheRunsIsWhatTheToolPrints) {
    // There is no 2>&1, so Out holds standard output alone, as ResultsCsv would produce it.
    const ShellRun run = Shell(Tool() + " results " + WriteRuns());
    ASSERT_EQ(run.Status, 0) << run.Out;
    // The library's CSV and the tool's printed CSV must match byte for byte.
    EXPECT_EQ(ResultsCsv(m_runs), run.Out);
}

TEST_F(TvfResultsTables, XlsxReadsBackAsTheRunsWithNumbersDatesAndCyrillic) {
    const std::string xlsx = m_folder.File("Результаты.xlsx");
    // The path is single-quoted for the shell because it holds Cyrillic; it contains no quote of
    // its own.
    const ShellRun made = Shell(Tool() + " results " + WriteRuns() + " --xlsx '" + xlsx + "'");
    ASSERT_EQ(made.Status, 0) << made.Out;
    // On success, writing a spreadsheet prints nothing.
    EXPECT_EQ(made.Out, "");
    // Debian's own interpreter, which python3-openpyxl is installed for.
    const ShellRun read =
        Shell("/usr/bin/python3 " TEVRIX_SOURCE_DIR "/tests/tools/read_xlsx.py '" + xlsx + "'");
    ASSERT_EQ(read.Status, 0) << read.Out;
    // The reader's JSON gives each row as a list of cells, each with a type and a value, and a
    // format for some cells.
    const nlohmann::json book = nlohmann::json::parse(read.Out);
    const nlohmann::json& rows = book["rows"];
    // One header row plus one row per run.
    ASSERT_EQ(rows.size(), m_runs.size() + 1);
    const std::vector<std::string>& names = ResultColumnNames();
    ASSERT_EQ(rows[0].size(), names.size());
    for (size_t c = 0; c < names.size(); ++c)
        EXPECT_EQ(rows[0][c]["value"], names[c]);
    // Finds a column by its header name, so the checks do not depend on column order.
    const auto cell = [&](size_t row, const char* name) {
        const size_t c = size_t(std::find(names.begin(), names.end(), name) - names.begin());
        return rows[row][c];
    };
    for (size_t r = 0; r < m_runs.size(); ++r) {
        SCOPED_TRACE(m_runs[r].UserName);
        // The whole cell object is compared, so a text cell may carry only type and value, with no
        // format key.
        EXPECT_EQ(cell(r + 1, "UserName"),
                  (nlohmann::json{{"type", "text"}, {"value", m_runs[r].UserName}}));
        EXPECT_EQ(cell(r + 1, "UserGroup")["value"], "7-Б");
        EXPECT_EQ(cell(r + 1, "TestTitle")["value"], "Дроби");
        EXPECT_EQ(cell(r + 1, "MarkName")["value"], "хорошо");
        EXPECT_EQ(cell(r + 1, "TimeBegin")["type"], "date");
        // The date reads back as a real date value, while its display format (checked on TimeEnd)
        // is day-first.
        EXPECT_EQ(cell(r + 1, "TimeBegin")["value"], "2024-03-05 09:15:00");
        EXPECT_EQ(cell(r + 1, "TimeEnd")["value"], "2024-03-05 09:27:41");
        EXPECT_EQ(cell(r + 1, "TimeEnd")["format"], "dd.mm.yyyy hh:mm:ss");
        // Whole numbers are numeric cells with no format key.
        EXPECT_EQ(cell(r + 1, "Duration"), (nlohmann::json{{"type", "number"}, {"value", 761}}));
        EXPECT_EQ(cell(r + 1, "Mark")["value"], 4);
        EXPECT_EQ(cell(r + 1, "Score")["type"], "number");
        // EXPECT_DOUBLE_EQ allows a few ulps, which 2/3 may need after a round trip through text.
        EXPECT_DOUBLE_EQ(cell(r + 1, "Score")["value"].get<double>(), m_runs[r].Score);
        // The CRC stays hex text, keeping its leading zero.
        EXPECT_EQ(cell(r + 1, "TestFileCRC")["value"], "0A1B2C3D");
        EXPECT_EQ(cell(r + 1, "AnswerMask")["value"], "1) 3;1; 2) x=10; y=20 3)  ");
    }
}

TEST_F(TvfResultsTables, AnUnwritableXlsxFailsAndLeavesNothing) {
    // A file inside folders that do not exist, so the tool cannot create it.
    const std::string xlsx = m_folder.File("нет/такой/папки.xlsx");
    const ShellRun run = Shell(Tool() + " results " + WriteRuns() + " --xlsx '" + xlsx + "' 2>&1");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("cannot write"), std::string::npos) << run.Out;
    // A failed write leaves no partial file behind.
    EXPECT_FALSE(FileExists(xlsx));
}

TEST_F(TvfResultsTables, XlsxWithoutAFileIsAUsageError) {
    // --xlsx as the last argument, with no file name after it.
    const ShellRun run = Shell(Tool() + " results " + WriteRuns() + " --xlsx 2>&1");
    EXPECT_NE(run.Status, 0);
    EXPECT_NE(run.Out.find("--xlsx needs"), std::string::npos) << run.Out;
}

} // namespace
} // namespace tevrix
