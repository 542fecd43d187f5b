#include "RenderFixture.h"

#include "platform/geometry/PntCld.h"
#include "platform/image/CImageLevels.h"
#include "platform/render/CLightsManager.h"
#include "platform/render/RenderImage.h"
#include "platform/render/StandardTables.h"
#include "platform/render/VectorFont.h"
#include "platform/render/gl/CGLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using krt::geom::PNT_3D;
using krt::geom::RECT_2D;
using namespace render;
using namespace render::test;

TEST(Renderer, WorldLinesLandOnTheirPixelsAtMapCoordinates)
{
    Surface s;
    s.renderer->DrawLine3D(*s.rendition, Surface::World(10, 50), Surface::World(90, 50));
    for (int x = 10; x <= 90; ++x)
        EXPECT_TRUE(s.Lit(x, 50)) << x;
    EXPECT_EQ(s.CountLit(), 81);
    s.renderer->DrawPoint3D(*s.rendition, Surface::World(3, 97));
    EXPECT_TRUE(s.Lit(3, 3));
}

TEST(Renderer, ThinAndWidePensBothClipFarCoordinates)
{
    for (std::uint32_t code : {0u, 20u}) {
        Surface s;
        s.Pen(0xFFFFFF, code);
        const TPixelPoint line[] = {{INT32_MIN, 50, 0.0}, {INT32_MAX, 50, 0.0}};
        s.renderer->DrawPolyline(*s.rendition, line);
        EXPECT_TRUE(s.Lit(0, 50)) << code;
        EXPECT_TRUE(s.Lit(100, 50)) << code;
        EXPECT_FALSE(s.Lit(50, 40)) << code;
        if (code == 20) { // 1.4 mm at 96 dpi: about five pixels
            EXPECT_TRUE(s.Lit(50, 52));
        } else {
            EXPECT_EQ(s.CountLit(), 101);
        }
    }
    // A triangle reaching to ±2e9 covers the window.
    Surface s;
    const TPixelPoint tri[] = {
        {-2'000'000'000, -2'000'000'000, 0}, {2'000'000'000, -2'000'000'000, 0}, {0, 2'000'000'000, 0}};
    s.renderer->DrawFilledPolygon(*s.rendition, tri);
    EXPECT_EQ(s.CountLit(), 101 * 101);
}

TEST(Renderer, ExclusiveOrTwiceRestoresThePicture)
{
    Surface s(CreateRendererGDIDirect());
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            s.image.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) & 0xFF));
    const QImage original = s.image;
    s.renderer->SetMode(true);
    const TPixelPoint square[] = {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}, {10, 10, 0}};
    const TPixelPoint blob[] = {{30, 30, 0}, {70, 35, 0}, {50, 80, 0}};
    const TPixelPoint diagonal[] = {{3, 97, 0}, {97, 3, 0}};
    for (int pass = 0; pass < 2; ++pass) {
        s.Pen(0xFFFF00);
        s.renderer->DrawPolyline(*s.rendition, square);
        s.Pen(0xFF00FF, 0, true); // highlighted: dashed, the same dashes each time
        s.renderer->DrawPolyline(*s.rendition, diagonal);
        s.renderer->DrawPolyline(*s.rendition, diagonal);
        s.renderer->DrawPolyline(*s.rendition, diagonal);
        s.Pen(0x00FFFF, 18);
        s.renderer->DrawLine3D(*s.rendition, Surface::World(-1e9, 0), Surface::World(1e9, 100));
        s.renderer->DrawFilledPolygon(*s.rendition, blob);
    }
    EXPECT_EQ(s.image, original);

    // A dash running across a vertex is one stretch of pixels: drawn once, the vertex shows.
    Surface dashes(CreateRendererGDIDirect());
    dashes.renderer->SetMode(true);
    dashes.Pen(0xFFFFFF);
    const TPixelPoint bent[] = {{10, 50, 0}, {20, 50, 0}, {20, 80, 0}};
    dashes.renderer->DrawPatternedPolyline(*dashes.rendition, GetStdLtypeIndex("DASHED"), 40.0, bent); // 20 on
    EXPECT_TRUE(dashes.Lit(20, 50));
    EXPECT_TRUE(dashes.Lit(20, 59));

    // Drawn once, every pixel of the closed outline shows the colour, corners included.
    Surface once(CreateRendererGDIDirect());
    once.renderer->SetMode(true);
    once.Pen(0xFFFFFF);
    once.renderer->DrawPolyline(*once.rendition, square);
    EXPECT_EQ(once.CountLit(), 4 * 80);
    EXPECT_EQ(once.At(90, 90), 0xFFFFFFFFu);
    // The same ring in world points erases itself whole.
    const PNT_3D ring[] = {Surface::World(10, 90), Surface::World(90, 90), Surface::World(90, 10),
                           Surface::World(10, 10), Surface::World(10, 90)};
    once.renderer->DrawPolyline3D(*once.rendition, ring);
    EXPECT_EQ(once.CountLit(), 0);
    // Fills and wide pens go through the painter: the colour shows on the background, the picture stays opaque.
    once.Pen(0x00FFFF, 18);
    once.renderer->DrawFilledPolygon(*once.rendition, blob);
    EXPECT_EQ(once.At(50, 45), 0xFF00FFFFu);
    // A wide polyline is one stroke: its joint is not cancelled by the overlap of its segments.
    const TPixelPoint bend[] = {{20, 95, 0}, {60, 95, 0}, {60, 60, 0}};
    once.renderer->DrawPolyline(*once.rendition, bend);
    EXPECT_EQ(once.At(60, 95), 0xFF00FFFFu);
    EXPECT_EQ(once.At(61, 94), 0xFF00FFFFu);
}

