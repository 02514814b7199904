// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real tvf tool as a teacher would.
#include "model/TestLoader.h"
#include "platform/Files.h"
#include "support/CaseNames.h"
#include "support/TempFolder.h"
#include "support/ToolRunner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace tevrix {
namespace {

// Each test gets its own temporary folder. m_folder is declared before m_dir, so its path exists
// when m_dir is set.
class TvfTest : public ::testing::Test {
protected:
    testing::TempFolder m_folder;
    const std::string m_dir = m_folder.Path();
};

TEST_F(TvfTest, PackOfADumpIsByteIdentical) {
    // The demo is read from the source tree. Its path is put in single quotes so the shell passes
    // it as one argument even if it holds spaces.
    const std::string demo = std::string(TEVRIX_SOURCE_DIR) + "/examples/demo/demo.json";
    ASSERT_EQ(Shell(Tool() + " pack '" + demo + "' -o " + m_dir + "a.tvf").Status, 0);
    // The dump runs inside the folder, so --extract writes the test's files into files/ there, and
    // its JSON goes to a.json beside them.
    const ShellRun dump =
        Shell("cd " + m_dir + " && " + Tool() + " dump a.tvf --extract files > a.json");
    ASSERT_EQ(dump.Status, 0);
    ASSERT_EQ(Shell("cd " + m_dir + " && " + Tool() + " pack a.json -o b.tvf").Status, 0);
    // Packing the dump again must give the same bytes, which shows the dump holds everything pack
    // needs.
    EXPECT_EQ(ReadFileBytes(m_dir + "a.tvf"), ReadFileBytes(m_dir + "b.tvf"));

    const LoadTestOutcome loaded = LoadTest(m_dir + "b.tvf", nullptr, {});
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    std::set<int> kinds;
    for (const TTask& task : loaded.Tasks)
        kinds.insert(static_cast<int>(task.Kind));
    // The demo must hold at least one task of each kind from 1 to 9.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // house.png is one of the demo's embedded files, written out by the dump's --extract.
    EXPECT_TRUE(fs::exists(m_dir + "files/house.png"));
}

TEST_F(TvfTest, DumpShowsComputedFieldsAndFileSizes) {
    // Two tasks and one file with no Path. Pack runs outside the folder and must still succeed
    // with f.bin lying beside t.json.
    std::ofstream(m_dir + "t.json") << R"({"Title": "Проба", "OpenPassword": "pw",
        "Tasks": [{"Kind": 9, "Word": "КОТ"}, {"Kind": 7, "TextAnswers": ["а", "б"]}],
        "Files": [{"Name": "f.bin"}]})";
    std::ofstream(m_dir + "f.bin") << "12345";
    ASSERT_EQ(Shell(Tool() + " pack " + m_dir + "t.json -o " + m_dir + "t.tvf").Status, 0);
    const ShellRun dump = Shell(Tool() + " dump " + m_dir + "t.tvf --password pw");
    ASSERT_EQ(dump.Status, 0);
    EXPECT_NE(dump.Out.find("\"Title\": \"Проба\""), std::string::npos);
    // AskCount is not in the JSON, yet the dump shows 2, one for each of the two tasks.
    EXPECT_NE(dump.Out.find("\"AskCount\": 2"), std::string::npos);
    // A list of text answers is shown as one string joined by "\r\n".
    EXPECT_NE(dump.Out.find("\"TextAnswers\": \"а\\r\\nб\""), std::string::npos);
    // Size is the length of f.bin: "12345" is 5 bytes.
    EXPECT_NE(dump.Out.find("\"Size\": 5"), std::string::npos);
    const LoadTestOutcome loaded =
        LoadTest(m_dir + "t.tvf", nullptr, [] { return std::string("pw"); });
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    // FileCrc in the dump must equal the value the loader reads from the same file.
    EXPECT_NE(dump.Out.find("\"FileCrc\": " + std::to_string(loaded.Test->FileCrc)),
              std::string::npos);
}

// One way in which pack or dump must fail.
struct ErrorCase {
    const char* Name;
    const char* Json;      // written to t.json when not empty
    const char* Arguments; // after the tool, with DIR replaced
    const char* Expected;  // part of the one error line
};

