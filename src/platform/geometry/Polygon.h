#pragma once

#include "platform/geometry/Point.h"

#include <vector>

namespace krt::geom {

// A closed outline of the plane; the closing edge from the last point to the first is implied.
using Polygon2D = std::vector<PNT_2D>;

// True when the point lies inside the triangle or on its edges, in either orientation.
bool IsPntInsideTriangle(const PNT_2D& a, const PNT_2D& b, const PNT_2D& c, const PNT_2D& p);
// True when the point lies inside the polygon (even-odd rule, so self-crossing outlines alternate) or on an edge.
bool IsPntInsidePolygon(const PNT_2D* points, int n, const PNT_2D& p);
inline bool IsPntInsidePolygon(const Polygon2D& polygon, const PNT_2D& p)
{
    return IsPntInsidePolygon(polygon.data(), static_cast<int>(polygon.size()), p);
}
// Signed area: positive for a counter-clockwise outline.
double PolygonArea(const PNT_2D* points, int n);

// The boolean operations of two simple polygons, by the numbers their callers pass.
enum BoolOperation : int
{
    kBoolUnion = 1,
    kBoolIntersection = 2,
    kBoolDifference = 3,
    kBoolXor = 4
};
// The outlines of a op b (a closed repeat of the first point is accepted and either orientation). Each result is
// an outer ring, counter-clockwise, without a repeated closing point; holes of the result are not reported. The
// count of result polygons is returned; an unknown operation gives none.
int DoBoolOperation(const Polygon2D& a, const Polygon2D& b, int operation, std::vector<Polygon2D>& result);

} // namespace krt::geom
