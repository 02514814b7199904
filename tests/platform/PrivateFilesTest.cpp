// SPDX-License-Identifier: GPL-3.0-or-later
// On a computer shared by several pupils nothing one pupil's station writes
// can be read by the next pupil: the folders it makes for its user are 0700,
// the files it writes there 0600. A folder of the school's (a teacher's
// result folder) keeps what the user's umask gives.
#include "config/RunCounter.h"
#include "config/SettingsFile.h"
#include "config/UserStore.h"
#include "platform/Files.h"
#include "platform/StationFolders.h"
#include "results/ResultLog.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tevrix {
namespace {

const TextLocale kAsWritten{[](std::string_view text) { return std::string(text); }, ','};

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct PupilFiles {
    std::vector<std::string> Folders;
    std::vector<std::string> Files;
};

// What an installed station writes for the pupil whose home is `home`: its
// folder with the configuration and the result log, the user store with
// the recent files and a run counted.
PupilFiles WriteAPupilsFiles(const std::string& home) {
    const StationFolders folders{home + ".local/share/TevrixStudent/", home + "data/", true};
    const std::string storePath = home + ".config/TevrixX/Student.ini";
    PrepareStationFolder(folders, {});
    Settings settings;
    SaveSettings(settings, folders.Station + kConfigFileName);
    ResultLog(folders.Station + "TevrixStudent_Result.txt", kAsWritten)
        .AppendLogLine("Запущена программа TevrixStudent.");
    UserStore store(storePath);
    store.WriteString("PreviousFiles", "1", home + "Тест.tvf");
    RunCounter::ForStore(storePath).CountTestRun("{UID}");
    return {{folders.Station, home + ".config/TevrixX", RunCounter::MarkerFolder(storePath)},
            {folders.Station + kConfigFileName, folders.Station + "TevrixStudent_Result.txt",
             storePath}};
}

void ExpectPrivate(const PupilFiles& files) {
    for (const std::string& folder : files.Folders)
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    for (const std::string& file : files.Files)
        EXPECT_EQ(ModeOf(file), 0600u) << file;
}

TEST(PrivateFiles, APupilsFoldersAndFilesAreTheirsAlone) {
    testing::TempFolder home;
    ExpectPrivate(WriteAPupilsFiles(home.Path()));
}

// A station folder an older version made 0755 is closed on the next start.
TEST(PrivateFiles, AnOpenStationFolderIsClosed) {
    testing::TempFolder home;
    const std::string station = home.File("TevrixStudent/");
    ASSERT_EQ(::mkdir(station.c_str(), 0755), 0);
    ASSERT_TRUE(PrepareStationFolder({station, home.Path(), true}, {}));
    EXPECT_EQ(ModeOf(station), 0700u);
}

// A folder of the school's keeps its mode, and files written there get what
// the user's umask leaves of 0666.
TEST(PrivateFiles, AResultFolderFollowsTheUmask) {
    testing::TempFolder base;
    const std::string shared = base.File("results");
    ASSERT_EQ(::mkdir(shared.c_str(), 0775), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0775), 0);
    const mode_t before = ::umask(027);
    ResultLog(shared + "/TevrixStudent_Result.txt", kAsWritten).AppendLogLine("строка");
    WriteFileAtomically(shared + "/test.tvpr", "bytes");
    ::umask(before);
    EXPECT_EQ(ModeOf(shared), 0775u);
    EXPECT_EQ(ModeOf(shared + "/TevrixStudent_Result.txt"), 0640u);
    EXPECT_EQ(ModeOf(shared + "/test.tvpr"), 0640u);
}

// Runs `body` in a child process as the user `uid`; true when it exited 0.
bool AsUser(uid_t uid, const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgid(uid) == 0 && ::setuid(uid) == 0 && body();
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool Readable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Two pupils of one computer, each with their own station: neither reads
// the other's files, each reads their own.
TEST(PrivateFiles, TwoPupilsCannotReadEachOthersFiles) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as two users; the modes are checked above";
    testing::TempFolder base;
    ASSERT_EQ(::chmod(base.Path().c_str(), 0755), 0);
    const uid_t first = 61001;
    const uid_t second = 61002;
    const std::string homes[] = {base.File("first/"), base.File("second/")};
    const uid_t users[] = {first, second};
    PupilFiles written[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(::mkdir(homes[i].c_str(), 0755), 0);
        ASSERT_EQ(::chown(homes[i].c_str(), users[i], users[i]), 0);
        // The same names in the parent, to check them afterwards.
        ASSERT_TRUE(AsUser(users[i], [&] {
            const PupilFiles files = WriteAPupilsFiles(homes[i]);
            for (const std::string& file : files.Files)
                if (!Readable(file))
                    return false;
            return true;
        }));
        written[i] = {{homes[i] + ".local/share/TevrixStudent/"},
                      {homes[i] + ".local/share/TevrixStudent/" + kConfigFileName,
                       homes[i] + ".local/share/TevrixStudent/TevrixStudent_Result.txt",
                       homes[i] + ".config/TevrixX/Student.ini"}};
    }
    for (int i = 0; i < 2; ++i) {
        const PupilFiles& other = written[1 - i];
        EXPECT_TRUE(AsUser(users[i],
                           [&] {
                               for (const std::string& file : other.Files)
                                   if (Readable(file))
                                       return false;
                               return true;
                           }))
            << "user " << users[i] << " read a file of the other pupil";
    }
}

} // namespace
} // namespace tevrix
