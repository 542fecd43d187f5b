// Joining lines, arcs and polylines to the ends of a polyline, and the tangent arithmetic of polyline segments.
#include "EntityOpsFixture.h"

#include "platform/entityops/PolylineJoin.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// A vertex as the tests write it: position relative to the sheet's corner, bulge, widths.
struct V
{
    double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
};

class PolylineJoinTest : public EntityOpsTest
{
public:
    using EntityOpsTest::kEast;
    using EntityOpsTest::kNorth;
    using EntityOpsTest::Make;
    static PNT_2D At2(double x, double y) { return {kEast + x, kNorth + y}; }

    krt::Ref<CEntPolyline2D> Poly2D(std::initializer_list<V> vertices, bool closed = false)
    {
        auto poly = Make<CEntPolyline2D>();
        std::vector<CVertex2D> ctrl;
        for (const V& v : vertices)
            ctrl.push_back(CVertex2D::Create(At2(v.x, v.y), v.bulge, v.startWidth, v.endWidth));
        poly->SetCtrlPnts(ctrl);
        poly->Close(closed);
        return poly;
    }
    krt::Ref<CEntLine> Line(double x0, double y0, double x1, double y1, double z = 0.0)
    {
        auto line = Make<CEntLine>();
        line->SetLine(At(x0, y0, z), At(x1, y1, z));
        return line;
    }
    // An arc about a world centre, angles in degrees counter-clockwise about the world Z axis.
    krt::Ref<CEntArc> Arc(double cx, double cy, double r, double a0, double a1, double z = 0.0)
    {
        auto arc = Make<CEntArc>();
        arc->SetArc(At(cx, cy, z), r, a0 * kDeg, a1 * kDeg);
        return arc;
    }

    // The same with the angles in radians, as they are stored.
    krt::Ref<CEnt> ArcRad(double cx, double cy, double r, double a0, double a1)
    {
        auto arc = Make<CEntArc>();
        arc->SetArc(At(cx, cy), r, a0, a1);
        return krt::Ref<CEnt>(arc.get());
    }

    static void ExpectVertices(const CEntPolyline2D& poly, const std::vector<V>& expected)
    {
        ASSERT_EQ(poly.GetNoCtrlPnts(), expected.size());
        std::uint32_t i = 0;
        for (const V& v : expected) {
            const CVertex2D& got = poly.GetCtrlPnt(i);
            EXPECT_NEAR(got.pos.x - kEast, v.x, 1e-6) << "vertex " << i;
            EXPECT_NEAR(got.pos.y - kNorth, v.y, 1e-6) << "vertex " << i;
            EXPECT_NEAR(got.bulge, v.bulge, 1e-9) << "vertex " << i;
            EXPECT_EQ(got.startWidth, v.startWidth) << "vertex " << i;
            EXPECT_EQ(got.endWidth, v.endWidth) << "vertex " << i;
            ++i;
        }
    }
};

struct JoinCase
{
    const char* name;
    std::function<krt::Ref<CEnt>(PolylineJoinTest&)> piece;
    std::uint32_t segments;
    std::vector<V> result; // the polyline (0,0)-(10,0) afterwards
};

class PolylineJoinCases : public PolylineJoinTest, public ::testing::WithParamInterface<JoinCase>
{};

