/*
 * Finds the points of an entity where a line from the last point touches it or meets it at a right
 * angle. Collect stores its arguments in members, and Accept leads back to the visit overload for
 * the entity's type, which adds candidates through a rule for circles, segments or ellipses.
 * Collect then returns the candidate nearest the cursor. The state and UCS pointers are borrowed
 * for that one call, so the visit methods work only inside Collect, and one visitor cannot serve
 * two calls at once.
 */
#include "select/snap/TangentPerpVisitors.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Solvers.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/SnapGeometry.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <cmath>
#include <optional>

using krt::geom::kPi;
using krt::geom::kTwoPi;
using krt::geom::Matrix44;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using namespace snapgeom;

namespace {

bool Nested(const qor::CEntInsertStackState* state) noexcept
{
    return state && state->GetNoInsert() != 0;
}

// A curve lies in the plane of the UCS when its extrusion (through the hit transform when nested) is the UCS's
// Z axis, within a dot product of 0.9999.
bool PassesPlaneTest(const qor::CEnt& ent, bool nested, const Matrix44& toWorld, const krt::geom::CRefSys& ucs)
{
    VECTOR_3D normal = ent.GetExtrusion();
    if (nested)
        normal = toWorld.TransformVector(normal);
    // The hit transform may scale the normal, so it is brought back to unit length before the dot
    // product is compared. A normal that cannot be normalised fails the test.
    if (!normal.Normalize())
        return false;
    // The sign counts: an extrusion opposite to the UCS's Z axis gives -1 and fails. The limit of
    // 0.9999 allows a tilt of about 0.8 degrees.
    return normal.Dot(ucs.GetZAxis()) >= 0.9999;
}

// The last point carried into the block of a nested hit (the inverse of the hit transform); unchanged outside.
PNT_3D IntoBlock(const PNT_3D& point, bool nested, const Matrix44& toWorld)
{
    if (!nested)
        return point;
    // A transform without an inverse leaves the point as it came in.
    const std::optional<Matrix44> inverse = toWorld.Inverse();
    return inverse ? inverse->Transform(point) : point;
}

bool SameCoordinate(double a, double b) noexcept
{
    // The tolerance is relative plus absolute, so it also works near zero: for b = 1000 it is
    // about 1e-9, for b = 0 it is 1e-12. An infinite b would make the tolerance infinite and match
    // everything, hence the exact comparison in that case.
    return std::isfinite(b) ? std::abs(a - b) <= 1e-12 * std::abs(b) + 1e-12 : a == b;
}

bool SameRadii(double a, double b) noexcept
{
    return SameCoordinate(a, b);
}

// The ellipse's point in its own axes: u along the major direction, v across it, relative to the centre.
void EllipseAxes(const krt::geom::ELLIPSE_3D& e, const PNT_3D& own, double& u, double& v)
{
    // Turns the offset from the centre back by the ellipse's rotation. With a rotation of 90
    // degrees, a point 2 above the centre gives u = 2 and v = 0. The z coordinate plays no part.
    const double c = std::cos(e.rotation);
    const double s = std::sin(e.rotation);
    const double dx = own.x - e.centre.x;
    const double dy = own.y - e.centre.y;
    u = dx * c + dy * s;
    v = dy * c - dx * s;
}

} // namespace

// --- tangent

CEntTangentPointVisitor::CEntTangentPointVisitor(CQUORView& view) : m_view(&view), m_projector(view.GetProjector()) {}

