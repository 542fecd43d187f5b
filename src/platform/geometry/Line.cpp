#include "platform/geometry/Line.h"

#include "platform/geometry/RefSys.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace krt::geom {

namespace {

// Directions whose cross product is below this fraction of the product of their lengths count as parallel.
constexpr double kParallel = 1e-12;
// A line lies on another when its point is this fraction of the lines' length away from it, or nearer.
constexpr double kOnLine = 1e-10;

// The rounding every coordinate of these points may carry: a few units in the last place of the largest.
double CoordinateRounding(std::initializer_list<double> coordinates)
{
    double magnitude = 0.0;
    for (double c : coordinates)
        magnitude = std::max(magnitude, std::abs(c));
    return 8.0 * std::numeric_limits<double>::epsilon() * magnitude;
}

LineIntersection IntersectParametric(const PNT_2D& o1, const VECTOR_2D& d1, const PNT_2D& o2, const VECTOR_2D& d2,
                                     double& t1, double& t2)
{
    const double n1 = d1.Norm();
    const double n2 = d2.Norm();
    const VECTOR_2D w = o2 - o1;
    const double cross = d1.Cross(d2);
    if (n1 == 0.0 || n2 == 0.0)
        return kLinesParallel;
    // Short segments at map coordinates carry directions and offsets as uncertain as the rounding of their
    // points: lines that agree within it are parallel, or one line.
    const double rounding = CoordinateRounding({o1.x, o1.y, o2.x, o2.y, o1.x + d1.x, o1.y + d1.y});
    if (std::abs(cross) <= kParallel * n1 * n2 + 2.0 * rounding * (n1 + n2)) {
        // Parallel: coincident when the other's origin lies on this line.
        const double off = std::abs(d1.Cross(w)) / n1;
        if (off <= std::max(kOnLine * std::max(n1, n2), 2.0 * rounding)) {
            t1 = w.Dot(d1) / (n1 * n1);
            t2 = -w.Dot(d2) / (n2 * n2);
            return kLinesCoincident;
        }
        return kLinesParallel;
    }
    t1 = w.Cross(d2) / cross;
    t2 = w.Cross(d1) / cross;
    return kLinesCross;
}

double SignedDistance(const PNT_2D& o, const VECTOR_2D& d, const PNT_2D& p)
{
    const double n = d.Norm();
    const VECTOR_2D w = p - o;
    if (n == 0.0)
        return w.Norm();
    // Right of the direction is where the cross product d x w is negative.
    return -d.Cross(w) / n;
}

double FootParam(const PNT_2D& o, const VECTOR_2D& d, const PNT_2D& p)
{
    const double n2 = d.Dot(d);
    return n2 == 0.0 ? 0.0 : (p - o).Dot(d) / n2;
}

VECTOR_2D RightNormal(const VECTOR_2D& d)
{
    VECTOR_2D n{d.y, -d.x};
    n.Normalize();
    return n;
}

} // namespace

double LINE_2D::dist(const PNT_2D& p) const
{
    return SignedDistance(p1, direction(), p);
}

bool LINE_2D::ptLeftSide(const PNT_2D& p) const
{
    return direction().Cross(p - p1) > 0.0;
}

double LINE_2D::calcParam(const PNT_2D& p) const
{
    return FootParam(p1, direction(), p);
}

LineIntersection LINE_2D::intersect(const LINE_2D& other, double& t1, double& t2) const
{
    return IntersectParametric(p1, direction(), other.p1, other.direction(), t1, t2);
}

double PAR_LINE_2D::calcParam(const PNT_2D& p) const
{
    return FootParam(origin, dir, p);
}

double PAR_LINE_2D::dist(const PNT_2D& p) const
{
    return SignedDistance(origin, dir, p);
}

LineIntersection PAR_LINE_2D::intersect(const PAR_LINE_2D& other, double& t1, double& t2) const
{
    return IntersectParametric(origin, dir, other.origin, other.dir, t1, t2);
}

double PAR_LINE_3D::calcParam(const PNT_3D& p) const
{
    const double n2 = dir.Norm2();
    return n2 == 0.0 ? 0.0 : (p - origin).Dot(dir) / n2;
}

