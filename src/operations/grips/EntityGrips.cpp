/*
 * Works out where the grips of the geometric kinds sit and how a dragged point changes their
 * entity. TEntGrip holds the common flow: MoveTo runs Apply on the entity itself, GetDragPreview
 * runs the same Apply on a clone, so what is previewed is what the move gives. Each concrete class
 * supplies GetPos and Apply as a pair that must read the index alike. Apply has to work from
 * target and not from m_ent, since target may be the clone. Kinds stored in an entity system
 * convert the world point on the way in and out.
 */
#include "operations/grips/EntityGrips.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CModifyingEnt.h"

using krt::geom::PNT_3D;

template <class Ent>
qor::CEnt* TEntGrip<Ent>::GetEnt() const
{
    return m_ent;
}

template <class Ent>
void TEntGrip<Ent>::MoveTo(const PNT_3D& point)
{
    // The result can be dropped: Apply returns false only before it has changed anything, so a
    // refused point needs no undoing.
    Apply(*m_ent, point);
}

template <class Ent>
krt::Ref<qor::CEnt> TEntGrip<Ent>::GetDragPreview(const PNT_3D& point) const
{
    // The cast below is unchecked and relies on the clone being of the same kind as m_ent. When
    // Apply refuses the point, the clone is let go and the preview is empty.
    krt::Ref<qor::CEnt> clone = m_ent->Clone(m_factory, false);
    if (!clone || !Apply(static_cast<Ent&>(*clone), point))
        return {};
    return clone;
}

// The template's bodies are visible in this source alone, so each entity kind needs a line here to
// link. The dimension kinds are listed because their grips derive from this base too.
template class TEntGrip<qor::CEntPnt>;
template class TEntGrip<qor::CEntLine>;
template class TEntGrip<qor::CEntCircle>;
template class TEntGrip<qor::CEntArc>;
template class TEntGrip<qor::CEntPolyline2D>;
template class TEntGrip<qor::CEntPolyline3D>;
template class TEntGrip<qor::CEntPolygon>;
template class TEntGrip<qor::CEntTextBase>;
template class TEntGrip<qor::CEntInsert>;
template class TEntGrip<qor::CEntFixedInsert>;
template class TEntGrip<qor::CEnt3DFace>;
template class TEntGrip<qor::CEntSolid>;
template class TEntGrip<qor::CEntDimensionLinear>;
template class TEntGrip<qor::CEntDimensionAligned>;
template class TEntGrip<qor::CEntDimensionAngular3Pt>;

// --- point

PNT_3D& CEntPntGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetPnt();
}

krt::Ref<qor::CEnt> CEntPntGrip::GetDragPreview(const PNT_3D& point) const
{
    (void)point;
    return {};
}

bool CEntPntGrip::Apply(qor::CEntPnt& target, const PNT_3D& point) const
{
    target.SetPnt(point);
    return true;
}

// --- line

PNT_3D& CEntLineEndPointGrip::GetPos(PNT_3D& pos) const
{
    // The constructor turns its start flag into index 1, so a nonzero index means the start point,
    // here and in Apply.
    return pos = m_index != 0 ? m_ent->GetStartPnt() : m_ent->GetEndPnt();
}

bool CEntLineEndPointGrip::Apply(qor::CEntLine& target, const PNT_3D& point) const
{
    if (m_index != 0)
        target.SetStartPnt(point);
    else
        target.SetEndPnt(point);
    return true;
}

PNT_3D& CEntLineMidPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = krt::geom::MidPoint(m_ent->GetStartPnt(), m_ent->GetEndPnt());
}

bool CEntLineMidPointGrip::Apply(qor::CEntLine& target, const PNT_3D& point) const
{
    // Measured on the target's own ends: a line from (0, 0) to (4, 0) dragged to (2, 3) moves by
    // (0, 3). SetLine then sets both ends together, so length and direction are kept.
    const krt::geom::VECTOR_3D move = point - krt::geom::MidPoint(target.GetStartPnt(), target.GetEndPnt());
    target.SetLine(target.GetStartPnt() + move, target.GetEndPnt() + move);
    return true;
}