TEST(Renderer, DashesKeepTheirWorldPlacesOnAPan)
{
    // DASHED is 0.5 on, 0.25 off: at scale 20, dashes of 10 units every 15.
    const std::uint32_t dashed = GetStdLtypeIndex("DASHED");
    ASSERT_NE(dashed, 0u);
    auto litAtWorld = [&](double panX, double startX) {
        Surface s;
        s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(panX, 0, panX + 100, 100), 101, 101));
        const PNT_3D pts[] = {Surface::World(startX, 50), Surface::World(44, 50), Surface::World(90, 50)};
        s.renderer->DrawPatternedPolyline3D(*s.rendition, dashed, 20.0, pts);
        std::vector<int> lit;
        for (int x = 0; x <= 100; ++x)
            if (s.Lit(x, 50))
                lit.push_back(x + static_cast<int>(panX));
        return lit;
    };
    const std::vector<int> plain = litAtWorld(0, 10);
    // Dashes 10-20, 25-35, 40-50 (across the vertex at 44), 55-65, 70-80, 85-90.
    for (int x : {10, 15, 20, 25, 35, 40, 44, 50, 55, 80, 85, 90})
        EXPECT_TRUE(std::count(plain.begin(), plain.end(), x)) << x;
    for (int x : {9, 21, 24, 36, 39, 51, 54, 66, 69, 81, 84, 91})
        EXPECT_FALSE(std::count(plain.begin(), plain.end(), x)) << x;
    // Panned by 22 units, the dashes still stand where they did in the world.
    const std::vector<int> panned = litAtWorld(22, 10);
    std::vector<int> expected;
    for (int x : plain)
        if (x >= 22)
            expected.push_back(x);
    EXPECT_EQ(panned, expected);
    // A line starting a whole number of periods far to the left gives the same dashes, and one more left of 10.
    std::vector<int> far = litAtWorld(0, 10.0 - 15.0 * 66'666'667);
    EXPECT_EQ(far.front(), 0);
    EXPECT_EQ(std::count_if(far.begin(), far.end(), [](int x) { return x < 10; }), 6); // the dash -5..5
    far.erase(far.begin(), std::find(far.begin(), far.end(), 10));
    EXPECT_EQ(far, plain);
}

TEST(Renderer, PerspectiveDashesKeepTheirWorldPlacesOnAPan)
{
    // Looking down from 10 units above the plane z = 0 at a dashed line 10 units below it: the line is shown at
    // half size, so a pan of 4 units moves its picture by 2 pixels, dashes and all, though it runs far out of
    // the window on both sides. At scale 40 dashes are 20 units on, 10 off: 10 and 5 pixels.
    const std::uint32_t dashed = GetStdLtypeIndex("DASHED");
    auto lit = [&](double panX) {
        Surface s;
        s.rendition->SetViewSys({X0 + panX, Y0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis,
                                true, 10.0, -9.0, 1e9);
        s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(-50, -50, 50, 50), 101, 101));
        const PNT_3D pts[] = {Surface::World(-1e6 + 1.4, 0, -10), Surface::World(1e6, 0, -10)};
        s.renderer->DrawPatternedPolyline3D(*s.rendition, dashed, 40.0, pts);
        std::vector<int> xs;
        for (int x = 0; x <= 100; ++x)
            if (s.Lit(x, 50))
                xs.push_back(x);
        return xs;
    };
    const std::vector<int> still = lit(0.0);
    const std::vector<int> panned = lit(4.0);
    ASSERT_GT(still.size(), 50u);
    ASSERT_LT(still.size(), 90u);
    std::vector<int> shifted;
    for (int x : still)
        if (x >= 2)
            shifted.push_back(x - 2);
    std::vector<int> pannedInside;
    for (int x : panned)
        if (x <= 98)
            pannedInside.push_back(x);
    EXPECT_EQ(pannedInside, shifted);
}

TEST(Renderer, PerspectiveDashesAreSpacedInTheWorld)
{
    // A dashed line rising towards the viewer: equal dashes in the world, growing on the screen. Each dash's
    // and each gap's middle, projected, must be lit and unlit.
    Surface s;
    s.rendition->SetViewSys({X0, Y0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true, 10.0,
                            -9.0, 1e9);
    s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(-50, -50, 50, 50), 101, 101));
    const PNT_3D a = Surface::World(-60, 0, -15), b = Surface::World(60, 0, -5);
    const PNT_3D pts[] = {a, b};
    s.renderer->DrawPatternedPolyline3D(*s.rendition, GetStdLtypeIndex("DASHED"), 20.0, pts); // 10 on, 5 off
    const double length = a.dist(b);
    int checked = 0;
    for (double at = 5.0; at < length; at += 7.5) { // dash middles at 5, 20, ...; gap middles at 12.5, 27.5, ...
        const bool dash = std::fmod(at, 15.0) < 10.0;
        const double t = at / length;
        PNT_3D q;
        ASSERT_TRUE(s.rendition->ProjectPoint3D({a.x + t * (b.x - a.x), a.y, a.z + t * (b.z - a.z)}, q));
        const int x = s.rendition->GetWndVpt()->GetViewXInt(q.x);
        if (x < 0 || x > 100)
            continue;
        EXPECT_EQ(s.Lit(x, 50), dash) << at;
        ++checked;
    }
    EXPECT_GT(checked, 8);
}

TEST(Renderer, PixelPatternsWalkAcrossVertices)
{
    Surface s;
    const std::uint32_t dot = GetStdLtypeIndex("DOT"); // a dot every 0.25
    const TPixelPoint pts[] = {{0, 20, 0}, {50, 20, 0}, {100, 20, 0}};
    s.renderer->DrawPatternedPolyline(*s.rendition, dot, 40.0, pts); // a dot every 10 pixels
    // Each segment walks [start, end): the dot on the middle vertex is drawn once, none after the end.
    for (int x = 0; x <= 100; ++x)
        EXPECT_EQ(s.Lit(x, 20), x % 10 == 0 && x < 100) << x;

    // A period of 1.5 pixels cannot show: the line is solid rather than speckled.
    const TPixelPoint row[] = {{0, 40, 0}, {100, 40, 0}};
    s.renderer->DrawPatternedPolyline(*s.rendition, GetStdLtypeIndex("DASHED"), 2.0, row);
    for (int x = 0; x <= 100; ++x)
        EXPECT_TRUE(s.Lit(x, 40)) << x;

    // Wide dashes end square: the gaps stay open.
    s.Pen(0xFFFFFF, 20);
    const TPixelPoint wide[] = {{0, 70, 0}, {100, 70, 0}};
    s.renderer->DrawPatternedPolyline(*s.rendition, GetStdLtypeIndex("DASHED"), 20.0, wide); // 10 on, 5 off
    for (int x : {5, 20, 35})
        EXPECT_TRUE(s.Lit(x, 70) && s.Lit(x, 72)) << x;
    for (int x : {12, 27, 42})
        EXPECT_FALSE(s.Lit(x, 70)) << x;
}

