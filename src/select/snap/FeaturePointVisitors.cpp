/*
 * Collects the feature points of a hit entity: ends, midpoints, centres and quadrants through one
 * family of visitors, insertion points through another. In the first, Collect dispatches to a
 * visit method, which asks a Candidates overload for points and passes them to AddWorldPoint. For
 * a hit inside an insert, Collect visits the outermost insert first; that visit turns to the hit
 * part, and the hit matrix carries its points to world. The insertion visitor instead takes the
 * point from the outermost insert itself and needs no matrix.
 */
#include "select/snap/FeaturePointVisitors.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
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
#include "platform/model/entities/CEntText.h"
#include "select/snap/SnapGeometry.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <cmath>

using krt::geom::kPi;
using krt::geom::PNT_3D;
using namespace snapgeom;

// --- the four-point base

IEnt4PointVisitor::IEnt4PointVisitor(CQUORView& view) : m_view(&view), m_projector(view.GetProjector()) {}

// Only the projector is known here and m_view stays null, so code shared by both constructors must
// not count on a view.
IEnt4PointVisitor::IEnt4PointVisitor(const IProjector& projector) : m_view(nullptr), m_projector(&projector) {}

// Starts a new list on each call. The code names the hit edge or segment and is kept in m_code for
// the visit methods.
void IEnt4PointVisitor::Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                                const qor::CEnt& ent, std::uint32_t code)
{
    m_count = 0;
    m_code = code;
    // Both conditions are needed: without a base insert there is nothing to dispatch through, and
    // the entity is visited directly as if it were top-level.
    if (state.GetNoInsert() != 0 && state.GetBaseInsert()) {
        m_toWorld = &toWorld;
        m_nested = &ent;
        state.GetBaseInsert()->Accept(*this);
    } else {
        // A null matrix tells AddWorldPoint to store points as they come, since those of a
        // top-level entity are already in world coordinates.
        m_toWorld = nullptr;
        m_nested = nullptr;
        ent.Accept(*this);
    }
    // Both pointers refer to the caller's arguments and would dangle after this call if they were
    // kept.
    m_toWorld = nullptr;
    m_nested = nullptr;
}

void IEnt4PointVisitor::AddWorldPoint(const PNT_3D& point)
{
    // Points beyond kMaxPoints are dropped without a sign.
    if (m_count < kMaxPoints)
        m_points[m_count++] = m_toWorld ? m_toWorld->Transform(point) : point;
}

// The complex kinds are reached only as the outermost insert of a nested hit: the hit part itself gives the
// candidates, carried to world by the hit transform.
namespace {
void VisitNested(IEnt4PointVisitor& visitor, const qor::CEnt*& nested)
{
    // The parameter is a reference to m_nested itself. The part is copied out first, so that
    // clearing the member does not lose it.
    const qor::CEnt* part = nested;
    nested = nullptr; // a part is never a complex entity, but never recurse whatever it is
    if (part)
        part->Accept(visitor);
}
} // namespace

// When an insert is visited without a nested part, m_nested is null and no point is added. The
// same holds for the other complex kinds below.
void IEnt4PointVisitor::visit(const qor::CEntInsert&)
{
    VisitNested(*this, m_nested);
}
void IEnt4PointVisitor::visit(const qor::CEntFixedInsert&)
{
    VisitNested(*this, m_nested);
}
void IEnt4PointVisitor::visit(const qor::CEntHatch&)
{
    VisitNested(*this, m_nested);
}
void IEnt4PointVisitor::visit(const qor::CEntDimensionLinear&)
{
    VisitNested(*this, m_nested);
}
void IEnt4PointVisitor::visit(const qor::CEntDimensionAligned&)
{
    VisitNested(*this, m_nested);
}
void IEnt4PointVisitor::visit(const qor::CEntDimensionAngular3Pt&)
{
    VisitNested(*this, m_nested);
}

// --- candidates of the four kinds, in the entity's (block) coordinates