bool CEntTangentPointVisitor::Collect(const qor::CEntInsertStackState& state, const Matrix44& toWorld,
                                      const qor::CEnt& ent, std::uint32_t code, const PNT_3D& lastPoint,
                                      const krt::geom::PNT_2D& cursor, const krt::geom::CRefSys& ucs, PNT_3D& point)
{
    // The count is reset before the early returns, so candidates of an earlier call cannot
    // survive. On a false result the caller's point is left as it was.
    m_code = code;
    m_count = 0;
    if (!m_projector)
        return false;
    // CircleRule multiplies the radius by a single scale, which describes a nested circle only
    // when the insert scales all axes alike. Outside an insert neither condition is tested.
    if (state.GetNoInsert() != 0 && (!state.IsUniformScale() || !PassesPlaneTest(ent, true, toWorld, ucs)))
        return false;
    m_toWorld = toWorld;
    m_lastPoint = lastPoint;
    m_state = &state;
    m_ucs = &ucs;
    ent.Accept(*this);
    m_state = nullptr;
    const PNT_3D* nearest = NearestCandidate(m_candidates, m_count, cursor, *m_projector);
    if (nearest)
        point = *nearest;
    return nearest != nullptr;
}

void CEntTangentPointVisitor::Add(const PNT_3D& point)
{
    // Two is the most that a circle or an ellipse can give from one point; further candidates are
    // dropped silently.
    if (m_count < 2)
        m_candidates[m_count++] = point;
}

void CEntTangentPointVisitor::CircleRule(const Matrix44& ownToWorld, const PNT_3D& centre, double radius,
                                         const double* arcStart, const double* arcEnd)
{
    // The left factor acts first: the entity's own system to the world of its block, then the hit
    // transform.
    const Matrix44 m = ownToWorld * m_toWorld;
    const PNT_3D c = m.Transform(centre);
    // The matrix carries the centre but not a length, so the radius takes the insert's scale
    // separately. The tangent points are then found directly in world coordinates.
    const double r = radius * m_state->GetScale();
    PNT_3D tangents[2];
    const int n = krt::geom::pntTang(m_lastPoint, c, r, tangents);
    // A null start stands for a full circle, where both tangent points count. Callers pass either
    // both angles or neither, since the end is read without a test of its own.
    if (!arcStart) {
        for (int i = 0; i < n; ++i)
            Add(tangents[i]);
        return;
    }
    // The arc's ends as the transform places them; a mirror or a downward extrusion turns the arc round, and
    // the counter-clockwise arc from the first end to the second would be its complement.
    const double first = c.angle(m.Transform(centre.GetPointAt(*arcStart, radius)));
    const double last = c.angle(m.Transform(centre.GetPointAt(*arcEnd, radius)));
    const bool reversed = ReversesOrientation(m, VECTOR_3D::VctZAxis);
    // For example, an arc from 0 to 90 degrees mirrored left to right has its ends at 180 and 90.
    // Read counter-clockwise from 180 to 90 it would sweep 270 degrees; swapped, it runs from 90
    // to 180 as drawn.
    const krt::geom::ARC_3D arc(c, r, reversed ? last : first, reversed ? first : last);
    for (int i = 0; i < n; ++i)
        if (arc.angle_in_arc(c.angle(tangents[i])))
            Add(tangents[i]);
}

void CEntTangentPointVisitor::visit(const qor::CEntCircle& ent)
{
    CircleRule(ent.GetEcs().GetToWorldMatrix(), ent.GetCenter(), ent.GetRadius(), nullptr, nullptr);
}

void CEntTangentPointVisitor::visit(const qor::CEntArc& ent)
{
    // A whole turn touches where its circle does: its two ends are one point, which gives no arc.
    const krt::geom::CAngleParamModel range(ent.GetStartAngle(), ent.GetEndAngle());
    const double s = range.GetStart();
    const double e = range.GetEnd();
    const bool whole = range.IsClosed();
    CircleRule(ent.GetEcs().GetToWorldMatrix(), ent.GetCenter(), ent.GetRadius(), whole ? nullptr : &s,
               whole ? nullptr : &e);
}

