// The OpenGL renderers against the raster ones on the same rendition set-up: what both draw must land on the
// same pixels (within a pixel where the two rasterisers round differently), at map coordinates too, and what
// was recorded must replay under a new view without visiting anything again.
#include "platform/geometry/PntCld.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/render/gl/CVertexData.h"
#include "support/OpenGLTesting.h"
#include "support/PictureCompare.h"
#include "support/QtApplication.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace render::test {
namespace {

using krt::geom::PNT_3D;

constexpr QRgb kBackground = 0xFF000000u;

// A picture of size x size pixels showing the projection-plane window given, on a plan projection whose origin
// stands at a map point.
struct View
{
    View(krt::Ref<IRenderer> r, const PNT_3D& origin, const krt::geom::RECT_2D& window, int size = 101)
        : image(size, size, QImage::Format_RGB32), renderer(std::move(r))
    {
        image.fill(kBackground);
        rendition = CreateGDIRendition(krt::MakeRef<C3DRndProjector>().get());
        rendition->SetTarget(&image, &image, 1.0);
        rendition->SetProjSys(
            krt::geom::CProjSys(origin, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
        rendition->SetWndVpt(krt::geom::CWndVpt(window, size, size));
        renderer->Bind(*rendition);
    }
    void Pen(std::uint32_t rgb, std::uint32_t widthCode = 0)
    {
        rendition->SetRGBColor(RgbToColour(rgb), widthCode, false, false, renderer->GetDrawState());
    }
    void Begin()
    {
        renderer->Clear(*rendition, {});
        renderer->BeginPass(*rendition, {});
    }
    void End() { renderer->FinishBuffer(*rendition, {}); }

    QImage image;
    krt::Ref<IRenderer> renderer;
    std::unique_ptr<IRendition> rendition;
};

int Unmatched(const QImage& a, const QImage& b)
{
    return qor::test::Unmatched(a, b, kBackground);
}

int Lit(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != kBackground;
    return n;
}

class GLRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!qor::test::EnableOpenGL())
            GTEST_SKIP() << "no OpenGL 3.3 context on this display";
    }
};

TEST_F(GLRenderer, MapCoordinatesLandOnTheRasterFamilysPixels)
{
    // 1000 pixels a unit, a northing of 5,000,000: floats of the world would be a whole pixel out.
    const PNT_3D origin{2500000.0, 5000000.0, 0.0};
    const krt::geom::RECT_2D window(0.1, 0.4, 0.2, 0.5);
    const PNT_3D a{2500000.123, 5000000.456, 0.0}, b{2500000.19, 5000000.41, 0.0};
    CVertexData data;
    data.SetOrigin(origin);
    View raster(CreateRendererGDI(), origin, window);
    View opengl(CreateRendererOGL(&data), origin, window);
    int line = 0;
    for (View* v : {&raster, &opengl}) {
        v->Begin();
        v->Pen(0xFFFFFF);
        v->renderer->SetCurrentEntity(&line, &data);
        v->renderer->DrawLine3D(*v->rendition, a, b);
        v->renderer->DrawPoint3D(*v->rendition, {2500000.15, 5000000.48, 0.0});
        v->renderer->SetCurrentEntity(nullptr, nullptr);
        v->renderer->DrawVertexBuffers(*v->rendition, &data);
        v->End();
    }
    EXPECT_GT(Lit(raster.image), 60);
    EXPECT_EQ(raster.image.pixel(23, 44), 0xFFFFFFFFu); // the line's first point: (0.123, 0.456)
    EXPECT_EQ(opengl.image.pixel(23, 44), 0xFFFFFFFFu);
    EXPECT_LE(Unmatched(raster.image, opengl.image), 2);
}