// Adds parameters to TvfTest, so each case has its own folder.
class TvfErrorTest : public TvfTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TvfErrorTest, FailsWithOneLineAndANonZeroExit) {
    const ErrorCase& c = GetParam();
    // An empty Json leaves t.json unwritten, as the dump cases need.
    if (*c.Json)
        std::ofstream(m_dir + "t.json") << c.Json;
    // junk.tvf is written for every case, so NotATest has a file that is not a test.
    std::ofstream(m_dir + "junk.tvf") << "not a test";
    std::string args = c.Arguments;
    // Every "DIR/" becomes m_dir, slash included: "DIR/t.json" becomes m_dir + "t.json".
    for (size_t at; (at = args.find("DIR/")) != std::string::npos;)
        args.replace(at, 4, m_dir);
    // Only standard error is captured.
    const ShellRun run = Shell(Tool() + " " + args + " 2>&1 >/dev/null");
    EXPECT_NE(run.Status, 0);
    // A usage error adds a line saying where to read more.
    std::string message = run.Out;
    const std::string hint = "see `tvf --help`\n";
    // With the hint removed, a usage error counts as one line like any other error; exactly one
    // newline means one line ended by a newline.
    if (message.ends_with(hint))
        message.erase(message.size() - hint.size());
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << run.Out;
    EXPECT_NE(message.find(c.Expected), std::string::npos) << run.Out;
    // Checked in every case, though only the pack cases name o.tvf.
    EXPECT_FALSE(fs::exists(m_dir + "o.tvf")) << "a refused pack wrote its output";
}

// 2147483648 is one past the largest 32-bit int, so it is out of range, while 3.3e116 is refused
// as the wrong type. Characters are counted, not bytes: in "Ряд π", π is character 5, and in "€ 😀"
// only the emoji is named, as character 3. ForeignTaskKey ends in "\n", so no "did you mean" may
// follow. PictureNotEmbedded shows that names differing only in case do not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, TvfErrorTest,
    ::testing::Values(
        ErrorCase{"BadJson", "{\"Title\": ", "pack DIR/t.json -o DIR/o.tvf", "parse error"},
        ErrorCase{"WrongType", "{\"Title\": 5}", "pack DIR/t.json -o DIR/o.tvf",
                  "test.Title: wrong type"},
        ErrorCase{"HugeWholeNumber", "{\"MaxRuns\": 3.3e116}", "pack DIR/t.json -o DIR/o.tvf",
                  "test.MaxRuns: wrong type"},
        ErrorCase{"WholeNumberOutOfRange", "{\"MaxRuns\": 2147483648}",
                  "pack DIR/t.json -o DIR/o.tvf", "test.MaxRuns: out of range"},
        ErrorCase{"TooManyVariants",
                  "{\"Tasks\": [{\"Kind\": 1, \"Variants\": "
                  "[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\"]}]}",
                  "pack DIR/t.json -o DIR/o.tvf", "test.Tasks[0].Variants: at most 10 entries"},
        ErrorCase{"NotInCodePage", "{\"Title\": \"Ряд π\"}", "pack DIR/t.json -o DIR/o.tvf",
                  "test.Title: character 5, \"π\" (U+03C0), cannot be stored in Windows-1251"},
        ErrorCase{"NotInCodePageInAList",
                  "{\"Tasks\": [{\"Kind\": 7, \"TextAnswers\": [\"да\", \"€ 😀\"]}]}",
                  "pack DIR/t.json -o DIR/o.tvf",
                  "test.Tasks[0].TextAnswers: character 3, \"😀\" (U+1F600)"},
        ErrorCase{"MisspeltKey", "{\"Titel\": \"Дроби\"}", "pack DIR/t.json -o DIR/o.tvf",
                  "test.Titel: unknown key (did you mean \"Title\"?)"},
        ErrorCase{"MisspeltTaskKey",
                  "{\"Tasks\": [{\"Kind\": 1}, {\"Kind\": 1, \"Varaints\": []}]}",
                  "pack DIR/t.json -o DIR/o.tvf",
                  "test.Tasks[1].Varaints: unknown key (did you mean \"Variants\"?)"},
        ErrorCase{"ForeignTaskKey", "{\"Tasks\": [{\"Colour\": \"red\"}]}",
                  "pack DIR/t.json -o DIR/o.tvf", "test.Tasks[0].Colour: unknown key\n"},
        ErrorCase{"MisspeltMarkKey", "{\"Marks\": [{\"Value\": 5, \"Procent\": 90}]}",
                  "pack DIR/t.json -o DIR/o.tvf",
                  "test.Marks[0].Procent: unknown key (did you mean \"Percent\"?)"},
        ErrorCase{"MisspeltRichTextFile", "{\"Description\": {\"File\": \"t.json\", \"Fiel\": 1}}",
                  "pack DIR/t.json -o DIR/o.tvf", "test.Description.Fiel: unknown key"},
        ErrorCase{"PictureNotEmbedded",
                  "{\"Tasks\": [{\"Kind\": 8, \"PictureFile\": \"map.png\"}], "
                  "\"Files\": [{\"Name\": \"Map.png\", \"Path\": \"t.json\"}]}",
                  "pack DIR/t.json -o DIR/o.tvf",
                  "test.Tasks[0].PictureFile: \"map.png\" is not among the test's Files"},
        ErrorCase{"MediaNotEmbedded", "{\"Tasks\": [{\"Kind\": 1}, {\"MediaFile\": \"a.mp3\"}]}",
                  "pack DIR/t.json -o DIR/o.tvf",
                  "test.Tasks[1].MediaFile: \"a.mp3\" is not among the test's Files"},
        ErrorCase{"MissingFile", "{\"Files\": [{\"Name\": \"absent.png\"}]}",
                  "pack DIR/t.json -o DIR/o.tvf", "absent.png"},
        ErrorCase{"FolderInName", "{\"Files\": [{\"Name\": \"../t.json\", \"Path\": \"t.json\"}]}",
                  "pack DIR/t.json -o DIR/o.tvf", "not a plain file name"},
        ErrorCase{"NumberCount", "{\"Tasks\": [{\"Kind\": 6, \"NumberCount\": 6}]}",
                  "pack DIR/t.json -o DIR/o.tvf", "NumberCount: 1 to 5"},
        ErrorCase{"NotATest", "", "dump DIR/junk.tvf", "junk.tvf: not a test file"},
        ErrorCase{"NoSuchTest", "", "dump DIR/absent.tvf", "no such file"},
        ErrorCase{"UnknownCommand", "", "frobnicate", "unknown command"}),
    testing::CaseName);

