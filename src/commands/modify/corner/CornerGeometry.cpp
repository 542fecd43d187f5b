/*
 * Works out, on plain values, where two picked lines meet and what has to change there.
 * CornerLines looks for the crossing in plan and returns both segments with one end moved;
 * FindFilletCorner looks for it in space and fills a TFilletCorner, which RadiusOfDistance and
 * FilletArc then read. EndMoves decides for both searches which end of a line gives way. Angles,
 * corner and arc are in the system of the plane the lines span, while the new line ends are in
 * world coordinates.
 */
#include "commands/modify/corner/CornerGeometry.h"

#include "commands/modify/ModifyCommon.h"
#include "platform/geometry/RefSys.h"

#include <algorithm>
#include <cmath>

namespace corner {

using krt::geom::kTwoPi;
using krt::geom::LINE_3D;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

bool EndMoves(const LINE_3D& line, double t, const PNT_3D& pick)
{
    if (t >= 1.0)
        return true;
    if (t <= 0.0)
        return false;
    PNT_2D foot;
    // With the meeting at t = 0.4, a pick at 0.2 moves the end; a pick at 0.9, or exactly at 0.4,
    // moves the start.
    return t > krt::geom::pntNearest(line.xy(), pick.xy(), foot);
}

std::optional<std::pair<LINE_3D, LINE_3D>> CornerLines(const LINE_3D& first, const PNT_3D& firstPick,
                                                       const LINE_3D& second, const PNT_3D& secondPick)
{
    if (modify::IsEqualXY(first.p1, first.p2) || modify::IsEqualXY(second.p1, second.p2))
        return std::nullopt;
    double t1 = 0.0;
    double t2 = 0.0;
    if (krt::geom::PAR_LINE_2D::create(first.xy()).intersect(krt::geom::PAR_LINE_2D::create(second.xy()), t1, t2) !=
        krt::geom::kLinesCross)
        return std::nullopt;
    const PNT_2D at = krt::geom::PAR_LINE_2D::create(first.xy()).calcPt(t1);
    // The second line takes this height too and may tilt: (0,0,0)-(10,0,10) and (4,-3,0)-(4,6,0)
    // meet at (4,0,4).
    const PNT_3D meet(at.x, at.y, first.p1.z + (first.p2.z - first.p1.z) * t1);
    std::pair<LINE_3D, LINE_3D> out(first, second);
    (EndMoves(first, t1, firstPick) ? out.first.p2 : out.first.p1) = meet;
    (EndMoves(second, t2, secondPick) ? out.second.p2 : out.second.p1) = meet;
    return out;
}

FilletError FindFilletCorner(const LINE_3D& first, const PNT_3D& firstPick, const LINE_3D& second,
                             const PNT_3D& secondPick, TFilletCorner& corner)
{
    if (modify::IsEqualXY(first.p1, first.p2) || modify::IsEqualXY(second.p1, second.p2))
        return FilletError::ZeroLength;
    double t1 = 0.0;
    double t2 = 0.0;
    const auto meet = krt::geom::PAR_LINE_3D::create(first).intersect3D(krt::geom::PAR_LINE_3D::create(second), t1, t2);
    if (meet != krt::geom::kLinesCross) {
        // Lines that do not meet are parallel or skew.
        const VECTOR_3D d1 = first.direction();
        const VECTOR_3D d2 = second.direction();
        // Weighed against both lengths, so the test is on the sine of the angle, however long the
        // lines are.
        const bool parallel = d1.Cross(d2).Norm() <= 1e-12 * d1.Norm() * d2.Norm();
        return parallel ? FilletError::Parallel : FilletError::NotCoplanar;
    }
    // Lines that cross, or meet beyond their ends, are as good as lines that share an end: the picked side of
    // each is kept, up to its tangent point, and the other end moves there.
    const PNT_3D at = first.calcPt(t1);
    corner.intersection = at;
    corner.firstEndMoves = EndMoves(first, t1, firstPick);
    corner.secondEndMoves = EndMoves(second, t2, secondPick);
    const PNT_3D& far1 = corner.firstEndMoves ? first.p1 : first.p2;
    const PNT_3D& far2 = corner.secondEndMoves ? second.p1 : second.p2;
    // This order makes the turn from the first line to the second counter-clockwise and less than
    // 180 degrees, as FilletArc needs.
    corner.normal = krt::geom::CrossProduct(at, far1, far2).Normalized();
    const krt::geom::CEcs plane(corner.normal);
    corner.corner = plane.ToRefSys(at);
    const PNT_3D local1 = plane.ToRefSys(far1);
    const PNT_3D local2 = plane.ToRefSys(far2);
    corner.firstAngle = corner.corner.xy().angle(local1.xy());
    corner.secondAngle = corner.corner.xy().angle(local2.xy());
    const double shorter = std::min(at.dist(far1), at.dist(far2));
    // The small cut makes FilletArc refuse a tangent point on a far end, which would leave a line
    // without length.
    corner.shorter = shorter - (std::abs(shorter) * 1e-12 + 1e-12);
    return FilletError::None;
}

double RadiusOfDistance(const TFilletCorner& corner, double distance)
{
    return distance * std::tan((corner.secondAngle - corner.firstAngle) / 2.0);
}

std::optional<TFillet> FilletArc(const TFilletCorner& corner, double radius)
{
    if (!(radius > 0.0) || !std::isfinite(radius))
        return std::nullopt;
    const double a1 = corner.firstAngle;
    const double a2 = corner.secondAngle;
    // Holds across the zero direction too: for 350 and 80 degrees h is -135 and mid is 215, tan(h)
    // is still 1, and the negative sin(h) puts the centre back at 35 degrees.
    const double h = (a2 - a1) / 2.0;
    const double mid = krt::geom::NormalizeAngle((a1 + a2) / 2.0);
    const double tangent = radius / std::tan(h);
    if (!(corner.shorter > std::abs(tangent)))
        return std::nullopt;
    const PNT_3D t1 = corner.corner.GetPointAt(a1, tangent);
    const PNT_3D t2 = corner.corner.GetPointAt(a2, tangent);
    const PNT_3D centre = corner.corner.GetPointAt(mid, radius / std::sin(h));
    // For directions 0 and 90 degrees and radius 2 the centre is (2, 2) from the corner, start is
    // 270 and end 180; that arc misses the corner's direction, 225, so the two are swapped.
    double start = centre.angle(t1);
    double end = centre.angle(t2);
    // The arc is the one facing the corner.
    if (!krt::geom::ARC_3D(centre, radius, start, end).angle_in_arc(centre.angle(corner.corner)))
        std::swap(start, end);
    const krt::geom::CEcs plane(corner.normal);
    return TFillet{plane.ToWorld(t1), plane.ToWorld(t2), krt::geom::ARC_3D(centre, radius, start, end)};
}

} // namespace corner
