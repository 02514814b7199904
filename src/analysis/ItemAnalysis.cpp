// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ItemAnalysis.h"

#include "analysis/RecordedAnswer.h"
#include "rules/AnswerEvaluation.h"
#include "rules/Scoring.h"

#include <algorithm>

namespace tevrix {
namespace {

// The four tallies a checked or unchecked answer can land in. Judge starts every answer at Wrong,
// so Wrong is what is left when no other case applies.
enum class Verdict { Right, PartlyRight, Wrong, DontKnow };

// What one checked answer earned: the check scored once more into an empty
// record, so partial credit, the wrong-answer penalty and the prompt
// penalty follow the same rules as the pupil's own run.
struct Judged {
    Verdict Kind = Verdict::Wrong;
    double Points = 0;
};

// A positive result is taken as it stands, minus any prompt penalty. A negative penalty means no
// prompt and is clamped to zero. For example, result 5 with penalty 2 gives 3 points, and result 5
// with penalty -1 gives 5. Any other answer is evaluated again from its recorded text.
Judged Judge(const TTest& test, const TTask& task, int index, const TResultTest& run) {
    const int32_t result = run.GetResultMask(index);
    if (result > 0) // right by the record itself, which is what the pupil was told
        return {Verdict::Right, double(result) - std::max(run.GetPenaltyMask(index), 0)};
    const std::string& text = run.AnswerMask[size_t(index)];
    // The scratch record is sized like the run so ScoreCheck can index it at `index`. The run's
    // penalty is copied so that the prompt penalty is deducted just as in the pupil's run.
    TResultTest scratch = TResultTest::Create(int(run.ResultMask.size()));
    scratch.SetPenaltyMask(index, run.GetPenaltyMask(index));
    std::optional<Evaluation> evaluation;
    // An empty text leaves `evaluation` empty, which gives DontKnow below.
    if (!text.empty()) {
        const RecordedAnswer recorded = RecordedAnswer::Read(task, text);
        TextLocale locale{[](std::string_view source) { return std::string(source); },
                          recorded.DecimalSeparator};
        evaluation = EvaluateAnswer(task, recorded.VariantOrder, recorded.Answer, locale);
    }
    ScoreCheck(scratch, test, task, index, evaluation);
    Judged judged;
    judged.Points = scratch.Score;
    // A task worth 0 points records 0 even when it is right, so `result > 0` never caught it.
    // AllRight is checked here instead. A checked answer with no right part keeps the default
    // Wrong.
    if (!evaluation)
        judged.Kind = Verdict::DontKnow;
    else if (task.Points == 0 && evaluation->AllRight)
        judged.Kind = Verdict::Right;
    else if (evaluation->RightParts > 0)
        judged.Kind = Verdict::PartlyRight;
    return judged;
}

void Count(TaskAnalysis& analysis, Verdict verdict) {
    switch (verdict) {
    case Verdict::Right: ++analysis.Right; break;
    case Verdict::PartlyRight: ++analysis.PartlyRight; break;
    case Verdict::Wrong: ++analysis.Wrong; break;
    case Verdict::DontKnow: ++analysis.DontKnow; break;
    }
}

// A run must reach `index` in all four masks. A run with a shorter mask is dropped for this task
// only.
bool HasTask(const TResultTest& run, size_t index) {
    return index < run.ResultMask.size() && index < run.TimeMask.size() &&
           index < run.AnswerMask.size() && index < run.PenaltyMask.size();
}

// A single kUnavailable entry in the result mask leaves the run out of every task's analysis.
bool IsUnavailable(const TResultTest& run) {
    for (const int32_t entry : run.ResultMask)
        if (entry == TResultTest::kUnavailable)
            return true;
    return false;
}

TaskAnalysis AnalyseTask(const TTest& test, const TTask& task, int index,
                         const std::vector<const TResultTest*>& runs) {
    TaskAnalysis analysis;
    analysis.TaskIndex = index;
    analysis.Kind = task.Kind;
    // Only choice tasks get variant tallies. They are sized by VariantCount, and ChosenVariants
    // returns indices below that count, so the increment in the run loop stays in range.
    if (task.Kind == TaskKind::tkSingleChoice || task.Kind == TaskKind::tkMultipleChoice) {
        analysis.VariantChoices.assign(size_t(task.VariantCount()), 0);
        for (int v = 0; v < task.VariantCount(); ++v)
            analysis.RightVariants.push_back(task.IsCorrectVariant(v));
    }
    double points = 0;
    double seconds = 0;
    int checked = 0;
    for (const TResultTest* run : runs) {
        const int32_t result = run->GetResultMask(index);
        const int32_t time = run->GetTimeMask(index);
        // A negative time together with kNotChecked means the run never showed the task. Such a
        // run counts nowhere, not even in Asked.
        if (time < 0 && result == TResultTest::kNotChecked)
            continue; // the run did not ask it
        ++analysis.Asked;
        seconds += std::max(time, 0);
        if (run->GetPenaltyMask(index) >= 0)
            ++analysis.WithPrompt;
        // A skipped run counts in Asked, in the time and in WithPrompt, but not in MeanPoints,
        // which divides only by `checked`.
        if (result == TResultTest::kNotChecked) {
            ++analysis.Skipped;
            continue;
        }
        const Judged judged = Judge(test, task, index, *run);
        Count(analysis, judged.Kind);
        points += judged.Points;
        ++checked;
        for (const int v : ChosenVariants(task, run->AnswerMask[size_t(index)]))
            ++analysis.VariantChoices[size_t(v)];
    }
    // Take 4 runs asked, 1 skipped, and points 3, 0 and 1.5. MeanPoints is 4.5 / 3 = 1.5, while
    // MeanTime divides the summed seconds by 4. Either mean is 0 when its count is 0.
    analysis.MeanPoints = checked ? points / checked : 0;
    analysis.MeanTime = analysis.Asked ? seconds / analysis.Asked : 0;
    return analysis;
}

} // namespace

// Each task is analysed only over the runs that reach its index and are not unavailable. The
// pointers refer into `runs` and are used only during this call.
std::vector<TaskAnalysis> AnalyseTasks(const TTest& test, const TTaskList& tasks,
                                       const std::vector<TResultTest>& runs) {
    std::vector<TaskAnalysis> analyses;
    for (size_t index = 0; index < tasks.size(); ++index) {
        std::vector<const TResultTest*> asked;
        for (const TResultTest& run : runs)
            if (HasTask(run, index) && !IsUnavailable(run))
                asked.push_back(&run);
        analyses.push_back(AnalyseTask(test, tasks[index], int(index), asked));
    }
    return analyses;
}

} // namespace tevrix
