/*
 * Checks the points where segments, circles, arcs and ellipses meet when they lie millions of
 * units from the origin, where neighbouring doubles are about 1e-9 apart. At and Circle shift
 * small offsets out to kO, and Relative shifts results back, so the tables stay readable while the
 * tested arithmetic sees large numbers. Two tests run such tables through ARCELLIPSE_2D::Intersect
 * and compare with ExpectPoints. The others go through CIRCLE_3D and ARC_3D, first with seeded
 * random tangents and then with fixed shapes whose heights and half arcs matter.
 */
#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace krt::geom {
namespace {

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;
const PNT_2D kO{kEasting, kNorthing};

PNT_2D At(double dx, double dy)
{
    return kO + VECTOR_2D{dx, dy};
}

// The crossing points relative to kO, for comparison with exact expectations.
std::vector<PNT_2D> Relative(const PNT_2D* pts, int n)
{
    std::vector<PNT_2D> out;
    for (int i = 0; i < n; ++i)
        out.push_back({pts[i].x - kO.x, pts[i].y - kO.y});
    return out;
}

// Compares two point sets whatever order they come in; both vectors are taken by value because
// they are sorted here. A size mismatch returns from this helper through ASSERT_EQ, which keeps
// the loop from reading past the end of want, while the calling test carries on with its next
// case.
void ExpectPoints(std::vector<PNT_2D> got, std::vector<PNT_2D> want, double tol)
{
    // Abscissas within 1e-6 count as equal and y decides. Otherwise rounding in x could order the
    // computed (4, 3) and (4, -3) differently from the expected pair, and points would be compared
    // with the wrong partner.
    auto less = [](const PNT_2D& a, const PNT_2D& b) { return a.x < b.x - 1e-6 || (a.x < b.x + 1e-6 && a.y < b.y); };
    std::sort(got.begin(), got.end(), less);
    std::sort(want.begin(), want.end(), less);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << i;
    }
}

// A circle is an ellipse with equal semi-axes and no rotation. The angles are in radians and run
// counter-clockwise from start to end, so 0 to kPi is the upper half.
ARCELLIPSE_2D Circle(double dx, double dy, double r, double start = 0, double end = kTwoPi)
{
    return {kO.x + dx, kO.y + dy, r, r, 0, start, end};
}

