/*
 * Finds the node and nearest snap points of a hit entity. A search volume is built around the
 * cursor first; each visitor holds a pointer to it for one collecting call and lets the entity
 * dispatch to the matching visit overload. For the nearest snap, straight edges go through a
 * segment rule and curves through a circle or ellipse rule, which find the parameter under the
 * cursor, limit it to the entity and leave the result in shared members. Point clouds are queried
 * with the volume's planes and then filtered by distance from the cursor.
 */
#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/PntCld.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "select/snap/FeaturePointVisitors.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/SnapGeometry.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <cmath>

using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using namespace snapgeom;

namespace {

double SquaredDistance(const PNT_2D& a, const PNT_2D& b) noexcept
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The cloud's points inside the search volume, as the cloud delivers them.
std::vector<PNT_3D> QueryCloud(const qor::CEntPntCld& ent, const TSnapSearchVolume& volume)
{
    std::vector<PNT_3D> points;
    if (const krt::CPntCld* cloud = ent.GetPntCld()) {
        CSnapPntCldListener listener(points);
        cloud->GetPnts_LodClip(listener, volume.pixelSize, volume.planes, 100);
    }
    return points;
}

// The candidate nearest the cursor when it lies within twice the search radius of it in the view plane.
const PNT_3D* NearestWithinReach(const std::vector<PNT_3D>& points, const PNT_2D& cursor,
                                 const TSnapSearchVolume& volume, const IProjector& projector)
{
    // NearestCandidate gives null for an empty list but hands back the first point when none
    // projects, so the projection is tested again below. The result points into the caller's
    // vector and is valid only while that vector is unchanged.
    const PNT_3D* nearest =
        NearestCandidate(points.data(), static_cast<std::uint32_t>(points.size()), cursor, projector);
    PNT_2D seen;
    if (!nearest || !projector.to2D(*nearest, seen) || cursor.dist(seen) > 2 * volume.radius)
        return nullptr;
    return nearest;
}

} // namespace

TSnapSearchVolume BuildSnapSearchVolume(const krt::geom::CProjSys& projection, const krt::geom::CWndVpt& viewport,
                                        double searchSize, const PNT_2D& cursor)
{
    TSnapSearchVolume volume;
    const krt::geom::RECT_2D& window = viewport.GetWindowRect();
    const PNT_3D corners[4] = {
        projection.ToWorld({window.xmin, window.ymin, 0}),
        projection.ToWorld({window.xmin, window.ymax, 0}),
        projection.ToWorld({window.xmax, window.ymax, 0}),
        projection.ToWorld({window.xmax, window.ymin, 0}),
    };
    krt::geom::PLANE_3D planes[4];
    krt::geom::CalcRectPlanes(projection, corners, planes);
    volume.pixelSize = viewport.GetPixelSize();
    double sx = 0, sy = 0;
    viewport.GetScaleFactors(sx, sy);
    // The search size is scaled to the view and widened by two pixels: size 10, scale 4 and pixel
    // size 0.25 give 2.5 + 0.5 = 3. A scale of zero or less leaves just the two pixels.
    volume.radius = (sx > 0 ? searchSize / sx : 0.0) + 2 * volume.pixelSize;
    // Each plane moved parallel to itself so that the cursor's point lies at -r from all four.
    const PNT_3D at = krt::geom::CViewSys::ProjectFromPlane0(projection, cursor.x, cursor.y);
    for (krt::geom::PLANE_3D& plane : planes) {
        // For a cursor at signed distance -5 and a radius of 3, d changes by +2, which brings the
        // distance to -3.
        plane.d -= plane.GetSignedDistance(at) + volume.radius;
        volume.planes.push_back(plane);
    }
    return volume;
}

void CSnapPntCldListener::OnPnts(int count, const krt::CCldCadPnt* points)
{
    // Appends rather than replaces, so points delivered over several calls of one query add up.
    for (int i = 0; i < count; ++i)
        m_points.push_back(points[i].pos);
}

// --- node

CEntPointVisitor::CEntPointVisitor(CQUORView& view) : IEnt4PointVisitor(view) {}

void CEntPointVisitor::CollectNodes(const qor::CEntInsertStackState& state, const Matrix44& toWorld,
                                    const qor::CEnt& ent, std::uint32_t code, const TSnapSearchVolume& volume)
{
    // The volume belongs to the caller, so the pointer is held only for this call; the cloud's
    // visit reads it while Collect runs.
    m_volume = &volume;
    m_nodes.clear();
    Collect(state, toWorld, ent, code);
    // A point's position comes out of the four-point buffer, carried through the hit transform when nested.
    for (std::uint32_t i = 0; i < m_count && i < m_nodes.size(); ++i)
        m_nodes[i] = m_points[i];
    m_volume = nullptr;
}

