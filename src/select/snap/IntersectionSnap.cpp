/*
 * Finds where two entities cross, for the intersection snap. CEntIntersPointVisitor first reduces
 * a hit entity to one primitive in the current UCS, and IntersectPrimitives then solves a pair of
 * them in the UCS plane. Both primitives must therefore be reduced with the same UCS. Heights play
 * no part in solving curves; they are put on afterwards from a curve centre. The selector strategy
 * at the end decides which entities may serve as the second one.
 */
#include "select/snap/IntersectionSnap.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/geometry/Line.h"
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
#include "select/snap/ISnapperStrategy.h"
#include "select/snap/SnapComputers.h"
#include "select/snap/SnapGeometry.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <cmath>

using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using Kind = TIntersPrimitive::Kind;

// --- primitives

TIntersPrimitive CEntIntersPointVisitor::Reduce(const qor::CEntInsertStackState& state, const Matrix44& toWorld,
                                                const qor::CEnt& ent, std::uint32_t code, const krt::geom::CRefSys& ucs)
{
    // The state is borrowed for this one call, and the helpers below read it without a test, so
    // they work only while Accept runs. Resetting the primitive lets one visitor serve several
    // hits: a visit that refuses its entity leaves Kind::None and not the previous result.
    m_state = &state;
    m_toWorld = toWorld;
    m_code = code;
    m_ucs = &ucs;
    m_primitive = {};
    ent.Accept(*this);
    m_state = nullptr;
    return m_primitive;
}

// Both points must already be out of the entity's own system, because only the hit transform and
// the UCS are applied here. That is why the solid converts its corners before calling.
void CEntIntersPointVisitor::Line(const PNT_3D& a, const PNT_3D& b)
{
    const bool nested = m_state->GetNoInsert() != 0;
    m_primitive.kind = Kind::Line;
    m_primitive.line = {m_ucs->ToRefSys(nested ? m_toWorld.Transform(a) : a),
                        m_ucs->ToRefSys(nested ? m_toWorld.Transform(b) : b)};
}

bool CEntIntersPointVisitor::CurveAllowed(const qor::CEnt& ent) const
{
    const bool nested = m_state->GetNoInsert() != 0;
    // Uneven scaling would turn a circle into an ellipse, which a centre and one radius cannot
    // hold.
    if (nested && !m_state->IsUniformScale())
        return false;
    VECTOR_3D normal = ent.GetExtrusion();
    if (nested)
        normal = m_toWorld.TransformVector(normal);
    // The limit lets the normal lean about 0.8 degrees from the UCS z axis. A normal pointing the
    // opposite way gives -1 and is refused too, although its curve lies in a parallel plane.
    return normal.Normalize() && normal.Dot(m_ucs->GetZAxis()) >= 0.9999;
}

void CEntIntersPointVisitor::Curve(const qor::CEnt&, const krt::geom::CRefSys& own, const PNT_3D& centre, double radius,
                                   const double* start, const double* end)
{
    const bool nested = m_state->GetNoInsert() != 0;
    // The own system's matrix stands on the left and is applied first, then the hit transform.
    const Matrix44 m = nested ? own.GetToWorldMatrix() * m_toWorld : own.GetToWorldMatrix();
    const PNT_3D c = m_ucs->ToRefSys(m.Transform(centre));
    const double r = nested ? radius * m_state->GetScale() : radius;
    // A null start stands for the full circle. The end is read without a test further down, so
    // both angles are given or neither.
    if (!start) {
        m_primitive.kind = Kind::Circle;
        m_primitive.circle = {c, r};
        return;
    }
    // The angles from the ends as the transform places them, swapped where it turns the arc round.
    const double first = c.angle(m_ucs->ToRefSys(m.Transform(centre.GetPointAt(*start, radius))));
    const double last = c.angle(m_ucs->ToRefSys(m.Transform(centre.GetPointAt(*end, radius))));
    // Take an arc from 0 to 90 degrees, mirrored about the x axis: its ends now lie at 0 and 270.
    // Left in that order they would describe the other three quarters of the circle; swapped, 270
    // to 0 is the mirrored quarter again.
    const bool reversed = ReversesOrientation(m, m_ucs->GetZAxis());
    m_primitive.kind = Kind::Arc;
    m_primitive.arc = {c, r, reversed ? last : first, reversed ? first : last};
}

