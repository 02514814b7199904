// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tevrix {

// A file kept open for appending, where every Append is on the disk
// (fdatasync) before it returns: after a power cut the file holds each
// append that returned and at most a part of the one under way. Throws
// IoError (platform/Files.h).
class DurableAppendFile {
public:
    // Opens an existing file at its end.
    explicit DurableAppendFile(const std::string& path);
    ~DurableAppendFile();
    DurableAppendFile(const DurableAppendFile&) = delete;
    DurableAppendFile& operator=(const DurableAppendFile&) = delete;

    void Append(std::string_view bytes);

private:
    std::string m_path;
    int m_fd;
};

// Removes a file and flushes its folder, so the removal survives a power
// cut; a missing file is no failure. Throws IoError.
void RemoveFileDurably(const std::string& path);

} // namespace tevrix
