#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"

#include <cstdint>
#include <vector>

namespace render {

// Region codes of a point against a rectangle: left of its minimum x, right of its maximum x, below its
// minimum y, above its maximum y.
namespace ClipCode {
inline constexpr unsigned kLeft = 1;
inline constexpr unsigned kRight = 2;
inline constexpr unsigned kBelow = 4;
inline constexpr unsigned kAbove = 8;
} // namespace ClipCode

unsigned ComputeClipCode(const krt::geom::RECT_2D& rect, double x, double y);

// Clips the segment a-b, whose points have the region codes given, to the rectangle (Cohen-Sutherland). The
// depths (z) are interpolated along. False when nothing of the segment lies in the rectangle.
bool DoClipLine2D(const krt::geom::RECT_2D& rect, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                  unsigned codeA, unsigned codeB, krt::geom::PNT_3D& outA, krt::geom::PNT_3D& outB);

// The parameters t0 <= t1 of the part of the segment a-b inside the rectangle (Liang-Barsky); false when none.
bool ClipSegmentParams(const krt::geom::RECT_2D& rect, double ax, double ay, double bx, double by, double& t0,
                       double& t1);

// The part of a polygon (closing edge implied) inside the rectangle (Sutherland-Hodgman); depths (z) are
// interpolated. Empty when nothing is inside.
std::vector<krt::geom::PNT_3D> ClipPolygonToRect(const std::vector<krt::geom::PNT_3D>& polygon,
                                                 const krt::geom::RECT_2D& rect);

// Whether a polygon (closing edge implied) turns one way only in x and y; collinear runs do not count.
bool IsConvexPolygon(const std::vector<krt::geom::PNT_3D>& polygon);

} // namespace render