TEST(Renderer, FlatShadingKeepsTheNearerTriangle)
{
    for (bool nearFirst : {true, false}) {
        Surface s(CreateRendererGDIFlat());
        // Plan view: z up means nearer the viewer.
        const PNT_3D high[] = {Surface::World(0, 0, 5), Surface::World(100, 0, 5), Surface::World(0, 100, 5)};
        const PNT_3D low[] = {Surface::World(100, 100, 1), Surface::World(100, 0, 1), Surface::World(0, 100, 1)};
        for (int i = 0; i < 2; ++i) {
            const bool drawHigh = (i == 0) == nearFirst;
            s.Pen(drawHigh ? 0x0000FF : 0xFF0000);
            const PNT_3D* t = drawHigh ? high : low;
            s.renderer->DrawTriangle3D(*s.rendition, t[0], t[1], t[2]);
        }
        // Pixel (10, 80) is world (10, 20): inside both triangles.
        EXPECT_EQ(s.At(10, 80), 0xFF0000FFu) << nearFirst;
        EXPECT_EQ(s.At(95, 5), 0xFFFF0000u) << nearFirst; // only the low one
    }

    // A background filled at the back plane afterwards shows only where nothing was drawn.
    Surface s(CreateRendererGDIFlat());
    s.Pen(0x0000FF);
    s.renderer->DrawTriangle3D(*s.rendition, Surface::World(100, 100, 9), Surface::World(100, 50, 9),
                               Surface::World(50, 100, 9));
    s.Pen(0x00FF00);
    const double back = s.rendition->GetBackClipPlane();
    const TPixelPoint all[] = {{0, 0, back}, {101, 0, back}, {101, 101, back}, {0, 101, back}};
    s.renderer->DrawFilledPolygon(*s.rendition, all);
    EXPECT_EQ(s.At(95, 5), 0xFF0000FFu);
    EXPECT_EQ(s.At(60, 40), 0xFF00FF00u);
}

TEST(Renderer, PerspectiveFacesMeetWhereTheyMeetInSpace)
{
    // Seen from 10 units above the plane z = 0: a face sloping from 5 to 15 below it crosses a level face 10
    // below it along x = 0, which shows at the window's middle column. Depth interpolated as view depth would
    // move the crossing about three pixels to the left.
    for (bool slopeFirst : {true, false}) {
        Surface s(CreateRendererGDIFlat());
        s.rendition->SetViewSys({X0, Y0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true, 10.0,
                                -9.0, 1e9);
        s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(-50, -50, 50, 50), 101, 101));
        auto slope = [&] {
            s.Pen(0x0000FF);
            s.renderer->DrawQuad3D(*s.rendition, Surface::World(-20, -10, -5), Surface::World(20, -10, -15),
                                   Surface::World(20, 10, -15), Surface::World(-20, 10, -5));
        };
        auto level = [&] {
            s.Pen(0xFF0000);
            s.renderer->DrawQuad3D(*s.rendition, Surface::World(-20, -10, -10), Surface::World(20, -10, -10),
                                   Surface::World(20, 10, -10), Surface::World(-20, 10, -10));
        };
        if (slopeFirst) {
            slope();
            level();
        } else {
            level();
            slope();
        }
        for (int x : {40, 48})
            EXPECT_EQ(s.At(x, 50), 0xFF0000FFu) << x << " " << slopeFirst;
        for (int x : {52, 56})
            EXPECT_EQ(s.At(x, 50), 0xFFFF0000u) << x << " " << slopeFirst;
    }

    // A face rising past the front plane is cut there, and what lies beyond it is shaded.
    Surface s(CreateRendererGDIFlat());
    s.rendition->SetViewSys({X0, Y0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true, 10.0,
                            -9.0, 1e9);
    s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(-50, -50, 50, 50), 101, 101));
    s.renderer->DrawQuad3D(*s.rendition, Surface::World(-5, -5, -5), Surface::World(5, -5, 15),
                           Surface::World(5, 5, 15), Surface::World(-5, 5, -5));
    EXPECT_TRUE(s.Lit(49, 50));
    EXPECT_TRUE(s.Lit(52, 50));
}

TEST(Renderer, LightsShadeFlatFaces)
{
    CLightsManager lights;
    lights.SetAmbientLight(51, 51, 51);
    lights.AddDirectionalLight({0, 0, -1}, 0x00FFFFFF, 1);
    EXPECT_EQ(lights.Shade(0xC08040, {0, 0, 1}, {}), 0xC08040u) << "nothing stored yet";
    lights.StoreLights();
    EXPECT_EQ(lights.Shade(0xC08040, {0, 0, 1}, {}), 0xC08040u); // facing the light, saturated
    EXPECT_EQ(lights.Shade(0xC08040, {1, 0, 0}, {}), 0x261A0Du); // edge-on: ambient 0.2 only

    lights.ClearLights();
    // Red only, above the centre of the triangle drawn below: flat faces are lit at their centre.
    const PNT_3D centre = Surface::World(100.0 / 3, 100.0 / 3);
    lights.AddPointLight({centre.x, centre.y, 10}, 0x000000FF, 1);
    lights.StoreLights();
    EXPECT_EQ(lights.Shade(0xFFFFFF, {0, 0, 1}, centre), 0xFF0000u);
    EXPECT_EQ(lights.Shade(0xFFFFFF, {0, 0, 1}, {centre.x + 10, centre.y, 0}), 0xB40000u); // 45 degrees off

    Surface s(CreateRendererGDIFlat());
    s.renderer->SetLightsManager(&lights);
    const PNT_3D t[] = {Surface::World(0, 0), Surface::World(100, 0), Surface::World(0, 100)};
    s.renderer->DrawTriangle3D(*s.rendition, t[0], t[1], t[2]);
    EXPECT_EQ(s.At(10, 80) & 0xFFFFFFu, 0xFF0000u);
}

