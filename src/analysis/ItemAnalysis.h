// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Task.h"
#include "model/Test.h"
#include "results/ResultTest.h"

#include <vector>

namespace tevrix {

// How a class did on one task of a test, over the runs that asked it.
struct TaskAnalysis {
    int TaskIndex = 0; // in the order of the test file
    TaskKind Kind = TaskKind::None;
    int Asked = 0;         // runs that showed the task
    int Right = 0;         // answered right
    int PartlyRight = 0;   // answered wrong with some parts right
    int Wrong = 0;         // answered wrong, no part right
    int DontKnow = 0;      // closed without an answer ("Я не знаю...", the program closed)
    int Skipped = 0;       // shown but never checked
    int WithPrompt = 0;    // the prompt was viewed
    double MeanPoints = 0; // over the checked runs, partial credit and prompt penalty included
    double MeanTime = 0;   // seconds on screen, over the runs that showed it
    // Single and multiple choice: per variant in the task's own order, the
    // runs that chose it. Empty for other kinds.
    std::vector<int> VariantChoices;
    // For the same variants: whether each is a right one.
    std::vector<bool> RightVariants;
};

// The analysis of every task of `test` (its `tasks` in file order) over
// `runs` (records of that test).
// A record keeps only whole verdicts per task (the points, or 0), so each
// wrong answer is judged again against the task to tell a partly right one
// and to give the points it earned. An empty answer counts as no answer.
// Runs whose result is unavailable (too few tasks done) say nothing about
// any task and are left out; so are mask entries beyond the test's tasks.
std::vector<TaskAnalysis> AnalyseTasks(const TTest& test, const TTaskList& tasks,
                                       const std::vector<TResultTest>& runs);

} // namespace tevrix