void CEntPointVisitor::visit(const qor::CEntPnt& ent)
{
    // The raw position makes room for one node, which CollectNodes then overwrites from the
    // buffer; without it the copy loop's size bound would leave the list empty.
    m_nodes.assign(1, ent.GetPnt());
    AddWorldPoint(ent.GetPnt());
}

void CEntPointVisitor::visit(const qor::CEntPntCld& ent)
{
    if (m_volume)
        m_nodes = QueryCloud(ent, *m_volume);
}

bool CEntPointVisitor::NearestNode(const PNT_2D& cursor, const TSnapSearchVolume& volume, PNT_3D& point) const
{
    const PNT_3D* nearest = m_projector ? NearestWithinReach(m_nodes, cursor, volume, *m_projector) : nullptr;
    if (nearest)
        point = *nearest;
    return nearest != nullptr;
}

// --- nearest

CEntNearestVisitor::CEntNearestVisitor(CQUORView& view) : m_projector(view.GetProjector()) {}

bool CEntNearestVisitor::Collect(const qor::CEntInsertStackState&, const Matrix44& toWorld, const qor::CEnt& ent,
                                 std::uint32_t code, const PNT_2D& cursor, const TSnapSearchVolume& volume,
                                 PNT_3D& point)
{
    m_volume = &volume;
    m_code = code;
    m_toWorld = toWorld;
    m_cursor = cursor;
    // The visits report through m_found and m_point; clearing the flag keeps a visit that finds
    // nothing from returning the previous hit's point. Without a projector no visit runs, so the
    // rules use m_projector unchecked.
    m_found = false;
    if (m_projector)
        ent.Accept(*this);
    m_volume = nullptr;
    if (m_found)
        point = m_point;
    return m_found;
}

void CEntNearestVisitor::SegmentRule(const PNT_3D& p1, const PNT_3D& p2)
{
    const krt::geom::LINE_3D line(m_toWorld.Transform(p1), m_toWorld.Transform(p2));
    double t = 0;
    if (!m_projector->GetParam(line, m_cursor, t))
        return;
    // Clamped: just past an end the nearest point of the entity is that end, not a point of its extension.
    m_point = line.calcPt(ClampSegmentParameter(t));
    m_found = true;
}

namespace {

// The nearer of two curve ends as the view shows them; the end point on a tie.
PNT_3D NearerEnd(const IProjector& projector, const PNT_2D& cursor, const PNT_3D& first, const PNT_3D& last)
{
    PNT_2D a, b;
    // An end that cannot be projected loses to the other; if neither can, the last one is
    // returned.
    if (!projector.to2D(first, a))
        return last;
    if (!projector.to2D(last, b))
        return first;
    return SquaredDistance(a, cursor) < SquaredDistance(b, cursor) ? first : last;
}

bool InRange(double a, double s, double e) noexcept
{
    // The tolerance admits an angle that rounding has put just past a limit. A NaN makes both
    // comparisons false and so counts as inside.
    return !(s - Tolerance(s) > a) && !(a > e + Tolerance(e));
}

// The parameter (or angle) of a curve's point nearest the cursor, limited to the curve's range: the parameter
// itself (also one turn on for a range across 0), else nothing, which stands for the nearer end.
std::optional<double> OnCurve(double a, double s, double e) noexcept
{
    // For a range of 350° to 370° (in radians here), an angle of 5° fails as it stands and is
    // returned as 365°; 180° fails both ways and leaves the choice to NearerEnd.
    a = krt::geom::NormalizeAngle(a);
    if (InRange(a, s, e))
        return a;
    if (e > krt::geom::kTwoPi && InRange(a + krt::geom::kTwoPi, s, e))
        return a + krt::geom::kTwoPi;
    return std::nullopt;
}

} // namespace

void CEntNearestVisitor::ArcRule(const Matrix44& ownToWorld, const krt::geom::CIRCLE_3D& circle, double start,
                                 double end)
{
    // Applies the entity's own system first and the hit transform second. GetParam gets the same
    // product, so its angle belongs to the untransformed circle, and the point is computed there
    // before m carries it to the world.
    const Matrix44 m = ownToWorld * m_toWorld;
    double a = 0;
    if (!m_projector->GetParam(m, circle, m_cursor, a))
        return;
    m_found = true;
    if (const std::optional<double> on = OnCurve(a, start, end))
        m_point = m.Transform(circle.getPntAngle(*on));
    else
        m_point = NearerEnd(*m_projector, m_cursor, m.Transform(circle.getPntAngle(start)),
                            m.Transform(circle.getPntAngle(end)));
}

void CEntNearestVisitor::EllipseRule(const Matrix44& ownToWorld, const krt::geom::ELLIPSE_3D& ellipse, double start,
                                     double end)
{
    // Works as ArcRule does, but start and end must be ellipse parameters, the same measure
    // GetParam returns here.
    const Matrix44 m = ownToWorld * m_toWorld;
    double t = 0;
    if (!m_projector->GetParam(m, ellipse, m_cursor, t))
        return;
    m_found = true;
    if (const std::optional<double> on = OnCurve(t, start, end))
        m_point = m.Transform(ellipse.CalcPnt(*on));
    else
        m_point =
            NearerEnd(*m_projector, m_cursor, m.Transform(ellipse.CalcPnt(start)), m.Transform(ellipse.CalcPnt(end)));
}

