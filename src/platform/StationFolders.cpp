// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StationFolders.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tevrix {
namespace {

// An installation puts the program in <prefix>/bin and its data in
// <prefix>/share/tevrix-student; the build says where, relative to the
// program's folder.
constexpr const char* kDataDirFromExecutable = TEVRIX_DATA_DIR_FROM_EXECUTABLE;

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::string InstalledDataDirBeside(const std::string& executableDir) {
    const std::string candidate =
        (std::filesystem::path(executableDir) / kDataDirFromExecutable).lexically_normal();
    return IsDirectory(candidate) ? WithTrailingSlash(candidate) : std::string();
}

void CopyUnlessPresent(const std::string& source, const std::string& folder) {
    // `folder` must end with '/', since the file name is appended to it directly;
    // ChooseStationFolders gives the station folder one.
    const std::string target = folder + std::filesystem::path(source).filename().string();
    // An existing target is never overwritten, so a pupil's own copy survives restarts; a missing
    // source is skipped.
    if (FileExists(target) || !FileExists(source))
        return;
    try {
        const std::vector<uint8_t> bytes = ReadFileBytes(source);
        WriteFileAtomically(
            target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const IoError&) {
        // The station starts from its defaults instead.
    }
}

} // namespace

StationFolders ChooseStationFolders(const StationFolderFacts& facts) {
    // Portable means the program's folder is writable and has no installed data beside it; then
    // everything stays in that folder.
    const bool portable = facts.ExecutableDirWritable && facts.InstalledDataDir.empty();
    // Without a data home both folders fall back to the executable folder, as in the portable
    // case.
    if (portable || facts.DataHome.empty())
        return {facts.ExecutableDir, facts.ExecutableDir, false};
    const std::string data =
        facts.InstalledDataDir.empty() ? facts.ExecutableDir : facts.InstalledDataDir;
    // Example: DataHome "/home/p/.local/share" gives "/home/p/.local/share/" + kStationFolderName
    // + "/" as the station folder, with Installed true.
    return {WithTrailingSlash(facts.DataHome) + kStationFolderName + "/", data, true};
}

StationFolderFacts StationFolderFactsOfThisProcess() {
    StationFolderFacts facts;
    facts.ExecutableDir = ExecutableDir();
    // access checks against the real user id, not the effective one.
    facts.ExecutableDirWritable = ::access(facts.ExecutableDir.c_str(), W_OK) == 0;
    facts.InstalledDataDir = InstalledDataDirBeside(facts.ExecutableDir);
    facts.DataHome = XdgBaseDir("XDG_DATA_HOME", ".local/share");
    return facts;
}

bool PrepareStationFolder(const StationFolders& folders,
                          const std::vector<std::string>& startingFiles) {
    // A non-installed layout uses the executable folder as it is, so nothing is created or copied.
    if (!folders.Installed)
        return true;
    // The folder of one pupil's files: nobody else may read them.
    if (!MakePrivateFolder(folders.Station))
        return false;
    for (const std::string& file : startingFiles)
        CopyUnlessPresent(file, folders.Station);
    return true;
}

} // namespace tevrix
