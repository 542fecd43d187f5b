#include "platform/kit/AtomicFile.h"

#include "platform/kit/Parallel.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace krt {

namespace fs = std::filesystem;

namespace {

std::error_code LastError()
{
    return std::error_code(errno, std::generic_category());
}

FileResult Fail(std::error_code error, std::string_view what, const fs::path& path)
{
    return FileResult::Failure(error, String(std::string(what) + " " + path.string() + ": " + error.message()));
}

// A link is replaced through what it points to, so the link itself survives.
fs::path ResolveTarget(const fs::path& target)
{
    std::error_code ignored;
    if (fs::is_symlink(target, ignored)) {
        fs::path resolved = fs::weakly_canonical(target, ignored);
        if (!ignored)
            return resolved;
    }
    return target;
}

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

struct CloseOnExit
{
    int fd;
    ~CloseOnExit() { ::close(fd); }
};

// A file this large is read in pieces of this size on several threads: the copy out of the system's cache and
// the first touch of the room it goes to are what reading a large drawing costs.
constexpr std::size_t kReadPieceBytes = std::size_t(1) << 23;
constexpr unsigned kReadThreads = 4;

// Asks for the room of a large file in huge pages, and has the system map it on several threads, so that it is
// not touched in 30,000 small faults one after the other. Advice only: where it is refused the room is the same.
void PrepareRoom(char* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(1) << 21;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
    if (end <= begin)
        return;
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ForRanges(end - begin, kReadPieceBytes, UsableThreads(kReadThreads),
              [&](std::size_t, std::size_t from, std::size_t to) {
                  ::madvise(reinterpret_cast<void*>(begin + from), to - from, MADV_POPULATE_WRITE);
              });
#endif
#else
    (void)data;
    (void)size;
#endif
}

// Reads [0, size) of a plain file into data, pieces on several threads; returns how much was read before the
// first piece the file ended in (it may have shrunk meanwhile), with error set where a read failed.
std::size_t ReadPieces(int fd, char* data, std::size_t size, int& error)
{
    std::vector<std::size_t> got(RangeCount(size, kReadPieceBytes), 0);
    std::vector<int> errors(got.size(), 0);
    const unsigned threads = size >= 2 * kReadPieceBytes ? UsableThreads(kReadThreads) : 1;
    ForRanges(size, kReadPieceBytes, threads, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        std::size_t at = begin;
        while (at < end) {
            const ssize_t n = ::pread(fd, data + at, end - at, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                errors[piece] = errno;
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        got[piece] = at - begin;
    });
    std::size_t have = 0;
    for (std::size_t piece = 0; piece < got.size(); ++piece) {
        if (errors[piece] != 0) {
            error = errors[piece];
            return have;
        }
        have += got[piece];
        if (have < std::min(size, (piece + 1) * kReadPieceBytes))
            break;
    }
    return have;
}

} // namespace

CAtomicFileWriter::CAtomicFileWriter(const fs::path& target) : m_target(ResolveTarget(target))
{
    // Only a plain file is replaced: a rename over a device, a pipe or a socket would put a file in its place
    // (and, for a privileged user, destroy a system device).
    struct stat existing
    {};
    if (::stat(m_target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        m_result = Fail(std::make_error_code(std::errc::operation_not_permitted),
                        "refusing to replace the special file", m_target);
        return;
    }
    const fs::path folder = m_target.parent_path();
    std::string pattern = (folder / ("." + m_target.filename().string() + ".XXXXXX")).string();
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0) {
        m_result = Fail(LastError(), "cannot create a temporary file beside", m_target);
        return;
    }
    m_temporary = pattern;
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    // The new file keeps the old one's permissions; a new one is readable by all, writable by its owner.
    struct stat old
    {};
    const mode_t mode = ::stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(m_fd, mode);
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    Abandon();
}

void CAtomicFileWriter::Write(std::string_view bytes)
{
    while (IsGood() && !bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_result = Fail(LastError(), "cannot write", m_temporary);
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

FileResult CAtomicFileWriter::Commit()
{
    if (m_fd < 0 && !m_result.error)
        return Fail(std::make_error_code(std::errc::bad_file_descriptor), "already closed:", m_target);
    if (IsGood() && ::fsync(m_fd) != 0)
        m_result = Fail(LastError(), "cannot flush", m_temporary);
    if (m_fd >= 0 && ::close(m_fd) != 0 && !m_result.error)
        m_result = Fail(LastError(), "cannot close", m_temporary);
    m_fd = -1;
    if (!m_result.error && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        m_result = Fail(LastError(), "cannot replace", m_target);
    if (m_result.error) {
        if (!m_temporary.empty())
            ::unlink(m_temporary.c_str());
    } else {
        SyncFolder(m_target.parent_path());
    }
    m_temporary.clear();
    return m_result;
}

void CAtomicFileWriter::Abandon() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

FileResult WriteFileAtomically(const fs::path& target, std::string_view bytes)
{
    CAtomicFileWriter writer(target);
    writer.Write(bytes);
    return writer.Commit();
}

std::optional<std::string> ReadWholeFile(const fs::path& path, FileResult* failure, std::size_t maxBytes)
{
    const auto fail = [&](std::error_code error, std::string_view what) -> std::optional<std::string> {
        if (failure)
            *failure = Fail(error, what, path);
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(LastError(), "cannot open");
    const CloseOnExit closing{fd};
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        return fail(LastError(), "cannot read");
    if (S_ISDIR(info.st_mode))
        return fail(std::make_error_code(std::errc::is_a_directory), "cannot read");
    std::string content;
    std::size_t have = 0;
    // A plain file is read at its size said at once; a pipe, a device or a file that grows meanwhile is read
    // on to its end below.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        if (size > maxBytes)
            return fail(std::make_error_code(std::errc::file_too_large), "too large:");
        content.reserve(size);
        if (size >= 2 * kReadPieceBytes)
            PrepareRoom(content.data(), size);
        content.resize(size);
        int error = 0;
        have = ReadPieces(fd, content.data(), size, error);
        if (error != 0)
            return fail(std::error_code(error, std::generic_category()), "cannot read");
        content.resize(have);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = S_ISREG(info.st_mode) ? ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(have))
                                                  : ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(LastError(), "cannot read");
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        have += static_cast<std::size_t>(got);
        if (have > maxBytes)
            return fail(std::make_error_code(std::errc::file_too_large), "too large:");
    }
    return content;
}

} // namespace krt
