/*
 * Breaks entities down into world-space points and line segments and hands them to a sink, with
 * curves given as chords. A visit to a plain kind opens a scope holding its thickness vector,
 * brings its geometry out of its own system and passes it to Point, Line, Chain or Conic. Those
 * apply m_toWorld and end in WorldPoint or WorldLine, which add the sides that thickness gives.
 * Inserts, hatches and dimensions instead walk their block's entities through DoVisit, so the
 * visitor re-enters itself. The nested visits share m_toWorld, m_extrude and m_depth, which scope
 * objects change and put back in reverse order.
 */
#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"

#include "platform/entityops/CEntPolyline2DSilhouette.h"
#include "platform/entityops/CurveSampling.h"
#include "platform/geometry/Arc.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"

#include "platform/geometry/PntCld.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntPntCld.h"

#include <cmath>

namespace qor {

using krt::geom::CEcs;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// Enters a block cell: its matrix comes before the placement of the blocks around it.
class CPrimitiveEntDecomposerVisitor::CPlacementScope
{
public:
    CPlacementScope(CPrimitiveEntDecomposerVisitor& owner, const krt::geom::Matrix44& cell)
        : m_owner(owner), m_saved(owner.m_toWorld)
    {
        // The cell is applied first and the surrounding placement second. With a cell that moves
        // by 10 in X inside a block scaled by 2, x = 1 goes to 11 and then 22; the other order
        // would give 12.
        m_owner.m_toWorld = CAffineMap::Compose(CAffineMap::FromMatrix(cell), m_saved);
        // The depth limits recursion in BlockReference and tells the attribute definition visit
        // whether it is inside a block.
        ++m_owner.m_depth;
    }
    // A copy would restore the map and lower the depth a second time on destruction.
    CPlacementScope(const CPlacementScope&) = delete;
    CPlacementScope& operator=(const CPlacementScope&) = delete;
    ~CPlacementScope()
    {
        // The saved map is put back rather than undone by an inverse, so no rounding builds up
        // over many cells and a flattening cell needs no inverse.
        m_owner.m_toWorld = m_saved;
        --m_owner.m_depth;
    }

private:
    CPrimitiveEntDecomposerVisitor& m_owner;
    CAffineMap m_saved;
};

// The thickness of the entity being decomposed, for the lifetime of the scope.
class CPrimitiveEntDecomposerVisitor::CEntScope
{
public:
    CEntScope(CPrimitiveEntDecomposerVisitor& owner, const CEnt& ent) : m_owner(owner), m_saved(owner.m_extrude)
    {
        const double thickness = ent.HasExtrusion() ? ent.GetThickness() : 0.0;
        // The extrusion is normalized so that thickness alone sets the length, then mapped as a
        // vector so that translation has no effect. Thickness 3 along Z in a block scaled by 2
        // gives (0, 0, 6). The placement must already be in m_toWorld when this scope opens. A
        // default vector means no thickness.
        m_owner.m_extrude =
            thickness != 0.0 ? m_owner.m_toWorld.Vector(ent.GetExtrusion().Normalized() * thickness) : VECTOR_3D();
    }
    CEntScope(const CEntScope&) = delete;
    CEntScope& operator=(const CEntScope&) = delete;
    ~CEntScope() { m_owner.m_extrude = m_saved; }

private:
    CPrimitiveEntDecomposerVisitor& m_owner;
    VECTOR_3D m_saved;
};

// Accept calls back the visit overload for the entity's actual kind. Block contents and attributes
// also come through here, which is how nested inserts recurse.
void CPrimitiveEntDecomposerVisitor::DoVisit(const CEnt& ent)
{
    ent.Accept(*this);
}

// --- output

void CPrimitiveEntDecomposerVisitor::WorldPoint(const PNT_3D& p)
{
    // With thickness, a point sweeps out a segment along the extrusion.
    if (m_extrude == VECTOR_3D())
        m_sink->AddPoint(p);
    else
        m_sink->AddLine({p, p + m_extrude});
}

void CPrimitiveEntDecomposerVisitor::WorldLine(const PNT_3D& a, const PNT_3D& b)
{
    m_sink->AddLine({a, b});
    if (m_extrude == VECTOR_3D())
        return;
    // With thickness, a segment becomes the outline of a four-sided wall: the far edge and an
    // upright at each end. Neighbouring segments of a chain both emit the upright at their shared
    // vertex.
    m_sink->AddLine({a + m_extrude, b + m_extrude});
    m_sink->AddLine({a, a + m_extrude});
    m_sink->AddLine({b, b + m_extrude});
}

void CPrimitiveEntDecomposerVisitor::Point(const PNT_3D& p)
{
    // Mapping happens here, in Line and in Conic; WorldPoint and WorldLine expect points already
    // mapped, so nothing is mapped twice.
    WorldPoint(m_toWorld.Point(p));
}

void CPrimitiveEntDecomposerVisitor::Line(const PNT_3D& a, const PNT_3D& b)
{
    WorldLine(m_toWorld.Point(a), m_toWorld.Point(b));
}

void CPrimitiveEntDecomposerVisitor::Chain(const PNT_3D* pnts, std::size_t count, bool closed)
{
    if (count == 1)
        return Point(pnts[0]);
    // Writing the test as i + 1 < count keeps an empty chain from wrapping the unsigned count; it
    // emits nothing.
    for (std::size_t i = 0; i + 1 < count; ++i)
        Line(pnts[i], pnts[i + 1]);
    // Two points are not closed, since the closing edge would only repeat the first one backwards.
    if (closed && count > 2)
        Line(pnts[count - 1], pnts[0]);
}

// Draws centre + u cos t + v sin t for t from t0 to t1. Only the centre and the two vectors are
// mapped, so the parameters hold under any affine map: a unit circle scaled by 2 in X has wu = (2,
// 0, 0) and wv = (0, 1, 0), an ellipse, without a special case.
void CPrimitiveEntDecomposerVisitor::Conic(const PNT_3D& centre, const VECTOR_3D& u, const VECTOR_3D& v, double t0,
                                           double t1)
{
    const PNT_3D c = m_toWorld.Point(centre);
    const VECTOR_3D wu = m_toWorld.Vector(u);
    const VECTOR_3D wv = m_toWorld.Vector(v);
    // The extremes are found along the axes the sink measures in; the points stay in world coordinates.
    const krt::geom::CRefSys* frame = m_sink->GetBoundsFrame();
    const std::vector<double> params =
        frame ? ConicParams(frame->VectorToRefSys(wu), frame->VectorToRefSys(wv), t0, t1, !m_sink->WantsBoundsOnly())
              : ConicParams(wu, wv, t0, t1, !m_sink->WantsBoundsOnly());
    // At least one parameter is required here, because the first is read before the size is
    // tested.
    PNT_3D previous = c + wu * std::cos(params.front()) + wv * std::sin(params.front());
    // A single parameter or a curve shrunk to its centre becomes one point instead of a run of
    // zero-length segments.
    if (params.size() < 2 || (wu.Norm2() == 0.0 && wv.Norm2() == 0.0))
        return WorldPoint(previous);
    for (std::size_t i = 1; i < params.size(); ++i) {
        const PNT_3D next = c + wu * std::cos(params[i]) + wv * std::sin(params[i]);
        WorldLine(previous, next);
        previous = next;
    }
}

// --- kinds

void CPrimitiveEntDecomposerVisitor::visit(const CEntPnt& ent)
{
    // The scope has to be a named object: an unnamed temporary would restore m_extrude before the
    // point is emitted.
    const CEntScope scope(*this, ent);
    Point(ent.GetPnt());
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntLine& ent)
{
    const CEntScope scope(*this, ent);
    Line(ent.GetStartPnt(), ent.GetEndPnt());
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntCircle& ent)
{
    const CEntScope scope(*this, ent);
    const CEcs ecs(ent.GetExtrusion());
    Conic(ecs.ToWorld(ent.GetCenter()), ecs.GetXAxis() * ent.GetRadius(), ecs.GetYAxis() * ent.GetRadius(), 0.0,
          krt::geom::kTwoPi);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntArc& ent)
{
    const CEntScope scope(*this, ent);
    const CEcs ecs(ent.GetExtrusion());
    // The arc as it is drawn: equal angles are a point, a whole turn (give or take a rounding) the circle.
    const krt::geom::CAngleParamModel range(ent.GetStartAngle(), ent.GetEndAngle());
    // The two axes are perpendicular and equally long, so Conic's parameter is the arc's angle
    // itself.
    Conic(ecs.ToWorld(ent.GetCenter()), ecs.GetXAxis() * ent.GetRadius(), ecs.GetYAxis() * ent.GetRadius(),
          range.GetStart(), range.GetEnd());
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntEllipse& ent)
{
    const CEntScope scope(*this, ent);
    const CEcs ecs(ent.GetExtrusion());
    const CEntEllipse::Values& e = ent.GetEllipse();
    const VECTOR_3D u = ecs.GetDirAtAngle(e.rotation) * e.radius1;
    // The second semi-axis is a quarter turn on, so t is the ellipse parameter, not a polar angle.
    // With radii 4 and 2, t = 45 degrees gives about (2.83, 1.41), which lies at about 26.6
    // degrees.
    const VECTOR_3D v = ecs.GetDirAtAngle(e.rotation + krt::geom::kPi / 2.0) * e.radius2;
    // Equal parameters are the whole ellipse; a sweep a rounding past a turn is too, not a sliver.
    const krt::geom::CAngleParamModel range = ent.GetParamRange();
    Conic(ecs.ToWorld(e.center), u, v, range.GetStart(), range.GetEnd());
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntPolyline3D& ent)
{
    const CEntScope scope(*this, ent);
    std::vector<PNT_3D> pnts;
    pnts.reserve(ent.GetNoVisibleVertex());
    for (std::uint32_t i = 0; i < ent.GetNoVisibleVertex(); ++i)
        pnts.push_back(ent.GetVertex(i));
    Chain(pnts.data(), pnts.size(), false);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntPolyline2D& ent)
{
    const CEntScope scope(*this, ent);
    // A wide polyline with a single visible vertex falls through to the code below and is drawn as
    // a point. Silhouette points go to Line without the entity's system being applied.
    if (ent.IsWide() && ent.GetNoVisibleVertex() >= 2) {
        const CEntPolyline2DSilhouette silhouette(ent);
        for (std::uint32_t r = 0; r < silhouette.GetNoRuns(); ++r) {
            const std::vector<PNT_3D>& p = silhouette.GetRunNo(r).pnts;
            if (!silhouette.GetRunNo(r).closed) {
                Chain(p.data(), p.size(), false);
                continue;
            }
            // A band: its two sides, and the edges across it at both ends.
            for (std::size_t i = 2; i + 1 < p.size(); i += 2) {
                // Band points come in pairs, even indexes on one side and odd on the other. Six
                // points give 0-2, 1-3, 2-4 and 3-5 here, then the end edges 0-1 and 4-5.
                Line(p[i - 2], p[i]);
                Line(p[i - 1], p[i + 1]);
            }
            // A band all round a closed polyline ends where it starts: it has no ends to close.
            const bool ring = p.size() >= 4 && p[0] == p[p.size() - 2] && p[1] == p[p.size() - 1];
            if (p.size() >= 2 && !ring) {
                Line(p[0], p[1]);
                Line(p[p.size() - 2], p[p.size() - 1]);
            }
        }
        return;
    }
    const CEcs ecs(ent.GetExtrusion());
    const double z = ent.GetElevation();
    const std::vector<CVertex2D>& vertices = ent.GetVisVertexes();
    if (vertices.size() == 1)
        return Point(ecs.ToWorld(PNT_3D(vertices[0].pos, z)));
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const CVertex2D& from = vertices[i];
        const PNT_2D& to = vertices[i + 1].pos;
        TPolyArcTrait arc;
        // The bulge belongs to the segment that starts at its vertex, so the last vertex's bulge
        // is not read. A segment that yields no arc is drawn straight.
        if (from.bulge != 0.0 && GetArcTraitOfPoly(from.pos, to, from.bulge, arc)) {
            // Normalizing handles arcs that pass angle zero: from 270 to 90 degrees the difference
            // is -180, the sweep 180, and Conic runs from 270 to 450.
            double sweep = krt::geom::NormalizeAngle(arc.endAngle - arc.startAngle);
            if (sweep == 0.0)
                sweep = krt::geom::kTwoPi;
            Conic(ecs.ToWorld(PNT_3D(arc.center, z)), ecs.GetXAxis() * arc.radius, ecs.GetYAxis() * arc.radius,
                  arc.startAngle, arc.startAngle + sweep);
        } else {
            Line(ecs.ToWorld(PNT_3D(from.pos, z)), ecs.ToWorld(PNT_3D(to, z)));
        }
    }
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntSolid& ent)
{
    const CEntScope scope(*this, ent);
    const CEcs ecs(ent.GetExtrusion());
    PNT_3D corners[4];
    for (std::uint32_t i = 0; i < 4; ++i)
        corners[i] = ecs.ToWorld(ent.GetVertexPos(i));
    // A triangular solid leaves out its fourth corner, and the outline closes from the third back
    // to the first.
    Chain(corners, ent.IsTriangular() ? 3 : 4, true);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEnt3DFace& ent)
{
    const CEntScope scope(*this, ent);
    // A hidden edge still emits its start corner. Each corner starts one edge, so all four reach
    // the sink even when every edge is hidden.
    for (std::uint32_t edge = 0; edge < 4; ++edge) {
        const PNT_3D& a = ent.GetVertexPos(edge);
        const PNT_3D& b = ent.GetVertexPos((edge + 1) % 4);
        if (ent.IsEdgeVisible(edge))
            Line(a, b);
        else
            Point(a);
    }
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntPolygon& ent)
{
    const CEntScope scope(*this, ent);
    Chain(ent.GetCtrlPnts().data(), ent.GetCtrlPnts().size(), true);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntImage& ent)
{
    const CEntScope scope(*this, ent);
    PNT_3D corners[4];
    // These corners still pass through m_toWorld in Chain, so an image inside a block follows the
    // block's placement.
    GetImageWorldBdry(ent, corners);
    Chain(corners, 4, true);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntTris& ent)
{
    const CEntScope scope(*this, ent);
    const CTris& tris = ent.GetTris();
    for (std::uint32_t i = 0; i < tris.GetNoTriangles(); ++i) {
        const CTris::Triangle& t = tris.GetTriangle(i);
        if (t.deleted)
            continue;
        // Each triangle is outlined on its own, so an edge shared by two triangles is emitted
        // twice.
        const PNT_3D corners[3] = {tris.GetVertex(t.v[0]), tris.GetVertex(t.v[1]), tris.GetVertex(t.v[2])};
        Chain(corners, 3, true);
    }
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntPntCld& ent)
{
    const CEntScope scope(*this, ent);
    if (const krt::CPntCld* cloud = ent.GetPntCld())
        for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i)
            if (!cloud->IsPntDeleted(i))
                Point(cloud->GetPnt(i));
}

