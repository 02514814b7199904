// SPDX-License-Identifier: GPL-3.0-or-later
// The GIFT, Aiken and Moodle XML readers: what each question becomes in the
// common question model, and the problems they report with their lines.
#include "bank/AikenReader.h"
#include "bank/BankFormat.h"
#include "bank/GiftReader.h"
#include "bank/MoodleXmlReader.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using testing::CaseName;

// Single and MissingWord default to what most rows expect: one right answer, and answers at the
// end of the text.
struct GiftCase {
    const char* Name;
    const char* Text;
    BankQuestionType Type;
    size_t Answers; // answers, or pairs of a matching question
    bool Single = true;
    bool MissingWord = false;
};

// WeightsOnly has only partial weights, so Single is false. TrueWord has no entries in Answers.
// Short has every answer right, which makes it a short answer instead of a choice. MissingWord has
// its braces inside the text. BlankLineInBraces shows that a blank line inside braces does not end
// the question. EscapedBraces shows that "\{", "\}" and "\:" neither open answers nor end a title.
const GiftCase kGiftCases[] = {
    {"OneRight", "Q? {=a ~b ~c}", BankQuestionType::Choice, 3},
    {"WeightsOnly", "Q? {~%50%a ~%50%b ~%-100%c}", BankQuestionType::Choice, 3, false},
    {"TrueWord", "Q.{TRUE}", BankQuestionType::TrueFalse, 0},
    {"Short", "Q? {=a =%50%b}", BankQuestionType::ShortAnswer, 2},
    {"NumberTolerance", "Q? {#3.14:0.01}", BankQuestionType::Numerical, 1},
    {"NumberRange", "Q? {#1..5}", BankQuestionType::Numerical, 1},
    {"NumberAnswers", "Q? {# =2:0 =%50%2:1}", BankQuestionType::Numerical, 2},
    {"Matching", "Q {=a -> 1 =b -> 2 =c -> 3}", BankQuestionType::Matching, 3},
    {"MissingWord", "One {=two ~three} four.", BankQuestionType::Choice, 2, true, true},
    {"Essay", "Write {}", BankQuestionType::Other, 0},
    {"Description", "Just text", BankQuestionType::Description, 0},
    {"BlankLineInBraces", "Q? {\n=a\n\n~b\n}", BankQuestionType::Choice, 2},
    {"EscapedBraces", "Set \\{1\\} and a\\: b? {=yes ~no}", BankQuestionType::Choice, 2},
};

class GiftReaderTest : public ::testing::TestWithParam<GiftCase> {};

TEST_P(GiftReaderTest, ReadsTheQuestion) {
    const GiftCase& c = GetParam();
    const BankReading reading = ReadGift(std::string("// comment\n::Name::") + c.Text + "\n");
    // The message is streamed only when the assertion fails, that is, when Problems is not empty,
    // so Problems[0] exists there.
    ASSERT_TRUE(reading.Problems.empty()) << reading.Problems[0].Message;
    ASSERT_EQ(reading.Questions.size(), 1u);
    const BankQuestion& question = reading.Questions[0];
    EXPECT_EQ(question.Line, 2);
    EXPECT_EQ(question.Name, "Name");
    EXPECT_EQ(question.Type, c.Type);
    // For a matching question the count is of pairs, not answers.
    EXPECT_EQ(c.Type == BankQuestionType::Matching ? question.Pairs.size()
                                                   : question.Answers.size(),
              c.Answers);
    EXPECT_EQ(question.Single, c.Single);
    EXPECT_EQ(question.MissingWord, c.MissingWord);
}

INSTANTIATE_TEST_SUITE_P(Questions, GiftReaderTest, ::testing::ValuesIn(kGiftCases), CaseName);

// "#good" after an answer is that answer's feedback, and "####" opens the general feedback.
// "{#1..5}" is kept as its midpoint 3 with tolerance 2. Escaped braces lose their backslashes in
// the text.
TEST(GiftReader, KeepsValuesEscapesAndCategories) {
    const BankReading reading = ReadGift("$CATEGORY: $course$/top/A\n"
                                         "Set \\{1\\}? {=yes#good ~no ####Because.}\n"
                                         "\n"
                                         "Pi? {#3.14:0.01}\n"
                                         "\n"
                                         "Range? {#1..5}\n");
    ASSERT_EQ(reading.Questions.size(), 3u);
    const BankQuestion& first = reading.Questions[0];
    EXPECT_EQ(first.Category, "$course$/top/A");
    EXPECT_EQ(first.Text.Content, "Set {1}?");
    EXPECT_EQ(first.GeneralFeedback.Content, "Because.");
    EXPECT_TRUE(first.Answers[0].HasFeedback);
    EXPECT_EQ(first.Answers[0].Text.Content, "yes");
    EXPECT_EQ(reading.Questions[1].Answers[0].Text.Content, "3.14");
    EXPECT_DOUBLE_EQ(reading.Questions[1].Answers[0].Tolerance, 0.01);
    EXPECT_EQ(reading.Questions[2].Answers[0].Text.Content, "3");
    EXPECT_DOUBLE_EQ(reading.Questions[2].Answers[0].Tolerance, 2);
}

