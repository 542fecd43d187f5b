#pragma once

#include "platform/kit/Ref.h"

#include <cstdint>

namespace krt::geom {
class CRefSys;
}

namespace qor {

class CData;
class CEnt;
class CEntArc;
class CEntCircle;
class CEntCollection;
class CEntLine;
class CEntPolyline2D;
class CEntPolyline3D;
class CObjectFactory;

// Trimming, extending and breaking curves as a draughtsman sees them: in projection on the current user
// coordinate system (what crosses in plan crosses), with the heights of the trimmed curve interpolated along
// it. Pieces keep every property of their source; no piece of zero length is ever made, and a crossing that
// lies on an end of an open curve does not cut it. Nothing is announced to the host or recorded: the caller
// brackets the change.
//
// Trim removes the part of the curve between the crossings on either side of the picked position (to the end
// when there is none on one side). The curve keeps its first remaining part in place; further parts are new
// entities in `pieces` for the caller to add. `remove` is set when the entity itself is to go because its
// remaining part is of another kind (a circle leaves an arc). A closed curve needs two crossings; it opens
// and keeps the part from the crossing after the pick round to the one before it. False: nothing crosses.
// Lines, circles, arcs, 2D and 3D polylines cut; 3D faces cut along their edges.
bool TrimLine(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntLine& line, double t,
              CEntCollection& pieces, bool& remove);
bool TrimCircle(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntCircle& circle,
                double angle, CEntCollection& pieces, bool& remove);
bool TrimArc(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntArc& arc, double angle,
             CEntCollection& pieces, bool& remove);
// The picked position of a polyline: a visible segment and the parameter along it (0 at its first vertex).
bool TrimPolyline(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntPolyline2D& polyline,
                  std::uint32_t segment, double t, CEntCollection& pieces, bool& remove);
bool TrimPolyline(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntPolyline3D& polyline,
                  std::uint32_t segment, double t, CEntCollection& pieces, bool& remove);

// Break: the entity keeps the part from its start to the break position and `second` receives the rest, a new
// entity the caller adds. A closed polyline opens at the break position instead and `second` stays null. False,
// with nothing changed, for a position outside the curve or on an end of an open one.
bool BreakLine(CObjectFactory& factory, CEntLine& line, double t, krt::Ref<CEnt>& second);
// The angle (radians, in the arc's own system) must lie inside the arc.
bool BreakArc(CObjectFactory& factory, CEntArc& arc, double angle, krt::Ref<CEnt>& second);
bool BreakPolyline(CObjectFactory& factory, CEntPolyline2D& polyline, std::uint32_t segment, double t,
                   krt::Ref<CEnt>& second);
bool BreakPolyline(CObjectFactory& factory, CEntPolyline3D& polyline, std::uint32_t segment, double t,
                   krt::Ref<CEnt>& second);

} // namespace qor
