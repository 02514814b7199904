// SPDX-License-Identifier: GPL-3.0-or-later
// `tvf import` of small banks, one per kind of question a bank holds: the
// test it writes is run by `tvf simulate` with the right and a wrong answer
// and must judge them as the bank meant; `tvf export` then `tvf import`
// gives back the same tasks.
#include "model/TestLoader.h"
#include "platform/Files.h"
#include "richtext/RichToPlain.h"
#include "support/CaseNames.h"
#include "support/TempFolder.h"
#include "support/ToolRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tevrix {
namespace {

using testing::CaseName;

// One small bank and what importing it must give: the task's kind, one answer the test must count
// right and one it must count wrong.
struct ImportCase {
    const char* Name;
    const char* Bank;
    TaskKind Kind;
    const char* Right; // the script's answer value (docs/simulate.md)
    // Right and Wrong are pasted unquoted as the script's "value", so they must already be JSON,
    // such as "1", "[1, 2]" or "\"Paris\"". A Right of "ORDER" is replaced in the test by answers
    // worked out from the stored variants.
    const char* Wrong;
    // The empty default matches any output, since find("") returns 0.
    const char* Report = ""; // a part of the report line the import prints
};

// The banks are GIFT text, Moodle XML and Aiken. "3.14:0.01" accepts 3.13 to 3.15, so 3.145 is
// right and 3.2 wrong. Answers 1 and 2, each with tolerance 1, together cover 0 to 3, so 2.5 is
// right and 3.5 wrong. " москва " and " москва-СИТИ " differ in case and spacing from the bank yet
// count as right. "Мск", worth 50 % in its bank, counts as wrong. True is choice 1 and false is
// choice 2, as both MoodleTrue and GiftFalse expect.
const ImportCase kCases[] = {
    {"GiftOneRightChoice", "Столица Франции? {=Париж ~Лион ~Марсель}", TaskKind::tkSingleChoice,
     "1", "2"},
    {"MoodleChoiceBelowFullIsWrong",
     R"(<?xml version="1.0"?><quiz><question type="multichoice"><name><text>q</text></name>
        <questiontext format="html"><text><![CDATA[<p>Выберите <b>лучший</b> ответ</p>]]></text></questiontext>
        <single>true</single>
        <answer fraction="100"><text>верный</text></answer>
        <answer fraction="50"><text>почти</text><feedback><text>близко</text></feedback></answer>
        <answer fraction="0"><text>нет</text></answer></question></quiz>)",
     TaskKind::tkSingleChoice, "1", "2",
     "lost: answers weighted below 100 % count as wrong; the feedback of each answer is not kept"},
    {"GiftCheckBoxes", "Чётные числа? {~%50%2 ~%50%4 ~%-100%5}", TaskKind::tkMultipleChoice,
     "[1, 2]", "[1]", "negative weights are not kept"},
    {"GiftMissingWord", "Два плюс {=два ~три} будет четыре.", TaskKind::tkSingleChoice, "1", "2",
     "the missing word shown as \"_____\""},
    {"GiftFalse", "Солнце вращается вокруг Земли.{F}", TaskKind::tkSingleChoice, "2", "1"},
    {"MoodleTrue",
     R"(<quiz><question type="truefalse"><questiontext><text>Вода мокрая</text></questiontext>
        <answer fraction="100"><text>true</text></answer><answer fraction="0"><text>false</text></answer>
        </question></quiz>)",
     TaskKind::tkSingleChoice, "1", "2"},
    {"GiftMatching", "Сопоставьте {=Кошка -> мяу =Собака -> гав =Корова -> му}",
     TaskKind::tkMatching, "[1, 2, 3]", "[2, 1, 3]"},
    {"MoodleMatchingWithDistractor",
     R"(<quiz><question type="matching"><questiontext><text>Столицы</text></questiontext>
        <subquestion><text>Франция</text><answer><text>Париж</text></answer></subquestion>
        <subquestion><text>Италия</text><answer><text>Рим</text></answer></subquestion>
        <subquestion><text></text><answer><text>Берлин</text></answer></subquestion>
        </question></quiz>)",
     TaskKind::tkMatching, "[1, 2]", "[3, 2]"},
    {"MoodleOrdering",
     R"(<quiz><question type="ordering"><questiontext><text>По возрастанию</text></questiontext>
        <gradingtype>RELATIVE_NEXT_EXCLUDE_LAST</gradingtype>
        <answer fraction="1"><text>один</text></answer><answer fraction="2"><text>два</text></answer>
        <answer fraction="3"><text>три</text></answer><answer fraction="4"><text>четыре</text></answer>
        </question></quiz>)",
     TaskKind::tkOrdering, "ORDER", "REVERSED", "graded by the absolute position"},
    {"GiftShortAnswer", "Столица России? {=Москва =Moscow}", TaskKind::tkTextInput, "\" москва \"",
     "\"Питер\""},
    {"MoodleShortWildcardCaseless",
     R"(<quiz><question type="shortanswer"><questiontext><text>Город?</text></questiontext>
        <usecase>0</usecase><answer fraction="100"><text>Москва*</text></answer>
        <answer fraction="50"><text>Мск</text></answer></question></quiz>)",
     TaskKind::tkTextInput, "\" москва-СИТИ \"", "\"Мск\"", "partly right answers are not kept"},
    {"MoodleShortCaseSensitive",
     R"(<quiz><question type="shortanswer"><questiontext><text>Capital?</text></questiontext>
        <usecase>1</usecase><answer fraction="100"><text>Paris</text></answer></question></quiz>)",
     TaskKind::tkTextInput, "\"Paris\"", "\"paris\""},
    {"GiftNumberWithTolerance", "Число пи? {#3.14:0.01}", TaskKind::tkNumberInput, "[\"3.145\"]",
     "[\"3.2\"]"},
    {"MoodleNumbersFormingOneRange",
     R"(<quiz><question type="numerical"><questiontext><text>От 0 до 3</text></questiontext>
        <answer fraction="100"><text>1</text><tolerance>1</tolerance></answer>
        <answer fraction="100"><text>2</text><tolerance>1</tolerance></answer>
        <units><unit><multiplier>1</multiplier><unit_name>м</unit_name></unit></units>
        </question></quiz>)",
     TaskKind::tkNumberInput, "[\"2.5\"]", "[\"3.5\"]", "units are not kept"},
    {"GiftDescriptionThenQuestion", "Прочтите текст.\n\nВопрос? {=да ~нет}",
     TaskKind::tkSingleChoice, "1", "2", "the introduction of the question that follows"},
    {"Aiken", "Сколько ног у паука?\nA. Шесть\nB. Восемь\nC. Десять\nANSWER: B\n",
     TaskKind::tkSingleChoice, "2", "3"},
};

