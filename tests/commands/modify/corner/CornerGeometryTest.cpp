// Corner and fillet on values: the worked example in both orders, the refusals, and the tangency of random
// fillets on a map sheet.
#include "commands/modify/corner/CornerGeometry.h"
#include "platform/geometry/RefSys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using corner::FilletError;
using krt::geom::kPi;
using krt::geom::LINE_3D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

constexpr double kDeg = kPi / 180;

void ExpectPnt(const PNT_3D& got, const PNT_3D& want, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The arc point at an angle, in world coordinates.
PNT_3D ArcPoint(const corner::TFilletCorner& c, const krt::geom::ARC_3D& arc, double angle)
{
    // The arc's centre and angles belong to the plane system of the corner's normal, so the point
    // is found there first and then taken to the world. Reversing the normal changes the angles of
    // the same world arc.
    return krt::geom::CEcs(c.normal).ToWorld(arc.centre.GetPointAt(angle, arc.radius));
}

TEST(Fillet, TheWorkedExampleInBothOrders)
{
    // Each line is 10 long and leaves the corner at a slope of 6/8, so the half angle has tangent
    // 0.75. A radius of 3 puts the tangent points 3 / 0.75 = 4 from the corner, at (3.2, ±2.4),
    // and the centre at √(3² + 4²) = 5 on the bisector.
    const LINE_3D down({0, 0, 0}, {8, -6, 0});
    const LINE_3D up({0, 0, 0}, {8, 6, 0});
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        corner::TFilletCorner c;
        ASSERT_EQ(swapped ? corner::FindFilletCorner(up, {4, 3, 0}, down, {4, -3, 0}, c)
                          : corner::FindFilletCorner(down, {4, -3, 0}, up, {4, 3, 0}, c),
                  FilletError::None);
        // Both lines start at the corner, so it is the start and not the end of each that the
        // fillet moves.
        EXPECT_FALSE(c.firstEndMoves);
        EXPECT_FALSE(c.secondEndMoves);
        // A radius of 8 needs 8 / 0.75 = 10.67 along lines only 10 long. A zero radius gives no
        // arc either.
        EXPECT_FALSE(corner::FilletArc(c, 8));
        EXPECT_FALSE(corner::FilletArc(c, 0));
        EXPECT_NEAR(corner::RadiusOfDistance(c, 4), 3, 1e-12);
        const auto fillet = corner::FilletArc(c, 3);
        ASSERT_TRUE(fillet);
        ExpectPnt(swapped ? fillet->secondEnd : fillet->firstEnd, {3.2, -2.4, 0});
        ExpectPnt(swapped ? fillet->firstEnd : fillet->secondEnd, {3.2, 2.4, 0});
        ExpectPnt(krt::geom::CEcs(c.normal).ToWorld(fillet->arc.centre), {5, 0, 0});
        EXPECT_NEAR(fillet->arc.radius, 3, 1e-12);
        // The normal follows the order of the lines: from the lower to the upper one the turn is
        // counter-clockwise, which gives +1, and swapping them reverses it.
        EXPECT_NEAR(c.normal.z, swapped ? -1 : 1, 1e-12);
        // Normalised because the end angle may be smaller than the start. The sweep is 180° less
        // the 73.74° between the lines, about 106.26°, in either order.
        const double sweep = krt::geom::NormalizeAngle(fillet->arc.end - fillet->arc.start);
        EXPECT_NEAR(sweep, (233.130102 - 126.869898) * kDeg, 1e-7);
        // Checking the middle tells the short arc facing the corner, at 5 - 3 = 2, from the rest
        // of the circle, which has the same ends.
        ExpectPnt(ArcPoint(c, fillet->arc, fillet->arc.start + sweep / 2), {2, 0, 0});
        if (!swapped) {
            // Only for the plain order: with the reversed normal the angles are counted in another
            // plane system.
            EXPECT_NEAR(fillet->arc.start, 126.869898 * kDeg, 1e-8);
            EXPECT_NEAR(fillet->arc.end, 233.130102 * kDeg, 1e-8);
        }
    }
}