namespace {

krt::Ref<krt::CPntCld> MakeCloud(const std::vector<PNT_3D>& points, std::uint32_t colour = 0x00FFFFFF)
{
    auto cloud = krt::MakeRef<krt::CPntCld>(Surface::World(0, 0));
    for (const PNT_3D& p : points)
        cloud->AddPnt(p, colour);
    cloud->ComputeTree();
    return cloud;
}

// The picture of every live point of the cloud, the first on each pixel winning: what a renderer that thinned
// nothing would draw.
QImage EveryPoint(const Surface& s, const krt::CPntCld& cloud)
{
    QImage out = s.image;
    out.fill(kBackground);
    std::vector<bool> taken(static_cast<std::size_t>(out.width() * out.height()));
    for (std::uint32_t i = 0; i < cloud.GetNumPnts(); ++i) {
        PNT_3D q;
        if (cloud.IsPntDeleted(i) || !s.rendition->ProjectPoint3D(cloud.GetPnt(i), q))
            continue;
        const double x = std::floor(s.rendition->GetWndVpt()->GetViewX(q.x) + 0.5);
        const double y = std::floor(s.rendition->GetWndVpt()->GetViewY(q.y) + 0.5);
        if (x < 0 || y < 0 || x >= out.width() || y >= out.height())
            continue;
        const auto at = static_cast<std::size_t>(y * out.width() + x);
        if (taken[at])
            continue;
        taken[at] = true;
        const std::uint32_t c = cloud.GetColor(i); // 0x00BBGGRR
        out.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    return out;
}

int CountLit(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) != (kBackground & 0xFFFFFFu);
    return n;
}

} // namespace

TEST(Renderer, CloudsAreThinnedToThePixel)
{
    Surface s;
    std::vector<PNT_3D> points;
    for (int i = 0; i < 1000; ++i) // a thousand points inside the pixel (50, 50)
        points.push_back(Surface::World(50 + (i % 10) * 0.09 - 0.45, 50 + (i / 100) * 0.09 - 0.45));
    for (int x = 0; x < 20; ++x) // twenty on pixels of their own, one off the window
        points.push_back(Surface::World(x * 5, 10));
    points.push_back(Surface::World(500, 10));
    const auto cloud = MakeCloud(points);
    EXPECT_EQ(s.renderer->DrawPointCloud(*s.rendition, {cloud.get()}, true, 0x00FF00), 21u);
    EXPECT_EQ(s.At(50, 50), 0xFF00FF00u);
    EXPECT_EQ(s.CountLit(), 21);
    // A cloud large enough to be walked on several threads: ten points on each of 7000 pixels. Its leaves are
    // thinned to the pixels they cover; no pixel is drawn twice.
    std::vector<PNT_3D> many;
    for (int i = 0; i < 70'000; ++i)
        many.push_back(Surface::World(i % 100, 30 + (i / 100) % 70));
    Surface big;
    const std::size_t drawn = big.renderer->DrawPointCloud(*big.rendition, {MakeCloud(many).get()}, true, 0x00FFFFFF);
    EXPECT_EQ(static_cast<int>(drawn), big.CountLit());
    EXPECT_GE(big.CountLit(), 7000 * 98 / 100);

    // Points of their own colour, red in the low byte; deleted ones are not drawn.
    auto two = MakeCloud({Surface::World(70, 70), Surface::World(71, 70), Surface::World(72, 70)});
    two->SetColor(0, 0x000000FF);
    two->SetColor(1, 0x00FF0000);
    two->SelPnt(2, false);
    two->DelSelPnts();
    EXPECT_EQ(s.renderer->DrawPointCloud(*s.rendition, {two.get()}, false, 0), 2u);
    EXPECT_EQ(s.At(70, 30), 0xFFFF0000u);
    EXPECT_EQ(s.At(71, 30), 0xFF0000FFu);
    EXPECT_FALSE(s.Lit(72, 30));
    // A point without a colour of its own takes the pen's.
    auto plain = krt::MakeRef<krt::CPntCld>(Surface::World(0, 0));
    plain->AddPnt(Surface::World(80, 80));
    plain->ComputeTree();
    s.Pen(0x00FFFF);
    s.renderer->DrawPointCloud(*s.rendition, {plain.get()}, false, 0);
    EXPECT_EQ(s.At(80, 20), 0xFF00FFFFu);
}

TEST(Renderer, AFarCloudDrawsAboutAPointAPixelAndANearOneEveryPoint)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    std::vector<PNT_3D> points(200'000);
    for (PNT_3D& p : points)
        p = Surface::World(coord(random), coord(random) * 0.3, coord(random)); // a slab: many points a pixel
    const auto cloud = MakeCloud(points);
    for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i)
        cloud->SetColor(i, (i * 2654435761u & 0xFFFFFFu) | 0x404040u); // who wins a pixel shows

    // Far: (nearly) every pixel the whole cloud lights, from few more points than pixels.
    Surface far;
    const std::size_t drawn = far.renderer->DrawPointCloud(*far.rendition, {cloud.get()}, false, 0);
    const int all = CountLit(EveryPoint(far, *cloud));
    EXPECT_EQ(static_cast<int>(drawn), far.CountLit());
    EXPECT_GE(far.CountLit(), all * 97 / 100);

    // Near, at several zooms, in parallel and in perspective: the picture of every point.
    struct Zoom
    {
        RECT_2D window;
        bool perspective;
    };
    const Zoom zooms[] = {
        {RECT_2D(50, 10, 52, 12), false},
        {RECT_2D(50, 10, 51, 11), false},
        {RECT_2D(40, 5, 60, 25), true},
    };
    for (const Zoom& zoom : zooms) {
        Surface near;
        near.rendition->SetViewSys(Surface::World(0, 0), krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis,
                                   zoom.perspective, 400.0, -300.0, 1e9);
        near.rendition->SetWndVpt(krt::geom::CWndVpt(zoom.window, 101, 101));
        near.renderer->DrawPointCloud(*near.rendition, {cloud.get()}, false, 0);
        const QImage expected = EveryPoint(near, *cloud);
        EXPECT_GT(CountLit(expected), 50);
        EXPECT_EQ(near.image, expected) << zoom.window.xmin << " " << zoom.perspective;
    }
}

TEST(Renderer, ACloudOfAFewPointsAPixelLightsEveryPixelItsPointsDo)
{
    // About two points a pixel, the density at which a surveyed grid is seen whole: a thinned picture with holes
    // reads as missing data. A grid whose spacing beats against the pixels, and scattered points.
    std::vector<PNT_3D> grid;
    for (int j = 0; j < 400; ++j)
        for (int i = 0; i < 400; ++i)
            grid.push_back(Surface::World(i * 0.73, j * 0.73));
    std::mt19937 random(12);
    std::uniform_real_distribution<double> coord(0.0, 290.0);
    std::vector<PNT_3D> scattered(170'000);
    for (PNT_3D& p : scattered)
        p = Surface::World(coord(random), coord(random));
    for (const auto& [name, points] : {std::pair{"grid", &grid}, std::pair{"scattered", &scattered}}) {
        const auto cloud = MakeCloud(*points);
        Surface far(CreateRendererGDI(), 301);
        far.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(-2, -2, 298, 298), 301, 301));
        const std::size_t drawn = far.renderer->DrawPointCloud(*far.rendition, {cloud.get()}, false, 0);
        const int all = CountLit(EveryPoint(far, *cloud));
        ASSERT_GT(all, 301 * 301 / 2) << name;
        EXPECT_EQ(static_cast<int>(drawn), far.CountLit()) << name;
        EXPECT_GE(far.CountLit(), all * 97 / 100) << name;
    }
}