double PAR_LINE_3D::dist(const PNT_3D& p) const
{
    const double n = dir.Norm();
    const VECTOR_3D w = p - origin;
    return n == 0.0 ? w.Norm() : dir.Cross(w).Norm() / n;
}

LineIntersection PAR_LINE_3D::intersect3D(const PAR_LINE_3D& other, double& t1, double& t2, double tolerance) const
{
    // No tolerance is finer than the rounding of the points themselves: a few units in the last place of the
    // largest coordinate (some 4e-9 at a northing of 5,000,000).
    const double magnitude = std::max({std::abs(origin.x), std::abs(origin.y), std::abs(origin.z),
                                       std::abs(other.origin.x), std::abs(other.origin.y), std::abs(other.origin.z)});
    tolerance = std::max(tolerance, 8.0 * std::numeric_limits<double>::epsilon() * magnitude);
    const VECTOR_3D w = other.origin - origin;
    const double a = dir.Dot(dir);
    const double b = dir.Dot(other.dir);
    const double c = other.dir.Dot(other.dir);
    const double d = dir.Dot(w);
    const double e = other.dir.Dot(w);
    const double den = a * c - b * b;
    if (a == 0.0 || c == 0.0)
        return kLinesParallel;
    if (den <= kParallel * a * c) {
        if (dist(other.origin) <= tolerance) {
            t1 = d / a;
            t2 = -e / c;
            return kLinesCoincident;
        }
        return kLinesParallel;
    }
    t1 = (d * c - b * e) / den;
    t2 = (b * d - a * e) / den;
    // The distance between the lines along their common normal, from the difference of the origins: unlike the
    // gap between the two closest points, it stays exact for lines that are nearly parallel.
    VECTOR_3D normal = dir.Cross(other.dir);
    normal.Normalize();
    return std::abs(w.Dot(normal)) <= tolerance ? kLinesCross : kLinesParallel;
}

double pntPerp(const PNT_2D& p1, const PNT_2D& p2, const PNT_2D& q)
{
    return FootParam(p1, p2 - p1, q);
}

double pntPerp(const PNT_3D& p1, const PNT_3D& p2, const PNT_3D& q)
{
    return pntPerp(p1.xy(), p2.xy(), q.xy());
}

double pntNearest(const LINE_2D& line, const PNT_2D& p, PNT_2D& foot)
{
    const double t = line.calcParam(p);
    foot = line.calcPt(t);
    return t;
}

double pntNearest(const LINE_3D& line, const PNT_3D& p, PNT_3D& foot)
{
    const double t = PAR_LINE_3D::create(line).calcParam(p);
    foot = line.calcPt(t);
    return t;
}