// --- circle

namespace {
// Quadrant q of a circle of the radius about the centre, in the entity system.
PNT_3D QuadrantPoint(const PNT_3D& centre, double radius, std::uint32_t q)
{
    // Tabled unit directions keep the quadrants free of the rounding that sine and cosine would
    // bring. Centre (2, 3), radius 5 and q = 1 give (2, 8).
    constexpr double dx[4] = {1.0, 0.0, -1.0, 0.0};
    constexpr double dy[4] = {0.0, 1.0, 0.0, -1.0};
    return {centre.x + radius * dx[q % 4], centre.y + radius * dy[q % 4], centre.z};
}
} // namespace

PNT_3D& CEntCircleCenterPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetEcs().ToWorld(m_ent->GetCenter());
}

bool CEntCircleCenterPointGrip::Apply(qor::CEntCircle& target, const PNT_3D& point) const
{
    target.SetCenter(target.GetEcs().ToRefSys(point));
    return true;
}

PNT_3D& CEntCircleQuadrantPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetEcs().ToWorld(QuadrantPoint(m_ent->GetCenter(), m_ent->GetRadius(), m_index));
}

bool CEntCircleQuadrantPointGrip::Apply(qor::CEntCircle& target, const PNT_3D& point) const
{
    // The height counts as well: from a centre at the origin, (3, 4, 0) gives 5 but (3, 4, 12)
    // gives 13.
    const double radius = target.GetEcs().ToRefSys(point).dist(target.GetCenter());
    // Written as a negated comparison so that NaN is refused along with 0.
    if (!(radius > 0.0) || !std::isfinite(radius))
        return false;
    target.SetRadius(radius);
    return true;
}

// --- arc

namespace {
// Start, middle and end of the arc in its entity system.
void ArcGripPoints(const qor::CEntArc& arc, PNT_3D (&points)[3])
{
    const krt::geom::ARC_3D geometry(arc.GetCenter(), arc.GetRadius(), arc.GetStartAngle(), arc.GetEndAngle());
    double start = 0.0;
    double end = 0.0;
    geometry.getSafeAngles(start, end);
    points[0] = geometry.centre.GetPointAt(start, geometry.radius);
    // The average lies on the arc only when the end angle is counted on from the start: 350 and
    // 370 degrees give 360, whereas 350 and 10 would give 180, on the far side.
    points[1] = geometry.centre.GetPointAt((start + end) / 2.0, geometry.radius);
    points[2] = geometry.centre.GetPointAt(end, geometry.radius);
}
} // namespace

PNT_3D& CEntArcPointGrip::GetPos(PNT_3D& pos) const
{
    PNT_3D points[3];
    ArcGripPoints(*m_ent, points);
    return pos = m_ent->GetEcs().ToWorld(points[m_index % 3]);
}

bool CEntArcPointGrip::Apply(qor::CEntArc& target, const PNT_3D& point) const
{
    const PNT_3D moved = target.GetEcs().ToRefSys(point);
    PNT_3D points[3];
    ArcGripPoints(target, points);
    // The two points that stay take the dragged point's height, so the new arc lies in a plane
    // parallel to the entity's xy plane, at that height.
    for (PNT_3D& p : points)
        p.z = moved.z;
    points[m_index % 3] = moved;
    krt::geom::ARC_3D arc;
    // Three points in a line have no circle through them. The arc is built apart from the target,
    // so a failure leaves the target as it was.
    if (!arc.Create(points[0], points[1], points[2]))
        return false;
    target.SetArc(arc.centre, arc.radius, arc.start, arc.end);
    return true;
}

// --- polylines and polygons

PNT_3D& CEntPolyline2DPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = qor::CEntPolyline2DWorldConverter(*m_ent).GetCtrlPntWorldPos(m_index);
}

