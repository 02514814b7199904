// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Task.h"
#include "model/Test.h"
#include "results/ResultTest.h"

#include <memory>
#include <string>
#include <vector>

namespace tevrix {

// One run of a class as the teacher's server knows it from the station's
// reports: the begin report fills the pupil and the test, every progress
// report the counts, the result the whole record.
struct ClassRun {
    std::string RunId;
    std::string Station; // the address the station reported from
    // The record as far as the reports have told it; after the result, the
    // record the station sent.
    TResultTest Record;
    int32_t AskedMaxScore = 0; // from the last progress report
    double FirstReport = 0;    // OLE dates, the server's local time
    double LastReport = 0;
    bool Finished = false;     // the result has arrived
    int32_t TestTimeLimit = 0; // seconds, 0 for none (from the test, when the server has it)
};

// A test that has runs.
struct TestWithRuns {
    std::string UId; // with braces
    std::string Title;
    int RunCount = 0;
};

// A test file read back, for the analysis of its tasks.
struct KnownTest {
    std::unique_ptr<TTest> Test;
    TTaskList Tasks;
};

// What the teacher's pages read: the runs the server has recorded. The
// server's store implements it; changes reach the pages through
// TeacherWebServer::PublishRun.
class ClassSource {
public:
    virtual ~ClassSource() = default;
    // Every test with runs, with the number of its runs.
    virtual std::vector<TestWithRuns> Tests() const = 0;
    // The runs begun from `from` up to (not including) `to` (OLE dates), of
    // the test `uid` (with braces), or of every test when `uid` is empty;
    // oldest first.
    virtual std::vector<ClassRun> Runs(const std::string& uid, double from, double to) const = 0;
    // The test `uid` as a test file holds it, or null when the server has no
    // such file.
    virtual std::shared_ptr<const KnownTest> Test(const std::string& uid) const = 0;
};

} // namespace tevrix
