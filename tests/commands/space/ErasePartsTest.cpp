// Erasing points of a cloud and triangles of a triangulation: single picks within the click's tolerance, windows,
// Enter that deletes, Esc that leaves all as it was, and a command given nothing to work on.
#include "commands/space/cloud/ErasePartsCommands.h"
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "operations/base/IOperation.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntTris.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace {

using krt::geom::PNT_3D;

class EraseParts : public qor::test::Drafting
{
protected:
    // A cloud of the points (the view shows 10 pixels a unit).
    qor::CEntPntCld& AddCloud(const std::vector<PNT_3D>& points)
    {
        const krt::Ref<krt::CPntCld> cloud = krt::MakeRef<krt::CPntCld>(points.front());
        for (const PNT_3D& p : points)
            cloud->AddPnt(p);
        cloud->ComputeTree();
        const krt::Ref<qor::CEntPntCld> ent = CreateEntPntCld(Doc(), cloud.get());
        Table().Add(ent.get(), true);
        return *ent;
    }
    // A triangulation of the triangles, three points each.
    qor::CEntTris& AddTris(const std::vector<std::array<PNT_3D, 3>>& triangles)
    {
        qor::CTris tris;
        for (const auto& t : triangles)
            tris.AddTriangle(tris.AddVertex(t[0]), tris.AddVertex(t[1]), tris.AddVertex(t[2]));
        const krt::Ref<qor::CEntTris> ent = CreateEntTris(Doc(), &tris);
        Table().Add(ent.get(), true);
        return *ent;
    }
    void Start(long number, qor::CEnt* object) { Doc().execute(number, reinterpret_cast<std::int64_t>(object), -1); }
    short PhysicalState() const { return Doc().GetActiveOperation()->GetPhysicalState(); }
    static std::vector<std::uint32_t> Live(const qor::CEntPntCld& ent)
    {
        std::vector<std::uint32_t> live;
        for (std::uint32_t i = 0; i < ent.GetPntCld()->GetNumPnts(); ++i)
            if (!ent.GetPntCld()->IsPntDeleted(i))
                live.push_back(i);
        return live;
    }
    static std::vector<std::uint32_t> Flagged(const qor::CEntTris& ent, bool deleted)
    {
        std::vector<std::uint32_t> flagged;
        for (std::uint32_t i = 0; i < ent.GetTris().GetNoTriangles(); ++i) {
            const qor::CTris::Triangle& t = ent.GetTris().GetTriangle(i);
            if (deleted ? t.deleted : t.selected)
                flagged.push_back(i);
        }
        return flagged;
    }
};

TEST_F(EraseParts, ClickPicksTheNearestPointWithinSixPixelsAndEnterDeletesIt)
{
    qor::CEntPntCld& cloud = AddCloud({{10, 10, 0}, {10.3, 10, 0}, {30, 20, 0}});
    const std::size_t steps = Transactions().GetNoUndo();
    Start(COperationErasePntCld::kNumber, &cloud);
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    Click({10.25, 10.05, 0}); // half a pixel from the second point
    EXPECT_EQ(PhysicalState(), 1);
    EXPECT_TRUE(cloud.GetPntCld()->IsPntSelected(1));
    EXPECT_EQ(cloud.GetPntCld()->GetNumSelPnts(), 1u);
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_THAT(Live(cloud), testing::ElementsAre(0u, 2u));
    EXPECT_EQ(Transactions().GetNoUndo(), steps);
}

TEST_F(EraseParts, WithTheDynamicInputOnTheRightButtonDeletes)
{
    CSystemVars::GetInstance().SetDynamicInput(true);
    QCoreApplication::processEvents();
    qor::CEntPntCld& cloud = AddCloud({{10, 10, 0}, {20, 10, 0}, {30, 10, 0}});
    Start(COperationErasePntCld::kNumber, &cloud);
    Click({20, 10, 0});
    RightClick({25, 15, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(cloud.GetPntCld()->GetNumLivePnts(), 2u);
    CSystemVars::GetInstance().SetDynamicInput(false);
}

// The host's first start has the dynamic input on: Enter there ends the picking and deletes, as on the command
// line, also when the parts were picked by a window beside them; a typed value is no answer.
class ErasePartsWithDynamicInput : public EraseParts
{
protected:
    ErasePartsWithDynamicInput() { dynamicInputAtStart = true; }
};

TEST_F(ErasePartsWithDynamicInput, EnterDeletesWhatWasPicked)
{
    qor::CEntPntCld& cloud = AddCloud({{10, 10, 0}, {20, 10, 0}, {30, 10, 0}});
    Start(COperationErasePntCld::kNumber, &cloud);
    Click({20, 10, 0});
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault()) << History();
    EXPECT_THAT(Live(cloud), testing::ElementsAre(0u, 2u));
    EXPECT_THAT(History(), testing::Not(testing::HasSubstr("0.000")));

    qor::CEntTris& tris = AddTris({{PNT_3D{2, 2, 0}, PNT_3D{6, 2, 0}, PNT_3D{2, 6, 0}},
                                   {PNT_3D{20, 20, 0}, PNT_3D{30, 20, 0}, PNT_3D{20, 28, 0}}});
    Start(COperationEraseTri::kNumber, &tris);
    Type("5⏎"); // no value is asked: refused, nothing deleted
    EXPECT_FALSE(Doc().isCurOpDefault());
    Click({18, 18, 0}); // a window over the second triangle's corner
    Click({21, 21, 0});
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault()) << History();
    EXPECT_THAT(Flagged(tris, true), testing::ElementsAre(1u));
}

