// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Test.h"
#include "results/ResultTest.h"
#include "results/RunJournal.h"

#include <optional>
#include <string>
#include <vector>

namespace tevrix {

// Between a run and its journal: what goes into the journal's entries, and
// the run as it stood at its last checked task, taken back out of them.

RunJournalIdentity JournalIdentityOf(const TResultTest& record, const std::string& runId,
                                     const std::vector<std::vector<int32_t>>& variantOrders);
RunJournalCheck JournalCheckOf(const TResultTest& record);

// Whether the journal was written by a run of this very test file.
bool JournalFitsTest(const RunJournalIdentity& identity, const TTest& test);

// The last checked task, when there was one.
const RunJournalCheck* LastCheck(const RunJournalContents& contents);

// Puts the journal's run into `record`, a record just made for the test's
// `taskCount` tasks with the station's names: the checked tasks' results,
// counts and times, the task order and the position states. False, leaving
// `record` to be thrown away, when the journal's orders do not fit the test.
bool RestoreJournaledRun(TResultTest& record, const RunJournalContents& contents, const TTest& test,
                         size_t taskCount);

} // namespace tevrix