class TvfImportTest : public ::testing::TestWithParam<ImportCase> {
protected:
    // Each test gets an empty station folder, which simulate's --station option takes for its
    // configuration and result files.
    void SetUp() override { std::filesystem::create_directory(m_dir + "station"); }

    // The bank is written in binary mode so its bytes reach the tool unchanged. Each call
    // overwrites bank.txt and test.tvf, and 2>&1 puts the report and any errors together in Out.
    ShellRun Import(const std::string& bank, const std::string& options = "") {
        std::ofstream(m_dir + "bank.txt", std::ios::binary) << bank;
        return Shell(Tool() + " import " + m_dir + "bank.txt -o " + m_dir + "test.tvf " + options +
                     " 2>&1");
    }

    // The number of right tasks of one run that gives `value`.
    int RightWith(const std::string& value) {
        // A script with one answer step. The value is spliced in raw, so a string must bring its
        // own quotes, and run.json is rewritten on each call.
        std::ofstream(m_dir + "run.json")
            << R"({"name": "Иванов Иван", "group": "10 А", "steps": [{"action": "answer", "value": )"
            << value << "}]}";
        const ShellRun run = Shell(Tool() + " simulate " + m_dir + "test.tvf --script " + m_dir +
                                   "run.json --station " + m_dir + "station 2>&1");
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failure here is also reported through the result below.
        EXPECT_EQ(run.Status, 0) << run.Out;
        const size_t at = run.Out.find("right: ");
        EXPECT_NE(at, std::string::npos) << run.Out;
        // stoi reads the digits after "right: ", so output such as "right: 1 ..." gives 1. With no
        // such text the helper returns -1, which matches neither the 1 nor the 0 the test expects.
        return at == std::string::npos ? -1 : std::stoi(run.Out.substr(at + 7));
    }

