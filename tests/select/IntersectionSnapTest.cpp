// The intersection snap in the view: with several entities under the cursor, the crossing nearest the cursor
// is the one snapped to; an arc of a whole turn is crossed wherever its circle is.
#include "core/CQUOR.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "select/snap/SnapKinds.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

class IntersectionSnap : public qor::test::Drafting
{};

TEST_F(IntersectionSnap, TheNearestCrossingOfTheEntitiesUnderTheCursorWins)
{
    // A horizontal line and two verticals, the cursor nearest the horizontal one, then the right-hand vertical:
    // the crossing of those two is nearer than that of the left-hand vertical with the horizontal.
    Type("_line⏎5,10⏎15,10⏎⏎_line⏎10,8⏎10,12⏎⏎_line⏎10.6,8⏎10.6,12⏎⏎");
    ASSERT_EQ(Entities().size(), 3u);
    Doc().SetOSnapper(true, SnapBit(SnapKind::Intersection));
    Type("_line⏎");
    Click({10.4, 10.05, 0});
    Type("20,20⏎⏎");
    ASSERT_EQ(Entities().size(), 4u);
    const auto* drawn = dynamic_cast<const qor::CEntLine*>(Entities().back());
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->GetStartPnt().x, 10.6, 1e-9);
    EXPECT_NEAR(drawn->GetStartPnt().y, 10.0, 1e-9);
}

TEST_F(IntersectionSnap, AnArcOfAWholeTurnIsCrossedWhereItsCircleIs)
{
    // Its two ends are one point.
    qor::CData& data = *Doc().GetData();
    auto* arc = qor::test::AddNewEnt<qor::CEntArc>(data, *data.GetDrawingManager().GetActiveDrawing(0));
    arc->SetArc({10, 10, 0}, 5, 0.7, 0.7 + 2 * std::numbers::pi);
    Type("_line⏎0,10⏎20,10⏎⏎");
    ASSERT_EQ(Entities().size(), 2u);
    Doc().SetOSnapper(true, SnapBit(SnapKind::Intersection));
    Type("_line⏎");
    Click({15.1, 10.1, 0});
    Type("20,20⏎⏎");
    ASSERT_EQ(Entities().size(), 3u);
    const auto* drawn = dynamic_cast<const qor::CEntLine*>(Entities().back());
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->GetStartPnt().x, 15.0, 1e-9);
    EXPECT_NEAR(drawn->GetStartPnt().y, 10.0, 1e-9);
}

} // namespace
