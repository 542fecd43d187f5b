#include "PlanProjector.h"
#include "SelectFixtures.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "select/snap/FeaturePointVisitors.h"
#include "select/snap/IntersectionSnap.h"
#include "select/snap/TangentPerpVisitors.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using krt::geom::kPi;
using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

MATCHER_P3(Near3D, x, y, z, "")
{
    return std::abs(arg.x - x) < 1e-9 && std::abs(arg.y - y) < 1e-9 && std::abs(arg.z - z) < 1e-9;
}

constexpr double kDeg = kPi / 180;

// The candidate visitors of the snap kinds on entities of a plan view, with the world UCS.
class SnapVisitors : public testing::Test
{
protected:
    template <class T>
    krt::Ref<T> Make()
    {
        return qor::test::MakeEnt<T>(*data);
    }
    template <class Visitor>
    std::vector<PNT_3D> Points(const qor::CEnt& ent, std::uint32_t code = 0xFFFFFFFFu,
                               const qor::CEntInsertStackState* nested = nullptr, Matrix44 toWorld = {})
    {
        Visitor visitor(*projector);
        visitor.Collect(nested ? *nested : state, toWorld, ent, code);
        return {visitor.GetPoints(), visitor.GetPoints() + visitor.GetNoPoints()};
    }
    std::optional<PNT_3D> Nearest(const qor::CEnt& ent, PNT_2D cursor, std::uint32_t code = 0xFFFFFFFFu)
    {
        CEntNearestVisitor visitor(*projector);
        PNT_3D point;
        if (!visitor.Collect(state, {}, ent, code, cursor, {}, point))
            return std::nullopt;
        return point;
    }
    std::optional<PNT_3D> Tangent(const qor::CEnt& ent, PNT_3D from, PNT_2D cursor)
    {
        CEntTangentPointVisitor visitor(*projector);
        PNT_3D point;
        if (!visitor.Collect(state, {}, ent, 0xFFFFFFFFu, from, cursor, ucs, point))
            return std::nullopt;
        return point;
    }
    std::optional<PNT_3D> Perpendicular(const qor::CEnt& ent, PNT_3D from, PNT_2D cursor)
    {
        CEntProiexPerpPointVisitor visitor(*projector);
        PNT_3D point;
        if (!visitor.Collect(state, {}, ent, 0xFFFFFFFFu, from, cursor, ucs, point))
            return std::nullopt;
        return point;
    }

    krt::Ref<qor::CData> data = selecttest::NewData();
    krt::Ref<selecttest::CPlanProjector> projector = selecttest::CPlanProjector::Create();
    qor::CEntInsertStackState state;
    krt::geom::CRefSys ucs;
};

TEST_F(SnapVisitors, EndAndMidPointsOfLinesAndPolylines)
{
    const krt::Ref<qor::CEntLine> line = Make<qor::CEntLine>();
    line->SetLine({0, 0, 1}, {10, 0, 3});
    EXPECT_THAT(Points<CEntEndPointVisitor>(*line), testing::ElementsAre(Near3D(0, 0, 1), Near3D(10, 0, 3)));
    EXPECT_THAT(Points<CEntMidPointVisitor>(*line), testing::ElementsAre(Near3D(5, 0, 2)));

    // Segment 2 of a polyline offers vertices 2 and 3; on a bulged segment the midpoint lies on the arc.
    const krt::Ref<qor::CEntPolyline2D> poly = Make<qor::CEntPolyline2D>();
    poly->SetCtrlPnts({qor::CVertex2D::Create({0, 0}), qor::CVertex2D::Create({10, 0}),
                       qor::CVertex2D::Create({10, 10}, 1), qor::CVertex2D::Create({10, 20})});
    EXPECT_THAT(Points<CEntEndPointVisitor>(*poly, 2), testing::ElementsAre(Near3D(10, 10, 0), Near3D(10, 20, 0)));
    EXPECT_THAT(Points<CEntMidPointVisitor>(*poly, 2), testing::ElementsAre(Near3D(15, 15, 0)));

    const krt::Ref<qor::CEnt3DFace> face = Make<qor::CEnt3DFace>();
    face->SetVertexes({PNT_3D{0, 0, 0}, PNT_3D{4, 0, 0}, PNT_3D{4, 4, 0}, PNT_3D{0, 4, 1}});
    EXPECT_THAT(Points<CEntEndPointVisitor>(*face, 3), testing::ElementsAre(Near3D(0, 4, 1), Near3D(0, 0, 0)));
}

