#include "view/projector/C3DProjector.h"

#include "platform/geometry/ProjSys.h"
#include "platform/kit/Ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::CProjSys;
using krt::geom::LINE_3D;
using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

constexpr double kPi = std::numbers::pi;

// A plan view over a survey site: the projection origin at the site, looking down.
const CProjSys kPlan({1520000.0, 5012000.0, 0.0}, VECTOR_3D::VctXAxis, VECTOR_3D::VctYAxis);

krt::Ref<C3DProjector> Projector(const CProjSys& proj)
{
    return krt::Ref<C3DProjector>::Adopt(new C3DProjector(&proj));
}

TEST(Projector, LineParameterInAParallelView)
{
    const auto projector = Projector(kPlan);
    double t = -1.0;
    // The foot of the point on the projected line, not limited to the segment.
    const LINE_3D line({1520010.0, 5012010.0, 5.0}, {1520030.0, 5012010.0, 9.0});
    EXPECT_TRUE(projector->GetParam(line, {40.0, 13.0}, t));
    EXPECT_NEAR(t, 1.5, 1e-9);
    // Seen end-on: parameter 0.
    const LINE_3D vertical({1520010.0, 5012010.0, 0.0}, {1520010.0, 5012010.0, 50.0});
    EXPECT_TRUE(projector->GetParam(vertical, {12.0, 12.0}, t));
    EXPECT_EQ(t, 0.0);
}

TEST(Projector, PerspectiveLinesAreCutAtTheFrontPlane)
{
    // Eye 10 units in front of the projection plane, the front plane 9 units before it.
    const CProjSys proj(PNT_3D{0.0, 0.0, 0.0}, VECTOR_3D::VctXAxis, VECTOR_3D::VctYAxis, true, 10.0, -9.0);
    const auto projector = Projector(proj);
    const krt::geom::Matrix44 toView = proj.GetToRefSysMatrix();
    const PNT_3D front = toView.Transform({0.0, 0.0, 0.0});
    // A view z below the front plane is behind it; find the world direction of view z.
    const VECTOR_3D z = proj.GetZAxis();
    const auto at = [&](double x, double viewZ) {
        return PNT_3D{x + z.x * (viewZ - front.z), z.y * (viewZ - front.z), z.z * (viewZ - front.z)};
    };
    double t = 0.0;
    EXPECT_FALSE(projector->GetParam(LINE_3D(at(0.0, -9.5), at(1.0, -9.8)), {0.0, 0.0}, t));

    // Crossing the front plane: the visible part decides; its middle projects onto the pick point.
    krt::geom::LINE_3D clipped;
    ASSERT_TRUE(ClipSegmentToFrontPlane(toView, at(0.0, -20.0), at(0.0, 20.0), -9.0, clipped));
    EXPECT_NEAR(clipped.p1.z, -9.0, 1e-12);
    EXPECT_NEAR(clipped.p2.z, 20.0, 1e-9);
    // x = 2 projects to 4 at view z -5, which lies 15 of the line's 40 units from its start.
    EXPECT_TRUE(projector->GetParam(LINE_3D(at(2.0, -20.0), at(2.0, 20.0)), {4.0, 0.0}, t));
    EXPECT_NEAR(t, 0.375, 1e-9);
    // A solution beyond twice the segment is refused, with t still written.
    EXPECT_FALSE(projector->GetParam(LINE_3D(at(2.0, -8.0), at(2.0, -7.0)), {0.5, 0.0}, t));
    EXPECT_GE(t, 2.0);
}

TEST(Projector, CircleAndEllipseParametersInAParallelView)
{
    const auto projector = Projector(kPlan);
    const Matrix44 identity;
    double angle = 0.0;
    const krt::geom::CIRCLE_3D circle({1520100.0, 5012100.0, 3.0}, 10.0);
    for (const double expected : {0.3, 2.0, 4.5}) {
        const PNT_2D pick{100.0 + 15.0 * std::cos(expected), 100.0 + 15.0 * std::sin(expected)};
        ASSERT_TRUE(projector->GetParam(identity, circle, pick, angle));
        EXPECT_NEAR(std::remainder(angle - expected, 2 * kPi), 0.0, 1e-9) << expected;
    }
    // An ellipse rotated a quarter turn: its own x axis runs along world y.
    const krt::geom::ELLIPSE_3D ellipse({1520100.0, 5012100.0, 0.0}, 20.0, 5.0, kPi / 2);
    ASSERT_TRUE(projector->GetParam(identity, ellipse, {100.0, 130.0}, angle));
    EXPECT_NEAR(std::remainder(angle, 2 * kPi), 0.0, 1e-9);

    const CProjSys perspective(PNT_3D{0.0, 0.0, 0.0}, VECTOR_3D::VctXAxis, VECTOR_3D::VctYAxis, true, 10.0, -9.0);
    EXPECT_FALSE(Projector(perspective)->GetParam(identity, circle, {0.0, 0.0}, angle));
    EXPECT_FALSE(Projector(perspective)->GetParam(identity, ellipse, {0.0, 0.0}, angle));
}

} // namespace
