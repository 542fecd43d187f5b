// Decomposition into world points and lines, and the extents built on it.
#include "EntityOpsFixture.h"

#include "platform/entityops/CCalcVolumeVisitor.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntText.h"

#include <cmath>
#include <functional>

namespace qor::test {
namespace {

using krt::geom::kPi;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::RECT_3D;
using krt::geom::VECTOR_3D;

// Compares the six sides one by one, so that a failure tells which side is off.
void ExpectBox(const RECT_3D& box, const PNT_3D& min, const PNT_3D& max)
{
    EXPECT_NEAR(box.xmin, min.x, 1e-9);
    EXPECT_NEAR(box.ymin, min.y, 1e-9);
    EXPECT_NEAR(box.zmin, min.z, 1e-9);
    EXPECT_NEAR(box.xmax, max.x, 1e-9);
    EXPECT_NEAR(box.ymax, max.y, 1e-9);
    EXPECT_NEAR(box.zmax, max.z, 1e-9);
}

void ExpectPnt(const PNT_3D& p, const PNT_3D& expected)
{
    EXPECT_NEAR(p.x, expected.x, 1e-9);
    EXPECT_NEAR(p.y, expected.y, 1e-9);
    EXPECT_NEAR(p.z, expected.z, 1e-9);
}

} // namespace

using DecomposeTest = EntityOpsTest;

// Each case builds one entity and gives the box that follows from its geometry. The shapes are
// chosen so that a box drawn around end points or a centre line alone would be wrong.
TEST_F(DecomposeTest, ExtentsOfKnownShapesAreExact)
{
    struct Case
    {
        const char* name;
        // Builds the entity only when its case runs. Each maker returns a new reference to the
        // entity taken from the local one, which keeps the entity alive after the local reference
        // is gone.
        std::function<krt::Ref<CEnt>()> make;
        PNT_3D min;
        PNT_3D max;
    };
    // At 45 degrees a radius of 2 reaches sqrt(2) along each axis, and a radius of 1 reaches half
    // of that.
    const double h = std::sqrt(2.0);
    const Case cases[] = {
        {"circle",
         [&] {
             auto e = Make<CEntCircle>();
             e->SetCircle(At(0, 0, 1), 2.0);
             return krt::Ref<CEnt>(e.get());
         },
         At(-2, -2, 1), At(2, 2, 1)},
        {"arc over its top",
         [&] {
             auto e = Make<CEntArc>();
             // Both ends lie at height h, so the box gets its upper side, 2, only from the top of
             // the arc at 90 degrees.
             e->SetArc(At(0, 0), 2.0, kPi / 4, 3 * kPi / 4);
             return krt::Ref<CEnt>(e.get());
         },
         At(-h, h), At(h, 2)},
        {"arc across angle zero",
         [&] {
             auto e = Make<CEntArc>();
             // The start angle is greater than the end angle: the arc runs from 315 through 0 to
             // 45 degrees and reaches x = 1 on its way, beyond both ends at h / 2.
             e->SetArc(At(0, 0), 1.0, 7 * kPi / 4, kPi / 4);
             return krt::Ref<CEnt>(e.get());
         },
         At(h / 2, -h / 2), At(1, h / 2)},
        // Measured as drawn: a turn rounded a hair past its start is the whole circle, equal angles a point.
        {"arc of a whole turn rounded up",
         [&] {
             auto e = Make<CEntArc>();
             // nextafter gives the first double above a full turn. Reducing the sweep by whole
             // turns would leave almost nothing of it and shrink the box to a point.
             e->SetArc(At(0, 0), 2.0, 1.0, std::nextafter(1.0 + krt::geom::kTwoPi, 10.0));
             return krt::Ref<CEnt>(e.get());
         },
         At(-2, -2), At(2, 2)},
        {"arc of equal angles",
         [&] {
             auto e = Make<CEntArc>();
             e->SetArc(At(0, 0), 2.0, kPi / 2, kPi / 2);
             return krt::Ref<CEnt>(e.get());
         },
         At(0, 2), At(0, 2)},
        {"ellipse of a whole turn rounded up",
         [&] {
             auto e = Make<CEntEllipse>();
             e->SetEllipse({At(0, 0), 4.0, 1.0, 0.0, 1.0, std::nextafter(1.0 + krt::geom::kTwoPi, 10.0)});
             return krt::Ref<CEnt>(e.get());
         },
         At(-4, -1), At(4, 1)},
        {"ellipse standing upright",
         [&] {
             auto e = Make<CEntEllipse>();
             // Equal parameters mean the whole ellipse here, unlike the equal angles of an arc
             // above. The quarter turn puts the radius of 4 along y.
             e->SetEllipse({At(0, 0), 4.0, 1.0, kPi / 2, 0.0, 0.0});
             return krt::Ref<CEnt>(e.get());
         },
         At(-1, -4), At(1, 4)},
        {"tilted circle",
         [&] {
             auto e = Make<CEntCircle>();
             // A circle of radius 1 reaches sqrt(1 - n * n) along an axis where its unit normal
             // has the component n: 1 for x, 0.8 for y and 0.6 for z.
             e->SetExtrusion({0, 0.6, 0.8});
             e->SetCircle({0, 0, 0}, 1.0);
             return krt::Ref<CEnt>(e.get());
         },
         {-1, -0.8, -0.6},
         {1, 0.8, 0.6}},
        {"line with thickness",
         [&] {
             auto e = Make<CEntLine>();
             e->SetLine(At(0, 0, 1), At(3, 4, 2));
             // The thickness goes up from the line, so only the top changes: 2 + 3 = 5.
             e->SetThickness(3.0);
             return krt::Ref<CEnt>(e.get());
         },
         At(0, 0, 1), At(3, 4, 5)},
        {"text without a font: one height a character",
         [&] {
             auto e = Make<CEntText>();
             // Four characters at height 2 are 8 wide, so the text runs from 1 to 9 and rises from
             // 1 to 3.
             e->SetText(TEXT_3D(CTextContext("ABCD", 2.0), nullptr, At(1, 1)));
             return krt::Ref<CEnt>(e.get());
         },
         At(1, 1), At(9, 3)},
        {"wide straight polyline",
         [&] {
             auto e = Make<CEntPolyline2D>();
             e->SetCtrlPnts({CVertex2D::Create(At(0, 0).xy()), CVertex2D::Create(At(10, 0).xy())});
             // Half of the width lies on each side of the centre line, so y runs from -1 to 1, and
             // the ends at x = 0 and 10 are not extended.
             e->SetConstantWidth(2.0);
             e->SetElevation(5.0);
             return krt::Ref<CEnt>(e.get());
         },
         At(0, -1, 5), At(10, 1, 5)},
        {"bulge turning below its chord",
         [&] {
             auto e = Make<CEntPolyline2D>();
             // A bulge of 1 is a half circle, and a positive one runs counter-clockwise. From (0,
             // 0) to (2, 0) it therefore passes below the chord, down to y = -1.
             e->SetCtrlPnts({CVertex2D::Create(At(0, 0).xy(), 1.0), CVertex2D::Create(At(2, 0).xy())});
             return krt::Ref<CEnt>(e.get());
         },
         At(0, -1), At(2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary reference lives until the end of the full expression, so the entity
        // outlasts the measurement.
        ExpectBox(CalcVolume(*c.make()), c.min, c.max);
    }
}

TEST_F(DecomposeTest, VolumeVisitorGrowsOneBoxOverSeveralEntities)
{
    auto a = Make<CEntPnt>();
    a->SetPnt(At(0, 0));
    auto b = Make<CEntPnt>();
    b->SetPnt(At(5, -3, 2));
    // Has to start out empty: a box already holding the origin would add that point to the result.
    RECT_3D box;
    CCalcVolumeVisitor grow(true);
    grow.CalcVolume(*a, box);
    grow.CalcVolume(*b, box);
    ExpectBox(box, At(0, -3), At(5, 0, 2));
    // Built with false, the visitor drops what the box held, so only the first point remains.
    CCalcVolumeVisitor fresh(false);
    fresh.CalcVolume(*a, box);
    ExpectBox(box, At(0, 0), At(0, 0));
}

// The inner line, doubled and turned by a quarter, runs from (5, 5) to (5, 7) in the outer block.
// Less the base point (5, 5) and times 3, it goes from (0, 0) to (0, 6). The mark at (6, 5) ends
// up 3 to the east in the same way.
TEST_F(DecomposeTest, InsertOfANestedBlockYieldsEveryCellThroughBothPlacements)
{
    CBlock* inner = NewBlock("PICCHETTO");
    krt::Ref<CEntLine> line = Make<CEntLine>();
    line->SetLine({0, 0, 0}, {1, 0, 0});
    inner->AddEnt(line.get());

    CBlock* outer = NewBlock("CAPOSALDO", {5, 5, 0});
    krt::Ref<CEntInsert> nested = Make<CEntInsert>();
    nested->SetInsert(inner, {{5, 5, 0}, 2, 2, 2, kPi / 2, 1, 1, 0, 0});
    outer->AddEnt(nested.get());
    krt::Ref<CEntPnt> mark = Make<CEntPnt>();
    mark->SetPnt({6, 5, 0});
    outer->AddEnt(mark.get());

    CEntInsert* insert = AddNew<CEntInsert>();
    insert->SetInsert(outer, {At(0, 0), 3, 3, 3, 0, 2, 1, 100, 0});

    RecordingSink sink;
    CPrimitiveEntDecomposerVisitor(sink).DoVisit(*insert);
    ASSERT_EQ(sink.lines.size(), 2u);
    ASSERT_EQ(sink.points.size(), 2u);
    for (int cell = 0; cell < 2; ++cell) {
        SCOPED_TRACE(cell);
        // The column spacing is used as given: the second cell lies 100 away, not 300, although
        // the insert is scaled by 3.
        const double dx = 100.0 * cell;
        ExpectPnt(sink.lines[cell].p1, At(dx, 0));
        ExpectPnt(sink.lines[cell].p2, At(dx, 6));
        ExpectPnt(sink.points[cell], At(dx + 3, 0));
    }
}

TEST_F(DecomposeTest, InsertsSeenFromBelowMirrorTheirBlockAtEveryDepth)
{
    // Seen from below (extrusion (0, 0, -1)) own x runs west and own z down.
    CBlock* inner = NewBlock("PICCHETTO");
    krt::Ref<CEntLine> line = Make<CEntLine>();
    line->SetLine({0, 0, 0}, {1, 0, 0});
    inner->AddEnt(line.get());
    CBlock* outer = NewBlock("CAPOSALDO");
    krt::Ref<CEntInsert> nested = Make<CEntInsert>();
    nested->SetExtrusion({0, 0, -1});
    // The position is given in the insert's own system, so {2, 3, 1} means (-2, 3, -1) in the
    // outer block, and the line runs on west from there to -3.
    nested->SetInsert(inner, {{2, 3, 1}, 1, 1, 1, 0, 1, 1, 0, 0});
    outer->AddEnt(nested.get());

    CEntInsert* top = AddNew<CEntInsert>();
    top->SetInsert(outer, {At(0, 0), 1, 1, 1, 0, 1, 1, 0, 0});
    RecordingSink sink;
    CPrimitiveEntDecomposerVisitor(sink).DoVisit(*top);
    ASSERT_EQ(sink.lines.size(), 1u);
    ExpectPnt(sink.lines[0].p1, At(-2, 3, -1));
    ExpectPnt(sink.lines[0].p2, At(-3, 3, -1));

    CEntInsert* below = AddNew<CEntInsert>();
    below->SetExtrusion({0, 0, -1});
    // Own x is negated, so -kEast puts the insert at kEast in the world. The outer flip cancels
    // the nested one, and the line comes out at (2, 3, 1) to (3, 3, 1), running east again.
    below->SetInsert(outer, {{-kEast, kNorth, 0}, 1, 1, 1, 0, 1, 1, 0, 0});
    RecordingSink twice;
    CPrimitiveEntDecomposerVisitor(twice).DoVisit(*below);
    ASSERT_EQ(twice.lines.size(), 1u);
    ExpectPnt(twice.lines[0].p1, At(2, 3, 1));
    ExpectPnt(twice.lines[0].p2, At(3, 3, 1));
    ExpectBox(CalcVolume(*below), At(2, 3, 1), At(3, 3, 1));
}

// One block is measured in three ways: CalcVolume takes it at its plain size, the decomposer
// multiplies it by the factor it is given, and with the last argument false only the insertion
// point is left.
TEST_F(DecomposeTest, FixedInsertIsMeasuredInPixelsOrByItsInsertionPoint)
{
    CBlock* block = NewBlock("SEGNO");
    krt::Ref<CEntLine> line = Make<CEntLine>();
    line->SetLine({0, 0, 0}, {10, 0, 0});
    block->AddEnt(line.get());
    CEntFixedInsert* fixed = AddNew<CEntFixedInsert>();
    fixed->SetInsert(block, {At(0, 0), 1, 1, 1, 0, 1, 1, 0, 0});

    ExpectBox(CalcVolume(*fixed), At(0, 0), At(10, 0));
    RecordingSink sink;
    CPrimitiveEntDecomposerAutoFixedVisitor decomposer(sink, 0.5);
    decomposer.DoVisit(*fixed);
    ASSERT_EQ(sink.lines.size(), 1u);
    // 10 units of the block times 0.5 give 5.
    ExpectPnt(sink.lines[0].p2, At(5, 0));

    RecordingSink pointOnly;
    CPrimitiveEntDecomposerAutoFixedVisitor(pointOnly, 0.5, false).DoVisit(*fixed);
    EXPECT_TRUE(pointOnly.lines.empty());
    ASSERT_EQ(pointOnly.points.size(), 1u);
    ExpectPnt(pointOnly.points[0], At(0, 0));
}

TEST_F(DecomposeTest, HiddenThingsYieldOnlyWhatBoundsThem)
{
    // A face with hidden edges still has its corners; an invisible attribute yields nothing.
    auto face = Make<CEnt3DFace>();
    // The four low bits hide all four edges. No line comes out, but the corners are still reported
    // as points, so that the face keeps its extents.
    face->Set3DFace({At(0, 0), At(4, 0), At(4, 4), At(0, 4)}, 0xF);
    RecordingSink sink;
    CPrimitiveEntDecomposerVisitor(sink).DoVisit(*face);
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(sink.points.size(), 4u);

    // The block's definitions show through the attributes, but for a constant one.
    CBlock* label = NewBlock("ETICHETTA");
    for (std::uint32_t flags : {std::uint32_t(0), attflag::Constant}) {
        krt::Ref<CEntAttdef> def = Make<CEntAttdef>();
        // The ordinary definition is placed far out at -50, where it would widen the box at once
        // if it were drawn. The constant one, at 2, has no attribute to stand for it and has to be
        // drawn itself.
        def->SetText(TEXT_3D(CTextContext("NUMERO", 1.0), nullptr, {flags ? 2.0 : -50.0, 1, 0}));
        def->SetAttdef("NUMERO", "Numero", flags);
        label->AddEnt(def.get());
    }
    CEntInsert* insert = AddNew<CEntInsert>();
    insert->SetInsert(label, {At(0, 0), 1, 1, 1, 0, 1, 1, 0, 0});
    auto hidden = Make<CEntAttrib>();
    hidden->SetText(TEXT_3D(CTextContext("segreto", 1.0), nullptr, {0, 0, 0}));
    // Its text starts at (0, 0), so the lower corner of the box would move there from (1, 1) if it
    // were measured.
    hidden->SetAttFlags(attflag::Invisible);
    insert->AddAttrib(hidden.get());
    auto shown = Make<CEntAttrib>();
    shown->SetText(TEXT_3D(CTextContext("12", 1.0), nullptr, {1, 1, 0}));
    insert->AddAttrib(shown.get());
    // Attribute positions count from the insert here, so "12" covers 1 to 3. The six letters of
    // the constant "NUMERO" start at 2 and reach 8, and both texts lie between heights 1 and 2.
    ExpectBox(CalcVolume(*insert), At(1, 1), At(8, 2));
}

} // namespace qor::test
