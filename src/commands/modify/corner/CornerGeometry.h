#pragma once

#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"

#include <optional>

// The mathematics of the corner and fillet commands, on values.
namespace corner {

// Which end of a line moves to where two lines meet, from the line's parameter t of the meeting point (0 at its
// start, 1 at its end) and the point where the line was picked: the end beyond the meeting, else the end on
// the far side of the meeting from the pick, so that the picked part stays.
bool EndMoves(const krt::geom::LINE_3D& line, double t, const krt::geom::PNT_3D& pick);

// Two lines cut back, or lengthened, to their crossing in plan: the moving end of each takes the crossing, with
// the height of the first line there. Nothing for lines that do not cross in one point or have no length in plan.
std::optional<std::pair<krt::geom::LINE_3D, krt::geom::LINE_3D>> CornerLines(const krt::geom::LINE_3D& first,
                                                                             const krt::geom::PNT_3D& firstPick,
                                                                             const krt::geom::LINE_3D& second,
                                                                             const krt::geom::PNT_3D& secondPick);

// The corner where two lines meet at an end of each, in the plane they span: its coordinate system has the
// normal of the first line's far end crossed with the second's, seen from the meeting point.
struct TFilletCorner
{
    krt::geom::PNT_3D intersection; // world
    bool firstEndMoves = false;     // the end (else the start) of the first line lies at the corner
    bool secondEndMoves = false;
    krt::geom::VECTOR_3D normal;
    krt::geom::PNT_3D corner; // in the plane's system
    double firstAngle = 0.0;  // directions of the lines from the corner, in the plane's system
    double secondAngle = 0.0;
    double shorter = 0.0; // the shorter line's length from the corner, less a tolerance
};

enum class FilletError
{
    None,
    NotCoplanar, // skew lines
    Parallel,
    ZeroLength,
};

FilletError FindFilletCorner(const krt::geom::LINE_3D& first, const krt::geom::PNT_3D& firstPick,
                             const krt::geom::LINE_3D& second, const krt::geom::PNT_3D& secondPick,
                             TFilletCorner& corner);

// The radius of the fillet whose tangent points lie at the distance from the corner.
double RadiusOfDistance(const TFilletCorner& corner, double distance);

// The fillet of a radius: the new ends of both lines (world) and the arc in the plane's system. Nothing when
// the radius is not positive or the tangent points would not lie on the lines.
struct TFillet
{
    krt::geom::PNT_3D firstEnd;
    krt::geom::PNT_3D secondEnd;
    krt::geom::ARC_3D arc;
};
std::optional<TFillet> FilletArc(const TFilletCorner& corner, double radius);

} // namespace corner