TEST(Renderer, AFarCloudShowsTheSamePointOnAPixelWhateverRowsAreDrawnWithIt)
{
    // Enough points to be walked on several threads, a few dozen on each pixel, each of its own colour.
    std::mt19937 random(4);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    std::vector<PNT_3D> points(300'000);
    for (PNT_3D& p : points)
        p = Surface::World(coord(random), coord(random), coord(random) * 0.1);
    const auto cloud = MakeCloud(points);
    for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i)
        cloud->SetColor(i, (i * 2654435761u & 0xFFFFFFu) | 0x404040u);
    for (std::uint32_t i = 0; i < cloud->GetNumPnts(); i += 7)
        cloud->SelPnt(i, false);
    cloud->DelSelPnts(); // the deleted ones leave their pixels to others

    Surface whole;
    whole.renderer->DrawPointCloud(*whole.rendition, {cloud.get()}, false, 0);
    ASSERT_GT(whole.CountLit(), 101 * 101 * 9 / 10);
    // The same window drawn a few rows at a time, the rows overlapping and odd in size: each pixel is drawn
    // in the colour the whole draw gave it.
    Surface parts;
    for (const RECT_2D rows : {RECT_2D(0, 40, 100, 100), RECT_2D(0, 0, 100, 60.3), RECT_2D(0, 33.2, 100, 37.7),
                               RECT_2D(0, 81.6, 100, 82.4)}) {
        parts.renderer->ClearClipRegions(*parts.rendition);
        parts.renderer->AddClipRegion(*parts.rendition, rows, false);
        parts.renderer->DrawPointCloud(*parts.rendition, {cloud.get()}, false, 0);
    }
    EXPECT_EQ(parts.image, whole.image);
}

TEST(Renderer, WhatIsDrawnAgainInAPartOfThePictureLightsWhatTheWholeDrawLitThere)
{
    // The end of a widening polyline segment, its corner on a pixel, and slanted edges that cross the parts.
    const std::vector<std::vector<TPixelPoint>> fills = {
        {{175, 161, 0}, {225, 160, 0}, {225, 165, 0}, {175, 164, 0}},
        {{120, 300, 0}, {260, 90, 0}, {390, 95, 0}, {230, 181, 0}},
        {{-40, 10, 0}, {340, 207, 0}, {150, 240, 0}},
    };
    const std::vector<TPixelPoint> line = {{-30, 20, 0}, {250, 171, 0}, {390, 60, 0}, {100, 290, 0}};
    const std::uint32_t dashed = GetStdLtypeIndex("DASHED");
    const std::vector<std::pair<const char*, std::function<void(Surface&)>>> shapes = {
        {"fills",
         [&](Surface& s) {
             for (const std::vector<TPixelPoint>& fill : fills)
                 s.renderer->DrawFilledPolygon(*s.rendition, fill);
         }},
        {"wide pens",
         [&](Surface& s) {
             for (const std::uint32_t code : {10u, 18u}) {
                 s.Pen(0xFFFFFF, code);
                 s.renderer->DrawPolyline(*s.rendition, line);
             }
         }},
        {"dashes", [&](Surface& s) { s.renderer->DrawPatternedPolyline(*s.rendition, dashed, 13.7, line); }},
    };
    const TPixelRect parts[] = {{216, 103, 388, 210}, {100, 150, 230, 190}, {0, 0, 170, 120}, {37, 41, 61, 77}};
    constexpr int kSize = 401;
    for (const auto& [name, draw] : shapes) {
        Surface whole(CreateRendererGDI(), kSize);
        draw(whole);
        for (const TPixelRect& part : parts) {
            // Cleared and drawn again in the part only, as a view draws again where a change lies.
            Surface kept(CreateRendererGDI(), kSize);
            draw(kept);
            kept.renderer->BeginPass(*kept.rendition, part);
            kept.renderer->Clear(*kept.rendition, part);
            draw(kept);
            EXPECT_EQ(kept.image, whole.image) << name << ", part at " << part.left << "," << part.top;
        }
    }
}

TEST(Renderer, SelectedCloudPointsShowOverTheRest)
{
    std::vector<PNT_3D> points;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            points.push_back(Surface::World(x, y));
    const auto cloud = MakeCloud(points, 0x00808080);
    for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i)
        if (cloud->GetPnt(i) == Surface::World(20, 50)) // pixel (20, 50)
            cloud->SelPnt(i, false);
    ASSERT_EQ(cloud->GetNumSelPnts(), 1u);
    Surface s;
    s.renderer->DrawPointCloud(*s.rendition, {cloud.get(), 0x000000FF}, false, 0);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(s.At(20 + dx, 50 + dy), 0xFFFF0000u) << dx << " " << dy;
    EXPECT_EQ(s.At(22, 50), 0xFF808080u);
}

TEST(Renderer, CloudPointsBeforeTheFrontPlaneAreNotDrawn)
{
    // The eye 10 above the plan, the front plane 5 in front of the projection plane: of a point 8 above the
    // plan and one 2 above, only the lower one shows.
    Surface s;
    s.rendition->SetViewSys(Surface::World(0, 0), krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true,
                            10.0, -5.0, 1e9);
    s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(-50, -50, 50, 50), 101, 101));
    const auto cloud = MakeCloud({Surface::World(10, 10, 8), Surface::World(-10, -10, 2)});
    EXPECT_EQ(s.renderer->DrawPointCloud(*s.rendition, {cloud.get()}, true, 0x00FFFFFF), 1u);
    EXPECT_EQ(s.CountLit(), 1);
}

