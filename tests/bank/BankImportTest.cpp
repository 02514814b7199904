// SPDX-License-Identifier: GPL-3.0-or-later
// What each question of a bank becomes: the questions no kind judges the
// same are refused with the reason, and every nuance lost is named.
#include "bank/BankImport.h"
#include "bank/GiftReader.h"
#include "bank/MoodleXmlReader.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using testing::CaseName;

struct MappingCase {
    const char* Name;
    const char* Bank; // GIFT, or Moodle XML when it starts with '<'
    const char* Line; // the report line of its one question
};

// Builds a GIFT answer list whose first answer alone is right. Answers(3) is "=a0 ~a1 ~a2", and
// any count below 2 gives just "=a0".
std::string Answers(int count) {
    std::string answers = "=a0";
    for (int i = 1; i < count; ++i)
        answers += " ~a" + std::to_string(i);
    return answers;
}

// Kept as a std::string at namespace scope so that the pointer kCases holds from c_str() stays
// valid for the whole run.
const std::string kElevenAnswers = "Q? {" + Answers(11) + "}";

// Each Line is matched only as a prefix of the report line (see the check below), so a row states
// just the start of what it expects. ShortWildcard and FractionalGrade are imported, with the
// grade 2.5 rounded to 3. All the other rows are refused. In MatchingElevenAnswers the eleventh
// pair, whose left side is empty, still counts towards the limit.
const MappingCase kCases[] = {
    {"SeveralFullyRight", "Q? {=a =b ~c}",
     "line 1: refused: 2 answers are fully right; a one-choice task accepts exactly one"},
    {"NoneRightInCheckBoxes", "Q? {~%0%a ~%-50%b}", "line 1: refused: no answer is right"},
    {"ElevenAnswers", kElevenAnswers.c_str(),
     "line 1: refused: 11 answers: the station shows at most 10"},
    {"Essay", "Q {}", "line 1: refused: \"essay\" questions have no kind at the station"},
    {"ShortBeyondWindows1251", "Q? {=中文}",
     "line 1: refused: the answer \"中文\" holds characters Windows-1251 cannot store"},
    {"ShortWildcard", "Q? {=a*b =c}", "line 1: text input"},
    {"NumbersApart", "Q? {#=1:0.5 =5:0.5}",
     "line 1: refused: the right values do not form one range"},
    {"NumberAnyValue",
     "<quiz><question type=\"numerical\"><questiontext><text>Q</text></questiontext>"
     "<answer fraction=\"100\"><text>*</text></answer></question></quiz>",
     "line 1: refused: a right answer accepts any number"},
    {"DragAndDropIntoText",
     "<quiz><question "
     "type=\"ddwtos\"><questiontext><text>Q</text></questiontext></question></quiz>",
     "line 1: refused: \"ddwtos\" (missing words chosen from lists) has no kind at the station"},
    {"Cloze",
     "<quiz><question type=\"cloze\"><questiontext><text>Q</text></questiontext></question></quiz>",
     "line 1: refused: \"cloze\" questions have no kind"},
    {"DescriptionAtTheEnd", "Only words", "line 1: refused: no question follows the description"},
    {"FractionalGrade",
     "<quiz><question type=\"shortanswer\"><questiontext><text>Q</text></questiontext>"
     "<defaultgrade>2.5</defaultgrade><answer fraction=\"100\"><text>a</text></answer>"
     "</question></quiz>",
     "line 1: text input; lost: the grade 2.5 is rounded to 3 points"},
    {"MatchingElevenAnswers",
     "Q {=a->1 =b->2 =c->3 =d->4 =e->5 =f->6 =g->7 =h->8 =i->9 =j->10 =->11}",
     "line 1: refused: 11 answers to match: the station shows at most 10"},
};

class BankImportTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(BankImportTest, ReportsWhatTheQuestionBecame) {
    const std::string bank = GetParam().Bank;
    // The format is chosen by the first character alone. This relies on every Bank in kCases being
    // non-empty.
    const BankReading reading = bank[0] == '<' ? ReadMoodleXml(bank) : ReadGift(bank);
    const BankImport imported = ImportQuestions(reading);
    ASSERT_EQ(imported.Report.size(), 1u);
    const std::string line = ReportLine(imported.Report[0]);
    // substr clamps to the line's length, so a shorter line simply fails the comparison. The whole
    // line is printed on failure.
    EXPECT_EQ(line.substr(0, std::string(GetParam().Line).size()), GetParam().Line) << line;
    // A refused question adds no task, and an imported one adds exactly one.
    EXPECT_EQ(imported.Tasks.size(), imported.Report[0].Imported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Questions, BankImportTest, ::testing::ValuesIn(kCases), CaseName);

// Each GIFT answer with a wildcard becomes one case-insensitive regular expression anchored at
// both ends. '*' becomes ".*", a literal '.' is escaped, and an escaped "\*" stays a literal star.
// The answers are joined by CR LF.
TEST(BankImport, WildcardsBecomeAnchoredPatterns) {
    const BankImport imported = ImportQuestions(ReadGift("Q? {=Mo*w =a.b \\* c}"));
    ASSERT_EQ(imported.Tasks.size(), 1u);
    const TTask& task = imported.Tasks[0];
    EXPECT_TRUE(task.TextIsRegExp);
    EXPECT_EQ(task.TextAnswers, "(?i)^Mo.*w$\r\n(?i)^a\\.b \\* c$");
}

// Only the category "A" becomes a theme. "$course$/top" gives ThemeKey 0, meaning no theme. Going
// back to A reuses key 1 instead of adding a second theme. The description becomes the
// introduction of the question right after it only.
TEST(BankImport, CategoriesBecomeThemesAndDescriptionsIntroductions) {
    const BankImport imported = ImportQuestions(ReadGift("$CATEGORY: $course$/top/A\n"
                                                         "Read this.\n\n"
                                                         "Q1? {=a ~b}\n\n"
                                                         "$CATEGORY: $course$/top\n"
                                                         "Q2? {=a ~b}\n\n"
                                                         "$CATEGORY: $course$/top/A\n"
                                                         "Q3? {=a ~b}\n"));
    ASSERT_EQ(imported.Tasks.size(), 3u);
    ASSERT_EQ(imported.Themes.size(), 1u);
    EXPECT_EQ(imported.Themes[0].Name, "A");
    EXPECT_EQ(imported.Tasks[0].ThemeKey, 1);
    EXPECT_EQ(imported.Tasks[1].ThemeKey, 0);
    EXPECT_EQ(imported.Tasks[2].ThemeKey, 1);
    EXPECT_EQ(imported.Tasks[0].Introduction.Bytes, "Read this.");
    EXPECT_TRUE(imported.Tasks[1].Introduction.Empty());
}

TEST(BankImport, APictureTheTextCannotCarryBecomesTheTasksPicture) {
    const BankImport imported = ImportQuestions(
        ReadMoodleXml("<quiz><question type=\"shortanswer\"><questiontext format=\"html\">"
                      "<text><![CDATA[Q <img src=\"@@PLUGINFILE@@/cat.gif\">]]></text>"
                      "<file name=\"cat.gif\" encoding=\"base64\">R0lGODlh</file></questiontext>"
                      "<answer fraction=\"100\"><text>cat</text></answer></question></quiz>"));
    ASSERT_EQ(imported.Tasks.size(), 1u);
    EXPECT_EQ(imported.Tasks[0].PictureFile, "picture1.gif");
    ASSERT_EQ(imported.Files.size(), 1u);
    EXPECT_EQ(std::string(imported.Files[0].Content.begin(), imported.Files[0].Content.end()),
              "GIF89a");
    EXPECT_NE(ReportLine(imported.Report[0]).find("shown as the task's picture"),
              std::string::npos);
}

} // namespace
} // namespace tevrix
