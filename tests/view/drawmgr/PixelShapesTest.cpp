/*
 * Checks the pixel and matrix helpers behind drawing by comparing their results with small cases
 * worked out by hand. Each test stands alone: it builds its inputs, calls one or two helpers and
 * compares the result, with no fixture or shared state. Pixel boxes are given by inclusive
 * corners, so many expected values turn on a single pixel. The transform test also sends points
 * through a local matrix helper, which fixes the row-vector convention the matrices must follow.
 */
#include "view/drawmgr/PixelShapes.h"

#include "platform/geometry/ProjSys.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace view::test {
namespace {

using render::TPixelPoint;
using render::TPixelRect;
using ::testing::ElementsAre;

krt::geom::PNT_3D Apply(const krt::geom::Matrix44& m, const krt::geom::PNT_3D& p)
{
    // The point is a row vector, so the translation sits in row 3. A matrix laid out for column
    // vectors would lose its translation here. The fourth column is not read, so there is no
    // perspective divide.
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

TEST(PixelShapes, CirclePointCountFollowsTheRadius)
{
    struct Case
    {
        std::uint32_t width;
        std::size_t points; // 0: the cross
    } const cases[] = {{3, 0}, {4, 33}, {401, 33}, {402, 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The far corner is inclusive, hence the minus one: width 4 gives the box 10..13.
        const auto polygon = CirclePolygon(10, 10, 10 + c.width - 1, 10 + c.width - 1);
        if (c.points == 0) {
            EXPECT_FALSE(polygon.has_value());
            continue;
        }
        ASSERT_TRUE(polygon.has_value());
        EXPECT_EQ(polygon->size(), c.points);
        EXPECT_EQ(polygon->front(), polygon->back()) << "the last point closes the circle";
    }
}

TEST(PixelShapes, CirclePointsLieOnTheInscribedCircle)
{
    // Box 20..39 wide: r = 10, centre (30, 30).
    const auto polygon = CirclePolygon(20, 20, 39, 39);
    ASSERT_TRUE(polygon.has_value());
    EXPECT_EQ(polygon->front(), (TPixelPoint{40, 30, 0.0}));
    EXPECT_EQ((*polygon)[8], (TPixelPoint{30, 40, 0.0})) << "a quarter turn of 32 steps";
    for (const TPixelPoint& p : *polygon)
        EXPECT_NEAR(std::hypot(p.x - 30.0, p.y - 30.0), 10.0, 0.75);
}

TEST(PixelShapes, TheCrossOfASmallBox)
{
    // The box spans x 5..7 and y 7..9, so its middle is (6, 8). Each arm is x1, y1, x2, y2 and
    // reaches both edge pixels.
    const auto cross = CircleCross(5, 7, 7, 9);
    EXPECT_THAT(cross[0], ElementsAre(5u, 8u, 7u, 8u));
    EXPECT_THAT(cross[1], ElementsAre(6u, 7u, 6u, 9u));
}

TEST(PixelShapes, DrawTransformScalesAndTurnsAboutTheBaseAndMovesItToTheTarget)
{
    const krt::geom::PNT_3D base{100.0, 5000000.0, 2.0};
    // With unit scales, no turn and target equal to base, the large base offsets must cancel out.
    EXPECT_TRUE(DrawTransformMatrix(base, 1, 1, 1, 0, base).IsIdentity(1e-9));

    const krt::geom::PNT_3D target{110.0, 5000010.0, 5.0};
    const krt::geom::Matrix44 m = DrawTransformMatrix(base, 2.0, 3.0, 4.0, std::numbers::pi / 2, target);
    const krt::geom::PNT_3D b = Apply(m, base);
    EXPECT_NEAR(b.x, target.x, 1e-6);
    EXPECT_NEAR(b.y, target.y, 1e-6);
    EXPECT_NEAR(b.z, target.z, 1e-9);
    // One unit along X from the base: scaled by 2, turned onto +Y.
    const krt::geom::PNT_3D x = Apply(m, {base.x + 1.0, base.y, base.z});
    EXPECT_NEAR(x.x, target.x, 1e-6);
    EXPECT_NEAR(x.y, target.y + 2.0, 1e-6);
    // One unit along Y: scaled by 3, turned onto -X; one along Z scaled by 4.
    const krt::geom::PNT_3D y = Apply(m, {base.x, base.y + 1.0, base.z + 1.0});
    EXPECT_NEAR(y.x, target.x - 3.0, 1e-6);
    EXPECT_NEAR(y.y, target.y, 1e-6);
    EXPECT_NEAR(y.z, target.z + 4.0, 1e-9);
}

TEST(PixelShapes, BackgroundBandsAroundAnImage)
{
    // Left and right bands take the full height, while top and bottom fill only columns 10..30, so
    // no band overlaps another. ElementsAre also fixes their order.
    EXPECT_THAT(BandsAroundImage({10, 20, 30, 40}, 100, 80),
                ElementsAre(TPixelRect{0, 0, 9, 80}, TPixelRect{31, 0, 100, 80}, TPixelRect{10, 0, 30, 19},
                            TPixelRect{10, 41, 30, 80}));
    // An image over the top-left corner leaves no left or top band.
    EXPECT_THAT(BandsAroundImage({0, 0, 30, 40}, 100, 80),
                ElementsAre(TPixelRect{31, 0, 100, 80}, TPixelRect{0, 41, 30, 80}));
}

TEST(PixelShapes, PlotPanelBandsStopAtThePaper)
{
    // Here the top and bottom bands run to x = 31, one past the paper's right edge, unlike the
    // image bands above.
    EXPECT_THAT(PlotPanelBands({10, 20, 30, 40}, 100, 80),
                ElementsAre(TPixelRect{0, 0, 9, 80}, TPixelRect{31, 0, 100, 80}, TPixelRect{10, 0, 31, 19},
                            TPixelRect{10, 41, 31, 80}));
    // A paper over the whole client leaves no band.
    EXPECT_TRUE(PlotPanelBands({0, 0, 99, 79}, 100, 80).empty());
}

TEST(PixelShapes, SceneDepthIgnoresAnUntrustedRange)
{
    const krt::geom::CRefSys world;
    const std::array<krt::geom::PNT_2D, 4> corners{{{3, 4}, {3, 4}, {3, 4}, {3, 4}}};
    // Every corner is hypot(3, 4) = 5 from the origin. A z of 12 makes that hypot(5, 12) = 13,
    // while the rejected ranges fall back to 5.
    EXPECT_DOUBLE_EQ(SceneDepth(world, corners, std::nullopt), 8 * 5.0);
    EXPECT_DOUBLE_EQ(SceneDepth(world, corners, std::pair{-12.0, 12.0}), 8 * 13.0);
    EXPECT_DOUBLE_EQ(SceneDepth(world, corners, std::pair{0.0, 325000.0}), 8 * 5.0);
    EXPECT_DOUBLE_EQ(SceneDepth(world, corners, std::pair{-INFINITY, 1.0}), 8 * 5.0);
}

TEST(PixelShapes, SceneZRangeIsTheBoxsDepthInTheProjection)
{
    // A front view: its Z axis is the world's +Y, so depth is the world y less the origin's.
    const krt::geom::CProjSys front({10, 1, 0}, {1, 0, 0}, {0, 0, 1});
    // The box's y runs 2..6 and the origin's y is 1, giving 1..5. A default-constructed box yields
    // no range.
    const auto range = SceneZRange(front, krt::geom::RECT_3D({0, 2, 5}, {4, 6, 9}));
    ASSERT_TRUE(range);
    EXPECT_DOUBLE_EQ(range->first, 1.0);
    EXPECT_DOUBLE_EQ(range->second, 5.0);
    EXPECT_FALSE(SceneZRange(front, krt::geom::RECT_3D()));
}

} // namespace
} // namespace view::test
