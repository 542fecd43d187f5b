#include "HatchRecorder.h"

#include "platform/model/build/hatch/HatchFill.h"
#include "platform/model/build/hatch/HatchPatternLines.h"
#include "platform/model/entities/CHatchTypeProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor::hatch {
namespace {

using krt::geom::PNT_2D;
using testing::AddPolygon;
using testing::AddSquare;
using testing::CHatchRecorder;

constexpr PNT_2D kMap{652000.0, 5000000.0}; // a surveyor's northing

struct Laid
{
    CHatchRecorder recorder;
    LayResult result = LayResult::Done;
};

Laid Lay(const CHatchBdryCollection& bdrys, const std::vector<THatchLine>& families, double scale = 1.0,
         double angle = 0.0, std::uint32_t islands = 0, std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    const Outline outline = MakeOutline(bdrys, islands);
    Laid laid{CHatchRecorder(outline.base, limit)};
    std::uint64_t work = 0;
    for (const THatchLine& family : families)
        if ((laid.result = LayFamily(outline, PlaceFamily(family, scale, angle), laid.recorder, work)) !=
            LayResult::Done)
            break;
    return laid;
}

const std::vector<THatchLine>& Legacy(std::int32_t number)
{
    return CHatchTypeProvider::GetInstance().GetLegacyHatchType(number)->GetLines();
}

THatchLine Horizontal(double spacing, double y0, std::vector<double> dashes = {})
{
    return {0.0, {0.0, y0}, {0.0, spacing}, std::move(dashes)};
}

double Length(const CHatchRecorder::Segment& s)
{
    return s.a.dist(s.b);
}

double TotalLength(const CHatchRecorder& recorder)
{
    double total = 0.0;
    for (const auto& s : recorder.lines)
        total += Length(s);
    return total;
}

bool InSquare(const PNT_2D& p, double x0, double y0, double side, double tol = 1e-9)
{
    return p.x > x0 - tol && p.x < x0 + side + tol && p.y > y0 - tol && p.y < y0 + side + tol;
}

TEST(HatchPatternLines, SquareWithSquareHoleGetsLinesOnlyInTheRing)
{
    CHatchBdryCollection bdrys;
    AddSquare(bdrys, 0, 0, 10);
    AddSquare(bdrys, 3, 3, 4);
    const Laid laid = Lay(bdrys, {Horizontal(1.0, 0.5)});
    ASSERT_EQ(laid.result, LayResult::Done);
    // Ten lines; the four through the hole are cut in two.
    EXPECT_EQ(laid.recorder.lines.size(), 14u);
    EXPECT_NEAR(TotalLength(laid.recorder), 6 * 10.0 + 4 * 6.0, 1e-9);
    for (const auto& s : laid.recorder.lines) {
        const PNT_2D mid{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
        EXPECT_TRUE(InSquare(mid, 0, 0, 10));
        EXPECT_FALSE(InSquare(mid, 3, 3, 4, -1e-9));
    }
}

TEST(HatchPatternLines, DiagonalPatternAtMapCoordinatesStaysInTheRing)
{
    CHatchBdryCollection bdrys;
    AddSquare(bdrys, 0, 0, 100, kMap);
    AddSquare(bdrys, 30, 30, 40, kMap);
    const Laid laid = Lay(bdrys, Legacy(1), 0.37, 0.3);
    ASSERT_FALSE(laid.recorder.lines.empty());
    for (const auto& s : laid.recorder.lines) {
        const PNT_2D mid{(s.a.x + s.b.x) / 2 - kMap.x, (s.a.y + s.b.y) / 2 - kMap.y};
        EXPECT_TRUE(InSquare(mid, 0, 0, 100));
        EXPECT_FALSE(InSquare(mid, 30, 30, 40, -1e-6));
        // Both ends lie on a side of one of the squares.
        for (const PNT_2D& end : {s.a, s.b}) {
            const double x = end.x - kMap.x;
            const double y = end.y - kMap.y;
            const double outer = std::min({std::abs(x), std::abs(x - 100), std::abs(y), std::abs(y - 100)});
            const double inner = std::max(std::abs(x - 50), std::abs(y - 50)) - 20;
            EXPECT_LT(std::min(outer, std::abs(inner)), 1e-6);
        }
    }
}

TEST(HatchPatternLines, Ansi31LineCountInAKnownSquare)
{
    // 45 degree lines one unit apart: across a 10 by 10 square the levels run from -5 sqrt 2 to 5 sqrt 2,
    // and the line through two corners is kept once.
    for (const auto& [scale, expected] : {std::pair{1.0, 15u}, {0.5, 29u}, {2.0, 7u}}) {
        CHatchBdryCollection bdrys;
        AddSquare(bdrys, 0, 0, 10);
        const Laid laid = Lay(bdrys, Legacy(1), scale);
        EXPECT_EQ(laid.recorder.lines.size(), expected) << "scale " << scale;
        EXPECT_TRUE(laid.recorder.dots.empty());
    }
}

// Joins the segments of two hatches that meet on the seam x = seam, then sorts them.
std::vector<CHatchRecorder::Segment> JoinAtSeam(std::vector<CHatchRecorder::Segment> left,
                                                const std::vector<CHatchRecorder::Segment>& right, double seam)
{
    std::vector<CHatchRecorder::Segment> joined;
    std::vector<bool> used(right.size(), false);
    for (auto s : left) {
        if (s.a.x > s.b.x)
            std::swap(s.a, s.b);
        if (std::abs(s.b.x - seam) < 1e-6)
            for (std::size_t i = 0; i < right.size(); ++i) {
                auto r = right[i];
                if (r.a.x > r.b.x)
                    std::swap(r.a, r.b);
                if (!used[i] && r.a.dist(s.b) < 1e-6) {
                    used[i] = true;
                    s.b = r.b;
                    break;
                }
            }
        joined.push_back(s);
    }
    for (std::size_t i = 0; i < right.size(); ++i)
        if (!used[i])
            joined.push_back(right[i]);
    return joined;
}

void SortSegments(std::vector<CHatchRecorder::Segment>& segments)
{
    for (auto& s : segments)
        if (s.a.x > s.b.x || (s.a.x == s.b.x && s.a.y > s.b.y))
            std::swap(s.a, s.b);
    std::sort(segments.begin(), segments.end(),
              [](const auto& p, const auto& q) { return std::tie(p.a.y, p.a.x) < std::tie(q.a.y, q.a.x); });
}

TEST(HatchPatternLines, DashesOfAdjacentHatchesLineUp)
{
    // Two neighbouring parcels at map coordinates, hatched each on its own, draw the same dashes and dots
    // as one hatch over both.
    const auto& pattern = Legacy(47); // ISO 10: dash and dot on diagonals
    CHatchBdryCollection left;
    CHatchBdryCollection right;
    CHatchBdryCollection both;
    AddPolygon(left, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, kMap);
    AddPolygon(right, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, kMap);
    AddPolygon(both, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, kMap);
    const Laid a = Lay(left, pattern, 1.3, 0.2);
    const Laid b = Lay(right, pattern, 1.3, 0.2);
    const Laid whole = Lay(both, pattern, 1.3, 0.2);

    auto joined = JoinAtSeam(a.recorder.lines, b.recorder.lines, kMap.x + 10);
    auto expected = whole.recorder.lines;
    SortSegments(joined);
    SortSegments(expected);
    ASSERT_EQ(joined.size(), expected.size());
    for (std::size_t i = 0; i < joined.size(); ++i) {
        EXPECT_LT(joined[i].a.dist(expected[i].a), 1e-6);
        EXPECT_LT(joined[i].b.dist(expected[i].b), 1e-6);
    }
    EXPECT_EQ(a.recorder.dots.size() + b.recorder.dots.size(), whole.recorder.dots.size());
    EXPECT_GT(whole.recorder.dots.size(), 10u);
}

TEST(HatchPatternLines, ArcEdgesAreFollowedExactly)
{
    // A circle, a polyline with a half-circle bulge, and a half ellipse closed by a line.
    CHatchBdryCollection circle;
    circle.AddNewBdry();
    circle.AddCircleToCurBdry({kMap.x, kMap.y}, 5.0);
    const Laid round = Lay(circle, {Horizontal(1.0, kMap.y)});
    // The lines at -5 and +5 only touch the circle.
    ASSERT_EQ(round.recorder.lines.size(), 9u);
    for (const auto& s : round.recorder.lines)
        for (const PNT_2D& end : {s.a, s.b})
            EXPECT_NEAR(end.dist({kMap.x, kMap.y}), 5.0, 1e-8);

    CHatchBdryCollection capped;
    capped.AddNewBdry();
    capped.AddPolylinePntToCurBdry({0, 0}, 1.0); // a half circle on the right of the chord, through (2, -2)...
    capped.AddPolylinePntToCurBdry({4, 0});
    capped.AddPolylinePntToCurBdry({4, 4});
    capped.AddPolylinePntToCurBdry({0, 4});
    const Laid cap = Lay(capped, {{std::numbers::pi / 2, {0.5, 0}, {0, 1.0}, {}}});
    // ... so that vertical lines at x = 0.5 .. 3.5 run from the arc up to y = 4.
    ASSERT_EQ(cap.recorder.lines.size(), 4u);
    for (const auto& s : cap.recorder.lines) {
        const PNT_2D low = s.a.y < s.b.y ? s.a : s.b;
        EXPECT_NEAR(low.dist({2, 0}), 2.0, 1e-9);
        EXPECT_LT(low.y, 0.0);
        EXPECT_NEAR(std::max(s.a.y, s.b.y), 4.0, 1e-12);
    }

    CHatchBdryCollection halfEllipse;
    halfEllipse.AddNewBdry();
    halfEllipse.AddEllipseArcToCurBdry({0, 0}, krt::geom::VECTOR_2D(PNT_2D{6, 0}), 0.5, 0.0, std::numbers::pi);
    halfEllipse.AddLineToCurBdry({-6, 0}, {6, 0});
    const Laid oval = Lay(halfEllipse, {{std::numbers::pi / 2, {0.5, 0}, {0, 1.0}, {}}});
    ASSERT_EQ(oval.recorder.lines.size(), 12u);
    for (const auto& s : oval.recorder.lines) {
        const PNT_2D top = s.a.y > s.b.y ? s.a : s.b;
        EXPECT_NEAR(top.x * top.x / 36 + top.y * top.y / 9, 1.0, 1e-9);
    }
}

TEST(HatchPatternLines, LinesThroughVerticesAndAlongEdgesLeaveNoStreaks)
{
    // A diamond and a zigzag outline whose vertices all lie on pattern lines, and edges that lie on them.
    CHatchBdryCollection bdrys;
    AddPolygon(bdrys, {{0, 0}, {2, 1}, {4, 0}, {6, 2}, {4, 4}, {2, 3}, {0, 4}, {-2, 2}});
    const Laid laid = Lay(bdrys, {Horizontal(1.0, 0.0)});
    for (const auto& s : laid.recorder.lines) {
        const PNT_2D mid{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
        EXPECT_TRUE(
            Contains({{0, 0}, {2, 1}, {4, 0}, {6, 2}, {4, 4}, {2, 3}, {0, 4}, {-2, 2}}, {mid.x, mid.y + 1e-9}) ||
            Contains({{0, 0}, {2, 1}, {4, 0}, {6, 2}, {4, 4}, {2, 3}, {0, 4}, {-2, 2}}, {mid.x, mid.y - 1e-9}));
    }
    // y = 1: [-1, 2] and [2, 5] meet at the vertex (2, 1); y = 2: [-2, 6]; y = 3: [-1, 2] and [2, 5].
    EXPECT_NEAR(TotalLength(laid.recorder), 6 + 8 + 6, 1e-9);
}

double Fill(const CHatchBdryCollection& bdrys, CHatchRecorder* keep = nullptr);

TEST(HatchPatternLines, DegenerateOutlinesAndScales)
{
    CHatchBdryCollection flat; // zero area: a loop that folds back on itself
    AddPolygon(flat, {{0, 0}, {10, 10}, {5, 5}}, kMap);
    EXPECT_EQ(Lay(flat, Legacy(1)).recorder.Count(), 0u);
    EXPECT_EQ(Lay(flat, Legacy(53)).recorder.Count(), 0u);

    CHatchBdryCollection twice; // one square given twice cancels out
    AddSquare(twice, 0, 0, 10, kMap);
    AddSquare(twice, 0, 0, 10, kMap);
    EXPECT_EQ(Lay(twice, Legacy(53)).recorder.Count(), 0u);

    CHatchBdryCollection broken; // read from a damaged file
    AddPolygon(broken, {{0, 0}, {10, 0}, {std::nan(""), 10}});
    AddPolygon(broken, {{0, 0}, {1e308, 0}, {0, std::numeric_limits<double>::infinity()}});
    EXPECT_EQ(Lay(broken, Legacy(53)).recorder.Count(), 0u);
    EXPECT_EQ(Fill(broken), 0.0);
    CHatchBdryCollection fine;
    AddSquare(fine, 0, 0, 10);
    const double nan = std::nan("");
    EXPECT_EQ(Lay(fine, {Horizontal(1.0, nan)}).result, LayResult::Done);
    EXPECT_EQ(Lay(fine, {Horizontal(1.0, 0.5, {1.0, nan})}).recorder.Count(), 0u);

    CHatchBdryCollection small;
    AddSquare(small, 0.1, 0.1, 0.5, kMap);
    EXPECT_LE(Lay(small, Legacy(60), 1000.0).recorder.Count(), 2u); // a pattern far larger than its outline
    EXPECT_NEAR(static_cast<double>(Lay(small, Legacy(53), 1e-3).recorder.lines.size()), 500.0, 1.0);
}

TEST(HatchPatternLines, HugePatternsStopAtTheLimitOrTheBudget)
{
    CHatchBdryCollection bdrys;
    AddSquare(bdrys, 0, 0, 1000, kMap);
    const Laid cut = Lay(bdrys, Legacy(53), 1e-4, 0.0, 0, 50000);
    EXPECT_EQ(cut.result, LayResult::Refused);
    EXPECT_EQ(cut.recorder.Count(), 50000u);

    // Cancelling loops yield nothing, however many lines they span: the budget ends the work.
    CHatchBdryCollection twice;
    AddSquare(twice, 0, 0, 1000, kMap);
    AddSquare(twice, 0, 0, 1000, kMap);
    const Laid nothing = Lay(twice, Legacy(53), 1e-6);
    EXPECT_EQ(nothing.result, LayResult::OverBudget);
    EXPECT_EQ(nothing.recorder.Count(), 0u);

    // Spacings and dashes below what the coordinates can tell apart are cut at once.
    EXPECT_EQ(Lay(bdrys, Legacy(53), 1e-250).result, LayResult::OverBudget);
    EXPECT_EQ(Lay(bdrys, {Horizontal(1.0, 0.0, {1e-20, -1e-20})}).result, LayResult::OverBudget);

    // Dashes far shorter than the lines: the limit stops them too.
    CHatchBdryCollection strip;
    AddPolygon(strip, {{0, 0}, {1e6, 0}, {1e6, 0.5}, {0, 0.5}}, kMap);
    EXPECT_EQ(Lay(strip, Legacy(29), 1e-3, 0.0, 0, 50000).result, LayResult::Refused);
}

TEST(HatchPatternLines, IslandStylesChooseTheLoops)
{
    CHatchBdryCollection nested;
    AddSquare(nested, 0, 0, 10);
    AddSquare(nested, 2, 2, 6);
    AddSquare(nested, 4, 4, 2);
    const auto lines = {Horizontal(1.0, 0.5)};
    // Alternate: outer ring and the inner square; outer only: the ring; ignore: the whole square.
    EXPECT_NEAR(TotalLength(Lay(nested, lines, 1, 0, 0).recorder), 10 * 10 - 6 * 6 + 2 * 2, 1e-9);
    EXPECT_NEAR(TotalLength(Lay(nested, lines, 1, 0, 1).recorder), 10 * 10 - 6 * 6, 1e-9);
    EXPECT_NEAR(TotalLength(Lay(nested, lines, 1, 0, 2).recorder), 10 * 10, 1e-9);
}

double Fill(const CHatchBdryCollection& bdrys, CHatchRecorder* keep)
{
    const Outline outline = MakeOutline(bdrys, 0);
    CHatchRecorder recorder(outline.base);
    EXPECT_TRUE(FillOutline(outline, recorder));
    if (keep)
        *keep = recorder;
    return recorder.FillArea();
}

TEST(HatchFill, AreaOfTheFill)
{
    CHatchBdryCollection ring;
    AddSquare(ring, 0, 0, 10, kMap);
    AddSquare(ring, 3, 3, 4, kMap);
    CHatchRecorder pieces;
    EXPECT_NEAR(Fill(ring, &pieces), 100.0 - 16.0, 1e-6);
    // Bands that continue between the same two edges are merged: the ring needs four pieces.
    EXPECT_EQ(pieces.fills.size(), 4u);

    CHatchBdryCollection disc;
    disc.AddNewBdry();
    disc.AddCircleToCurBdry(kMap, 10.0);
    EXPECT_NEAR(Fill(disc), std::numbers::pi * 100.0, std::numbers::pi * 100.0 * 1e-3);

    // A shallow arc of large radius, as a road curve closing a small parcel, keeps its area.
    CHatchBdryCollection curve;
    curve.AddNewBdry();
    curve.AddPolylinePntToCurBdry({kMap.x, kMap.y}, std::tan(0.01 / 4)); // 200 m of a 20 km radius
    curve.AddPolylinePntToCurBdry({kMap.x + 200.0, kMap.y});
    curve.AddPolylinePntToCurBdry({kMap.x + 200.0, kMap.y + 10.0});
    curve.AddPolylinePntToCurBdry({kMap.x, kMap.y + 10.0});
    const double r = 100.0 / std::sin(0.005);
    const double segment = r * r / 2 * (0.01 - std::sin(0.01)); // the sliver between the chord and the arc
    EXPECT_NEAR(Fill(curve), 2000.0 + segment, segment * 1e-2);

    // A bow tie crosses itself: its two triangles are filled once each.
    CHatchBdryCollection bowTie;
    AddPolygon(bowTie, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, kMap);
    EXPECT_NEAR(Fill(bowTie), 2.0, 1e-9);

    // A loop touching itself at a vertex, and a loop of no area.
    CHatchBdryCollection touching;
    AddPolygon(touching, {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}, kMap);
    EXPECT_NEAR(Fill(touching), 8.0, 1e-9);
    CHatchBdryCollection flat;
    AddPolygon(flat, {{0, 0}, {5, 5}, {10, 10}}, kMap);
    EXPECT_NEAR(Fill(flat), 0.0, 1e-12);
}

TEST(HatchFill, PiecesRunRoundTheirPerimeter)
{
    CHatchBdryCollection triangle;
    AddPolygon(triangle, {{0, 0}, {4, 0}, {2, 3}});
    CHatchRecorder pieces;
    EXPECT_NEAR(Fill(triangle, &pieces), 6.0, 1e-12);
    ASSERT_EQ(pieces.fills.size(), 1u);
    // A triangle repeats its corner 2 as corner 3.
    EXPECT_EQ(pieces.fills[0][2], pieces.fills[0][3]);
}

} // namespace
} // namespace qor::hatch
