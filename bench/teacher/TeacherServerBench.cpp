// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's server under a class and under a district.
//
// Run: bench_TeacherServer class [sqlite|postgres] [SECONDS]
//      bench_TeacherServer load [sqlite|postgres] [STATIONS] [TASKS]
//
// class: 30 stations each send a progress report every 2 seconds (spread
//   over the 2 seconds) for SECONDS (default 60); prints the server's CPU
//   time as a share of one core.
// load: STATIONS (default 1000) stations each take a whole run of TASKS
//   (default 20) tasks as fast as they can (begin, one progress per task,
//   result; 64 at once): prints reports per second, the median and 99th
//   percentile time from a station's connect to the server closing the
//   exchange after "QUIT" (the report is then committed), and whether
//   every report was stored and none refused.
// The server is the built tevrix-teacher, with its database in a temporary
// folder (SQLite) or in a PostgreSQL cluster started for the run.
#include "PostgresCluster.h"
#include "RawClient.h"
#include "TeacherProcess.h"
#include "net/RunReportBlocks.h"
#include "support/ResultRecords.h"
#include "support/TempFolder.h"
#include "teacher/store/Database.h"
#include "text/Guid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace tevrix;
using namespace tevrix::testing;
using Steady = std::chrono::steady_clock;

namespace {

std::string Framed(const std::vector<uint8_t>& block) {
    return std::to_string(block.size()) + "\r\n" + std::string(block.begin(), block.end());
}

// One exchange as a station makes it; the time from connect until the
// server has closed after "QUIT".
double Exchange(int port, const std::string& bytes) {
    const auto start = Steady::now();
    RawClient client(port);
    client.Send(bytes + "QUIT\r\n");
    bool closed = false;
    client.ReceiveUntilClosed(std::chrono::seconds(60), &closed);
    if (!closed)
        std::fprintf(stderr, "an exchange was not closed in 60 s\n");
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double CpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::vector<std::string> fields;
    while (stat >> field)
        fields.push_back(field);
    // utime and stime, fields 14 and 15, after a name without blanks.
    return (std::stod(fields.at(13)) + std::stod(fields.at(14))) / double(sysconf(_SC_CLK_TCK));
}

void Class(int port, int pid, int seconds) {
    constexpr int kStations = 30;
    const TResultTest record = SampleRecord();
    const double cpuBefore = CpuSeconds(pid);
    const auto start = Steady::now();
    std::vector<std::thread> stations;
    for (int s = 0; s < kStations; ++s)
        stations.emplace_back([&, s] {
            const std::string runId = NewGuidText();
            auto next = start + std::chrono::milliseconds(2000 * s / kStations);
            while (next < start + std::chrono::seconds(seconds)) {
                std::this_thread::sleep_until(next);
                Exchange(port, "INFOPROCESS\r\n" + Framed(InfoProcessBlock(runId, true, record)));
                next += std::chrono::seconds(2);
            }
        });
    for (std::thread& station : stations)
        station.join();
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    const double cpu = CpuSeconds(pid) - cpuBefore;
    std::printf(
        "30 stations, a report every 2 s each, %.0f s: server CPU %.2f s = %.2f %% of one core\n",
        wall, cpu, 100 * cpu / wall);
}

void Load(int port, int stations, int tasks, const std::string& url) {
    TResultTest record = SampleRecord();
    std::atomic<int> nextStation{0};
    std::vector<std::vector<double>> times(64);
    const auto start = Steady::now();
    std::vector<std::thread> workers;
    for (size_t w = 0; w < times.size(); ++w)
        workers.emplace_back([&, w] {
            for (int s; (s = nextStation++) < stations;) {
                const std::string runId = NewGuidText();
                times[w].push_back(
                    Exchange(port, "INFOBEGIN\r\n" + Framed(InfoBeginBlock(runId, record))));
                for (int t = 0; t < tasks; ++t)
                    times[w].push_back(Exchange(
                        port, "INFOPROCESS\r\n" + Framed(InfoProcessBlock(runId, true, record))));
                times[w].push_back(Exchange(port, "RESULT\r\n" + runId + "\r\nkey\r\n" +
                                                      Framed(ResultRecordBlock(record))));
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    std::vector<double> all;
    for (const auto& part : times)
        all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end());
    const auto rows = teacher::OpenDatabase(url)->Query(
        "SELECT SUM(CASE WHEN accepted = 1 THEN 1 ELSE 0 END), COUNT(*) FROM reports");
    const long long expected = static_cast<long long>(stations) * (tasks + 2);
    std::printf("%d stations x %d tasks: %zu reports in %.1f s = %.0f reports/s; connect to "
                "answer: median %.1f ms, p99 %.1f ms; stored %lld of %lld, %lld refused\n",
                stations, tasks, all.size(), wall, double(all.size()) / wall, all[all.size() / 2],
                all[all.size() * 99 / 100], static_cast<long long>(rows[0].Int(0)), expected,
                static_cast<long long>(rows[0].Int(1) - rows[0].Int(0)));
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "load";
    const bool postgres = argc > 2 && std::string(argv[2]) == "postgres";
    TempFolder folder;
    const std::string url = postgres ? PostgresCluster::Shared().NewDatabase()
                                     : "sqlite://" + folder.File("bench.sqlite");
    TeacherProcess server({"--tests", folder.Path(), "--port", "0", "--listen", "127.0.0.1",
                           "--database", url, "--quiet"},
                          folder.File("server.log"));
    std::printf("%s\n", postgres ? "PostgreSQL" : "SQLite");
    if (mode == "class")
        Class(server.Port(), server.Pid(), argc > 3 ? std::atoi(argv[3]) : 60);
    else
        Load(server.Port(), argc > 3 ? std::atoi(argv[3]) : 1000,
             argc > 4 ? std::atoi(argv[4]) : 20, url);
    return 0;
}
