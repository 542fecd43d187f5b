// The predefined arrowheads. Each is a block of unit size with its tip at the base point and its body along
// the negative X axis, so that an insert scaled by the arrow size and turned towards the outside of the
// dimension line draws it. Type 0 is drawn straight into the dimension's block and has no block of its own.
#include "platform/model/build/DimensionBuilder.h"

#include "platform/model/build/dimension/DimBlockWriter.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/IEntVisitor.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace qor {
namespace {

using krt::geom::PNT_2D;
using Arrow = IDimStyle::enumDimArrowType;

// Half the width of a closed head at its back: one unit behind the tip the edges lie 1/6 above and
// below the axis, so the head is three times as long as it is wide.
constexpr double kSixth = 1.0 / 6.0;

// ShapeSignature compares numbers in sequence, so the order and direction of these strokes are
// part of what a foreign block must share to be recognised. Changing them changes which blocks
// match.
void DrawClosedOutline(CDimBlockWriter& out)
{
    out.Line({0.0, 0.0}, {-1.0, kSixth});
    out.Line({-1.0, kSixth}, {-1.0, -kSixth});
    out.Line({-1.0, -kSixth}, {0.0, 0.0});
}

// An open arrow whose two strokes leave the tip at the given half-angle, with the dimension line under them.
void DrawOpen(CDimBlockWriter& out, double halfAngle)
{
    const double spread = std::tan(halfAngle);
    // Wide heads get strokes half as deep. At pi/4 the spread is 1 and the strokes end at (-0.5,
    // 0.5) and (-0.5, -0.5); at atan(1/6) they reach (-1, 1/6) and (-1, -1/6).
    const double length = halfAngle > std::numbers::pi / 8 ? 0.5 : 1.0;
    out.Line({0.0, 0.0}, {-length, length * spread});
    out.Line({0.0, 0.0}, {-length, -length * spread});
    out.Line({-1.0, 0.0}, {0.0, 0.0});
}

// The box has side 1 and is centred on the base point, so half of it lies beyond the tip. The last
// line bridges the gap from its left edge to x = -1.
void DrawBox(CDimBlockWriter& out, bool filled)
{
    const PNT_2D a{-0.5, -0.5}, b{0.5, -0.5}, c{0.5, 0.5}, d{-0.5, 0.5};
    if (filled) {
        out.Quad(a, b, c, d);
    } else {
        out.Line(a, b);
        out.Line(b, c);
        out.Line(c, d);
        out.Line(d, a);
    }
    out.Line({-1.0, 0.0}, {-0.5, 0.0});
}

// The triangle points backwards: its unit-long side stands at x = 0 and its corner lies at (-1,
// 0).
void DrawDatum(CDimBlockWriter& out, bool filled)
{
    const PNT_2D a{0.0, 0.5}, b{-1.0, 0.0}, c{0.0, -0.5};
    if (filled) {
        out.Triangle(a, b, c);
    } else {
        out.Line(a, b);
        out.Line(b, c);
        out.Line(c, a);
    }
}

// A row's position in the table must equal its type value, because FindRow uses the type as the
// index.
struct ArrowRow
{
    Arrow type;
    // An empty name means that the type has no block; the name search skips it, so an unnamed
    // block is not taken for type 0.
    const char* blockName;
    bool extendsDimLine;
    // A plain function pointer is enough because the lambdas capture nothing, and it lets the
    // table be constexpr.
    void (*draw)(CDimBlockWriter&);
};

// One row per predefined arrowhead, in type order.
constexpr ArrowRow kArrows[] = {
    {IDimStyle::arrowClosedFilled, "", false,
     [](CDimBlockWriter& out) {
         out.Triangle({0.0, 0.0}, {-1.0, kSixth}, {-1.0, -kSixth});
     }},
    {IDimStyle::arrowClosedBlank, "_FrecciaChiusaVuota", false, &DrawClosedOutline},
    {IDimStyle::arrowClosed, "_FrecciaChiusa", false,
     [](CDimBlockWriter& out) {
         DrawClosedOutline(out);
         out.Line({-1.0, 0.0}, {0.0, 0.0});
     }},
    {IDimStyle::arrowDot, "_FrecciaPunto", false,
     [](CDimBlockWriter& out) {
         out.Disc({0.0, 0.0}, 0.25);
         // Starts at the edge of the disc, a quarter unit from the centre, and runs back to the
         // full arrow length.
         out.Line({-1.0, 0.0}, {-0.25, 0.0});
     }},
    {IDimStyle::arrowArchTick, "_FrecciaSegnoArchitettonico", true,
     [](CDimBlockWriter& out) {
         out.WideLine({-0.5, -0.5}, {0.5, 0.5}, 0.15);
     }},
    {IDimStyle::arrowOblique, "_FrecciaObliqua", true,
     [](CDimBlockWriter& out) {
         out.Line({-0.5, -0.5}, {0.5, 0.5});
     }},
    {IDimStyle::arrowOpen, "_FrecciaAperta", false, [](CDimBlockWriter& out) { DrawOpen(out, std::atan(kSixth)); }},
    {IDimStyle::arrowOriginIndicator, "_FrecciaIndicazioneOrigine", false,
     [](CDimBlockWriter& out) {
         out.Circle({0.0, 0.0}, 0.5);
         out.Line({-1.0, 0.0}, {0.0, 0.0});
     }},
    {IDimStyle::arrowOriginIndicator2, "_FrecciaIndicazioneOrigine2", false,
     [](CDimBlockWriter& out) {
         out.Circle({0.0, 0.0}, 0.5);
         out.Circle({0.0, 0.0}, 0.25);
         out.Line({-1.0, 0.0}, {-0.5, 0.0});
     }},
    {IDimStyle::arrowOpen90, "_FrecciaAperta90", false,
     [](CDimBlockWriter& out) { DrawOpen(out, std::numbers::pi / 4); }},
    {IDimStyle::arrowOpen30, "_FrecciaAperta30", false,
     [](CDimBlockWriter& out) { DrawOpen(out, std::numbers::pi / 12); }},
    {IDimStyle::arrowDotSmall, "_FrecciaPuntoPiccolo", false,
     [](CDimBlockWriter& out) {
         out.Disc({0.0, 0.0}, 1.0 / 16.0);
     }},
    {IDimStyle::arrowDotBlank, "_FrecciaPuntoVuoto", false,
     [](CDimBlockWriter& out) {
         out.Circle({0.0, 0.0}, 0.5);
         out.Line({-1.0, 0.0}, {-0.5, 0.0});
     }},
    {IDimStyle::arrowDotSmallBlank, "_FrecciaPuntoPiccoloVuoto", false,
     [](CDimBlockWriter& out) {
         out.Circle({0.0, 0.0}, 0.25);
     }},
    {IDimStyle::arrowBox, "_FrecciaQuadrato", false, [](CDimBlockWriter& out) { DrawBox(out, false); }},
    {IDimStyle::arrowBoxFilled, "_FrecciaQuadratoPieno", false, [](CDimBlockWriter& out) { DrawBox(out, true); }},
    {IDimStyle::arrowDatumTriangle, "_FrecciaTriangolo", false, [](CDimBlockWriter& out) { DrawDatum(out, false); }},
    {IDimStyle::arrowDatumTriangleFilled, "_FrecciaTriangoloPieno", false,
     [](CDimBlockWriter& out) { DrawDatum(out, true); }},
    {IDimStyle::arrowIntegral, "_FrecciaIntegrale", true,
     [](CDimBlockWriter& out) {
         // An S through the tip, point-symmetric about it, along the oblique stroke.
         out.Arc({0.5, 0.0}, 0.5, std::numbers::pi / 2, std::numbers::pi);
         // Runs from (-0.5, -0.5) to (0, 0), where the first arc, coming from (0.5, 0.5), ends
         // too.
         out.Arc({-0.5, 0.0}, 0.5, 3 * std::numbers::pi / 2, 2 * std::numbers::pi);
     }},
    {IDimStyle::arrowNone, "_FrecciaNessuna", true, [](CDimBlockWriter&) {}},
};
// FindRow indexes with values up to arrowUserBlock - 1, so a missing row would be read past the
// end. Only the number of rows is checked here, not their order.
static_assert(std::size(kArrows) == IDimStyle::arrowUserBlock, "one row per predefined arrowhead");

// Null stands for arrowUserBlock and anything above it; the callers turn that into an empty name,
// no extension, no drawing or no block.
const ArrowRow* FindRow(Arrow type)
{
    return type < IDimStyle::arrowUserBlock ? &kArrows[type] : nullptr;
}

// The geometry of a block's entities as numbers, relative to its base point: blocks with equal numbers draw
// the same arrowhead, whatever their names, layers or colours. Kinds an arrowhead never holds leave it empty.
class ShapeSignature final : public IConstEntVisitor
{
public:
    static constexpr std::uint32_t kMaxEnts = 6; // the largest predefined arrowhead has five entities

