#pragma once

#include "platform/kit/String.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace krt {

// The outcome of a file operation: success, or the system's error and a line saying what failed, so the
// caller can show its own message followed by the reason.
struct FileResult
{
    std::error_code error;
    String reason;

    bool IsOk() const noexcept { return !error; }
    explicit operator bool() const noexcept { return IsOk(); }
    static FileResult Failure(std::error_code error, String reason) { return {error, std::move(reason)}; }
};

// Writes a file whole or not at all: the bytes go to a temporary file beside the target, which is flushed to
// the disk and then renamed over it. On failure the old file is left as it was and the temporary one removed.
FileResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The same for writers that produce a file piece by piece. Nothing reaches the target before Commit; a writer
// destroyed without Commit leaves the target untouched.
class CAtomicFileWriter
{
public:
    explicit CAtomicFileWriter(const std::filesystem::path& target);
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;
    ~CAtomicFileWriter();

    // False once anything failed; the failure is reported by Commit.
    bool IsGood() const noexcept { return m_fd >= 0 && !m_result.error; }
    void Write(std::string_view bytes);
    FileResult Commit();
    void Abandon() noexcept;

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    FileResult m_result;
};

// The whole content of a file, or nothing (with the reason) when it is missing, unreadable or larger than
// maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, FileResult* failure = nullptr,
                                         std::size_t maxBytes = std::size_t(1) << 30);

} // namespace krt
