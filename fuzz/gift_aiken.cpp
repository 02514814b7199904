// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a GIFT bank, then as an Aiken bank: the readers never fail,
// every question and problem has a line of the input, and what they read
// maps to tasks that fit the task's slots.
#include "FuzzSupport.h"
#include "bank/AikenReader.h"
#include "bank/BankImport.h"
#include "bank/GiftReader.h"

#include <algorithm>

using namespace tevrix;

namespace {

void CheckReading(const BankReading& reading, size_t size) {
    const int lines = static_cast<int>(size) + 1;
    for (const BankQuestion& question : reading.Questions)
        fuzz::Check(question.Line >= 1 && question.Line <= lines, "a question has its line");
    for (const BankProblem& problem : reading.Problems)
        fuzz::Check(problem.Line >= 1 && problem.Line <= lines, "a problem has its line");
    const BankImport imported = ImportQuestions(reading);
    fuzz::Check(imported.Report.size() == reading.Questions.size() + reading.Problems.size(),
                "every question is reported");
    const auto taken =
        std::count_if(imported.Report.begin(), imported.Report.end(), [](const ImportEntry& e) {
            return e.Imported && e.Became.find("introduction") == std::string::npos;
        });
    fuzz::Check(static_cast<size_t>(taken) == imported.Tasks.size(),
                "a task per imported question");
    for (const TTask& task : imported.Tasks)
        fuzz::Check(task.VariantCount() <= 10 && task.NumberCount >= 1 && task.NumberCount <= 5,
                    "tasks fit their slots");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    CheckReading(ReadGift(text), size);
    CheckReading(ReadAiken(text), size);
    return 0;
}
