/*
 * Exercises the arc, circle, tangent and ellipse geometry with hand-computed results. Arcs run
 * counter-clockwise from start to end, and several tests build the same arc from different input
 * to show that it is stored in that one form. Many figures lie at large map-like coordinates, so
 * that formulas losing digits far from the origin would fail the tolerances. Degenerate input,
 * such as collinear points or parallel lines, must be refused through the return value.
 */
#include "platform/geometry/Ellipse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace krt::geom {
namespace {

// Near five million, neighbouring doubles are about 1e-9 apart, so tolerances of 1e-8 and 1e-7 on
// coordinates leave room for only a few roundings.
constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;

void ExpectNear(const PNT_3D& a, const PNT_3D& b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Arc, SafeAnglesEndAfterStartAndTestMembership)
{
    struct Case
    {
        double start, end, safeStart, safeEnd;
    };
    // The safe start lies within one turn from zero, and the safe end is raised by a turn where it
    // would fall before the start: 5 to 1 becomes 5 to about 7.283. Equal angles mean an empty
    // arc, so a whole circle must keep its full 2 pi.
    const Case cases[] = {
        {0.5, 1.5, 0.5, 1.5},
        {5.0, 1.0, 5.0, 1.0 + kTwoPi}, // across zero
        {-1.0, 1.0, kTwoPi - 1.0, kTwoPi + 1.0},
        {0.0, kTwoPi, 0.0, kTwoPi}, // a whole circle stays whole
        {1.0, 1.0, 1.0, 1.0},       // an empty arc stays empty
        // A turn that rounding took a hair past the start is whole; a sliver past the start is a sliver.
        {1.0, std::nextafter(1.0 + kTwoPi, 10.0), 1.0, 1.0 + kTwoPi},
        {1.0, 1.0 + 1e-13, 1.0, 1.0 + 1e-13},
    };
    for (const Case& c : cases) {
        double s = 0, e = 0;
        ARC_3D({0, 0, 0}, 1, c.start, c.end).getSafeAngles(s, e);
        // For values between 4 and 8 doubles are about 9e-16 apart, so this allows a single step
        // of rounding at most.
        EXPECT_NEAR(s, c.safeStart, 1e-15);
        EXPECT_NEAR(e, c.safeEnd, 1e-15);
        EXPECT_GE(e, s);
    }
    // Covers 5 to about 7.283. Angle 0 belongs to it as 6.283, while 3 falls in the gap.
    const ARC_3D across({0, 0, 0}, 1, 5.0, 1.0);
    EXPECT_TRUE(across.angle_in_arc(0.0));
    EXPECT_TRUE(across.angle_in_arc(6.0));
    EXPECT_TRUE(across.angle_in_arc(1.0 + kTwoPi));
    EXPECT_TRUE(across.angle_in_arc(5.0 - 1e-13)); // at the start within tolerance
    EXPECT_FALSE(across.angle_in_arc(3.0));
    EXPECT_TRUE(ARC_3D({0, 0, 0}, 1, 0.0, kTwoPi).angle_in_arc(3.0));
}

TEST(Arc, CreateThroughThreePointsInEitherSense)
{
    const PNT_3D c{kEasting, kNorthing, 12};
    // Three points at 0, 90 and 180 degrees on a circle of radius 50.
    const PNT_3D east = c.GetPointAt(0, 50), north = c.GetPointAt(kPi / 2, 50), west = c.GetPointAt(kPi, 50);
    for (bool reversed : {false, true}) {
        ARC_3D arc;
        // Given from west to east the points run clockwise, yet the stored arc must again go from
        // 0 to pi. The middle point decides which half is meant.
        ASSERT_TRUE(reversed ? arc.Create(west, north, east) : arc.Create(east, north, west));
        ExpectNear(arc.centre, c, 1e-7);
        EXPECT_NEAR(arc.radius, 50.0, 1e-8);
        EXPECT_NEAR(arc.start, 0.0, 1e-9);
        EXPECT_NEAR(arc.end, kPi, 1e-9);
        ExpectNear(arc.midPnt(), north, 1e-7);
    }
    ARC_3D arc;
    // The centre lies on the line from east to west, so no circle passes through the three points;
    // in the next line two of them coincide.
    EXPECT_FALSE(arc.Create(east, c, west));
    EXPECT_FALSE(arc.Create(east, east, west));
    CIRCLE_3D circle;
    EXPECT_TRUE(circle.Create(east, north, west));
    EXPECT_NEAR(circle.radius, 50.0, 1e-8);
}

TEST(Arc, BulgeGivesCounterClockwiseArcForEitherSign)
{
    const PNT_2D a{kEasting, kNorthing}, b{kEasting + 10, kNorthing};
    struct Case
    {
        double bulge;
        PNT_2D centre;
        double radius, sweep;
        PNT_2D first; // where the counter-clockwise arc starts
    };
    // The bulge is the tangent of a quarter of the sweep: tan(pi/8) gives a quarter circle and
    // tan(3 pi/8) three quarters. A negative bulge runs clockwise from a to b, so the same curve
    // is stored counter-clockwise from b.
    const Case cases[] = {
        {1.0, {kEasting + 5, kNorthing}, 5, kPi, a},  // half circle below the chord
        {-1.0, {kEasting + 5, kNorthing}, 5, kPi, b}, // half circle above, stored from b
        {std::tan(kPi / 8), {kEasting + 5, kNorthing + 5}, std::sqrt(50.0), kPi / 2, a},
        {-std::tan(3 * kPi / 8), {kEasting + 5, kNorthing + 5}, std::sqrt(50.0), 1.5 * kPi, b},
    };
    for (const Case& c : cases) {
        ARC_3D arc;
        ASSERT_TRUE(createArcFromBulge(a, b, c.bulge, 7.0, arc));
        ExpectNear(arc.centre, PNT_3D(c.centre, 7.0), 1e-8);
        EXPECT_NEAR(arc.radius, c.radius, 1e-9);
        EXPECT_NEAR(arc.sweep(), c.sweep, 1e-9);
        ExpectNear(arc.startPnt(), PNT_3D(c.first, 7.0), 1e-8);
        // The stored arc no longer knows its direction of travel, so only the size of the bulge
        // comes back.
        EXPECT_NEAR(BulgeOfArc(arc), std::abs(c.bulge), 1e-9);
    }
    ARC_3D arc;
    EXPECT_FALSE(createArcFromBulge(a, a, 1.0, 0, arc));
    EXPECT_FALSE(createArcFromBulge(a, b, 0.0, 0, arc));
}

TEST(Arc, TangentsAndFilletCircle)
{
    const PNT_3D c{kEasting, kNorthing, 3};
    PNT_3D out[2];
    // Ten away from a circle of radius 5 there are two tangent points, on the circle one, inside
    // none. The point's elevation of 0 differs from the circle's 3 and must not matter.
    ASSERT_EQ(pntTang({kEasting + 10, kNorthing, 0}, c, 5, out), 2);
    for (const PNT_3D& t : out) {
        EXPECT_NEAR(t.dist(c), 5.0, 1e-8);
        // The radius is perpendicular to the tangent from the point.
        EXPECT_NEAR((t - c).Dot(t - PNT_3D{kEasting + 10, kNorthing, 3}), 0.0, 1e-6);
    }
    EXPECT_EQ(pntTang({kEasting + 5, kNorthing, 0}, c, 5, out), 1);
    EXPECT_EQ(pntTang({kEasting + 1, kNorthing, 0}, c, 5, out), 0);

    // Two lines crossing at the origin; the picked parameters choose the quadrant.
    const PAR_LINE_2D xAxis({0, 0}, {1, 0}), yAxis({0, 0}, {0, 1});
    CIRCLE_3D circle;
    // Picks at 4 on the x axis and -3 on the y axis select the quadrant with x positive and y
    // negative, so radius 2 puts the centre at (2, -2).
    ASSERT_TRUE(CreateCircle(xAxis, 4, yAxis, -3, 2, circle));
    ExpectNear(circle.centre, {2, -2, 0}, 1e-12);
    // Parallel lines never cross, so there is no corner to round and the call fails.
    EXPECT_FALSE(CreateCircle(xAxis, 1, PAR_LINE_2D({0, 1}, {1, 0}), 1, 2, circle));

    // Cosine and sine are advanced in place by 45 degrees; eight steps make a full turn and must
    // return to the start with hardly any drift.
    double co = 1, si = 0;
    for (int i = 0; i < 8; ++i)
        GetNextAngle(co, si, std::cos(kPi / 4), std::sin(kPi / 4));
    EXPECT_NEAR(co, 1.0, 1e-14);
    EXPECT_NEAR(si, 0.0, 1e-14);
}

TEST(Ellipse, ParametricPointsAndAngles)
{
    const ELLIPSE_2D e({kEasting, kNorthing}, 2, 5, kPi / 2); // the second radius may be the larger
    // Parameter 0 lies on the first radius, turned by 90 degrees here, so the point is 2 above the
    // centre.
    const PNT_2D p = e.CalcPnt(0);
    EXPECT_NEAR(p.x - kEasting, 0.0, 1e-9);
    EXPECT_NEAR(p.y - kNorthing, 2.0, 1e-9);
    // Going from angle to point and back must return the same parameter, also close to a full
    // turn, where 6.2 may not come back as a negative angle.
    for (double t : {0.0, 0.3, 2.0, 4.0, 6.2})
        EXPECT_NEAR(e.GetAngle(e.CalcPnt(t)), t, 1e-9);
    const CAngleParamModel range(-0.5, 0.5);
    EXPECT_NEAR(range.GetStart(), kTwoPi - 0.5, 1e-15);
    // The start is moved to 2 pi - 0.5 and the end follows to 2 pi + 0.5, so the middle is 2 pi
    // and not 0.
    EXPECT_NEAR(range.GetMid(), kTwoPi, 1e-15);
    EXPECT_TRUE(range.IsAngleInArc(0.0));
    EXPECT_FALSE(range.IsAngleInArc(1.0));
    EXPECT_TRUE(CAngleParamModel(1.0, 1.0 + kTwoPi).IsClosed());
}

} // namespace
} // namespace krt::geom
