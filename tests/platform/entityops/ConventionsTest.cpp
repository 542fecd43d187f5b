// What each kind's conventions make of mirrors and distortions, and what a transform announces.
#include "EntityOpsFixture.h"

#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntText.h"

#include <string>

namespace qor::test {
namespace {

using krt::geom::kPi;
using krt::geom::Matrix44;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// The mirror in the vertical line x = axis, as the matrix visitor takes it.
Matrix44 MirrorX(double axis)
{
    Matrix44 m = Matrix44::Scaling(-1, 1, 1);
    // Points are row vectors multiplied from the left, so the translation stands in the last row:
    // x becomes 2 * axis - x. With axis 10, x = 12 goes to 8, and 10 stays where it is.
    m.m[3][0] = 2 * axis;
    return m;
}

// The same for the horizontal line y = axis: y becomes 2 * axis - y and x is kept.
Matrix44 MirrorY(double axis)
{
    Matrix44 m = Matrix44::Scaling(1, -1, 1);
    m.m[3][1] = 2 * axis;
    return m;
}

// Writes down the notices in the order they arrive, so that a test can compare the whole sequence
// and not just a count. It is registered by address and lives on the test's stack, so each test
// unregisters it before it goes out of scope.
struct Notices : CQuorSourceEvent::ISyncMessage
{
    std::vector<std::string> heard;
    void OnAddedEnt(CEnt*) override { heard.emplace_back("added"); }
    void OnModifyingEnt(CEnt*) override { heard.emplace_back("modifying"); }
    void OnModifiedEnt(CEnt*) override { heard.emplace_back("modified"); }
    void OnRemovedEnt(CEnt*, CEnt*) override { heard.emplace_back("removed"); }
};

} // namespace

using ConventionsTest = EntityOpsTest;

// The mirror sends the direction a to pi - a and reverses the sense of travel. To run
// counter-clockwise again the arc has to swap its ends: 0.3 to 1.2 becomes pi - 1.2 to pi - 0.3.
// The centre lies on the axis and so stays in place.
TEST_F(ConventionsTest, MirroredArcKeepsItsPlaneAndRunsCounterClockwise)
{
    CEntArc* arc = AddNew<CEntArc>();
    arc->SetArc(At(0, 0), 2.0, 0.3, 1.2);
    CEntRotateVisitor mirror(nullptr, MirrorX(kEast), 1.0);
    arc->Accept(mirror);

    // The mirror shows up in the angles alone; the extrusion must not flip to -Z to express it.
    EXPECT_EQ(arc->GetExtrusion(), VECTOR_3D::VctZAxis);
    EXPECT_NEAR(arc->GetCenter().x, kEast, 1e-9);
    EXPECT_DOUBLE_EQ(arc->GetRadius(), 2.0);
    EXPECT_NEAR(arc->GetStartAngle(), kPi - 1.2, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), kPi - 0.3, 1e-12);
}