void CEntIntersPointVisitor::visit(const qor::CEntLine& ent)
{
    Line(ent.GetStartPnt(), ent.GetEndPnt());
}

void CEntIntersPointVisitor::visit(const qor::CEntCircle& ent)
{
    if (CurveAllowed(ent))
        Curve(ent, ent.GetEcs(), ent.GetCenter(), ent.GetRadius(), nullptr, nullptr);
}

void CEntIntersPointVisitor::visit(const qor::CEntArc& ent)
{
    if (!CurveAllowed(ent))
        return;
    // A whole turn meets what its circle meets: its two ends are one point, which gives no arc.
    const krt::geom::CAngleParamModel range(ent.GetStartAngle(), ent.GetEndAngle());
    const double s = range.GetStart();
    const double e = range.GetEnd();
    const bool whole = range.IsClosed();
    Curve(ent, ent.GetEcs(), ent.GetCenter(), ent.GetRadius(), whole ? nullptr : &s, whole ? nullptr : &e);
}

void CEntIntersPointVisitor::visit(const qor::CEntEllipse& ent)
{
    if (!CurveAllowed(ent))
        return;
    const bool nested = m_state->GetNoInsert() != 0;
    const krt::geom::CEcs own = ent.GetEcs();
    const Matrix44 m = nested ? own.GetToWorldMatrix() * m_toWorld : own.GetToWorldMatrix();
    const qor::CEntEllipse::Values& v = ent.GetEllipse();
    const double scale = nested ? m_state->GetScale() : 1.0;
    // The axis is carried as a direction, so the block's position does not enter, and its angle is
    // measured afresh in the UCS. This takes in the ellipse's own rotation and that of the insert
    // together.
    VECTOR_3D major = own.GetDirAtAngle(v.rotation);
    if (nested)
        major = m_toWorld.TransformVector(major);
    const krt::geom::CAngleParamModel range = ent.GetParamRange();
    double start = range.GetStart();
    double end = range.GetEnd();
    // Seen mirrored the parameters run the other way round.
    if (ReversesOrientation(m, m_ucs->GetZAxis()) && !range.IsClosed()) {
        // Negating alone would put the larger value first, so the ends are exchanged as well: 0.5
        // to 2 becomes -2 to -0.5. A closed range covers the same points either way and is left
        // alone.
        start = -range.GetEnd();
        end = -range.GetStart();
    }
    m_primitive.kind = Kind::Ellipse;
    m_primitive.ellipse = {m_ucs->ToRefSys(m.Transform(v.center)),
                           v.radius1 * scale,
                           v.radius2 * scale,
                           krt::geom::ComputeAngle(*m_ucs, major),
                           start,
                           end};
}

void CEntIntersPointVisitor::visit(const qor::CEntPolyline2D& ent)
{
    // The code is the index of the segment's first visible vertex: of 4 vertices, codes 0 to 2
    // give a segment and 3 gives none.
    if (m_code + 1 >= ent.GetNoVisibleVertex())
        return;
    qor::TPolyArcTrait arc;
    if (qor::GetArcTraitOfPoly(ent.GetVisVertex(m_code).pos, ent.GetVisVertex(m_code + 1).pos,
                               ent.GetVisVertex(m_code).bulge, arc)) {
        // An arc segment that fails the plane test ends here with no primitive; going on would
        // offer its chord, which is not part of the drawing.
        if (CurveAllowed(ent))
            Curve(ent, ent.GetEcs(), {arc.center.x, arc.center.y, ent.GetElevation()}, arc.radius, &arc.startAngle,
                  &arc.endAngle);
        return;
    }
    const qor::CEntPolyline2DWorldConverter world(ent);
    Line(world.GetVisVertexWorldPos(m_code), world.GetVisVertexWorldPos(m_code + 1));
}

void CEntIntersPointVisitor::visit(const qor::CEntPolyline3D& ent)
{
    if (m_code + 1 < ent.GetNoVisibleVertex())
        Line(ent.GetVertexPos(m_code), ent.GetVertexPos(m_code + 1));
}