TEST_P(PolylineJoinCases, JoinsAtEitherEndInEitherDirection)
{
    const JoinCase& c = GetParam();
    auto poly = Poly2D({{0, 0}, {10, 0}});
    const krt::Ref<CEnt> piece = c.piece(*this);
    EXPECT_EQ(AddVertexToPolyline(*poly, *piece), c.segments);
    ExpectVertices(*poly, c.result);
    EXPECT_FALSE(poly->IsClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PolylineJoinCases,
    ::testing::Values(
        JoinCase{
            "LineAtTheEnd", [](PolylineJoinTest& f) { return f.Line(10, 0, 10, 5); }, 1, {{0, 0}, {10, 0}, {10, 5}}},
        JoinCase{"LineBackwardsAtTheEnd",
                 [](PolylineJoinTest& f) { return f.Line(10, 5, 10, 0); },
                 1,
                 {{0, 0}, {10, 0}, {10, 5}}},
        JoinCase{
            "LineAtTheStart", [](PolylineJoinTest& f) { return f.Line(-5, 0, 0, 0); }, 1, {{-5, 0}, {0, 0}, {10, 0}}},
        JoinCase{"LineBackwardsAtTheStart",
                 [](PolylineJoinTest& f) { return f.Line(0, 0, 0, -5); },
                 1,
                 {{0, -5}, {0, 0}, {10, 0}}},
        JoinCase{"LineWithinTheTolerance",
                 [](PolylineJoinTest& f) { return f.Line(10 + 1e-5, 1e-5, 10, 5); },
                 1,
                 {{0, 0}, {10, 0}, {10, 5}}},
        JoinCase{"LineApart", [](PolylineJoinTest& f) { return f.Line(10.01, 0, 10, 5); }, 0, {{0, 0}, {10, 0}}},
        JoinCase{
            "LineOutOfThePlane", [](PolylineJoinTest& f) { return f.Line(10, 0, 10, 5, 0.5); }, 0, {{0, 0}, {10, 0}}},
        JoinCase{"ZeroLengthLine", [](PolylineJoinTest& f) { return f.Line(10, 0, 10, 0); }, 0, {{0, 0}, {10, 0}}},
        // A half circle to the right of the end, counter-clockwise from 270 to 90 degrees.
        JoinCase{"ArcAtTheEnd",
                 [](PolylineJoinTest& f) { return f.Arc(10, 5, 5, 270, 90); },
                 1,
                 {{0, 0}, {10, 0, 1}, {10, 10}}},
        JoinCase{"ArcAtTheStart",
                 [](PolylineJoinTest& f) { return f.Arc(0, 5, 5, 90, 270); },
                 1,
                 {{0, 10, 1}, {0, 0}, {10, 0}}},
        // An arc that starts where the polyline starts runs backwards, clockwise, into it.
        JoinCase{"ArcBackwardsAtTheStart",
                 [](PolylineJoinTest& f) { return f.Arc(0, 5, 5, 270, 90); },
                 1,
                 {{0, 10, -1}, {0, 0}, {10, 0}}},
        // Three quarters of a circle: more than half a turn keeps its bulge above 1.
        JoinCase{"WideArcAtTheEnd",
                 [](PolylineJoinTest& f) { return f.Arc(15, 0, 5, 180, 90); },
                 1,
                 {{0, 0}, {10, 0, std::tan(270 * kDeg / 4)}, {15, 5}}},
        // Seen from below (normal -Z) the arc turns the other way: clockwise in the polyline's plane.
        JoinCase{"ArcOfTheOppositeNormal",
                 [](PolylineJoinTest& f) {
                     auto arc = f.Make<CEntArc>();
                     arc->SetExtrusion({0, 0, -1});
                     // Its own system has X = -world X, Y = world Y, Z = -world Z.
                     arc->SetArc(PNT_3D{-(PolylineJoinTest::kEast + 10), PolylineJoinTest::kNorth + 5, 0}, 5,
                                 270 * kDeg, 90 * kDeg);
                     return krt::Ref<CEnt>(arc.get());
                 },
                 1,
                 {{0, 0}, {10, 0, -1}, {10, 10}}},
        // A whole turn touches the end with both its ends but has no bulge; rounded either way it joins no more
        // than an arc of equal angles.
        JoinCase{"WholeTurnRoundedPastItsStart",
                 [](PolylineJoinTest& f) { return f.ArcRad(10, 5, 5, 1.5 * kPi, 3.5 * kPi + 1e-12); },
                 0,
                 {{0, 0}, {10, 0}}},
        JoinCase{"WholeTurnRoundedShortOfIt",
                 [](PolylineJoinTest& f) { return f.ArcRad(10, 5, 5, 1.5 * kPi, 3.5 * kPi - 1e-12); },
                 0,
                 {{0, 0}, {10, 0}}},
        JoinCase{"ArcOfEqualAngles",
                 [](PolylineJoinTest& f) { return f.ArcRad(10, 5, 5, 1.5 * kPi, 1.5 * kPi); },
                 0,
                 {{0, 0}, {10, 0}}},
        JoinCase{
            "ArcAboveThePlane", [](PolylineJoinTest& f) { return f.Arc(10, 5, 5, 270, 90, 2); }, 0, {{0, 0}, {10, 0}}},
        // A polyline that ends on the end runs backwards: bulges change sign, widths swap.
        JoinCase{"PolylineBackwardsAtTheEnd",
                 [](PolylineJoinTest&
                        f) { return krt::Ref<CEnt>(f.Poly2D({{20, 0, 0.5, 1, 2}, {15, 0, 0, 3, 4}, {10, 0}}).get()); },
                 2,
                 {{0, 0}, {10, 0, 0, 4, 3}, {15, 0, -0.5, 2, 1}, {20, 0}}},
        JoinCase{"ClosedPolyline",
                 [](PolylineJoinTest& f) { return krt::Ref<CEnt>(f.Poly2D({{10, 0}, {15, 0}, {15, 5}}, true).get()); },
                 0,
                 {{0, 0}, {10, 0}}}),
    [](const ::testing::TestParamInfo<JoinCase>& param) { return std::string(param.param.name); });

TEST_F(PolylineJoinTest, ClosesWhenTheEndsMeetAndThenTakesNothingMore)
{
    auto poly = Poly2D({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(AddVertexToPolyline(*poly, *Line(10, 10, 0, 0)), 1u);
    EXPECT_TRUE(poly->IsClosed());
    ExpectVertices(*poly, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(AddVertexToPolyline(*poly, *Line(0, 0, -5, 0)), 0u);

    // A half circle closed by an arc: two vertices, both segments curved.
    auto lens = Poly2D({{0, 0, 1}, {10, 0}});
    EXPECT_EQ(AddVertexToPolyline(*lens, *Arc(5, 0, 5, 0, 180)), 1u);
    EXPECT_TRUE(lens->IsClosed());
    ExpectVertices(*lens, {{0, 0, 1}, {10, 0, 1}});
}

TEST_F(PolylineJoinTest, JoinsInTheOrderGivenUntilNothingTouchesOrTheOutlineCloses)
{
    // Lines (0,10)-(10,10) and (20,0)-(25,0), and the half circle about (10,5) from 270 to 90 degrees.
    auto poly = Poly2D({{0, 0}, {10, 0}});
    auto upper = Line(0, 10, 10, 10);
    auto apart = Line(20, 0, 25, 0);
    auto arc = Arc(10, 5, 5, 270, 90);
    const std::vector<CEnt*> selection{upper.get(), apart.get(), arc.get()};
    const TPolylineJoin join = JoinToPolyline(*poly, selection);
    EXPECT_EQ(join.segments, 2u);
    EXPECT_EQ(join.joined, (std::vector<CEnt*>{arc.get(), upper.get()}));
    ExpectVertices(*poly, {{0, 0}, {10, 0, 1}, {10, 10}, {0, 10}});

    // The first candidate that touches wins, whichever end it touches; a closed outline takes no more.
    auto square = Poly2D({{0, 0}, {10, 0}});
    auto tail = Line(0, 0, -5, -5);
    auto right = Line(10, 10, 10, 0);
    auto top = Line(0, 10, 10, 10);
    auto left = Line(0, 10, 0, 0);
    const std::vector<CEnt*> sides{right.get(), top.get(), left.get(), tail.get()};
    const TPolylineJoin closing = JoinToPolyline(*square, sides);
    EXPECT_EQ(closing.joined, (std::vector<CEnt*>{right.get(), top.get(), left.get()}));
    EXPECT_TRUE(square->IsClosed());
    ExpectVertices(*square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST_F(PolylineJoinTest, AChainGivenBackwardsAndShuffledJoinsWhole)
{
    // Pieces of a zig-zag, every one given backwards, in an order that makes each pass find only one.
    constexpr int kPieces = 200;
    std::vector<krt::Ref<CEntLine>> pieces;
    for (int i = 0; i < kPieces; ++i)
        pieces.push_back(Line(10.0 * (i + 2), (i + 1) % 2, 10.0 * (i + 1), i % 2));
    std::vector<CEnt*> selection;
    for (int i = kPieces - 1; i >= 0; --i)
        selection.push_back(pieces[i].get());
    auto poly = Poly2D({{0, 0}, {10, 0}});
    const TPolylineJoin join = JoinToPolyline(*poly, selection);
    EXPECT_EQ(join.segments, static_cast<std::uint32_t>(kPieces));
    ASSERT_EQ(poly->GetNoCtrlPnts(), static_cast<std::uint32_t>(kPieces + 2));
    for (std::uint32_t i = 0; i < poly->GetNoCtrlPnts(); ++i)
        EXPECT_NEAR(poly->GetCtrlPnt(i).pos.x - kEast, 10.0 * i, 1e-6);
}

TEST_F(PolylineJoinTest, TiltedPlaneJoinsWhatLiesInIt)
{
    // A polyline in the plane x + z = 0 through the sheet's corner (normal along (1, 0, 1)).
    const VECTOR_3D normal = VECTOR_3D{1, 0, 1}.Normalized();
    auto poly = Make<CEntPolyline2D>();
    poly->SetExtrusion(normal);
    const krt::geom::CEcs ecs(normal);
    const PNT_3D a = At(0, 0, -kEast);
    const PNT_3D b = At(0, 10, -kEast);
    const PNT_3D c = {kEast + 3, kNorth + 10, -kEast - 3};
    poly->SetElevation(ecs.ToRefSys(a).z);
    poly->SetCtrlPnts({CVertex2D::Create(ecs.ToRefSys(a).xy()), CVertex2D::Create(ecs.ToRefSys(b).xy())});

    auto inPlane = Make<CEntLine>();
    inPlane->SetLine(b, c);
    auto offPlane = Make<CEntLine>();
    offPlane->SetLine(b, {c.x, c.y, c.z + 1});
    EXPECT_EQ(AddVertexToPolyline(*poly, *offPlane), 0u);
    EXPECT_EQ(AddVertexToPolyline(*poly, *inPlane), 1u);
    const CEntPolyline2DWorldConverter world(*poly);
    EXPECT_LT(world.GetCtrlPntWorldPos(2).dist(c), 1e-6);
}

TEST_F(PolylineJoinTest, ThreeDimensionalPolylinesTakeLinesAndPolylinesInSpace)
{
    auto poly = Make<CEntPolyline3D>();
    poly->SetCtrlPnts({CVertex3D::Create(At(0, 0, 1)), CVertex3D::Create(At(10, 0, 2))});
    auto ahead = Make<CEntPolyline3D>();
    ahead->SetCtrlPnts(
        {CVertex3D::Create(At(20, 0, 4)), CVertex3D::Create(At(10, 10, 3)), CVertex3D::Create(At(10, 0, 2))});
    auto before = Line(0, 0, -5, 0, 1);
    auto flat = Line(10, 0, 30, 0); // meets in plan only
    const std::vector<CEnt*> selection{flat.get(), ahead.get(), before.get()};
    const TPolylineJoin join = JoinToPolyline(*poly, selection);
    EXPECT_EQ(join.segments, 3u);
    const std::vector<PNT_3D> expected{At(-5, 0, 1), At(0, 0, 1), At(10, 0, 2), At(10, 10, 3), At(20, 0, 4)};
    ASSERT_EQ(poly->GetNoCtrlPnts(), expected.size());
    for (std::uint32_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(poly->GetCtrlPntPos(i), expected[i]) << "vertex " << i;
    // Back to its start: closed.
    auto back = Make<CEntLine>();
    back->SetLine(At(20, 0, 4), At(-5, 0, 1));
    EXPECT_EQ(AddVertexToPolyline(*poly, *back), 1u);
    EXPECT_TRUE(poly->IsClosed());
    EXPECT_EQ(poly->GetNoCtrlPnts(), expected.size());
}

// The direction at the end of a segment and the arc that leaves a point in a direction, through every quadrant
// and past a half turn, at map coordinates.
struct TangentCase
{
    double sweepDegrees; // counter-clockwise, negative for clockwise
    double startDegrees; // direction of the start tangent
};

class SegmentTangents : public ::testing::TestWithParam<TangentCase>
{};

TEST_P(SegmentTangents, ArcFromAStartTangentEndsInTheTurnedDirection)
{
    const TangentCase c = GetParam();
    const double sweep = c.sweepDegrees * kDeg;
    const double heading = c.startDegrees * kDeg;
    // The arc of radius 7 leaving the start in the heading, turning by the sweep.
    const PNT_2D start{512345.678, 5012345.678};
    const double side = sweep > 0 ? 1.0 : -1.0;
    const PNT_2D centre{start.x - side * 7 * std::sin(heading), start.y + side * 7 * std::cos(heading)};
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    const PNT_2D end{centre.x + 7 * std::cos(a0 + sweep), centre.y + 7 * std::sin(a0 + sweep)};

    TPolyArcTrait arc;
    double bulge = 0.0;
    ASSERT_TRUE(GetArcAndBulgeOfPolyTrait(start, end, std::cos(heading), std::sin(heading), arc, bulge));
    EXPECT_NEAR(bulge, std::tan(sweep / 4), 1e-6);
    EXPECT_NEAR(arc.radius, 7.0, 1e-6);
    EXPECT_NEAR(arc.center.dist(centre), 0.0, 1e-6);

    double dx = 0.0, dy = 0.0;
    ASSERT_TRUE(GetDxDyOfPolyTrait(start, end, bulge, dx, dy));
    EXPECT_NEAR(dx, std::cos(heading + sweep), 1e-6);
    EXPECT_NEAR(dy, std::sin(heading + sweep), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SegmentTangents,
                         ::testing::Values(TangentCase{90, 0}, TangentCase{-90, 0}, TangentCase{45, 135},
                                           TangentCase{180, 30}, TangentCase{-180, 200}, TangentCase{270, 300},
                                           TangentCase{-300, 45}, TangentCase{350, 90}));

TEST(SegmentTangent, StraightSegmentsAndEndsOnTheTangentLine)
{
    double dx = 0.0, dy = 0.0;
    ASSERT_TRUE(GetDxDyOfPolyTrait({0, 0}, {0, -4}, 0.0, dx, dy));
    EXPECT_NEAR(dx, 0.0, 1e-15);
    EXPECT_NEAR(dy, -1.0, 1e-15);
    EXPECT_FALSE(GetDxDyOfPolyTrait({3, 3}, {3, 3}, 0.5, dx, dy));

    TPolyArcTrait arc;
    double bulge = 0.0;
    // Ahead on the tangent: a straight segment, not an arc; behind it: no arc either.
    EXPECT_FALSE(GetArcAndBulgeOfPolyTrait({0, 0}, {5, 0}, 1, 0, arc, bulge));
    EXPECT_FALSE(GetArcAndBulgeOfPolyTrait({0, 0}, {-5, 0}, 1, 0, arc, bulge));
    EXPECT_FALSE(GetArcAndBulgeOfPolyTrait({0, 0}, {0, 0}, 1, 0, arc, bulge));
}

TEST(PointEquality, RelativeAndAbsoluteTolerance)
{
    using krt::geom::IsEqualPnt3D;
    EXPECT_TRUE(IsEqualPnt3D({1000 + 1e-10, 0, 0}, {1000, 0, 0}, 1e-12));
    EXPECT_FALSE(IsEqualPnt3D({1e-11, 0, 0}, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(IsEqualPnt3D({5e-13, 0, 0}, {0, 0, 0}, 1e-12));
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(IsEqualPnt3D({inf, 0, 0}, {inf, 0, 0}, 1e-12));
    EXPECT_FALSE(IsEqualPnt3D({1e300, 0, 0}, {inf, 0, 0}, 1e-12));
    EXPECT_FALSE(IsEqualPnt3D({nan, 0, 0}, {nan, 0, 0}, 1e-12));
    EXPECT_FALSE(IsEqualPnt3D({nan, 0, 0}, {0, 0, 0}, 1e-12));
}

} // namespace
} // namespace qor::test
