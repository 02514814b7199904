// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniFileAccess.h"

#include "platform/Files.h"

#include <filesystem>
#include <system_error>

namespace tevrix {

// The three outcomes are told apart here: a path the status check reports as not found gives the
// default content (Missing, empty document). Any other result of the check, including an error,
// falls through to opening the file, and that attempt decides between Loaded and Failed.
IniFileContent ReadIniFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found)
        return {};
    try {
        FileInputStream input(path);
        std::string bytes;
        uint8_t buffer[16384];
        // The file is read in 16 KiB chunks until Read returns 0. The size is checked after each
        // chunk, so an oversized file is refused after holding at most the limit plus one chunk. A
        // file of exactly 4 MiB (256 full chunks) still loads, because the test is >, not >=.
        while (const size_t got = input.Read(buffer, sizeof buffer)) {
            bytes.append(reinterpret_cast<const char*>(buffer), got);
            if (bytes.size() > kMaxIniFileSize)
                return {IniFileStatus::Failed, {}};
        }
        return {IniFileStatus::Loaded, IniDocument::FromBytes(bytes)};
    } catch (const IoError&) {
        return {IniFileStatus::Failed, {}};
    }
}

bool WriteIniFile(const std::string& path, const IniDocument& document, FileAccess access) {
    // A file of the user alone goes into a folder of the user alone.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // An empty parent (a bare file name) means the current folder, and nothing is created.
    if (!folder.empty() && access == FileAccess::OwnerOnly) {
        if (!MakePrivateFolder(folder.string()))
            return false;
    } else if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
    }
    // error can only be set by create_directories; MakePrivateFolder reports failure through its
    // own return value.
    if (error)
        return false;
    try {
        WriteFileAtomically(path, document.ToBytes(), access);
        return true;
    } catch (const IoError&) {
        return false;
    }
}

} // namespace tevrix