void CEntNearestVisitor::visit(const qor::CEntPnt& ent)
{
    m_point = m_toWorld.Transform(ent.GetPnt());
    m_found = true;
}

void CEntNearestVisitor::visit(const qor::CEntLine& ent)
{
    SegmentRule(ent.GetStartPnt(), ent.GetEndPnt());
}

void CEntNearestVisitor::visit(const qor::CEntCircle& ent)
{
    ArcRule(ent.GetEcs().GetToWorldMatrix(), {ent.GetCenter(), ent.GetRadius()}, 0, krt::geom::kTwoPi);
}

void CEntNearestVisitor::visit(const qor::CEntArc& ent)
{
    double s = 0, e = 0;
    // OnCurve needs a rising range: an arc taken as 350° to 10° would match no angle, while 350°
    // to 370° works.
    ArcOf(ent).getSafeAngles(s, e);
    ArcRule(ent.GetEcs().GetToWorldMatrix(), {ent.GetCenter(), ent.GetRadius()}, s, e);
}

void CEntNearestVisitor::visit(const qor::CEntEllipse& ent)
{
    const TParamRange range = EllipseRange(ent);
    EllipseRule(ent.GetEcs().GetToWorldMatrix(), EllipseOf(ent), range.start, range.end);
}

void CEntNearestVisitor::visit(const qor::CEntPolyline2D& ent)
{
    // The code is the index of a segment, which needs the vertex after it: with 4 visible
    // vertices, 0 to 2 pass.
    if (m_code + 1 >= ent.GetNoVisibleVertex())
        return;
    qor::TPolyArcTrait arc;
    // A bulged segment is handled in the polyline's own plane at its elevation, so ArcRule gets
    // the entity's matrix. The return keeps the straight chord from overwriting the arc's point.
    if (qor::GetArcTraitOfPoly(ent.GetVisVertex(m_code).pos, ent.GetVisVertex(m_code + 1).pos,
                               ent.GetVisVertex(m_code).bulge, arc)) {
        const krt::geom::CIRCLE_3D circle({arc.center.x, arc.center.y, ent.GetElevation()}, arc.radius);
        ArcRule(ent.GetEcs().GetToWorldMatrix(), circle, arc.startAngle, arc.endAngle);
        return;
    }
    const qor::CEntPolyline2DWorldConverter world(ent);
    SegmentRule(world.GetVisVertexWorldPos(m_code), world.GetVisVertexWorldPos(m_code + 1));
}

void CEntNearestVisitor::visit(const qor::CEntPolyline3D& ent)
{
    if (m_code + 1 < ent.GetNoVisibleVertex())
        SegmentRule(ent.GetVertexPos(m_code), ent.GetVertexPos(m_code + 1));
}

void CEntNearestVisitor::visit(const qor::CEntPolygon& ent)
{
    // The modulo closes the outline: with 4 points, code 3 runs from point 3 back to point 0. With
    // no points the test fails before the modulo could divide by zero.
    const std::uint32_t n = ent.GetNoCtrlPnts();
    if (m_code < n)
        SegmentRule(ent.GetCtrlPntPos(m_code), ent.GetCtrlPntPos((m_code + 1) % n));
}

void CEntNearestVisitor::visit(const qor::CEnt3DFace& ent)
{
    if (m_code < 4)
        SegmentRule(ent.GetVertexPos(m_code), ent.GetVertexPos((m_code + 1) % 4));
}

void CEntNearestVisitor::visit(const qor::CEntSolid& ent)
{
    if (m_code < 4) {
        // The corners are in the solid's own system and must leave it first, because SegmentRule
        // adds only the hit transform.
        const krt::geom::CEcs own = ent.GetEcs();
        SegmentRule(own.ToWorld(ent.GetVertexPos(m_code)), own.ToWorld(ent.GetVertexPos((m_code + 1) % 4)));
    }
}

void CEntNearestVisitor::visit(const qor::CEntImage& ent)
{
    if (m_code >= 4)
        return;
    PNT_3D corners[4];
    qor::GetImageWorldBdry(ent, corners);
    SegmentRule(corners[m_code], corners[(m_code + 1) % 4]);
}

void CEntNearestVisitor::visit(const qor::CEntPntCld& ent)
{
    if (!m_volume)
        return;
    const std::vector<PNT_3D> points = QueryCloud(ent, *m_volume);
    // The pointer leads into the local list, so the point is copied out before returning; a cloud
    // with nothing in reach leaves m_found false.
    if (const PNT_3D* nearest = NearestWithinReach(points, m_cursor, *m_volume, *m_projector)) {
        m_point = *nearest;
        m_found = true;
    }
}