TEST(Fillet, TakesCoplanarLinesThatMeetAnywhereAndRefusesTheRest)
{
    struct Case
    {
        const char* name;
        LINE_3D second;
        FilletError error;
    };
    const LINE_3D first({0, 0, 0}, {10, 0, 0});
    // Where lines meet is judged on their extensions: the second case crosses at (12, 0, 0),
    // beyond both lines. The skew pair crosses in plan at the origin but with heights 0 and 1. The
    // vertical line is 5 long and even touches the first one, yet it counts as having no length.
    const Case cases[] = {
        {"crossing in the middles", {{5, -5, 0}, {5, 5, 0}}, FilletError::None},
        {"meeting beyond the ends", {{12, 1, 0}, {12, 5, 0}}, FilletError::None},
        {"skew", {{0, 0, 1}, {0, 10, 3}}, FilletError::NotCoplanar},
        {"parallel", {{0, 2, 0}, {10, 2, 0}}, FilletError::Parallel},
        {"no length in plan", {{10, 0, 0}, {10, 0, 5}}, FilletError::ZeroLength},
        {"at right angles", {{10, 0, 0}, {10, 4, 0}}, FilletError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        corner::TFilletCorner found;
        // In the first case both picks fall on the crossing itself, so they favour no side; only
        // the returned code is checked here.
        EXPECT_EQ(corner::FindFilletCorner(first, {5, 0, 0}, c.second, c.second.GetMidPnt(), found), c.error);
    }
    // A quarter arc of radius 1 at the right angle; a tangent distance equal to the shorter line is refused.
    corner::TFilletCorner right;
    // At a right angle the half angle is 45°, so the tangent distance equals the radius. The
    // second line is 4 long: 4 is refused and 3.999 still fits.
    ASSERT_EQ(corner::FindFilletCorner(first, {5, 0, 0}, {{10, 0, 0}, {10, 4, 0}}, {10, 2, 0}, right),
              FilletError::None);
    const auto quarter = corner::FilletArc(right, 1);
    ASSERT_TRUE(quarter);
    ExpectPnt(quarter->firstEnd, {9, 0, 0});
    ExpectPnt(quarter->secondEnd, {10, 1, 0});
    EXPECT_FALSE(corner::FilletArc(right, 4));
    EXPECT_TRUE(corner::FilletArc(right, 3.999));

    // Crossing in the middles: the picked sides are kept, so the room is what lies between the crossing and
    // their far ends (5 on the first line's right, 5 on the second's upper side).
    corner::TFilletCorner crossing;
    ASSERT_EQ(corner::FindFilletCorner(first, {8, 0, 0}, {{5, -5, 0}, {5, 5, 0}}, {5, 3, 0}, crossing),
              FilletError::None);
    ExpectPnt(crossing.intersection, {5, 0, 0});
    const auto inside = corner::FilletArc(crossing, 1);
    ASSERT_TRUE(inside);
    ExpectPnt(inside->firstEnd, {6, 0, 0});
    ExpectPnt(inside->secondEnd, {5, 1, 0});
    EXPECT_FALSE(corner::FilletArc(crossing, 5));
}

TEST(Fillet, SeededRandomFilletsAreTangentToBothLines)
{
    // The seed fixes the engine's sequence, but the distribution's algorithm and the order in
    // which arguments are evaluated are left to the implementation. The numbers of a given round
    // can therefore differ between compilers.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coord(-40, 40);
    for (const PNT_3D base : {PNT_3D(0, 0, 0), PNT_3D(512000, 4830000, 120)}) {
        int made = 0;
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            const PNT_3D at = base + VECTOR_3D(coord(random), coord(random), coord(random) * 0.1);
            const PNT_3D far1 = at + VECTOR_3D(coord(random), coord(random), coord(random) * 0.1);
            const PNT_3D far2 = at + VECTOR_3D(coord(random), coord(random), coord(random) * 0.1);
            corner::TFilletCorner c;
            // The first line ends at the corner and the second starts there, so both directions
            // are exercised. Picking the far ends keeps the whole of each line.
            if (corner::FindFilletCorner({far1, at}, far1, {at, far2}, far2, c) != FilletError::None)
                continue;
            // Radii run from 0.5 to 2.5. Short or sharply angled pairs may have no room for them,
            // and those rounds are skipped.
            const auto fillet = corner::FilletArc(c, 0.5 + std::abs(coord(random)) * 0.05);
            if (!fillet)
                continue;
            ++made;
            // Each new end lies on its line, the arc runs between them, and its centre is one radius from each line.
            const krt::geom::CEcs plane(c.normal);
            const PNT_3D centre = plane.ToWorld(fillet->arc.centre);
            for (const auto& [end, far] : {std::pair{fillet->firstEnd, far1}, std::pair{fillet->secondEnd, far2}}) {
                EXPECT_NEAR(krt::geom::PAR_LINE_3D::create(at, far).dist(end), 0, 1e-6);
                EXPECT_NEAR(krt::geom::PAR_LINE_3D::create(at, far).dist(centre), fillet->arc.radius, 1e-6);
                // The dot product grows with the length of the line, so its tolerance does too.
                EXPECT_NEAR(DotProduct(end - centre, far - at), 0, 1e-6 * far.dist(at));
            }
            const PNT_3D s = ArcPoint(c, fillet->arc, fillet->arc.start);
            const PNT_3D e = ArcPoint(c, fillet->arc, fillet->arc.end);
            // The arc may run from either new end to the other, so the better of the two pairings
            // counts.
            EXPECT_NEAR(std::min(s.dist(fillet->firstEnd) + e.dist(fillet->secondEnd),
                                 s.dist(fillet->secondEnd) + e.dist(fillet->firstEnd)),
                        0, 1e-6);
        }
        // Rounds can be skipped above, so this makes sure that enough of the 200 were really
        // checked, separately for each base.
        EXPECT_GT(made, 50);
    }
}

