/*
 * Checks point-in-polygon tests, areas, boolean operations and the projection of a circle to an
 * ellipse. Most shapes are small and sit at map coordinates, with expected areas that can be
 * worked out by hand. The last test follows the same point along two routes, on the projected
 * ellipse and on the circle in space, and expects both to agree.
 */
#include "platform/geometry/Polygon.h"
#include "platform/geometry/Ellipse.h"
#include "platform/geometry/ProjSys.h"

#include <gtest/gtest.h>

namespace krt::geom {
namespace {

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;

PNT_2D At(double dx, double dy)
{
    return {kEasting + dx, kNorthing + dy};
}

TEST(Polygon, InsideTestsCountEdgesAndEitherOrientation)
{
    for (bool reversed : {false, true}) {
        // Swapping b and c reverses the orientation but keeps the same triangle, so the answers
        // must not change.
        const PNT_2D a = At(0, 0), b = reversed ? At(0, 10) : At(10, 0), c = reversed ? At(10, 0) : At(0, 10);
        EXPECT_TRUE(IsPntInsideTriangle(a, b, c, At(2, 2)));
        EXPECT_TRUE(IsPntInsideTriangle(a, b, c, At(5, 5))); // on the long edge
        EXPECT_FALSE(IsPntInsideTriangle(a, b, c, At(5.001, 5)));
    }
    // A U shape: the notch is outside.
    const Polygon2D u = {At(0, 0), At(30, 0), At(30, 20), At(20, 20), At(20, 10), At(10, 10), At(10, 20), At(0, 20)};
    EXPECT_TRUE(IsPntInsidePolygon(u, At(5, 15)));
    EXPECT_TRUE(IsPntInsidePolygon(u, At(25, 15)));
    EXPECT_FALSE(IsPntInsidePolygon(u, At(15, 15)));
    EXPECT_TRUE(IsPntInsidePolygon(u, At(15, 10))); // on the notch's floor
    EXPECT_FALSE(IsPntInsidePolygon(u, At(-1, 10)));
    // The 30 by 20 outline less the 10 by 10 notch: 600 - 100 = 500.
    EXPECT_DOUBLE_EQ(PolygonArea(u.data(), static_cast<int>(u.size())), 500.0);
}

TEST(Polygon, BooleanOperations)
{
    const Polygon2D square = {At(0, 0), At(10, 0), At(10, 10), At(0, 10)};
    const Polygon2D shifted = {At(5, 5), At(5, 15), At(15, 15), At(15, 5)}; // clockwise on purpose
    std::vector<Polygon2D> out;
    // The squares of area 100 share a 5 by 5 corner: intersection 25, union 100 + 100 - 25 = 175,
    // difference 100 - 25 = 75. The exclusive or leaves two L shapes that meet just at two corner
    // points, hence two polygons.
    ASSERT_EQ(DoBoolOperation(square, shifted, kBoolIntersection, out), 1);
    EXPECT_NEAR(PolygonArea(out[0].data(), static_cast<int>(out[0].size())), 25.0, 1e-6);
    ASSERT_EQ(DoBoolOperation(square, shifted, kBoolUnion, out), 1);
    EXPECT_NEAR(PolygonArea(out[0].data(), static_cast<int>(out[0].size())), 175.0, 1e-6);
    ASSERT_EQ(DoBoolOperation(square, shifted, kBoolDifference, out), 1);
    EXPECT_NEAR(PolygonArea(out[0].data(), static_cast<int>(out[0].size())), 75.0, 1e-6);
    EXPECT_EQ(DoBoolOperation(square, shifted, kBoolXor, out), 2);
    const Polygon2D far = {At(20, 20), At(30, 20), At(30, 30)};
    EXPECT_EQ(DoBoolOperation(square, far, kBoolIntersection, out), 0);
    // 9 is not a known operation and yields no polygons.
    EXPECT_EQ(DoBoolOperation(square, shifted, 9, out), 0);
}

TEST(Polygon, ProjectedCircleMapsParametersBack)
{
    // A circle in a tilted entity system seen from the south-west.
    const CEcs ecs(VECTOR_3D{0.3, -0.2, 1});
    const CIRCLE_3D circle({10, 20, 5}, 7);
    CProjSys view({kEasting, kNorthing, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(CViewSys::Set3DView(view, static_cast<int>(Preset3DView::SouthWestIso)));
    ELLIPSE_2D e;
    ASSERT_TRUE(ProjectModel(circle, ecs, view, e));
    for (double t : {0.0, 1.0, 2.5, 4.0, 5.5}) {
        // t is the ellipse's parameter and theta the matching angle on the circle. They generally
        // differ, because the ellipse's axes need not be images of the circle's own X and Y
        // directions.
        const double theta = GetUnprojectedModelAngleParam(circle, ecs, view, t);
        PNT_2D seen;
        ASSERT_TRUE(view.ProjectToPlane(ecs.ToWorld(circle.getPntAngle(theta)), seen));
        const PNT_2D p = e.CalcPnt(t);
        EXPECT_NEAR(p.x, seen.x, 1e-7);
        EXPECT_NEAR(p.y, seen.y, 1e-7);
        // GetAngle undoes CalcPnt: from the seen point it must return the t the loop started with.
        EXPECT_NEAR(e.GetAngle(seen), NormalizeAngle(t), 1e-7);
    }
    // Edge-on: no ellipse.
    CProjSys front;
    ASSERT_TRUE(CViewSys::Set3DView(front, static_cast<int>(Preset3DView::Front)));
    // The front view looks along the circle's own plane, so the circle shrinks to a segment and
    // the projection is refused.
    EXPECT_FALSE(ProjectModel(circle, CEcs(VECTOR_3D::VctZAxis), front, e));
}

} // namespace
} // namespace krt::geom
