#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"

class CQUOR;
namespace qor {
class CStyle;
}

// Where texts and attribute definitions are made: the entity system of the current UCS's Z axis. The dialogs
// take a world point and a rotation relative to the UCS; the entity keeps both in this plane.
struct TTextPlane
{
    krt::geom::CEcs frame;
    // The direction of the UCS X axis within the plane, added to every rotation typed relative to the UCS.
    double ucsAngle = 0.0;

    static TTextPlane Current(const CQUOR& document);
    // The angle of the UCS X axis in the entity system of the UCS's own Z axis.
    static double UcsAngle(const krt::geom::CRefSys& ucs, const krt::geom::CRefSys& frame);

    krt::geom::PNT_3D ToPlane(const krt::geom::PNT_3D& world) const { return frame.ToRefSys(world); }
};

// The anchor of the next line below one at `point` with the rotation: one line step of the style's font
// (height x (cap + leading + descent) / cap) across the reading direction, or along it for a vertical style.
krt::geom::PNT_3D NextTextLine(const krt::geom::PNT_3D& point, double rotation, double height,
                               const qor::CStyle* style);

// An angle brought into [0, 2 pi).
double WrapAngle(double radians);
