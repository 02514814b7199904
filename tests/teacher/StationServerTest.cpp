// SPDX-License-Identifier: GPL-3.0-or-later
// The server's end of the station protocol, byte for byte, and what it does
// with clients that do not keep to it.
#include "RawClient.h"
#include "TeacherTestSupport.h"
#include "net/RunReportBlocks.h"
#include "support/ResultRecords.h"
#include "teacher/protocol/StationServer.h"
#include "text/Cp1251.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace tevrix::teacher {
namespace {

using namespace tevrix::testing;
using namespace std::chrono_literals;

constexpr const char* kRunId = "{0A0B0C0D-1111-2222-3333-444455556666}";

std::string Framed(const std::vector<uint8_t>& block) {
    return std::to_string(block.size()) + "\r\n" + std::string(block.begin(), block.end());
}

std::string Cp(const std::string& utf8) {
    return Utf8ToCp1251(utf8);
}

// A server on loopback over an SQLite store and a folder of tests, serving
// on a thread of its own until the test ends.
class StationServerTest : public ::testing::Test {
protected:
    StationServerTest() {
        std::filesystem::create_directories(m_folder.File("tests/7 А"));
        WriteBytes(m_folder.File("tests/7 А/Дроби.tvf"), {'t', 'v', 'f', 1, 2});
        WriteBytes(m_folder.File("tests/Алгебра.TVF"), {'a', 'l', 'g'});
        WriteBytes(m_folder.File("tests/notes.txt"), {'x'});
    }
    ~StationServerTest() override {
        if (m_server) {
            m_server->Stop();
            m_thread.join();
        }
    }

    void Start(AddressFilter allowed = {}, std::chrono::milliseconds refresh = 100ms) {
        m_store =
            std::make_unique<ReportStore>(OpenDatabase("sqlite://" + m_folder.File("db.sqlite")));
        m_tests = std::make_unique<TestFolder>(m_folder.File("tests"), refresh);
        ServerLimits limits;
        limits.Silence = 1s;
        limits.MaxConnections = 300;
        limits.LogExchanges = false;
        m_server = std::make_unique<StationServer>(*m_tests, *m_store, std::move(allowed), limits);
        m_server->Listen("127.0.0.1", 0);
        m_thread = std::thread([this] { m_server->Serve(); });
    }

    int Port() const { return m_server->Port(); }

    // A connection of its own: `bytes` sent, everything answered until the
    // server closes.
    std::string Exchange(const std::string& bytes, bool* closed = nullptr) {
        RawClient client(Port());
        client.Send(bytes);
        return client.ReceiveUntilClosed(5s, closed);
    }

    std::vector<StoredReport> Reports() { return m_store->ReportsAfter(0, 100); }

    TempFolder m_folder;
    std::unique_ptr<ReportStore> m_store;
    std::unique_ptr<TestFolder> m_tests;
    std::unique_ptr<StationServer> m_server;
    std::thread m_thread;
};

TEST_F(StationServerTest, AnswersTestWithOk) {
    Start();
    EXPECT_EQ(Exchange("TEST\r\nPC-7\r\nQUIT\r\n"), "OK\r\n");
}

TEST_F(StationServerTest, ListsTestsBelowTheFolderByRelativePathAndHandsThemOut) {
    Start();
    const std::string list = Exchange("GETLIST\r\nPC-7\r\nQUIT\r\n");
    EXPECT_EQ(list, "YES\r\n2\r\n" + Cp("7 А/Дроби.tvf") + "\r\n" + Cp("Алгебра.TVF") + "\r\n");

    const std::string test =
        Exchange("GETLIST\r\nPC-7\r\nGETTEST\r\nPC-7\r\n" + Cp("7 А/Дроби.tvf") + "\r\nQUIT\r\n");
    EXPECT_EQ(test, list + "YES\r\n" + Cp("7 А/Дроби.tvf") + "\r\n5\r\ntvf\x01\x02");
}

TEST_F(StationServerTest, RefusesALineItDoesNotOffer) {
    Start();
    for (const std::string& line : {std::string("../db.sqlite"), Cp("7 А/../../db.sqlite"),
                                    std::string("notes.txt"), std::string("/etc/passwd")})
        EXPECT_EQ(Exchange("GETTEST\r\nPC-7\r\n" + line + "\r\nQUIT\r\n"), "NO\r\n") << line;
}

TEST_F(StationServerTest, AnEmptyFolderIsRefusedAndANewTestIsSeenSoon) {
    std::filesystem::remove_all(m_folder.File("tests"));
    std::filesystem::create_directories(m_folder.File("tests"));
    Start();
    EXPECT_EQ(Exchange("GETLIST\r\nPC-7\r\nQUIT\r\n"), "NO\r\n");
    WriteBytes(m_folder.File("tests/new.tvf"), {1});
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(Exchange("GETLIST\r\nPC-7\r\nQUIT\r\n"), "YES\r\n1\r\nnew.tvf\r\n");
}

TEST_F(StationServerTest, StoresReportsAsTheyComeAndEndsAtQuit) {
    Start();
    const TResultTest record = SampleRecord();
    bool closed = false;
    const std::string answer =
        Exchange("INFOBEGIN\r\n" + Framed(InfoBeginBlock(kRunId, record)) + "INFOPROCESS\r\n" +
                     Framed(InfoProcessBlock(kRunId, true, record)) + "RESULT\r\n" + kRunId +
                     "\r\n" + Cp("ключ") + "\r\n" + Framed(ResultRecordBlock(record)) + "QUIT\r\n",
                 &closed);
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(closed);
    const std::vector<StoredReport> reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].Command, "INFOBEGIN");
    EXPECT_EQ(reports[1].Command, "INFOPROCESS");
    EXPECT_EQ(reports[2].Command, "RESULT");
    for (const StoredReport& report : reports) {
        EXPECT_TRUE(report.Accepted);
        EXPECT_EQ(report.RunId, kRunId);
        EXPECT_EQ(report.StationAddress, "127.0.0.1");
    }
    EXPECT_EQ(m_store->ResultsOfTest(record.TestUId).at(0).ResultKey, "ключ");
}

