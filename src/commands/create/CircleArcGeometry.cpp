/*
 * Turns picked points or lines into circles and arcs by choosing a plane normal, moving the input
 * into the entity system of that normal and computing there in two dimensions. The result is
 * returned together with its normal, because its coordinates mean nothing without it. Input that
 * makes no figure gives an empty optional.
 */
#include "commands/create/CircleArcGeometry.h"

namespace {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

constexpr double kFlatPlane = 1e-8;

// The normal of the plane of three points, turned toward the UCS Z; nothing for points on one line.
std::optional<VECTOR_3D> PlaneNormal(const krt::geom::CRefSys& ucs, const PNT_3D& a, const PNT_3D& b, const PNT_3D& c)
{
    VECTOR_3D normal = krt::geom::CrossProduct(a, b, c);
    // The product is tested before normalizing, so its size counts as well as its direction:
    // points about 1e-5 apart at a right angle give about 1e-10 and are refused like points on a
    // line.
    if (normal.Norm() < kFlatPlane)
        return std::nullopt;
    normal.Normalize();
    // The order in which the points were picked would otherwise decide which way the normal faces.
    if (normal.Dot(ucs.GetZAxis()) < 0.0)
        normal = -normal;
    return normal;
}

} // namespace

std::optional<TPlanarCircle> CircleOf(CircleVariant variant, const krt::geom::CRefSys& ucs, const PNT_3D& p0,
                                      const PNT_3D* p1, const PNT_3D& c)
{
    const bool threePoints = variant == CircleVariant::ThreePointsUcs || variant == CircleVariant::ThreePoints;
    // The other variants do not read p1, so a null pointer is refused only for three points.
    if (threePoints && !p1)
        return std::nullopt;
    VECTOR_3D normal = ucs.GetZAxis();
    if (variant == CircleVariant::ThreePoints) {
        const std::optional<VECTOR_3D> plane = PlaneNormal(ucs, p0, *p1, c);
        if (!plane)
            return std::nullopt;
        normal = *plane;
    }
    const krt::geom::CEcs ecs(normal);
    const PNT_3D a = ecs.ToRefSys(p0);
    const PNT_3D at = ecs.ToRefSys(c);
    krt::geom::CIRCLE_3D circle;
    switch (variant) {
    case CircleVariant::CentreRadius:
    case CircleVariant::CentreDiameter:
        circle.centre = a;
        break;
    case CircleVariant::TwoPoints:
        // The midpoint is taken in the plane and keeps the first point's height: (0,0) and (4,0)
        // give the centre (2,0) and, below, the radius 2.
        circle.centre = {(a.x + at.x) / 2.0, (a.y + at.y) / 2.0, a.z};
        break;
    case CircleVariant::ThreePointsUcs:
    case CircleVariant::ThreePoints:
        if (!circle.Create(a, ecs.ToRefSys(*p1), at))
            return std::nullopt;
        break;
    }
    // ThreePointsUcs keeps the radius from Create. For the others it is the plane distance from
    // centre to current point, halved for a diameter: a distance of 10 gives 10 by radius and 5 by
    // diameter.
    if (variant != CircleVariant::ThreePointsUcs)
        circle.radius = circle.centre.dist2D(at) / (variant == CircleVariant::CentreDiameter ? 2.0 : 1.0);
    return TPlanarCircle{circle, normal};
}

std::optional<TPlanarArc> ArcOf(ArcVariant variant, const krt::geom::CRefSys& ucs, const PNT_3D& p0, const PNT_3D& p1,
                                const PNT_3D& c)
{
    VECTOR_3D normal = ucs.GetZAxis();
    if (variant == ArcVariant::ThreePoints) {
        const std::optional<VECTOR_3D> plane = PlaneNormal(ucs, p0, p1, c);
        if (!plane)
            return std::nullopt;
        normal = *plane;
    }
    const krt::geom::CEcs ecs(normal);
    const PNT_3D a = ecs.ToRefSys(p0);
    const PNT_3D b = ecs.ToRefSys(p1);
    const PNT_3D at = ecs.ToRefSys(c);
    krt::geom::ARC_3D arc;
    if (variant == ArcVariant::ThreePointsUcs || variant == ArcVariant::ThreePoints) {
        if (!arc.Create(a, b, at))
            return std::nullopt;
    } else {
        arc.centre = a;
        arc.radius = a.dist2D(b) / (variant == ArcVariant::CentreDiameter ? 2.0 : 1.0);
        // Both angles are taken at the centre, so the third point gives only a direction; its
        // distance does not change the radius.
        arc.start = a.angle(b);
        arc.end = a.angle(at);
    }
    return TPlanarArc{arc, normal};
}

std::optional<TPlanarCircle> TangentTangentCircle(const krt::geom::LINE_3D& first, const PNT_3D& onFirst,
                                                  const krt::geom::LINE_3D& second, const PNT_3D& onSecond,
                                                  double radius, const VECTOR_3D& normal)
{
    const krt::geom::CEcs ecs(normal);
    const PNT_3D a0 = ecs.ToRefSys(first.p1);
    const krt::geom::PAR_LINE_2D l1 = krt::geom::PAR_LINE_2D::create(a0.xy(), ecs.ToRefSys(first.p2).xy());
    const krt::geom::PAR_LINE_2D l2 =
        krt::geom::PAR_LINE_2D::create(ecs.ToRefSys(second.p1).xy(), ecs.ToRefSys(second.p2).xy());
    krt::geom::CIRCLE_3D circle;
    // The picked points are passed as parameters along their lines, which is how the wanted side
    // reaches CreateCircle. No circle of this radius means no result.
    if (!krt::geom::CreateCircle(l1, l1.calcParam(ecs.ToRefSys(onFirst).xy()), l2,
                                 l2.calcParam(ecs.ToRefSys(onSecond).xy()), radius, circle))
        return std::nullopt;
    // The lines were flattened to x and y, so the height has to be put back from the first line's
    // start.
    circle.centre.z = a0.z;
    return TPlanarCircle{circle, normal};
}