TEST(GiftReader, ReportsBrokenQuestionsWithTheirLinesAndReadsOn) {
    const BankReading reading = ReadGift("A? {=a ~b\n"
                                         "\n"
                                         "{=x ~y}\n"
                                         "\n"
                                         "B? {=a ~b}\n"
                                         "\n"
                                         "::Name Q? {=a}\n");
    ASSERT_EQ(reading.Problems.size(), 3u);
    EXPECT_EQ(reading.Problems[0].Line, 1);
    EXPECT_EQ(reading.Problems[0].Message, "the answers' brace \"{\" is never closed");
    EXPECT_EQ(reading.Problems[1].Line, 3);
    EXPECT_EQ(reading.Problems[1].Message, "answers without a question");
    EXPECT_EQ(reading.Problems[2].Line, 7);
    ASSERT_EQ(reading.Questions.size(), 1u);
    EXPECT_EQ(reading.Questions[0].Line, 5);
}

TEST(GiftReader, CategoryLineRightBeforeAQuestionEndsTheOneBefore) {
    const BankReading reading = ReadGift("A? {=a ~b}\n$CATEGORY: Two\nB? {=c ~d}\n");
    ASSERT_EQ(reading.Questions.size(), 2u);
    EXPECT_EQ(reading.Questions[0].Category, "");
    EXPECT_EQ(reading.Questions[1].Category, "Two");
    EXPECT_EQ(reading.Questions[1].Line, 3);
}

TEST(AikenReader, ReadsQuestionsAndNamesTheBrokenOnes) {
    const BankReading reading = ReadAiken("Сколько?\n"
                                          "A. Один\n"
                                          "B) Два\n"
                                          "ANSWER: B\n"
                                          "\n"
                                          "Без ответа\n"
                                          "A. да\n"
                                          "\n"
                                          "Не тот ответ\n"
                                          "A. да\n"
                                          "ANSWER: C\n"
                                          "ANSWER: A\n");
    ASSERT_EQ(reading.Questions.size(), 1u);
    const BankQuestion& question = reading.Questions[0];
    EXPECT_EQ(question.Line, 1);
    EXPECT_EQ(question.Text.Content, "Сколько?");
    ASSERT_EQ(question.Answers.size(), 2u);
    EXPECT_EQ(question.Answers[1].Text.Content, "Два");
    EXPECT_EQ(question.Answers[0].Fraction, 0);
    EXPECT_EQ(question.Answers[1].Fraction, 100);
    ASSERT_EQ(reading.Problems.size(), 3u);
    EXPECT_EQ(reading.Problems[0].Line, 6);
    EXPECT_EQ(reading.Problems[0].Message, "the question has no \"ANSWER:\" line");
    EXPECT_EQ(reading.Problems[1].Line, 9);
    EXPECT_EQ(reading.Problems[2].Line, 12);
    EXPECT_EQ(reading.Problems[2].Message, "an answer without a question");
}

// The category question sets Category for the questions after it and is not itself read as one, so
// two questions remain. Entities are decoded: "«Скорость»" is 20 bytes in UTF-8 (2 + 8 × 2 + 2).
// "2.0000000" is read as the grade 2. A file whose base64 is invalid is kept and marked Damaged.
// The essay is read with its SourceType, and refusing it is left to the import.
TEST(MoodleXmlReader, ReadsHtmlEntitiesFilesAndCategories) {
    const BankReading reading = ReadMoodleXml(R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
  <question type="category"><category><text>$course$/top/Физика</text></category></question>
  <question type="multichoice">
    <name><text>Q&nbsp;1</text></name>
    <questiontext format="html"><text>&laquo;Скорость&raquo; <![CDATA[<img src="@@PLUGINFILE@@/a%20b.png">]]></text>
      <file name="a b.png" path="/" encoding="base64">iVBORw0KGgo=</file>
      <file name="bad.png" path="/" encoding="base64">!!!</file></questiontext>
    <defaultgrade>2.0000000</defaultgrade>
    <single>false</single>
    <answer fraction="50"><text>a</text></answer>
    <answer fraction="-100"><text>b</text></answer>
  </question>
  <question type="essay"><questiontext><text>Essay</text></questiontext></question>
</quiz>)");
    ASSERT_EQ(reading.Questions.size(), 2u);
    const BankQuestion& question = reading.Questions[0];
    EXPECT_EQ(question.Line, 4);
    EXPECT_EQ(question.Category, "$course$/top/Физика");
    EXPECT_EQ(question.Name, "Q\u00A01");
    EXPECT_EQ(question.Text.Content.substr(0, 20), "\u00ABСкорость\u00BB");
    EXPECT_EQ(question.Type, BankQuestionType::Choice);
    EXPECT_FALSE(question.Single);
    EXPECT_EQ(question.Grade, 2);
    ASSERT_EQ(question.Text.Files.size(), 2u);
    EXPECT_EQ(question.Text.Files[0].Name, "a b.png");
    EXPECT_EQ(question.Text.Files[0].Content, "\x89PNG\r\n\x1A\n");
    EXPECT_TRUE(question.Text.Files[1].Damaged);
    EXPECT_EQ(question.Answers[1].Fraction, -100);
    EXPECT_EQ(reading.Questions[1].SourceType, "essay");
}