TEST_F(TvfTest, PasswordProtectedTestNeedsTheRightPassword) {
    // A test whose only setting is an open password.
    std::ofstream(m_dir + "t.json") << R"({"OpenPassword": "Секрет"})";
    ASSERT_EQ(Shell(Tool() + " pack " + m_dir + "t.json -o " + m_dir + "t.tvf").Status, 0);
    const ShellRun none = Shell(Tool() + " dump " + m_dir + "t.tvf 2>&1");
    // Without --password the dump fails and mentions the option.
    EXPECT_NE(none.Status, 0);
    EXPECT_NE(none.Out.find("--password"), std::string::npos);
    const ShellRun wrong = Shell(Tool() + " dump " + m_dir + "t.tvf --password нет 2>&1");
    EXPECT_NE(wrong.Status, 0);
    EXPECT_NE(wrong.Out.find("t.tvf: wrong password"), std::string::npos);
    EXPECT_EQ(Shell(Tool() + " dump " + m_dir + "t.tvf --password Секрет").Status, 0);
}

TEST_F(TvfTest, ATestCutShortIsNamedWithTheByteItEndsAt) {
    std::ofstream(m_dir + "t.json") << R"({"Title": "Тест", "Tasks": [{"Kind": 1}]})";
    ASSERT_EQ(Shell(Tool() + " pack " + m_dir + "t.json -o " + m_dir + "t.tvf").Status, 0);
    // The file is cut to 40 bytes, and the error must name byte 40 as the place where it ends.
    std::filesystem::resize_file(m_dir + "t.tvf", 40);
    const ShellRun cut = Shell(Tool() + " dump " + m_dir + "t.tvf 2>&1");
    EXPECT_NE(cut.Status, 0);
    EXPECT_NE(cut.Out.find("t.tvf: truncated at byte 40: the file ends in "), std::string::npos)
        << cut.Out;
}

} // namespace
} // namespace tevrix
