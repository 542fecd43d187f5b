#pragma once
#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"

#include <QtCore/QPoint>

#include <cstdint>
#include <vector>

class QWidget;

// The plane geometry of the dynamic input, on values in the input plane.

// The segment moved sideways by d: a positive d moves it to the right of the direction p0 -> p1. A segment
// without length in the plane moves along its 3D direction, a point along (0.1, 0.1).
krt::geom::LINE_3D OffsetSegment(const krt::geom::PNT_3D& p0, const krt::geom::PNT_3D& p1, double d);
// The point at |length| in the direction from base to p: from base, or from the origin with absolute entry
// (then p keeps its z).
void ApplyLengthConstraint(krt::geom::PNT_3D& p, const krt::geom::PNT_3D& base, double length, bool absolute);
// The point at the same 3D distance from the centre, in the direction of the angle, at the centre's height.
void ApplyAngleConstraint(krt::geom::PNT_3D& p, const krt::geom::PNT_3D& centre, double radians);
// n points of the arc about the centre (at its height) from angle `from` to `to`, both ends included.
std::vector<krt::geom::PNT_3D> ArcPoints(const krt::geom::PNT_3D& centre, double radius, double from, double to,
                                         std::uint32_t n);
// A screen point in device pixels (as the views give them) in the logical pixels widgets are placed in.
QPoint ToLogicalScreen(QPoint device, const QWidget& widget);
