#include "TextDrafting.h"

#include "commands/text/COperationHatchFill.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/ViewApi.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "support/KeptLists.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using krt::geom::PNT_3D;
using qor::test::TextDrafting;
using testing::IsEmpty;
using testing::SizeIs;

class HatchFill : public TextDrafting
{
protected:
    void SetUp() override
    {
        TextDrafting::SetUp();
        OnDialog(CDlgEditHatch::kFullTemplate, [this](krt::GDlg& dialog, int) {
            if (!scale.empty())
                SetText(dialog, CDlgEditHatch::kScale, scale.c_str());
            return krt::id::Ok;
        });
    }
    std::vector<const qor::CEntHatch*> Hatches() const
    {
        std::vector<const qor::CEntHatch*> found;
        for (const qor::CEnt* ent : Entities())
            if (const auto* hatch = dynamic_cast<const qor::CEntHatch*>(ent))
                found.push_back(hatch);
        return found;
    }
    // A closed 2D polyline of the corners, the first side bulged by `bulge`.
    qor::CEntPolyline2D& Outline(const std::vector<krt::geom::PNT_2D>& corners, double bulge)
    {
        auto* polyline = qor::test::AddNewEnt<qor::CEntPolyline2D>(*Doc().GetData(), *Table().GetDrawing());
        std::vector<qor::CVertex2D> vertices;
        for (std::size_t i = 0; i < corners.size(); ++i)
            vertices.push_back(qor::CVertex2D::Create(corners[i], i == 0 ? bulge : 0.0));
        polyline->SetCtrlPnts(vertices);
        polyline->Close(true);
        return *polyline;
    }

    std::string scale;
};

TEST_F(HatchFill, ThreeCirclesGiveThreeHatchesAndThreeUndoSteps)
{
    Type("_circle 5,5 2 ");
    Type("_circle 15,5 2 ");
    Type("_circle 25,5 2 ");
    Type("_line 0,15 30,15 ⏎");
    Type("_bhatch⏎");
    Click({1, 1, 0});
    Click({32, 20, 0}); // the line too, which the filter leaves out
    Enter();
    const auto hatches = Hatches();
    ASSERT_THAT(hatches, SizeIs(3));
    EXPECT_EQ(hatches[1]->GetBdrys().GetNoBdrys(), 1u);
    EXPECT_EQ(opened[CDlgEditHatch::kFullTemplate], 1);
    EXPECT_EQ(GetNoSelectedEnts(Doc()), 0u);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Undo());
    EXPECT_THAT(Hatches(), IsEmpty());
    EXPECT_THAT(Entities(), SizeIs(4));
}

TEST_F(HatchFill, TheFilterTakesClosedOutlinesOnly)
{
    struct Case
    {
        const char* what;
        bool closed;
        std::vector<PNT_3D> vertices;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{
             {"closed", true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true},
             {"ends meet", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, true},
             {"ends meet, too short", false, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, false},
             {"open", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false},
         }) {
        auto polyline = qor::test::MakeEnt<qor::CEntPolyline2D>(*Doc().GetData());
        std::vector<qor::CVertex2D> vertices;
        for (const PNT_3D& v : c.vertices)
            vertices.push_back(qor::CVertex2D::Create({v.x, v.y}));
        polyline->SetCtrlPnts(vertices);
        polyline->Close(c.closed);
        EXPECT_EQ(COperationHatchFilterStrategy::IsClosedOutline(*polyline), c.accepted) << c.what;
    }
    EXPECT_FALSE(COperationHatchFilterStrategy::IsClosedOutline(*qor::test::MakeEnt<qor::CEntLine>(*Doc().GetData())));
}

TEST_F(HatchFill, AnArcOfAPolylineIsFollowedWithItsPoints)
{
    // The first side from (0, 0) to (10, 0) is a half circle turning clockwise (bulge -1), above it about (5, 0).
    Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -1.0);
    Type("_bhatch⏎");
    Click({-1, -1, 0});
    Click({12, 12, 0});
    Enter();
    const auto hatches = Hatches();
    ASSERT_THAT(hatches, SizeIs(1));
    const qor::CHatchBdryCollection& boundary = hatches[0]->GetBdrys();
    ASSERT_EQ(boundary.GetNoBdrys(), 1u);
    // 65 points along the arc with its end, then the other two corners.
    ASSERT_EQ(boundary.GetNoPnts(0), 64u + 3u);
    for (std::uint32_t i = 0; i < 64; ++i) {
        const krt::geom::PNT_2D p = boundary.GetPnt(0, i);
        EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5, 1e-9);
        EXPECT_GE(p.y, -1e-9);
    }
    EXPECT_EQ(boundary.GetPnt(0, 64), (krt::geom::PNT_2D{10, 0}));
}

