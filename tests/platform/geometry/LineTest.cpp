/*
 * Checks distances, parameters, intersections and parallel offsets of lines in plan and in space,
 * mostly at coordinates in the millions. Two conventions run through the tests: distances and
 * offsets are positive to the right of the direction of travel, and parameters are 0 at a line's
 * start, 1 at its end and continue beyond both. Fixed cases pin down these rules, while seeded
 * random loops tally how often nearly degenerate input is classified correctly.
 */
#include "platform/geometry/Line.h"
#include "platform/geometry/RefSys.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace krt::geom {
namespace {

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;

TEST(Line, SignedDistanceIsPositiveOnTheRightAndParametersUnclamped)
{
    const PNT_2D a{kEasting, kNorthing};
    const LINE_2D line(a, {kEasting + 10, kNorthing});
    // The line runs east, so a point 2 to the south is on its right and gives +2; one 3 to the
    // north gives -3, even though it lies before the start.
    EXPECT_DOUBLE_EQ(line.dist({kEasting + 5, kNorthing - 2}), 2.0);
    EXPECT_DOUBLE_EQ(line.dist({kEasting - 5, kNorthing + 3}), -3.0);
    EXPECT_FALSE(line.ptLeftSide({kEasting + 5, kNorthing - 2}));
    EXPECT_TRUE(line.ptLeftSide({kEasting + 5, kNorthing + 0.001}));
    // 25 along a line of length 10 gives 2.5; the 7 across it has no effect. Clamping to 1 would
    // break this.
    EXPECT_DOUBLE_EQ(line.calcParam({kEasting + 25, kNorthing + 7}), 2.5);
    const PAR_LINE_2D par = PAR_LINE_2D::create(line);
    EXPECT_DOUBLE_EQ(par.dist({kEasting + 5, kNorthing - 2}), 2.0);
    EXPECT_DOUBLE_EQ(par.calcParam({kEasting - 5, kNorthing}), -0.5);
    // Offsetting by the signed distance of a point moves the line onto the point.
    const PNT_2D p{kEasting + 3, kNorthing - 0.0015};
    EXPECT_NEAR(TranslateLine(par, par.dist(p)).dist(p), 0.0, 1e-9);
    EXPECT_NEAR(TranslateLine(line, line.dist(p)).dist(p), 0.0, 1e-9);
}

TEST(Line, IntersectTellsNoneCoincidentAndCrossing)
{
    struct Case
    {
        LINE_2D other;
        LineIntersection kind;
        double t1, t2;
    };
    const PNT_2D o{kEasting, kNorthing};
    const LINE_2D base(o, o + VECTOR_2D{10, 0});
    // For coincident lines t1 is the other line's start measured on base, 20 / 10 = 2, and t2 is
    // base's start measured on the other, (0 - 20) / 10 = -2. The last row crosses at (30, 0): 30
    // / 10 = 3 on base and (0 - 2) / 2 = -1 on the other.
    const Case cases[] = {
        {{o + VECTOR_2D{0, 1}, o + VECTOR_2D{10, 1}}, kLinesParallel, 0, 0},
        {{o + VECTOR_2D{20, 0}, o + VECTOR_2D{30, 0}}, kLinesCoincident, 2, -2},
        {{o + VECTOR_2D{5, -1}, o + VECTOR_2D{5, 1}}, kLinesCross, 0.5, 0.5},
        {{o + VECTOR_2D{30, 2}, o + VECTOR_2D{30, 4}}, kLinesCross, 3, -1}, // beyond both segments
    };
    for (const Case& c : cases) {
        double t1 = 0, t2 = 0;
        EXPECT_EQ(base.intersect(c.other, t1, t2), c.kind);
        // Parameters are not compared for parallel lines, so the zeros in that row are mere
        // fillers.
        if (c.kind == kLinesCross || c.kind == kLinesCoincident) {
            EXPECT_NEAR(t1, c.t1, 1e-9);
            EXPECT_NEAR(t2, c.t2, 1e-9);
        }
    }
    double t1 = 0, t2 = 0;
    const PAR_LINE_3D a = PAR_LINE_3D::create({0, 0, 0}, {10, 10, 10});
    const PAR_LINE_3D b = PAR_LINE_3D::create({0, 10, 0}, {10, 0, 0});
    // In plan the diagonals cross at (5, 5), halfway along each. There the first line is at height
    // 5 and the second at 0, so the 3D test reports no meeting, using the same value as for
    // parallel lines.
    EXPECT_EQ(a.intersect(b, t1, t2), kLinesCross); // seen from above
    EXPECT_DOUBLE_EQ(a.calcPt(t1).z, 5.0);
    EXPECT_EQ(a.intersect3D(b, t1, t2), kLinesParallel); // skew in space
}

TEST(Line, ShortSegmentsAtMapCoordinatesAreOneLineParallelOrCrossing)
{
    // Half-metre segments: the rounding of their points is large beside their length.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> spread(-500, 500);
    int coincident = 0, parallel = 0, crossing = 0;
    constexpr int kCases = 2000;
    for (int i = 0; i < kCases; ++i) {
        const PNT_2D start{kEasting + spread(random), kNorthing + spread(random)};
        VECTOR_2D along{spread(random), spread(random)};
        along.Normalize();
        const LINE_2D a(start, start + along * 0.5);
        double t1 = 0, t2 = 0;
        // The second segment starts at 0.3 and ends at 1.7 of the first, so it overlaps it and
        // runs past its end.
        coincident += a.intersect(LINE_2D(a.calcPt(0.3), a.calcPt(1.7)), t1, t2) == kLinesCoincident;
        const VECTOR_2D aside = along.Perp() * 0.01;
        // One centimetre aside must already count as a separate line, which limits how generous
        // the tolerance for rounding may be.
        parallel += a.intersect(LINE_2D(a.p1 + aside, a.p2 + aside), t1, t2) == kLinesParallel;
        const PNT_2D mid = a.calcPt(0.5);
        const LineIntersection across =
            a.intersect(LINE_2D(mid - along.Perp() * 0.2, mid + along.Perp() * 0.2), t1, t2);
        // Both segments are cut at their middle, so a correct kind with a wrong parameter does not
        // count.
        crossing += across == kLinesCross && std::abs(t1 - 0.5) < 1e-6 && std::abs(t2 - 0.5) < 1e-6;
    }
    EXPECT_EQ(coincident, kCases);
    EXPECT_EQ(parallel, kCases);
    EXPECT_EQ(crossing, kCases);
}

TEST(Line, LinesMeetingInSpaceAreFoundAtMapCoordinates)
{
    // Lines through one point, given by origins away from it that carry the rounding of map coordinates;
    // nearly parallel pairs included, where the closest points themselves are poorly defined.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> spread(-500, 500);
    int crossing = 0, coincident = 0, skew = 0;
    constexpr int kCases = 2000;
    for (int i = 0; i < kCases; ++i) {
        const PNT_3D meet{kEasting + spread(random), kNorthing + spread(random), 300 + spread(random) / 10};
        const VECTOR_3D d1{spread(random), spread(random), spread(random) / 100};
        const VECTOR_3D d2{spread(random), spread(random), spread(random) / 100};
        // The factor lies between -5 and 5, so the origin may be up to five direction lengths from
        // the meeting point and the intersection may fall on either side of it.
        const PAR_LINE_3D a(meet - d1 * (spread(random) / 100), d1);
        const PAR_LINE_3D b(meet - d2 * (spread(random) / 100), d2);
        double t1 = 0, t2 = 0;
        crossing += a.intersect3D(b, t1, t2) == kLinesCross;
        // Another origin and a doubled direction still describe the same line.
        coincident += a.intersect3D(PAR_LINE_3D(a.calcPt(0.37), d1 * 2.0), t1, t2) == kLinesCoincident;
        // A millimetre apart along the common normal is apart.
        VECTOR_3D normal = d1.Cross(d2);
        // Unit length makes the shift below exactly one millimetre; being perpendicular to both
        // directions, it becomes the whole gap between the lines.
        normal.Normalize();
        skew += a.intersect3D(PAR_LINE_3D(b.origin + normal * 0.001, d2), t1, t2) == kLinesParallel;
    }
    EXPECT_EQ(crossing, kCases);
    EXPECT_EQ(coincident, kCases);
    EXPECT_EQ(skew, kCases);
}

TEST(Line, FeetAndCollinearity)
{
    PNT_2D foot;
    // The foot is not clamped to the segment: 6 / 4 = 1.5, beyond the end at (4, 0).
    EXPECT_DOUBLE_EQ(pntNearest(LINE_2D({0, 0}, {4, 0}), {6, 3}, foot), 1.5);
    EXPECT_EQ(foot, PNT_2D(6, 0));
    // Heights are ignored: in plan (-1, -1) lies half the length of (2, 2) before the start,
    // giving -0.5. Counting z would give -24 / 24 = -1.
    EXPECT_DOUBLE_EQ(pntPerp(PNT_3D{0, 0, 5}, PNT_3D{2, 2, 9}, PNT_3D{-1, -1, 0}), -0.5);
    EXPECT_TRUE(pntsInLine(PNT_3D{kEasting, kNorthing, 0}, {kEasting + 1, kNorthing + 1, 0},
                           {kEasting + 1000, kNorthing + 1000, 0}));
    EXPECT_FALSE(pntsInLine(PNT_3D{kEasting, kNorthing, 0}, {kEasting + 1, kNorthing + 1, 0},
                            {kEasting + 1000, kNorthing + 1000.001, 0}));
    // Two equal points fix no direction, so any third point is in line with them.
    EXPECT_TRUE(pntsInLine(PNT_2D{1, 1}, {1, 1}, {5, 7}));
    EXPECT_EQ(CrossProduct(PNT_3D{kEasting, kNorthing, 0}, {kEasting + 2, kNorthing, 0}, {kEasting, kNorthing + 3, 0}),
              VECTOR_3D(0, 0, 6));
    // The direction (2, 0) turns left into (0, 2), keeping its origin and length.
    const PAR_LINE_2D perp = CalcPerpendic(PAR_LINE_2D::create({1, 1}, {3, 1}));
    EXPECT_EQ(perp.origin, PNT_2D(1, 1));
    EXPECT_EQ(perp.endPt(), PNT_2D(1, 3)); // the left normal
}

TEST(Line, ParallelPolylinesMoveRightForPositiveDistances)
{
    const PNT_2D o{kEasting, kNorthing};
    // An open L running east then north; its right side is south and east.
    const std::vector<PNT_2D> open = {o, o + VECTOR_2D{10, 0}, o + VECTOR_2D{10, 10}};
    PNT_2D out[4];
    ASSERT_EQ(CalcParalLine(open.data(), 3, 1.0, false, out), 3);
    // The ends move straight across their own segments, and the corner goes to where the shifted
    // lines y = -1 and x = 11 meet.
    const PNT_2D expected[] = {o + VECTOR_2D{0, -1}, o + VECTOR_2D{11, -1}, o + VECTOR_2D{11, 10}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i].x, expected[i].x, 1e-8);
        EXPECT_NEAR(out[i].y, expected[i].y, 1e-8);
    }
    // A closed counter-clockwise square offset to the right grows, joined at every corner, and repeats its start.
    const std::vector<PNT_2D> square = {o, o + VECTOR_2D{10, 0}, o + VECTOR_2D{10, 10}, o + VECTOR_2D{0, 10}, o};
    PNT_2D ring[6];
    // The input repeats its first point, so five points describe four corners, and the result has
    // the same form. The start is mitred as well: it lands at (-1, -1), not at (0, -1) as an open
    // line's would.
    ASSERT_EQ(CalcParalLine(square.data(), 5, 1.0, true, ring), 5);
    EXPECT_NEAR(ring[0].x - o.x, -1.0, 1e-8);
    EXPECT_NEAR(ring[0].y - o.y, -1.0, 1e-8);
    EXPECT_NEAR(ring[2].x - o.x, 11.0, 1e-8);
    EXPECT_EQ(ring[4], ring[0]);
    // Repeated points are skipped; a single distinct point gives nothing.
    const std::vector<PNT_2D> repeated = {o, o, o + VECTOR_2D{0, 5}};
    // The two equal points collapse into one, so three inputs give two outputs. Going north, a
    // distance of -2 moves the line left, to the west.
    EXPECT_EQ(CalcParalLine(repeated.data(), 3, -2.0, false, out), 2);
    EXPECT_NEAR(out[1].x - o.x, -2.0, 1e-8);
    EXPECT_EQ(CalcParalLine(repeated.data(), 2, 1.0, false, out), 0);
}