TEST(Renderer, RotatedImagesPutTheirCornerPixelsWhereTheCornersProject)
{
    // A 4 x 2 picture, each pixel its own colour, turned a quarter counter-clockwise, 10 units a pixel.
    QImage picture(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(40 * x + 10, 100 * y + 50, 200));
    const pix::CImageLevels levels(picture);
    TRenderImage image;
    image.levels = &levels;
    image.origin = Surface::World(60, 10); // the lower-left corner
    image.xStep = {0, 10, 0};              // rows run up the window
    image.yStep = {-10, 0, 0};             // columns run left
    for (auto mode : {pix::enumInterpMode::Nearest, pix::enumInterpMode::Bilinear, pix::enumInterpMode::Bicubic}) {
        Surface s;
        TPixelRect out;
        s.renderer->DrawImage(*s.rendition, image, mode, out);
        // The picture covers world x 40..60, y 10..50: the pixels whose centres lie in it, 40..59 and 50..89.
        EXPECT_EQ(out, (TPixelRect{40, 50, 59, 89}));
        if (mode != pix::enumInterpMode::Nearest)
            continue;
        // Upper-left source pixel (0, 0) is at the world corner origin + 2 yStep: near (40, 10), pixel (41, 89).
        EXPECT_EQ(s.At(41, 89), picture.pixel(0, 0));
        // Upper-right (3, 0) at origin + 4 xStep + 2 yStep: near world (40, 50), pixel (41, 51).
        EXPECT_EQ(s.At(41, 51), picture.pixel(3, 0));
        EXPECT_EQ(s.At(59, 51), picture.pixel(3, 1));
        EXPECT_FALSE(s.Lit(39, 70));
        EXPECT_FALSE(s.Lit(62, 70));
    }
    // A clip boundary keeps only its inside: the lower half of the picture's window.
    Surface s;
    image.clip = {Surface::World(40, 10), Surface::World(60, 10), Surface::World(60, 30), Surface::World(40, 30)};
    TPixelRect out;
    s.renderer->DrawImage(*s.rendition, image, pix::enumInterpMode::Nearest, out);
    EXPECT_TRUE(s.Lit(50, 85));
    EXPECT_FALSE(s.Lit(50, 60));
}

TEST(Renderer, DrawingImagesShowTheirPixelsWhereTheirPlacementPutsThem)
{
    // A 4 x 2 scan of 10 m pixels, its upper-left pixel centred on the map at (15, 45): it covers x 10..50 and
    // y 30..50, window columns 10..49 and rows 50..69.
    QImage picture(4, 2, QImage::Format_RGB888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(40 * x + 10, 100 * y + 50, 200));
    krt::Ref<pix::CDibImage> dib = pix::CDibImage::Create(picture);
    dib->SetGeoReference(pix::CImageGeoReference::Upright(10.0, {X0 + 15.0, Y0 + 45.0}));
    const krt::Ref<CQUORImage> scan = CQUORImage::Create(dib.get(), true, "scan.tif");
    {
        Surface s;
        TPixelRect out;
        s.renderer->DrawImage(*s.rendition, RenderImageOf(*scan), pix::enumInterpMode::Nearest, out);
        EXPECT_EQ(out, (TPixelRect{10, 50, 49, 69}));
        for (const auto& [column, row] : {std::pair{0, 0}, {3, 0}, {0, 1}, {3, 1}}) {
            const krt::geom::PNT_2D centre = scan->Pixel2Plane(column, row);
            EXPECT_EQ(s.At(static_cast<int>(centre.x - X0), static_cast<int>(100.0 - (centre.y - Y0))),
                      picture.pixel(column, row))
                << column << ", " << row;
        }
    }
    // The clip polygon lies in the image plane, here the map: the left half stays.
    scan->SetClipPolygon(
        {{X0 + 10.0, Y0 + 30.0}, {X0 + 30.0, Y0 + 30.0}, {X0 + 30.0, Y0 + 50.0}, {X0 + 10.0, Y0 + 50.0}});
    Surface s;
    TPixelRect out;
    s.renderer->DrawImage(*s.rendition, RenderImageOf(*scan), pix::enumInterpMode::Bilinear, out);
    EXPECT_TRUE(s.Lit(20, 60));
    EXPECT_FALSE(s.Lit(40, 60));

    // A turned scan: the steps walk its outer edges from the lower-left corner to the upper-right one.
    pix::CImageGeoReference turned = pix::CImageGeoReference::Upright(0.0, {X0 + 50.0, Y0 + 50.0});
    const double h = std::sqrt(0.5);
    turned.pixelSizeX = h, turned.rotationY = h, turned.rotationX = h, turned.pixelSizeY = h;
    dib->SetGeoReference(turned);
    const krt::Ref<CQUORImage> turnedScan = CQUORImage::Create(dib.get(), true);
    const TRenderImage placed = RenderImageOf(*turnedScan);
    PNT_3D corners[4];
    turnedScan->GetImageWorldBdry(corners);
    const PNT_3D far = placed.origin + placed.xStep * 4.0 + placed.yStep * 2.0;
    EXPECT_NEAR(far.x, corners[2].x, 1e-6);
    EXPECT_NEAR(far.y, corners[2].y, 1e-6);
    EXPECT_NEAR(placed.xStep.Norm(), 1.0, 1e-12);
    EXPECT_TRUE(placed.clip.empty());
}

TEST(Renderer, ZoomedOutImagesSampleReducedLevels)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    const pix::CImageLevels levels(picture);
    // Eight source pixels to a window pixel: a checkerboard shows as its average grey, not as black or white.
    TRenderImage image;
    image.levels = &levels;
    image.origin = Surface::World(0, 0);
    image.xStep = {0.125, 0, 0};
    image.yStep = {0, 0.125, 0};
    Surface s;
    TPixelRect out;
    s.renderer->DrawImage(*s.rendition, image, pix::enumInterpMode::Nearest, out);
    EXPECT_NEAR(qRed(s.At(3, 97)), 128, 2);
}

TEST(Renderer, ZoomedInImagesInterpolateBetweenPixelCentres)
{
    // Two pixels, black and white, ten window pixels each: the three modes differ between the centres.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, 0xFF000000u);
    picture.setPixel(1, 0, 0xFFFFFFFFu);
    const pix::CImageLevels levels(picture);
    TRenderImage image;
    image.levels = &levels;
    image.origin = Surface::World(40, 40);
    image.xStep = {10, 0, 0};
    image.yStep = {0, 10, 0};
    struct Case
    {
        pix::enumInterpMode mode;
        int at9, at10; // red at window columns 49 and 50
    };
    // The pixels' centres fall on columns 45 and 55; columns 49 and 50 are 0.4 and 0.5 of the way across.
    const Case cases[] = {
        {pix::enumInterpMode::Nearest, 0, 255},
        {pix::enumInterpMode::Bilinear, 102, 128},
        {pix::enumInterpMode::Bicubic, 96, 128}, // steeper than linear away from the middle
    };
    for (const Case& c : cases) {
        Surface s;
        TPixelRect out;
        s.renderer->DrawImage(*s.rendition, image, c.mode, out);
        EXPECT_EQ(out, (TPixelRect{40, 50, 59, 59})) << int(c.mode);
        EXPECT_NEAR(qRed(s.At(49, 55)), c.at9, 1) << int(c.mode);
        EXPECT_NEAR(qRed(s.At(50, 55)), c.at10, 1) << int(c.mode);
        EXPECT_EQ(qRed(s.At(45, 55)), 0) << int(c.mode);
        EXPECT_EQ(qRed(s.At(55, 55)), 255) << int(c.mode);
    }
}