// A mirrored text keeps its rotation, justification and oblique angle, and a flag alone carries
// the mirror. The corners of its box then prove that these values together still describe the
// mirror image.
TEST_F(ConventionsTest, MirroredTextReadsAsTheMirrorImageWithItsJustificationAndOblique)
{
    struct Case
    {
        const char* name;
        Matrix44 mirror;
        std::uint16_t flags;
    };
    // Both axes lie 10 away from the origin of At, so the text also has to move and not only turn
    // over in place.
    const Case cases[] = {
        {"vertical axis", MirrorX(kEast + 10), textflag::Backward},
        {"horizontal axis", MirrorY(kNorth + 10), textflag::UpsideDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEntText* text = AddNew<CEntText>();
        text->SetText(TEXT_3D(CTextContext("A1", 2.0, 0.25), nullptr, At(1, 1), TextJust::TopRight, 0));
        double x0[4];
        double y0[4];
        // Read before Accept, which changes the text in place.
        text->GetText().GetExtremes(x0, y0);

        CEntRotateVisitor mirror(nullptr, c.mirror, 1.0);
        text->Accept(mirror);
        const TEXT_3D& t = text->GetText();
        EXPECT_EQ(t.GetFlags(), c.flags);
        EXPECT_EQ(t.GetJust(), TextJust::TopRight);
        EXPECT_DOUBLE_EQ(t.Context().GetOblique(), 0.25);
        EXPECT_NEAR(t.Context().GetRotate(), 0.0, 1e-12);
        // Every corner of the box is the mirror image of a corner of the former box.
        double x1[4];
        double y1[4];
        t.GetExtremes(x1, y1);
        // Corner i is compared with corner i, so the order in which GetExtremes lists the corners
        // has to follow the mirrored writing as well.
        for (int i = 0; i < 4; ++i) {
            const PNT_3D image = mirror.GetMap().Point({x0[i], y0[i], 0.0});
            EXPECT_NEAR(x1[i], image.x, 1e-9);
            EXPECT_NEAR(y1[i], image.y, 1e-9);
        }
    }
}

// Mirroring x after a turn by r equals a turn by pi - r after mirroring y. That is why rotation
// 0.4 becomes pi - 0.4 and scaleY changes sign, from 1.5 to -1.5, while scaleX and the extrusion
// stay.
TEST_F(ConventionsTest, MirroredInsertIsTheMirrorImageOfItsBlock)
{
    // The base point is off the origin, so a mirror that forgot to take it into account would
    // shift the result.
    CBlock* block = NewBlock("PALO", {1, 0, 0});
    krt::Ref<CEntLine> line = Make<CEntLine>();
    line->SetLine({1, 0, 0}, {4, 1, 0});
    block->AddEnt(line.get());
    krt::Ref<CEntArc> arc = Make<CEntArc>();
    arc->SetArc({2, 2, 0}, 1.0, 0.5, 2.0);
    block->AddEnt(arc.get());

    CEntInsert* insert = AddNew<CEntInsert>();
    TInsertPlacement placement;
    placement.insertPnt = At(5, 5);
    placement.scaleX = 2.0;
    placement.scaleY = 1.5;
    placement.rotation = 0.4;
    // A second column checks that the direction of the array is mirrored together with the block.
    placement.columns = 2;
    placement.columnSpacing = 10;
    insert->SetInsert(block, placement);
    // Taken before the mirror; the same points are later sent through the visitor's own map and
    // compared with the new decomposition.
    const std::vector<PNT_3D> before = Decompose(*insert);

    CEntRotateVisitor mirror(nullptr, MirrorX(kEast), 1.0);
    insert->Accept(mirror);
    EXPECT_EQ(mirror.GetNoRefused(), 0u);
    EXPECT_EQ(insert->GetExtrusion(), VECTOR_3D::VctZAxis);
    EXPECT_DOUBLE_EQ(insert->GetPlacementValues().scaleX, 2.0);
    EXPECT_DOUBLE_EQ(insert->GetPlacementValues().scaleY, -1.5);
    EXPECT_NEAR(insert->GetPlacementValues().rotation, kPi - 0.4, 1e-12);

    std::vector<PNT_3D> mirrored;
    for (const PNT_3D& p : before)
        mirrored.push_back(mirror.GetMap().Point(p));
    EXPECT_LE(Deviation(Decompose(*insert), mirrored), 1e-8);
}

// A circle stretched along one axis would no longer be a circle, so the visitor counts a refusal
// and leaves it as it was. A line accepts any affine map, so the same visitor, used on both, ends
// with one refusal and not two.
TEST_F(ConventionsTest, ShapesThatCannotBeDistortedAreRefusedAndLeftAlone)
{
    CEntCircle* circle = AddNew<CEntCircle>();
    circle->SetCircle(At(0, 0), 1.0);
    CEntImage* image = AddNew<CEntImage>();
    image->SetImageInfo(CRasterImage::Create("rilievo.png", 10, 10).get(), {At(0, 0), 1.0, 1.0, 0.0});
    CEntLine* line = AddNew<CEntLine>();
    line->SetLine(At(0, 0), At(1, 1));
    // Whole copies are kept, so that IsEqualTo would also notice a change made before the refusal.
    const krt::Ref<CEnt> circleBefore = circle->Clone();
    const krt::Ref<CEnt> imageBefore = image->Clone();

    CEntRotateVisitor stretch(nullptr, Matrix44::Scaling(2, 1, 1), 1.0);
    circle->Accept(stretch);
    line->Accept(stretch);
    // A turn about X keeps all lengths, yet it takes the image out of its horizontal plane, and
    // that is enough for a refusal.
    CEntRotateVisitor tilt(nullptr, Matrix44::RotationX(0.5), 1.0);
    image->Accept(tilt);

    EXPECT_EQ(stretch.GetNoRefused(), 1u);
    EXPECT_EQ(tilt.GetNoRefused(), 1u);
    EXPECT_TRUE(circle->IsEqualTo(*circleBefore));
    EXPECT_TRUE(image->IsEqualTo(*imageBefore));
    // The scaling is about the world origin, not about At(0, 0), so the whole map coordinate
    // doubles.
    EXPECT_DOUBLE_EQ(line->GetEndPnt().x, 2 * (kEast + 1));
}

// The axes of a stretched ellipse are not the images of the former axes when it stands at an
// angle, as here at 0.3. The test therefore compares no radii: it checks the ends and the sampled
// points against the map.
TEST_F(ConventionsTest, StretchedEllipseIsTheEllipseThroughTheImagesOfItsPoints)
{
    // Gives the point at parameter t: first along the ellipse's own axes, then turned by its
    // rotation and moved to its centre. At t = 0 this is the end of radius1. The parameter is not
    // the angle seen from the centre, unless the radii are equal.
    const auto pointAt = [](const CEntEllipse::Values& e, double t) {
        const double c = std::cos(e.rotation);
        const double s = std::sin(e.rotation);
        return PNT_3D(e.center.x + e.radius1 * std::cos(t) * c - e.radius2 * std::sin(t) * s,
                      e.center.y + e.radius1 * std::cos(t) * s + e.radius2 * std::sin(t) * c, e.center.z);
    };
    for (double stretch : {2.0, -2.0}) {
        SCOPED_TRACE(stretch);
        CEntEllipse* ellipse = AddNew<CEntEllipse>();
        const CEntEllipse::Values before{At(3, 4, 1), 4.0, 2.0, 0.3, 0.5, 4.0};
        ellipse->SetEllipse(before);
        // The product applies from left to right: to the origin, stretch, and back. A point at
        // kEast + 3 goes to kEast + 6 with 2.0 and to kEast - 6 with -2.0.
        const Matrix44 about = Matrix44::Translation({-kEast, -kNorth, 0}) * Matrix44::Scaling(stretch, 1, 1) *
                               Matrix44::Translation({kEast, kNorth, 0});
        CEntRotateVisitor visitor(nullptr, about, 1.0);
        ellipse->Accept(visitor);
        // A refusal would leave the former ellipse in place and make the checks below meaningless.
        ASSERT_EQ(visitor.GetNoRefused(), 0u);
        const CEntEllipse::Values& after = ellipse->GetEllipse();
        // The ends are the images of the former ends (swapped by a mirror, to run counter-clockwise), and
        // every sample lies on the former ellipse.
        const bool mirrored = stretch < 0.0;
        for (const auto& [was, is] : {std::pair{before.startParam, mirrored ? after.endParam : after.startParam},
                                      std::pair{before.endParam, mirrored ? after.startParam : after.endParam}}) {
            const PNT_3D image = visitor.GetMap().Point(pointAt(before, was));
            EXPECT_NEAR(pointAt(after, is).x, image.x, 1e-8);
            EXPECT_NEAR(pointAt(after, is).y, image.y, 1e-8);
        }
        // Each sample goes back through the inverse map and is turned by minus the former rotation
        // into the former axes. There x * x / 16 + y * y / 4 must be 1, as the radii were 4 and 2.
        const CAffineMap back = visitor.GetMap().Inverse();
        for (const PNT_3D& q : Decompose(*ellipse)) {
            const VECTOR_3D d = back.Point(q) - before.center;
            const double x = d.x * std::cos(before.rotation) + d.y * std::sin(before.rotation);
            const double y = -d.x * std::sin(before.rotation) + d.y * std::cos(before.rotation);
            EXPECT_NEAR(x * x / 16.0 + y * y / 4.0, 1.0, 1e-9);
        }
        // And the inverse map gives the ellipse back.
        const std::vector<PNT_3D> samples = Decompose(*ellipse);
        CEntRotateVisitor inverse(nullptr, *about.Inverse(), 1.0);
        ellipse->Accept(inverse);
        // Stretches once more, so that the comparison is between two stretched ellipses: the one
        // sampled above and the one that went back and forth.
        ellipse->Accept(visitor);
        EXPECT_LE(Deviation(Decompose(*ellipse), samples), 1e-8);
    }
}

// A factor of -2 doubles sizes and turns the plan by pi. The centre, 2 east of the base, goes 4
// west of it, the height 1 becomes 2 and not -2, and the radius stays positive. Both angles grow
// by pi without being swapped, since a half turn is no mirror.
TEST_F(ConventionsTest, NegativeScaleTurnsThePlanHalfRound)
{
    CEntArc* arc = AddNew<CEntArc>();
    arc->SetArc(At(2, 0, 1), 1.0, 0.0, 1.0);
    CEntScaleVisitor scale(nullptr, At(0, 0), -2.0);
    arc->Accept(scale);
    EXPECT_EQ(arc->GetExtrusion(), VECTOR_3D::VctZAxis);
    EXPECT_NEAR(arc->GetCenter().x, kEast - 4, 1e-9);
    EXPECT_DOUBLE_EQ(arc->GetCenter().z, 2.0);
    EXPECT_DOUBLE_EQ(arc->GetRadius(), 2.0);
    EXPECT_NEAR(arc->GetStartAngle(), kPi, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), kPi + 1.0, 1e-12);
}

