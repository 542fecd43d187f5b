#pragma once

#include "platform/model/build/hatch/IHatchSink.h"

namespace qor::hatch {

// Fills the outline with the even-odd rule as trapezoids between horizontal levels (triangles where a side
// closes up), arcs taken as fine chords; crossing edges of a self-intersecting loop split the levels where
// they cross, so the pieces never overlap. False when the sink refused a piece.
bool FillOutline(const Outline& outline, IHatchSink& sink);

} // namespace qor::hatch
