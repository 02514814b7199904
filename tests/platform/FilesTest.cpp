// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tevrix {
namespace {

namespace fs = std::filesystem;

// Tests the platform file helpers against a real temporary folder. FileOutputStream must refuse to
// open a path that is a symbolic link. It must also read back zeros wherever WriteZeros was used,
// whether that run sits inside the file or at its end. SpoolFile keeps no entry in its folder,
// reads back what was written, refuses a write after being read and names a missing folder in its
// error. IsPlainFileName accepts only names that stay a single entry inside a folder.
TEST(FileOutputStreamTest, NeverWritesThroughAPlantedLink) {
    const testing::TempFolder folder;
    testing::WriteWholeFile(folder.File("victim"), "untouched");
    // The link points at an existing file, so opening it for output would overwrite that file's
    // content.
    fs::create_symlink(folder.File("victim"), folder.File("picture.png"));
    EXPECT_THROW(FileOutputStream(folder.File("picture.png")), IoError);
    // The link's target must keep its content even though the constructor threw.
    EXPECT_EQ(testing::ReadWholeFile(folder.File("victim")), "untouched");
}

TEST(FileOutputStreamTest, ZerosWrittenAsHolesReadBackAsZeros) {
    const testing::TempFolder folder;
    for (const bool endsInZeros : {false, true}) {
        const std::string path = folder.File(endsInZeros ? "tail" : "inside");
        FileOutputStream file(path);
        file.Write(reinterpret_cast<const uint8_t*>("ab"), 2);
        file.WriteZeros(5);
        if (!endsInZeros)
            file.Write(reinterpret_cast<const uint8_t*>("c"), 1);
        else
            file.WriteZeros(1 << 20);
        file.Close();
        const std::string expected = endsInZeros ? "ab" + std::string(5 + (1 << 20), '\0')
                                                 : "ab" + std::string(5, '\0') + "c";
        EXPECT_EQ(testing::ReadWholeFile(path), expected) << path;
    }
}

TEST(SpoolFileTest, ReadsBackWhatWasWrittenAndLeavesNoFile) {
    const testing::TempFolder folder;
    std::string read;
    {
        SpoolFile spool(folder.Path());
        std::string written;
        for (int i = 0; i < 300; ++i) {
            const std::string slice(1000 + i, static_cast<char>('a' + i % 26));
            spool.Write(reinterpret_cast<const uint8_t*>(slice.data()), slice.size());
            written += slice;
        }
        // The spool already holds 300 × 1000 + 44850 = 344850 bytes, yet the folder lists nothing.
        EXPECT_TRUE(fs::is_empty(folder.Path())); // the file has no name
        uint8_t buffer[4096];
        // Read returns 0 at the end; 4096-byte chunks cut across the written slices, so both order
        // and boundaries are checked.
        for (size_t got; (got = spool.Read(buffer, sizeof buffer)) > 0;)
            read.append(reinterpret_cast<const char*>(buffer), got);
        EXPECT_EQ(read, written);
        // Once it has been read, the spool takes no more writes.
        EXPECT_THROW(spool.Write(buffer, 1), IoError);
    }
    // After the spool is destroyed, the folder is still empty.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(SpoolFileTest, AMissingFolderNamesItself) {
    const testing::TempFolder folder;
    try {
        SpoolFile spool(folder.File("gone"));
        FAIL() << "a spool file in a missing folder";
    } catch (const IoError& error) {
        // The message must contain the missing folder's path, not only a generic error.
        EXPECT_NE(std::string(error.what()).find(folder.File("gone")), std::string::npos)
            << error.what();
    }
}

// One parameter row: a candidate name and whether it counts as plain.
struct NameCase {
    std::string Name;
    bool Plain;
};

class PlainFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainFileNameTest, StaysInsideItsFolder) {
    EXPECT_EQ(IsPlainFileName(GetParam().Name), GetParam().Plain);
}

// "..picture" only starts with dots and is plain; an embedded NUL, either slash, ".", ".." and the
// empty name are not.
INSTANTIATE_TEST_SUITE_P(
    Names, PlainFileNameTest,
    ::testing::Values(NameCase{"picture.png", true}, NameCase{"рисунок 1.png", true},
                      NameCase{"..picture", true}, NameCase{"", false}, NameCase{".", false},
                      NameCase{"..", false}, NameCase{"../picture.png", false},
                      NameCase{"/etc/passwd", false}, NameCase{"a/b", false},
                      NameCase{"a\\b", false}, NameCase{std::string("a\0b", 3), false}),
    testing::CaseName);

} // namespace
} // namespace tevrix
