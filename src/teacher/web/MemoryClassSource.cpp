// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/MemoryClassSource.h"

#include <algorithm>

namespace tevrix {

ClassRun& MemoryClassSource::RunOf(const std::string& runId, const std::string& station,
                                   double now) {
    auto [place, added] = m_runs.try_emplace(runId);
    ClassRun& run = place->second;
    if (added) {
        run.RunId = runId;
        run.FirstReport = now;
        m_order.push_back(runId);
    }
    run.Station = station;
    run.LastReport = now;
    return run;
}

const ClassRun& MemoryClassSource::Begin(const std::string& runId, const std::string& station,
                                         const TResultTest& record, double now) {
    ClassRun& run = RunOf(runId, station, now);
    run.Record = record;
    run.Record.TimeBegin = now;
    if (const auto test = Test(record.TestUId))
        run.TestTimeLimit = test->Test->TestTimeLimit;
    return run;
}

const ClassRun& MemoryClassSource::Progress(const std::string& runId, const std::string& station,
                                            int32_t doneCount, int32_t rightCount,
                                            int32_t wrongCount, int32_t noAnswerCount, double score,
                                            int32_t askedMaxScore, double now) {
    ClassRun& run = RunOf(runId, station, now);
    run.Record.DoneCount = doneCount;
    run.Record.RightCount = rightCount;
    run.Record.WrongCount = wrongCount;
    run.Record.NoAnswerCount = noAnswerCount;
    run.Record.Score = score;
    run.AskedMaxScore = askedMaxScore;
    return run;
}

const ClassRun& MemoryClassSource::Result(const std::string& runId, const std::string& station,
                                          const TResultTest& record, double now) {
    ClassRun& run = RunOf(runId, station, now);
    run.Record = record;
    run.Finished = true;
    return run;
}

void MemoryClassSource::AddTest(std::shared_ptr<const KnownTest> test) {
    m_tests[test->Test->UId] = std::move(test);
}

std::vector<TestWithRuns> MemoryClassSource::Tests() const {
    std::vector<TestWithRuns> tests;
    for (const std::string& id : m_order) {
        const TResultTest& record = m_runs.at(id).Record;
        auto same = [&](const TestWithRuns& t) { return t.UId == record.TestUId; };
        auto found = std::find_if(tests.begin(), tests.end(), same);
        if (found == tests.end())
            found = tests.insert(tests.end(), {record.TestUId, record.TestTitle, 0});
        ++found->RunCount;
    }
    return tests;
}

std::vector<ClassRun> MemoryClassSource::Runs(const std::string& uid, double from,
                                              double to) const {
    std::vector<ClassRun> runs;
    for (const std::string& id : m_order) {
        const ClassRun& run = m_runs.at(id);
        if ((uid.empty() || run.Record.TestUId == uid) && run.FirstReport >= from &&
            run.FirstReport < to)
            runs.push_back(run);
    }
    return runs;
}

std::shared_ptr<const KnownTest> MemoryClassSource::Test(const std::string& uid) const {
    const auto found = m_tests.find(uid);
    return found == m_tests.end() ? nullptr : found->second;
}

} // namespace tevrix
