#pragma once

#include "platform/model/build/hatch/IHatchSink.h"
#include "platform/model/entities/CHatchType.h"

#include <cstdint>

namespace qor::hatch {

// A pattern line family placed in the hatch's system: the family's angle turned by the hatch angle, its
// origin turned and scaled about the system's origin, its offset and dashes scaled.
THatchLine PlaceFamily(const THatchLine& family, double scale, double angle);

// The most pattern lines and dash periods one generation examines, whatever they yield: loops that cancel
// out or dashes too short to keep must not keep a huge pattern running unbounded.
constexpr std::uint64_t kHatchWorkBudget = 10'000'000;

enum class LayResult
{
    Done,
    Refused,   // the sink refused a piece
    OverBudget // too many pattern lines or dash periods, or finer than the coordinates tell apart
};

// Lays one placed family over the outline: each of its lines is cut by the loops with the even-odd rule
// (a line that only touches a loop, at a vertex or tangentially, is not cut there) and dashed from the
// family's origin, so that the dashes of neighbouring hatches of the same pattern line up. work counts the
// lines and periods examined across calls, against kHatchWorkBudget.
LayResult LayFamily(const Outline& outline, const THatchLine& placed, IHatchSink& sink, std::uint64_t& work);

} // namespace qor::hatch
