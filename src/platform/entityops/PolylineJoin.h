#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qor {

class CEnt;
class CEntPolyline2D;
class CEntPolyline3D;

// Two ends are one point when each coordinate differs by at most |coordinate| * kJoinTolerance + kJoinTolerance:
// half a millimetre at a northing of 5,000,000 metres, far below anything a surveyor draws apart.
inline constexpr double kJoinTolerance = 1e-10;

// Joins one entity at whichever end of the open polyline it touches, run backwards when it starts where the
// polyline ends its other way, and closes the polyline when its two ends then meet. A 2D polyline takes lines,
// arcs and open 2D polylines lying in its plane (an arc or polyline of the opposite normal turns the other way);
// a 3D polyline takes lines and open 3D polylines. The vertex where they meet keeps the polyline's position.
// Answers the number of segments added: 0 when the entity touches no end, lies out of the plane, is degenerate,
// is of another kind, or when the polyline is closed or empty.
std::uint32_t AddVertexToPolyline(CEntPolyline2D& polyline, const CEnt& ent, double tolerance = kJoinTolerance);
std::uint32_t AddVertexToPolyline(CEntPolyline3D& polyline, const CEnt& ent, double tolerance = kJoinTolerance);

// What a join of many candidates did: the segments added and the entities joined, in the order they were.
struct TPolylineJoin
{
    std::uint32_t segments = 0;
    std::vector<CEnt*> joined;
};

// The join of a selection: repeatedly the first candidate (in the given order) that AddVertexToPolyline would
// join is joined, until none joins or the polyline has closed. The ends are looked up in an index, so the time
// grows with the number of candidates and vertices, never with its square, and the polyline is written once.
// The candidates stay where they are; removing the joined ones is the caller's step.
TPolylineJoin JoinToPolyline(CEntPolyline2D& polyline, std::span<CEnt* const> candidates,
                             double tolerance = kJoinTolerance);
TPolylineJoin JoinToPolyline(CEntPolyline3D& polyline, std::span<CEnt* const> candidates,
                             double tolerance = kJoinTolerance);

} // namespace qor