void CEntIntersPointVisitor::visit(const qor::CEntPolygon& ent)
{
    const std::uint32_t n = ent.GetNoCtrlPnts();
    // The last side runs back to the first point: with n = 5, code 4 joins points 4 and 0. The
    // test also keeps n = 0 away from the modulo.
    if (m_code < n)
        Line(ent.GetCtrlPntPos(m_code), ent.GetCtrlPntPos((m_code + 1) % n));
}

void CEntIntersPointVisitor::visit(const qor::CEnt3DFace& ent)
{
    if (m_code < 4)
        Line(ent.GetVertexPos(m_code), ent.GetVertexPos((m_code + 1) % 4));
}

void CEntIntersPointVisitor::visit(const qor::CEntSolid& ent)
{
    if (m_code < 4) {
        const krt::geom::CEcs own = ent.GetEcs();
        Line(own.ToWorld(ent.GetVertexPos(m_code)), own.ToWorld(ent.GetVertexPos((m_code + 1) % 4)));
    }
}

void CEntIntersPointVisitor::visit(const qor::CEntImage& ent)
{
    if (m_code >= 4)
        return;
    PNT_3D corners[4];
    qor::GetImageWorldBdry(ent, corners);
    Line(corners[m_code], corners[(m_code + 1) % 4]);
}

// --- crossings

namespace {

// Expects a curve. A line would fall to the default branch and be read as the unset ellipse, so
// IntersectPrimitives deals with lines beforehand.
krt::geom::ARCELLIPSE_2D AsEllipse(const TIntersPrimitive& p)
{
    switch (p.kind) {
    case Kind::Circle:
        return krt::geom::ARCELLIPSE_2D::FromCircle(p.circle);
    case Kind::Arc:
        return krt::geom::ARCELLIPSE_2D::FromArc(p.arc);
    default:
        return p.ellipse.xy();
    }
}

double CentreZ(const TIntersPrimitive& p)
{
    switch (p.kind) {
    case Kind::Circle:
        return p.circle.centre.z;
    case Kind::Arc:
        return p.arc.centre.z;
    default:
        return p.ellipse.centre.z;
    }
}

// The height of curve solutions: a line defers to the curve; an ellipse before a circle before an arc; the
// first of two of one kind.
double SolutionHeight(const TIntersPrimitive& a, const TIntersPrimitive& b)
{
    if (a.kind == Kind::Line)
        return CentreZ(b);
    if (b.kind == Kind::Line)
        return CentreZ(a);
    const auto rank = [](Kind k) { return k == Kind::Ellipse ? 0 : k == Kind::Circle ? 1 : 2; };
    // The comparison is strict, so equal ranks keep the first primitive. An arc with a circle as
    // second gives 1 < 2, and the circle's height is taken.
    return rank(b.kind) < rank(a.kind) ? CentreZ(b) : CentreZ(a);
}

std::vector<PNT_3D> Segments(const krt::geom::LINE_3D& a, const krt::geom::LINE_3D& b)
{
    const krt::geom::PAR_LINE_3D first = krt::geom::PAR_LINE_3D::create(a);
    const krt::geom::PAR_LINE_3D second = krt::geom::PAR_LINE_3D::create(b);
    double t1 = 0, t2 = 0;
    // Parameters run from 0 to 1 along each segment. The small margin keeps crossings exactly at
    // an end point, where rounding may land just outside.
    const auto within = [](double t) { return t >= -1e-12 && t <= 1 + 2e-12; };
    if (first.intersect(second, t1, t2) != krt::geom::kLinesCross || !within(t1) || !within(t2))
        return {};
    // The height is interpolated on the first segment: if it rises from z = 0 to 8 and is met at
    // t1 = 0.25, the result has z = 2. Exchanging a and b can thus change the height.
    return {first.calcPt(t1)};
}

} // namespace