    // The signature becomes valid only at the end. A block with too many entities, with none, or
    // with a kind that adds no numbers stays invalid and matches nothing. That includes the empty
    // drawing of arrowNone, so an empty block is not mistaken for it.
    explicit ShapeSignature(const CBlock& block) : m_base(block.GetBasePoint())
    {
        if (block.GetNoEnts() > kMaxEnts)
            return;
        for (const CEnt* ent = block.GetEntTable().GetFirst(); ent; ent = CEntTable::GetNext(ent)) {
            const std::size_t before = m_values.size();
            ent->Accept(*this);
            // No growth means that the visit had nothing to record for this kind. The numbers
            // gathered so far are dropped, since a partial signature could equal that of a simpler
            // arrowhead.
            if (m_values.size() == before) {
                m_values.clear();
                return;
            }
        }
        m_valid = block.GetNoEnts() > 0;
    }

    // Compares position by position, so entities in another order, or a line drawn from its other
    // end, do not match. The tolerance is absolute, which suits arrowheads of unit size.
    bool Matches(const ShapeSignature& other) const
    {
        if (!m_valid || !other.m_valid || m_values.size() != other.m_values.size())
            return false;
        for (std::size_t i = 0; i < m_values.size(); ++i)
            if (std::fabs(m_values[i] - other.m_values[i]) > 1e-9)
                return false;
        return true;
    }