TEST_F(GLRenderer, WhatIsDrawnAnewAtEachFrameLandsOnTheRasterFamilysPixelsAtMapCoordinates)
{
    // Nothing recorded: a grid, an icon or a fixed insert is drawn this way at each frame, in world points and
    // in window pixels, at a thousand pixels a unit and a northing of 5,000,000.
    const PNT_3D origin{2500000.0, 5000000.0, 0.0};
    const krt::geom::RECT_2D window(0.1, 0.4, 0.2, 0.5);
    CVertexData data;
    data.SetOrigin(origin);
    View raster(CreateRendererGDI(), origin, window);
    View opengl(CreateRendererOGL(&data), origin, window);
    const TPixelPoint dots[] = {{10, 10, 0}, {30, 10, 0}, {50, 10, 0}, {70, 10, 0}, {90, 10, 0}};
    const TPixelPoint corner[] = {{10, 90, 0}, {40, 90, 0}, {40, 70, 0}};
    for (View* v : {&raster, &opengl}) {
        v->Begin();
        v->Pen(0xFFFFFF);
        v->renderer->DrawLine3D(*v->rendition, {2500000.123, 5000000.456, 0.0}, {2500000.19, 5000000.41, 0.0});
        v->renderer->DrawPoint3D(*v->rendition, {2500000.15, 5000000.48, 0.0});
        v->renderer->DrawPoints(*v->rendition, dots);
        v->renderer->DrawPolyline(*v->rendition, corner);
        v->End();
    }
    EXPECT_GT(Lit(raster.image), 100);
    EXPECT_EQ(opengl.image.pixel(23, 44), 0xFFFFFFFFu); // the line's first point: (0.123, 0.456)
    for (const TPixelPoint& dot : dots)
        EXPECT_EQ(opengl.image.pixel(dot.x, dot.y), 0xFFFFFFFFu) << dot.x;
    EXPECT_LE(Unmatched(raster.image, opengl.image), 4);
}

TEST_F(GLRenderer, APerspectiveCutsAtTheFrontPlaneAsTheRasterFamilyDoes)
{
    // The eye 100 above the plan, the front plane 50 before it: of segments that rise from the plan to 70 above
    // it, thin and wide, recorded and drawn at once, only what lies beyond the front plane is shown.
    const PNT_3D origin{600000.0, 5000000.0, 0.0};
    const krt::geom::CProjSys perspective(origin, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true,
                                          100.0, -50.0);
    const krt::geom::RECT_2D window(-50, -50, 50, 50);
    const auto at = [&](double x, double y, double z) { return PNT_3D{origin.x + x, origin.y + y, z}; };
    CVertexData data;
    data.SetOrigin(origin);
    View raster(CreateRendererGDI(), origin, window);
    View opengl(CreateRendererOGL(&data), origin, window);
    int recorded = 0;
    for (View* v : {&raster, &opengl}) {
        v->rendition->SetProjSys(perspective);
        v->Begin();
        v->Pen(0xFFFFFF);
        v->renderer->DrawLine3D(*v->rendition, at(-40, 20, 0), at(0, 20, 70));
        v->Pen(0x00FF00, 23);
        v->renderer->DrawLine3D(*v->rendition, at(-40, -20, 0), at(0, -20, 70));
        v->renderer->SetCurrentEntity(&recorded, &data);
        v->Pen(0xFFFFFF);
        v->renderer->DrawLine3D(*v->rendition, at(40, 20, 0), at(0, 20, 70));
        v->Pen(0x00FF00, 23);
        v->renderer->DrawLine3D(*v->rendition, at(40, -20, 0), at(0, -20, 70));
        v->renderer->SetCurrentEntity(nullptr, nullptr);
        v->renderer->DrawVertexBuffers(*v->rendition, &data);
        v->End();
    }
    // The cut falls at five sevenths of each segment, 40 from the centre on the picture; the rest of each
    // would run on to the picture's edge.
    const auto litRows = [](const QImage& image, int top, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != kBackground;
        return n;
    };
    for (const QImage* image : {&raster.image, &opengl.image}) {
        const char* family = image == &raster.image ? "raster" : "opengl";
        EXPECT_GT(litRows(*image, 12, 30), 30) << family;
        EXPECT_EQ(litRows(*image, 0, 6), 0) << family;
        EXPECT_EQ(litRows(*image, 96, 100), 0) << family;
    }
    EXPECT_LE(Unmatched(raster.image, opengl.image), 30);
}

