/*
 * Offsets segments sideways and finds the corners that connect them into a parallel chain. The
 * calculations work on plain coordinates, and the overloads with a coordinate system convert world
 * points into it, call them and convert the result back.
 */
#include "commands/create/ParallelGeometry.h"

#include <cmath>

namespace {

constexpr double kDegenerate = 1e-12;

} // namespace

krt::geom::LINE_3D ParallelSegment(const krt::geom::PNT_3D& p, const krt::geom::PNT_3D& q, double distance)
{
    krt::geom::VECTOR_2D u{q.x - p.x, q.y - p.y};
    if (!u.Normalize())
        return {p, q};
    // With direction (u.x, u.y), the vector (u.y, -u.x) points to its right. From (0, 0) to (10,
    // 0) at distance 2, u is (1, 0) and the segment moves to (0, -2) and (10, -2).
    return {{p.x + u.y * distance, p.y - u.x * distance, p.z}, {q.x + u.y * distance, q.y - u.x * distance, q.z}};
}

std::optional<krt::geom::PNT_3D> MitreCorner(const krt::geom::LINE_3D& pending, const krt::geom::LINE_3D& next)
{
    if (krt::geom::IsEqualPnt3D(next.p1, next.p2, kDegenerate))
        return std::nullopt;
    const krt::geom::PAR_LINE_3D a = krt::geom::PAR_LINE_3D::create(pending);
    const krt::geom::PAR_LINE_3D b = krt::geom::PAR_LINE_3D::create(next);
    double ta = 0.0;
    double tb = 0.0;
    switch (a.intersect(b, ta, tb)) {
    case krt::geom::kLinesParallel:
        return std::nullopt;
    case krt::geom::kLinesCoincident:
        return pending.p2;
    case krt::geom::kLinesCross:
        break;
    }
    // The lines are extended beyond their ends: offsets (0, -2)-(10, -2) and (12, 0)-(12, 10) meet
    // at (12, -2). Taking the point on b gives it the next segment's height.
    return b.calcPt(tb);
}

namespace {

krt::geom::LINE_3D ToPlane(const krt::geom::CRefSys& plane, const krt::geom::LINE_3D& line)
{
    return {plane.ToRefSys(line.p1), plane.ToRefSys(line.p2)};
}

krt::geom::LINE_3D ToWorld(const krt::geom::CRefSys& plane, const krt::geom::LINE_3D& line)
{
    return {plane.ToWorld(line.p1), plane.ToWorld(line.p2)};
}

} // namespace

krt::geom::LINE_3D ParallelSegment(const krt::geom::CRefSys& plane, const krt::geom::PNT_3D& p,
                                   const krt::geom::PNT_3D& q, double distance)
{
    return ToWorld(plane, ParallelSegment(plane.ToRefSys(p), plane.ToRefSys(q), distance));
}

std::optional<krt::geom::PNT_3D> MitreCorner(const krt::geom::CRefSys& plane, const krt::geom::LINE_3D& pending,
                                             const krt::geom::LINE_3D& next)
{
    const std::optional<krt::geom::PNT_3D> corner = MitreCorner(ToPlane(plane, pending), ToPlane(plane, next));
    if (!corner)
        return std::nullopt;
    return plane.ToWorld(*corner);
}

double PlanDistance(const krt::geom::CRefSys& plane, const krt::geom::PNT_3D& p, const krt::geom::PNT_3D& q,
                    const krt::geom::PNT_3D& point)
{
    // Heights in the system are dropped by xy(), so a point far above the line counts with its
    // plan offset alone.
    return krt::geom::PAR_LINE_2D::create(plane.ToRefSys(p).xy(), plane.ToRefSys(q).xy())
        .dist(plane.ToRefSys(point).xy());
}