namespace {

// A fixed buffer for the candidates of one entity and one kind. Four places are enough, as the
// largest set is the four quadrants; a fifth point is ignored.
struct TPoints
{
    PNT_3D at[4];
    std::uint32_t count = 0;
    void Add(const PNT_3D& p)
    {
        if (count < 4)
            at[count++] = p;
    }
};

// The end points, the midpoint, or both ends' middle of the hit edge a to b, by kind.
void EdgeCandidates(SnapKind kind, const PNT_3D& a, const PNT_3D& b, TPoints& out)
{
    // Centre and quadrant leave the list empty, because a straight edge has neither.
    if (kind == SnapKind::EndPoint) {
        out.Add(a);
        out.Add(b);
    } else if (kind == SnapKind::MidPoint) {
        out.Add(krt::geom::MidPoint(a, b));
    }
}

// The points of a circle or arc of the own system (centre, radius, safe angles s <= e) for the curve kinds.
void CircleCandidates(SnapKind kind, const krt::geom::CRefSys& own, const PNT_3D& centre, double radius, double s,
                      double e, bool whole, TPoints& out)
{
    // Angles are measured in the entity's own plane, so the point is built there first and then
    // taken out through its reference system.
    const auto at = [&](double angle) { return own.ToWorld(centre.GetPointAt(angle, radius)); };
    switch (kind) {
    case SnapKind::EndPoint:
        // A whole circle has no ends and no middle, so both kinds give nothing for it.
        if (!whole) {
            out.Add(at(s));
            out.Add(at(e));
        }
        break;
    case SnapKind::MidPoint:
        // The mean is right only because s <= e. An arc from 270 to 90 degrees must come in as 270
        // to 450, giving 360; the raw angles would give 180, on the opposite side.
        if (!whole)
            out.Add(at((s + e) / 2));
        break;
    case SnapKind::Centre:
        out.Add(own.ToWorld(centre));
        break;
    case SnapKind::Quadrant:
        // Steps by quarter turns and includes a quadrant lying exactly on the end. For a whole
        // circle starting at 0, the angles 0, 90, 180, 270 and 360 degrees all pass the range
        // test; the count limit stops before 360, which would repeat the first point.
        for (double a = FirstQuadrantAngle(s); !(e < a) && out.count < 4; a += kPi / 2)
            out.Add(at(a));
        break;
    default:
        break;
    }
}

// Works like the circle case, but with the ellipse's curve parameter in place of an angle. The
// middle of the parameter range is therefore not in general the middle by arc length.
void EllipseCandidates(SnapKind kind, const qor::CEntEllipse& ent, TPoints& out)
{
    const krt::geom::CEcs own = ent.GetEcs();
    const TParamRange range = EllipseRange(ent);
    const krt::geom::ELLIPSE_3D ellipse = EllipseOf(ent);
    const auto at = [&](double t) { return own.ToWorld(ellipse.CalcPnt(t)); };
    switch (kind) {
    case SnapKind::EndPoint:
        if (!range.whole) {
            out.Add(at(range.start));
            out.Add(at(range.end));
        }
        break;
    case SnapKind::MidPoint:
        if (!range.whole)
            out.Add(at((range.start + range.end) / 2));
        break;
    case SnapKind::Centre:
        out.Add(own.ToWorld(ellipse.centre));
        break;
    case SnapKind::Quadrant:
        // The range end goes through WithTolerance before the comparison, while the circle case
        // compares its end as it stands.
        for (double a = FirstQuadrantAngle(range.start); !(WithTolerance(range.end) < a) && out.count < 4; a += kPi / 2)
            out.Add(at(a));
        break;
    default:
        break;
    }
}

void Candidates(SnapKind kind, const qor::CEntLine& ent, std::uint32_t, TPoints& out)
{
    EdgeCandidates(kind, ent.GetStartPnt(), ent.GetEndPnt(), out);
}

void Candidates(SnapKind kind, const qor::CEntCircle& ent, std::uint32_t, TPoints& out)
{
    // The full range from 0 to two pi goes with the whole flag, so only centre and quadrants come
    // out.
    CircleCandidates(kind, ent.GetEcs(), ent.GetCenter(), ent.GetRadius(), 0, krt::geom::kTwoPi, true, out);
}

void Candidates(SnapKind kind, const qor::CEntArc& ent, std::uint32_t, TPoints& out)
{
    double s = 0, e = 0;
    // CircleCandidates needs its start angle not above its end angle, also for an arc that crosses
    // zero; the stored angles are not handed over directly for that reason.
    ArcOf(ent).getSafeAngles(s, e);
    CircleCandidates(kind, ent.GetEcs(), ent.GetCenter(), ent.GetRadius(), s, e, false, out);
}

void Candidates(SnapKind kind, const qor::CEntEllipse& ent, std::uint32_t, TPoints& out)
{
    EllipseCandidates(kind, ent, out);
}

void Candidates(SnapKind kind, const qor::CEntPolyline2D& ent, std::uint32_t code, TPoints& out)
{
    // The code is the index of the segment's first vertex, so the last visible vertex starts no
    // segment.
    if (code + 1 >= ent.GetNoVisibleVertex())
        return;
    const qor::CEntPolyline2DWorldConverter world(ent);
    qor::TPolyArcTrait arc;
    // The midpoint of a bulged segment must lie on the arc and not on its chord: for a half circle
    // between (0, 0) and (2, 0) it is one unit away from (1, 0). The arc is worked out in the
    // polyline's own system and only the result is converted. When there is no arc, the code falls
    // through to the straight edge, which also serves the end points of bulged segments.
    if (kind == SnapKind::MidPoint && qor::GetArcTraitOfPoly(ent.GetVisVertex(code).pos, ent.GetVisVertex(code + 1).pos,
                                                             ent.GetVisVertex(code).bulge, arc)) {
        out.Add(world.GetWorldPos(arc.center.GetPointAt((arc.startAngle + arc.endAngle) / 2, arc.radius)));
        return;
    }
    EdgeCandidates(kind, world.GetVisVertexWorldPos(code), world.GetVisVertexWorldPos(code + 1), out);
}

void Candidates(SnapKind kind, const qor::CEntPolyline3D& ent, std::uint32_t code, TPoints& out)
{
    // The test keeps code + 1 a valid vertex index: with 3 visible vertices only codes 0 and 1
    // give an edge.
    if (code + 1 < ent.GetNoVisibleVertex())
        EdgeCandidates(kind, ent.GetVertexPos(code), ent.GetVertexPos(code + 1), out);
}

void Candidates(SnapKind kind, const qor::CEnt3DFace& ent, std::uint32_t code, TPoints& out)
{
    // The four edges form a ring, so code 3 joins vertex 3 to vertex 0. The vertices are used
    // without conversion.
    if (code < 4)
        EdgeCandidates(kind, ent.GetVertexPos(code), ent.GetVertexPos((code + 1) % 4), out);
}

void Candidates(SnapKind kind, const qor::CEntSolid& ent, std::uint32_t code, TPoints& out)
{
    if (code < 4) {
        // Unlike a 3D face, a solid keeps its corners in its own system, so both ends are
        // converted before the edge is used.
        const krt::geom::CEcs own = ent.GetEcs();
        EdgeCandidates(kind, own.ToWorld(ent.GetVertexPos(code)), own.ToWorld(ent.GetVertexPos((code + 1) % 4)), out);
    }
}

void Candidates(SnapKind kind, const qor::CEntPolygon& ent, std::uint32_t code, TPoints& out)
{
    const std::uint32_t n = ent.GetNoCtrlPnts();
    // Besides bounding the index, this test keeps the modulo from dividing by zero: with n = 0 no
    // code passes. With n = 5, code 4 joins the last point to the first.
    if (code < n)
        EdgeCandidates(kind, ent.GetCtrlPntPos(code), ent.GetCtrlPntPos((code + 1) % n), out);
}

void Candidates(SnapKind kind, const qor::CEntImage& ent, std::uint32_t code, TPoints& out)
{
    if (code >= 4)
        return;
    // The edges come from the image's world boundary, with corner 3 joined back to corner 0.
    PNT_3D corners[4];
    qor::GetImageWorldBdry(ent, corners);
    EdgeCandidates(kind, corners[code], corners[(code + 1) % 4], out);
}

// Points, texts and attributes have no feature points of these kinds.
template <class Ent>
void Candidates(SnapKind, const Ent&, std::uint32_t, TPoints&)
{}

} // namespace

