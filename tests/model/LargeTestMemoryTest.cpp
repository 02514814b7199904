// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a test of a few hundred megabytes keeps to a fixed amount of memory,
// from a file and from received bytes alike. The body is stored, not
// deflated, so the file is as large as what it holds; what it holds is
// mostly zeros, which the loader unpacks into sparse files.
#include "io/BinaryWriter.h"
#include "io/ZlibOutputStream.h"
#include "model/Scrambler.h"
#include "model/TestFileFormat.h"
#include "model/TestLoader.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;

namespace tevrix {
namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr int kZeroFiles = 3;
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
void WriteLargeTest(const std::string& path) {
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
    writer.WriteInt32(kZeroFiles + 1);
    const std::vector<uint8_t> zeros(kMiB);
    for (int i = 0; i < kZeroFiles; ++i) {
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
        WriteLargeTest(Path());
    }
    static void TearDownTestSuite() { delete s_folder; }
    static std::string Path() { return s_folder->Path() + "large.tvf"; }

    void ExpectUnpacked(const LoadTestOutcome& loaded) {
        ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded) << loaded.Reason;
        ASSERT_EQ(loaded.FileNames.size(), size_t(kZeroFiles + 1));
        for (int i = 0; i < kZeroFiles; ++i)
            EXPECT_EQ(fs::file_size(loaded.Test->TempDir + loaded.FileNames[i]), kZeroFileSize);
        EXPECT_EQ(ReadFileBytes(loaded.Test->TempDir + "media.bin"), MediaBytes());
    }

    static testing::TempFolder* s_folder;
};

testing::TempFolder* LargeTestMemoryTest::s_folder = nullptr;

TEST_F(LargeTestMemoryTest, FromAFileStaysUnderTheBound) {
    const long before = RestartPeak();
    LoadTestOutcome loaded = LoadTest(Path(), std::nullopt, {}, s_folder->Path());
    const long peak = StatusKiB("VmHWM:");
    ExpectUnpacked(loaded);
    EXPECT_LT(peak - before, kBoundKiB) << "peak " << peak << " KiB, before " << before;
    EXPECT_GT(fs::file_size(Path()), kZeroFiles * kZeroFileSize);
}

TEST_F(LargeTestMemoryTest, FromReceivedBytesStaysUnderTheBound) {
    const std::vector<uint8_t> bytes = ReadFileBytes(Path());
    const long before = RestartPeak();
    LoadTestOutcome loaded =
        LoadTest("с сервера.tvf", std::span<const uint8_t>(bytes), {}, s_folder->Path());
    const long peak = StatusKiB("VmHWM:");
    ExpectUnpacked(loaded);
    EXPECT_LT(peak - before, kBoundKiB) << "peak " << peak << " KiB, before " << before;
}

} // namespace
} // namespace tevrix
