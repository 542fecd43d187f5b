#pragma once

#include "platform/kit/Ref.h"

#include <cstdint>

namespace qor {

class CBlock;
class CData;
class CObjectFactory;
struct THatchDef;

// The most entities a generated hatch block holds; a pattern that needs more is cut there and reported.
constexpr std::uint32_t kHatchEntityLimit = 50000;

struct THatchBuildResult
{
    bool cut = false;
    std::uint32_t entities = 0;
};

// Fills block (private, emptied first) with the hatch's pattern in the hatch's own system: each pattern
// line family clipped to the boundaries with the island rule (lines and, for dashes, pieces; points for
// dots), or the solid fill as 2D solids (trapezoids and triangles, arcs as fine chords); pattern lines
// follow arcs and elliptical edges exactly. The entities lie on layer 0, continuous, by block.
THatchBuildResult BuildHatchBlock(const THatchDef& def, CBlock& block, CObjectFactory* factory);

} // namespace qor