// Defines one visit method per entity kind. Overload resolution prefers a Candidates function
// written for the exact entity type; the other kinds fall back to the empty template and add
// nothing. A new entity kind with feature points thus needs its own overload as well as a line in
// the list below.
#define QOR_FEATURE_VISIT(Ent)                                                                                         \
    template <SnapKind Kind>                                                                                           \
    void TEntFeaturePointVisitor<Kind>::visit(const qor::Ent& ent)                                                     \
    {                                                                                                                  \
        TPoints points;                                                                                                \
        Candidates(Kind, ent, m_code, points);                                                                         \
        for (std::uint32_t i = 0; i < points.count; ++i)                                                               \
            AddWorldPoint(points.at[i]);                                                                               \
    }
QOR_FEATURE_VISIT(CEntPnt)
QOR_FEATURE_VISIT(CEntLine)
QOR_FEATURE_VISIT(CEntCircle)
QOR_FEATURE_VISIT(CEntArc)
QOR_FEATURE_VISIT(CEntEllipse)
QOR_FEATURE_VISIT(CEntPolyline2D)
QOR_FEATURE_VISIT(CEntPolyline3D)
QOR_FEATURE_VISIT(CEntPolygon)
QOR_FEATURE_VISIT(CEnt3DFace)
QOR_FEATURE_VISIT(CEntSolid)
QOR_FEATURE_VISIT(CEntText)
QOR_FEATURE_VISIT(CEntAttdef)
QOR_FEATURE_VISIT(CEntAttrib)
QOR_FEATURE_VISIT(CEntImage)
#undef QOR_FEATURE_VISIT

