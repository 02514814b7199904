// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ItemAnalysis.h"
#include "support/TaskBuilders.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using namespace testing;

// One task of one run: ResultMask, TimeMask, AnswerMask and PenaltyMask.
struct Entry {
    int32_t Result;
    int32_t Time;
    std::string Answer;
    // Defaults to -1 for entries that give no penalty.
    int32_t Penalty = -1;
};

// Creates a run with one task per entry and copies each entry into the four masks at the same
// index.
TResultTest RunWith(std::vector<Entry> entries) {
    TResultTest run = TResultTest::Create(int(entries.size()));
    for (size_t t = 0; t < entries.size(); ++t) {
        run.ResultMask[t] = entries[t].Result;
        run.TimeMask[t] = entries[t].Time;
        run.AnswerMask[t] = entries[t].Answer;
        run.PenaltyMask[t] = entries[t].Penalty;
    }
    return run;
}

// A class of four pupils on three tasks, partial credit on: a single choice
// worth 2 (B right), a multiple choice worth 4 (1 and 3 right) and a text
// task worth 1 with a prompt costing 1; a fifth run's result is unavailable.
class SmallClass : public ::testing::Test {
protected:
    // The expected figures show the coding of these runs. A time of -1 means the task was not
    // asked. A result of -1 with a time means it was skipped. For the text task this gives Asked 3
    // and MeanTime (30 + 15 + 12) / 3 = 19.
    void SetUp() override {
        m_test.WholeAnswerOnly = false;
        m_tasks.push_back(VariantTask(TaskKind::tkSingleChoice, {0, 1, 0}, 2));
        m_tasks.push_back(VariantTask(TaskKind::tkMultipleChoice, {1, 0, 1, 0}, 4));
        m_tasks.push_back(TextTask("Москва"));
        m_tasks.back().PromptPenalty = 1;
        // The first pupil's text answer is right but used the prompt (penalty 1). The task's 1
        // point minus the prompt's 1 gives 0, which is why MeanPoints of the third task is 0 and
        // WithPrompt is 1.
        m_runs.push_back(RunWith({{2, 10, "2"}, {4, 20, "1;3;"}, {1, 30, "москва", 1}}));
        m_runs.push_back(RunWith({{0, 5, "1"}, {0, 40, "1;2;"}, {0, 15, ""}}));
        m_runs.push_back(RunWith({{0, 7, "3"}, {0, 8, ""}, {-1, 12, ""}}));
        m_runs.push_back(RunWith({{0, 6, "1"}, {0, 10, "2;4;"}, {-1, -1, ""}}));
        // Results of -2 and counts of -1 mark a run with no result. The expected Asked counts of 4
        // show it is left out entirely, time and answers included.
        TResultTest unavailable = RunWith({{-2, 3, "2"}, {-2, 3, "1;3;"}, {-2, -1, ""}});
        unavailable.RightCount = unavailable.WrongCount = -1;
        m_runs.push_back(unavailable);
    }

    TTest m_test;
    TTaskList m_tasks;
    std::vector<TResultTest> m_runs;
};

struct Expected {
    int Asked, Right, PartlyRight, Wrong, DontKnow, Skipped, WithPrompt;
    double MeanPoints, MeanTime;
    std::vector<int> VariantChoices;
};

TEST_F(SmallClass, GivesTheKnownFiguresOfEveryTask) {
    // For the second task, the answer "1;2;" is counted as partly right and earns 2 of 4 points
    // although its recorded result is 0. The mean is (4 + 2 + 0 + 0) / 4 = 1.5. The variant
    // tallies {2, 2, 1, 1} count each variant chosen in "1;3;", "1;2;" and "2;4;".
    const std::vector<Expected> expected = {
        {4, 1, 0, 3, 0, 0, 0, 0.5, 7, {2, 1, 1}},
        {4, 1, 1, 1, 1, 0, 0, 1.5, 19.5, {2, 2, 1, 1}},
        {3, 1, 0, 0, 1, 1, 1, 0, 19, {}},
    };
    const std::vector<TaskAnalysis> analyses = AnalyseTasks(m_test, m_tasks, m_runs);
    ASSERT_EQ(analyses.size(), expected.size());
    for (size_t t = 0; t < expected.size(); ++t) {
        SCOPED_TRACE("task " + std::to_string(t + 1));
        const TaskAnalysis& got = analyses[t];
        const Expected& want = expected[t];
        EXPECT_EQ(got.TaskIndex, int(t));
        EXPECT_EQ(got.Kind, m_tasks[t].Kind);
        EXPECT_EQ(got.Asked, want.Asked);
        EXPECT_EQ(got.Right, want.Right);
        EXPECT_EQ(got.PartlyRight, want.PartlyRight);
        EXPECT_EQ(got.Wrong, want.Wrong);
        EXPECT_EQ(got.DontKnow, want.DontKnow);
        EXPECT_EQ(got.Skipped, want.Skipped);
        EXPECT_EQ(got.WithPrompt, want.WithPrompt);
        EXPECT_DOUBLE_EQ(got.MeanPoints, want.MeanPoints);
        EXPECT_DOUBLE_EQ(got.MeanTime, want.MeanTime);
        EXPECT_EQ(got.VariantChoices, want.VariantChoices);
        // RightVariants holds one flag per variant, so it is empty for the text task, as
        // VariantChoices is.
        EXPECT_EQ(got.RightVariants.size(), want.VariantChoices.size());
    }
}

TEST_F(SmallClass, MarksTheRightVariantsOfChoiceTasks) {
    const std::vector<TaskAnalysis> analyses = AnalyseTasks(m_test, m_tasks, m_runs);
    EXPECT_EQ(analyses[0].RightVariants, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(analyses[1].RightVariants, (std::vector<bool>{true, false, true, false}));
}

// With penalties on, the second task's points total 4 + 0 + 0 - 4 = 0 over four asked runs.
TEST_F(SmallClass, PenalizedWrongPartsLowerTheMeanPoints) {
    m_test.PenalizeWrong = true;
    // The second task: 4, 2 - 2, no answer 0, 0 - 4 (all parts wrong).
    EXPECT_DOUBLE_EQ(AnalyseTasks(m_test, m_tasks, m_runs)[1].MeanPoints, 0);
}

// A run whose masks cover only the first task. The later tasks count as not asked, and their
// MeanTime stays 0 instead of dividing by zero.
TEST_F(SmallClass, RecordsShorterThanTheTestCountOnlyWhereTheyReach) {
    m_runs = {RunWith({{2, 10, "2"}})};
    const std::vector<TaskAnalysis> analyses = AnalyseTasks(m_test, m_tasks, m_runs);
    ASSERT_EQ(analyses.size(), 3u);
    EXPECT_EQ(analyses[0].Right, 1);
    EXPECT_EQ(analyses[1].Asked, 0);
    EXPECT_EQ(analyses[1].MeanTime, 0);
}

} // namespace
} // namespace tevrix
