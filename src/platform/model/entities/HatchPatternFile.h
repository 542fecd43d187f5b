#pragma once

#include "platform/model/entities/CHatchType.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qor {

// What a pattern file gave: its patterns (user types, redefined), and why any pattern was left out.
struct THatchPatternFile
{
    // Why a pattern was left out; the caller words it for the user.
    enum class Reason : std::uint8_t
    {
        NotANumber,
        OutOfRange,
        TooFewValues, // a family needs angle, origin and offset
        TooManyDashes,
        TooManyFamilies,
        NoSpacing, // the lines would all coincide
        NoName,
        OutsidePattern, // a family line before the first pattern
    };
    struct Problem
    {
        std::size_t line; // 1-based
        Reason reason;
        friend bool operator==(const Problem&, const Problem&) = default;
    };
    std::vector<CHatchType> patterns;
    std::vector<Problem> problems;
};

// Reads the text of a hatch pattern file. Each pattern starts with a line "*name[, description]" and has one
// line per line family: "angle, x, y, along, across[, dash ...]", the angle in degrees, the origin in the
// pattern's system, the offset from line to line along and across the lines, the dashes positive, the gaps
// negative and dots 0. Text after ';' is a comment. The file is untrusted: a pattern with a line that does
// not read, values out of range or too many families or dashes is left out whole and reported.
THatchPatternFile ReadHatchPatternFile(std::string_view text);

} // namespace qor
