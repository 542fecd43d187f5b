#include "select/pick/PickGeometry.h"
#include "PlanProjector.h"
#include "SelectFixtures.h"
#include "platform/geometry/ProjSys.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "support/ModelEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

class PickGeometry : public testing::Test
{
protected:
    qor::CEntPolyline2D& Poly2D(std::vector<qor::CVertex2D> vertices)
    {
        krt::Ref<qor::CEntPolyline2D> poly = qor::test::MakeEnt<qor::CEntPolyline2D>(*data);
        poly->SetCtrlPnts(std::move(vertices));
        kept.push_back(poly);
        return *poly;
    }
    qor::CEntPolyline3D& Poly3D(std::vector<qor::CVertex3D> vertices)
    {
        krt::Ref<qor::CEntPolyline3D> poly = qor::test::MakeEnt<qor::CEntPolyline3D>(*data);
        poly->SetCtrlPnts(std::move(vertices));
        kept.push_back(poly);
        return *poly;
    }

    krt::Ref<qor::CData> data = selecttest::NewData();
    std::vector<krt::Ref<qor::CEnt>> kept;
    krt::Ref<selecttest::CPlanProjector> projector = selecttest::CPlanProjector::Create();
};

TEST_F(PickGeometry, ProjectParallelAndPerspective)
{
    const krt::geom::CProjSys top({100, 200, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis);
    PNT_2D out;
    ASSERT_TRUE(Project(top, {2500010.5, 5000000.25, 7}, out));
    EXPECT_DOUBLE_EQ(out.x, 2499910.5);
    EXPECT_DOUBLE_EQ(out.y, 4999800.25);

    // Seen from above with the eye 10 over the plane: a point 5 under the plane shrinks by 10 / 15.
    const krt::geom::CProjSys eye({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true, 10,
                                  -9);
    ASSERT_TRUE(Project(eye, {3, 6, -5}, out));
    EXPECT_DOUBLE_EQ(out.x, 2);
    EXPECT_DOUBLE_EQ(out.y, 4);
    // Behind the front plane (above the eye): not projected, out untouched.
    EXPECT_FALSE(Project(eye, {3, 6, 20}, out));
    EXPECT_DOUBLE_EQ(out.x, 2);
}

TEST_F(PickGeometry, NearestSegmentOfStraightPolylines)
{
    const qor::CEntPolyline2D& poly2 =
        Poly2D({qor::CVertex2D::Create({0, 0}), qor::CVertex2D::Create({10, 0}), qor::CVertex2D::Create({10, 10})});
    const qor::CEntPolyline3D& poly3 = Poly3D(
        {qor::CVertex3D::Create({0, 0, 5}), qor::CVertex3D::Create({10, 0, 5}), qor::CVertex3D::Create({10, 10, 9})});
    struct Case
    {
        PNT_2D pick;
        std::uint32_t segment;
        double t;
    };
    const Case cases[] = {
        {{4, 1}, 0, 0.4},   {{11, 7}, 1, 0.7}, {{12, 15}, 1, 1.0}, // beyond the last vertex
        {{-3, -1}, 0, 0.0},                                        // before the first
        {{11, -1}, 0, 1.0},                                        // equally near both: the first segment
    };
    for (const Case& c : cases) {
        std::uint32_t segment = 99;
        double t = -1;
        ASSERT_TRUE(CalcNearestLine(&poly2, projector.get(), c.pick, segment, t));
        EXPECT_EQ(segment, c.segment);
        EXPECT_NEAR(t, c.t, 1e-12);
        ASSERT_TRUE(CalcNearestLine(&poly3, projector.get(), c.pick, segment, t));
        EXPECT_EQ(segment, c.segment);
        EXPECT_NEAR(t, c.t, 1e-12);
    }
}

TEST_F(PickGeometry, NoVisibleSegment)
{
    const qor::CEntPolyline2D& single = Poly2D({qor::CVertex2D::Create({1, 1})});
    std::uint32_t segment = 7;
    double t = 0.5;
    EXPECT_FALSE(CalcNearestLine(&single, projector.get(), {0, 0}, segment, t));
    EXPECT_EQ(segment, 0u);
    EXPECT_EQ(t, std::numeric_limits<double>::infinity());
}

TEST_F(PickGeometry, ArcSegmentStaysOnItsArc)
{
    // A half circle of radius 5 about (5, 0) from (0, 0) over the top (clockwise: bulge -1) to (10, 0), then a
    // straight segment down to (10, -20).
    const qor::CEntPolyline2D& poly = Poly2D(
        {qor::CVertex2D::Create({0, 0}, -1), qor::CVertex2D::Create({10, 0}), qor::CVertex2D::Create({10, -20})});
    std::uint32_t segment = 9;
    double t = -1;
    // Over the top of the arc: its middle.
    ASSERT_TRUE(CalcNearestLine(&poly, projector.get(), {5, 7}, segment, t));
    EXPECT_EQ(segment, 0u);
    EXPECT_NEAR(t, 0.5, 1e-12);
    // A quarter of the way along, seen from outside.
    ASSERT_TRUE(CalcNearestLine(&poly, projector.get(),
                                {5 - 8 * std::cos(krt::geom::kPi / 4), 8 * std::sin(krt::geom::kPi / 4)}, segment, t));
    EXPECT_EQ(segment, 0u);
    EXPECT_NEAR(t, 0.25, 1e-12);
    // Below the chord on the left, where the full circle's point lies off the arc: the arc's nearer end, the
    // first vertex, not a point of the missing lower half.
    ASSERT_TRUE(CalcNearestLine(&poly, projector.get(), {1, -3}, segment, t));
    EXPECT_EQ(segment, 0u);
    EXPECT_NEAR(t, 0.0, 1e-12);
    // Beside the straight segment, far from the arc.
    ASSERT_TRUE(CalcNearestLine(&poly, projector.get(), {11, -15}, segment, t));
    EXPECT_EQ(segment, 1u);
    EXPECT_NEAR(t, 0.75, 1e-12);
}

TEST_F(PickGeometry, ArcSegmentOfRaisedTiltedPolylineIsMeasuredInWorld)
{
    // Extrusion (0, 0, -1): the polyline's own x runs along world -x. Its arc seen from above must be found
    // where it is drawn, not where its own coordinates would put it.
    qor::CEntPolyline2D& poly = Poly2D({qor::CVertex2D::Create({0, 0}, 1), qor::CVertex2D::Create({10, 0})});
    poly.SetExtrusion({0, 0, -1});
    poly.SetElevation(3);
    std::uint32_t segment = 9;
    double t = -1;
    // In world the arc runs from (0, 0) to (-10, 0); its own counter-clockwise sweep bulges to own -y, which
    // is world -y as well ((0, 1, 0) x (0, 0, -1) = (-1, 0, 0) is the own x axis).
    ASSERT_TRUE(CalcNearestLine(&poly, projector.get(), {-5, -6}, segment, t));
    EXPECT_EQ(segment, 0u);
    EXPECT_NEAR(t, 0.5, 1e-9);
}

TEST_F(PickGeometry, SampledVertices)
{
    const qor::CEntPolyline2D& half = Poly2D({qor::CVertex2D::Create({0, 0}, 1), qor::CVertex2D::Create({20, 0})});
    std::vector<PNT_3D> out;
    ASSERT_TRUE(GetPolyVertexSampled(&half, 1.0, 100, out));
    // The two vertices and pi * 10 = 31 points strictly between them, all on the circle of radius 10.
    ASSERT_EQ(out.size(), 2u + 31u);
    EXPECT_EQ(out.front(), PNT_3D(0, 0, 0));
    EXPECT_EQ(out.back(), PNT_3D(20, 0, 0));
    for (const PNT_3D& p : out)
        EXPECT_NEAR(p.dist(PNT_3D(10, 0, 0)), 10, 1e-9);
    // Counter-clockwise from (0, 0): below the chord first.
    EXPECT_LT(out[1].y, 0);

    out.clear();
    ASSERT_TRUE(GetPolyVertexSampled(&half, 1.0, 5, out));
    EXPECT_EQ(out.size(), 2u + 5u);

    const qor::CEntPolyline3D& poly3 =
        Poly3D({qor::CVertex3D::Create({0, 0, 1}), qor::CVertex3D::Create({4, 0, 2}), qor::CVertex3D::Create({4, 4})});
    ASSERT_TRUE(GetPolyVertexSampled(&poly3, 1.0, 5, out));
    EXPECT_EQ(out, (std::vector<PNT_3D>{{0, 0, 1}, {4, 0, 2}, {4, 4, 0}}));

    krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(*data);
    EXPECT_FALSE(GetPolyVertexSampled(line.get(), 1.0, 5, out));
    EXPECT_FALSE(GetPolyVertexSampled(nullptr, 1.0, 5, out));
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(PickGeometry, SampledArcOfTiltedPolylineLiesInWorld)
{
    qor::CEntPolyline2D& poly = Poly2D({qor::CVertex2D::Create({0, 0}, 1), qor::CVertex2D::Create({20, 0})});
    poly.SetExtrusion({1, 0, 0});
    std::vector<PNT_3D> out;
    ASSERT_TRUE(GetPolyVertexSampled(&poly, 1.0, 100, out));
    // Every point lies in the polyline's plane, world x = 0, on its circle.
    const PNT_3D centre = qor::CEntPolyline2DWorldConverter(poly).GetWorldPos({10, 0});
    for (const PNT_3D& p : out) {
        EXPECT_NEAR(p.x, 0, 1e-9);
        EXPECT_NEAR(p.dist(centre), 10, 1e-9);
    }
}

} // namespace