    // An ordering's answer: per variant as stored, its place in the bank.
    static std::string OrderingAnswer(const TTask& task, bool reversed) {
        // The answers of the MoodleOrdering bank in their intended order; this helper serves only
        // that case.
        const std::vector<std::string> bank = {"один", "два", "три", "четыре"};
        std::string value = "[";
        for (int i = 0; i < task.VariantCount(); ++i) {
            // place is the variant's 0-based index in bank, or 4 when the variant is not there. If
            // the variants are stored as [три, один, четыре, два], the places are 2, 0, 3, 1. That
            // gives the right answer "[3, 1, 4, 2]" and, since reversed uses 4 − place, the wrong
            // answer "[2, 4, 1, 3]".
            const auto place =
                std::find(bank.begin(), bank.end(), RichToPlain(task.Variants[i])) - bank.begin();
            value += (i ? ", " : "") +
                     std::to_string(reversed ? static_cast<long>(bank.size()) - place : place + 1);
        }
        return value + "]";
    }

    // m_folder is declared first, so it already exists when m_dir is set from its path. File names
    // are appended to m_dir directly, as in m_dir + "bank.txt".
    testing::TempFolder m_folder;
    const std::string m_dir = m_folder.Path();
};

TEST_P(TvfImportTest, JudgesAsTheBankMeant) {
    const ImportCase& c = GetParam();
    // With --report the import prints report lines, and the case's Report text must be found among
    // them.
    const ShellRun import = Import(c.Bank, "--report");
    ASSERT_EQ(import.Status, 0) << import.Out;
    EXPECT_NE(import.Out.find(c.Report), std::string::npos) << import.Out;
    // The written test is read back by the library's own loader, not by the tool.
    const LoadTestOutcome loaded = LoadTest(m_dir + "test.tvf", nullptr, {});
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    ASSERT_EQ(loaded.Tasks.size(), 1u);
    const TTask& task = loaded.Tasks[0];
    EXPECT_EQ(task.Kind, c.Kind);
    std::string right = c.Right;
    std::string wrong = c.Wrong;
    // For the ordering case, the right answer gives each variant its place in the bank and the
    // wrong answer gives the reverse, both built from the order the file stores.
    if (right == "ORDER") {
        right = OrderingAnswer(task, false);
        wrong = OrderingAnswer(task, true);
        // Had the file kept the bank's order, the right answer would be "[1, 2, 3, 4]", meaning
        // the order shown on screen would already be the correct one.
        EXPECT_NE(right, "[1, 2, 3, 4]") << "the right order is not shown as it is";
    }
    // A run with the right answer must score one right task, and a run with the wrong answer none.
    EXPECT_EQ(RightWith(right), 1) << right;
    EXPECT_EQ(RightWith(wrong), 0) << wrong;
}

