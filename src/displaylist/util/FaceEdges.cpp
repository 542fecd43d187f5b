/*
 * Joins the visible edges of a four-cornered face into as few chains as possible, where edge i
 * runs from corner i to the next and bit i of the flags hides it.
 */
#include "displaylist/util/FaceEdges.h"

namespace displaylist {

std::vector<std::vector<krt::geom::PNT_3D>> VisibleFaceEdges(const std::array<krt::geom::PNT_3D, 4>& corners,
                                                             std::uint32_t flags)
{
    const auto hidden = [flags](std::size_t edge) { return (flags & (1u << edge)) != 0; };
    // Start after a hidden edge, so that a chain running across the last corner stays whole.
    std::size_t first = 0;
    while (first < 4 && !hidden(first))
        ++first;
    std::vector<std::vector<krt::geom::PNT_3D>> chains;
    if (first == 4) {
        chains.push_back({corners[0], corners[1], corners[2], corners[3], corners[0]});
        return chains;
    }
    bool open = false;
    for (std::size_t k = 1; k <= 4; ++k) {
        // With flags 2, edge 1 is hidden and the walk takes edges 2, 3, 0, giving one chain
        // through corners 2, 3, 0, 1. With all four hidden the result is empty.
        const std::size_t edge = (first + k) % 4;
        if (hidden(edge)) {
            open = false;
            continue;
        }
        if (!open)
            chains.push_back({corners[edge]});
        chains.back().push_back(corners[(edge + 1) % 4]);
        open = true;
    }
    return chains;
}

} // namespace displaylist
