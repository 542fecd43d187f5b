#include "platform/kit/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(fs::exists(path) ? std::make_error_code(std::errc::permission_denied)
                                     : std::make_error_code(std::errc::no_such_file_or_directory),
                    "cannot open");
    std::string content;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (content.size() > maxBytes)
            return fail(std::make_error_code(std::errc::file_too_large), "too large:");
    }
    if (in.bad())
        return fail(std::make_error_code(std::errc::io_error), "cannot read");
    return content;
}

} // namespace krt