void CEntTangentPointVisitor::visit(const qor::CEntPolyline2D& ent)
{
    qor::TPolyArcTrait arc;
    // The hit code is the index of the segment's first vertex. A segment for which no arc can be
    // derived from the bulge is straight and has no tangent point.
    if (m_code + 1 >= ent.GetNoVisibleVertex() ||
        !qor::GetArcTraitOfPoly(ent.GetVisVertex(m_code).pos, ent.GetVisVertex(m_code + 1).pos,
                                ent.GetVisVertex(m_code).bulge, arc))
        return;
    // The arc trait is flat, so the centre takes its height from the polyline's elevation.
    CircleRule(ent.GetEcs().GetToWorldMatrix(), {arc.center.x, arc.center.y, ent.GetElevation()}, arc.radius,
               &arc.startAngle, &arc.endAngle);
}

void CEntTangentPointVisitor::visit(const qor::CEntEllipse& ent)
{
    const bool nested = Nested(m_state);
    const krt::geom::CEcs own = ent.GetEcs();
    const krt::geom::ELLIPSE_3D ellipse = EllipseOf(ent);
    const TParamRange range = EllipseRange(ent);
    double u = 0, v = 0;
    EllipseAxes(ellipse, own.ToRefSys(IntoBlock(m_lastPoint, nested, m_toWorld)), u, v);
    const double a = ellipse.a;
    const double b = ellipse.b;
    // The ellipse's point at parameter t is (a cos t, b sin t), and its tangent passes through (u,
    // v) when b·u cos t + a·v sin t = a·b. With a = 2, b = 1 and the last point at (4, 0), this is
    // 4 cos t = 2, so t is 60 or -60 degrees and both points have u = 1.
    double roots[2];
    const int n = krt::SolveLinTrig(b * u, a * v, -a * b, roots);
    for (int i = 0; i < n; ++i)
        if (krt::geom::CAngleParamModel::IsAngleInArc(range.start, range.end, roots[i]) || range.whole) {
            // The roots were found inside the block, so the point goes from the own system to the
            // block's world and then through the hit transform.
            const PNT_3D world = own.ToWorld(ellipse.CalcPnt(roots[i]));
            Add(nested ? m_toWorld.Transform(world) : world);
        }
}

// --- perpendicular

CEntProiexPerpPointVisitor::CEntProiexPerpPointVisitor(CQUORView& view)
    : m_view(&view), m_projector(view.GetProjector())
{}

bool CEntProiexPerpPointVisitor::Collect(const qor::CEntInsertStackState& state, const Matrix44& toWorld,
                                         const qor::CEnt& ent, std::uint32_t code, const PNT_3D& lastPoint,
                                         const krt::geom::PNT_2D& cursor, const krt::geom::CRefSys& ucs, PNT_3D& point)
{
    if (!m_projector)
        return false;
    m_state = &state;
    m_toWorld = toWorld;
    m_code = code;
    m_lastPoint = lastPoint;
    m_ucs = &ucs;
    m_count = 0;
    // No plane test comes before the dispatch, because segments are accepted in any plane; the
    // circle, arc and ellipse visits call CurveAllowed themselves.
    ent.Accept(*this);
    m_state = nullptr;
    const PNT_3D* nearest = NearestCandidate(m_candidates, m_count, cursor, *m_projector);
    if (nearest)
        point = *nearest;
    return nearest != nullptr;
}

void CEntProiexPerpPointVisitor::Add(const PNT_3D& point)
{
    // Four is the most that an ellipse can give: from a point near its centre, four lines can meet
    // the curve at a right angle.
    if (m_count < 4)
        m_candidates[m_count++] = point;
}

