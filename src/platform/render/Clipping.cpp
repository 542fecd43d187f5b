/*
 * Clips segments and polygons to an upright rectangle and tests polygons for convexity, with no
 * state kept between calls. Points on the boundary count as inside throughout, and the rectangle's
 * minima must not exceed its maxima. Segments can be cut in two ways: DoClipLine2D works from the
 * side codes of ComputeClipCode and returns new end points, while ClipSegmentParams returns only
 * the parameter range that survives. Decisions use x and y alone; where new points are made, z is
 * interpolated along.
 */
#include "platform/render/Clipping.h"

#include <utility>

namespace render {

using krt::geom::PNT_3D;
using krt::geom::RECT_2D;

// The result is 0 inside, otherwise one bit or two for a corner region: with a rectangle from 0 to
// 10, the point (12, -1) gives kRight and kBelow.
unsigned ComputeClipCode(const RECT_2D& rect, double x, double y)
{
    unsigned code = 0;
    if (x < rect.xmin)
        code |= ClipCode::kLeft;
    else if (x > rect.xmax)
        code |= ClipCode::kRight;
    if (y < rect.ymin)
        code |= ClipCode::kBelow;
    else if (y > rect.ymax)
        code |= ClipCode::kAbove;
    return code;
}

// The codes must come from ComputeClipCode with the same rectangle. The outputs are written only
// when true is returned.
bool DoClipLine2D(const RECT_2D& rect, const PNT_3D& a, const PNT_3D& b, unsigned codeA, unsigned codeB, PNT_3D& outA,
                  PNT_3D& outB)
{
    PNT_3D p = a;
    PNT_3D q = b;
    // Each pass moves one outside end onto an edge; four edges bound the passes.
    for (int pass = 0; pass < 8; ++pass) {
        if ((codeA | codeB) == 0) {
            outA = p;
            outB = q;
            return true;
        }
        // A shared bit means both ends lie beyond the same edge, so no part can be visible.
        if (codeA & codeB)
            return false;
        const bool moveA = codeA != 0;
        PNT_3D& m = moveA ? p : q;
        const unsigned code = moveA ? codeA : codeB;
        // Copies are needed because m refers to p or q and is overwritten below. The divisions
        // cannot meet zero: the ends share no bit, so the other end is not beyond the edge being
        // cut.
        const PNT_3D from = p;
        const PNT_3D to = q;
        double t;
        if (code & ClipCode::kLeft)
            t = (rect.xmin - from.x) / (to.x - from.x);
        else if (code & ClipCode::kRight)
            t = (rect.xmax - from.x) / (to.x - from.x);
        else if (code & ClipCode::kBelow)
            t = (rect.ymin - from.y) / (to.y - from.y);
        else
            t = (rect.ymax - from.y) / (to.y - from.y);
        m = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z)};
        // Put the point exactly on the edge it was moved to, so rounding cannot leave it outside.
        if (code & ClipCode::kLeft)
            m.x = rect.xmin;
        else if (code & ClipCode::kRight)
            m.x = rect.xmax;
        else if (code & ClipCode::kBelow)
            m.y = rect.ymin;
        else
            m.y = rect.ymax;
        (moveA ? codeA : codeB) = ComputeClipCode(rect, m.x, m.y);
    }
    return false;
}

// Narrows the range 0 to 1 along a to b by each edge in turn. From (-5, 5) to (15, 5) in a
// rectangle from 0 to 10, the left edge gives t0 = 0.25 and the right t1 = 0.75. On false both
// values may be half narrowed.
bool ClipSegmentParams(const RECT_2D& rect, double ax, double ay, double bx, double by, double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - rect.xmin, rect.xmax - ax, ay - rect.ymin, rect.ymax - ay};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly beyond it or not limited
        // by it. A single point passes through here four times.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters across this edge and can only raise t0; a positive
        // one means it leaves and can only lower t1.
        if (p[i] < 0.0) {
            if (r > t1)
                return false;
            if (r > t0)
                t0 = r;
        } else {
            if (r < t0)
                return false;
            if (r < t1)
                t1 = r;
        }
    }
    return t0 <= t1;
}

// Cuts the closed ring by one side after another, feeding each result to the next. The winding is
// kept, and the result is empty when nothing remains.
std::vector<PNT_3D> ClipPolygonToRect(const std::vector<PNT_3D>& in, const RECT_2D& r)
{
    // The four half-planes: keep the side of a bound along x or y.
    struct Side
    {
        bool alongX;
        double bound;
        bool keepAbove;
    };
    const Side sides[] = {{true, r.xmin, true}, {true, r.xmax, false}, {false, r.ymin, true}, {false, r.ymax, false}};
    std::vector<PNT_3D> poly = in;
    std::vector<PNT_3D> out;
    for (const Side& side : sides) {
        if (poly.empty())
            break;
        auto coord = [&](const PNT_3D& p) { return side.alongX ? p.x : p.y; };
        auto inside = [&](const PNT_3D& p) { return side.keepAbove ? coord(p) >= side.bound : coord(p) <= side.bound; };
        out.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const PNT_3D& a = poly[i];
            const PNT_3D& b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a);
            if (ia)
                out.push_back(a);
            // The ends lie on different sides, so their coordinates differ and the division is
            // sound: from x = -4 to 12 against bound 0, t is 4 / 16 = 0.25.
            if (ia != inside(b)) {
                const double t = (side.bound - coord(a)) / (coord(b) - coord(a));
                out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
            }
        }
        std::swap(poly, out);
    }
    return poly;
}

// Compares the turn at each corner, seen in x and y; either winding passes as long as the turns
// agree. Straight corners are skipped, so fewer than three points yield true.
bool IsConvexPolygon(const std::vector<krt::geom::PNT_3D>& poly)
{
    int sign = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const krt::geom::PNT_3D& a = poly[i];
        const krt::geom::PNT_3D& b = poly[(i + 1) % poly.size()];
        const krt::geom::PNT_3D& c = poly[(i + 2) % poly.size()];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross == 0.0)
            continue;
        const int s = cross > 0.0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

} // namespace render
