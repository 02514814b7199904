// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/web/ClassSource.h"

#include <map>

namespace tevrix {

// The runs of a class kept in memory, filled report by report; the pages
// read the database's class through one (StoreClassSource).
class MemoryClassSource final : public ClassSource {
public:
    // A run has begun; `record` holds what the begin report carries.
    const ClassRun& Begin(const std::string& runId, const std::string& station,
                          const TResultTest& record, double now);
    // Progress after a check; an unknown run is started empty.
    const ClassRun& Progress(const std::string& runId, const std::string& station,
                             int32_t doneCount, int32_t rightCount, int32_t wrongCount,
                             int32_t noAnswerCount, double score, int32_t askedMaxScore,
                             double now);
    // The finished record.
    const ClassRun& Result(const std::string& runId, const std::string& station,
                           const TResultTest& record, double now);
    // A test file the analysis can judge answers against.
    void AddTest(std::shared_ptr<const KnownTest> test);

    std::vector<TestWithRuns> Tests() const override;
    std::vector<ClassRun> Runs(const std::string& uid, double from, double to) const override;
    std::shared_ptr<const KnownTest> Test(const std::string& uid) const override;

private:
    ClassRun& RunOf(const std::string& runId, const std::string& station, double now);

    std::map<std::string, ClassRun> m_runs;
    std::vector<std::string> m_order; // run ids, oldest first
    std::map<std::string, std::shared_ptr<const KnownTest>> m_tests;
};

} // namespace tevrix