TEST_F(EraseParts, PickedPointsShowInTheSelectedColourWhileTheCommandRuns)
{
    qor::CEntPntCld& cloud = AddCloud({{10, 10, 0}, {20, 10, 0}});
    const QRgb selected = GetClrEntSelected(Doc()).ToRgb();
    auto shown = [&](const PNT_3D& p) {
        View().UpdateWindow();
        const QPoint at = Pixel(p);
        return View().Surface().Front().pixel(at.x(), at.y()) == selected;
    };
    Start(COperationErasePntCld::kNumber, &cloud);
    Click({20, 10, 0});
    EXPECT_TRUE(shown({20, 10, 0}));
    EXPECT_FALSE(shown({10, 10, 0}));
    Esc();
    EXPECT_FALSE(shown({20, 10, 0}));
}

TEST_F(EraseParts, InsideTheCloudAClickBesideThePointsStartsAWindow)
{
    // A grid of points two units (twenty pixels) apart: every click falls inside the cloud's box.
    std::vector<PNT_3D> grid;
    for (int y = 0; y <= 20; y += 2)
        for (int x = 0; x <= 20; x += 2)
            grid.push_back({static_cast<double>(x), static_cast<double>(y), 0});
    qor::CEntPntCld& cloud = AddCloud(grid);
    auto at = [&](double x, double y) {
        for (std::uint32_t i = 0; i < cloud.GetPntCld()->GetNumPnts(); ++i)
            if (cloud.GetPntCld()->GetPnt(i) == PNT_3D{x, y, 0})
                return i;
        return UINT32_MAX;
    };
    Start(COperationErasePntCld::kNumber, &cloud);
    for (int round = 0; round < 2; ++round) { // before and after the cloud's entity is picked itself
        Click({5, 5, 0});
        EXPECT_EQ(PhysicalState(), 2) << round;
        Click({round == 0 ? 9.0 : 13.0, 9, 0});
        EXPECT_EQ(PhysicalState(), 1) << round;
    }
    EXPECT_EQ(cloud.GetPntCld()->GetNumSelPnts(), 8u); // x 6 to 12, y 6 and 8: a window never unpicks
    EXPECT_TRUE(cloud.GetPntCld()->IsPntSelected(at(6, 6)));
    EXPECT_TRUE(cloud.GetPntCld()->IsPntSelected(at(12, 8)));
    Click({14.2, 14, 0}); // a point within reach: a single pick
    EXPECT_EQ(PhysicalState(), 1);
    EXPECT_TRUE(cloud.GetPntCld()->IsPntSelected(at(14, 14)));
    Esc();
}

TEST_F(EraseParts, ZoomExtentsShowsCloudsAndTriangulations)
{
    AddCloud({{1000, 5'000'000, 0}, {1010, 5'000'020, 3}});
    AddTris({{PNT_3D{-500, -40, 0}, PNT_3D{-490, -40, 0}, PNT_3D{-500, -30, 0}}});
    Type("_zoomex⏎");
    const krt::geom::RECT_2D window = View().GetWndVpt()->GetWindowRect();
    EXPECT_LE(window.xmin, -500);
    EXPECT_GE(window.xmax, 1010);
    EXPECT_LE(window.ymin, -40);
    EXPECT_GE(window.ymax, 5'000'020);
}