TEST_F(SnapVisitors, CurvesGiveCentresQuadrantsAndEndsOnlyWhenOpen)
{
    const krt::Ref<qor::CEntCircle> circle = Make<qor::CEntCircle>();
    circle->SetCircle({1, 1, 0}, 2);
    EXPECT_TRUE(Points<CEntEndPointVisitor>(*circle).empty());
    EXPECT_TRUE(Points<CEntMidPointVisitor>(*circle).empty());
    EXPECT_THAT(Points<CEntCenterPointVisitor>(*circle), testing::ElementsAre(Near3D(1, 1, 0)));
    EXPECT_THAT(Points<CEntQuadrantPointVisitor>(*circle),
                testing::ElementsAre(Near3D(3, 1, 0), Near3D(1, 3, 0), Near3D(-1, 1, 0), Near3D(1, -1, 0)));

    const krt::Ref<qor::CEntArc> arc = Make<qor::CEntArc>();
    arc->SetArc({0, 0, 0}, 1, 10 * kDeg, 200 * kDeg);
    EXPECT_THAT(Points<CEntQuadrantPointVisitor>(*arc), testing::ElementsAre(Near3D(0, 1, 0), Near3D(-1, 0, 0)));
    arc->SetArc({0, 0, 0}, 1, 0, 2 * kPi);
    EXPECT_EQ(Points<CEntQuadrantPointVisitor>(*arc).size(), 4u);

    const krt::Ref<qor::CEntEllipse> ellipse = Make<qor::CEntEllipse>();
    ellipse->SetEllipse({{0, 0, 0}, 10, 5, 0, 0, 0});
    EXPECT_TRUE(Points<CEntEndPointVisitor>(*ellipse).empty());
    EXPECT_TRUE(Points<CEntMidPointVisitor>(*ellipse).empty());
    // An elliptical arc drawn downwards (extrusion (0, 0, -1)): its midpoint is taken to world with the rest.
    ellipse->SetEllipse({{3, 0, 2}, 10, 5, 0, 0, kPi});
    ellipse->SetExtrusion({0, 0, -1});
    EXPECT_THAT(Points<CEntEndPointVisitor>(*ellipse), testing::ElementsAre(Near3D(-13, 0, -2), Near3D(7, 0, -2)));
    EXPECT_THAT(Points<CEntMidPointVisitor>(*ellipse), testing::ElementsAre(Near3D(-3, 5, -2)));
}

TEST_F(SnapVisitors, NestedHitsComeOutThroughTheHitTransform)
{
    const krt::Ref<qor::CEntInsert> insert = Make<qor::CEntInsert>();
    insert->SetInsertPnt({100, 0, 0});
    const Matrix44 toWorld = Matrix44::Scaling(2) * Matrix44::Translation({100, 0, 0});
    qor::CEntInsertStackState nested;
    qor::CEntInsertStack inside(nested, insert.get(), toWorld);
    const krt::Ref<qor::CEntLine> line = Make<qor::CEntLine>();
    line->SetLine({0, 0, 0}, {1, 2, 0});
    EXPECT_THAT(Points<CEntEndPointVisitor>(*line, 0xFFFFFFFFu, &nested, toWorld),
                testing::ElementsAre(Near3D(100, 0, 0), Near3D(102, 4, 0)));

    // The insertion point of anything inside is the outermost reference's.
    CEntInsertPointVisitor insertion;
    PNT_3D point;
    ASSERT_TRUE(insertion.Collect(nested, toWorld, *line, 0, point));
    EXPECT_THAT(point, Near3D(100, 0, 0));
}

