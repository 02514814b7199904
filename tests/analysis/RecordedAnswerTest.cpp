// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RecordedAnswer.h"
#include "rules/AnswerEvaluation.h"
#include "support/CaseNames.h"
#include "support/TaskBuilders.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using namespace testing;

// One answer text as the station records it, with its task and the verdict that judging it again
// must give.
struct RereadCase {
    TTask Task;
    std::string Text;
    bool AllRight;
    int RightParts;
    int WrongParts;
};

// Builds a TextLocale whose text function returns its input unchanged. Words such as "Да" then
// come back as written, and only the decimal separator varies.
TextLocale Untranslated(char separator) {
    return {[](std::string_view text) { return std::string(text); }, separator};
}

class RecordedAnswerReread : public ::testing::TestWithParam<RereadCase> {};

// An answer read back from its text and judged again gives the same text and
// the verdict the station gave.
TEST_P(RecordedAnswerReread, GivesTheSameTextAndVerdict) {
    const RereadCase& c = GetParam();
    // Read recovers the variant order, the answer and the decimal separator from the text.
    // EvaluateAnswer then rebuilds the text from them, closing the round trip.
    const RecordedAnswer recorded = RecordedAnswer::Read(c.Task, c.Text);
    const Evaluation again = EvaluateAnswer(c.Task, recorded.VariantOrder, recorded.Answer,
                                            Untranslated(recorded.DecimalSeparator));
    EXPECT_EQ(again.AnswerText, c.Text);
    EXPECT_EQ(again.AllRight, c.AllRight);
    EXPECT_EQ(again.RightParts, c.RightParts);
    EXPECT_EQ(again.WrongParts, c.WrongParts);
}

// RightParts and WrongParts stay 0 for single-answer kinds. For "1;2;" on variants {1, 0, 1, 0},
// each variant is a part: 1 chosen and 4 left are right, 2 chosen and 3 left are wrong, giving 2
// and 2. "b = 15;a = 9;" judges each value by its own label: b lies in 10..20, a lies outside
// 1..2. "7,5;" keeps its comma through the round trip. " москва " is accepted and keeps its
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordedAnswerReread,
    ::testing::Values(
        RereadCase{VariantTask(TaskKind::tkSingleChoice, {0, 1, 0}), "2", true, 0, 0},
        RereadCase{VariantTask(TaskKind::tkSingleChoice, {0, 1, 0}), "3", false, 0, 0},
        RereadCase{VariantTask(TaskKind::tkSingleChoice, {0, 1, 0}), "", false, 0, 0},
        RereadCase{VariantTask(TaskKind::tkMultipleChoice, {1, 0, 1, 0}), "1;2;", false, 2, 2},
        RereadCase{VariantTask(TaskKind::tkOrdering, {2, 1, 3}), "1-2;2-1;3-0;", false, 2, 1},
        RereadCase{MatchingTask({2, 1}, 2), "1-2;2-1;", true, 2, 0},
        RereadCase{VariantTask(TaskKind::tkTrueFalse, {1, 1, 2, 2}), "1-Да;2-;3-Нет;4-;", false, 2,
                   0},
        RereadCase{NumberTask({{1, 2}, {1, 5}}, false), "4;2;", true, 2, 0},
        RereadCase{NumberTask({{1, 2}, {10, 20}}, true, {"a =", "b ="}), "b = 15;a = 9;", false, 1,
                   1},
        RereadCase{NumberTask({{7.5, 7.5}}, true), "7,5;", true, 1, 0},
        RereadCase{TextTask("Москва"), " москва ", true, 0, 0},
        RereadCase{PointTask({{0, 0, 20, 20}}), "x=10; y=12", true, 0, 0},
        RereadCase{PointTask({{0, 0, 20, 20}}), "x=30; y=12", false, 0, 0},
        RereadCase{WordTask("дом"), "дом", true, 0, 0}),
    CaseName);

// Returns zero-based variant indexes in the order written. Numbers out of range, non-numbers, 0
// and repeats are dropped. So "4;1;1;x;0;" gives {3, 0}, "7" on three variants gives nothing, and
// a task that is not a choice gives nothing.
TEST(ChosenVariants, AreTheChoiceTasksVariantsWithinRange) {
    const TTask single = VariantTask(TaskKind::tkSingleChoice, {0, 1, 0});
    const TTask several = VariantTask(TaskKind::tkMultipleChoice, {1, 0, 1, 0});
    EXPECT_EQ(ChosenVariants(single, "3"), (std::vector<int>{2}));
    EXPECT_EQ(ChosenVariants(single, "7"), (std::vector<int>{}));
    EXPECT_EQ(ChosenVariants(several, "4;1;1;x;0;"), (std::vector<int>{3, 0}));
    EXPECT_EQ(ChosenVariants(TextTask("1"), "1"), (std::vector<int>{}));
}

} // namespace
} // namespace tevrix