TEST_F(EraseParts, SevenPixelsBesideStartsAWindowThatTakesWhatLiesStrictlyInside)
{
    qor::CEntPntCld& cloud = AddCloud({{10, 10, 0}, {12, 11, 0}, {14, 12, 0}, {30, 20, 0}});
    Start(COperationErasePntCld::kNumber, &cloud);
    Click({9.3, 9.5, 0});
    EXPECT_EQ(PhysicalState(), 2); // nothing within reach: the first corner of a window
    EXPECT_EQ(cloud.GetPntCld()->GetNumSelPnts(), 0u);
    Enter(); // a window waits: nothing is deleted
    EXPECT_EQ(PhysicalState(), 2);
    EXPECT_EQ(Live(cloud).size(), 4u);
    Click({14, 12.5, 0}); // the third point lies on the window's right edge
    EXPECT_EQ(PhysicalState(), 1);
    EXPECT_TRUE(cloud.GetPntCld()->IsPntSelected(0));
    EXPECT_TRUE(cloud.GetPntCld()->IsPntSelected(1));
    EXPECT_FALSE(cloud.GetPntCld()->IsPntSelected(2));
    EXPECT_FALSE(cloud.GetPntCld()->IsPntSelected(3));
    Esc();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Live(cloud).size(), 4u);
    EXPECT_EQ(cloud.GetPntCld()->GetNumSelPnts(), 0u); // nothing stays picked
}

TEST_F(EraseParts, AnotherCommandDropsThePicksSoALaterRunDeletesNothingUnseen)
{
    qor::CEntPntCld& cloud = AddCloud({{10, 10, 0}, {20, 10, 0}, {30, 10, 0}});
    qor::CEntTris& tris = AddTris({{PNT_3D{40, 0, 0}, PNT_3D{50, 0, 0}, PNT_3D{40, 10, 0}}});
    Start(COperationErasePntCld::kNumber, &cloud);
    Click({20, 10, 0});
    ASSERT_EQ(cloud.GetPntCld()->GetNumSelPnts(), 1u);
    Start(COperationEraseTri::kNumber, &tris); // a command given from the menu replaces the running one
    EXPECT_EQ(cloud.GetPntCld()->GetNumSelPnts(), 0u);
    Click({42, 2, 0});
    ASSERT_THAT(Flagged(tris, false), testing::ElementsAre(0u));
    Start(COperationErasePntCld::kNumber, &cloud);
    EXPECT_THAT(Flagged(tris, false), testing::IsEmpty());
    Enter(); // nothing picked in this run: nothing goes
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Live(cloud).size(), 3u);
    EXPECT_THAT(Flagged(tris, true), testing::IsEmpty());
}

TEST_F(EraseParts, WithoutAnObjectTheCommandsEndAtOnce)
{
    for (const char* typed : {"_pntCldDelPnts⏎", "_delTri⏎"}) {
        Type(typed);
        Click({10, 10, 0});
        Enter();
        EXPECT_TRUE(Doc().isCurOpDefault()) << typed;
    }
    Start(COperationEraseTri::kNumber, nullptr);
    Click({5, 5, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
}

TEST_F(EraseParts, AClickTakesEveryTriangleUnderItAndAWindowThoseItTouches)
{
    qor::CEntTris& tris = AddTris({
        {PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}, PNT_3D{0, 10, 0}},     // 0: under the click
        {PNT_3D{1, 1, 5}, PNT_3D{8, 1, 5}, PNT_3D{1, 8, 5}},       // 1: over it, higher
        {PNT_3D{20, 20, 0}, PNT_3D{30, 20, 0}, PNT_3D{20, 28, 0}}, // 2: its corner in the window
        {PNT_3D{35, 2, 0}, PNT_3D{39, 2, 0}, PNT_3D{35, 6, 0}},    // 3: elsewhere
    });
    Start(COperationEraseTri::kNumber, &tris);
    Click({2, 2, 0});
    EXPECT_THAT(Flagged(tris, false), testing::ElementsAre(0u, 1u));
    EXPECT_EQ(PhysicalState(), 1);
    Click({18, 18, 0});
    Click({21, 21, 0});
    EXPECT_THAT(Flagged(tris, false), testing::ElementsAre(0u, 1u, 2u));
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_THAT(Flagged(tris, true), testing::ElementsAre(0u, 1u, 2u));
}

TEST_F(EraseParts, AClickAfterAnEmptyWindowIsASinglePick)
{
    qor::CEntTris& tris = AddTris({
        {PNT_3D{2, 2, 0}, PNT_3D{6, 2, 0}, PNT_3D{2, 6, 0}},       // 0: clicked
        {PNT_3D{12, 12, 0}, PNT_3D{16, 12, 0}, PNT_3D{12, 16, 0}}, // 1: between the click and the old corner
    });
    Start(COperationEraseTri::kNumber, &tris);
    Click({30, 28, 0});
    Click({32, 29, 0}); // a window over nothing
    EXPECT_EQ(PhysicalState(), 1);
    Click({3, 3, 0});
    EXPECT_THAT(Flagged(tris, false), testing::ElementsAre(0u));
    Esc();
    EXPECT_THAT(Flagged(tris, false), testing::IsEmpty());
    EXPECT_THAT(Flagged(tris, true), testing::IsEmpty());
}

} // namespace
