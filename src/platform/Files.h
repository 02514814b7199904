// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/ByteStream.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tevrix {

// A file that could not be opened, read or written; what() holds the
// system's text.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool FileExists(const std::string& path);

// The whole file; throws IoError.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Reads a file front to back; throws IoError when it cannot be opened or read.
class FileInputStream final : public InputStream {
public:
    explicit FileInputStream(const std::string& path);
    ~FileInputStream() override;
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;
    size_t Read(uint8_t* buffer, size_t size) override;

private:
    int m_fd;
};

// A file without a name in `folder` (which must exist), for bytes too many
// to hold in memory: written once, then read back from its start. The system
// removes it when it is closed, also when the program is killed. Throws
// IoError on any failure.
class SpoolFile final : public InputStream {
public:
    explicit SpoolFile(const std::string& folder);
    ~SpoolFile() override;
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;
    void Write(const uint8_t* data, size_t size);
    // The first Read goes back to the start; nothing may be written after it.
    size_t Read(uint8_t* buffer, size_t size) override;

private:
    int m_fd;
    bool m_reading = false;
};

// Creates (or truncates) a file and writes to it; throws IoError on any
// failure, Close() included. It never writes through a symbolic link: a link
// planted where the file goes is a failure.
class FileOutputStream final : public OutputStream {
public:
    explicit FileOutputStream(const std::string& path);
    ~FileOutputStream() override;
    FileOutputStream(const FileOutputStream&) = delete;
    FileOutputStream& operator=(const FileOutputStream&) = delete;
    void Write(const uint8_t* data, size_t size) override;
    // Writes `size` zero bytes as a hole where the file system keeps holes,
    // so that they take no room on disk.
    void WriteZeros(size_t size);
    // Flushes the file to disk (fsync).
    void Sync();
    void Close();

private:
    int m_fd;
    bool m_endsInHole = false;
};

// Who may read a file the program writes.
enum class FileAccess {
    // As the folder it lies in: 0600 in a folder only its owner may enter (a
    // pupil's own folders), else what the user's umask leaves of 0666 (a
    // station's folder on a share, a teacher's result folder).
    LikeFolder,
    OwnerOnly, // 0600: files that hold a password
};

// Creates `path` (and the folders above it that are missing) as a folder of
// the current user alone: mode 0700, also when it was there before with
// another mode. False when it is no folder afterwards.
bool MakePrivateFolder(const std::string& path);

// Removes what killed writers of WriteFileAtomically left beside their files
// in `folder`: files named after a file for which `ours` is true followed by
// '.' and six letters or digits, owned by the current user and not changed
// for `minimumAge` seconds (so that a writer at work in another copy of the
// program keeps its file). Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder,
                           const std::function<bool(std::string_view name)>& ours, int minimumAge);

// Replaces `path` with `bytes` so that a crash or a failure at any moment
// leaves either the old file or the new one, never a torn one: the bytes go
// to a temporary file in the same folder, which is flushed to disk, renamed
// over `path`, and the folder is flushed. Throws IoError; on failure the old
// file is untouched and the temporary file removed.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         FileAccess access = FileAccess::LikeFolder);

// Appends `bytes` to the end of `path` with one write, creating the file when
// missing (with the access of LikeFolder), and flushes it to disk. Throws IoError; the file is closed in
// every case.
void AppendFileBytes(const std::string& path, std::string_view bytes);

} // namespace tevrix
