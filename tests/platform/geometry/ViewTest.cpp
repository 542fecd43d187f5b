/*
 * Exercises the two steps that take world points to the screen: a view system that projects 3D
 * points onto a plane, and a viewport that scales a 2D window to pixels. The projection tests
 * check axes, depth clipping and the planes bounding a line of sight. The viewport tests follow
 * one window through scaling, zooming, resizing and restoring, mostly with a 201 by 101 viewport,
 * whose 200 by 100 pixel steps keep the expected numbers round.
 */
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"

#include <gtest/gtest.h>

namespace krt::geom {
namespace {

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;

void ExpectNear(const PNT_3D& a, const PNT_3D& b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(ProjSys, PresetViewsAreLeftHandedWithZIntoTheScreen)
{
    const double r2 = std::sqrt(0.5);
    struct Case
    {
        Preset3DView preset;
        VECTOR_3D x, z;
    };
    // Each row gives the expected x and z axes; y is covered by the handedness and upward checks
    // in the loop. For Top, x = (1,0,0) and z = (0,0,-1) leave y = (0,1,0), since in a left-handed
    // system x cross y is -z.
    const Case cases[] = {
        {Preset3DView::Top, {1, 0, 0}, {0, 0, -1}},
        {Preset3DView::Bottom, {1, 0, 0}, {0, 0, 1}},
        {Preset3DView::Front, {1, 0, 0}, {0, 1, 0}},
        {Preset3DView::Back, {-1, 0, 0}, {0, -1, 0}},
        {Preset3DView::Left, {0, -1, 0}, {1, 0, 0}},
        {Preset3DView::Right, {0, 1, 0}, {-1, 0, 0}},
        {Preset3DView::SouthWestIso, {r2, -r2, 0}, VECTOR_3D{1, 1, -1}.Normalized()},
        {Preset3DView::NorthEastIso, {-r2, r2, 0}, VECTOR_3D{-1, -1, -1}.Normalized()},
    };
    for (const Case& c : cases) {
        // The starting axes match none of the expected pairs, so a preset has to set them itself,
        // while the origin must come through unchanged.
        CProjSys sys({kEasting, kNorthing, 0}, {0, 1, 0}, {0, 0, 1});
        ASSERT_TRUE(CViewSys::Set3DView(sys, static_cast<int>(c.preset)));
        ExpectNear(sys.GetXAxis(), c.x, 1e-15);
        ExpectNear(sys.GetZAxis(), c.z, 1e-15);
        EXPECT_FALSE(sys.IsRightHanded());
        EXPECT_GE(sys.GetYAxis().z, 0.0); // up stays up, or north in plan
        EXPECT_EQ(sys.GetOrigin(), PNT_3D(kEasting, kNorthing, 0));
    }
    CProjSys sys;
    EXPECT_FALSE(CViewSys::Set3DView(sys, 11));
}

TEST(ProjSys, ParallelAndPerspectiveProjection)
{
    CProjSys sys({kEasting, kNorthing, 0}, {1, 0, 0}, {0, 1, 0});
    PNT_2D p;
    // A parallel projection drops the depth: the 99 leaves no trace in (3, 4), and projecting back
    // lands on the plane at z = 0.
    ASSERT_TRUE(sys.ProjectToPlane({kEasting + 3, kNorthing + 4, 99}, p));
    EXPECT_EQ(p, PNT_2D(3, 4));
    ExpectNear(sys.ProjectFromPlane0(3, 4), {kEasting + 3, kNorthing + 4, 0}, 0);

    // Perspective from 10 above the plane: a point 10 below the plane (view z = 10) appears at half size.
    CProjSys persp({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, 10.0, -9.0);
    // The eye is 10 from the plane and the point 10 beyond it, so the factor is 10 / (10 + 10) and
    // (4, 2) becomes (2, 1).
    ASSERT_TRUE(persp.ProjectToPlane({4, 2, -10}, p));
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    p = {7, 7};
    // World z = 9.5 is view z = -9.5, which lies before the front plane at -9. The call returns
    // false and must leave p as it was, hence the (7, 7) set beforehand.
    EXPECT_FALSE(persp.ProjectToPlane({4, 2, 9.5}, p)); // in front of the front plane
    EXPECT_EQ(p, PNT_2D(7, 7));

    const RECT_2D area = CalcProjectedArea(RECT_3D(PNT_3D{0, 0, 0}, PNT_3D{2, 3, 4}), CProjSys());
    EXPECT_EQ(area, RECT_2D(0, 0, 2, 3));
    EXPECT_FALSE(CalcProjectedArea(RECT_3D(), CProjSys()).validRegion());
}

TEST(ProjSys, WindowPlanesEncloseTheLineOfSight)
{
    CProjSys sys({kEasting, kNorthing, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(CViewSys::Set3DView(sys, static_cast<int>(Preset3DView::SouthWestIso)));
    // The corners run round the window in order, starting along the x = -1 edge. That order fixes
    // which plane belongs to which edge, and the last check of this test relies on planes[0] being
    // the x = -1 side.
    const PNT_3D corners[4] = {sys.ProjectFromPlane0(-1, -1), sys.ProjectFromPlane0(-1, 1), sys.ProjectFromPlane0(1, 1),
                               sys.ProjectFromPlane0(1, -1)};
    PLANE_3D planes[4];
    CalcRectPlanes(sys, corners, planes);
    // Signed distances are positive outside, so a point is inside when no plane has it in front by
    // more than the rounding tolerance.
    auto inside = [&](const PNT_3D& p) {
        for (const PLANE_3D& plane : planes)
            if (plane.GetSignedDistance(p) > 1e-9)
                return false;
        return true;
    };
    // Anything on the line of sight through the window's inside is inside, at any depth.
    for (double depth : {-1000.0, 0.0, 1000.0}) {
        EXPECT_TRUE(inside(sys.ToWorld({0.5, -0.5, depth})));
        EXPECT_FALSE(inside(sys.ToWorld({1.5, 0.0, depth})));
        EXPECT_FALSE(inside(sys.ToWorld({0.0, -1.01, depth})));
    }
    // The point lies 0.25 beyond the x = -1 edge. Its depth of 50 must not alter the distance,
    // because the plane runs parallel to the line of sight.
    EXPECT_NEAR(planes[0].GetSignedDistance(sys.ToWorld({-1.25, 0, 50})), 0.25, 1e-8);
}

TEST(WndVpt, EdgesMapToFirstAndLastPixelWithYDown)
{
    CWndVpt vpt;
    double sx = 1, sy = 1;
    // A viewport without a window or size reports zero scales, not an error; sx starts at 1 so
    // that the write is visible.
    vpt.GetScaleFactors(sx, sy);
    EXPECT_EQ(sx, 0.0);
    EXPECT_EQ(vpt.GetPixelSize(), 0.0);

    const RECT_2D window(kEasting, kNorthing, kEasting + 100, kNorthing + 50);
    // The edges map to the centres of the first and last pixels, so 201 columns make 200 steps:
    // 100 units / 200 = 0.5 units a pixel. Vertically it is 50 / 100, the same scale, so the
    // window needs no widening.
    vpt = CWndVpt(window, 201, 101);
    EXPECT_EQ(vpt.GetWindowRect(), window);
    EXPECT_EQ(vpt.GetViewXInt(kEasting), 0);
    EXPECT_EQ(vpt.GetViewXInt(kEasting + 100), 200);
    EXPECT_EQ(vpt.GetViewYInt(kNorthing + 50), 0);
    EXPECT_EQ(vpt.GetViewYInt(kNorthing), 100);
    EXPECT_NEAR(vpt.GetWorldX(100), kEasting + 50, 1e-9);
    EXPECT_NEAR(vpt.GetWorldY(100), kNorthing, 1e-9);
    EXPECT_DOUBLE_EQ(vpt.GetPixelSize(), 0.5);
    EXPECT_DOUBLE_EQ(vpt.GetWorldXDistance(4), 2.0);
    // A pixel position too large for an int is clamped to the largest int; converting it directly
    // would be undefined behaviour.
    EXPECT_EQ(vpt.GetViewXInt(1e300), std::numeric_limits<int>::max());

    // Isotropic: a window of the wrong shape widens about its centre. Anisotropic: the scales differ.
    CWndVpt iso(RECT_2D(0, 0, 100, 100), 201, 101);
    // The height allows 100 / 100 = 1 pixel per unit, the smaller of the two scales. At that scale
    // 200 steps cover 200 units, centred on x = 50, which gives -50 to 150.
    EXPECT_EQ(iso.GetWindowRect(), RECT_2D(-50, 0, 150, 100));
    CWndVpt aniso(RECT_2D(0, 0, 100, 100), 201, 101, false);
    aniso.GetScaleFactors(sx, sy);
    EXPECT_DOUBLE_EQ(sx, 2.0);
    EXPECT_DOUBLE_EQ(sy, 1.0);
    // The axes have pixel sizes of 0.5 and 1.0 here, and the single figure reported is the coarser
    // one.
    EXPECT_DOUBLE_EQ(aniso.GetPixelSize(), 1.0);
}

TEST(WndVpt, ZoomMagnifiesAndKeepsThePointUnderTheCursor)
{
    CWndVpt vpt(RECT_2D(kEasting, kNorthing, kEasting + 100, kNorthing + 50), 201, 101);
    // A factor above 1 magnifies: 100 by 50 shrinks to 50 by 25 about the centre (50, 25).
    vpt.ZoomCenter(2.0);
    EXPECT_EQ(vpt.GetWindowRect(), RECT_2D(kEasting + 25, kNorthing + 12.5, kEasting + 75, kNorthing + 37.5));
    // The world point under pixel (30, 80) is read before zooming, because afterwards it must
    // still map to that same pixel.
    const double wx = vpt.GetWorldX(30), wy = vpt.GetWorldY(80);
    vpt.ZoomPt(0.5, 30, 80);
    EXPECT_NEAR(vpt.GetWindowRect().xmax - vpt.GetWindowRect().xmin, 100.0, 1e-9);
    EXPECT_NEAR(vpt.GetViewX(wx), 30.0, 1e-6);
    EXPECT_NEAR(vpt.GetViewY(wy), 80.0, 1e-6);
    // An isotropic resize keeps the centre and the scale.
    const PNT_2D centre = vpt.GetWindowRect().center();
    // Doubling the steps from 200 to 400 at 0.5 units a pixel widens the window from 100 to 200
    // units.
    vpt.SetViewportSize(401, 101);
    EXPECT_NEAR(vpt.GetWindowRect().center().x, centre.x, 1e-9);
    EXPECT_DOUBLE_EQ(vpt.GetPixelSize(), 0.5);
}

TEST(WndVpt, FlatWindowFitsItsLongSideAndAPointKeepsTheScale)
{
    // A drawing of horizontal (or vertical) lines only: the long side fills the viewport, centred.
    struct Case
    {
        RECT_2D window;
        bool isotropic;
        double pixelSize;
    };
    // The scale comes from the side that has length: 100 units / 200 steps, or 50 / 100, both 0.5.
    // The side of zero length must not be divided by.
    const Case cases[] = {
        {RECT_2D(kEasting, kNorthing, kEasting + 100, kNorthing), true, 0.5},
        {RECT_2D(kEasting, kNorthing, kEasting + 100, kNorthing), false, 0.5},
        {RECT_2D(kEasting, kNorthing, kEasting, kNorthing + 50), true, 0.5},
    };
    for (const Case& c : cases) {
        CWndVpt vpt(c.window, 201, 101, c.isotropic);
        ASSERT_TRUE(vpt.IsScaled()) << c.window.xmax << "," << c.window.ymax;
        EXPECT_DOUBLE_EQ(vpt.GetPixelSize(), c.pixelSize);
        EXPECT_NEAR(vpt.GetViewX(c.window.center().x), 100.0, 1e-6);
        EXPECT_NEAR(vpt.GetViewY(c.window.center().y), 50.0, 1e-6);
    }

    // A single point: no scale of its own; a scaled viewport keeps its scale and centres on it.
    CWndVpt vpt(RECT_2D(0, 0, 100, 50), 201, 101);
    // The window has no extent in either direction, so the 0.5 comes from the window set just
    // before it.
    vpt.SetWindowRect(RECT_2D(kEasting, kNorthing, kEasting, kNorthing));
    ASSERT_TRUE(vpt.IsScaled());
    EXPECT_DOUBLE_EQ(vpt.GetPixelSize(), 0.5);
    EXPECT_NEAR(vpt.GetViewX(kEasting), 100.0, 1e-6);
    EXPECT_NEAR(vpt.GetViewY(kNorthing), 50.0, 1e-6);
}

TEST(WndVpt, MementoRestoresInPlace)
{
    CWndVpt vpt(RECT_2D(0, 0, 100, 50), 201, 101);
    const krt::Ref<krt::IMemento> saved = vpt.CreateMemento();
    EXPECT_FALSE(vpt.HasChanged(*saved));
    vpt.ZoomCenter(3.0);
    // Window and viewport size are both changed, so the restore has to bring back both; the pixel
    // size of 0.5 checked at the end depends on the two together.
    vpt.SetViewportSize(50, 50);
    EXPECT_TRUE(vpt.HasChanged(*saved));
    vpt.SetMemento(*saved);
    EXPECT_FALSE(vpt.HasChanged(*saved));
    EXPECT_EQ(vpt.GetWindowRect(), RECT_2D(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(vpt.GetPixelSize(), 0.5);
}

} // namespace
} // namespace krt::geom
