/*
 * Adds a vertex to a polyline where an accepted point was snapped on one of its segments.
 * InsertSnappedVertex checks the snap and the setting, asks entityModify, and sends a
 * CInsertPntVisitor into the entity, whose visit for the 2D or 3D polyline splits the segment.
 * Both visits measure how far along the segment the point lies, let VertexInsertionOnSegment
 * reject the ends, and only then open a modifier. Inserted() reports the outcome back.
 */
#include "operations/base/PointInput.h"

#include "core/AngleWrap.h"
#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/IEventNotify.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/base/IOperation.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "select/snap/ISnapper.h"

#include <cmath>

namespace {

// Polylines whose low flag bits are set (curve-fitted, closed-mesh kinds) take no inserted vertices.
constexpr std::uint32_t kNoInsertFlags = 0xF;

// The parameter of p on the segment a-b; not finite for a degenerate segment.
double SegmentParameter(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, const krt::geom::PNT_3D& p)
{
    // Projects p on the line: from (0,0,0) to (10,0,0), p = (4,3,0) gives 40 / 100 = 0.4.
    // Coinciding ends give 0 / 0, which is NaN.
    const krt::geom::VECTOR_3D d = b - a;
    const double length2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const krt::geom::VECTOR_3D ap = p - a;
    return (ap.x * d.x + ap.y * d.y + ap.z * d.z) / length2;
}

// The angle in [0, 2 pi).
double Normalized(double angle)
{
    return WrapRadians(angle).value_or(0.0);
}

double AngleOf(const krt::geom::PNT_2D& centre, const krt::geom::PNT_2D& p)
{
    return std::atan2(p.y - centre.y, p.x - centre.x);
}

} // namespace

// The finite test is needed because both comparisons are false for NaN, which would otherwise pass
// as a valid fraction.
std::optional<TVertexInsertion> VertexInsertionOnSegment(std::uint32_t segment, double t, double tolerance) noexcept
{
    // At either end the vertex exists already: a snap on the end point must not duplicate it.
    if (!std::isfinite(t) || t <= tolerance || t >= 1.0 - tolerance)
        return std::nullopt;
    return TVertexInsertion{segment, t};
}

void CInsertPntVisitor::visit(qor::CEntPolyline3D& ent)
{
    // Segment i needs vertices i and i + 1: with 3 points, segments 0 and 1 pass and 2 is refused.
    if ((ent.GetFlags() & kNoInsertFlags) != 0 || m_segment + 1 >= ent.GetNoCtrlPnts())
        return;
    const krt::geom::PNT_3D& a = ent.GetCtrlPntPos(m_segment);
    const krt::geom::PNT_3D& b = ent.GetCtrlPntPos(m_segment + 1);
    const auto insertion = VertexInsertionOnSegment(m_segment, SegmentParameter(a, b, m_point));
    if (!insertion)
        return;
    const double t = insertion->t;
    qor::CEntPolyline3DModifier modifier(ent);
    modifier.InsertCtrlPnt(m_segment + 1, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
    modifier.Notify();
    m_inserted = true;
}

void CInsertPntVisitor::visit(qor::CEntPolyline2D& ent)
{
    if ((ent.GetFlags() & kNoInsertFlags) != 0 || m_segment + 1 >= ent.GetNoCtrlPnts())
        return;
    const qor::CEntPolyline2DWorldConverter world(ent);
    const qor::CVertex2D vertex = ent.GetCtrlPnt(m_segment);
    const qor::CVertex2D next = ent.GetCtrlPnt(m_segment + 1);
    // m_point is in world coordinates, so the fraction is measured between world positions and
    // then applied to the stored vertex positions.
    double t = SegmentParameter(world.GetCtrlPntWorldPos(m_segment), world.GetCtrlPntWorldPos(m_segment + 1), m_point);
    krt::geom::PNT_2D position{vertex.pos.x + (next.pos.x - vertex.pos.x) * t,
                               vertex.pos.y + (next.pos.y - vertex.pos.y) * t};
    double firstBulge = 0.0;
    double secondBulge = 0.0;
    qor::TPolyArcTrait arc;
    if (vertex.bulge != 0.0 && qor::GetArcTraitOfPoly(vertex.pos, next.pos, vertex.bulge, arc)) {
        // On an arc the vertex goes where the point was snapped: its own angle, not the chord's fraction.
        const krt::geom::PNT_3D model = world.GetModelPos(m_point);
        const double angle = AngleOf(arc.center, {model.x, model.y});
        const double start = AngleOf(arc.center, vertex.pos);
        const double end = AngleOf(arc.center, next.pos);
        const bool ccw = vertex.bulge > 0.0;
        // Angles are measured in the arc's own direction. A point just before the start wraps to
        // almost 2 pi, so its fraction exceeds 1 and is rejected.
        const double sweep = ccw ? Normalized(end - start) : Normalized(start - end);
        const double along = ccw ? Normalized(angle - start) : Normalized(start - angle);
        t = sweep > 0.0 ? along / sweep : std::nan("");
        const double sign = ccw ? 1.0 : -1.0;
        // A bulge is the tangent of a quarter of the arc's angle. A half circle (bulge 1) split in
        // the middle gives tan(pi / 8), about 0.414, on both halves.
        firstBulge = sign * std::tan(along / 4.0);
        secondBulge = sign * std::tan((sweep - along) / 4.0);
        position = {arc.center.x + arc.radius * std::cos(angle), arc.center.y + arc.radius * std::sin(angle)};
    }
    if (!VertexInsertionOnSegment(m_segment, t))
        return;
    // Width runs linearly: from 2 to 6, t = 0.25 gives 3. Both parts use this value where they
    // meet, so the taper has no step.
    const double width = vertex.startWidth + (vertex.endWidth - vertex.startWidth) * t;
    qor::CEntPolyline2DModifier modifier(ent);
    modifier.SetCtrlPnt(m_segment, qor::CVertex2D::Create(vertex.pos, firstBulge, vertex.startWidth, width));
    modifier.InsertCtrlPnt(m_segment + 1, qor::CVertex2D::Create(position, secondBulge, width, vertex.endWidth));
    modifier.Notify();
    m_inserted = true;
}

bool InsertSnappedVertex(IOperation& op, const TSnapResult& snap, const krt::geom::PNT_3D& point)
{
    CQUOR& quor = op.GetQUOR();
    if (!snap.found || !snap.ent || snap.state.GetNoInsert() != 0 || !quor.GetVars().GetInsertPntInPolylineOnSnap())
        return false;
    // The snap result names the entity read-only; the vertex goes into the model's own polyline.
    auto& ent = const_cast<qor::CEnt&>(*snap.ent);
    if (!op.GetEventNotify().entityModify(op, ent))
        return false;
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    // The record is made before the entity changes and given to the operation afterwards.
    auto* record = new CEntAutoCmdExecuted(&quor);
    // The snap's code serves as the segment index. For an entity that is no polyline neither visit
    // runs, and Inserted() stays false.
    CInsertPntVisitor insert(point, snap.code);
    ent.Accept(insert);
    op.AddAutoCmdExecuted(record);
    return insert.Inserted();
}