// --- texts

void CPrimitiveEntDecomposerVisitor::Text(const CEnt& ent)
{
    // The cast is unchecked: callers must pass a kind derived from CEntTextBase, as the three
    // visits below do.
    const TEXT_3D& text = static_cast<const CEntTextBase&>(ent).GetText();
    const CEntScope scope(*this, ent);
    const CEcs ecs(ent.GetExtrusion());
    double x[4];
    double y[4];
    // A text is represented by the outline of its four extreme corners, not by its letters; they
    // take their height from the base point.
    text.GetExtremes(x, y);
    PNT_3D corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = ecs.ToWorld(PNT_3D(x[i], y[i], text.GetBasePoint().z));
    Chain(corners, 4, true);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntText& ent)
{
    Text(ent);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntAttdef& ent)
{
    // Inside a block a definition shows through its insert's attribute, unless it is a constant one.
    const bool shown =
        m_depth == 0 || ((ent.GetAttFlags() & attflag::Constant) != 0 && (ent.GetAttFlags() & attflag::Invisible) == 0);
    // At depth zero the flags are not consulted, so even an invisible definition is drawn there.
    if (shown)
        Text(ent);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntAttrib& ent)
{
    if (!ent.IsInvisible())
        Text(ent);
}

// --- block references