void CEntProiexPerpPointVisitor::SegmentRule(const PNT_3D& a, const PNT_3D& b)
{
    const bool nested = Nested(m_state);
    const PNT_3D p1 = nested ? m_toWorld.Transform(a) : a;
    const PNT_3D p2 = nested ? m_toWorld.Transform(b) : b;
    // The right angle is judged in plan view of the UCS, so both ends and the last point are
    // brought into it and only their x and y enter the foot's calculation.
    const PNT_3D u1 = m_ucs->ToRefSys(p1);
    const PNT_3D u2 = m_ucs->ToRefSys(p2);
    const PNT_3D uq = m_ucs->ToRefSys(m_lastPoint);
    // A last point on the segment's line leaves no perpendicular to draw.
    if (krt::geom::pntsInLine(u1, u2, uq))
        return;
    // A segment parallel to the UCS's Z axis, or one of no length, shrinks to a point in plan and
    // has no direction to be perpendicular to.
    if (SameCoordinate(u1.x, u2.x) && SameCoordinate(u1.y, u2.y))
        return;
    // Not limited to the segment: the foot may lie on its extension.
    const double t = krt::geom::pntPerp(u1.xy(), u2.xy(), uq.xy());
    // The parameter found in plan is applied to the line in space, so the foot keeps the segment's
    // height. Under the world UCS, a segment from (0, 0, 0) to (10, 0, 10) seen from (4, 3, 0) has
    // t = 0.4 and the foot (4, 0, 4).
    Add(krt::geom::LINE_3D(p1, p2).calcPt(t));
}

void CEntProiexPerpPointVisitor::CircleRule(const krt::geom::CRefSys& own, const PNT_3D& centre, double radius,
                                            const krt::geom::ARC_3D* arc)
{
    const bool nested = Nested(m_state);
    // The last point is taken into the block instead of the circle out of it, so the radius needs
    // no scaling here, unlike the tangent's circle rule.
    const PNT_3D q = own.ToRefSys(IntoBlock(m_lastPoint, nested, m_toWorld));
    const double theta = centre.xy().angle(q.xy());
    const krt::geom::CIRCLE_3D circle(centre, radius);
    // With the centre at (0, 0), radius 5 and the last point at (0, 10), the angles are 90 and 270
    // degrees and the points (0, 5) and (0, -5). Without an arc both are kept.
    for (const double angle : {theta, krt::geom::NormalizeAngle(theta + kPi)}) {
        if (arc && !arc->angle_in_arc(angle))
            continue;
        const PNT_3D world = own.ToWorld(circle.getPntAngle(angle));
        Add(nested ? m_toWorld.Transform(world) : world);
    }
}

namespace {
// Curves give perpendicular points only in the UCS plane, and nested ones only under a uniform scale.
bool CurveAllowed(const qor::CEnt& ent, const qor::CEntInsertStackState& state, const Matrix44& toWorld,
                  const krt::geom::CRefSys& ucs)
{
    const bool nested = state.GetNoInsert() != 0;
    // The feet are computed inside the block. A uniform scale preserves right angles, so they are
    // still feet after the hit transform; an uneven scale would tilt them.
    return (!nested || state.IsUniformScale()) && PassesPlaneTest(ent, nested, toWorld, ucs);
}
} // namespace