TEST_F(GLRenderer, RecordedEntitiesReplayUnderANewViewWithoutUploading)
{
    const PNT_3D origin{600000.0, 5000000.0, 0.0};
    const PNT_3D line[] = {{600010.0, 5000010.0, 0.0}, {600090.0, 5000030.0, 0.0}};
    const PNT_3D ring[] = {{600020.0, 5000060.0, 0.0}, {600080.0, 5000060.0, 0.0}, {600080.0, 5000090.0, 0.0}};
    int first = 0, second = 0;
    // Draws the two entities: under their own names when recording, as plain primitives otherwise.
    const auto draw = [&](View& v, bool record, bool withSecond) {
        v.Pen(0xFF0000);
        v.renderer->SetCurrentEntity(record ? &first : nullptr, record ? &first : nullptr);
        v.renderer->DrawPolyline3D(*v.rendition, line);
        if (withSecond) {
            v.Pen(0x00FF00, 23); // a wide pen, 2.11 mm
            v.renderer->SetCurrentEntity(record ? &second : nullptr, record ? &first : nullptr);
            v.renderer->DrawPolyline3D(*v.rendition, ring);
        }
        v.renderer->SetCurrentEntity(nullptr, nullptr);
    };
    CVertexData data;
    data.SetOrigin(origin);
    View opengl(CreateRendererOGL(&data), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    opengl.Begin();
    draw(opengl, true, true);
    opengl.renderer->DrawVertexBuffers(*opengl.rendition, &first);
    opengl.End();
    EXPECT_EQ(opengl.image.pixel(10, 90), 0xFFFF0000u);

    const auto replay = [&](const krt::geom::RECT_2D& window) {
        opengl.rendition->SetWndVpt(krt::geom::CWndVpt(window, 101, 101));
        opengl.Begin();
        opengl.renderer->DrawVertexBuffers(*opengl.rendition, &first);
        opengl.End();
    };
    // A pan and a zoom: the buffers are replayed as they are, and match what the raster family draws there.
    const krt::geom::RECT_2D panned(-20, -10, 130, 140);
    const std::uint64_t uploaded = gl::CGLContext::Get()->UploadedBytes();
    replay(panned);
    EXPECT_EQ(gl::CGLContext::Get()->UploadedBytes(), uploaded) << "a new view uploaded vertices";
    View raster(CreateRendererGDI(), origin, panned);
    draw(raster, false, true);
    EXPECT_GT(Lit(raster.image), 300);
    EXPECT_LE(Unmatched(raster.image, opengl.image), 12);

    // An entity dropped from the buffers is gone at the next replay, the other stays.
    EXPECT_TRUE(data.RemoveEntity(&second));
    EXPECT_FALSE(data.RemoveEntity(&second));
    replay(panned);
    View rasterFirst(CreateRendererGDI(), origin, panned);
    draw(rasterFirst, false, false);
    EXPECT_LE(Unmatched(rasterFirst.image, opengl.image), 2);
}

TEST_F(GLRenderer, AnEntityRecordedManyTimesIsErasedWholeAfterItsPageIsCompacted)
{
    // An entity moved again and again is recorded again each time: its earlier vertices die in the page, and
    // once most of the page is dead the live ones are moved together. Erasing it afterwards leaves nothing of it.
    const PNT_3D origin{600000.0, 5000000.0, 0.0};
    const PNT_3D moved[][3] = {
        {{600010.0, 5000090.0, 0.0}, {600040.0, 5000090.0, 0.0}, {600040.0, 5000060.0, 0.0}},
        {{600010.0, 5000080.0, 0.0}, {600040.0, 5000080.0, 0.0}, {600040.0, 5000050.0, 0.0}},
        {{600010.0, 5000070.0, 0.0}, {600040.0, 5000070.0, 0.0}, {600040.0, 5000040.0, 0.0}},
    };
    const PNT_3D still[] = {{600060.0, 5000010.0, 0.0}, {600090.0, 5000010.0, 0.0}};
    int a = 0, b = 0;
    CVertexData data;
    data.SetOrigin(origin);
    View opengl(CreateRendererOGL(&data), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    const auto frame = [&](const PNT_3D* a3, bool withB) {
        opengl.Begin();
        if (a3 != nullptr) {
            opengl.Pen(0xFF0000);
            opengl.renderer->SetCurrentEntity(&a, &data);
            opengl.renderer->DrawPolyline3D(*opengl.rendition, std::span<const PNT_3D>(a3, 3));
        }
        if (withB) {
            opengl.Pen(0x00FF00);
            opengl.renderer->SetCurrentEntity(&b, &data);
            opengl.renderer->DrawPolyline3D(*opengl.rendition, still);
        }
        opengl.renderer->SetCurrentEntity(nullptr, nullptr);
        opengl.renderer->DrawVertexBuffers(*opengl.rendition, &data);
        opengl.End();
    };
    frame(moved[0], true);
    frame(moved[1], false);
    frame(moved[2], false);
    frame(nullptr, false); // replays, and moves the live vertices together
    EXPECT_EQ(opengl.image.pixel(20, 30), 0xFFFF0000u) << "the last place of the moved entity";
    EXPECT_EQ(opengl.image.pixel(20, 10), kBackground) << "an earlier place of the moved entity";
    EXPECT_EQ(opengl.image.pixel(75, 90), 0xFF00FF00u);

    ASSERT_TRUE(data.RemoveEntity(&a));
    frame(nullptr, false);
    View raster(CreateRendererGDI(), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    raster.Pen(0x00FF00);
    raster.renderer->DrawPolyline3D(*raster.rendition, still);
    EXPECT_EQ(opengl.image.pixel(20, 30), kBackground) << "the erased entity is still drawn";
    EXPECT_LE(Unmatched(raster.image, opengl.image), 2);
}

TEST_F(GLRenderer, AFilledPolygonReplaysAtItsWorldCornersUnderATurnedView)
{
    // Recorded looking down, replayed looking in from the side: a raised face stays raised.
    const PNT_3D origin{600000.0, 5000000.0, 0.0};
    const PNT_3D face[] = {{600020.0, 5000020.0, 30.0},
                           {600080.0, 5000020.0, 30.0},
                           {600080.0, 5000080.0, 50.0},
                           {600020.0, 5000080.0, 50.0}};
    CVertexData data;
    data.SetOrigin(origin);
    int entity = 0;
    View opengl(CreateRendererOGL(&data), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    opengl.Begin();
    opengl.Pen(0x00FFFF);
    opengl.renderer->SetCurrentEntity(&entity, &data);
    opengl.renderer->DrawFilledPolygon3D(*opengl.rendition, face);
    opengl.renderer->SetCurrentEntity(nullptr, nullptr);
    opengl.renderer->DrawVertexBuffers(*opengl.rendition, &data);
    opengl.End();
    EXPECT_GT(Lit(opengl.image), 3000);

    const krt::geom::CProjSys tilted(origin, krt::geom::VECTOR_3D::VctXAxis,
                                     krt::geom::VECTOR_3D{0.0, 0.6, 0.8}.Normalized());
    View raster(CreateRendererGDI(), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    for (View* v : {&raster, &opengl})
        v->rendition->SetProjSys(tilted);
    raster.Begin();
    raster.Pen(0x00FFFF);
    raster.renderer->DrawFilledPolygon3D(*raster.rendition, face);
    raster.End();
    opengl.Begin();
    opengl.renderer->DrawVertexBuffers(*opengl.rendition, &data);
    opengl.End();
    EXPECT_GT(Lit(raster.image), 1000);
    EXPECT_LE(Unmatched(raster.image, opengl.image), 60); // the edges of a filled area
}

TEST_F(GLRenderer, FlatFacesAreDepthTestedAndLit)
{
    const PNT_3D origin{0.0, 0.0, 0.0};
    CVertexData data;
    View opengl(CreateRendererOGLFlat(&data), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    View raster(CreateRendererGDIFlat(), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    for (View* v : {&raster, &opengl}) {
        v->renderer->SetFlatShading(*v->rendition, true);
        v->Begin();
        // The near face is drawn first; the far one must stay hidden behind it where they overlap.
        v->Pen(0x0000FF);
        v->renderer->DrawQuad3D(*v->rendition, {10, 10, 5}, {60, 10, 5}, {60, 60, 5}, {10, 60, 5});
        v->Pen(0xFFFF00);
        v->renderer->DrawTriangle3D(*v->rendition, {30, 30, -5}, {90, 30, -5}, {30, 90, -5});
        v->End();
    }
    EXPECT_EQ(opengl.image.pixel(40, 60), raster.image.pixel(40, 60));
    EXPECT_EQ(opengl.image.pixel(40, 30), raster.image.pixel(40, 30));
    EXPECT_LE(Unmatched(raster.image, opengl.image), 250); // the edges of two filled areas
}

TEST_F(GLRenderer, ACloudIsDrawnFromItsTreeAtEachFrameAsTheRasterFamilyDrawsIt)
{
    // 400,000 points on a 101 x 101 picture, far; then near. Both families draw the points the tree picks.
    const PNT_3D origin{600000.0, 5000000.0, 0.0};
    auto cloud = krt::MakeRef<krt::CPntCld>(origin);
    for (int i = 0; i < 400000; ++i)
        cloud->AddPnt({600000.0 + (i % 631) * 100.0 / 631.0, 5000000.0 + (i / 631) * 100.0 / 634.0, 0.0}, 0x00FFFFFF);
    cloud->SelPnt(1000, false);
    cloud->ComputeTree();
    CVertexData data;
    data.SetOrigin(origin);
    // Far, near, and so near that the few points go in as vertices rather than as a picture.
    struct Case
    {
        krt::geom::RECT_2D window;
        int lit;
    };
    for (const auto& [window, lit] :
         {Case{{0, 0, 100, 100}, 900}, Case{{20, 20, 25, 25}, 900}, Case{{20, 20, 22, 22}, 100}}) {
        View raster(CreateRendererGDI(), origin, window);
        View opengl(CreateRendererOGL(&data), origin, window);
        int entity = 0;
        for (View* v : {&raster, &opengl}) {
            v->Begin();
            v->Pen(0xFFFFFF);
            // Recorded, the cloud is only marked as drawn at each frame; the frame draws it over the replay.
            v->renderer->SetCurrentEntity(&entity, &data);
            v->renderer->DrawPointCloud(*v->rendition, {cloud.get(), 0x000000FF}, false, 0);
            v->renderer->SetCurrentEntity(nullptr, nullptr);
            v->renderer->DrawVertexBuffers(*v->rendition, &data);
            if (v == &opengl) {
                EXPECT_EQ(data.ViewDependentEntities(&data), std::vector<const void*>{&entity});
                v->renderer->DrawPointCloud(*v->rendition, {cloud.get(), 0x000000FF}, false, 0);
            }
            v->End();
        }
        // The same points, each on a pixel of its own, the selected one over them: the same picture.
        EXPECT_GT(Lit(raster.image), lit);
        EXPECT_EQ(Unmatched(raster.image, opengl.image), 0) << window.xmax;
    }
    // Nothing of it is kept in the buffers: the model holds the points.
    EXPECT_LT(data.BufferBytes(), 1u << 20);
    // Away from the cloud nothing is drawn.
    View away(CreateRendererOGL(&data), origin, krt::geom::RECT_2D(500, 500, 600, 600));
    away.Begin();
    away.renderer->DrawPointCloud(*away.rendition, {cloud.get()}, false, 0);
    away.End();
    EXPECT_EQ(Lit(away.image), 0);
}

TEST_F(GLRenderer, FlatShadedCloudPointsMeetTheDepthTestAsTheRasterFamilysDo)
{
    // A face across the window at height 0; a cloud over all of it, a pixel apart, lying below the face on the
    // left and above it on the right, and on the right still a third lower than the rest, below the face again.
    const PNT_3D origin{600000.0, 5000000.0, 0.0};
    auto cloud = krt::MakeRef<krt::CPntCld>(origin);
    for (int y = 0; y <= 100; ++y)
        for (int x = 0; x <= 100; ++x)
            cloud->AddPnt({origin.x + x, origin.y + y, x < 50 || y % 3 == 0 ? -10.0 : 10.0}); // in the pen's colour
    cloud->ComputeTree();
    CVertexData data;
    data.SetOrigin(origin);
    const auto draw = [&](View& v) {
        v.renderer->SetFlatShading(*v.rendition, true);
        v.Begin();
        v.Pen(0x0000FF);
        const auto at = [&](double x, double y) { return PNT_3D{origin.x + x, origin.y + y, 0.0}; };
        v.renderer->DrawQuad3D(*v.rendition, at(-10, -10), at(110, -10), at(110, 110), at(-10, 110));
        v.Pen(0x00FF00);
        v.renderer->DrawPointCloud(*v.rendition, {cloud.get()}, false, 0);
        v.End();
    };
    const QRgb point = 0xFF00FF00u;
    const auto count = [&](const QImage& image, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x <= x1; ++x)
                n += image.pixel(x, y) == point;
        return n;
    };
    // Far, a point on each pixel, drawn as a picture: the points on one side of the face show, the others
    // hide behind it, the left half against the right, and on the right one row in three against the rest.
    View raster(CreateRendererGDIFlat(), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    View opengl(CreateRendererOGLFlat(&data), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    draw(raster);
    draw(opengl);
    const int leftPoints = count(raster.image, 0, 49), rightPoints = count(raster.image, 51, 100);
    EXPECT_TRUE((leftPoints == 50 * 101 && rightPoints > 50 * 33 && rightPoints < 50 * 35) ||
                (leftPoints == 0 && rightPoints > 50 * 66 && rightPoints < 50 * 68))
        << leftPoints << " " << rightPoints;
    EXPECT_EQ(Unmatched(raster.image, opengl.image), 0);
    // Near, a few points far apart, drawn as vertices: the same.
    View nearRaster(CreateRendererGDIFlat(), origin, krt::geom::RECT_2D(44, 40, 56, 52));
    View nearOpengl(CreateRendererOGLFlat(&data), origin, krt::geom::RECT_2D(44, 40, 56, 52));
    draw(nearRaster);
    draw(nearOpengl);
    EXPECT_GT(count(nearRaster.image, 0, 100), 20);
    EXPECT_LT(count(nearRaster.image, 0, 100), 13 * 13 - 20);
    EXPECT_EQ(Unmatched(nearRaster.image, nearOpengl.image), 0);
}

TEST_F(GLRenderer, TrueTypeTextsAndConcaveFillsGoInAsPicturesInTheirPlace)
{
    const PNT_3D origin{0.0, 0.0, 0.0};
    CVertexData data;
    View raster(CreateRendererGDI(), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    View opengl(CreateRendererOGL(&data), origin, krt::geom::RECT_2D(0, 0, 100, 100));
    const TPixelPoint notch[] = {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {50, 40, 0}, {10, 90, 0}};
    const TPixelPoint across[] = {{0, 50, 0}, {100, 50, 0}};
    for (View* v : {&raster, &opengl}) {
        v->rendition->SetFont("DejaVu Sans", 14, MAT2{}, true, false, false, 0, 0);
        v->Begin();
        v->Pen(0x0000FF);
        v->renderer->DrawFilledPolygon(*v->rendition, notch);
        v->Pen(0xFFFF00);
        v->renderer->DrawTrueTypeText(*v->rendition, MAT2{}, krt::String("Prova"), {20, 20, 0}, 1.0, false);
        // Drawn after both: over them.
        v->Pen(0x00FF00);
        v->renderer->DrawPolyline(*v->rendition, across);
        v->End();
    }
    EXPECT_EQ(opengl.image.pixel(50, 20), raster.image.pixel(50, 20)); // inside the fill
    EXPECT_EQ(opengl.image.pixel(50, 70), kBackground);                // in its notch
    EXPECT_EQ(opengl.image.pixel(30, 50), 0xFF00FF00u);                // the line over the fill
    EXPECT_LE(Unmatched(raster.image, opengl.image), 20);
}

TEST(GLFallback, WithoutAContextTheFamilyIsNotOffered)
{
    gl::CGLContext::ForceFailure(true);
    CVertexData data;
    EXPECT_FALSE(CreateRendererOGL(&data));
    EXPECT_FALSE(CreateRendererOGLFlat(&data));
    EXPECT_FALSE(CreateRendererOGLDirect(&data));
    EXPECT_EQ(CreateOGLRendition(nullptr), nullptr);
    gl::CGLContext::ForceFailure(false);
}

} // namespace
} // namespace render::test
