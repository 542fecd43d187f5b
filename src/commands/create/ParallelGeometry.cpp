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
    return b.calcPt(tb);
}
