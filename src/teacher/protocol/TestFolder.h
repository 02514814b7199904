// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tevrix::teacher {

// The tests a server offers: the .tvf files of one folder and its
// subfolders, each named by its path relative to the folder ("7 А/Дроби.tvf").
// The folder is looked at again when the list is older than the refresh
// time, so a file added or removed is seen within that time. Safe for use by
// many threads.
//
// A file is left out (and said once on the log) when a station could not
// take it: a name that Windows-1251 cannot hold or that holds a line break,
// a line longer than a station reads, a file larger than a station takes.
// The list stops at the count and size a station accepts.
class TestFolder {
public:
    using Clock = std::chrono::steady_clock;

    TestFolder(std::string folder, std::chrono::milliseconds refresh);

    // The offered lines, sorted.
    std::vector<std::string> Offered();
    // The file an offered line names; nothing for a line not offered (the
    // file of a station's line is never found outside the list).
    std::optional<std::string> PathOf(const std::string& line);

    const std::string& Folder() const { return m_folder; }

private:
    void RefreshIfOld();
    void Scan();

    std::string m_folder;
    std::chrono::milliseconds m_refresh;
    std::mutex m_mutex;
    std::optional<Clock::time_point> m_scanned;
    std::vector<std::string> m_offered;
    std::vector<std::string> m_skipped; // said on the log already
};

} // namespace tevrix::teacher