// Every bank, GIFT and Aiken included, is exported to Moodle XML and then imported again. The
// tasks must compare equal to those of the first import, and on a failure the exported XML is
// printed.
TEST_P(TvfImportTest, ExportThenImportGivesTheSameTasks) {
    const ImportCase& c = GetParam();
    ASSERT_EQ(Import(c.Bank).Status, 0);
    const LoadTestOutcome first = LoadTest(m_dir + "test.tvf", nullptr, {});
    ASSERT_EQ(first.Status, LoadTestStatus::Loaded);
    const ShellRun exported =
        Shell(Tool() + " export " + m_dir + "test.tvf -o " + m_dir + "bank.xml 2>&1");
    ASSERT_EQ(exported.Status, 0) << exported.Out;
    const ShellRun again =
        Shell(Tool() + " import " + m_dir + "bank.xml -o " + m_dir + "again.tvf 2>&1");
    ASSERT_EQ(again.Status, 0) << again.Out;
    const LoadTestOutcome second = LoadTest(m_dir + "again.tvf", nullptr, {});
    ASSERT_EQ(second.Status, LoadTestStatus::Loaded);
    const std::vector<uint8_t> xml = ReadFileBytes(m_dir + "bank.xml");
    EXPECT_EQ(second.Tasks, first.Tasks) << std::string(xml.begin(), xml.end());
}

INSTANTIATE_TEST_SUITE_P(Banks, TvfImportTest, ::testing::ValuesIn(kCases), CaseName);

// Tests of single imports, without a station or a simulated run; Import works as it does in
// TvfImportTest.
class TvfImportRunTest : public ::testing::Test {
protected:
    ShellRun Import(const std::string& bank, const std::string& options = "") {
        std::ofstream(m_dir + "bank.txt", std::ios::binary) << bank;
        return Shell(Tool() + " import " + m_dir + "bank.txt -o " + m_dir + "test.tvf " + options +
                     " 2>&1");
    }
    // Refused imports are checked through this: they must leave no test.tvf behind.
    bool Written() const { return std::filesystem::exists(m_dir + "test.tvf"); }

    testing::TempFolder m_folder;
    const std::string m_dir = m_folder.Path();
};

TEST_F(TvfImportRunTest, NotABankWritesNothing) {
    // Text with no question in it fails with status 1, as other unusable input does.
    const ShellRun run = Import("Просто текст без вопросов.\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("not a question bank"), std::string::npos) << run.Out;
    EXPECT_FALSE(Written());
}

TEST_F(TvfImportRunTest, NothingImportableWritesNothingAndSaysWhy) {
    // An essay question, then a question whose brace never closes. Each is reported with its own
    // line number, 1 and 3, counting the blank line between them, and both are named, not only the
    // first.
    const ShellRun run = Import("::Эссе::Опишите лето {}\n\n::Сломан::Вопрос {=a ~b\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("line 1 \"Эссе\": refused: \"essay\" questions"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("line 3: not read: the answers' brace \"{\" is never closed"),
              std::string::npos)
        << run.Out;
    // Since neither question could be imported, no file is written.
    EXPECT_FALSE(Written());
}

TEST_F(TvfImportRunTest, XmlWithoutQuizIsRefused) {
    const ShellRun run = Import("<?xml version=\"1.0\"?><html><body/></html>");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("not a Moodle XML question bank"), std::string::npos) << run.Out;
    EXPECT_FALSE(Written());
}

TEST_F(TvfImportRunTest, SettingsTitleAndPasswordApply) {
    // The settings file sets test fields that the bank cannot carry; the title and the password
    // come from the options.
    std::ofstream(m_dir + "settings.json")
        << R"({"TestTimeLimit": 600, "WholeAnswerOnly": false, "ShowCorrectAnswer": true})";
    const ShellRun run =
        Import("$CATEGORY: $course$/top/Алгебра\n\nВопрос? {=да ~нет}\n",
               "--settings " + m_dir + "settings.json --title Проба --password пароль");
    ASSERT_EQ(run.Status, 0) << run.Out;
    // The test was written with a password, so it is loaded with a callback that gives that
    // password.
    const LoadTestOutcome loaded =
        LoadTest(m_dir + "test.tvf", nullptr, [] { return std::string("пароль"); });
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    EXPECT_EQ(loaded.Test->Title, "Проба");
    EXPECT_EQ(loaded.Test->TestTimeLimit, 600);
    EXPECT_FALSE(loaded.Test->WholeAnswerOnly);
    EXPECT_TRUE(loaded.Test->ShowCorrectAnswer);
    // The $CATEGORY line makes a second theme named after the last part of its path, Алгебра.
    // Themes[0] is another theme this test does not name, and the task is linked to Алгебра by its
    // key.
    ASSERT_EQ(loaded.Test->Themes.size(), 2u);
    EXPECT_EQ(loaded.Test->Themes[1].Name, "Алгебра");
    EXPECT_EQ(loaded.Tasks.at(0).ThemeKey, loaded.Test->Themes[1].Key);
    // The imported test gets a UId of 38 characters.
    EXPECT_EQ(loaded.Test->UId.size(), 38u);
}