    void visit(const CEntLine& line) override
    {
        Add(EntType::Line);
        Add(line.GetStartPnt());
        Add(line.GetEndPnt());
    }
    void visit(const CEntArc& arc) override
    {
        Add(EntType::Arc);
        Add(arc.GetCenter());
        // Radius and angles do not depend on the base point, so they go in unshifted.
        m_values.insert(m_values.end(), {arc.GetRadius(), arc.GetStartAngle(), arc.GetEndAngle()});
    }
    void visit(const CEntCircle& circle) override
    {
        Add(EntType::Circle);
        Add(circle.GetCenter());
        m_values.push_back(circle.GetRadius());
    }
    void visit(const CEntSolid& solid) override
    {
        Add(EntType::Solid);
        // All four corners are recorded even for a triangle, whose fourth corner repeats the
        // third.
        for (std::uint32_t i = 0; i < 4; ++i)
            Add(solid.GetVertexPos(i));
    }
    // Discs and wide strokes are both polylines, so bulges and widths are needed to tell them
    // apart. The disc of radius 0.25 gives vertices at x = -0.125 and 0.125 with width 0.25, the
    // one of radius 1/16 gives -0.03125 and 0.03125 with width 0.0625.
    void visit(const CEntPolyline2D& polyline) override
    {
        Add(EntType::Polyline2D);
        m_values.push_back(polyline.IsClosed() ? 1.0 : 0.0);
        for (const CVertex2D& vertex : polyline.GetCtrlPnts()) {
            Add(krt::geom::PNT_3D(vertex.pos, polyline.GetElevation()));
            m_values.insert(m_values.end(), {vertex.bulge, vertex.startWidth, vertex.endWidth});
        }
    }

private:
    // The kind's code opens the numbers of an entity, so different kinds with similar values do
    // not compare equal.
    void Add(EntType type) { m_values.push_back(static_cast<double>(ToCode(type))); }
    void Add(const krt::geom::PNT_3D& p)
    {
        // With the base point at (10, 5, 0), a line starting there is recorded as starting at (0,
        // 0, 0), just like one drawn about the origin.
        m_values.insert(m_values.end(), {p.x - m_base.x, p.y - m_base.y, p.z - m_base.z});
    }