// Each transform touches several values of an entity, but listeners must hear exactly one
// "modifying" followed by one "modified", whatever the kind of entity.
TEST_F(ConventionsTest, ATransformIsOneAnnouncedChangeOfEachEntity)
{
    CEntPolyline2D* polyline = AddNew<CEntPolyline2D>();
    polyline->SetCtrlPnts({CVertex2D::Create(At(0, 0).xy(), 0.5, 1, 1), CVertex2D::Create(At(5, 0).xy())});
    polyline->SetElevation(2.0);
    polyline->SetConstantWidth(0.5);
    CEntText* text = AddNew<CEntText>();
    text->SetText(TEXT_3D(CTextContext("B", 1.0), nullptr, At(0, 0)));
    CEntInsert* insert = AddNew<CEntInsert>();
    insert->SetInsert(NewBlock("VUOTO"), {At(1, 1), 1, 1, 1, 0, 1, 1, 0, 0});

    Notices notices;
    data->GetSourceEvent()->RegisterSyncListener(&notices);
    CEntScaleVisitor scale(nullptr, At(1, 2, 3), 2.0);
    for (CEnt* ent : std::vector<CEnt*>{polyline, text, insert}) {
        // Cleared for each entity, so that a pair missing from one cannot be made up by another.
        notices.heard.clear();
        ent->Accept(scale);
        EXPECT_EQ(notices.heard, (std::vector<std::string>{"modifying", "modified"})) << ent->GetTypeCode();
    }
    data->GetSourceEvent()->UnregisterSyncListener(&notices);
    // Heights scale about the base point too: 3 + 2 * (2 - 3) = 1.
    EXPECT_DOUBLE_EQ(polyline->GetElevation(), 1.0);
    EXPECT_DOUBLE_EQ(polyline->GetConstantWidth(), 1.0);
    // The vertex keeps its own width of 1 beside the constant width of 0.5, and both double.
    EXPECT_DOUBLE_EQ(polyline->GetCtrlPnt(0).startWidth, 2.0);
}

