// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "platform/Paths.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrix {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what, int error) {
    throw IoError(what + ": " + std::strerror(error));
}

// Reads what is there, at most `size` bytes; 0 at the end.
size_t ReadSome(int fd, uint8_t* buffer, size_t size) {
    for (;;) {
        // read returns 0 only at end of file; EINTR retries, and any other error throws.
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0)
            return static_cast<size_t>(got);
        if (errno != EINTR)
            ThrowErrno("read", errno);
    }
}

// Writes everything; returns 0 or the errno of the failure.
int WriteAll(int fd, const uint8_t* data, size_t size) {
    // write may take fewer bytes than asked, so data and size advance until all is sent; errors
    // are returned, not thrown, so callers can close or unlink first.
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return 0;
}

std::string FolderOf(const std::string& path) {
    // Example: "a/b/c" gives "a/b", "c" gives ".", and "/c" gives "/" because the slash is at
    // index 0.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The user's umask, as the kernel reports it (022 when it does not).
mode_t CurrentUmask() {
    // umask() can only read the mask by setting it, whereas the status file reports it without
    // changing anything.
    FILE* status = std::fopen("/proc/self/status", "re");
    unsigned mask = 022;
    if (status != nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    // Example: a line "Umask:\t0022" parses as octal 022; the mask keeps only the nine permission
    // bits.
    return static_cast<mode_t>(mask & 0777);
}

mode_t ModeFor(FileAccess access, const std::string& folder) {
    struct stat info {};
    // Example: a folder of mode 0700 has no group or other bits, so 0600; a folder of 0755 under
    // umask 022 gives 0666 & ~022 = 0644; a failing stat also falls back to the umask.
    if (access == FileAccess::OwnerOnly ||
        (::stat(folder.c_str(), &info) == 0 && (info.st_mode & 077) == 0))
        return 0600;
    return 0666 & ~CurrentUmask();
}

bool IsTemporaryOf(std::string_view entry, std::string_view& target) {
    // Example: "marks.ini.a1B2c3" has '.' seven characters from the end and six alphanumerics
    // after it, so target becomes "marks.ini"; a name of seven characters or fewer is rejected, so
    // target is never empty.
    constexpr size_t kSuffix = 7; // ".XXXXXX" of mkstemp
    if (entry.size() <= kSuffix || entry[entry.size() - kSuffix] != '.')
        return false;
    for (const char c : entry.substr(entry.size() - kSuffix + 1))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    target = entry.substr(0, entry.size() - kSuffix);
    return true;
}

} // namespace

bool MakePrivateFolder(const std::string& path) {
    std::error_code error;
    // Errors here are ignored; the stat below decides, so a folder that already existed counts as
    // success.
    std::filesystem::create_directories(path, error);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Only a folder owned by the current user gets its mode changed, and true is returned whatever
    // chmod does.
    if ((info.st_mode & 0777) != 0700 && info.st_uid == ::getuid())
        ::chmod(path.c_str(), 0700);
    return true;
}

int RemoveStaleTemporaries(const std::string& folder,
                           const std::function<bool(std::string_view name)>& ours, int minimumAge) {
    std::error_code error;
    // A missing or unreadable folder yields 0 removed rather than an error.
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0;
    const time_t now = ::time(nullptr);
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::string_view target;
        struct stat info {};
        // lstat does not follow links, so a symbolic link is not S_ISREG and is skipped. Example:
        // with minimumAge 3600, a file changed 600 seconds ago is kept.
        if (!IsTemporaryOf(name, target) || !ours(target) ||
            ::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::getuid() || now - info.st_mtime < minimumAge)
            continue;
        // The comparison adds 1 per successful unlink; failed removals are not counted.
        removed += ::unlink(entry.path().c_str()) == 0;
    }
    return removed;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowErrno(path, errno);
    struct stat info {};
    // A size of 0 (an empty file or one whose size stat does not report) starts the buffer at one
    // byte and relies on doubling.
    const size_t known =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    // One byte more than the known size, so the end shows without growing.
    std::vector<uint8_t> bytes(known + 1);
    size_t used = 0;
    for (;;) {
        // Example: a 10-byte file gets an 11-byte buffer; the first read fills 10, the next
        // returns 0 with one byte still free, so no resize happens.
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // errno is saved before close, which may overwrite it.
            const int error = errno;
            ::close(fd);
            ThrowErrno(path, error);
        }
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    ::close(fd);
    // Drops the spare byte and any unused room from doubling.
    bytes.resize(used);
    return bytes;
}