void CEntProiexPerpPointVisitor::visit(const qor::CEntCircle& ent)
{
    if (CurveAllowed(ent, *m_state, m_toWorld, *m_ucs))
        CircleRule(ent.GetEcs(), ent.GetCenter(), ent.GetRadius(), nullptr);
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntArc& ent)
{
    if (!CurveAllowed(ent, *m_state, m_toWorld, *m_ucs))
        return;
    const krt::geom::ARC_3D arc = ArcOf(ent);
    CircleRule(ent.GetEcs(), ent.GetCenter(), ent.GetRadius(), &arc);
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntEllipse& ent)
{
    if (!CurveAllowed(ent, *m_state, m_toWorld, *m_ucs))
        return;
    const bool nested = Nested(m_state);
    const krt::geom::CEcs own = ent.GetEcs();
    const krt::geom::ELLIPSE_3D ellipse = EllipseOf(ent);
    const TParamRange range = EllipseRange(ent);
    const PNT_3D q = own.ToRefSys(IntoBlock(m_lastPoint, nested, m_toWorld));
    const double a = ellipse.a;
    const double b = ellipse.b;
    double roots[4];
    int n = 0;
    // With equal radii the sin t cos t term of the general equation vanishes, so the circle's two
    // opposite points are used. The rotation is subtracted because the ellipse's parameter counts
    // from its major axis.
    if (SameRadii(a, b)) {
        const double theta = ellipse.centre.xy().angle(q.xy()) - ellipse.rotation;
        roots[n++] = krt::geom::NormalizeAngle(theta);
        roots[n++] = krt::geom::NormalizeAngle(theta + kPi);
    } else {
        double u = 0, v = 0;
        EllipseAxes(ellipse, q, u, v);
        // The line to (u, v) is at right angles to the curve when (a² - b²) sin t cos t + b·v cos
        // t - a·u sin t = 0. With a = 2, b = 1 and (4, 0) this is sin t (3 cos t - 8) = 0, so t is
        // 0 or 180 degrees, the ends of the major axis. A negative count is taken as no roots.
        n = std::max(0, krt::SolveQuadTrig(0, 0, a * a - b * b, b * v, -a * u, 0, roots));
    }
    for (int i = 0; i < n; ++i) {
        if (!range.whole && !krt::geom::CAngleParamModel::IsAngleInArc(range.start, range.end, roots[i]))
            continue;
        const PNT_3D world = own.ToWorld(ellipse.CalcPnt(roots[i]));
        Add(nested ? m_toWorld.Transform(world) : world);
    }
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntLine& ent)
{
    SegmentRule(ent.GetStartPnt(), ent.GetEndPnt());
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntPolyline2D& ent)
{
    if (m_code + 1 >= ent.GetNoVisibleVertex())
        return;
    qor::TPolyArcTrait trait;
    if (qor::GetArcTraitOfPoly(ent.GetVisVertex(m_code).pos, ent.GetVisVertex(m_code + 1).pos,
                               ent.GetVisVertex(m_code).bulge, trait)) {
        const PNT_3D centre(trait.center.x, trait.center.y, ent.GetElevation());
        const krt::geom::ARC_3D arc(centre, trait.radius, trait.startAngle, trait.endAngle);
        CircleRule(ent.GetEcs(), centre, trait.radius, &arc);
        return;
    }
    // A straight segment is handed over in world coordinates, which SegmentRule expects, while the
    // arc above stays in the polyline's own system for CircleRule.
    const qor::CEntPolyline2DWorldConverter world(ent);
    SegmentRule(world.GetVisVertexWorldPos(m_code), world.GetVisVertexWorldPos(m_code + 1));
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntPolyline3D& ent)
{
    if (m_code + 1 < ent.GetNoVisibleVertex())
        SegmentRule(ent.GetVertexPos(m_code), ent.GetVertexPos(m_code + 1));
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntPolygon& ent)
{
    const std::uint32_t n = ent.GetNoCtrlPnts();
    // The last edge returns to the first point: with n = 4, code 3 joins points 3 and 0. The
    // comparison also keeps an empty polygon away from the division by n.
    if (m_code < n)
        SegmentRule(ent.GetCtrlPntPos(m_code), ent.GetCtrlPntPos((m_code + 1) % n));
}

void CEntProiexPerpPointVisitor::visit(const qor::CEnt3DFace& ent)
{
    // An edge whose two corners coincide is dropped in SegmentRule.
    if (m_code < 4)
        SegmentRule(ent.GetVertexPos(m_code), ent.GetVertexPos((m_code + 1) % 4));
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntSolid& ent)
{
    if (m_code < 4) {
        // The corners are stored in the solid's own system and must be carried to world first; a
        // 3D face's corners are passed on as they are.
        const krt::geom::CEcs own = ent.GetEcs();
        SegmentRule(own.ToWorld(ent.GetVertexPos(m_code)), own.ToWorld(ent.GetVertexPos((m_code + 1) % 4)));
    }
}

void CEntProiexPerpPointVisitor::visit(const qor::CEntImage& ent)
{
    if (m_code >= 4)
        return;
    PNT_3D corners[4];
    qor::GetImageWorldBdry(ent, corners);
    SegmentRule(corners[m_code], corners[(m_code + 1) % 4]);
}
