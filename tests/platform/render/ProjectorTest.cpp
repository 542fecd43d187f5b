#include "platform/render/C3DRndProjector.h"
#include "platform/render/Clipping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using krt::geom::CProjSys;
using krt::geom::Matrix44;
using krt::geom::PNT_3D;
using krt::geom::RECT_2D;
using krt::geom::VECTOR_3D;
using render::C3DRndProjector;

namespace {

constexpr double kTol = 1e-9;

krt::Ref<C3DRndProjector> Plan(const PNT_3D& origin)
{
    auto p = krt::MakeRef<C3DRndProjector>();
    p->SetProjSys(CProjSys(origin, VECTOR_3D::VctXAxis, VECTOR_3D::VctYAxis));
    return p;
}

krt::Ref<C3DRndProjector> Perspective(double distance, double front)
{
    // Looking down from above: view z grows downwards, the eye stands `distance` above the plane z = 0.
    auto p = krt::MakeRef<C3DRndProjector>();
    p->SetViewSys({0, 0, 0}, VECTOR_3D::VctXAxis, VECTOR_3D::VctYAxis, true, distance, front, 1e9);
    return p;
}

} // namespace

TEST(C3DRndProjector, PlanProjectionIsRelativeToTheViewOrigin)
{
    auto p = Plan({600000.0, 5000000.0, 0.0});
    PNT_3D out;
    ASSERT_TRUE(p->ProjectPoint3D({600010.0, 5000020.0, 7.0}, out));
    EXPECT_NEAR(out.x, 10.0, kTol);
    EXPECT_NEAR(out.y, 20.0, kTol);
    EXPECT_NEAR(out.z, -7.0, kTol); // view z points into the screen, below the plan's plane
    EXPECT_FALSE(p->IsPerspective());
}

TEST(C3DRndProjector, MatricesComposeAndPopRestores)
{
    auto p = Plan({100.0, 0.0, 0.0});
    const Matrix44 before = p->GetMatProjection();
    p->PushMatrix(Matrix44::Translation({5.0, 0.0, 0.0}));
    p->PushMatrix(Matrix44::Scaling(2.0));
    PNT_3D out;
    ASSERT_TRUE(p->ProjectPoint3D({101.0, 1.0, 0.0}, out));
    // Scaled about the origin first, then moved, then projected: 202 + 5 - 100.
    EXPECT_NEAR(out.x, 107.0, kTol);
    EXPECT_NEAR(out.y, 2.0, kTol);
    // The matrix is the whole chain for row vectors.
    const PNT_3D viaMatrix = p->GetMatProjection().Transform({101.0, 1.0, 0.0});
    EXPECT_NEAR(viaMatrix.x, out.x, kTol);
    p->PopMatrix();
    p->PopMatrix();
    EXPECT_EQ(p->GetMatProjection(), before);
    p->PopMatrix(); // an unmatched pop is ignored
    EXPECT_EQ(p->GetMatrixDepth(), 0u);
}

TEST(C3DRndProjector, PerspectiveDividesByDepth)
{
    auto p = Perspective(10.0, -9.0);
    PNT_3D out;
    // z = -5 is view depth 5 (further away): x 10 shows at 10 * 10 / 15.
    ASSERT_TRUE(p->ProjectPoint3D({10.0, 0.0, -5.0}, out));
    EXPECT_NEAR(out.x, 10.0 * 10.0 / 15.0, kTol);
    EXPECT_NEAR(out.z, 5.0, kTol);
    EXPECT_FALSE(p->ProjectPoint3D({0.0, 0.0, 9.5}, out)); // in front of the front plane
}

