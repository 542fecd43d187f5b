#pragma once

#include "platform/kit/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// A drawing file opened on a path for reading (the whole content at once) or writing (whole or not at
// all: a temporary file beside the target, flushed, then renamed over it).
class CFileStdLib
{
public:
    enum Mode : std::uint32_t
    {
        modeRead = 1,
        modeWrite = 2,
    };

    CFileStdLib(std::filesystem::path path, std::uint32_t mode) : m_path(std::move(path)), m_mode(mode) {}

    const std::filesystem::path& GetPath() const noexcept { return m_path; }
    std::uint32_t GetMode() const noexcept { return m_mode; }

    // The content, or nothing with the reason (missing, unreadable, larger than maxBytes); a file not opened to
    // read gives bad_file_descriptor and no reason.
    std::optional<std::string> ReadAll(krt::FileResult& failure, std::size_t maxBytes = std::size_t(1) << 31) const;

private:
    std::filesystem::path m_path;
    std::uint32_t m_mode;
};

} // namespace qor