bool CEntPolyline2DPointGrip::Apply(qor::CEntPolyline2D& target, const PNT_3D& point) const
{
    // The grip keeps its index while the number of points can change, so it is checked before the
    // modifier is made.
    if (m_index >= target.GetNoCtrlPnts())
        return false;
    const PNT_3D model = qor::CEntPolyline2DWorldConverter(target).GetModelPos(point);
    qor::CEntPolyline2DModifier modifier(target);
    // Just x and y are stored per vertex; the height of the dragged point is dropped. Notify
    // follows once the vertex is in its new place.
    modifier.MoveCtrlPnt(m_index, model.xy());
    modifier.Notify();
    return true;
}

PNT_3D& CEntPolyline3DPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetCtrlPntPos(m_index);
}

bool CEntPolyline3DPointGrip::Apply(qor::CEntPolyline3D& target, const PNT_3D& point) const
{
    if (m_index >= target.GetNoCtrlPnts())
        return false;
    qor::CEntPolyline3DModifier modifier(target);
    // These vertices are world points, so the dragged point goes in unconverted, height included.
    modifier.MoveCtrlPnt(m_index, point);
    modifier.Notify();
    return true;
}

PNT_3D& CEntPolygonPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetCtrlPntPos(m_index);
}

bool CEntPolygonPointGrip::Apply(qor::CEntPolygon& target, const PNT_3D& point) const
{
    if (m_index >= target.GetNoCtrlPnts())
        return false;
    qor::CEntPolygonModifier modifier(target);
    modifier.MoveCtrlPnt(m_index, point);
    modifier.Notify();
    return true;
}

// --- texts and inserts: their insertion point in the entity system

PNT_3D& CEntTextPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetEcs().ToWorld(m_ent->GetText().GetBasePoint());
}

bool CEntTextPointGrip::Apply(qor::CEntTextBase& target, const PNT_3D& point) const
{
    target.SetInsertPnt(target.GetEcs().ToRefSys(point));
    return true;
}

PNT_3D& CEntInsertPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetEcs().ToWorld(m_ent->GetInsertPnt());
}

bool CEntInsertPointGrip::Apply(qor::CEntInsert& target, const PNT_3D& point) const
{
    // The height is kept here, unlike for a 2D polyline: the insert moves to the dragged point in
    // all three coordinates.
    target.SetInsertPnt(target.GetEcs().ToRefSys(point));
    return true;
}

PNT_3D& CEntFixedInsertPointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetEcs().ToWorld(m_ent->GetInsertPnt());
}

bool CEntFixedInsertPointGrip::Apply(qor::CEntFixedInsert& target, const PNT_3D& point) const
{
    target.SetInsertPnt(target.GetEcs().ToRefSys(point));
    return true;
}

// --- faces and solids

PNT_3D& CEnt3DFacePointGrip::GetPos(PNT_3D& pos) const
{
    return pos = m_ent->GetVertexPos(m_index % 4);
}

bool CEnt3DFacePointGrip::Apply(qor::CEnt3DFace& target, const PNT_3D& point) const
{
    target.SetVertexPos(m_index % 4, point);
    return true;
}

PNT_3D& CEntSolidPointGrip::GetPos(PNT_3D& pos) const
{
    // Index 4 stands for corners 2 and 3 together; Apply writes both alike, so reading corner 3 is
    // enough.
    const krt::geom::PNT_2D& corner = m_ent->GetCorner(m_index >= 4 ? 3 : m_index);
    return pos = m_ent->GetEcs().ToWorld({corner.x, corner.y, m_ent->GetElevation()});
}

bool CEntSolidPointGrip::Apply(qor::CEntSolid& target, const PNT_3D& point) const
{
    // Dropping z keeps the solid at its elevation: a local point (5, 6, 9) sets the corner to (5,
    // 6).
    const krt::geom::PNT_2D corner = target.GetEcs().ToRefSys(point).xy();
    // A triangular solid has its last two corners in one place. Moving just one would open it into
    // a quadrilateral, so both are set within one scope.
    if (m_index >= 4) {
        qor::CModifyingEnt scope(target);
        target.SetVertexPos(2, corner);
        target.SetVertexPos(3, corner);
    } else {
        target.SetVertexPos(m_index, corner);
    }
    return true;
}
