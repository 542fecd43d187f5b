#include "platform/entityops/edit/CEntExploderVisitor.h"

#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/entityops/edit/EntityPieces.h"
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

namespace qor {

using krt::geom::PNT_3D;

namespace {

// Collects the lines an entity is drawn with.
struct CLineSink final : IPrimitiveSink
{
    std::vector<krt::geom::LINE_3D> lines;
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
        values.radius1 = values.radius2 = circle.GetRadius();
    } else if (ent.GetType() == EntType::Arc) {
        const auto& arc = static_cast<const CEntArc&>(ent);
        values.center = arc.GetCenter();
        values.radius1 = values.radius2 = arc.GetRadius();
        values.startParam = arc.GetStartAngle();
        values.endParam = arc.GetEndAngle();
    } else {
        return nullptr;
    }
    krt::Ref<CEntEllipse> ellipse = factory.Create<CEntEllipse>();
    CopyCommonAttributes(ent, *ellipse);
    ellipse->SetEllipse(values);
    return ellipse;
}

} // namespace

CEntExploderVisitor::CEntExploderVisitor(CData& data, double pixelSize, bool /*fixedOnly*/, bool nested,
                                         bool attributesToText, bool /*keepGroups*/, bool /*keepHatchBoundary*/)
    : m_data(&data), m_factory(data.GetObjectFactory()), m_pixelSize(pixelSize), m_nested(nested),
      m_attributesToText(attributesToText)
{}

int CEntExploderVisitor::Explode(CEnt& ent)
{
    m_result.RemoveAll();
    m_status = 1;
    ent.Accept(*this);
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
    for (std::uint32_t i = 0; i + 1 < ent.GetNoVisibleVertex(); ++i) {
        const CVertex2D& a = ent.GetVisVertex(i);
        const CVertex2D& b = ent.GetVisVertex(i + 1);
        if (a.pos == b.pos)
            continue;
        TPolyArcTrait trait;
        if (GetArcTraitOfPoly(a.pos, b.pos, a.bulge, trait)) {
            const krt::Ref<CEntArc> arc = m_factory->Create<CEntArc>();
            CopyCommonAttributes(ent, *arc);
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
    Insert(ent);
}

void CEntExploderVisitor::visit(CEntHatch& ent)
{
    m_status = 0;
    Block(ent, CAffineMap(), 0);
}

void CEntExploderVisitor::visit(CEntDimensionLinear& ent)
{
    m_status = 0;
    Block(ent, CAffineMap(), 0);
}

void CEntExploderVisitor::visit(CEntDimensionAligned& ent)
{
    m_status = 0;
    Block(ent, CAffineMap(), 0);
}

void CEntExploderVisitor::visit(CEntDimensionAngular3Pt& ent)
{
    m_status = 0;
    Block(ent, CAffineMap(), 0);
}

void CEntExploderVisitor::Insert(CEntBlockInsert& ent)
{
    m_status = 0;
    Block(ent, CAffineMap(), 0);
    if (!m_attributesToText)
        return;
    CAttribIterator attribs(ent);
    while (const CEntAttrib* attrib = attribs.GetNext()) {
        if (attrib->IsInvisible())
            continue;
        const krt::Ref<CEntText> text = m_factory->Create<CEntText>();
        CopyCommonAttributes(*attrib, *text);
        text->SetText(attrib->GetText());
        Add(*text);
    }
}

void CEntExploderVisitor::Block(const IBlockQuery& query, const CAffineMap& outer, std::uint32_t depth)
{
    const CBlock* block = query.GetBlock();
    if (!block || depth >= static_cast<std::uint32_t>(kMaxBlockNesting))
        return;
    for (std::uint32_t cell = 0; cell < query.GetNoCells(); ++cell) {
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
    if (insert && m_nested) {
        Block(*ent.GetBlockQuery(), map, depth + 1);
        return;
    }
    krt::Ref<CEnt> piece = ent.Clone(m_factory, true);
    CEntTransformVisitor transform(m_factory, map);
    piece->Accept(transform);
    if (transform.GetNoRefused() != 0) {
        // The nearest kind that takes the map, else what the entity is drawn with.
        piece = AsEllipse(*m_factory, ent);
        if (piece)
            piece->Accept(transform);
        if (!piece || transform.GetNoRefused() > 1) {
            if (insert)
                Block(*ent.GetBlockQuery(), map, depth + 1);
            else
                Lines(ent, map);
            return;
        }
    }
    Add(*piece);
}

void CEntExploderVisitor::Lines(const CEnt& ent, const CAffineMap& map)
{
    CLineSink sink;
    CPrimitiveEntDecomposerVisitor decomposer(sink, m_pixelSize);
    decomposer.DoVisit(ent);
    for (const krt::geom::LINE_3D& seg : sink.lines) {
        const krt::Ref<CEntLine> line = m_factory->Create<CEntLine>();
        CopyCommonAttributes(ent, *line);
        line->SetLine(map.Point(seg.p1), map.Point(seg.p2));
        Add(*line);
    }
}

} // namespace qor
