// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/RebootMarkers.h"

#include "platform/Files.h"
#include "text/Hex.h"
#include "text/Strings.h"

namespace tevrix {
namespace {

// A boot id is 36 characters; a marker file holding more is not ours.
constexpr size_t kMaxMarkerBytes = 64;

// One byte more than kMaxMarkerBytes is asked for, so an over-long file shows up without reading
// all of it. If 65 bytes arrive, the file is refused with an empty string, just like an unreadable
// one. The loop is there because Read may return fewer bytes than asked.
std::string ReadSmallFile(const std::string& path) {
    try {
        FileInputStream input(path);
        uint8_t buffer[kMaxMarkerBytes + 1];
        size_t used = 0;
        while (used < sizeof buffer) {
            const size_t got = input.Read(buffer + used, sizeof buffer - used);
            if (got == 0)
                break;
            used += got;
        }
        if (used > kMaxMarkerBytes)
            return {};
        return std::string(reinterpret_cast<const char*>(buffer), used);
    } catch (const IoError&) {
        return {};
    }
}

} // namespace

RebootMarkers::RebootMarkers(std::string folder, std::string bootId)
    : m_folder(std::move(folder)), m_bootId(std::move(bootId)) {}

std::string RebootMarkers::FilePath(std::string_view name) const {
    // Only the first kMaxNameBytes bytes of the name are hex-encoded, so any UId gives a plain
    // file name. Names that share those first bytes share one marker.
    return m_folder + "/run-" + ToHex(name.substr(0, kMaxNameBytes));
}

bool RebootMarkers::Exists(std::string_view name) const {
    if (m_folder.empty())
        return false;
    const std::string path = FilePath(name);
    // A marker counts only when its trimmed content equals the current boot id. A marker left from
    // before a restart holds another id and reads as absent, so counting begins again after each
    // restart.
    return FileExists(path) && Trim(ReadSmallFile(path)) == m_bootId;
}

bool RebootMarkers::Create(std::string_view name) {
    if (m_folder.empty())
        return false;
    if (!MakePrivateFolder(m_folder))
        return false;
    try {
        // The marker's content is the boot id that Exists compares against. The atomic write means
        // a reader sees the whole id or none of it.
        WriteFileAtomically(FilePath(name), m_bootId);
        return true;
    } catch (const IoError&) {
        return false;
    }
}

std::string CurrentBootId() {
    // Trim drops the line end that follows the id in this file.
    return Trim(ReadSmallFile("/proc/sys/kernel/random/boot_id"));
}

} // namespace tevrix