TEST(Corner, LinesAreCutBackOrLengthenedToTheirCrossing)
{
    struct Case
    {
        const char* name;
        LINE_3D first;
        PNT_3D firstPick;
        LINE_3D second;
        PNT_3D secondPick;
        LINE_3D wantFirst;
        LINE_3D wantSecond;
    };
    // The expected lines keep their direction: p1 and p2 are not exchanged, whichever end moves.
    // In the last case the first line rises at 45° and reaches height 6 at x = 6; the second
    // line's near end drops from 9 to 6 while its far end stays at 9. The picks there are at
    // height 0, off both lines, so they count in plan.
    const Case cases[] = {
        {"crossing, picked on the left and below",
         {{0, 0, 0}, {10, 0, 0}},
         {2, 0, 0},
         {{5, -5, 0}, {5, 5, 0}},
         {5, -3, 0},
         {{0, 0, 0}, {5, 0, 0}},
         {{5, -5, 0}, {5, 0, 0}}},
        {"crossing, picked on the right and above",
         {{0, 0, 0}, {10, 0, 0}},
         {8, 0, 0},
         {{5, -5, 0}, {5, 5, 0}},
         {5, 3, 0},
         {{5, 0, 0}, {10, 0, 0}},
         {{5, 0, 0}, {5, 5, 0}}},
        {"not reaching: both lengthened, the second at the first's height",
         {{0, 0, 0}, {4, 0, 4}},
         {1, 0, 0},
         {{6, 2, 9}, {6, 5, 9}},
         {6, 4, 0},
         {{0, 0, 0}, {6, 0, 6}},
         {{6, 0, 6}, {6, 5, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = corner::CornerLines(c.first, c.firstPick, c.second, c.secondPick);
        ASSERT_TRUE(got);
        ExpectPnt(got->first.p1, c.wantFirst.p1);
        ExpectPnt(got->first.p2, c.wantFirst.p2);
        ExpectPnt(got->second.p1, c.wantSecond.p1);
        ExpectPnt(got->second.p2, c.wantSecond.p2);
    }
    // Parallel lines have no crossing, and a vertical line has no direction in plan, so both pairs
    // give no result, wherever the picks are.
    EXPECT_FALSE(corner::CornerLines({{0, 0, 0}, {10, 0, 0}}, {}, {{0, 1, 0}, {10, 1, 0}}, {}));
    EXPECT_FALSE(corner::CornerLines({{0, 0, 0}, {0, 0, 5}}, {}, {{0, 1, 0}, {10, 1, 0}}, {}));
}

} // namespace
