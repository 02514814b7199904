// SPDX-License-Identifier: GPL-3.0-or-later
// The server killed (SIGKILL) at random moments while stations report: every
// report whose "QUIT" the server had read is in the database, and the
// database opens.
#include "RawClient.h"
#include "TeacherProcess.h"
#include "TeacherTestSupport.h"
#include "net/RunReportBlocks.h"
#include "support/ResultRecords.h"
#include "teacher/store/ReportStore.h"
#include "text/Guid.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <thread>

namespace tevrix::teacher {
namespace {

using namespace tevrix::testing;
using namespace std::chrono_literals;

constexpr int kRounds = 300;
constexpr int kStations = 3;

std::string Framed(const std::vector<uint8_t>& block) {
    return std::to_string(block.size()) + "\r\n" + std::string(block.begin(), block.end());
}

// One report as a station sends it; false when the server is gone. The
// station does not wait for the server after "QUIT"; this one does (until
// the server closes), so that it has one connection at a time, as a station
// has.
bool Report(int port, const std::string& bytes) {
    try {
        RawClient client(port);
        if (!client.Send(bytes + "QUIT\r\n"))
            return false;
        bool closed = false;
        client.ReceiveUntilClosed(2s, &closed);
        return closed;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// A station reporting runs over and over until told to stop or the server
// is gone.
void ReportRuns(int port, const std::atomic<bool>& stop, int station) {
    const TResultTest record = SampleRecord("Станция " + std::to_string(station));
    while (!stop) {
        const std::string runId = NewGuidText();
        if (!Report(port, "INFOBEGIN\r\n" + Framed(InfoBeginBlock(runId, record))) ||
            !Report(port, "INFOPROCESS\r\n" + Framed(InfoProcessBlock(runId, true, record))) ||
            !Report(port,
                    "RESULT\r\n" + runId + "\r\nключ\r\n" + Framed(ResultRecordBlock(record))))
            return;
    }
}

class TeacherCrash : public ::testing::TestWithParam<DatabaseKind> {
protected:
    TeacherCrash() : m_url(NewDatabaseUrl(GetParam(), m_folder)) {}

    TempFolder m_folder;
    std::string m_url;
};

TEST_P(TeacherCrash, EveryReportWhoseQuitWasReadSurvivesAKill) {
    std::mt19937 random(20251213);
    std::string logs;
    for (int round = 0; round < kRounds; ++round) {
        const std::string log = m_folder.File("server" + std::to_string(round) + ".log");
        TeacherProcess server({"--tests", m_folder.Path(), "--port", "0", "--listen", "127.0.0.1",
                               "--database", m_url},
                              log);
        std::atomic<bool> stop{false};
        std::vector<std::thread> stations;
        for (int s = 0; s < kStations; ++s)
            stations.emplace_back(ReportRuns, server.Port(), std::cref(stop), s);
        // Killed a random moment after the first report of the round went
        // through, so that every round kills the server at work.
        for (int wait = 0; wait < 2000 && ReadText(log).find("QUIT, ") == std::string::npos; ++wait)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15'000));
        server.Stop(SIGKILL);
        stop = true;
        for (std::thread& station : stations)
            station.join();
        // The database opens after every kill.
        ASSERT_NO_THROW(ReportStore{OpenDatabase(m_url)}) << "round " << round;
        logs += ReadText(log);
    }

    // "127.0.0.1: QUIT, INFOBEGIN {...} #12": said only once the report was
    // committed and its "QUIT" read.
    static const std::regex said(R"((INFOBEGIN|INFOPROCESS|RESULT) (\{[0-9A-F-]+\}) #([0-9]+))");
    const std::string& text = logs;
    auto db = OpenDatabase(m_url);
    int checked = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), said), end; it != end; ++it) {
        const std::vector<SqlRow> rows =
            db->Query("SELECT command, run_id, accepted FROM reports WHERE id = $1",
                      {int64_t{std::stoll((*it)[3])}});
        ASSERT_EQ(rows.size(), 1u) << it->str();
        EXPECT_EQ(rows[0].Text(0), (*it)[1].str());
        EXPECT_EQ(rows[0].Text(1), (*it)[2].str());
        EXPECT_EQ(rows[0].Int(2), 1);
        ++checked;
    }
    EXPECT_GE(checked, kRounds) << "too few reports got through to test anything";
    if (GetParam() == DatabaseKind::Sqlite) {
        EXPECT_EQ(db->Query("PRAGMA integrity_check").at(0).Text(0), "ok");
    }
    // Each stored result is whole: its decoded row and its tasks are there.
    const std::vector<SqlRow> torn = db->Query(
        "SELECT COUNT(*) FROM reports WHERE command = 'RESULT' AND accepted = 1 AND id NOT IN "
        "(SELECT report_id FROM run_results)");
    EXPECT_EQ(torn.at(0).Int(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, TeacherCrash,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         DatabaseName);

} // namespace
} // namespace tevrix::teacher
