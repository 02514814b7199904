// SPDX-License-Identifier: GPL-3.0-or-later
// A station's recorded answer, read back and judged again for the item
// analysis: any text, for a task of any kind with up to ten variants or
// five numbers, is read without failing, chooses only the task's own
// variants, and an analysis of a run holding it counts the run once.
// Input: kind byte, variant-or-number count byte, then the answer text.
#include "FuzzSupport.h"
#include "analysis/ItemAnalysis.h"
#include "analysis/RecordedAnswer.h"
#include "rules/AnswerEvaluation.h"

using namespace tevrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    TTask task;
    task.Kind = TaskKind(data[0] % 11);
    const int count = data[1] % 11;
    for (int v = 0; v < count; ++v) {
        task.Variants[size_t(v)].Bytes = std::string(1, char('A' + v));
        task.VariantValues[size_t(v)] = v % 3;
    }
    task.NumberCount = uint8_t(std::max(1, count % 6));
    for (size_t n = 0; n < TTask::kNumberSlotCount; ++n) {
        task.NumberRanges[n] = {double(n), double(n + 1)};
        task.NumberLabels[n] = n % 2 ? "x" : "";
    }
    task.TextAnswers = "Москва";
    task.Areas = {{0, 0, 10, 10}};
    task.Word = "дом";
    const std::string text(fuzz::AsText(data + 2, size - 2));

    const RecordedAnswer recorded = RecordedAnswer::Read(task, text);
    const TextLocale locale{[](std::string_view source) { return std::string(source); },
                            recorded.DecimalSeparator};
    EvaluateAnswer(task, recorded.VariantOrder, recorded.Answer, locale);
    for (const int v : ChosenVariants(task, text))
        fuzz::Check(v >= 0 && v < task.VariantCount(), "a chosen variant is the task's own");

    TTest test;
    TResultTest run = TResultTest::Create(1);
    run.ResultMask[0] = 0;
    run.TimeMask[0] = 5;
    run.AnswerMask[0] = text;
    const std::vector<TaskAnalysis> analysis = AnalyseTasks(test, {task}, {run});
    fuzz::Check(analysis.size() == 1 && analysis[0].Asked == 1, "the run asked the task once");
    const TaskAnalysis& a = analysis[0];
    fuzz::Check(a.Right + a.PartlyRight + a.Wrong + a.DontKnow == 1, "one verdict per run");
    return 0;
}