void CPrimitiveEntDecomposerVisitor::BlockReference(const IBlockQuery& query)
{
    const CBlock* block = query.GetBlock();
    // The depth limit ends the recursion when blocks contain one another in a loop; contents
    // beyond it are left out silently.
    if (!block || m_depth >= static_cast<std::uint32_t>(kMaxBlockNesting))
        return;
    for (std::uint32_t cell = 0; cell < query.GetNoCells(); ++cell) {
        // The scope ends with each pass, so every cell is composed with the surrounding placement
        // and not with the cell before it.
        const CPlacementScope placement(*this, query.GetCellMatrix(cell, m_pixelSize));
        CEntTable::Walk walk(block->GetEntTable());
        while (const CEnt* inner = walk.GetNext())
            DoVisit(*inner);
    }
}

void CPrimitiveEntDecomposerVisitor::Attributes(const CEntBlockInsert& insert)
{
    if (insert.GetNoAttribs() == 0)
        return;
    // Attributes lie in block coordinates, placed once (not per array cell).
    const CPlacementScope placement(*this, insert.GetPlacement(m_pixelSize));
    // For an array of 3 by 2 cells the block contents are emitted six times and the attributes
    // once.
    for (std::uint32_t i = 0; i < insert.GetNoAttribs(); ++i)
        DoVisit(*insert.GetAttrib(i));
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntInsert& ent)
{
    // No thickness scope is opened for the insert; each inner entity sets its own, through a map
    // that already includes the cell.
    BlockReference(ent);
    Attributes(ent);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntFixedInsert& ent)
{
    // Unexpanded, a fixed insert is reduced to its insertion point, and its attributes are left
    // out too.
    if (!m_expandFixed)
        return Point(CEcs(ent.GetExtrusion()).ToWorld(ent.GetInsertPnt()));
    BlockReference(ent);
    Attributes(ent);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntHatch& ent)
{
    // The hatch is drawn from the contents of its block; without a block it emits nothing.
    BlockReference(ent);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntDimensionLinear& ent)
{
    // Only the dimension's block is read, not its definition points, so the output shows the block
    // as it was last generated. The other dimension kinds work the same way.
    BlockReference(ent);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntDimensionAligned& ent)
{
    BlockReference(ent);
}

void CPrimitiveEntDecomposerVisitor::visit(const CEntDimensionAngular3Pt& ent)
{
    BlockReference(ent);
}

} // namespace qor