// When HTML is written as XML elements instead of CDATA, the inner markup is kept as written, and
// the entity "&lt;" stays undecoded.
TEST(MoodleXmlReader, HtmlWrittenAsElementsKeepsItsMarkup) {
    const BankReading reading = ReadMoodleXml(
        "<quiz><question type=\"description\"><questiontext format=\"html\">"
        "<text>a &lt; <p>b <b>c</b></p><br/></text></questiontext></question></quiz>");
    ASSERT_EQ(reading.Questions.size(), 1u);
    EXPECT_EQ(reading.Questions[0].Text.Content, "a &lt; <p>b <b>c</b></p><br/>");
}

// In the older form, the file takes the last part of the <image> path as its name, and the text
// gets an @@PLUGINFILE@@ reference to it, as in the newer form. The answer "false" carries
// fraction 100, so TrueIsRight is false.
TEST(MoodleXmlReader, TakesTheOldPictureForm) {
    const BankReading reading = ReadMoodleXml(
        "<quiz><question type=\"truefalse\"><questiontext><text>Q</text></questiontext>"
        "<image>pics/x.png</image><image_base64>iVBORw0KGgo=</image_base64>"
        "<answer fraction=\"0\"><text>true</text></answer>"
        "<answer fraction=\"100\"><text>false</text></answer></question></quiz>");
    ASSERT_EQ(reading.Questions.size(), 1u);
    const BankQuestion& question = reading.Questions[0];
    EXPECT_FALSE(question.TrueIsRight);
    ASSERT_EQ(question.Text.Files.size(), 1u);
    EXPECT_EQ(question.Text.Files[0].Name, "x.png");
    EXPECT_NE(question.Text.Content.find("@@PLUGINFILE@@/x.png"), std::string::npos);
}

// The quiz and question elements are never closed, HTML entities appear that XML does not define,
// and a bare '&' is present. The question and its answer are still read, with &nbsp; and &mdash;
// decoded.
TEST(MoodleXmlReader, RecoversFromMarkupThatIsNotWellFormed) {
    const BankReading reading =
        ReadMoodleXml("<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"shortanswer\">"
                      "<questiontext><text>Q&nbsp;&mdash; R & S</text></questiontext>"
                      "<answer fraction=\"100\"><text>a</text></answer>\n");
    ASSERT_EQ(reading.Questions.size(), 1u);
    EXPECT_EQ(reading.Questions[0].Text.Content, "Q\u00A0\u2014 R & S");
    ASSERT_EQ(reading.Questions[0].Answers.size(), 1u);
    EXPECT_EQ(reading.Questions[0].Answers[0].Text.Content, "a");
}

// A document whose root is not quiz throws BankFormatError, and so does text that is not XML at
// all.
TEST(MoodleXmlReader, RefusesWhatIsNoQuiz) {
    EXPECT_THROW(ReadMoodleXml("<html><body>no</body></html>"), BankFormatError);
    EXPECT_THROW(ReadMoodleXml("not xml at all"), BankFormatError);
}

struct DetectCase {
    const char* Name;
    const char* Text;
    // std::nullopt means that no format is recognised.
    std::optional<BankFormat> Format;
};

// A UTF-8 byte order mark and leading spaces are skipped before the markup. Aiken is recognised by
// its lettered answers and ANSWER line. GIFT is recognised by braces or by a $CATEGORY line alone.
// Prose with neither gives no format.
const DetectCase kDetectCases[] = {
    {"Xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?><quiz/>", BankFormat::MoodleXml},
    {"Quiz", "  <quiz></quiz>", BankFormat::MoodleXml},
    {"Aiken", "Q\nA. a\nB. b\nANSWER: A\n", BankFormat::Aiken},
    {"Gift", "Q {=a}", BankFormat::Gift},
    {"GiftCategoryOnly", "$CATEGORY: x\n", BankFormat::Gift},
    {"Prose", "Just a letter.\n", std::nullopt},
};

class DetectBankFormatTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectBankFormatTest, FindsTheFormat) {
    EXPECT_EQ(DetectBankFormat(GetParam().Text), GetParam().Format);
}

INSTANTIATE_TEST_SUITE_P(Contents, DetectBankFormatTest, ::testing::ValuesIn(kDetectCases),
                         CaseName);

} // namespace
} // namespace tevrix
