#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <vector>

namespace qor {

class CEntPolyline2D;

// One stretch of a 2D polyline's silhouette, in world coordinates. A closed run is a band of the wide
// segments: its points come in pairs left and right of the centre line, (a0, b0), (a1, b1), ..., and the
// band's outline is a0 ... an, bn ... b0. An open run is the plain chain of points of segments without width.
struct TSilhouetteRun
{
    bool closed = false;
    std::vector<krt::geom::PNT_3D> pnts;
};

// The outline of a wide 2D polyline as display lists draw and pick it: along its visible vertices, arcs
// followed in short steps, each segment's width running from its start to its end width, neighbouring wide
// segments joined by a mitre when their edges meet near the vertex and by a bevel otherwise (also at the
// closing vertex of a closed polyline). Polylines without widths of their own use the constant width.
class CEntPolyline2DSilhouette
{
public:
    explicit CEntPolyline2DSilhouette(const CEntPolyline2D& polyline);

    std::uint32_t GetNoRuns() const noexcept { return static_cast<std::uint32_t>(m_runs.size()); }
    const TSilhouetteRun& GetRunNo(std::uint32_t index) const { return m_runs.at(index); }

private:
    std::vector<TSilhouetteRun> m_runs;
};

} // namespace qor
