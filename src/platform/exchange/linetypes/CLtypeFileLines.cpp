/*
 * Splits the bytes of a linetype file into trimmed lines and hands out those with content. Both
 * methods move the same position and line number, so a line passed over by one is gone for the
 * other.
 */
#include "platform/exchange/linetypes/CLtypeFileLines.h"

#include <algorithm>

namespace qor {

std::optional<krt::String> CLtypeFileLines::NextContent()
{
    while (m_pos < m_bytes.size()) {
        // The limit includes the line end: a line of 5000 bytes comes as pieces of 4095 and 905,
        // and counts as two lines.
        const std::size_t limit = std::min(m_bytes.size(), m_pos + kMaxLineBytes);
        const std::size_t newline = m_bytes.find('\n', m_pos);
        const std::size_t end = newline != std::string_view::npos && newline < limit ? newline + 1 : limit;
        std::string_view line = m_bytes.substr(m_pos, end - m_pos);
        m_pos = end;
        ++m_lineNumber;

        while (!line.empty() &&
               (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty() || line.starts_with(";;"))
            continue;
        return krt::String::FromUtf8OrCodePage(line);
    }
    return std::nullopt;
}

std::optional<krt::String> CLtypeFileLines::NextHeader()
{
    while (std::optional<krt::String> line = NextContent())
        if (line->StartsWith("*"))
            return line;
    return std::nullopt;
}

} // namespace qor
