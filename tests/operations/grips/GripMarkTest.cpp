#include "GripsFixture.h"

#include "operations/grips/CGripMark.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"

#include <gmock/gmock.h>

#include <limits>
#include <numbers>

namespace grips::test {
namespace {

using krt::geom::PNT_2D;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kInf = std::numeric_limits<double>::infinity();

// 10 pixels per unit over the window (0, 0) to (100, 100).
krt::geom::CWndVpt Viewport()
{
    return krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, 100, 100), 1001, 1001);
}

// A grip of the host's kind: it sits at one place and points at an angle.
class HostGrip final : public IGrip
{
public:
    HostGrip(std::uint32_t type, double angle) : m_type(type), m_angle(angle) {}
    std::uint32_t GetType() const override { return m_type; }
    double GetDirAngle() const override { return m_angle; }
    qor::CEnt* GetEnt() const override { return nullptr; }
    PNT_3D& GetPos(PNT_3D& pos) const override { return pos = {1, 2, 3}; }
    void DrawDrag(const PNT_3D&, COperationSkeletonMark&) const override {}
    void MoveTo(const PNT_3D&) override {}

private:
    std::uint32_t m_type;
    double m_angle;
};

TEST(DirectionalGripMarker, IsATriangleBesideTheGripAlongItsDirection)
{
    using Triangle = std::array<std::array<std::int32_t, 2>, 3>;
    EXPECT_EQ(DirGripMarkerTriangle(100, 50, 0.0, 4), (Triangle{{{124, 50}, {108, 46}, {108, 54}}}));
    // Pointing up the screen: y grows downwards.
    EXPECT_EQ(DirGripMarkerTriangle(100, 50, std::numbers::pi / 2, 4), (Triangle{{{100, 26}, {96, 42}, {104, 42}}}));
    // Far off the screen the corners are clamped, not wrapped.
    EXPECT_EQ(DirGripMarkerTriangle(std::numeric_limits<std::int32_t>::max(), 0, 0.0, 4)[0][0],
              std::numeric_limits<std::int32_t>::max());

    EXPECT_DOUBLE_EQ(StepViewPoint({10, 10}, 0.6, 0.8, 5).x, 13);
    EXPECT_DOUBLE_EQ(StepViewPoint({10, 10}, 0.6, 0.8, 5).y, 6);
}

TEST(DirectionalGripMarker, CentroidIsInsideAndTheGripItselfIsNot)
{
    const krt::geom::CWndVpt viewport = Viewport();
    const PNT_2D grip{50, 50};
    const PNT_2D centroid = GetDirGripMarkerPos(grip, viewport, 4, 1.0, 0.0);
    EXPECT_NEAR(centroid.x, 50 + (8 + 16.0 / 3) / 10, 1e-9);
    EXPECT_NEAR(centroid.y, 50, 1e-9);

    double c = 0;
    double s = 0;
    EXPECT_TRUE(IsInDirGripMarker(centroid, viewport, grip, 0.0, 4, c, s));
    EXPECT_DOUBLE_EQ(c, 1.0);
    EXPECT_FALSE(IsInDirGripMarker(grip, viewport, grip, 0.0, 4, c, s));
    EXPECT_FALSE(IsInDirGripMarker({50 + 2.5, 50}, viewport, grip, 0.0, 4, c, s)); // past the tip
    EXPECT_TRUE(IsInDirGripMarker({50 + 0.9, 50.35}, viewport, grip, 0.0, 4, c, s));
    EXPECT_FALSE(IsInDirGripMarker({50 + 0.9, 50.45}, viewport, grip, 0.0, 4, c, s));
}

TEST(DirectionalGripMarker, WorldDirectionsTurnWithTheView)
{
    const krt::geom::CProjSys plan;
    EXPECT_NEAR(WorldAngleToViewAngle(0.5, plan), 0.5, 1e-12);
    // A view turned a quarter: the world X axis points down the screen.
    const krt::geom::CProjSys turned({0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_NEAR(WorldAngleToViewAngle(0.0, turned), 3 * std::numbers::pi / 2, 1e-12);
}

TEST(GripMarkerPos, PointGripsJoinAsTheViewShowsThem)
{
    const krt::geom::CWndVpt viewport = Viewport();
    const krt::geom::CProjSys plan;
    // A point grip is where the view shows it, whatever its world x and y (in a side view they differ).
    const PNT_2D shown = GetGripMarkerPos(HostGrip(1, 0.0), {40, 30}, viewport, plan, 4);
    EXPECT_DOUBLE_EQ(shown.x, 40);
    EXPECT_DOUBLE_EQ(shown.y, 30);
    const PNT_2D marker = GetGripMarkerPos(HostGrip(2, 0.0), {40, 30}, viewport, plan, 4);
    EXPECT_NEAR(marker.x, 40 + (8 + 16.0 / 3) / 10, 1e-9);

    EXPECT_TRUE(SameGripMarkerPos({2500000, 5000000}, {2500000, 5000000 + 1e-6}));
    EXPECT_FALSE(SameGripMarkerPos({2500000, 5000000}, {2500000, 5000000 + 1e-4}));
    EXPECT_TRUE(SameGripMarkerPos({kInf, 1}, {kInf, 1}));
    EXPECT_FALSE(SameGripMarkerPos({kInf, 1}, {1e300, 1}));
}

TEST(GripLocator, FindsTheNearestGripAndThoseShownWithIt)
{
    CGripLocator locator;
    EXPECT_EQ(locator.Nearest({0, 0}, 1), std::nullopt);
    // Grips 1 and 3 are one on the screen; grip 2 is not shown.
    locator.Rebuild({{10, 10}, {20, 20}, {kInf, 20}, {20, 20 + 1e-13}, {21, 20}});
    EXPECT_EQ(locator.Nearest({20.4, 19.9}, 0.5), 1u);
    EXPECT_EQ(locator.Nearest({20.6, 20}, 0.5), 4u);
    EXPECT_EQ(locator.Nearest({15, 15}, 0.5), std::nullopt);
    EXPECT_THAT(locator.Coinciding({20, 20}), ElementsAre(1u, 3u));
    EXPECT_THAT(locator.Coinciding({20, 21}), IsEmpty());

    locator.Clear();
    EXPECT_EQ(locator.Nearest({20, 20}, 1), std::nullopt);
}

} // namespace
} // namespace grips::test