template class TEntFeaturePointVisitor<SnapKind::EndPoint>;
// The visit bodies are templates defined in this source file, so each kind used elsewhere has to
// be instantiated here or the program will not link.
template class TEntFeaturePointVisitor<SnapKind::MidPoint>;
template class TEntFeaturePointVisitor<SnapKind::Centre>;
template class TEntFeaturePointVisitor<SnapKind::Quadrant>;

// --- insertion point

CEntInsertPointVisitor::CEntInsertPointVisitor(CQUORView&) {}

// Returns true and writes point only if a visit method supplied one; otherwise point keeps its
// value.
bool CEntInsertPointVisitor::Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44&,
                                     const qor::CEnt& ent, std::uint32_t, PNT_3D& point)
{
    m_found = false;
    m_state = &state;
    if (state.GetNoInsert() != 0 && state.GetBaseInsert()) {
        m_nested = &ent;
        // For a nested hit the outermost insert decides: clicking a line inside a block gives the
        // block's insertion point, not one of the line. With blocks inside blocks it is still the
        // outermost one.
        state.GetBaseInsert()->Accept(*this);
    } else {
        m_nested = nullptr;
        ent.Accept(*this);
    }
    if (m_found)
        point = m_point;
    return m_found;
}

namespace {
// A point kept in the entity's own system only when its extrusion is not the world Z axis.
PNT_3D ToWorldUnlessUpright(const qor::CEnt& ent, const PNT_3D& point)
{
    // For a unit extrusion, z reaches 1 only when it is the world Z axis. A mirrored (0, 0, -1) or
    // a tilted (0, 0.6, 0.8) is converted; (0, 0, 1) and entities without extrusion keep the point
    // as stored.
    return ent.HasExtrusion() && ent.GetExtrusion().z < 1.0 ? ent.GetEcs().ToWorld(point) : point;
}
} // namespace

void CEntInsertPointVisitor::visit(const qor::CEntInsert& ent)
{
    m_point = ToWorldUnlessUpright(ent, ent.GetInsertPnt());
    m_found = true;
}
void CEntInsertPointVisitor::visit(const qor::CEntFixedInsert& ent)
{
    m_point = ToWorldUnlessUpright(ent, ent.GetInsertPnt());
    m_found = true;
}
void CEntInsertPointVisitor::visit(const qor::CEntText& ent)
{
    // Texts, attribute definitions and attributes have no insertion point of their own kind; the
    // base point of their text takes its place.
    m_point = ToWorldUnlessUpright(ent, ent.GetText().GetBasePoint());
    m_found = true;
}
void CEntInsertPointVisitor::visit(const qor::CEntAttdef& ent)
{
    m_point = ToWorldUnlessUpright(ent, ent.GetText().GetBasePoint());
    m_found = true;
}
void CEntInsertPointVisitor::visit(const qor::CEntAttrib& ent)
{
    m_point = ToWorldUnlessUpright(ent, ent.GetText().GetBasePoint());
    m_found = true;
}
void CEntInsertPointVisitor::visit(const qor::CEntImage& ent)
{
    PNT_3D corners[4];
    qor::GetImageWorldBdry(ent, corners);
    // The first boundary corner serves as the insertion point. It is already in world coordinates,
    // so the extrusion check is not applied.
    m_point = corners[0];
    m_found = true;
}