TEST_F(SnapVisitors, NearestPointsStayOnTheEntity)
{
    const krt::Ref<qor::CEntLine> line = Make<qor::CEntLine>();
    line->SetLine({0, 0, 0}, {10, 0, 5});
    EXPECT_THAT(*Nearest(*line, {4, 3}), Near3D(4, 0, 2));
    // Just past the end the nearest point of the line is its end, not a point of its extension.
    EXPECT_THAT(*Nearest(*line, {10.5, 0.2}), Near3D(10, 0, 5));

    const krt::Ref<qor::CEntArc> arc = Make<qor::CEntArc>();
    arc->SetArc({0, 0, 0}, 10, 350 * kDeg, 20 * kDeg);
    // Beyond the 20 degree end: that end.
    EXPECT_THAT(*Nearest(*arc, {3, 10}), Near3D(10 * std::cos(20 * kDeg), 10 * std::sin(20 * kDeg), 0));
    EXPECT_THAT(*Nearest(*arc, {20, 0}), Near3D(10, 0, 0));
    // An arc that does not cross angle 0: beyond its start the start, never a point of the missing part.
    arc->SetArc({0, 0, 0}, 10, 90 * kDeg, 180 * kDeg);
    EXPECT_THAT(*Nearest(*arc, {10, 1}), Near3D(0, 10, 0));

    const krt::Ref<qor::CEntCircle> circle = Make<qor::CEntCircle>();
    circle->SetCircle({0, 0, 0}, 10);
    const PNT_3D on = *Nearest(*circle, {-3, -4});
    EXPECT_NEAR(std::hypot(on.x, on.y), 10, 1e-9);
    EXPECT_THAT(on, Near3D(-6, -8, 0));
}

TEST_F(SnapVisitors, TangentPointsFromTheLastPoint)
{
    const krt::Ref<qor::CEntCircle> circle = Make<qor::CEntCircle>();
    circle->SetCircle({10, 0, 0}, 5);
    const PNT_3D upper = *Tangent(*circle, {0, 0, 0}, {7, 5});
    EXPECT_NEAR(upper.dist(PNT_3D(10, 0, 0)), 5, 1e-9);
    EXPECT_GT(upper.y, 0);
    EXPECT_LT(Tangent(*circle, {0, 0, 0}, {7, -5})->y, 0);
    EXPECT_FALSE(Tangent(*circle, {9, 0, 0}, {7, 5})); // from inside

    // The upper half drawn downwards (extrusion (0, 0, -1): own angles 0 to 180 run from world -x over the
    // top to world +x): only the upper tangent point lies on it, whatever the cursor.
    const krt::Ref<qor::CEntArc> arc = Make<qor::CEntArc>();
    arc->SetExtrusion({0, 0, -1});
    arc->SetArc({-10, 0, 0}, 5, 0, kPi);
    const std::optional<PNT_3D> onArc = Tangent(*arc, {0, 0, 0}, {7, -5});
    ASSERT_TRUE(onArc);
    EXPECT_GT(onArc->y, 0);

    // An arc of a whole turn, its ends one point, is touched where its circle is, on either side.
    for (const double start : {0.7, 1.5}) {
        const krt::Ref<qor::CEntArc> whole = Make<qor::CEntArc>();
        whole->SetArc({10, 0, 0}, 5, start, start + 2 * kPi);
        const std::optional<PNT_3D> above = Tangent(*whole, {0, 0, 0}, {7, 5});
        const std::optional<PNT_3D> below = Tangent(*whole, {0, 0, 0}, {7, -5});
        ASSERT_TRUE(above && below) << start;
        EXPECT_GT(above->y, 0);
        EXPECT_LT(below->y, 0);
    }
}

