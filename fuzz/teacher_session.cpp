// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's server reading a station's commands, fuzzed: whatever a
// client sends goes through StationSession over an in-memory connection,
// into a store in an in-memory SQLite database and a folder of one test.
// The first byte gives the size of the chunks the connection hands out
// (the framing must not depend on them); the rest is what the client sends.
#include "FuzzSupport.h"
#include "net/MemoryConnection.h"
#include "teacher/protocol/StationSession.h"

#include <deque>
#include <fstream>

using namespace tevrix;
using namespace tevrix::teacher;

namespace {

// Reports pile up in the database; a fresh one now and then keeps the
// fuzzer's memory flat.
constexpr int kInputsPerStore = 500;

struct Server {
    Server() : Tests(Folder(), std::chrono::hours(1)) {}
    static std::string Folder() {
        const std::string folder = fuzz::PrivateTempRoot() + "tests";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/a.tvf", std::ios::binary) << "a test";
        return folder;
    }
    TestFolder Tests;
    std::unique_ptr<ReportStore> Store;
    BlockBudget Budget{64 * 1024 * 1024};
    ServerLimits Limits;
    int Inputs = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    if (size < 1)
        return 0;
    if (!server.Store || ++server.Inputs % kInputsPerStore == 0)
        server.Store = std::make_unique<ReportStore>(OpenDatabase("sqlite://:memory:"));
    server.Limits.LogExchanges = false;
    server.Limits.MaxBlock = 1024 * 1024;
    const size_t chunkSize = size_t(data[0]) * 16 + 1;
    const std::string_view sent = fuzz::AsText(data + 1, size - 1);
    std::deque<std::string> chunks;
    for (size_t at = 0; at < sent.size(); at += chunkSize)
        chunks.emplace_back(sent.substr(at, chunkSize));

    const int64_t before = server.Store->ReportsAfter(0, 1 << 30).size();
    testing::MemoryConnection connection(std::move(chunks));
    StationLink link(connection, nullptr, std::chrono::seconds(1), std::chrono::minutes(1));
    StationSession(link, "fuzz", {server.Tests, *server.Store, server.Budget, server.Limits}).Run();

    // Every report stored is either accepted whole or refused with a reason.
    for (const StoredReport& report : server.Store->ReportsAfter(0, 1 << 30))
        fuzz::Check(report.Accepted == report.Refusal.empty(), "stored, or refused with why");
    fuzz::Check(static_cast<int64_t>(server.Store->ReportsAfter(0, 1 << 30).size()) >= before,
                "nothing stored is lost");
    return 0;
}
