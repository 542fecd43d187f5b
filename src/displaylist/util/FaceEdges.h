#pragma once

#include "platform/geometry/Point.h"

#include <array>
#include <cstdint>
#include <vector>

namespace displaylist {

// The low four flag bits of a 3D face hide its edges: 1 the edge from corner 0 to 1, 2 from 1 to 2, 4 from 2 to 3,
// 8 from 3 to 0.
constexpr std::uint32_t kFaceHiddenEdges = 0xF;

// The visible edges of a face as open chains, each starting after a hidden edge; empty when all are hidden. A
// triangle passes its third corner twice.
std::vector<std::vector<krt::geom::PNT_3D>> VisibleFaceEdges(const std::array<krt::geom::PNT_3D, 4>& corners,
                                                             std::uint32_t flags);

} // namespace displaylist
