// The mirror of every kind a surveyor mirrors: the worked example, mirroring twice gives the entity back, texts
// reflected or kept readable, and the plane taken in the current UCS.
#include "EntityOpsFixture.h"
#include "commands/modify/mirror/CEntMirrorVisitor.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/TEXT_3D.h"

#include <cmath>
#include <random>

namespace qor::test {
namespace {

using krt::geom::kPi;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

constexpr double kDeg = kPi / 180;

class MirrorTest : public EntityOpsTest
{
protected:
    // Changes ent in place by letting it accept a mirror visitor. The mirror plane goes through a
    // and b and stands along the Z axis of ucs, by default the world's; texts chooses between
    // reversed lettering and lettering kept readable.
    void Mirror(CEnt& ent, const PNT_3D& a, const PNT_3D& b, bool texts = true,
                const krt::geom::CRefSys& ucs = krt::geom::CRefSys())
    {
        CEntMirrorVisitor mirror(data->GetObjectFactory(), a, b, ucs, texts);
        ent.Accept(mirror);
    }
};

TEST_F(MirrorTest, TheWorkedExampleAboutTheDiagonal)
{
    // Mirroring about y = x swaps x and y, so the centre (4,0) goes to (0,4) and an angle t
    // becomes 90 - t. The sense of rotation turns round too, so the ends change places: the start
    // is 90 - 60 = 30 and the end 90 - 10 = 80.
    CEntArc* arc = AddNew<CEntArc>();
    arc->SetArc({4, 0, 0}, 2, 10 * kDeg, 60 * kDeg);
    Mirror(*arc, {0, 0, 0}, {1, 1, 0});
    EXPECT_NEAR(arc->GetCenter().x, 0, 1e-12);
    EXPECT_NEAR(arc->GetCenter().y, 4, 1e-12);
    EXPECT_NEAR(arc->GetStartAngle(), 30 * kDeg, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), 80 * kDeg, 1e-12);

    CEntPolyline2D* poly = AddNew<CEntPolyline2D>();
    // The vertices keep their order, (1,0) going to (0,1) and (3,0) to (0,3), so the bulge must
    // change sign for the arc to lie on the reflected side.
    poly->SetCtrlPnts({CVertex2D::Create({1, 0}, 0.4), CVertex2D::Create({3, 0})});
    Mirror(*poly, {0, 0, 0}, {1, 1, 0});
    ASSERT_EQ(poly->GetNoCtrlPnts(), 2u);
    EXPECT_NEAR(poly->GetCtrlPntPos(0).x, 0, 1e-12);
    EXPECT_NEAR(poly->GetCtrlPntPos(0).y, 1, 1e-12);
    EXPECT_NEAR(poly->GetCtrlPnt(0).bulge, -0.4, 1e-12);
    EXPECT_NEAR(poly->GetCtrlPntPos(1).y, 3, 1e-12);

    CBlock* block = NewBlock("PICCHETTO");
    CEntInsert* insert = AddNew<CEntInsert>();
    insert->SetInsert(block, {{5, 1, 0}, 2, 3, 1, 30 * kDeg, 1, 1, 0, 0});
    Mirror(*insert, {0, 0, 0}, {1, 1, 0});
    const TInsertPlacement& placed = insert->GetPlacementValues();
    EXPECT_NEAR(placed.insertPnt.x, 1, 1e-12);
    EXPECT_NEAR(placed.insertPnt.y, 5, 1e-12);
    // The block's X axis at 30 degrees is reflected to 60. The negative X scale points that axis
    // the opposite way, so the rotation stored is 60 + 180 = 240. The Y axis then lies at 330, the
    // reflection of 120, with its scale still positive.
    EXPECT_NEAR(placed.rotation, 240 * kDeg, 1e-12);
    EXPECT_EQ(placed.scaleX, -2);
    EXPECT_EQ(placed.scaleY, 3);
    EXPECT_EQ(placed.scaleZ, 1);
}

TEST_F(MirrorTest, MirroringTwiceGivesEveryKindBackOnAMapSheet)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coord(-100, 100);
    auto P = [&] { return At(coord(random), coord(random), coord(random) * 0.01); };
    CBlock* block = NewBlock("CAPOSALDO");
    // Gives the block some geometry, since the insert is compared by its decomposed points.
    krt::Ref<CEntLine> mark = Make<CEntLine>();
    mark->SetLine({0, 0, 0}, {1, 2, 0});
    block->AddEnt(mark.get());
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const PNT_3D a = P();
        const PNT_3D b = P();
        CEntLine* line = AddNew<CEntLine>();
        line->SetLine(P(), P());
        CEntArc* arc = AddNew<CEntArc>();
        arc->SetArc(P(), 3, 0.2, 5.0);
        CEntPolyline2D* poly = AddNew<CEntPolyline2D>();
        poly->SetCtrlPnts(
            {CVertex2D::Create(P().xy(), 0.3, 1, 2), CVertex2D::Create(P().xy(), -1.5), CVertex2D::Create(P().xy())});
        CEntInsert* insert = AddNew<CEntInsert>();
        insert->SetInsert(block, {P(), 2, 3, 1, 0.7, 3, 2, 10, 20});
        CEntEllipse* ellipse = AddNew<CEntEllipse>();
        ellipse->SetEllipse({P(), 5, 2, 0.4, 0.5, 2.5});
        CEntText* text = AddNew<CEntText>();
        text->SetText(TEXT_3D(CTextContext("Q.ta 12.5", 2.5, 0, 1, 0.3), GetStyleStandard(*data), P()));
        for (CEnt* ent : std::initializer_list<CEnt*>{line, arc, poly, insert, ellipse, text}) {
            for (const bool texts : {true, false}) {
                const std::vector<PNT_3D> before = Decompose(*ent);
                Mirror(*ent, a, b, texts);
                // Guards the check below: a mirror that did nothing would also give the entity
                // back.
                EXPECT_GT(Deviation(Decompose(*ent), before), 1e-3);
                Mirror(*ent, a, b, texts);
                EXPECT_LT(Deviation(Decompose(*ent), before), 1e-6) << static_cast<int>(ent->GetType());
            }
        }
    }
}

