// Picking and snapping through a real view: the count of a multiple pick, a host's snap ranking that gives no
// strategy, and the tangent-tangent-radius snapper's choice of segments.
#include "commands/create/COperationTgTgCircle.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CLayer.h"
#include "select/pick/CEntSelector.h"
#include "select/pick/CEntWindowSelector.h"
#include "select/snap/ISnapperStrategy.h"
#include "select/snap/SnapKinds.h"
#include "support/Drafting.h"
#include "support/Matchers.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <gmock/gmock.h>

namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;
using testing::IsEmpty;

using PickAndSnap = qor::test::Drafting;

TEST_F(PickAndSnap, MultiplePickKeepsAtMostTheCountAskedNearestFirst)
{
    Type("_line⏎0,0⏎10,0⏎⏎_line⏎0,0.3⏎10,0.3⏎⏎");
    ASSERT_EQ(Entities().size(), 2u);
    qor::CEnt* const lower = Entities()[0];
    qor::CEnt* const upper = Entities()[1];
    const auto pick = [&](int maxCount) {
        std::vector<qor::CEnt*> hits;
        PickEntities(View(), {5, 0.2}, 0.5, 0.5, nullptr, qor::selUnlockedLayersOnly, true, maxCount, hits);
        return hits;
    };
    EXPECT_THAT(pick(0), IsEmpty());
    EXPECT_THAT(pick(1), ElementsAre(upper));
    EXPECT_THAT(pick(5), ElementsAre(upper, lower));
    // The selector behind it, asked for no entity at all.
    CMultiEntSelector selector(&View(), nullptr, qor::selUnlockedLayersOnly, true);
    std::vector<qor::CEnt*> none{lower};
    selector.Pick({5, 0.2}, 0.5, 0.5, 0, none);
    EXPECT_THAT(none, IsEmpty());
}

// Two lines under the pick point, the nearer one on a locked layer.
TEST_F(PickAndSnap, LayerLockModeChoosesWhatMayBeHit)
{
    Type("_line⏎0,0⏎10,0⏎⏎_line⏎0,0.3⏎10,0.3⏎⏎");
    qor::CEnt* const open = Entities()[0];
    qor::CEnt* const locked = Entities()[1];
    const krt::Ref<qor::CLayer> layer = qor::CLayer::Create("Bloccato");
    Doc().GetData()->GetDataTables().GetLayerTable().Add(layer.get());
    locked->SetLayer(layer.get());
    layer->SetLocked(true);
    const struct
    {
        qor::enumSelectLayersLockedStatus mode;
        std::vector<qor::CEnt*> hits;
    } cases[] = {
        {qor::selUnlockedLayersOnly, {open}},
        {qor::selLockedLayersOnly, {locked}},
        {qor::selAllLayers, {locked, open}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::vector<qor::CEnt*> hits;
        PickEntities(View(), {5, 0.2}, 0.5, 0.5, nullptr, c.mode, true, 5, hits);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(PickEntity(View(), {5, 0.2}, 0.5, 0.5, nullptr, c.mode, true), c.hits.front());
    }
}

// The window (0, 0)-(5, 5) at 10 pixels per unit: a line inside, one through its edge, one 1.5 pixels and one
// 3 pixels beyond its right side.
TEST_F(PickAndSnap, WindowAndCrossingSelectorsHandOutTheirEntitiesOnce)
{
    Type("_line⏎1,1⏎4,4⏎⏎_line⏎3,1⏎12,1⏎⏎_line⏎5.15,1⏎5.15,3⏎⏎_line⏎5.3,1⏎5.3,3⏎⏎");
    ASSERT_EQ(Entities().size(), 4u);
    const auto select = [&](bool crossing) {
        CEntWindowSelector selector(&View(), {0, 0, 5, 5}, crossing, nullptr, qor::selUnlockedLayersOnly, true);
        std::vector<qor::CEnt*> found;
        while (qor::CEnt* ent = selector.Select())
            found.push_back(ent);
        EXPECT_EQ(selector.Select(), nullptr); // and null again after the end
        return found;
    };
    EXPECT_THAT(select(false), ElementsAre(Entities()[0]));
    EXPECT_THAT(select(true), testing::UnorderedElementsAre(Entities()[0], Entities()[1], Entities()[2]));
}

// A survey sheet at easting 1,500,000 and northing 5,000,000: a crossing and an end point are snapped to
// exactly, and a window hands out what lies inside it, with or without crossing.
TEST_F(PickAndSnap, SnapsAndWindowsHoldAtMapCoordinates)
{
    constexpr double kE = 1'500'000;
    constexpr double kN = 5'000'000;
    SetViewWindowRect(View(), {kE, kN, kE + 40, kN + 30});
    Type("_line⏎1500005,5000010⏎1500015,5000010⏎⏎_line⏎1500010,5000005⏎1500010,5000015⏎⏎");
    ASSERT_EQ(Entities().size(), 2u);
    qor::CEnt* const across = Entities()[0];
    qor::CEnt* const upright = Entities()[1];

    Doc().SetOSnapper(true, SnapBit(SnapKind::EndPoint) | SnapBit(SnapKind::Intersection));
    Type("_line⏎");
    Click({kE + 10.2, kN + 10.1, 0});
    Click({kE + 15.1, kN + 9.9, 0});
    Type("⏎");
    ASSERT_EQ(Entities().size(), 3u);
    EXPECT_THAT(Entities().back(), qor::test::IsLine(PNT_3D(kE + 10, kN + 10, 0), PNT_3D(kE + 15, kN + 10, 0)));
    Doc().SetOSnapper(false, 0);

    const auto select = [&](bool crossing) {
        CEntWindowSelector selector(&View(), {kE + 4, kN + 9, kE + 16, kN + 11}, crossing, nullptr,
                                    qor::selUnlockedLayersOnly, true);
        std::vector<qor::CEnt*> found;
        while (qor::CEnt* ent = selector.Select())
            found.push_back(ent);
        return found;
    };
    EXPECT_THAT(select(false), testing::UnorderedElementsAre(across, Entities().back()));
    EXPECT_THAT(select(true), testing::UnorderedElementsAre(across, upright, Entities().back()));
}

// A host ranking that answers no strategy: the snap finds nothing, so a click that needs a snap is refused.
class NoStrategyFactory final : public ISnapperStrategyFactory
{
public:
    krt::Ref<ISnapperStrategy> CreateStrategy(CQUORView&, const krt::geom::PNT_2D&, double, double) override
    {
        ++asked;
        return {};
    }
    int asked = 0;
};

TEST_F(PickAndSnap, FactoryWithoutStrategyFindsNoSnap)
{
    Type("_line⏎0,0⏎10,0⏎⏎_line⏎10,0⏎10,10⏎⏎");
    const auto none = krt::Ref<NoStrategyFactory>::Adopt(new NoStrategyFactory);
    Doc().SetSnapperStrategyFactory(none.get());
    Doc().SetOSnapper(true, 0x1 | 0x4); // end points and intersections
    Type("_point⏎");
    Click({10.2, 0.1, 0});
    EXPECT_GT(none->asked, 0);
    EXPECT_EQ(Entities().size(), 2u);

    const auto ranking = CDefaultSnapperStrategyFactory::Create();
    Doc().SetSnapperStrategyFactory(ranking.get());
    Click({10.2, 0.1, 0});
    Esc();
    ASSERT_EQ(Entities().size(), 3u);
    const auto* point = dynamic_cast<const qor::CEntPnt*>(Entities()[2]);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetPnt(), (PNT_3D{10, 0, 0}));
}

