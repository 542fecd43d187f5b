#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"

#include <optional>

// A circle or arc as the entity stores it: its values in the entity system of its normal, and that normal.
struct TPlanarCircle
{
    krt::geom::CIRCLE_3D circle;
    krt::geom::VECTOR_3D normal;
};
struct TPlanarArc
{
    krt::geom::ARC_3D arc;
    krt::geom::VECTOR_3D normal;
};

// How the circle commands build a circle from their points.
enum class CircleVariant : long
{
    CentreRadius = 3,
    CentreDiameter = 4,
    TwoPoints = 5,
    ThreePointsUcs = 6,
    ThreePoints = 80, // in the plane of the points themselves
};

// The circle of the variant from the picked points and the current point c (p1 counts only when two points are
// picked); nothing when the points do not make one.
std::optional<TPlanarCircle> CircleOf(CircleVariant variant, const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& p0,
                                      const krt::geom::PNT_3D* p1, const krt::geom::PNT_3D& c);

// The circle of the radius tangent to two lines, on the sides the two picked points mark, worked in the system of
// the normal (the UCS Z axis) so that it touches both lines in any UCS; at the height of the first line's start.
std::optional<TPlanarCircle> TangentTangentCircle(const krt::geom::LINE_3D& first, const krt::geom::PNT_3D& onFirst,
                                                  const krt::geom::LINE_3D& second, const krt::geom::PNT_3D& onSecond,
                                                  double radius, const krt::geom::VECTOR_3D& normal);

// How the arc commands build an arc from their three points.
enum class ArcVariant : long
{
    CentreRadius = 8,   // centre, start on the radius, end direction
    CentreDiameter = 9, // the same, the second point at the end of a diameter
    ThreePointsUcs = 10,
    ThreePoints = 81, // in the plane of the points themselves
};

std::optional<TPlanarArc> ArcOf(ArcVariant variant, const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& p0,
                                const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& c);
