#pragma once

#include "platform/entityops/edit/CurvePath.h"
#include "platform/geometry/RefSys.h"

#include <vector>

namespace qor {

class CEnt;
class CEntCollection;

// Lengthens an open curve (line, arc, plain 2D or 3D polyline) at one end up to the nearest boundary that
// its extension meets, in projection on the user coordinate system: a line or straight end segment along its
// line, with its height carried on along it, an arc or arc end segment along its circle. An end that already
// lies on a boundary goes on to the next one. Boundaries are lines, circles, arcs, polylines and 3D faces.
class CEntExtenderVisitor
{
public:
    CEntExtenderVisitor(const CEntCollection& boundaries, const krt::geom::CRefSys& ucs);

    // True: the start (or the end) was moved onto the nearest boundary; false: none lies that way, the entity
    // is closed, fitted or of another kind, and nothing changed.
    bool Extend(CEnt& ent, bool start) const;

private:
    struct TBoundary
    {
        const CEnt* owner;
        TPathSeg seg;
    };

    // The new end of the segment: s beyond 0 or 1 for a straight one, the new end angle for an arc; false when
    // nothing is met.
    bool Reach(const TPathSeg& seg, const CEnt& ent, bool start, double& to) const;

    std::vector<TBoundary> m_boundaries;
    krt::geom::CRefSys m_ucs;
};

} // namespace qor
