/*
 * Tests points against triangles and polygons, measures signed area and combines outlines by
 * boolean operations. Both containment tests lean on OnSegment, so a point within a tiny tolerance
 * of an edge counts as inside. The booleans shift both inputs to one shared origin, let
 * Boost.Geometry do the work, then reverse, reopen and shift back the rings it gives.
 */
#include "platform/geometry/Polygon.h"

// Boost.Geometry's rescaling policy trips a false maybe-uninitialized warning when inlined at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>

namespace krt::geom {

namespace {

// The side of p relative to the directed edge a to b: positive on the left.
double Side(const PNT_2D& a, const PNT_2D& b, const PNT_2D& p)
{
    return (b - a).Cross(p - a);
}

bool OnSegment(const PNT_2D& a, const PNT_2D& b, const PNT_2D& p)
{
    const VECTOR_2D d = b - a;
    const double len = d.Norm();
    if (len == 0.0)
        return p == a;
    // Side equals len times the distance of p from the line, so this limits that distance to 1e-12
    // of the larger of len and |p - a|: about 1e-9 for an edge of 1000.
    if (std::abs(Side(a, b, p)) > 1e-12 * len * std::max(len, (p - a).Norm()))
        return false;
    const double t = (p - a).Dot(d) / (len * len);
    return t >= -1e-12 && t <= 1.0 + 1e-12;
}

using BPoint = boost::geometry::model::d2::point_xy<double>;
using BPolygon = boost::geometry::model::polygon<BPoint>; // clockwise, closed
using BMulti = boost::geometry::model::multi_polygon<BPolygon>;

// Boost works relative to an origin near the data, so that map coordinates keep their digits in the products.
BPolygon ToBoost(const Polygon2D& pts, const PNT_2D& origin)
{
    BPolygon poly;
    for (const PNT_2D& p : pts)
        poly.outer().emplace_back(p.x - origin.x, p.y - origin.y);
    boost::geometry::correct(poly);
    return poly;
}

} // namespace

bool IsPntInsideTriangle(const PNT_2D& a, const PNT_2D& b, const PNT_2D& c, const PNT_2D& p)
{
    const double s1 = Side(a, b, p);
    const double s2 = Side(b, c, p);
    const double s3 = Side(c, a, p);
    const bool hasNeg = s1 < 0 || s2 < 0 || s3 < 0;
    const bool hasPos = s1 > 0 || s2 > 0 || s3 > 0;
    // A zero counts as neither sign, so a point exactly on an edge passes here. Mixed signs still
    // get the edge test, since rounding can tip a boundary point to the wrong side.
    if (!(hasNeg && hasPos))
        return true;
    return OnSegment(a, b, p) || OnSegment(b, c, p) || OnSegment(c, a, p);
}

bool IsPntInsidePolygon(const PNT_2D* points, int n, const PNT_2D& p)
{
    if (n < 1)
        return false;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const PNT_2D& a = points[j];
        const PNT_2D& b = points[i];
        if (OnSegment(a, b, p))
            return true;
        // An end at exactly p.y counts as not above, so a ray through a shared vertex is not
        // counted twice where the outline passes through. Horizontal edges never enter, which
        // keeps the divisor below non-zero.
        if ((b.y > p.y) != (a.y > p.y)) {
            const double x = b.x + (p.y - b.y) * (a.x - b.x) / (a.y - b.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

double PolygonArea(const PNT_2D* points, int n)
{
    if (n < 3)
        return 0.0;
    double twice = 0.0;
    // Sums a fan of triangles about the first point; a closing repeat of it adds zero. For (0,0),
    // (4,0), (4,3) the one cross product is 12, giving an area of 6.
    const PNT_2D& o = points[0];
    for (int i = 1; i + 1 < n; ++i)
        twice += (points[i] - o).Cross(points[i + 1] - o);
    return 0.5 * twice;
}

int DoBoolOperation(const Polygon2D& a, const Polygon2D& b, int operation, std::vector<Polygon2D>& result)
{
    // The result must not be the same object as a or b, because it is emptied before they are
    // read.
    result.clear();
    if (a.size() < 3 && b.size() < 3)
        return 0;
    // When a is empty, b has at least three points here, so its front exists.
    const PNT_2D origin = !a.empty() ? a.front() : b.front();
    const BPolygon pa = ToBoost(a, origin);
    const BPolygon pb = ToBoost(b, origin);
    BMulti out;
    switch (operation) {
    case kBoolUnion:
        boost::geometry::union_(pa, pb, out);
        break;
    case kBoolIntersection:
        boost::geometry::intersection(pa, pb, out);
        break;
    case kBoolDifference:
        boost::geometry::difference(pa, pb, out);
        break;
    case kBoolXor:
        boost::geometry::sym_difference(pa, pb, out);
        break;
    default:
        return 0;
    }
    for (const BPolygon& poly : out) {
        Polygon2D ring;
        const auto& outer = poly.outer();
        // Boost rings are clockwise and closed: reverse and drop the repeat.
        for (auto it = outer.rbegin(); it != outer.rend(); ++it)
            ring.push_back({it->x() + origin.x, it->y() + origin.y});
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
        if (ring.size() >= 3)
            result.push_back(std::move(ring));
    }
    return static_cast<int>(result.size());
}

} // namespace krt::geom
