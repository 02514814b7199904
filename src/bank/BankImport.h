// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/BankQuestion.h"
#include "model/Task.h"
#include "model/TestFileWriter.h"

#include <string>
#include <vector>

namespace tevrix {

// What became of one question of the bank.
struct ImportEntry {
    int Line = 0;
    std::string Name;
    bool Imported = false;
    std::string Became;             // "one choice", "refused", "not read"
    std::vector<std::string> Notes; // what was lost, or why it was refused
};

struct ImportedTheme {
    int32_t Key = 0;
    std::string Name;
};

// The tasks made from a bank, with their themes (one per category, key 1
// on; tasks of the bank's top stay in theme 0), the pictures they show and
// a report entry per question in the bank's order.
struct BankImport {
    TTaskList Tasks;
    std::vector<ImportedTheme> Themes;
    std::vector<EmbeddedFile> Files;
    std::vector<ImportEntry> Report;
};

// Maps every question to the task kind that judges it the way the bank
// does, refuses the ones no kind judges the same, and names every nuance
// lost on the way.
BankImport ImportQuestions(const BankReading& reading);

// "line 12 \"Capital\": one choice; lost: ..."
std::string ReportLine(const ImportEntry& entry);

} // namespace tevrix