TEST_F(SnapVisitors, PerpendicularFeet)
{
    const krt::Ref<qor::CEntLine> line = Make<qor::CEntLine>();
    line->SetLine({0, 0, 0}, {10, 0, 10});
    // From beyond the end: the foot on the extension.
    EXPECT_THAT(*Perpendicular(*line, {15, 5, 0}, {15, 0}), Near3D(15, 0, 15));
    EXPECT_FALSE(Perpendicular(*line, {5, 0, 5}, {5, 0})); // from the line itself

    const krt::Ref<qor::CEntCircle> circle = Make<qor::CEntCircle>();
    circle->SetCircle({0, 0, 0}, 5);
    EXPECT_THAT(*Perpendicular(*circle, {20, 0, 0}, {6, 1}), Near3D(5, 0, 0));
    EXPECT_THAT(*Perpendicular(*circle, {20, 0, 0}, {-6, 1}), Near3D(-5, 0, 0));
    // Tilted out of the UCS plane: nothing.
    circle->SetExtrusion({0, 1, 1});
    EXPECT_FALSE(Perpendicular(*circle, {20, 0, 0}, {6, 1}));
}

TEST_F(SnapVisitors, IntersectionsOfPrimitives)
{
    const auto line = [](PNT_3D a, PNT_3D b) {
        TIntersPrimitive p;
        p.kind = TIntersPrimitive::Kind::Line;
        p.line = {a, b};
        return p;
    };
    // Crossing at different heights: on the first line's height there.
    EXPECT_THAT(IntersectPrimitives(line({0, 0, 0}, {10, 10, 10}), line({0, 10, 3}, {10, 0, 3})),
                testing::ElementsAre(Near3D(5, 5, 5)));
    // Meeting only when extended: nothing.
    EXPECT_TRUE(IntersectPrimitives(line({0, 0, 0}, {4, 4, 0}), line({0, 10, 0}, {10, 0, 0})).empty());

    TIntersPrimitive c1, c2;
    c1.kind = c2.kind = TIntersPrimitive::Kind::Circle;
    c1.circle = {{0, 0, 0}, 5};
    c2.circle = {{8, 0, 2}, 5};
    EXPECT_THAT(IntersectPrimitives(c1, c2), testing::UnorderedElementsAre(Near3D(4, 3, 0), Near3D(4, -3, 0)));

    // An ellipse and an arc meet in the same points whichever comes first.
    TIntersPrimitive ellipse, arc;
    ellipse.kind = TIntersPrimitive::Kind::Ellipse;
    ellipse.ellipse = {{0, 0, 1}, 10, 4, 0, 0, 2 * kPi};
    arc.kind = TIntersPrimitive::Kind::Arc;
    arc.arc = {{0, 0, 0}, 6, 0, kPi};
    const std::vector<PNT_3D> ab = IntersectPrimitives(ellipse, arc);
    const std::vector<PNT_3D> ba = IntersectPrimitives(arc, ellipse);
    EXPECT_EQ(ab.size(), 2u);
    ASSERT_EQ(ab.size(), ba.size());
    for (const PNT_3D& p : ab) {
        EXPECT_GT(p.y, 0);
        EXPECT_DOUBLE_EQ(p.z, 1); // the ellipse's height before the arc's
        EXPECT_TRUE(std::any_of(ba.begin(), ba.end(), [&](const PNT_3D& q) { return p.dist(q) < 1e-9; }));
    }
}