std::vector<PNT_3D> IntersectPrimitives(const TIntersPrimitive& a, const TIntersPrimitive& b)
{
    if (a.kind == Kind::None || b.kind == Kind::None)
        return {};
    if (a.kind == Kind::Line && b.kind == Kind::Line)
        return Segments(a.line, b.line);
    const double z = SolutionHeight(a, b);
    std::vector<PNT_3D> out;
    // Takes 2D and 3D solutions alike, and any z they carry is replaced by the chosen height. A
    // count of zero adds nothing.
    const auto keep = [&](const auto* points, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back({points[i].x, points[i].y, z});
    };
    // A line is handed over as the 2D line through its two UCS end points, whichever side it comes from.
    const TIntersPrimitive& curve = a.kind == Kind::Line ? b : a;
    const TIntersPrimitive& other = a.kind == Kind::Line ? a : b;
    if (other.kind == Kind::Line) {
        const krt::geom::LINE_2D line = other.line.xy();
        PNT_3D p[2];
        PNT_2D q[2];
        switch (curve.kind) {
        case Kind::Circle:
            // The inner call fills the array before the body of keep runs, so one statement can
            // both solve and copy.
            keep(p, curve.circle.intersect(line, p));
            break;
        case Kind::Arc:
            keep(p, curve.arc.intersect(line, p));
            break;
        default:
            keep(q, curve.ellipse.xy().Intersect(line, q));
            break;
        }
        return out;
    }
    // Two curves: an ellipse on either side takes the other as an elliptical arc.
    if (a.kind == Kind::Ellipse || b.kind == Kind::Ellipse) {
        const TIntersPrimitive& ellipse = a.kind == Kind::Ellipse ? a : b;
        const TIntersPrimitive& second = a.kind == Kind::Ellipse ? b : a;
        // Two ellipses can meet in four points, so this array is twice the size of the others.
        PNT_2D q[4];
        keep(q, ellipse.ellipse.xy().Intersect(AsEllipse(second), q));
        return out;
    }
    PNT_3D p[2];
    // With an arc and a circle it is the arc that is asked, whichever side it is on.
    if (a.kind == Kind::Arc)
        keep(p, b.kind == Kind::Arc ? a.arc.intersect(b.arc, p) : a.arc.intersect(b.circle, p));
    else if (b.kind == Kind::Arc)
        keep(p, b.arc.intersect(a.circle, p));
    else
        keep(p, a.circle.intersect(b.circle, p));
    return out;
}

// --- the second entity's filter

CIntersectionSnapperEntSelectorStrategy::CIntersectionSnapperEntSelectorStrategy(CQUORView& view, const PNT_2D& cursor,
                                                                                 double ax, double ay,
                                                                                 const CEntPermissionArray& permissions,
                                                                                 const qor::CEnt* excluded)
    : CEntSelectorPermissionStrategy(permissions), m_excluded(excluded)
{
    // Without a factory the strategy stays null, which CanProcess tests. One strategy serves all
    // candidates of this selector.
    if (ISnapperStrategyFactory* factory = view.GetViewStrategy()->GetQUOR()->GetSnapperStrategyFactory())
        m_snapStrategy = factory->CreateStrategy(view, cursor, ax, ay);
}

// Defined here because the header only declares ISnapperStrategy, and releasing the reference
// needs the full type.
CIntersectionSnapperEntSelectorStrategy::~CIntersectionSnapperEntSelectorStrategy() = default;

krt::Ref<CIntersectionSnapperEntSelectorStrategy>
CIntersectionSnapperEntSelectorStrategy::Create(CQUORView& view, const PNT_2D& cursor, double ax, double ay,
                                                const CEntPermissionArray& permissions, const qor::CEnt* excluded)
{
    return krt::Ref<CIntersectionSnapperEntSelectorStrategy>::Adopt(
        new CIntersectionSnapperEntSelectorStrategy(view, cursor, ax, ay, permissions, excluded));
}

bool CIntersectionSnapperEntSelectorStrategy::CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                                                         const qor::CEntInsertStackState&, const qor::CEnt*)
{
    constexpr std::uint32_t kBit = SnapBit(SnapKind::Intersection);
    // The strategy is tested before it is used, so the order of the conditions matters. The first
    // entity is recognised by address, so a separate entity of the same shape still passes. The
    // best hit so far has no say.
    return IsPermitted(ent) && m_snapStrategy && (m_snapStrategy->GetSnapper(state, ent, kBit) & kBit) &&
           ent != m_excluded;
}