FileInputStream::FileInputStream(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (m_fd < 0)
        ThrowErrno(path, errno);
}

FileInputStream::~FileInputStream() {
    ::close(m_fd);
}

size_t FileInputStream::Read(uint8_t* buffer, size_t size) {
    return ReadSome(m_fd, buffer, size);
}

SpoolFile::SpoolFile(const std::string& folder)
    : m_fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600)) {
    if (m_fd >= 0)
        return;
    // EOPNOTSUPP and EISDIR are the replies of a file system or kernel without O_TMPFILE; any
    // other errno is a real failure.
    if (errno != EOPNOTSUPP && errno != EISDIR)
        ThrowErrno(folder, errno);
    // A file system without unnamed files: a named one, unlinked at once.
    std::string path = WithTrailingSlash(folder) + "spool.XXXXXX";
    // mkostemp replaces the trailing XXXXXX in place, which is why it gets the writable
    // path.data().
    m_fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_fd < 0)
        ThrowErrno(folder, errno);
    ::unlink(path.c_str());
}

SpoolFile::~SpoolFile() {
    ::close(m_fd);
}

void SpoolFile::Write(const uint8_t* data, size_t size) {
    // Once reading has begun the offset lies inside the data, so a write would overwrite bytes
    // instead of adding them.
    if (m_reading)
        throw IoError("spool file: written after it was read");
    if (const int error = WriteAll(m_fd, data, size))
        ThrowErrno("write", error);
}

size_t SpoolFile::Read(uint8_t* buffer, size_t size) {
    // Only the first Read rewinds to the start; later reads continue from where the last one
    // stopped.
    if (!m_reading && ::lseek(m_fd, 0, SEEK_SET) < 0)
        ThrowErrno("lseek", errno);
    m_reading = true;
    return ReadSome(m_fd, buffer, size);
}

FileOutputStream::FileOutputStream(const std::string& path)
    : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644)) {
    if (m_fd < 0)
        ThrowErrno(path, errno);
}

FileOutputStream::~FileOutputStream() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileOutputStream::Write(const uint8_t* data, size_t size) {
    if (const int error = WriteAll(m_fd, data, size))
        ThrowErrno("write", error);
    // Any non-empty write puts real data at the end; a zero-size write leaves the flag as it was.
    m_endsInHole = m_endsInHole && size == 0;
}

void FileOutputStream::WriteZeros(size_t size) {
    if (size == 0)
        return;
    // Seeking past the end writes nothing and leaves the size unchanged until a later write or
    // truncate.
    if (::lseek(m_fd, static_cast<off_t>(size), SEEK_CUR) < 0)
        ThrowErrno("lseek", errno);
    m_endsInHole = true;
}

void FileOutputStream::Sync() {
    if (::fsync(m_fd) != 0)
        ThrowErrno("fsync", errno);
}

void FileOutputStream::Close() {
    // A hole at the end is no part of the file until the size says so.
    if (m_endsInHole) {
        // Example: Write of 100 bytes, then WriteZeros(50), leaves the offset at 150 but the size
        // at 100; ftruncate to 150 adds the zeros.
        const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(m_fd, end) != 0)
            ThrowErrno("ftruncate", errno);
    }
    // m_fd becomes -1 before close, so the destructor does not close it again even when close
    // throws.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        ThrowErrno("close", errno);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, FileAccess access) {
    std::string temporary = path + ".XXXXXX";
    // The temporary lies beside `path`, so the rename stays within one file system.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        ThrowErrno(path, errno);
    int error = WriteAll(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // The final mode is set before the rename, so the file never appears at `path` with the
    // temporary's mode.
    if (error == 0 && (::fchmod(fd, ModeFor(access, FolderOf(path))) != 0 || ::fsync(fd) != 0))
        error = errno;
    // Only the first failure is kept, so the errno reported is the one that started the trouble.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    // On any failure the rename has not happened or did not succeed, so the old file stays and
    // only the temporary is removed.
    if (error != 0) {
        ::unlink(temporary.c_str());
        ThrowErrno(path, error);
    }
    // Flushing the folder makes the renamed entry durable; a folder that cannot be opened is
    // skipped because the file is already in place.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void AppendFileBytes(const std::string& path, std::string_view bytes) {
    // The mode applies only when O_CREAT makes a new file; an existing file keeps its mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                          ModeFor(FileAccess::LikeFolder, FolderOf(path)));
    if (fd < 0)
        ThrowErrno(path, errno);
    int error = WriteAll(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ThrowErrno(path, error);
}

} // namespace tevrix