    krt::geom::PNT_3D m_base;
    std::vector<double> m_values;
    bool m_valid = false;
};

// The signatures of the predefined arrowheads, drawn once into blocks of their own.
const std::vector<ShapeSignature>& StandardShapes()
{
    // Built on the first call and kept for the life of the program; initialising a local static is
    // thread-safe in C++. The signatures hold copied numbers, so the blocks and the factory need
    // not outlive the lambda.
    static const std::vector<ShapeSignature> shapes = [] {
        std::vector<ShapeSignature> made;
        krt::Ref<CObjectFactory> factory = CObjectFactory::Create();
        for (const ArrowRow& row : kArrows) {
            krt::Ref<CBlock> block = CBlock::Create("*A", {}, 0, nullptr, true);
            CDimBlockWriter out(*block, *factory, krt::geom::VECTOR_3D::VctZAxis, 0.0, nullptr, nullptr);
            row.draw(out);
            // Invalid signatures are kept too, so that index i here and in kArrows means the same
            // type.
            made.emplace_back(*block);
        }
        return made;
    }();
    return shapes;
}

} // namespace

// Type 0 and a type without a row both give an empty string, so the result does not tell them
// apart.
krt::String GetDimArrowBlockName(Arrow type)
{
    const ArrowRow* row = FindRow(type);
    return row ? krt::String(row->blockName) : krt::String();
}

// Names are tried first and settle the matter whatever the block draws. Only then is the geometry
// compared, the first match in table order winning: a single line from (-0.5, -0.5) to (0.5, 0.5)
// about the base point gives arrowOblique under any other name. arrowNone can be found by name
// only.
Arrow GetDimArrowBlockType(const CBlock* block)
{
    if (!block)
        return IDimStyle::arrowClosedFilled;
    for (const ArrowRow& row : kArrows)
        if (*row.blockName && block->GetName().EqualsIgnoreCase(row.blockName))
            return row.type;
    // A block of another name that draws a predefined arrowhead (another program's name for it) is that one.
    const ShapeSignature shape(*block);
    const std::vector<ShapeSignature>& standard = StandardShapes();
    for (std::size_t i = 0; i < standard.size(); ++i)
        if (shape.Matches(standard[i]))
            return kArrows[i].type;
    return IDimStyle::arrowUserBlock;
}

bool UseExtendBeyondThickness(Arrow type)
{
    const ArrowRow* row = FindRow(type);
    return row && row->extendsDimLine;
}

// The shape lands where the writer's current placement puts it, so the caller sets that first.
void DrawDimArrowShape(CDimBlockWriter& out, Arrow type)
{
    if (const ArrowRow* row = FindRow(type))
        row->draw(out);
}

CBlock* VerifyPresentDimArrowBlockType(CData& data, Arrow type)
{
    const ArrowRow* row = FindRow(type);
    if (!row || type == IDimStyle::arrowClosedFilled)
        return nullptr;
    // A block already present under the name is returned as it is, without looking at what it
    // draws.
    if (CBlock* present = FindBlock(data, row->blockName))
        return present;
    krt::Ref<CBlock> block = CBlock::Create(row->blockName, {}, 0, &data);
    CDimBlockWriter out(*block, *data.GetObjectFactory(), krt::geom::VECTOR_3D::VctZAxis, 0.0, data.GetLayer0(),
                        data.GetLtypeByBlock());
    // Colour and linetype are by block, so that one shared block can take on the look of different
    // inserts.
    out.SetColor(color::ByBlock);
    row->draw(out);
    // The block is drawn before it is added, so the table receives it complete.
    GetMainBlockTable(data)->Add(block.get());
    // The local reference ends on return; the pointer is good for as long as the table holds the
    // block.
    return block.get();
}

} // namespace qor