TEST(Renderer, VectorTextDrawsTheFontsStrokes)
{
    VectorFontDesign design;
    design.capHeight = 10;
    design.spacing = 2;
    for (unsigned code = 32; code <= 255; ++code)
        design.glyphs.push_back(code == 'I' ? GlyphDesign{4, {{{0, 0}, {0, 10}}}} : GlyphDesign{6, {}});
    const VectorFont font = VectorFont::Encode(design);
    TTextVectInfos infos;
    infos.glyphData = font.GlyphBlock().data();
    infos.glyphIndex = font.GlyphBlock().data();
    infos.glyphBlockSize = static_cast<std::uint32_t>(font.GlyphBlock().size());
    infos.firstChar = font.FirstChar();
    infos.heightUnits = 10;
    infos.spacing = 2;

    // In the view plane: 2 pixels a font unit, from projection-plane (10, 50).
    Surface s;
    infos.height = 20;
    infos.origin = {10, 50, 0};
    s.renderer->DrawVectorText(*s.rendition, "II", infos);
    for (int y = 30; y <= 50; ++y) {
        EXPECT_TRUE(s.Lit(10, y)) << y;
        EXPECT_TRUE(s.Lit(22, y)) << y; // advance 4 + spacing 2, doubled
    }
    EXPECT_EQ(s.CountLit(), 42);

    // In space, rotated a quarter: the stroke lies along -x from the base point.
    Surface t;
    infos.origin = Surface::World(50, 50);
    infos.xScale = infos.yScale = 3.0;
    infos.rotation = krt::geom::kPi / 2;
    t.renderer->DrawVectorText3D(*t.rendition, "I", infos);
    EXPECT_TRUE(t.Lit(35, 50));
    EXPECT_TRUE(t.Lit(21, 50));
    EXPECT_EQ(t.CountLit(), 31);
}

TEST(Renderer, ClipRegionsAndTheClipRectangleLimitDrawing)
{
    Surface s;
    s.rendition->SetClipRect({0, 0, 60, 100});
    s.renderer->AddClipRegion(*s.rendition, RECT_2D(0, 40, 20, 60), false);
    s.renderer->AddClipRegion(*s.rendition, RECT_2D(50, 40, 80, 60), false);
    const TPixelPoint row[] = {{0, 50, 0}, {100, 50, 0}};
    s.renderer->DrawPolyline(*s.rendition, row);
    EXPECT_TRUE(s.Lit(20, 50));
    EXPECT_FALSE(s.Lit(30, 50));
    EXPECT_TRUE(s.Lit(55, 50));
    EXPECT_FALSE(s.Lit(61, 50)); // the rendition's clip rectangle
    EXPECT_EQ(s.CountLit(), 21 + 11);
    s.renderer->SetClippingOff(true);
    s.renderer->ClearClipRegions(*s.rendition);
    s.renderer->DrawPolyline(*s.rendition, row);
    EXPECT_EQ(s.CountLit(), 101);
}

TEST(Renderer, BufferedRenderersDrawBehindAndPresent)
{
    QImage front(101, 101, QImage::Format_RGB32);
    front.fill(kBackground);
    Surface s;
    s.rendition->SetTarget(&s.image, &front, 1.0);
    const TPixelPoint pt[] = {{5, 5, 0}};
    s.renderer->DrawPoints(*s.rendition, pt);
    EXPECT_TRUE(s.Lit(5, 5));
    EXPECT_EQ(front.pixel(5, 5), kBackground);
    s.renderer->PresentBuffer(*s.rendition, {});
    EXPECT_EQ(front.pixel(5, 5), 0xFFFFFFFFu);
    // A direct renderer on the same rendition draws on the front picture only.
    auto direct = CreateRendererGDIDirect();
    const TPixelPoint other[] = {{7, 7, 0}};
    direct->DrawPoints(*s.rendition, other);
    EXPECT_EQ(front.pixel(7, 7), 0xFFFFFFFFu);
    EXPECT_FALSE(s.Lit(7, 7));
    // What the direct renderer drew is reported once it presents, as the box of what it touched.
    direct->PresentBuffer(*s.rendition, {}); // the point above, with no hook yet
    std::vector<TPixelRect> damaged;
    s.rendition->SetDamageHook([&](const TPixelRect& r) { damaged.push_back(r); });
    const TPixelPoint line[] = {{20, 30, 0}, {40, 35, 0}, {1'000'000, 35, 0}};
    direct->DrawPolyline(*s.rendition, line);
    const TPixelPoint tri[] = {{60, 60, 0}, {70, 60, 0}, {60, 70, 0}};
    direct->DrawFilledPolygon(*s.rendition, tri);
    EXPECT_TRUE(damaged.empty());
    direct->PresentBuffer(*s.rendition, {});
    EXPECT_EQ(damaged, (std::vector<TPixelRect>{{19, 29, 100, 70}}));
    direct->PresentBuffer(*s.rendition, {});
    EXPECT_EQ(damaged.size(), 1u);
    // The OpenGL family stays out where no context can be had. Whether this process could make one depends on the
    // tests before (a GUI application left by the fonts' tests), so the want of one is forced: no context is made.
    gl::CGLContext::ForceFailure(true);
    EXPECT_FALSE(CreateRendererOGL(nullptr));
    gl::CGLContext::ForceFailure(false);
}