TEST_F(TvfImportRunTest, SettingsMayNotBringTasks) {
    // Tasks is refused even as an empty list, since tasks come only from the bank.
    std::ofstream(m_dir + "settings.json") << R"({"Tasks": []})";
    const ShellRun run = Import("Вопрос? {=да ~нет}\n", "--settings " + m_dir + "settings.json");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("\"Tasks\" comes from the bank"), std::string::npos) << run.Out;
    EXPECT_FALSE(Written());
}

TEST_F(TvfImportRunTest, RichTextsPicturesAndThemesSurviveExportAndImport) {
    const std::string png = "iVBORw0KGgpyZXN0"; // a PNG signature and "rest"
    // "GIF89a", a size of 2 × 1 and "rest": a picture file the loader can measure.
    const std::string gif = "R0lGODlhAgABAHJlc3Q=";
    // One Moodle XML bank with a category, a description and a multichoice question that uses
    // formatting, lists, a table, two embedded pictures, general feedback and a grade.
    const ShellRun run = Import(
        "<quiz><question type=\"category\"><category><text>$course$/top/Τμήμα</text></category>"
        "</question><question type=\"description\"><questiontext format=\"html\"><text>"
        "<![CDATA[<p>Читайте <i>внимательно</i></p>]]></text></questiontext></question>"
        "<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA["
        "<p style=\"text-align: center\">H<sub>2</sub>O, <b>Ελλάδα</b> 中文<br>строка</p>"
        "<ul><li>один</li><li>два</li></ul><ol><li>первый</li></ol>"
        "<table border=\"1\"><tr><td>a</td><td>b</td></tr></table>"
        "<p><img src=\"@@PLUGINFILE@@/p.png\" width=\"20\" height=\"10\">"
        "<img src=\"@@PLUGINFILE@@/g.gif\"></p>]]></text>"
        "<file name=\"p.png\" encoding=\"base64\">" +
        png +
        "</file>"
        "<file name=\"g.gif\" encoding=\"base64\">" +
        gif +
        "</file></questiontext>"
        "<generalfeedback format=\"html\"><text><![CDATA[<b>Потому что</b>]]></text>"
        "</generalfeedback><defaultgrade>3</defaultgrade><single>false</single>"
        "<answer fraction=\"100\"><text><![CDATA[x<sup>2</sup>]]></text></answer>"
        "<answer fraction=\"-100\"><text>y</text></answer></question></quiz>");
    ASSERT_EQ(run.Status, 0) << run.Out;
    const LoadTestOutcome first = LoadTest(m_dir + "test.tvf", nullptr, {});
    ASSERT_EQ(first.Status, LoadTestStatus::Loaded);
    ASSERT_EQ(first.Tasks.size(), 1u);
    const TTask& task = first.Tasks[0];
    EXPECT_TRUE(task.Question.IsRtf());
    // No '?' in the RTF bytes means every character, Greek and Chinese included, was kept rather
    // than replaced.
    EXPECT_EQ(task.Question.Bytes.find('?'), std::string::npos);
    // As plain text, subscripts lose their formatting, list items become a bullet or "1." followed
    // by a tab, and table cells are joined by tabs.
    EXPECT_EQ(RichToPlain(task.Question),
              "H2O, Ελλάδα 中文\nстрока\n\u2022\tодин\n\u2022\tдва\n1.\tпервый\na\tb");
    // The task's picture is the GIF, stored under the name picture1.gif, not the PNG that comes
    // first in the text.
    EXPECT_EQ(task.PictureFile, "picture1.gif");
    // The description question before it becomes this task's introduction, and the general
    // feedback becomes its explanation.
    EXPECT_EQ(RichToPlain(task.Introduction), "Читайте внимательно");
    EXPECT_EQ(RichToPlain(task.Explanation), "Потому что");
    // defaultgrade 3 becomes 3 points.
    EXPECT_EQ(task.Points, 3);
    // A theme's name is Windows-1251 text: what it cannot hold is named.
    EXPECT_EQ(first.Test->Themes.at(1).Name, "?????");
    // The report names the category whose name lost characters, spelled as it was in the bank.
    EXPECT_NE(run.Out.find("category \"Τμήμα\": the theme's name keeps \"?\" for characters "
                           "Windows-1251 cannot store"),
              std::string::npos)
        << run.Out;

    // Export followed by import must give the same tasks and the same embedded file names.
    ASSERT_EQ(Shell(Tool() + " export " + m_dir + "test.tvf -o " + m_dir + "bank.xml").Status, 0);
    ASSERT_EQ(Shell(Tool() + " import " + m_dir + "bank.xml -o " + m_dir + "again.tvf").Status, 0);
    const LoadTestOutcome second = LoadTest(m_dir + "again.tvf", nullptr, {});
    ASSERT_EQ(second.Status, LoadTestStatus::Loaded);
    EXPECT_EQ(second.Tasks, first.Tasks);
    EXPECT_EQ(second.FileNames, first.FileNames);
}