class TangentTangentRadius : public qor::test::Drafting
{
protected:
    // The circle of radius 2 tangent to the segments clicked at a and b.
    void DrawCircle(const PNT_3D& a, const PNT_3D& b)
    {
        Doc().execute(COperationTgTgCircle::kNumber);
        Click(a);
        Click(b);
        Type("2⏎");
    }
    const qor::CEntCircle* Circle() const
    {
        for (qor::CEnt* ent : Entities())
            if (const auto* circle = dynamic_cast<const qor::CEntCircle*>(ent))
                return circle;
        return nullptr;
    }
};

// The second segment is picked in the projection the view has at that click, after a turn of the view.
TEST_F(TangentTangentRadius, SecondPickFollowsAViewTurnedBetweenTheClicks)
{
    Type("_line⏎0,0⏎20,0⏎⏎_line⏎0,0⏎0,20⏎⏎");
    const auto clickSeen = [&](const PNT_3D& world) {
        krt::geom::PNT_2D seen;
        ASSERT_TRUE(View().GetProjector()->to2D(world, seen));
        const krt::geom::CWndVpt& viewport = *View().GetWndVpt();
        ClickPixel({static_cast<int>(std::lround(viewport.GetViewX(seen.x))),
                    static_cast<int>(std::lround(viewport.GetViewY(seen.y)))});
    };
    Doc().execute(COperationTgTgCircle::kNumber);
    clickSeen({8, 0, 0});
    SetCurUcs(Doc(), {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}); // turned a quarter about Z
    Doc().execute(119);                                 // the plan of the current UCS, transparently
    clickSeen({0, 8, 0});
    Type("2⏎");
    const qor::CEntCircle* circle = Circle();
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->GetCenter().x, 2, 1e-6);
    EXPECT_NEAR(circle->GetCenter().y, 2, 1e-6);
}

TEST_F(TangentTangentRadius, BulgedPolylineSegmentIsNoTangentLine)
{
    Type("_line⏎0,2⏎0,25⏎⏎_line⏎0,2⏎30,2⏎⏎");
    // A half circle over the chord (10, 5)-(20, 5), its top at (15, 10), then a straight segment up to (20, 15).
    const krt::Ref<qor::CEntPolyline2D> poly = CreateEntPolyline2D(Doc(), 0, 0, 0);
    poly->SetCtrlPnts(
        {qor::CVertex2D::Create({10, 5}, -1), qor::CVertex2D::Create({20, 5}), qor::CVertex2D::Create({20, 15})});
    Table().Add(poly.get());

    // The arc is not taken for its chord: the click on it is refused, and the one on the line is the first.
    DrawCircle({15, 10, 0}, {0, 12, 0});
    EXPECT_EQ(Circle(), nullptr);
    Esc();

    // The straight segment is a tangent line like any other.
    DrawCircle({20, 12, 0}, {10, 2, 0});
    const qor::CEntCircle* circle = Circle();
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->GetCenter().x, 18, 1e-6);
    EXPECT_NEAR(circle->GetCenter().y, 4, 1e-6);
    EXPECT_NEAR(circle->GetRadius(), 2, 1e-6);
}

} // namespace
