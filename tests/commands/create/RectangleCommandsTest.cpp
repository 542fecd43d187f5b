/*
 * Checks the corner calculations on their own first, then the rectangle and parallelogram commands
 * that draw closed outlines from picked points. Each command ends itself on its last point and
 * files its own undo record.
 */
#include "commands/create/RectangleCommands.h"
#include "CreateFixture.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/entities/CEntPolyline3D.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using krt::geom::PNT_3D;

// Corners are compared by index, so their order counts too. Near 5000000 doubles lie about 9.3e-10
// apart, so the tolerance leaves room for a single step of rounding.
void ExpectCorners(const std::array<PNT_3D, 4>& got, const std::array<PNT_3D, 4>& expected)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LT(got[i].dist(expected[i]), 1e-9) << "corner " << i;
}

TEST(RectangleCorners, FollowTheUcsAxesAtTheFirstCornersHeight)
{
    // The second corner's height 7 is dropped for the first one's 2, and the outline runs along y
    // before x.
    ExpectCorners(RectangleCorners(krt::geom::CRefSys(), {0, 0, 2}, {4, 3, 7}),
                  {PNT_3D{0, 0, 2}, PNT_3D{0, 3, 2}, PNT_3D{4, 3, 2}, PNT_3D{4, 0, 2}});
    // A UCS turned by 90 degrees at map coordinates: its x axis is the world's y axis.
    const krt::geom::CRightRefSys turned({500000, 5000000, 0}, {0, 1, 0}, {-1, 0, 0});
    ExpectCorners(
        RectangleCorners(turned, turned.ToWorld({0, 0, 0}), turned.ToWorld({4, 3, 1})),
        {turned.ToWorld({0, 0, 0}), turned.ToWorld({0, 3, 0}), turned.ToWorld({4, 3, 0}), turned.ToWorld({4, 0, 0})});
    // The fourth corner is first + third - second: x = 0 + 5 - 4 = 1, y = 0 + 3 - 0 = 3.
    ExpectCorners(ParallelogramCorners(krt::geom::CRefSys(), {0, 0, 0}, {4, 0, 0}, {5, 3, 0}),
                  {PNT_3D{0, 0, 0}, PNT_3D{4, 0, 0}, PNT_3D{5, 3, 0}, PNT_3D{1, 3, 0}});
}

class RectangleCommands : public CreateCommands
{};

TEST_F(RectangleCommands, EachDrawsOneClosedOutlineAndEnds)
{
    auto rect = krt::MakeRef<COperationRect>(quor.get());
    EXPECT_EQ(rect->GetValueLong(static_cast<int>(ValueId::Ortho)), 0);
    Pick(*rect, {1, 1, 0});
    Pick(*rect, {1, 1, 0}); // equal corners still give an outline
    EXPECT_TRUE(rect->IsFinished());
    auto paral = krt::MakeRef<COperationParallelogramma>(quor.get());
    Pick(*paral, {0, 0, 0});
    Pick(*paral, {4, 0, 0});
    EXPECT_FALSE(paral->IsFinished());
    Pick(*paral, {5, 3, 0});
    EXPECT_TRUE(paral->IsFinished());
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 2u);
    const auto* outline = dynamic_cast<const qor::CEntPolyline3D*>(ents[1]);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetCtrlPntPos(3), (PNT_3D{1, 3, 0}));
    EXPECT_EQ(transactions.GetNoUndo(), 2u);
}

} // namespace