TEST_F(TvfImportRunTest, ABankInWindows1251IsReadAsSuch) {
    // "Вопрос? {=да ~нет}" saved in the Russian code page.
    const ShellRun run = Import("\xC2\xEE\xEF\xF0\xEE\xF1? {=\xE4\xE0 ~\xED\xE5\xF2}\n");
    ASSERT_EQ(run.Status, 0) << run.Out;
    // The bytes are not valid UTF-8, so the import says it reads them as Windows-1251; the
    // question and the first variant then load as the text the comment above gives.
    EXPECT_NE(run.Out.find("is not UTF-8: read as Windows-1251"), std::string::npos) << run.Out;
    const LoadTestOutcome loaded = LoadTest(m_dir + "test.tvf", nullptr, {});
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    EXPECT_EQ(RichToPlain(loaded.Tasks.at(0).Question), "Вопрос?");
    EXPECT_EQ(RichToPlain(loaded.Tasks.at(0).Variants[0]), "да");
}

TEST_F(TvfImportRunTest, ExportOfNothingMoodleHoldsWritesNothing) {
    // A single task of kind 9 with a Word, which the export cannot write.
    std::ofstream(m_dir + "t.json") << R"({"Tasks": [{"Kind": 9, "Word": "КОТ"}]})";
    ASSERT_EQ(Shell(Tool() + " pack " + m_dir + "t.json -o " + m_dir + "t.tvf").Status, 0);
    const ShellRun run = Shell(Tool() + " export " + m_dir + "t.tvf -o " + m_dir + "b.xml 2>&1");
    // With nothing left to export, the command fails with status 1, names the task and the reason,
    // and writes no file.
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("task 1: not written: composing a word"), std::string::npos) << run.Out;
    EXPECT_FALSE(std::filesystem::exists(m_dir + "b.xml"));
}

TEST_F(TvfImportRunTest, UnknownFormatIsAUsageError) {
    // An unknown --format is a mistake in the command line, so the status is 2, not 1.
    const ShellRun run = Import("Вопрос? {=да ~нет}\n", "--format docx");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Out.find("unknown format \"docx\""), std::string::npos) << run.Out;
}

} // namespace
} // namespace tevrix