TEST(Line, OffsetsInATiltedPlaneKeepHeights)
{
    // The plane's X axis points north and its Y axis west, so an offset taken along world axes
    // instead of the plane's would show up here.
    CRightRefSys plane({kEasting, kNorthing, 100}, {0, 1, 0}, {-1, 0, 0}); // turned 90 degrees, raised
    LINE_3D moved;
    OffsetLine(plane, LINE_3D({kEasting, kNorthing, 100}, {kEasting, kNorthing + 10, 105}), 2.0, moved);
    // Travelling north, right is east.
    EXPECT_NEAR(moved.p1.x - kEasting, 2.0, 1e-9);
    EXPECT_NEAR(moved.p2.y - kNorthing, 10.0, 1e-9);
    EXPECT_NEAR(moved.p2.z, 105.0, 1e-9);
    const PNT_3D pts[] = {{kEasting, kNorthing, 1}, {kEasting, kNorthing + 10, 2}, {kEasting - 10, kNorthing + 10, 3}};
    PNT_3D out[4];
    ASSERT_EQ(OffsetPolylineLine(plane, 3, pts, false, 1.0, out), 3);
    // The path goes north, then west; its right sides are east and north, so the corner moves by
    // +1 in both x and y. Its height stays the vertex's own 2, not the plane's 100.
    EXPECT_NEAR(out[1].x - kEasting, 1.0, 1e-8);
    EXPECT_NEAR(out[1].y - kNorthing, 11.0, 1e-8);
    EXPECT_NEAR(out[1].z, 2.0, 1e-9);
}

} // namespace
} // namespace krt::geom
