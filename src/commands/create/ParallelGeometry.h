#pragma once
#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"

#include <optional>

// The segment from p to q moved sideways by the distance in plan, to the right of its direction for a positive
// distance, each end keeping its height. A segment without a plan direction stays where it is.
krt::geom::LINE_3D ParallelSegment(const krt::geom::PNT_3D& p, const krt::geom::PNT_3D& q, double distance);

// The mitred corner where the parallel chain turns from the pending segment onto the next one: the point of the
// next segment where the two meet in plan, the pending segment's end when they run on one line, nothing when
// the next segment is degenerate or parallel to the pending one.
std::optional<krt::geom::PNT_3D> MitreCorner(const krt::geom::LINE_3D& pending, const krt::geom::LINE_3D& next);

// The same in the plane of a coordinate system (the current UCS): world points in, world points out, "in plan"
// meaning in the system's x and y, so that a tilted UCS keeps the chains in its plane.
krt::geom::LINE_3D ParallelSegment(const krt::geom::CRefSys& plane, const krt::geom::PNT_3D& p,
                                   const krt::geom::PNT_3D& q, double distance);
std::optional<krt::geom::PNT_3D> MitreCorner(const krt::geom::CRefSys& plane, const krt::geom::LINE_3D& pending,
                                             const krt::geom::LINE_3D& next);
// The signed distance of a point from the line through p and q in the system's plan, positive to the right.
double PlanDistance(const krt::geom::CRefSys& plane, const krt::geom::PNT_3D& p, const krt::geom::PNT_3D& q,
                    const krt::geom::PNT_3D& point);