TEST(Intersect, SegmentWithCircleArcAndEllipse)
{
    const double s = std::sqrt(0.5) * 10;
    struct Case
    {
        const char* name;
        ARCELLIPSE_2D curve;
        LINE_2D line;
        std::vector<PNT_2D> want;
    };
    // Hits must lie on the segment and on the arc: from (-5, 0) to (5, 0) the segment ends inside
    // the circle and yields nothing. At y = 0.5 the circle gives x = ±sqrt(100 - 0.25) =
    // ±sqrt(99.75). The ellipse rotated by kPi / 2 has its long axis upright, so the horizontal
    // line cuts it at ±5. The last arc ends exactly at (0, -5) and (0, 5), and both ends count.
    const Case cases[] = {
        {"through", Circle(0, 0, 10), {At(-20, 0), At(20, 0)}, {{-10, 0}, {10, 0}}},
        {"tangent", Circle(0, 0, 10), {At(-20, 10), At(20, 10)}, {{0, 10}}},
        {"short of the circle", Circle(0, 0, 10), {At(-5, 0), At(5, 0)}, {}},
        {"one end inside", Circle(0, 0, 10), {At(0, 0), At(20, 0)}, {{10, 0}}},
        {"upper half arc",
         Circle(0, 0, 10, 0, kPi),
         {At(-20, 0.5), At(20, 0.5)},
         {{-std::sqrt(99.75), 0.5}, {std::sqrt(99.75), 0.5}}},
        {"lower half arc", Circle(0, 0, 10, kPi, kTwoPi), {At(-20, 0.5), At(20, 0.5)}, {}},
        {"diagonal", Circle(0, 0, 10), {At(-20, -20), At(20, 20)}, {{-s, -s}, {s, s}}},
        {"rotated ellipse", {kO.x, kO.y, 20, 5, kPi / 2, 0, kTwoPi}, {At(-30, 0), At(30, 0)}, {{-5, 0}, {5, 0}}},
        {"ellipse arc", {kO.x, kO.y, 20, 5, 0, -kPi / 2, kPi / 2}, {At(0, -30), At(0, 30)}, {{0, 5}, {0, -5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line cuts an ellipse at most twice, so two slots suffice; the return value tells how
        // many are filled.
        PNT_2D out[2];
        const int n = c.curve.Intersect(c.line, out);
        ExpectPoints(Relative(out, n), c.want, 1e-7);
    }
}

TEST(Intersect, CurvesWithCurves)
{
    struct Case
    {
        const char* name;
        ARCELLIPSE_2D a, b;
        std::vector<PNT_2D> want;
        bool overlap = false;
    };
    // The four-point case puts y² = 25 - x² into x²/100 + y²/16 = 1, which gives 21x² = 225, hence
    // x² = 100 * 9 / 84. For the crossed ellipses x² = y², so x²/100 + x²/25 = 1 and x² = 20. In
    // the last case the half-turned ellipse's arc from 3 to 4 lies at about -0.14 to 0.86 in the
    // first one's angles, so it shares a stretch with 0 to 1. Shared stretches are reported by the
    // flag and yield no points.
    const Case cases[] = {
        {"two circles", Circle(0, 0, 5), Circle(8, 0, 5), {{4, 3}, {4, -3}}},
        {"circles touching outside", Circle(0, 0, 5), Circle(10, 0, 5), {{5, 0}}},
        {"circles touching inside", Circle(0, 0, 5), Circle(2, 0, 3), {{5, 0}}},
        {"circles apart", Circle(0, 0, 5), Circle(11, 0, 5), {}},
        {"concentric", Circle(0, 0, 5), Circle(0, 0, 3), {}},
        {"same circle", Circle(0, 0, 5), Circle(0, 0, 5), {}, true},
        {"arc with circle", Circle(0, 0, 5, 0, kPi), Circle(8, 0, 5), {{4, 3}}},
        {"disjoint arcs of one circle", Circle(0, 0, 5, 0, 1), Circle(0, 0, 5, 2, 3), {}, false},
        {"overlapping arcs of one circle", Circle(0, 0, 5, 0, 2), Circle(0, 0, 5, 1, 3), {}, true},
        {"ellipse with circle", {kO.x, kO.y, 10, 5, 0, 0, kTwoPi}, Circle(0, 0, 5), {{0, 5}, {0, -5}}},
        {"ellipse with circle, four points",
         {kO.x, kO.y, 10, 4, 0, 0, kTwoPi},
         Circle(0, 0, 5),
         {{std::sqrt(100.0 * 9 / 84), std::sqrt(25 - 100.0 * 9 / 84)},
          {-std::sqrt(100.0 * 9 / 84), std::sqrt(25 - 100.0 * 9 / 84)},
          {std::sqrt(100.0 * 9 / 84), -std::sqrt(25 - 100.0 * 9 / 84)},
          {-std::sqrt(100.0 * 9 / 84), -std::sqrt(25 - 100.0 * 9 / 84)}}},
        {"crossed ellipses",
         {kO.x, kO.y, 10, 5, 0, 0, kTwoPi},
         {kO.x, kO.y, 10, 5, kPi / 2, 0, kTwoPi},
         {{std::sqrt(20.0), std::sqrt(20.0)},
          {-std::sqrt(20.0), std::sqrt(20.0)},
          {std::sqrt(20.0), -std::sqrt(20.0)},
          {-std::sqrt(20.0), -std::sqrt(20.0)}}},
        {"ellipse touching its circumcircle",
         {kO.x, kO.y, 10, 5, kPi / 6, 0, kTwoPi},
         Circle(0, 0, 10),
         {{10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6)}, {-10 * std::cos(kPi / 6), -10 * std::sin(kPi / 6)}}},
        {"ellipses touching", {kO.x, kO.y, 10, 5, 0, 0, kTwoPi}, {kO.x + 20, kO.y, 10, 5, 0, 0, kTwoPi}, {{10, 0}}},
        {"same ellipse", {kO.x, kO.y, 10, 5, 0, 0, kTwoPi}, {kO.x, kO.y, 10, 5, 0, 0, kTwoPi}, {}, true},
        {"one ellipse, the other way round", {kO.x, kO.y, 10, 5, 0, 0, 1}, {kO.x, kO.y, 10, 5, kPi, 3, 4}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both argument orders must give the same points and the same flag.
        for (bool swapped : {false, true}) {
            // Two distinct ellipses meet in at most four points.
            PNT_2D out[4];
            // Starts as the opposite of the expected value, so a call that leaves the flag
            // unwritten fails the check.
            bool overlap = !c.overlap;
            const int n = swapped ? c.b.Intersect(c.a, out, &overlap) : c.a.Intersect(c.b, out, &overlap);
            EXPECT_EQ(overlap, c.overlap);
            ExpectPoints(Relative(out, n), c.want, 1e-6);
        }
    }
}

TEST(Intersect, SmallCirclesAtMapCoordinatesTouchTheirTangents)
{
    // Tangent lines and circles built from rounded map coordinates touch once; a millimetre aside they miss
    // or cut; three points a few centimetres apart on one line are collinear, a millimetre off they are not.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-500, 500), radius(0.05, 2.0);
    int lineTouches = 0, circleTouches = 0, lineMisses = 0, lineCuts = 0, collinear = 0, notCollinear = 0;
    constexpr int kCases = 2000;
    for (int i = 0; i < kCases; ++i) {
        const CIRCLE_3D circle({kEasting + spread(random), kNorthing + spread(random), 0}, radius(random));
        const double angle = spread(random);
        const VECTOR_2D outward{std::cos(angle), std::sin(angle)};
        const VECTOR_2D along = outward.Perp();
        const PNT_2D touch = circle.getPntAngle(angle).xy();
        PNT_3D out[2];
        // The comparison adds 0 or 1 to the tally. The segment reaches 3.0 to each side of the
        // touching point, more than the largest radius of 2.0, so its ends never cut a crossing
        // short.
        lineTouches += circle.intersect(LINE_2D(touch - along * 3.0, touch + along * 3.0), out) == 1;
        const PNT_2D away = touch + outward * 0.001, inside = touch - outward * 0.001;
        lineMisses += circle.intersect(LINE_2D(away - along * 3.0, away + along * 3.0), out) == 0;
        // One millimetre inside, the half chord is sqrt(2 * r * 0.001 - 1e-6): about 0.01 for the
        // smallest radius, 0.05, so the two hits are clearly apart.
        lineCuts += circle.intersect(LINE_2D(inside - along * 3.0, inside + along * 3.0), out) == 2;
        const double r2 = radius(random);
        // The centres are exactly the sum of both radii apart, up to rounding, so the circles
        // touch from outside.
        const CIRCLE_3D beside(circle.centre + VECTOR_3D(outward.x, outward.y, 0) * (circle.radius + r2), r2);
        circleTouches += circle.intersect(beside, out) == 1;
        const PNT_2D c = circle.centre.xy();
        collinear += pntsInLine(c, c + along * 0.1, c + along * 0.25);
        notCollinear += !pntsInLine(c, c + along * 0.1, c + along * 0.25 + outward * 0.001);
    }
    // Tallies are checked once after the loop, so a failure shows how many of the 2000 cases went
    // wrong.
    EXPECT_EQ(lineTouches, kCases);
    EXPECT_EQ(lineMisses, kCases);
    EXPECT_EQ(lineCuts, kCases);
    EXPECT_EQ(circleTouches, kCases);
    EXPECT_EQ(collinear, kCases);
    EXPECT_EQ(notCollinear, kCases);
}

TEST(Intersect, CircleAndArcRecordsAtTheirHeight)
{
    const CIRCLE_3D circle({kEasting, kNorthing, 40}, 5);
    PNT_3D out[2];
    // With radius 5 and the line at y = 3 the hits are at x = ±4. The line has no height, so the
    // points take the circle's 40. The check uses the absolute value so as not to depend on which
    // hit comes first.
    ASSERT_EQ(circle.intersect(LINE_2D(At(-10, 3), At(10, 3)), out), 2);
    EXPECT_DOUBLE_EQ(out[0].z, 40.0);
    EXPECT_NEAR(std::abs(out[0].x - kEasting), 4.0, 1e-8);
    // Both circles have radius 5 and centres 8 apart, so they cross at (4, ±3). Seen from this
    // arc's centre that is (-4, ±3), on its left half; the right half therefore finds none, and a
    // quarter arc from 0 to kPi / 2 on the other circle keeps just (4, 3).
    const ARC_3D arc({kEasting + 8, kNorthing, 0}, 5, kPi / 2, 1.5 * kPi); // the left half
    EXPECT_EQ(arc.intersect(circle, out), 2);
    EXPECT_EQ(ARC_3D({kEasting + 8, kNorthing, 0}, 5, -kPi / 2, kPi / 2).intersect(circle, out), 0);
    EXPECT_EQ(arc.intersect(ARC_3D({kEasting, kNorthing, 0}, 5, 0, kPi / 2), out), 1);
    EXPECT_NEAR(out[0].y - kNorthing, 3.0, 1e-8);
    // The upper half of an ellipse reaching over the arc's circle.
    PNT_3D four[4];
    const ARCELLIPSE_2D ellipse(kEasting + 8, kNorthing, 10, 4, 0, 0, kPi);
    EXPECT_EQ(ARC_3D({kEasting + 8, kNorthing, 0}, 5, 0, kTwoPi).intersect(ellipse, four), 2);
    // The full circle meets the upper half ellipse at about ±3.27 from the centre; the left half
    // arc keeps the negative one.
    EXPECT_EQ(arc.intersect(ellipse, four), 1);
    EXPECT_LT(four[0].x, kEasting + 8);
    EXPECT_EQ(CIRCLE_3D({kEasting + 8, kNorthing, 0}, 20).intersect(ellipse, four), 0);
}

} // namespace
} // namespace krt::geom