TEST_F(SnapVisitors, MirroredArcReducesToTheArcItDraws)
{
    // A quarter arc inside an insert mirrored in x: drawn from (-5, 0) to (0, 5), the second quadrant.
    const krt::Ref<qor::CEntInsert> insert = Make<qor::CEntInsert>();
    const Matrix44 mirror = Matrix44::Scaling(-1, 1, 1);
    qor::CEntInsertStackState nested;
    qor::CEntInsertStack inside(nested, insert.get(), mirror);
    const krt::Ref<qor::CEntArc> arc = Make<qor::CEntArc>();
    arc->SetArc({0, 0, 0}, 5, 0, kPi / 2);
    CEntIntersPointVisitor visitor;
    const TIntersPrimitive primitive = visitor.Reduce(nested, mirror, *arc, 0, ucs);
    ASSERT_EQ(primitive.kind, TIntersPrimitive::Kind::Arc);
    EXPECT_TRUE(primitive.arc.angle_in_arc(135 * kDeg));
    EXPECT_FALSE(primitive.arc.angle_in_arc(45 * kDeg));
    EXPECT_FALSE(primitive.arc.angle_in_arc(315 * kDeg));
}

// The same runs on a survey sheet, at easting 1,500,000 and northing 5,000,000: every candidate must still lie on
// its entity to well below a millimetre, and a last point on a line must still count as on it.
TEST_F(SnapVisitors, CandidatesHoldAtMapCoordinates)
{
    constexpr double kE = 1'500'000;
    constexpr double kN = 5'000'000;
    constexpr double kMm = 1e-4; // a tenth of a millimetre
    const auto near = [&](PNT_3D p, double x, double y) {
        return std::abs(p.x - (kE + x)) < kMm && std::abs(p.y - (kN + y)) < kMm;
    };

    const krt::Ref<qor::CEntLine> line = Make<qor::CEntLine>();
    line->SetLine({kE, kN, 0}, {kE + 30, kN + 40, 0});
    EXPECT_TRUE(near(Points<CEntMidPointVisitor>(*line).at(0), 15, 20));
    EXPECT_TRUE(near(*Nearest(*line, {kE + 25, kN}), 9, 12));
    EXPECT_TRUE(near(*Perpendicular(*line, {kE + 25, kN, 0}, {kE + 9, kN + 12}), 9, 12));
    EXPECT_FALSE(Perpendicular(*line, {kE + 60, kN + 80, 0}, {kE + 9, kN + 12})); // on the line's extension
    // A millimetre off the line is not on it.
    EXPECT_TRUE(Perpendicular(*line, {kE + 60.0008, kN + 79.9994, 0}, {kE + 60, kN + 80}));

    const krt::Ref<qor::CEntArc> arc = Make<qor::CEntArc>();
    arc->SetArc({kE, kN, 0}, 10, 10 * kDeg, 200 * kDeg);
    const std::vector<PNT_3D> quadrants = Points<CEntQuadrantPointVisitor>(*arc);
    ASSERT_EQ(quadrants.size(), 2u);
    EXPECT_TRUE(near(quadrants[0], 0, 10));
    EXPECT_TRUE(near(quadrants[1], -10, 0));
    arc->SetArc({kE, kN, 0}, 10, 350 * kDeg, 20 * kDeg);
    EXPECT_TRUE(near(*Nearest(*arc, {kE + 3, kN + 10}), 10 * std::cos(20 * kDeg), 10 * std::sin(20 * kDeg)));

    // Tangent from 10 units away to a circle of radius 5: the touching point is at right angles to the radius.
    const krt::Ref<qor::CEntCircle> circle = Make<qor::CEntCircle>();
    circle->SetCircle({kE + 10, kN, 0}, 5);
    const PNT_3D tangent = *Tangent(*circle, {kE, kN, 0}, {kE + 7, kN + 5});
    EXPECT_TRUE(near(tangent, 7.5, 5 * std::sqrt(3.0) / 2));
    EXPECT_TRUE(near(*Perpendicular(*circle, {kE + 30, kN, 0}, {kE + 16, kN + 1}), 15, 0));
    EXPECT_TRUE(near(*Nearest(*circle, {kE + 10 - 3, kN - 4}), 10 - 3, -4));

    // An ellipse of semi-axes 10 and 5 seen from 20 along its major axis: touched where x = 5, met at right
    // angles at the ends of that axis.
    const krt::Ref<qor::CEntEllipse> ellipse = Make<qor::CEntEllipse>();
    ellipse->SetEllipse({{kE, kN, 0}, 10, 5, 0, 0, 2 * kPi});
    EXPECT_TRUE(near(*Tangent(*ellipse, {kE + 20, kN, 0}, {kE + 5, kN + 5}), 5, 5 * std::sqrt(3.0) / 2));
    EXPECT_TRUE(near(*Perpendicular(*ellipse, {kE + 20, kN, 0}, {kE + 11, kN + 1}), 10, 0));
}