TEST(C3DRndProjector, SegmentsAreCutInDepthOnly)
{
    auto p = Perspective(10.0, -9.0);
    PNT_3D a, b;
    double t0 = 0, t1 = 0;
    // Far to the side of any window: still projected whole, so that a dash walk keeps its phase.
    ASSERT_TRUE(p->ProjectLine3DTo2D({-1e7, 3.0, 0.0}, {1e7, 3.0, 0.0}, a, b, &t0, &t1));
    EXPECT_NEAR(a.x, -1e7, 1e-3);
    EXPECT_NEAR(b.x, 1e7, 1e-3);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 1.0);
    // Crossing the front plane (view z = -9 is world z = 9): cut there.
    ASSERT_TRUE(p->ProjectLine3DTo2D({0.0, 0.0, 0.0}, {0.0, 0.0, 19.0}, a, b, &t0, &t1));
    EXPECT_NEAR(b.z, -9.0, kTol);
    EXPECT_NEAR(t1, 9.0 / 19.0, kTol);
    // Wholly in front of it: invisible.
    EXPECT_FALSE(p->ProjectLine3DTo2D({0.0, 0.0, 9.5}, {5.0, 0.0, 12.0}, a, b));
}

TEST(DoClipLine2D, ClipsToTheRectangleOrRefuses)
{
    const RECT_2D r(0, 0, 10, 10);
    struct Case
    {
        PNT_3D a, b;
        bool visible;
        PNT_3D outA, outB;
    };
    const Case cases[] = {
        {{2, 2, 0}, {8, 8, 1}, true, {2, 2, 0}, {8, 8, 1}},
        {{-10, 5, 0}, {20, 5, 3}, true, {0, 5, 1}, {10, 5, 2}},
        {{5, -5, 0}, {5, 15, 0}, true, {5, 0, 0}, {5, 10, 0}},
        {{-5, -5, 0}, {15, 15, 0}, true, {0, 0, 0}, {10, 10, 0}},
        {{-5, 5, 0}, {5, 15, 0}, true, {0, 10, 0}, {0, 10, 0}},            // touches the corner
        {{-5, 6, 0}, {4, 15, 0}, false, {}, {}},                           // passes outside the corner
        {{-5, 1, 0}, {-1, 9, 0}, false, {}, {}},                           // left of it
        {{-2e9, 3, 0}, {2e9, 7, 0}, true, {0, 5, 0}, {10, 5.00000001, 0}}, // map-sized coordinates
    };
    for (const Case& c : cases) {
        PNT_3D a, b;
        const bool visible = render::DoClipLine2D(r, c.a, c.b, render::ComputeClipCode(r, c.a.x, c.a.y),
                                                  render::ComputeClipCode(r, c.b.x, c.b.y), a, b);
        ASSERT_EQ(visible, c.visible) << c.a.x << "," << c.a.y;
        if (!visible)
            continue;
        EXPECT_NEAR(a.x, c.outA.x, 1e-6);
        EXPECT_NEAR(a.y, c.outA.y, 1e-6);
        EXPECT_NEAR(b.x, c.outB.x, 1e-6);
        EXPECT_NEAR(b.y, c.outB.y, 1e-6);
        if (c.a.x > -1e6) {
            EXPECT_NEAR(a.z, c.outA.z, 1e-9);
            EXPECT_NEAR(b.z, c.outB.z, 1e-9);
        }
    }
}

TEST(ClipPolygonToRect, KeepsTheInsideWithDepths)
{
    // A diamond around the rectangle's corner (0, 0): a quarter of it stays, its depth interpolated.
    const std::vector<PNT_3D> diamond = {{-2, 0, 0}, {0, -2, 0}, {2, 0, 4}, {0, 2, 4}};
    const std::vector<PNT_3D> kept = render::ClipPolygonToRect(diamond, RECT_2D(0, 0, 10, 10));
    double area = 0.0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const PNT_3D& a = kept[i];
        const PNT_3D& b = kept[(i + 1) % kept.size()];
        area += a.x * b.y - b.x * a.y;
        EXPECT_GE(a.x, 0.0);
        EXPECT_GE(a.y, 0.0);
    }
    EXPECT_NEAR(std::abs(area) / 2, 2.0, kTol);
    const auto right = std::find_if(kept.begin(), kept.end(), [](const PNT_3D& p) { return p.x == 2 && p.y == 0; });
    ASSERT_NE(right, kept.end());
    EXPECT_EQ(right->z, 4.0);
    EXPECT_TRUE(render::ClipPolygonToRect(diamond, RECT_2D(5, 5, 10, 10)).empty());
}
