#pragma once
#include "platform/kit/String.h"

#include <cstdint>
#include <limits>

// One action of a prompt state: entry 0 is the prompt itself (its id the state's main action), entries 1 and
// up its keyword options. A keyword text may end in a default: " <value>".
struct TAction
{
    long id = 0;
    krt::String text;
};

// How many typed numbers a prompt accepts: 0/0 keywords only, 1 a number, 2 a 2D point, 3 a 3D point (2/3
// either); 32767 asks for a selection, and nothing may be typed.
struct TShortRange
{
    short min = 0;
    short max = 0;

    constexpr bool IsSelection() const noexcept { return min == kSelection; }
    static constexpr short kSelection = 32767;
};

// The range of an accepted number; the lower bound is exclusive unless the state allows zero, the upper always.
struct TDoubleRange
{
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();
};

// The answers commands ask for, by name.
namespace answer {
inline constexpr TShortRange kKeywords{0, 0};
inline constexpr TShortRange kNumber{1, 1};
inline constexpr TShortRange kPoint2D{2, 2};
inline constexpr TShortRange kPoint{2, 3};
inline constexpr TShortRange kPoint3D{3, 3};
inline constexpr TShortRange kSelection{TShortRange::kSelection, TShortRange::kSelection};
inline constexpr TDoubleRange kAnyNumber{};
inline constexpr TDoubleRange kPositive{0.0, std::numeric_limits<double>::max()};
} // namespace answer