// The hatch has no boundary to transform, so its lines come from the pattern block alone, and the
// move has to reach them there.
TEST_F(ConventionsTest, AHatchWithoutBoundariesMovesItsPatternAndItsMementoBringsItBack)
{
    krt::Ref<CBlock> block = CBlock::Create("*H3", {}, 1, data.get(), true);
    krt::Ref<CEntLine> line = Make<CEntLine>();
    line->SetLine(At(0, 0), At(6, 2));
    block->AddEnt(line.get());
    krt::Ref<CEntHatch> hatch = CreateEntHatch(data.get(), block.get(), CHatchType("LINEE", {}), 1.0, 0.0, 0.0, {});
    drawing->GetEntTable().Add(hatch.get());
    const std::vector<PNT_3D> before = Decompose(*hatch);
    // Must be taken before the move, as it holds the state that is restored at the end.
    const krt::Ref<krt::IMemento> memento = hatch->CreateMemento();

    Notices notices;
    data->GetSourceEvent()->RegisterSyncListener(&notices);
    CEntMoveVisitor move({10, -4, 0});
    hatch->Accept(move);
    data->GetSourceEvent()->UnregisterSyncListener(&notices);
    EXPECT_EQ(notices.heard, (std::vector<std::string>{"modifying", "modified"}));
    ASSERT_EQ(Decompose(*hatch).size(), before.size());
    // The line from At(0, 0) to At(6, 2) moves by (10, -4), which gives At(10, -4) and At(16, -2).
    EXPECT_LE(Deviation(Decompose(*hatch), {At(10, -4), At(16, -2)}), 1e-9);
    EXPECT_TRUE(hatch->HasChanged(*memento));

    hatch->SetMemento(*memento);
    // No tolerance here: the memento brings back the very same coordinates, which a move by the
    // opposite vector could not guarantee in floating point.
    EXPECT_EQ(Deviation(Decompose(*hatch), before), 0.0);
}

} // namespace qor::test
