// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/ClassJson.h"

#include "results/ResultColumns.h"

#include <algorithm>
#include <cmath>

namespace tevrix {
namespace {

// OLE dates count days, so a difference of dates times this gives seconds.
constexpr double kSecondsPerDay = 86400;

QJsonValue CellJson(const ResultCell& cell) {
    switch (cell.Kind) {
    case ResultCell::Type::Integer:
    case ResultCell::Type::Real:
    // Integer, real and date cells are all sent as their Number. Dates therefore stay OLE day
    // numbers.
    case ResultCell::Type::Date: return cell.Number;
    // One array holds the mask's integers first and then its texts.
    case ResultCell::Type::Mask: {
        QJsonArray entries;
        for (const int32_t entry : cell.Integers)
            entries.append(entry);
        for (const std::string& entry : cell.Texts)
            entries.append(QString::fromStdString(entry));
        return entries;
    }
    default: return QString::fromStdString(cell.Text);
    }
}

// A finished run reports the record's own Duration. Otherwise the time since the first report is
// used, clamped at 0: 0.5 days gives 43200 seconds.
int SecondsUsed(const ClassRun& run, double now) {
    if (run.Finished)
        return run.Record.Duration;
    return int(std::lround(std::max(0.0, now - run.FirstReport) * kSecondsPerDay));
}

} // namespace

const char* RunStateName(RunState state) {
    switch (state) {
    case RunState::Running: return "running";
    case RunState::Finished: return "finished";
    case RunState::Stopped: return "stopped";
    case RunState::TimeOut: return "timeout";
    case RunState::Interrupted: return "interrupted";
    case RunState::Silent: return "silent";
    }
    // Reached only for a value outside the enumerators.
    return "running";
}

RunState StateOf(const ClassRun& run, double now, int silentAfter) {
    // A finished run with ProgramClosed as its end reason is shown as interrupted. Every end
    // reason not named here counts as finished.
    if (run.Finished) {
        switch (run.Record.EndReason) {
        case RunEndReason::Stopped: return RunState::Stopped;
        case RunEndReason::TimeOut: return RunState::TimeOut;
        case RunEndReason::ProgramClosed: return RunState::Interrupted;
        default: return RunState::Finished;
        }
    }
    // The comparison is inclusive. With silentAfter 60, a gap of 0.001 days is 86.4 seconds, so
    // the run is Silent.
    const bool quiet = (now - run.LastReport) * kSecondsPerDay >= silentAfter;
    return quiet ? RunState::Silent : RunState::Running;
}

QJsonObject RunJson(const ClassRun& run, double now, int silentAfter) {
    QJsonObject json;
    const std::vector<std::string>& names = ResultColumnNames();
    const std::vector<ResultCell> cells = ResultCells(run.Record);
    // Cells are paired with names by position, so ResultCells must return at least one cell per
    // column name.
    for (size_t c = 0; c < names.size(); ++c)
        json.insert(QString::fromStdString(names[c]), CellJson(cells[c]));
    // These keys come after the record's fields, and insert replaces any existing value, so a
    // record column with one of these names is overwritten.
    json.insert("RunId", QString::fromStdString(run.RunId));
    json.insert("Station", QString::fromStdString(run.Station));
    json.insert("State", RunStateName(StateOf(run, now, silentAfter)));
    json.insert("AskedMaxScore", run.AskedMaxScore);
    json.insert("FirstReport", run.FirstReport);
    json.insert("LastReport", run.LastReport);
    json.insert("SinceReport",
                int(std::lround(std::max(0.0, now - run.LastReport) * kSecondsPerDay)));
    const int used = SecondsUsed(run, now);
    json.insert("TimeUsed", used);
    // With a limit of 600 and 650 seconds used, the value is 0. A limit of 0 or less gives null.
    json.insert("TimeLeft", run.TestTimeLimit > 0
                                ? QJsonValue(std::max(0, run.TestTimeLimit - used))
                                : QJsonValue());
    return json;
}

QJsonObject TestJson(const TestWithRuns& test) {
    return {{"UId", QString::fromStdString(test.UId)},
            {"Title", QString::fromStdString(test.Title)},
            {"RunCount", test.RunCount}};
}

QJsonObject TaskAnalysisJson(const TaskAnalysis& analysis) {
    QJsonArray choices;
    for (const int count : analysis.VariantChoices)
        choices.append(count);
    QJsonArray right;
    for (const bool variant : analysis.RightVariants)
        right.append(variant);
    // TaskIndex counts from 0, so the first task is sent as Task 1. Kind is sent as the enum's
    // integer value.
    return {{"Task", analysis.TaskIndex + 1},
            {"Kind", int(analysis.Kind)},
            {"Asked", analysis.Asked},
            {"Right", analysis.Right},
            {"PartlyRight", analysis.PartlyRight},
            {"Wrong", analysis.Wrong},
            {"DontKnow", analysis.DontKnow},
            {"Skipped", analysis.Skipped},
            {"WithPrompt", analysis.WithPrompt},
            {"MeanPoints", analysis.MeanPoints},
            {"MeanTime", analysis.MeanTime},
            {"VariantChoices", choices},
            {"RightVariants", right}};
}

} // namespace tevrix
