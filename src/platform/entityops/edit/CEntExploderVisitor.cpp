/*
 * Breaks a compound entity into newly created simple ones: Explode clears the shared result, the
 * visit for the entity's kind fills it, and the status tells whether anything came out. Polylines
 * and polygons are cut up directly in their visit. Inserts, hatches and dimensions go through
 * Block, which forms one map per cell, and Place, which copies an entity under that map and
 * returns to Block for an insert it has to open. The current owner's properties are shared state,
 * set by a scope object before a block is entered and put back when it is left.
 */
#include "platform/entityops/edit/CEntExploderVisitor.h"

#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/entityops/edit/EntityPieces.h"
#include "platform/geometry/Arc.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"

#include <cmath>

namespace qor {

using krt::geom::PNT_3D;

namespace {

// Collects the lines an entity is drawn with.
struct CLineSink final : IPrimitiveSink
{
    std::vector<krt::geom::LINE_3D> lines;
    // Points are dropped, so an entity drawn with points alone gives no pieces in Lines.
    void AddPoint(const PNT_3D&) override {}
    void AddLine(const krt::geom::LINE_3D& line) override { lines.push_back(line); }
};

// A circle or arc as the ellipse that a distorting map can take.
krt::Ref<CEnt> AsEllipse(CObjectFactory& factory, const CEnt& ent)
{
    CEntEllipse::Values values;
    if (ent.GetType() == EntType::Circle) {
        const auto& circle = static_cast<const CEntCircle&>(ent);
        values.center = circle.GetCenter();
        // Equal radii keep the shape unchanged at this stage; it is the later transform in Place
        // that makes the two differ.
        values.radius1 = values.radius2 = circle.GetRadius();
    } else if (ent.GetType() == EntType::Arc) {
        const auto& arc = static_cast<const CEntArc&>(ent);
        values.center = arc.GetCenter();
        values.radius1 = values.radius2 = arc.GetRadius();
        // The arc as it is drawn: equal angles are a point, which no elliptical arc is (its equal parameters
        // are the whole ellipse), so that one is left to the lines; a whole turn is the whole ellipse.
        const krt::geom::CAngleParamModel range(arc.GetStartAngle(), arc.GetEndAngle());
        if (range.IsClosed()) {
            values.startParam = values.endParam = range.GetStart();
        } else if (range.GetSweep() > 0.0) {
            values.startParam = arc.GetStartAngle();
            values.endParam = arc.GetEndAngle();
        } else {
            return nullptr;
        }
    } else {
        return nullptr;
    }
    krt::Ref<CEntEllipse> ellipse = factory.Create<CEntEllipse>();
    CopyCommonAttributes(ent, *ellipse);
    ellipse->SetEllipse(values);
    return ellipse;
}

} // namespace

// The data and its factory are kept as pointers, so the data must outlive the exploder.
CEntExploderVisitor::CEntExploderVisitor(CData& data, double pixelSize, bool /*fixedOnly*/, bool nested,
                                         bool attributesToText, bool ownerProperties, bool hatchBoundaries)
    : m_data(&data), m_factory(data.GetObjectFactory()), m_pixelSize(pixelSize), m_nested(nested),
      m_attributesToText(attributesToText), m_ownerProperties(ownerProperties), m_hatchBoundaries(hatchBoundaries)
{}

// Makes an entity the owner for as long as its block is being placed. Scopes nest with the
// inserts, so the owner in force is the innermost entity being opened, already resolved through
// those around it.
class CEntExploderVisitor::COwnerScope
{
public:
    COwnerScope(CEntExploderVisitor& exploder, const CEnt& ent) : m_exploder(exploder), m_saved(exploder.m_owner)
    {
        // The old owner is saved in the initializer list before this runs, and Resolved still
        // reads that old owner here. An insert on layer 0 inside an insert on layer WALLS
        // therefore becomes an owner on WALLS, and its own pieces on layer 0 end up there too.
        exploder.m_owner = exploder.Resolved(ent);
    }
    // Restoring in the destructor covers early returns and exceptions, so the next entity of the
    // outer block sees the outer owner again.
    ~COwnerScope() { m_exploder.m_owner = m_saved; }
    // A copy would write the saved owner back a second time, at the wrong moment.
    COwnerScope(const COwnerScope&) = delete;
    COwnerScope& operator=(const COwnerScope&) = delete;

private:
    CEntExploderVisitor& m_exploder;
    TOwner m_saved;
};

CEntExploderVisitor::TOwner CEntExploderVisitor::OwnerOf(const CEnt& ent)
{
    return {ent.GetLayer(), ent.GetLtype(), ent.GetColor(), ent.GetLineWidth()};
}

// Each of the four properties is decided separately: a piece with its own colour but a line width
// by block keeps the colour and takes the owner's width.
CEntExploderVisitor::TOwner CEntExploderVisitor::Resolved(const CEnt& ent) const
{
    TOwner own = OwnerOf(ent);
    // The outermost entity has no owner: its own properties stand.
    if (!m_owner.layer)
        return own;
    // For layers, layer 0 plays the part that the by-block values play for the other properties.
    if (own.layer == m_data->GetLayer0())
        own.layer = m_owner.layer;
    if (own.ltype == m_data->GetLtypeByBlock())
        own.ltype = m_owner.ltype;
    if (own.colour == color::ByBlock)
        own.colour = m_owner.colour;
    if (own.width == lwByBlock)
        own.width = m_owner.width;
    return own;
}

void CEntExploderVisitor::Resolve(CEnt& piece) const
{
    // The values are computed together before the first setter runs, so they are based on the
    // piece as it was in the block.
    const TOwner own = Resolved(piece);
    piece.SetLayer(own.layer);
    piece.SetLtype(own.ltype);
    piece.SetColor(own.colour);
    piece.SetLineWidth(own.width);
}

void CEntExploderVisitor::AddPlaced(CEnt& piece)
{
    // Without the option a piece keeps its by-block values as they stand. The layer test is the
    // same sign of a missing owner that Resolved uses.
    if (m_ownerProperties && m_owner.layer)
        Resolve(piece);
    Add(piece);
}

int CEntExploderVisitor::Explode(CEnt& ent)
{
    // Pieces of an earlier call are dropped here, so a caller that reuses the exploder takes them
    // out of the result first.
    m_result.RemoveAll();
    // The status starts as not explodable, and a visit in this class sets it to 0. It has to be
    // set before Accept, or the outcome of an earlier entity would stand for this one.
    m_status = 1;
    ent.Accept(*this);
    // The kind was right but nothing came out, as for a polyline whose vertices all coincide or an
    // insert without a block.
    if (m_status == 0 && m_result.IsEmpty())
        m_status = 2;
    return m_status;
}

void CEntExploderVisitor::Add(CEnt& piece)
{
    m_result.Add(&piece);
}

void CEntExploderVisitor::visit(CEntPolyline2D& ent)
{
    m_status = 0;
    const CEntPolyline2DWorldConverter world(ent);
    // Neighbouring visible vertices are paired, so 4 of them give at most 3 pieces, and a closing
    // segment comes out where the visible vertices end on the first point again. Writing i + 1 <
    // count also keeps a count of 0 from wrapping round, as count - 1 would.
    for (std::uint32_t i = 0; i + 1 < ent.GetNoVisibleVertex(); ++i) {
        const CVertex2D& a = ent.GetVisVertex(i);
        const CVertex2D& b = ent.GetVisVertex(i + 1);
        if (a.pos == b.pos)
            continue;
        TPolyArcTrait trait;
        // The bulge of a segment is held by its start vertex, hence a.bulge and not b.bulge. When
        // no arc results from it, the segment is a straight line.
        if (GetArcTraitOfPoly(a.pos, b.pos, a.bulge, trait)) {
            const krt::Ref<CEntArc> arc = m_factory->Create<CEntArc>();
            CopyCommonAttributes(ent, *arc);
            // An arc is given in the plane of its own system, with the polyline's elevation as
            // height, while the line below takes world points. Converting the centre to world here
            // would apply the plane's orientation twice.
            arc->SetArc({trait.center.x, trait.center.y, ent.GetElevation()}, trait.radius,
                        krt::geom::NormalizeAngle(trait.startAngle), krt::geom::NormalizeAngle(trait.endAngle));
            Add(*arc);
        } else {
            const krt::Ref<CEntLine> line = m_factory->Create<CEntLine>();
            CopyCommonAttributes(ent, *line);
            line->SetLine(world.GetVisVertexWorldPos(i), world.GetVisVertexWorldPos(i + 1));
            Add(*line);
        }
    }
}

void CEntExploderVisitor::visit(CEntPolyline3D& ent)
{
    m_status = 0;
    for (std::uint32_t i = 0; i + 1 < ent.GetNoVisibleVertex(); ++i) {
        // The comparison is exact: points A, A, B give one line, while points a rounding error
        // apart still give a tiny one.
        if (ent.GetVertex(i) == ent.GetVertex(i + 1))
            continue;
        const krt::Ref<CEntLine> line = m_factory->Create<CEntLine>();
        CopyCommonAttributes(ent, *line);
        line->SetLine(ent.GetVertex(i), ent.GetVertex(i + 1));
        Add(*line);
    }
}

void CEntExploderVisitor::visit(CEntPolygon& ent)
{
    m_status = 0;
    const std::uint32_t n = ent.GetNoCtrlPntsDistinct();
    for (std::uint32_t i = 0; n >= 2 && i < n; ++i) {
        const PNT_3D& a = ent.GetCtrlPntPos(i);
        const PNT_3D& b = ent.GetCtrlPntPos((i + 1) % n);
        if (a == b || (n == 2 && i == 1))
            continue;
        const krt::Ref<CEntLine> line = m_factory->Create<CEntLine>();
        CopyCommonAttributes(ent, *line);
        line->SetLine(a, b);
        Add(*line);
    }
}

void CEntExploderVisitor::visit(CEntInsert& ent)
{
    Insert(ent);
}

void CEntExploderVisitor::visit(CEntFixedInsert& ent)
{
    // Takes the same path as a plain insert; the pixel size that a fixed insert depends on reaches
    // the placement in Block.
    Insert(ent);
}

void CEntExploderVisitor::visit(CEntHatch& ent)
{
    m_status = 0;
    const COwnerScope owner(*this, ent);
    // The hatch pattern is read as a block, starting from the identity map at depth 0. The
    // boundaries that may follow do not pass through it.
    Block(ent, CAffineMap(), 0);
    if (m_hatchBoundaries)
        HatchBoundaries(ent);
}

void CEntExploderVisitor::HatchBoundaries(const CEntHatch& hatch)
{
    const CHatchBdryCollection& loops = hatch.GetBdrys();
    const double z = hatch.GetElevation();
    const krt::geom::CEcs ecs = hatch.GetEcs();
    // The loops lie in the hatch's own system, which the pieces share through its extrusion.
    const auto common = [&](CEnt& piece) { CopyCommonAttributes(hatch, piece); };
    for (std::uint32_t i = 0; i < loops.GetNoBdrys(); ++i) {
        const THatchBdry& loop = loops.GetBdry(i);
        // A loop with vertices becomes one closed polyline and its edges are not looked at;
        // otherwise the edges become separate pieces.
        if (!loop.vertices.empty()) {
            std::vector<CVertex2D> vertices;
            vertices.reserve(loop.vertices.size());
            // The bulge list may be shorter than the vertex list; the vertices beyond it start
            // straight segments.
            for (std::size_t v = 0; v < loop.vertices.size(); ++v)
                vertices.push_back(CVertex2D::Create(loop.vertices[v], v < loop.bulges.size() ? loop.bulges[v] : 0.0));
            const krt::Ref<CEntPolyline2D> poly = m_factory->Create<CEntPolyline2D>();
            common(*poly);
            poly->SetElevation(z);
            poly->SetCtrlPnts(std::move(vertices));
            poly->Close(true);
            Add(*poly);
            continue;
        }
        for (const THatchEdge& edge : loop.edges) {
            switch (edge.kind) {
            case THatchEdge::Kind::Line: {
                const krt::Ref<CEntLine> line = m_factory->Create<CEntLine>();
                common(*line);
                // Lines hold world points, so both ends are converted, while the arcs, circles and
                // ellipses below stay in the hatch's system.
                line->SetLine(ecs.ToWorld({edge.start.x, edge.start.y, z}), ecs.ToWorld({edge.end.x, edge.end.y, z}));
                Add(*line);
                break;
            }
            case THatchEdge::Kind::Arc: {
                // A clockwise edge is the counter-clockwise arc from its end to its start.
                const bool full = edge.startAngle == edge.endAngle;
                const double from = edge.ccw ? edge.startAngle : edge.endAngle;
                const double to = edge.ccw ? edge.endAngle : edge.startAngle;
                krt::Ref<CEnt> piece;
                if (full) {
                    const krt::Ref<CEntCircle> circle = m_factory->Create<CEntCircle>();
                    circle->SetCircle({edge.center.x, edge.center.y, z}, edge.radius);
                    piece = circle;
                } else {
                    const krt::Ref<CEntArc> arc = m_factory->Create<CEntArc>();
                    arc->SetArc({edge.center.x, edge.center.y, z}, edge.radius, krt::geom::NormalizeAngle(from),
                                krt::geom::NormalizeAngle(to));
                    piece = arc;
                }
                common(*piece);
                Add(*piece);
                break;
            }
            case THatchEdge::Kind::EllipseArc: {
                CEntEllipse::Values values;
                values.center = {edge.center.x, edge.center.y, z};
                // The edge stores its major axis as a vector from the centre. An axis of (3, 4)
                // with ratio 0.5 gives radii 5 and 2.5 and a rotation of about 0.927 radians.
                values.radius1 = std::hypot(edge.majorAxis.x, edge.majorAxis.y);
                values.radius2 = values.radius1 * edge.ratio;
                values.rotation = std::atan2(edge.majorAxis.y, edge.majorAxis.x);
                values.startParam = edge.ccw ? edge.startAngle : edge.endAngle;
                values.endParam = edge.ccw ? edge.endAngle : edge.startAngle;
                const krt::Ref<CEntEllipse> ellipse = m_factory->Create<CEntEllipse>();
                common(*ellipse);
                ellipse->SetEllipse(values);
                Add(*ellipse);
                break;
            }
            }
        }
    }
}

void CEntExploderVisitor::visit(CEntDimensionLinear& ent)
{
    m_status = 0;
    const COwnerScope owner(*this, ent);
    // A dimension comes apart into its block's entities; without a block there are no pieces and
    // Explode answers 2.
    Block(ent, CAffineMap(), 0);
}

void CEntExploderVisitor::visit(CEntDimensionAligned& ent)
{
    m_status = 0;
    const COwnerScope owner(*this, ent);
    Block(ent, CAffineMap(), 0);
}

void CEntExploderVisitor::visit(CEntDimensionAngular3Pt& ent)
{
    m_status = 0;
    const COwnerScope owner(*this, ent);
    Block(ent, CAffineMap(), 0);
}

void CEntExploderVisitor::Insert(CEntBlockInsert& ent)
{
    m_status = 0;
    // The scope stays open beyond Block, because the texts made from the attributes are resolved
    // against the insert as well.
    const COwnerScope owner(*this, ent);
    Block(ent, CAffineMap(), 0);
    if (!m_attributesToText)
        return;
    // The attributes belong to the insert and not to its cells: an array of 6 cells with one
    // visible attribute gives six placements of the block but a single text, added without a map.
    CAttribIterator attribs(ent);
    while (const CEntAttrib* attrib = attribs.GetNext()) {
        if (attrib->IsInvisible())
            continue;
        const krt::Ref<CEntText> text = m_factory->Create<CEntText>();
        CopyCommonAttributes(*attrib, *text);
        text->SetText(attrib->GetText());
        AddPlaced(*text);
    }
}

void CEntExploderVisitor::Block(const IBlockQuery& query, const CAffineMap& outer, std::uint32_t depth)
{
    const CBlock* block = query.GetBlock();
    // The depth limit ends the recursion for a block that contains itself directly or through
    // others.
    if (!block || depth >= static_cast<std::uint32_t>(kMaxBlockNesting))
        return;
    for (std::uint32_t cell = 0; cell < query.GetNoCells(); ++cell) {
        // The cell matrix has to act first and the outer map after it. With a cell that moves by 1
        // and an outer scale of 2, the block's origin lands at 2; in the opposite order it would
        // land at 1.
        const CAffineMap map =
            CAffineMap::Compose(CAffineMap::FromMatrix(query.GetCellMatrix(cell, m_pixelSize)), outer);
        CEntTable::Walk walk(block->GetEntTable());
        while (const CEnt* inner = walk.GetNext())
            Place(*inner, map, depth);
    }
}

void CEntExploderVisitor::Place(const CEnt& ent, const CAffineMap& map, std::uint32_t depth)
{
    if (ent.GetType() == EntType::Attdef)
        return; // the template of the insert's attributes
    const bool insert = ent.GetType() == EntType::Insert || ent.GetType() == EntType::FixedInsert;
    // With nested exploding the insert itself leaves no piece. Its contents are placed under the
    // map reached so far, with the insert as their owner.
    if (insert && m_nested) {
        const COwnerScope owner(*this, ent);
        Block(*ent.GetBlockQuery(), map, depth + 1);
        return;
    }
    // The block's own entity must stay as it is for the block's other inserts, so the map is
    // applied to a clone.
    krt::Ref<CEnt> piece = ent.Clone(m_factory, true);
    CEntTransformVisitor transform(m_factory, map);
    piece->Accept(transform);
    if (transform.GetNoRefused() != 0) {
        // The nearest kind that takes the map, else what the entity is drawn with.
        piece = AsEllipse(*m_factory, ent);
        if (piece)
            piece->Accept(transform);
        // The transform goes on counting from the clone's refusal, which is 1, so a higher count
        // means that the ellipse was refused too.
        if (!piece || transform.GetNoRefused() > 1) {
            if (insert) {
                // An insert that cannot take the map is opened even without nested exploding, so
                // that its contents can take the map one by one.
                const COwnerScope owner(*this, ent);
                Block(*ent.GetBlockQuery(), map, depth + 1);
            } else {
                Lines(ent, map);
            }
            return;
        }
    }
    AddPlaced(*piece);
}

void CEntExploderVisitor::Lines(const CEnt& ent, const CAffineMap& map)
{
    CLineSink sink;
    CPrimitiveEntDecomposerVisitor decomposer(sink, m_pixelSize);
    // The entity is decomposed in block coordinates and the lines are mapped afterwards. An affine
    // map keeps straight lines straight, so mapping the two ends is enough.
    decomposer.DoVisit(ent);
    for (const krt::geom::LINE_3D& seg : sink.lines) {
        const krt::Ref<CEntLine> line = m_factory->Create<CEntLine>();
        CopyCommonAttributes(ent, *line);
        line->SetLine(map.Point(seg.p1), map.Point(seg.p2));
        AddPlaced(*line);
    }
}

} // namespace qor
