// SPDX-License-Identifier: GPL-3.0-or-later
// Tasks written as Moodle XML: what each kind becomes, and the tasks no
// Moodle type judges the same, named and left out.
#include "bank/BankImport.h"
#include "bank/MoodleXmlReader.h"
#include "bank/MoodleXmlWriter.h"
#include "support/TaskBuilders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using namespace tevrix::testing;

// A task the import can take back: it has a question.
TTask Asked(TTask task) {
    task.Question.Bytes = "Q";
    return task;
}

// Note the argument order: this takes regExp before caseSensitive, while TextTask takes them the
// other way round.
TTask TextInput(const std::string& answers, bool regExp, bool caseSensitive = false) {
    return Asked(TextTask(answers, caseSensitive, regExp));
}

class MoodleXmlWriterTest : public ::testing::Test {
protected:
    std::string Write(const TTaskList& tasks) {
        // Notes are cleared on each call, so a test sees only the notes of its latest Write.
        m_notes.clear();
        return WriteMoodleXml(m_test, tasks, m_folder.Path(), m_notes);
    }

    TempFolder m_folder;
    // m_folder is declared first, so it is constructed before m_test reads its path.
    TTest m_test{m_folder.Path()};
    std::vector<ExportNote> m_notes;
};

TEST_F(MoodleXmlWriterTest, NamesTheTasksNoMoodleTypeHolds) {
    TTask point;
    point.Kind = TaskKind::tkPointOnImage;
    TTask word;
    word.Kind = TaskKind::tkComposeWord;
    // Two ranges make a task that asks for several numbers.
    TTask numbers = NumberTask({{1, 2}, {3, 4}}, true);
    // Two variants marked 1 give two right answers, which a one-choice question cannot hold.
    TTask choice = VariantTask(TaskKind::tkSingleChoice, {1, 1, 0});
    TTask picture = VariantTask(TaskKind::tkMultipleChoice, {1, 0});
    picture.PictureFile = "../outside.png";
    picture.Prompt.Bytes = "hint";
    // Note indices count from 1: the true-or-false task at index 0 is note 1. Only the last task
    // is written, with two losses, so the XML holds one question.
    const std::string xml = Write({VariantTask(TaskKind::tkTrueFalse, {1, 2}), point, word, numbers,
                                   choice, TextInput("[a-z]+", true), picture});
    std::vector<std::pair<size_t, std::string>> notes;
    for (const ExportNote& note : m_notes)
        notes.emplace_back(note.Task, (note.Written ? "lost: " : "not written: ") + note.Text);
    const std::vector<std::pair<size_t, std::string>> expected = {
        {1, "not written: true or false per variant: no Moodle type judges it the same"},
        {2, "not written: a point on a picture: no Moodle type judges it the same"},
        {3, "not written: composing a word: no Moodle type judges it the same"},
        {4, "not written: several numbers: no Moodle type asks for them"},
        {5, "not written: a one-choice task with 2 right variants"},
        {6, "not written: the regular expression \"[a-z]+\" has no Moodle form"},
        {7, "lost: the picture \"../outside.png\" is no plain file name"},
        {7, "lost: the prompt is not kept"},
    };
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(ReadMoodleXml(xml).Questions.size(), 1u);
}

TEST_F(MoodleXmlWriterTest, TextAnswersKeepTheirStarsAndCase) {
    const std::string xml =
        Write({TextInput("a*b\r\nc", false, true), TextInput("(?i)^Mo.*w$\r\n(?i)^x\\*y$", true)});
    EXPECT_TRUE(m_notes.empty());
    const BankReading reading = ReadMoodleXml(xml);
    ASSERT_EQ(reading.Questions.size(), 2u);
    EXPECT_TRUE(reading.Questions[0].CaseSensitive);
    EXPECT_EQ(reading.Questions[0].Answers.at(0).Text.Content, "a\\*b");
    EXPECT_FALSE(reading.Questions[1].CaseSensitive);
    EXPECT_EQ(reading.Questions[1].Answers.at(0).Text.Content, "Mo*w");
    EXPECT_EQ(reading.Questions[1].Answers.at(1).Text.Content, "x\\*y");
    // And back: the same answers at the station.
    const BankImport imported = ImportQuestions(reading);
    ASSERT_EQ(imported.Tasks.size(), 2u);
    EXPECT_EQ(imported.Tasks[0].TextAnswers, "a*b\r\nc");
    EXPECT_TRUE(imported.Tasks[0].TextCaseSensitive);
    EXPECT_EQ(imported.Tasks[1].TextAnswers, "(?i)^Mo.*w$\r\n(?i)^x\\*y$");
}

TEST_F(MoodleXmlWriterTest, ARangeComesBackExactly) {
    // The range is compared as doubles with ==, so any rounding on the way out or back in fails
    // the test.
    const std::string xml = Write({Asked(NumberTask({{0.1, 0.7}}, true))});
    const BankImport imported = ImportQuestions(ReadMoodleXml(xml));
    ASSERT_EQ(imported.Tasks.size(), 1u);
    EXPECT_EQ(imported.Tasks[0].NumberRanges[0], (TNumberRange{0.1, 0.7}));
}

} // namespace
} // namespace tevrix