TEST_F(MirrorTest, AnEllipticalArcKeepsTheReflectionOfItsOwnPiece)
{
    CEntEllipse* ellipse = AddNew<CEntEllipse>();
    ellipse->SetEllipse({{10, 0, 0}, 4, 2, 0, 0, kPi / 2}); // from (14,0) round to (10,2)
    // The reflected piece runs from (-14,0) to (-10,2). Moving the centre to (-10,0) but leaving
    // the axes and the parameter range alone would start at (-6,0), which the limit on x catches.
    Mirror(*ellipse, {0, 0, 0}, {0, 10, 0});
    const std::vector<PNT_3D> drawn = Decompose(*ellipse);
    // With no points the loop would pass without checking anything.
    ASSERT_FALSE(drawn.empty());
    for (const PNT_3D& p : drawn) {
        EXPECT_LE(p.x, -10 + 1e-9);
        EXPECT_GE(p.y, -1e-9);
    }
}

TEST_F(MirrorTest, TextsAreReflectedOrKeptReadableOverTheReflectedArea)
{
    for (const bool texts : {true, false}) {
        SCOPED_TRACE(texts);
        CEntText* text = AddNew<CEntText>();
        text->SetText(TEXT_3D(CTextContext("PZ12", 2, 0, 1, 0), GetStyleStandard(*data), {3, 1, 0}));
        double x[4];
        double y[4];
        text->GetText().GetExtremes(x, y);
        const double width = x[1] - x[0];
        Mirror(*text, {0, 0, 0}, {0, 10, 0}, texts);
        const TEXT_3D& got = text->GetText();
        EXPECT_NEAR(got.Context().GetRotate(), 0, 1e-12);
        EXPECT_EQ(got.IsBackward(), texts);
        // The text covers x from 3 to 3 + width, and its reflection -3 - width to -3. A reversed
        // text starts at the right end and runs left; a readable one needs its base point at the
        // left end of the same area.
        EXPECT_NEAR(got.GetBasePoint().x, texts ? -3 : -3 - width, 1e-9);
        EXPECT_NEAR(got.GetBasePoint().y, 1, 1e-12);
    }
}

TEST_F(MirrorTest, ThePlaneIsVerticalInTheUserCoordinateSystem)
{
    // A UCS standing up along world X: its Z axis is world -Y, so the plane through the line x = 0 of the UCS
    // holds world Y, and mirrors world X.
    const krt::geom::CRightRefSys front({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    CEntLine* line = AddNew<CEntLine>();
    line->SetLine({3, 4, 5}, {6, 7, 8});
    // Both points have world x = 0 and y = 0, so they would not fix a plane standing along world
    // Z. In the front UCS they are (0,0) and (0,10), a proper line.
    Mirror(*line, {0, 0, 0}, {0, 0, 10}, true, front);
    EXPECT_NEAR(line->GetStartPnt().dist({-3, 4, 5}), 0, 1e-12);
    EXPECT_NEAR(line->GetEndPnt().dist({-6, 7, 8}), 0, 1e-12);

    VECTOR_3D dir;
    GetRefSysDirAtAngle(dir, krt::geom::CRefSys(), kPi / 2);
    EXPECT_NEAR(dir.dist({0, 1, 0}), 0, 1e-15);
}

} // namespace
} // namespace qor::test
