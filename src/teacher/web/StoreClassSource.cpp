// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/StoreClassSource.h"

#include "model/TestLoader.h"
#include "net/RunReportBlocks.h"
#include "text/DateTime.h"

#include <ctime>
#include <filesystem>
#include <set>

namespace tevrix {
namespace {

// "yyyy-mm-ddThh:mm:ssZ" (UTC) as a local OLE date; now when it does not read.
double LocalOleDate(const std::string& utc) {
    std::tm parts{};
    if (!strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts))
        return NowOleDate();
    const time_t moment = timegm(&parts);
    std::tm local{};
    localtime_r(&moment, &local);
    return EncodeOleDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec, 0});
}

std::span<const uint8_t> Bytes(const std::string& block) {
    return {reinterpret_cast<const uint8_t*>(block.data()), block.size()};
}

bool IsTestFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".tvf";
}

} // namespace

StoreClassSource::StoreClassSource(teacher::ReportStore& store, std::string testFolder)
    : m_store(store), m_testFolder(std::move(testFolder)) {
    CatchUp();
}

std::vector<ClassRun> StoreClassSource::CatchUp() {
    std::vector<ClassRun> changed;
    std::set<std::string> seen;
    for (;;) {
        const std::vector<teacher::StoredReport> reports = m_store.ReportsAfter(m_lastReport, 500);
        if (reports.empty())
            break;
        for (const teacher::StoredReport& report : reports) {
            m_lastReport = report.Id;
            if (const ClassRun* run = Apply(report); run && seen.insert(run->RunId).second)
                changed.push_back(*run);
        }
    }
    // The latest state of each changed run.
    for (ClassRun& run : changed)
        for (const ClassRun& now : m_class.Runs(run.Record.TestUId, -1e9, 1e9))
            if (now.RunId == run.RunId)
                run = now;
    return changed;
}

const ClassRun* StoreClassSource::Apply(const teacher::StoredReport& report) {
    if (!report.Accepted)
        return nullptr;
    const double at = LocalOleDate(report.ReceivedAt);
    try {
        const std::string block = m_store.ReportBlock(report.Id);
        if (report.Command == "INFOBEGIN") {
            const InfoBeginReport begin = ReadInfoBeginBlock(Bytes(block));
            TResultTest record;
            record.UserName = begin.UserName;
            record.UserGroup = begin.UserGroup;
            record.ComputerName = begin.ComputerName;
            record.ComputerUserName = begin.ComputerUserName;
            record.TestTitle = begin.TestTitle;
            record.TestFileName = begin.TestFileName;
            record.TestFileCRC = begin.TestFileCRC;
            record.TestUId = begin.TestUId;
            record.TaskCount = begin.TaskCount;
            record.MaxScore = begin.MaxScore;
            Test(record.TestUId); // read, so the run gets the test's time limit
            return &m_class.Begin(report.RunId, report.StationAddress, record, at);
        }
        if (report.Command == "INFOPROCESS") {
            const InfoProcessReport p = ReadInfoProcessBlock(Bytes(block));
            return &m_class.Progress(report.RunId, report.StationAddress, p.DoneCount, p.RightCount,
                                     p.WrongCount, p.NoAnswerCount, p.Score, p.AskedMaxScore, at);
        }
        if (report.Command == "RESULT")
            return &m_class.Result(report.RunId, report.StationAddress,
                                   ReadResultRecordBlock(Bytes(block)), at);
    } catch (const std::exception&) {
        // Stored as accepted, so it parsed once; a report that no longer
        // does is left out of the pages rather than stopping them.
    }
    return nullptr;
}

std::shared_ptr<const KnownTest> StoreClassSource::Test(const std::string& uid) const {
    if (!m_class.Test(uid))
        ReadTestFolder();
    return m_class.Test(uid);
}

// Reads the test files not read before, keeping those that load.
void StoreClassSource::ReadTestFolder() const {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(m_testFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        if (!it->is_regular_file(error) || !IsTestFile(it->path()) || m_readFiles.count(path))
            continue;
        LoadTestOutcome loaded = LoadTest(path, nullptr, [] { return std::nullopt; });
        std::string uid;
        if (loaded.Status == LoadTestStatus::Loaded) {
            uid = loaded.Test->UId;
            m_class.AddTest(std::make_shared<KnownTest>(
                KnownTest{std::move(loaded.Test), std::move(loaded.Tasks)}));
        }
        m_readFiles[path] = uid;
    }
}

} // namespace tevrix
