#pragma once
#include "platform/geometry/Point.h"

#include <cstdint>
#include <vector>

class IProjector;
namespace krt::geom {
class CProjSys;
}
namespace qor {
class CEnt;
class CEntPolyline2D;
class CEntPolyline3D;
} // namespace qor

// A 3D point in the plane of a projection system; false behind the front plane of a perspective projection.
bool Project(const krt::geom::CProjSys& system, const krt::geom::PNT_3D& point, krt::geom::PNT_2D& out);

// The visible segment of a polyline nearest a view-plane pick point (the first of equally near ones) and the
// position on it from its first vertex (0) to its second (1); false when no segment could be measured. On an
// arc segment the angle is limited to the arc (nearer end) and the arc point taken to world and projected before
// it is measured, so the parameter stays within 0 to 1.
bool CalcNearestLine(const qor::CEntPolyline2D* poly, const IProjector* projector, const krt::geom::PNT_2D& pick,
                     std::uint32_t& segment, double& t);
bool CalcNearestLine(const qor::CEntPolyline3D* poly, const IProjector* projector, const krt::geom::PNT_2D& pick,
                     std::uint32_t& segment, double& t);

// The vertices of a 3D polyline, or the world vertices of a 2D polyline with each bulged segment replaced by
// points of its arc (arc length / chord, at most maxPerArc); false for a null entity and other kinds.
bool GetPolyVertexSampled(const qor::CEnt* ent, double chord, int maxPerArc, std::vector<krt::geom::PNT_3D>& out);
