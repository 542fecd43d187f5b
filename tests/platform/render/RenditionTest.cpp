#include "RenderFixture.h"

#include "platform/render/StandardTables.h"
#include "platform/render/gl/CGLContext.h"

#include <gtest/gtest.h>

#include <functional>

using namespace render;
using namespace render::test;

TEST(Rendition, PensFollowColourOrderLocksAndSelection)
{
    auto r = CreateGDIRendition(nullptr);
    ASSERT_TRUE(r->GetProjector()); // a projector of its own when none is shared
    r->SetBkColor(0x00102030);      // 0x00BBGGRR: red 0x30
    struct Case
    {
        const char* what;
        std::function<void()> set;
        std::uint32_t rgb;
        bool highlighted, xorMode;
    };
    const Case cases[] = {
        {"colour values keep red in the low byte", [&] { r->SetRGBColor(0x000000FF, 0, false, false, 0); }, 0xFF0000,
         false, false},
        {"palette index 5 is blue", [&] { r->SetIndexColor(5, 0, false, false, 0); }, 0x0000FF, false, false},
        {"a palette entry set by the document",
         [&] {
             r->SetColor(5, 1, 2, 3);
             r->SetIndexColor(5, 0, false, false, 0);
         },
         0x010203, false, false},
        {"highlighted keeps its colour until selection colouring is on",
         [&] { r->SetRGBColor(0x0000FF00, 0, true, false, 0); }, 0x00FF00, true, false},
        {"selection colouring",
         [&] {
             r->DoColorSelectedEnts(true, 0x00FFFF00);
             r->SetRGBColor(0x0000FF00, 0, true, false, 0);
         },
         0x00FFFF, true, false},
        {"exclusive-or pens carry colour ^ background",
         [&] { r->SetRGBColor(0x000000FF, 0, false, false, DrawState::kXor); }, 0xFF0000 ^ 0x302010, false, true},
        {"a locked colour wins",
         [&] {
             r->DoLockColor(true, 0x00808080);
             r->SetRGBColor(0x000000FF, 0, true, false, 0);
         },
         0x808080, true, false},
        {"marks ignore the lock", [&] { r->SetMarkColor(0x000000FF, 0, false, 0); }, 0xFF0000, false, false},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(r->GetPen().rgb, c.rgb) << c.what;
        EXPECT_EQ(r->GetPen().highlighted, c.highlighted) << c.what;
        EXPECT_EQ(r->GetPen().xorMode, c.xorMode) << c.what;
    }
}

TEST(Rendition, LineWidthCodesBecomeDevicePixels)
{
    auto r = CreateGDIRendition(nullptr);
    auto width = [&](std::uint32_t code, bool forced = false) {
        r->SetRGBColor(0, code, false, forced, 0);
        return r->GetPen().width;
    };
    EXPECT_EQ(width(0), 1);
    EXPECT_EQ(width(7), 1);  // 0.25 mm at 96 dpi
    EXPECT_EQ(width(23), 8); // 2.11 mm
    r->SetLineWidthSettings({100, 20, true});
    EXPECT_EQ(width(29), 5); // the default code, 1.40 mm
    r->SetLineWidthSettings({200, 0, true});
    EXPECT_EQ(width(20), 11); // scaled twice
    r->SetLineWidthSettings({100, 0, false});
    EXPECT_EQ(width(20), 1);       // widths not shown...
    EXPECT_EQ(width(20, true), 5); // ...unless the entity forces its own
    // A high-density screen: twice the device pixels for the same millimetres.
    QImage image(10, 10, QImage::Format_RGB32);
    r->SetTarget(&image, nullptr, 2.0);
    r->SetLineWidthSettings({});
    EXPECT_EQ(width(20), 11);
}

TEST(Rendition, ProjectionAndViewportArePassedThrough)
{
    auto projector = krt::MakeRef<C3DRndProjector>();
    auto a = CreateGDIRendition(projector.get());
    auto b = CreateGDIRendition(projector.get());
    a->SetViewSys({X0, Y0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, false, 0.1, -0.09, 1e30);
    // Two renditions on one projector see one projection.
    EXPECT_EQ(b->GetProjSys(), a->GetProjSys());
    krt::geom::PNT_3D out;
    ASSERT_TRUE(b->ProjectPoint3D({X0 + 1, Y0 + 2, 0}, out));
    EXPECT_DOUBLE_EQ(out.x, 1.0);
    EXPECT_DOUBLE_EQ(b->GetBackClipPlane(), 1e30);
    b->PushMatrix(krt::geom::Matrix44::Translation({10, 0, 0}));
    ASSERT_TRUE(a->ProjectPoint3D({X0 + 1, Y0 + 2, 0}, out));
    EXPECT_DOUBLE_EQ(out.x, 11.0);
    a->PopMatrix();
    // Without a usable context there is no OpenGL rendition. Whether this process could make one depends on the
    // tests before (a GUI application left by the fonts' tests), so the want of one is forced: no context is made.
    gl::CGLContext::ForceFailure(true);
    EXPECT_FALSE(CreateOGLRendition(projector.get()));
    gl::CGLContext::ForceFailure(false);
}
