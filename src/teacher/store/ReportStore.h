// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/RunReportBlocks.h"
#include "results/ResultTest.h"
#include "teacher/store/Database.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace tevrix::teacher {

// Where a report came from.
struct ReportOrigin {
    std::string StationAddress;
};

// A report as it was stored: enough for a view to fetch what changed.
struct StoredReport {
    int64_t Id = 0;
    std::string ReceivedAt; // UTC, "yyyy-mm-ddThh:mm:ssZ"
    std::string StationAddress;
    std::string Command;
    std::string RunId;
    bool Accepted = true;
    std::string Refusal;
};

// A run of a test, as a view of the class lists it: who, where, and which
// of its reports came last.
struct RunSummary {
    std::string RunId;
    std::string TestUId;
    std::string TestTitle;
    std::string UserName;
    std::string UserGroup;
    std::string ComputerName;
    std::string StationAddress;
    int64_t BeginReportId = 0;    // 0: none arrived
    int64_t ProgressReportId = 0; // the latest; 0: none
    int64_t ResultReportId = 0;   // the latest; 0: none
    int64_t LastReportId = 0;
};

// A finished run: its result record read back from the bytes the station sent.
struct StoredResult {
    int64_t ReportId = 0;
    std::string RunId;
    std::string ResultKey;
    TResultTest Record;
};

// The runs of a class, kept in the database. Every Store* call returns once
// its report is committed (on disk); it throws DatabaseError when the
// database fails, and then nothing of the report is stored. Safe for use by
// many threads. Reports stored at the same moment by many threads share one
// transaction (one flush to disk for them all: the disk, not the server,
// bounds how many reports a second are kept); a report that fails its
// shared transaction is tried again alone, so it cannot take the others
// down with it.
class ReportStore {
public:
    // Takes the database, migrating its schema to the current version.
    explicit ReportStore(std::unique_ptr<Database> database);

    int64_t StoreBegin(const ReportOrigin& origin, std::span<const uint8_t> block,
                       const InfoBeginReport& report);
    int64_t StoreProgress(const ReportOrigin& origin, std::span<const uint8_t> block,
                          const InfoProcessReport& report);
    int64_t StoreResult(const ReportOrigin& origin, const std::string& runId,
                        const std::string& resultKey, std::span<const uint8_t> block,
                        const TResultTest& record);
    // A report that could not be read whole or did not parse: what arrived
    // of it (its first 64 KiB), the length its block announced (-1: none),
    // and why it was refused.
    int64_t StoreRefusal(const ReportOrigin& origin, const std::string& command,
                         const std::string& runId, std::span<const uint8_t> partial,
                         int64_t announcedLength, const std::string& reason);

    // For views and the export. A UId is matched with or without its braces.
    std::vector<RunSummary> RunsOfTest(const std::string& testUId);
    std::vector<StoredResult> ResultsOfTest(const std::string& testUId);
    // Reports stored after `id`, oldest first, at most `limit`: a view that
    // remembers the last id it saw polls this for what changed.
    std::vector<StoredReport> ReportsAfter(int64_t id, size_t limit);
    // The bytes of report `id`'s block as they arrived (empty when none).
    std::string ReportBlock(int64_t id);

    // Called after each report is committed, on the thread that stored it;
    // for a view living in this process.
    using Listener = std::function<void(const StoredReport&)>;
    void SetListener(Listener listener);

private:
    using Fill = std::function<void(Database&, int64_t reportId)>;
    struct Job;

    int64_t Store(const ReportOrigin& origin, const std::string& command, const std::string& runId,
                  std::span<const uint8_t> block, int64_t announcedLength,
                  const std::string& refusal, const Fill& fill);
    // The pending reports in one transaction, or each alone when that fails.
    void WriteBatch(const std::vector<Job*>& batch);
    // The statements of `jobs`, sent together, in the transaction under way.
    void Write(const std::vector<Job*>& jobs);

    std::mutex m_mutex; // the database connection
    std::unique_ptr<Database> m_database;
    Listener m_listener;

    std::mutex m_queueMutex;
    std::condition_variable m_written;
    std::vector<Job*> m_pending;
    bool m_writing = false;
};

// A UId with its braces, whichever way it was written: "{ABC}" for "ABC"
// or "{ABC}".
std::string BracedUId(const std::string& uid);

} // namespace tevrix::teacher
