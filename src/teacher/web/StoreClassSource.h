// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/store/ReportStore.h"
#include "teacher/web/MemoryClassSource.h"

#include <map>
#include <string>

namespace tevrix {

// The class as the server's database holds it: every stored report replayed
// into memory at start, then the new ones as they are stored (CatchUp), so
// the pages read runs without a query per request. Test files are looked up
// by UId in the server's test folder, read once each.
class StoreClassSource final : public ClassSource {
public:
    StoreClassSource(teacher::ReportStore& store, std::string testFolder);

    // Applies the reports stored since the last call; returns the runs they
    // changed, each once.
    std::vector<ClassRun> CatchUp();

    std::vector<TestWithRuns> Tests() const override { return m_class.Tests(); }
    std::vector<ClassRun> Runs(const std::string& uid, double from, double to) const override {
        return m_class.Runs(uid, from, to);
    }
    std::shared_ptr<const KnownTest> Test(const std::string& uid) const override;

private:
    const ClassRun* Apply(const teacher::StoredReport& report);
    void ReadTestFolder() const;

    teacher::ReportStore& m_store;
    std::string m_testFolder;
    // Test files are read when a page first needs one, from const calls.
    mutable MemoryClassSource m_class;
    int64_t m_lastReport = 0;
    // Test files read so far: path -> the UId read from it (empty when it
    // could not be read).
    mutable std::map<std::string, std::string> m_readFiles;
};

} // namespace tevrix
