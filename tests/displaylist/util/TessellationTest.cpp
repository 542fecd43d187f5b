// Point counts of curves at the zoom thresholds, the steppers' walks and the insert matrix.
#include "displaylist/util/Tessellation.h"

#include "platform/geometry/WndVpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace displaylist;
using krt::geom::CWndVpt;
using krt::geom::RECT_2D;

namespace {
constexpr double kPi = std::numbers::pi;

// One world unit is one pixel, at map coordinates.
CWndVpt UnitViewport()
{
    return CWndVpt(RECT_2D(600000, 5000000, 600100, 5000100), 101, 101);
}
} // namespace

TEST(Tessellation, CircleCountsAtTheirThresholds)
{
    CWndVpt vpt = UnitViewport();
    double sx = 0, sy = 0;
    vpt.GetScaleFactors(sx, sy);
    struct Case
    {
        double pixels;
        double fraction;
        std::uint32_t count;
    } cases[] = {
        {0.002, 1.0, 2},  {0.0021, 1.0, 25}, {29.6, 1.0, 25},     {100, 1.0, 45},
        {1000, 1.0, 141}, {10000, 1.0, 445}, {100000, 1.0, 1025}, {100, 0.25, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcCircleSegmentCount(vpt, c.pixels / sx, c.fraction), c.count) << c.pixels;
    // A viewport that is not scaled yet cuts nothing.
    EXPECT_EQ(CalcCircleSegmentCount(CWndVpt(), 100, 1.0), 2u);
}

TEST(Tessellation, SteppersWalkTheirArcs)
{
    const CWndVpt vpt = UnitViewport();
    TCurveStepper s;
    InitCircleStepperN(s, 2000);
    EXPECT_EQ(s.count, 1025u);

    InitCircleStepper(s, vpt, 1.0, 100.0, false);
    ASSERT_EQ(s.count, 45u);
    for (std::uint32_t i = 1; i < s.count; ++i)
        s.Advance();
    EXPECT_NEAR(s.cos, 1.0, 1e-12); // the last point closes the circle
    EXPECT_NEAR(s.sin, 0.0, 1e-12);

    // 3π/2 to π/2 sweeps π from 3π/2; reversed, from 5π/2 backwards.
    InitArcStepper(s, vpt, 1.0, 100.0, 1.5 * kPi, 0.5 * kPi, false, true);
    ASSERT_EQ(s.count, 1025u);
    EXPECT_NEAR(s.sin, -1.0, 1e-12);
    for (std::uint32_t i = 1; i < s.count; ++i)
        s.Advance();
    EXPECT_NEAR(s.sin, 1.0, 1e-9);
    InitArcStepper(s, vpt, 1.0, 100.0, 1.5 * kPi, 0.5 * kPi, true, true);
    EXPECT_NEAR(s.sin, 1.0, 1e-12);
    EXPECT_LT(s.sinStep, 0.0);

    InitArcStepper(s, vpt, 1.0, 100.0, 0.0, 2 * kPi, false, false);
    EXPECT_EQ(s.count, 45u);
    InitArcStepper(s, vpt, 1.0, 100.0, 0.0, 2 * kPi + 1e-9, false, false);
    EXPECT_EQ(s.count, 0u);
}

TEST(Tessellation, ShapesAtMapCoordinates)
{
    const CWndVpt vpt = UnitViewport();
    const krt::geom::PNT_2D c{600050.0, 5000050.0};
    const auto arc = TessellateArc(vpt, c, 100.0, 0.0, kPi / 2, false);
    ASSERT_EQ(arc.size(), 25u);
    EXPECT_NEAR(arc.front().x, c.x + 100.0, 1e-9);
    EXPECT_NEAR(arc.back().y, c.y + 100.0, 1e-9);

    const auto ellipse = TessellateEllipse(vpt, c, 100.0, 50.0, kPi / 2, 0.0, 2 * kPi);
    ASSERT_EQ(ellipse.size(), 45u);
    EXPECT_NEAR(ellipse.front().x, c.x, 1e-9);
    EXPECT_NEAR(ellipse.front().y, c.y + 100.0, 1e-9);

    // A half circle bulge from p to q (eastwards), clockwise: it passes north of the chord.
    const krt::geom::PNT_2D p{600000.0, 5000000.0}, q{600200.0, 5000000.0};
    const auto cw = TessellateBulge(vpt, p, q, -1.0);
    ASSERT_GE(cw.size(), 25u);
    EXPECT_EQ(cw.front(), p);
    EXPECT_EQ(cw.back(), q);
    EXPECT_NEAR(cw[cw.size() / 2].y, p.y + 100.0, 1e-6);
    EXPECT_NEAR(TessellateBulge(vpt, p, q, 1.0)[cw.size() / 2].y, p.y - 100.0, 1e-6);
    EXPECT_EQ(TessellateBulge(vpt, p, q, 0.0).size(), 2u);
}

TEST(Tessellation, InsertMatrixHasNoTranslation)
{
    double m[16];
    BuildInsertMatrix(2.0, 3.0, 4.0, kPi / 2, m);
    const double expected[16] = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-12) << i;
}