TEST_F(SnapVisitors, CrossingsHoldAtMapCoordinates)
{
    constexpr double kE = 1'500'000;
    constexpr double kN = 5'000'000;
    const auto line = [](PNT_3D a, PNT_3D b) {
        TIntersPrimitive p;
        p.kind = TIntersPrimitive::Kind::Line;
        p.line = {a, b};
        return p;
    };
    const auto circle = [](PNT_3D c, double r) {
        TIntersPrimitive p;
        p.kind = TIntersPrimitive::Kind::Circle;
        p.circle = {c, r};
        return p;
    };
    // Where a tenth of a millimetre is all the rounding of the sheet's coordinates allows.
    const auto within = [&](const std::vector<PNT_3D>& got, std::vector<PNT_2D> want) {
        if (got.size() != want.size())
            return false;
        for (const PNT_2D& w : want)
            if (std::none_of(got.begin(), got.end(),
                             [&](const PNT_3D& p) { return std::hypot(p.x - kE - w.x, p.y - kN - w.y) < 1e-4; }))
                return false;
        return true;
    };

    EXPECT_TRUE(
        within(IntersectPrimitives(line({kE, kN, 0}, {kE + 10, kN + 10, 0}), line({kE, kN + 10, 0}, {kE + 10, kN, 0})),
               {{5, 5}}));
    EXPECT_TRUE(
        IntersectPrimitives(line({kE, kN, 0}, {kE + 4, kN + 4, 0}), line({kE, kN + 10, 0}, {kE + 10, kN, 0})).empty());
    // A line through a circle, either way round; two circles of radius 5 eight apart.
    EXPECT_TRUE(within(IntersectPrimitives(line({kE - 10, kN + 3, 0}, {kE + 10, kN + 3, 0}), circle({kE, kN, 0}, 5)),
                       {{-4, 3}, {4, 3}}));
    EXPECT_TRUE(within(IntersectPrimitives(circle({kE, kN, 0}, 5), line({kE - 10, kN + 3, 0}, {kE + 10, kN + 3, 0})),
                       {{-4, 3}, {4, 3}}));
    EXPECT_TRUE(within(IntersectPrimitives(circle({kE, kN, 0}, 5), circle({kE + 8, kN, 0}, 5)), {{4, 3}, {4, -3}}));

    TIntersPrimitive ellipse, arc;
    ellipse.kind = TIntersPrimitive::Kind::Ellipse;
    ellipse.ellipse = {{kE, kN, 0}, 10, 4, 0, 0, 2 * kPi};
    arc.kind = TIntersPrimitive::Kind::Arc;
    arc.arc = {{kE, kN, 0}, 6, 0, kPi};
    // x² / 100 + y² / 16 = 1 and x² + y² = 36: x² = 100 · 20 / 84, on the upper half only.
    const double x = std::sqrt(2000.0 / 84);
    const double y = std::sqrt(36 - x * x);
    EXPECT_TRUE(within(IntersectPrimitives(ellipse, arc), {{x, y}, {-x, y}}));
    EXPECT_TRUE(within(IntersectPrimitives(arc, ellipse), {{x, y}, {-x, y}}));
}

} // namespace
