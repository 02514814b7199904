// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a test of a few hundred megabytes keeps to a fixed amount of memory,
// from a file and from the teacher's server alike. The body is stored, not
// deflated, so the file is as large as what it holds; what it holds is
// mostly zeros, which the loader unpacks into sparse files.
#include "io/BinaryWriter.h"
#include "io/ZlibOutputStream.h"
#include "model/Scrambler.h"
#include "model/TestFileFormat.h"
#include "model/TestLoader.h"
#include "net/ServerClient.h"
#include "net/TcpConnector.h"
#include "platform/Files.h"
#include "support/ScriptedTcpServer.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tevrix {
namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr int kZeroFiles = 3;
constexpr int kReceivedZeroFiles = 2;
constexpr size_t kZeroFileSize = 100 * kMiB;
constexpr size_t kMediaSize = 2 * kMiB;
constexpr long kBoundKiB = 64 * 1024;

std::vector<uint8_t> MediaBytes() {
    std::mt19937 random(11);
    std::vector<uint8_t> bytes(kMediaSize);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// Writes the test straight to its file, a slice at a time, so that making it
// does not hold it in memory either.
void WriteLargeTest(const std::string& path, int zeroFiles) {
    FileOutputStream file(path);
    ScramblingOutputStream scrambled(file, TestFileKey());
    BinaryWriter head(scrambled);
    head.WriteBytes(tvf::kMagic);
    head.WriteText(tvf::kHeaderText);
    ZlibOutputStream body(scrambled, 0);
    TTest test;
    test.Title = "Большой";
    test.SaveToStream(body);
    BinaryWriter writer(body);
    writer.WriteInt32(0); // no tasks
    writer.WriteInt32(zeroFiles + 1);
    const std::vector<uint8_t> zeros(kMiB);
    for (int i = 0; i < zeroFiles; ++i) {
        writer.WriteText("zeros" + std::to_string(i) + ".bin");
        writer.WriteInt32(static_cast<int32_t>(kZeroFileSize));
        for (size_t done = 0; done < kZeroFileSize; done += zeros.size())
            body.Write(zeros.data(), zeros.size());
    }
    const std::vector<uint8_t> media = MediaBytes();
    writer.WriteText("media.bin");
    writer.WriteInt32(static_cast<int32_t>(media.size()));
    body.Write(media.data(), media.size());
    body.Finish();
    file.Close();
}

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Starts a new peak of resident memory at what the process holds now and
// returns that, in KiB.
long RestartPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS:");
}

class LargeTestMemoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new testing::TempFolder();
        WriteLargeTest(Path(), kZeroFiles);
        WriteLargeTest(ReceivedPath(), kReceivedZeroFiles);
    }
    static void TearDownTestSuite() { delete s_folder; }
    static std::string Path() { return s_folder->Path() + "large.tvf"; }
    // Smaller than the largest test a station takes from the server.
    static std::string ReceivedPath() { return s_folder->Path() + "received.tvf"; }

    void ExpectUnpacked(const LoadTestOutcome& loaded, int zeroFiles = kZeroFiles) {
        ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded) << loaded.Reason;
        ASSERT_EQ(loaded.FileNames.size(), size_t(zeroFiles + 1));
        for (int i = 0; i < zeroFiles; ++i)
            EXPECT_EQ(fs::file_size(loaded.Test->TempDir + loaded.FileNames[i]), kZeroFileSize);
        EXPECT_EQ(ReadFileBytes(loaded.Test->TempDir + "media.bin"), MediaBytes());
    }

    static testing::TempFolder* s_folder;
};

testing::TempFolder* LargeTestMemoryTest::s_folder = nullptr;

TEST_F(LargeTestMemoryTest, FromAFileStaysUnderTheBound) {
    const long before = RestartPeak();
    LoadTestOutcome loaded = LoadTest(Path(), nullptr, {}, s_folder->Path());
    const long peak = StatusKiB("VmHWM:");
    ExpectUnpacked(loaded);
    EXPECT_LT(peak - before, kBoundKiB) << "peak " << peak << " KiB, before " << before;
    EXPECT_GT(fs::file_size(Path()), kZeroFiles * kZeroFileSize);
}

// A teacher's server in a process of its own, so that the test it holds in
// memory is not counted here: it offers the large test and hands it out.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& path) {
        int port[2];
        if (::pipe(port) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(port[0]);
            Serve(path, port[1]);
        }
        ::close(port[1]);
        if (::read(port[0], &m_port, sizeof m_port) != sizeof m_port)
            m_port = 0;
        ::close(port[0]);
    }
    ~ServerProcess() {
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    ServerAddress Address() const { return {"127.0.0.1", m_port}; }

private:
    [[noreturn]] static void Serve(const std::string& path, int portPipe) {
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        const std::string file(bytes.begin(), bytes.end());
        testing::ScriptedTcpServer server;
        server.Expect(
            {testing::ReadLines(2), testing::Send("YES\r\n1\r\nlarge.tvf\r\n"),
             testing::ReadLines(3),
             testing::Send("YES\r\nlarge.tvf\r\n" + std::to_string(file.size()) + "\r\n" + file)});
        const int32_t port = server.Address().Port;
        if (::write(portPipe, &port, sizeof port) != sizeof port)
            ::_exit(1);
        // Until the station has loaded the test and said QUIT, however slowly.
        for (int waited = 0; server.ConnectionCount() == 0 && waited < 1200; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::_exit(0);
    }

    pid_t m_child = -1;
    int32_t m_port = 0;
};

TEST_F(LargeTestMemoryTest, FromTheServerStaysUnderTheBound) {
    ServerProcess process(ReceivedPath());
    ASSERT_NE(process.Address().Port, 0);
    TcpConnector connector;
    ServerClient client(connector, TextLocale{});
    const long before = RestartPeak();
    GetTestOutcome fetched = client.GetTest(
        process.Address(), "CLASS-PC7", [](const auto&) { return std::optional<size_t>(0); },
        [] { return std::optional<std::string>(); });
    const long peak = StatusKiB("VmHWM:");
    ASSERT_FALSE(fetched.Result.Failed());
    ASSERT_TRUE(fetched.Load);
    ExpectUnpacked(*fetched.Load, kReceivedZeroFiles);
    EXPECT_LT(peak - before, kBoundKiB) << "peak " << peak << " KiB, before " << before;
}

} // namespace
} // namespace tevrix
