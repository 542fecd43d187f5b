#pragma once

#include "platform/geometry/Point.h"

#include <array>

namespace displaylist {

// The faces of a face raised by a height along Z, in the order they are drawn: the base, the sides from the
// first corner on, then the top. A triangle (the fourth corner unused) has three sides and triangles for its
// base and top.
template <class Triangle, class Quad>
void ForEachThickFaceFace(const std::array<krt::geom::PNT_3D, 4>& c, double height, bool triangle, Triangle&& tri,
                          Quad&& quad)
{
    const krt::geom::VECTOR_3D up{0.0, 0.0, height};
    const std::array<krt::geom::PNT_3D, 4> top{c[0] + up, c[1] + up, c[2] + up, c[3] + up};
    if (triangle)
        tri(std::array<krt::geom::PNT_3D, 3>{c[0], c[1], c[2]});
    else
        quad(c);
    const int sides = triangle ? 3 : 4;
    for (int a = 0; a < sides; ++a) {
        const int b = (a + 1) % sides;
        quad(std::array<krt::geom::PNT_3D, 4>{c[a], c[b], top[b], top[a]});
    }
    if (triangle)
        tri(std::array<krt::geom::PNT_3D, 3>{top[0], top[1], top[2]});
    else
        quad(top);
}

} // namespace displaylist
