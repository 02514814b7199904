// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DurableAppendFile.h"

#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace tevrix {
namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
    throw IoError(what + ": " + std::strerror(error));
}

void SyncFolder(const std::string& path) {
    // A bare file name has an empty parent path, so the current folder "." is flushed instead.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped without error; the unlink has already happened by
    // then.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

DurableAppendFile::DurableAppendFile(const std::string& path)
    : m_path(path), m_fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW)) {
    if (m_fd < 0)
        Fail(path, errno);
}

DurableAppendFile::~DurableAppendFile() {
    ::close(m_fd);
}

void DurableAppendFile::Append(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 with bytes still left sets no errno, so it is reported as EIO
        // instead of looping forever.
        if (written <= 0)
            Fail(m_path, written < 0 ? errno : EIO);
        done += size_t(written);
    }
    // One fdatasync after all pieces are written, so a crash during the loop can leave part of
    // this append on disk.
    if (::fdatasync(m_fd) != 0)
        Fail(m_path, errno);
}

void RemoveFileDurably(const std::string& path) {
    // ENOENT is accepted so a repeated removal succeeds, and the folder is flushed in both cases.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Fail(path, errno);
    SyncFolder(path);
}

} // namespace tevrix
