// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/TestFolder.h"

#include "net/ServerProtocol.h"
#include "teacher/ServerLog.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <filesystem>

namespace tevrix::teacher {
namespace {

namespace fs = std::filesystem;

// Uses the error_code overloads, so an entry that cannot be examined counts as no test instead of
// throwing out of the scan. The extension is compared lowercased, so "A.TVF" counts as a test too.
bool IsTestFile(const fs::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".tvf";
}

// Why a station could not take this file; empty when it can.
std::string Unfit(const std::string& line, const fs::directory_entry& entry) {
    // The checks run in this order and the first one that fails gives the reason. A name holding a
    // carriage return or line feed is refused because each name reaches a station as one line.
    if (!FitsCp1251(line) || line.find_first_of("\r\n") != std::string::npos)
        return "its name does not fit the stations' code page";
    if (Utf8ToCp1251(line).size() > kMaxLineLength)
        return "its name is longer than a station reads";
    std::error_code error;
    // A size that cannot be read is treated as too large, so that file is left out.
    const auto size = entry.file_size(error);
    if (error || size > static_cast<uintmax_t>(kMaxReceivedTestSize))
        return "it is larger than a station takes";
    return {};
}

} // namespace

TestFolder::TestFolder(std::string folder, std::chrono::milliseconds refresh)
    : m_folder(std::move(folder)), m_refresh(refresh) {}

// Returns a copy taken under the lock, so a later rescan by another thread does not change what
// the caller holds.
std::vector<std::string> TestFolder::Offered() {
    const std::lock_guard lock(m_mutex);
    RefreshIfOld();
    return m_offered;
}

// The binary search relies on Scan leaving m_offered sorted. Only a line found in the list is
// joined to the folder, so no path is ever built from a line that is not listed.
std::optional<std::string> TestFolder::PathOf(const std::string& line) {
    const std::lock_guard lock(m_mutex);
    RefreshIfOld();
    if (!std::binary_search(m_offered.begin(), m_offered.end(), line))
        return std::nullopt;
    return (fs::path(m_folder) / fs::path(line)).string();
}

// Runs with m_mutex held. The first call always scans because m_scanned is empty; later calls
// rescan only once m_refresh has passed since the last scan.
void TestFolder::RefreshIfOld() {
    const Clock::time_point now = Clock::now();
    if (m_scanned && now - *m_scanned < m_refresh)
        return;
    Scan();
    m_scanned = now;
}

// If the iterator fails to open or to advance, the loop stops and the lines found so far are still
// offered. A subfolder denied by permissions is skipped instead.
void TestFolder::Scan() {
    std::vector<std::string> offered;
    std::error_code error;
    const auto options = fs::directory_options::skip_permission_denied;
    fs::recursive_directory_iterator it(m_folder, options, error), end;
    if (error)
        Log("cannot read the tests' folder " + m_folder + ": " + error.message());
    for (; !error && it != end; it.increment(error)) {
        if (!IsTestFile(*it))
            continue;
        const std::string line = it->path().lexically_relative(m_folder).generic_string();
        if (const std::string why = Unfit(line, *it); !why.empty()) {
            // m_skipped is never cleared, so each unfit line is logged once for the life of the
            // object, even if the file disappears and comes back.
            if (std::find(m_skipped.begin(), m_skipped.end(), line) == m_skipped.end()) {
                Log("not offered: " + line + ": " + why);
                m_skipped.push_back(line);
            }
            continue;
        }
        offered.push_back(line);
    }
    // Sorting before the cut keeps the alphabetically first lines and lets PathOf search by
    // bisection.
    std::sort(offered.begin(), offered.end());
    size_t bytes = 0;
    size_t kept = 0;
    // Keeps the longest prefix that stays within both limits, counting the UTF-8 bytes of the
    // lines. For example, with a byte limit of 100 and lines of 40, 50 and 20 bytes, the first two
    // are kept (90 bytes); the third would make 110, so it and every line after it are dropped.
    while (kept < offered.size() && kept < static_cast<size_t>(kMaxOfferedTests) &&
           bytes + offered[kept].size() <= kMaxOfferedListBytes)
        bytes += offered[kept++].size();
    if (kept < offered.size())
        Log("only the first " + std::to_string(kept) + " of " + std::to_string(offered.size()) +
            " tests are offered: a station takes no longer list");
    offered.resize(kept);
    m_offered = std::move(offered);
}

} // namespace tevrix::teacher
