// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/ItemAnalysis.h"
#include "teacher/web/ClassSource.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tevrix {

// The state a page shows for a run.
enum class RunState { Running, Finished, Stopped, TimeOut, Interrupted, Silent };
const char* RunStateName(RunState state);
// A run that has not ended and has not reported for `silentAfter` seconds
// at `now` is silent.
RunState StateOf(const ClassRun& run, double now, int silentAfter);

// One run as the pages and scripts read it: the result record's fields
// under their own names (dates as OLE numbers, masks as arrays,
// TestFileCRC as hexadecimal text), then RunId, Station, State,
// AskedMaxScore, FirstReport, LastReport (OLE dates), SinceReport, TimeUsed
// and TimeLeft
// (seconds; TimeLeft null without a test time limit).
QJsonObject RunJson(const ClassRun& run, double now, int silentAfter);

QJsonObject TestJson(const TestWithRuns& test);
QJsonObject TaskAnalysisJson(const TaskAnalysis& analysis);

} // namespace tevrix
