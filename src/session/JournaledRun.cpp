// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/JournaledRun.h"

#include <algorithm>

namespace tevrix {

// Copies the record's identity fields. The variant orders come from the caller, not from the
// record.
RunJournalIdentity JournalIdentityOf(const TResultTest& record, const std::string& runId,
                                     const std::vector<std::vector<int32_t>>& variantOrders) {
    RunJournalIdentity identity;
    identity.TestUId = record.TestUId;
    identity.TestFileCRC = record.TestFileCRC;
    identity.TestFileName = record.TestFileName;
    identity.RunId = runId;
    identity.UserName = record.UserName;
    identity.UserGroup = record.UserGroup;
    identity.TimeBegin = record.TimeBegin;
    identity.TaskOrder = record.TaskOrder;
    identity.VariantOrders = variantOrders;
    return identity;
}

RunJournalCheck JournalCheckOf(const TResultTest& record) {
    RunJournalCheck check;
    check.Position = record.CurrentPosition;
    check.AskedMaxScore = record.AskedMaxScore;
    check.PositionStates = record.PositionStates;
    check.Record.Assign(record);
    return check;
}

bool JournalFitsTest(const RunJournalIdentity& identity, const TTest& test) {
    // Both the UId and the file's CRC must match, so a test with the same UId whose file has
    // changed does not fit.
    return identity.TestUId == test.UId && identity.TestFileCRC == test.FileCrc;
}

const RunJournalCheck* LastCheck(const RunJournalContents& contents) {
    // Points into contents, so the pointer is valid only as long as contents lives.
    return contents.Checks.empty() ? nullptr : &contents.Checks.back();
}

namespace {

// Checks the journal against the shape of the test before anything in the record is changed.
bool OrdersFit(const RunJournalContents& contents, const TTest& test, size_t taskCount) {
    const RunJournalIdentity& identity = contents.Identity;
    // A task index fits only within [0, taskCount).
    const auto inTest = [taskCount](int32_t task) { return task >= 0 && size_t(task) < taskCount; };
    // An empty task order is rejected, as is any index outside the test.
    if (identity.TaskOrder.empty() ||
        !std::all_of(identity.TaskOrder.begin(), identity.TaskOrder.end(), inTest))
        return false;
    // There must be exactly one variant order for each task of the test.
    if (identity.VariantOrders.size() != taskCount)
        return false;
    const size_t positions = identity.TaskOrder.size();
    for (const RunJournalCheck& check : contents.Checks) {
        // Each check must point at a position of the task order and cover every task. It must hold
        // one state per position when the test allows skipping and none otherwise: with 5
        // positions and skipping allowed, that is 5 states.
        if (check.Position < 0 || size_t(check.Position) >= positions ||
            check.Record.ResultMask.size() != taskCount ||
            check.PositionStates.size() != (test.AllowSkip ? positions : 0))
            return false;
    }
    return true;
}

} // namespace

bool RestoreJournaledRun(TResultTest& record, const RunJournalContents& contents, const TTest& test,
                         size_t taskCount) {
    // Returns before writing anything, so on failure the record is as it was.
    if (!OrdersFit(contents, test, taskCount))
        return false;
    const RunJournalIdentity& identity = contents.Identity;
    record.UserName = identity.UserName;
    record.UserGroup = identity.UserGroup;
    record.TaskOrder = identity.TaskOrder;
    record.TaskCount = int32_t(identity.TaskOrder.size());
    // Each position starts at -1 when skipping is allowed; the last check's states replace these
    // when there is one.
    record.PositionStates.assign(test.AllowSkip ? identity.TaskOrder.size() : 0, -1);
    if (const RunJournalCheck* last = LastCheck(contents)) {
        record.Assign(last->Record);
        record.AskedMaxScore = last->AskedMaxScore;
        record.PositionStates = last->PositionStates;
        record.CurrentPosition = last->Position;
    }
    // Set after Assign, so the journal's start time is the one the record keeps.
    record.TimeBegin = identity.TimeBegin;
    return true;
}

} // namespace tevrix