// A client that breaks the protocol: what it sends, whether a refusal is
// stored for it, and with what reason.
struct HostileCase {
    const char* Name;
    std::string Bytes;
    bool Refusal;
    const char* Reason;
};

std::vector<HostileCase> HostileCases() {
    const std::string record = RecordBytes(SampleRecord());
    return {
        {"NegativeBlockLength", "INFOBEGIN\r\n-5\r\nxxxxx", true, "a block of -5 bytes"},
        {"HugeBlockLength", "INFOPROCESS\r\n99999999999\r\n", true, "a block of 99999999999"},
        {"LengthIsNoNumber", "INFOPROCESS\r\nseventy\r\n", true, "no number"},
        {"UnparsableRecord",
         "RESULT\r\n" + std::string(kRunId) + "\r\nkey\r\n7\r\n" + std::string("\x05\0\0\0abc", 7),
         true, ""},
        {"RecordWithBytesAfterIt",
         "RESULT\r\n" + std::string(kRunId) + "\r\nkey\r\n" + std::to_string(record.size() + 1) +
             "\r\n" + record + "!",
         true, "after the last field"},
        {"HalfAReportThenGone", "INFOBEGIN\r\n500\r\n" + std::string(100, 'x'), true,
         "did not arrive whole"},
        {"ResultWithoutItsBlock", "RESULT\r\n" + std::string(kRunId) + "\r\n", true, "ended early"},
        {"UnknownCommand", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", false, ""},
        {"SilentClient", "", false, ""},
    };
}

class HostileClientTest : public StationServerTest,
                          public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileClientTest, IsLetGoRefusalStoredAndTheNextStationAnswered) {
    Start();
    const HostileCase& hostile = GetParam();
    {
        RawClient client(Port());
        client.Send(hostile.Bytes);
        bool closed = false;
        // Half a report is held until the client vanishes: it vanishes here.
        if (hostile.Name != std::string("HalfAReportThenGone")) {
            client.ReceiveUntilClosed(5s, &closed);
            EXPECT_TRUE(closed) << "the server keeps the connection";
        }
    }
    EXPECT_EQ(Exchange("TEST\r\nPC-7\r\nQUIT\r\n"), "OK\r\n");
    std::vector<StoredReport> reports = Reports();
    // The refusal of a client that vanished is stored as its thread notices.
    for (int i = 0; i < 50 && hostile.Refusal && reports.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        reports = Reports();
    }
    if (!hostile.Refusal) {
        EXPECT_TRUE(reports.empty());
        return;
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].Accepted);
    EXPECT_NE(reports[0].Refusal.find(hostile.Reason), std::string::npos) << reports[0].Refusal;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileClientTest, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StationServerTest, ALineOf100MegabytesIsCutOffEarly) {
    Start();
    RawClient client(Port());
    const std::string megabyte(1024 * 1024, 'A');
    int sent = 0;
    while (sent < 100 && client.Send(megabyte))
        ++sent;
    // The server stops reading after 16 KiB; the kernel's buffers take a
    // few megabytes more before the client's sending fails.
    EXPECT_LT(sent, 100);
    EXPECT_EQ(Exchange("TEST\r\nPC-7\r\nQUIT\r\n"), "OK\r\n");
}

TEST_F(StationServerTest, AStationIsAnsweredWhile200IdleConnectionsAreHeld) {
    Start();
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 200; ++i)
        idle.push_back(std::make_unique<RawClient>(Port()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange("TEST\r\nPC-7\r\nQUIT\r\n"), "OK\r\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(StationServerTest, StationsOutsideTheAllowedNetworksAreClosedAtOnce) {
    AddressFilter allowed;
    allowed.Allow("10.0.0.0/8");
    Start(std::move(allowed));
    bool closed = false;
    EXPECT_EQ(Exchange("TEST\r\nPC-7\r\nQUIT\r\n", &closed), "");
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace tevrix::teacher
