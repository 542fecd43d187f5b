#include "CreateFixture.h"
#include "commands/create/COperationPSQR.h"
#include "commands/create/COperationPSQR3D.h"
#include "commands/create/SquareSnap.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_2D;

constexpr double kDeg = std::numbers::pi / 180.0;

struct SnapCase
{
    double degrees; // direction from the anchor to the cursor
    bool snapped;
    PNT_2D expected;
};

class SquareSnapCases : public testing::TestWithParam<SnapCase>
{};

TEST_P(SquareSnapCases, PullsOntoTheAxisOrItsPerpendicularWithinTheTolerance)
{
    const SnapCase& c = GetParam();
    const PNT_2D anchor{512000, 5012000};
    const PNT_2D cursor{anchor.x + 10 * std::cos(c.degrees * kDeg), anchor.y + 10 * std::sin(c.degrees * kDeg)};
    const auto snapped = SquareSnap(cursor, anchor, {2, 0}, 5 * kDeg);
    ASSERT_EQ(snapped.has_value(), c.snapped);
    if (snapped) {
        EXPECT_NEAR(snapped->x - anchor.x, c.expected.x, 1e-6);
        EXPECT_NEAR(snapped->y - anchor.y, c.expected.y, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, SquareSnapCases,
                         testing::Values(SnapCase{3, true, {10 * std::cos(3 * kDeg), 0}},
                                         SnapCase{93, true, {0, 10 * std::sin(93 * kDeg)}},
                                         SnapCase{183, true, {10 * std::cos(183 * kDeg), 0}}, SnapCase{10, false, {}},
                                         SnapCase{45, false, {}}));

TEST(SquareSnap, NothingOnTheAnchorOrWithoutADirection)
{
    EXPECT_FALSE(SquareSnap({1, 1}, {1, 1}, {1, 0}, 5 * kDeg));
    EXPECT_FALSE(SquareSnap({5, 1}, {1, 1}, {0, 0}, 5 * kDeg));
}

class SquareOutline : public CreateCommands
{
protected:
    const qor::CEntPolyline2D* Outline()
    {
        const auto ents = Entities();
        return ents.size() == 1 ? dynamic_cast<const qor::CEntPolyline2D*>(ents.front()) : nullptr;
    }
};

TEST_F(SquareOutline, ThreeCornersCloseAsAParallelogram)
{
    auto op = krt::MakeRef<COperationPSQR>(quor.get());
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Pick(*op, {10, 5, 0});
    op->DoAction(static_cast<long>(COperationPSQR::Action::Close));
    EXPECT_TRUE(op->IsFinished());
    const qor::CEntPolyline2D* outline = Outline();
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->IsClosed());
    ASSERT_EQ(outline->GetNoCtrlPnts(), 4u);
    EXPECT_EQ(outline->GetCtrlPntPos(3), (PNT_2D{0, 5}));
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
}

TEST_F(SquareOutline, ClosingSquaresTheLastCornerInSquareMode)
{
    quor->SetSquareActive(true);
    quor->SetSquareRange(5 * kDeg);
    auto op = krt::MakeRef<COperationPSQR>(quor.get());
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Pick(*op, {10, 5, 0});
    Pick(*op, {0.2, 5.1, 0});
    op->OnEnter();
    const qor::CEntPolyline2D* outline = Outline();
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->IsClosed());
    ASSERT_EQ(outline->GetNoCtrlPnts(), 4u);
    EXPECT_NEAR(outline->GetCtrlPntPos(3).x, 0.0, 1e-9);
    EXPECT_NEAR(outline->GetCtrlPntPos(3).y, 5.0, 1e-9);
}

} // namespace

namespace {

using krt::geom::PNT_3D;

class SquareOutline3D : public CreateCommands
{
protected:
    const qor::CEntPolyline3D* Outline()
    {
        const auto ents = Entities();
        return ents.size() == 1 ? dynamic_cast<const qor::CEntPolyline3D*>(ents.front()) : nullptr;
    }
};

TEST_F(SquareOutline3D, AFlatRoofTurnsAHeightChangeIntoAVerticalStepAndClosesLevel)
{
    quor->SetPSQRTolZ(0.1);
    quor->SetPSQRFlatRoof(true);
    auto op = krt::MakeRef<COperationPSQR3D>(quor.get());
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 1});
    Pick(*op, {10, 5, 1});
    const qor::CEntPolyline3D* outline = Outline();
    ASSERT_TRUE(outline);
    const std::vector<PNT_3D> drawn{{0, 0, 0}, {0, 0, 1}, {10, 0, 1}, {10, 5, 1}};
    ASSERT_EQ(outline->GetNoCtrlPnts(), drawn.size());
    for (std::uint32_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(outline->GetCtrlPntPos(i), drawn[i]) << "vertex " << i;
    // Closing steps back down to the first vertex's height.
    op->DoAction(static_cast<long>(COperationPolyline3D::Action::Close));
    EXPECT_TRUE(op->IsFinished());
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetCtrlPntPos(outline->GetNoCtrlPnts() - 1), (PNT_3D{10, 5, 0}));
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
}

TEST_F(SquareOutline3D, EnterOnASingleSegmentRemovesIt)
{
    auto op = krt::MakeRef<COperationPSQR3D>(quor.get());
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    ASSERT_TRUE(Outline());
    op->OnEnter();
    EXPECT_TRUE(op->IsFinished());
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

} // namespace