// A pass that draws a part of the picture again fills every polygon there as the whole draw fills it, wherever
// the part's edges cut the polygon: overlapping triangles of their own colours, against parts at many places.
TEST(Renderer, APassFillsThePixelsTheWholeDrawFillsWhereverItsEdgesCut)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-20.0, 120.0);
    std::vector<std::array<PNT_3D, 3>> triangles(40);
    for (std::array<PNT_3D, 3>& triangle : triangles)
        for (PNT_3D& p : triangle)
            p = Surface::World(coordinate(random), coordinate(random));
    const auto draw = [&](Surface& s) {
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            s.Pen(0x102030u * static_cast<std::uint32_t>(i + 1) & 0xFFFFFFu);
            s.renderer->DrawFilledPolygon3D(*s.rendition, triangles[i]);
        }
    };
    Surface whole;
    draw(whole);
    for (int edge = 5; edge < 90; edge += 3) {
        const TPixelRect part{edge, edge / 2, edge + 7, 100 - edge / 3};
        Surface s;
        s.renderer->BeginPass(*s.rendition, part);
        draw(s);
        int differing = 0;
        for (int y = part.top; y <= part.bottom; ++y)
            for (int x = part.left; x <= part.right; ++x)
                differing += s.At(x, y) != whole.At(x, y);
        EXPECT_EQ(differing, 0) << "the part from " << part.left << "," << part.top << " to " << part.right << ","
                                << part.bottom;
    }
}

TEST(Renderer, PatternFillsTileFromTheirAnchor)
{
    QImage pattern(2, 1, QImage::Format_RGB32);
    pattern.setPixel(0, 0, 0xFFFF0000u);
    pattern.setPixel(1, 0, 0xFF0000FFu);
    Surface s;
    const TPixelPoint square[] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    s.renderer->DrawFilledPolygon(*s.rendition, square, &pattern, QPoint(1, 0));
    EXPECT_EQ(s.At(1, 5), 0xFFFF0000u);
    EXPECT_EQ(s.At(2, 5), 0xFF0000FFu);
    EXPECT_EQ(s.At(11, 9), 0xFFFF0000u);
    EXPECT_FALSE(s.Lit(25, 5));
}

TEST(Renderer, RepeatedVerticesChangeNothingInAWideStroke)
{
    // At a small scale the vertices of a curve fall on the pixels of the ones before: a stroke with its vertices
    // repeated is the stroke without, and a stroke of one place only is a round spot, as a wide point is (and as
    // a thin pen draws it a pixel), not nothing.
    const std::vector<std::pair<std::vector<TPixelPoint>, std::vector<TPixelPoint>>> cases = {
        {{{10, 10, 0}, {10, 10, 0}, {40, 12, 0}, {40, 12, 0}, {40, 12, 0}, {60, 50, 0}, {60, 50, 0}},
         {{10, 10, 0}, {40, 12, 0}, {60, 50, 0}}},
        {{{20, 80, 0}, {20, 80, 0}, {20, 80, 0}}, {{20, 80, 0}}},
        {{{35, 90, 0}, {35, 90, 0}}, {{35, 90, 0}}},
        {{{70, 70, 0}, {90, 70, 0}, {90, 90, 0}, {90, 90, 0}, {70, 70, 0}},
         {{70, 70, 0}, {90, 70, 0}, {90, 90, 0}, {70, 70, 0}}},
    };
    for (const bool xorMode : {false, true}) {
        Surface repeated, once;
        for (Surface* s : {&repeated, &once}) {
            s->renderer->SetMode(xorMode);
            s->Pen(0xFFFFFF, 18);
        }
        for (const auto& [with, without] : cases) {
            repeated.renderer->DrawPolyline(*repeated.rendition, with);
            if (without.size() == 1)
                once.renderer->DrawPoints(*once.rendition, without);
            else
                once.renderer->DrawPolyline(*once.rendition, without);
        }
        EXPECT_TRUE(once.Lit(20, 80));
        EXPECT_EQ(repeated.image, once.image) << "exclusive-or " << xorMode;
    }
}

TEST(Renderer, APictureReallocatedInPlaceIsBoundAfresh)
{
    // The window layer reallocates its pictures on a resize; the renderer must notice the new size.
    Surface s;
    const TPixelPoint line[] = {{0, 0, 0}, {100, 100, 0}};
    s.renderer->DrawPolyline(*s.rendition, line);
    s.image = QImage(40, 30, QImage::Format_RGB32);
    s.image.fill(kBackground);
    s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(0, 0, 39, 29), 40, 30));
    s.renderer->DrawPolyline(*s.rendition, line);
    EXPECT_EQ(s.CountLit(), 30);
    EXPECT_TRUE(s.Lit(29, 29));
}

TEST(Renderer, TrueTypeTextInksItsBox)
{
    EnsureGuiApplication();
    Surface s;
    s.rendition->SetFont("Sans", 30, MAT2{}, true, true, false, 0, 0);
    s.renderer->DrawTrueTypeText(*s.rendition, MAT2{}, "HH", {10, 20, 0}, 1.0, false);
    // Baseline at pixel row 80; capitals stand above it, nothing below the descent or left of the base.
    int above = 0, below = 0, left = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if (s.Lit(x, y)) {
                above += y <= 80 && y >= 40;
                below += y > 90;
                left += x < 9;
            }
    EXPECT_GT(above, 50);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(left, 0);

    // Turned a quarter counter-clockwise by the glyph matrix (y up): the text runs up the window from its base
    // and its letters stand to the left of it.
    Surface t;
    t.rendition->SetFont("Sans", 20, MAT2{}, true, false, false, 0, 0);
    const MAT2 quarter{0, 65536, -65536, 0};
    t.renderer->DrawTrueTypeText(*t.rendition, quarter, "HHHH", {50, 10, 0}, 1.0, false);
    int up = 0, right = 0, down = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if (t.Lit(x, y)) {
                up += y < 80;
                right += x > 52;
                down += y > 91;
            }
    EXPECT_GT(up, 50);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(down, 0);

    // Glyph matrices clamped at the end of their fixed-point range (a text far too large for the window) are
    // turned about without overflowing; one that flattens the text to a line (the font's rasteriser cannot take
    // it) draws nothing.
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    for (const MAT2& glyph :
         {MAT2{kLeast, kLeast, 0, kLeast}, MAT2{kLeast, kLeast, kLeast, kLeast}, MAT2{0, 0, 0, 0}}) {
        Surface far;
        far.rendition->SetFont("Sans", 20, MAT2{}, true, false, false, 0, 0);
        far.renderer->DrawTrueTypeText(*far.rendition, glyph, "H", {50, 50, 0}, 1.0, false);
        if (glyph.eM21 == glyph.eM22) {
            EXPECT_EQ(far.CountLit(), 0);
        }
    }
}