bool pntsInLine(const PNT_3D& a, const PNT_3D& b, const PNT_3D& c)
{
    const VECTOR_3D u = b - a;
    const VECTOR_3D v = c - a;
    const double nu = u.Norm();
    const double nv = v.Norm();
    if (nu == 0.0 || nv == 0.0)
        return true;
    // The sine of the angle at a, scaled by the shorter side: a height of the triangle relative to its size;
    // or a height within the rounding of the points, which at map coordinates outweighs short sides.
    const double rounding = CoordinateRounding({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
    return u.Cross(v).Norm() <= 1e-10 * nu * nv + 2.0 * rounding * (nu + nv);
}

bool pntsInLine(const PNT_2D& a, const PNT_2D& b, const PNT_2D& c)
{
    return pntsInLine(PNT_3D(a), PNT_3D(b), PNT_3D(c));
}

PAR_LINE_2D CalcPerpendic(const PAR_LINE_2D& line)
{
    return {line.origin, line.dir.Perp()};
}

LINE_2D CalcPerpendic(const LINE_2D& line)
{
    return {line.p1, line.p1 + line.direction().Perp()};
}

PAR_LINE_2D TranslateLine(const PAR_LINE_2D& line, double distance)
{
    return {line.origin + RightNormal(line.dir) * distance, line.dir};
}

LINE_2D TranslateLine(const LINE_2D& line, double distance)
{
    const VECTOR_2D shift = RightNormal(line.direction()) * distance;
    return {line.p1 + shift, line.p2 + shift};
}

void OffsetLine(const CRefSys& plane, const LINE_3D& line, double distance, LINE_3D& out)
{
    const PNT_3D a = plane.ToRefSys(line.p1);
    const PNT_3D b = plane.ToRefSys(line.p2);
    const LINE_2D moved = TranslateLine(LINE_2D(a.xy(), b.xy()), distance);
    out = {plane.ToWorld(PNT_3D(moved.p1, a.z)), plane.ToWorld(PNT_3D(moved.p2, b.z))};
}

namespace {

// The offset of a chain of distinct points; `source[i]` tells which input vertex output i stands for.
std::vector<PNT_2D> OffsetChain(const std::vector<PNT_2D>& pts, double distance, bool closed)
{
    const std::size_t m = pts.size();
    const std::size_t segments = closed ? m : m - 1;
    std::vector<PAR_LINE_2D> lines;
    lines.reserve(segments);
    for (std::size_t i = 0; i < segments; ++i) {
        const PNT_2D& a = pts[i];
        const PNT_2D& b = pts[(i + 1) % m];
        // Offset about the segment's own start so that large coordinates cancel before the shift is added.
        lines.push_back(TranslateLine(PAR_LINE_2D::create(a, b), distance));
    }
    auto join = [&](std::size_t in, std::size_t outSeg) {
        double t1 = 0.0, t2 = 0.0;
        if (lines[in].intersect(lines[outSeg], t1, t2) == kLinesCross)
            return lines[outSeg].calcPt(t2);
        return lines[outSeg].origin;
    };
    std::vector<PNT_2D> result;
    result.reserve(m + 1);
    if (closed) {
        for (std::size_t i = 0; i < m; ++i)
            result.push_back(join((i + segments - 1) % segments, i));
        result.push_back(result.front());
    } else {
        result.push_back(lines.front().origin);
        for (std::size_t i = 1; i < segments; ++i)
            result.push_back(join(i - 1, i));
        result.push_back(lines.back().endPt());
    }
    return result;
}

// Drops consecutive repeats and, for a closed chain, a last point repeating the first.
std::vector<PNT_2D> DistinctPoints(const PNT_2D* points, int n, bool closed, std::vector<int>* kept)
{
    std::vector<PNT_2D> pts;
    for (int i = 0; i < n; ++i)
        if (pts.empty() || !(points[i] == pts.back())) {
            pts.push_back(points[i]);
            if (kept)
                kept->push_back(i);
        }
    if (closed && pts.size() > 1 && pts.back() == pts.front()) {
        pts.pop_back();
        if (kept)
            kept->pop_back();
    }
    return pts;
}

} // namespace

int CalcParalLine(const PNT_2D* points, int n, double distance, bool closed, PNT_2D* out)
{
    const std::vector<PNT_2D> pts = DistinctPoints(points, n, closed, nullptr);
    if (pts.size() < 2)
        return 0;
    const bool ring = closed && pts.size() > 2;
    const std::vector<PNT_2D> result = OffsetChain(pts, distance, ring);
    std::copy(result.begin(), result.end(), out);
    return static_cast<int>(result.size());
}

int OffsetPolylineLine(const CRefSys& plane, int n, const PNT_3D* points, bool closed, double distance, PNT_3D* out)
{
    std::vector<PNT_3D> local(static_cast<std::size_t>(std::max(n, 0)));
    std::vector<PNT_2D> flat(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) {
        local[i] = plane.ToRefSys(points[i]);
        flat[i] = local[i].xy();
    }
    std::vector<int> kept;
    const std::vector<PNT_2D> pts = DistinctPoints(flat.data(), n, closed, &kept);
    if (pts.size() < 2)
        return 0;
    const bool ring = closed && pts.size() > 2;
    const std::vector<PNT_2D> result = OffsetChain(pts, distance, ring);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const double z = local[static_cast<std::size_t>(kept[i % kept.size()])].z;
        out[i] = plane.ToWorld(PNT_3D(result[i], z));
    }
    return static_cast<int>(result.size());
}

} // namespace krt::geom
