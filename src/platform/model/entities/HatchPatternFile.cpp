/*
 * Turns pattern text into hatch types in one pass over its lines. A star line closes the pattern
 * before it and opens the next, and other lines add line families to the open pattern. The first
 * problem in a pattern marks it broken, so its remaining lines are skipped and it is dropped when
 * closed. Problems are collected beside the good patterns, so one bad pattern does not stop the
 * reading.
 */
#include "platform/model/entities/HatchPatternFile.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace qor {

namespace {

constexpr std::size_t kMaxFamilies = 256;
constexpr std::size_t kMaxDashes = 64;
constexpr double kMaxValue = 1e9; // larger lengths are no pattern

std::string_view Trim(std::string_view text)
{
    // The carriage return counts as blank, so text with CRLF line ends reads like text with plain
    // newlines.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

using Reason = THatchPatternFile::Reason;

// The numbers of a family line, or the reason it does not read.
std::optional<std::vector<double>> Numbers(std::string_view text, Reason& reason)
{
    std::vector<double> numbers;
    while (true) {
        const auto comma = text.find(',');
        const std::string_view field = Trim(text.substr(0, comma));
        double value = 0.0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // The whole field must be consumed: "1.5x" stops early and is refused, and so is the empty
        // field after a trailing comma.
        if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
            reason = Reason::NotANumber;
            return std::nullopt;
        }
        // from_chars accepts "inf" and "nan", and a NaN would slip through the size comparison
        // alone, so finiteness is tested first.
        if (!std::isfinite(value) || std::abs(value) > kMaxValue) {
            reason = Reason::OutOfRange;
            return std::nullopt;
        }
        numbers.push_back(value);
        if (comma == std::string_view::npos)
            return numbers;
        text.remove_prefix(comma + 1);
    }
}

class CPatternReader
{
public:
    // The result is moved out at the end, so a reader serves one text only.
    THatchPatternFile Read(std::string_view text)
    {
        std::size_t number = 0;
        while (!text.empty()) {
            const auto eol = text.find('\n');
            std::string_view line = text.substr(0, eol);
            text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
            ++number;
            // The comment is cut before trimming, so a line holding only a comment becomes empty
            // and is skipped, though it has already been counted for the reported line numbers.
            line = Trim(line.substr(0, line.find(';')));
            if (line.empty())
                continue;
            if (line.front() == '*')
                Start(line.substr(1), number);
            else
                Family(line, number);
        }
        // No star line follows the last pattern, so it is closed here.
        Finish();
        return std::move(m_file);
    }

private:
    void Start(std::string_view header, std::size_t number)
    {
        // Must come before the name and description are overwritten, as the previous pattern is
        // built from them.
        Finish();
        const auto comma = header.find(',');
        m_name = krt::String(Trim(header.substr(0, comma)));
        m_description = comma == std::string_view::npos ? krt::String() : krt::String(Trim(header.substr(comma + 1)));
        m_lines.clear();
        m_open = true;
        m_broken = false;
        // A nameless pattern stays open but broken, so its families are skipped silently instead
        // of each being reported as outside a pattern.
        if (m_name.IsEmpty())
            Refuse(number, Reason::NoName);
    }

    void Family(std::string_view line, std::size_t number)
    {
        if (!m_open) {
            m_file.problems.push_back({number, Reason::OutsidePattern});
            return;
        }
        if (m_broken)
            return;
        Reason reason = Reason::NotANumber;
        const auto values = Numbers(line, reason);
        if (!values)
            return Refuse(number, reason);
        if (values->size() < 5)
            return Refuse(number, Reason::TooFewValues);
        if (values->size() > 5 + kMaxDashes)
            return Refuse(number, Reason::TooManyDashes);
        if (m_lines.size() == kMaxFamilies)
            return Refuse(number, Reason::TooManyFamilies);
        const auto& v = *values;
        if (v[4] == 0.0)
            return Refuse(number, Reason::NoSpacing);
        // For example "45, 0, 0, 0, 3" gives an angle of about 0.785 radians, origin (0, 0),
        // offset (0, 3) and an empty dash list, since begin() + 5 is then the end.
        m_lines.push_back({v[0] * std::numbers::pi / 180.0, {v[1], v[2]}, {v[3], v[4]}, {v.begin() + 5, v.end()}});
    }

    void Refuse(std::size_t number, Reason reason)
    {
        m_file.problems.push_back({number, reason});
        m_broken = true;
    }

    void Finish()
    {
        // A pattern with a header but no families is not broken, so it is added with no lines.
        if (m_open && !m_broken) {
            CHatchType type(m_name, std::move(m_lines), m_description);
            type.SetRedefined(true);
            m_file.patterns.push_back(std::move(type));
        }
        m_open = false;
        // Drops the families gathered by a broken pattern, and leaves the vector in a known state
        // after the move above.
        m_lines.clear();
    }

    THatchPatternFile m_file;
    krt::String m_name;
    krt::String m_description;
    std::vector<THatchLine> m_lines;
    bool m_open = false;
    bool m_broken = false;
};

} // namespace

THatchPatternFile ReadHatchPatternFile(std::string_view text)
{
    return CPatternReader().Read(text);
}

} // namespace qor