TEST_F(HatchFill, AnArcThatClosesThePolylineIsFollowedToo)
{
    // Two half circles, the second from the last vertex back to the first: the whole disc about (20, 15).
    auto* ring = qor::test::AddNewEnt<qor::CEntPolyline2D>(*Doc().GetData(), *Table().GetDrawing());
    ring->SetCtrlPnts({qor::CVertex2D::Create({15, 15}, 1.0), qor::CVertex2D::Create({25, 15}, 1.0)});
    ring->Close(true);
    Type("_bhatch⏎");
    Click({13, 8, 0});
    Click({27, 22, 0});
    Enter();
    const auto hatches = Hatches();
    ASSERT_THAT(hatches, SizeIs(1));
    const qor::CHatchBdryCollection& boundary = hatches[0]->GetBdrys();
    ASSERT_EQ(boundary.GetNoBdrys(), 1u);
    // Each half circle gives its start and the 63 points inside it; the boundary closes on its own.
    ASSERT_EQ(boundary.GetNoPnts(0), 2u * 64u);
    double low = 15;
    double high = 15;
    for (std::uint32_t i = 0; i < boundary.GetNoPnts(0); ++i) {
        const krt::geom::PNT_2D p = boundary.GetPnt(0, i);
        EXPECT_NEAR(std::hypot(p.x - 20, p.y - 15), 5, 1e-9) << i;
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_NEAR(low, 10, 1e-2);
    EXPECT_NEAR(high, 20, 1e-2);
}

TEST_F(HatchFill, HatchEditRecordsOnlyAChange)
{
    Type("_circle 10,10 4 ");
    Type("_bhatch⏎");
    Click({5, 5, 0});
    Click({15, 15, 0});
    Enter();
    ASSERT_THAT(Hatches(), SizeIs(1));
    const std::size_t steps = Transactions().GetNoUndo();

    Type("_hatchedit⏎");
    Click({10, 10, 0}); // on a line of the pattern
    EXPECT_EQ(opened[CDlgEditHatch::kFullTemplate], 2);
    EXPECT_EQ(Transactions().GetNoUndo(), steps);

    scale = "3";
    Type("_hatchedit⏎");
    Click({8, 12, 0}); // another line, far enough not to make a double click
    EXPECT_EQ(opened[CDlgEditHatch::kFullTemplate], 3);
    ASSERT_THAT(Hatches(), SizeIs(1));
    EXPECT_EQ(Hatches()[0]->GetScale(), 3.0);
    EXPECT_EQ(Transactions().GetNoUndo(), steps + 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Hatches()[0]->GetScale(), 1.0);
}

// A redo rebuilds the hatch's pattern in place while the view's lists wait for a rebuild (the view was zoomed
// out far enough to move their local origin, and the paint has not come yet): the lists must keep nothing of
// the old pattern's entities, which are gone and which a change of shade mode would read before that paint.
TEST_F(HatchFill, ListsWaitingForARebuildKeepNothingOfAPatternRebuiltInPlace)
{
    Type("_circle 10,10 4 ");
    Type("_bhatch⏎");
    Click({5, 5, 0});
    Click({15, 15, 0});
    Enter();
    ASSERT_THAT(Hatches(), SizeIs(1));
    scale = "3";
    Type("_hatchedit⏎");
    Click({10, 10, 0});
    ASSERT_EQ(Hatches()[0]->GetScale(), 3.0);
    ASSERT_TRUE(Undo());
    qor::test::ViewPicture(View());
    ASSERT_TRUE(qor::test::ListsHoldTheModel(View(), Entities()));

    SetViewWindowRect(View(), krt::geom::RECT_2D(-40000, -30000, 40000, 30000));
    ASSERT_FALSE(View().GetDisplayListManager()->IsValid());
    ASSERT_TRUE(Transactions().Redo()); // no events processed: the paint has not come yet
    ASSERT_EQ(Hatches()[0]->GetScale(), 3.0);
    ASSERT_TRUE(qor::test::ListsHoldTheModel(View(), Entities()));

    SetViewShadeMode(View(), 3);
    EXPECT_TRUE(qor::test::ListsHoldTheModel(View(), Entities()));
    qor::test::ViewPicture(View());
    const std::vector<qor::test::TDisplayRow> kept = qor::test::DisplayRows(View());
    EXPECT_TRUE(qor::test::ListsHoldTheModel(View(), Entities()));
    EXPECT_EQ(kept, qor::test::Regenerated(View()).first);
}

} // namespace
