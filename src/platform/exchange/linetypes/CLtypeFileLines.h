#pragma once

#include "platform/kit/String.h"

#include <optional>
#include <string_view>

namespace qor {

// The lines of a linetype file as its reader sees them: read in pieces of at most 4095 bytes (a longer line
// is taken as several), trailing line ends, blanks and tabs removed, ";;" comments and empty lines skipped
// but counted. Each line is converted to UTF-8 from the 8-bit code page unless it is UTF-8 already.
class CLtypeFileLines
{
public:
    static constexpr std::size_t kMaxLineBytes = 4095;

    explicit CLtypeFileLines(std::string_view bytes) : m_bytes(bytes) {}

    // The next line that is neither a comment nor empty; nothing at the end of the file.
    std::optional<krt::String> NextContent();
    // The next line that starts with "*"; the lines before it are passed over.
    std::optional<krt::String> NextHeader();
    // The number of the last line read, counting from 1; every line counts.
    unsigned GetLineNumber() const noexcept { return m_lineNumber; }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
    unsigned m_lineNumber = 0;
};

} // namespace qor
