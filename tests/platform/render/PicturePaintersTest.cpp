// Wide pens, fills and texts go through a painter kept open on the picture for the whole pass: what a pass draws
// must be what the same primitives draw each with a painter of its own, whatever clip, mode, pen or transform the
// primitives before left on the kept one, and whichever renderers share the picture.
#include "RenderFixture.h"

#include "platform/render/StandardTables.h"
#include "platform/window/GSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using krt::geom::RECT_2D;
using namespace render;
using namespace render::test;

namespace {

constexpr int kSize = 201;

// One primitive (or a change of state) on a surface, with the renderer that draws it.
using Step = std::function<void(Surface&, IRenderer&)>;

void Pen(Surface& s, IRenderer& r, std::uint32_t rgb, std::uint32_t widthCode, bool highlighted = false)
{
    s.rendition->SetRGBColor(RgbToColour(rgb), widthCode, highlighted, false, r.GetDrawState());
}

// Wide strokes interleaved with thin ones, fills, dashes, points, a text that turns the painter, exclusive-or and
// a narrower clip in the middle of the pass.
std::vector<Step> MixedPass()
{
    static const std::vector<TPixelPoint> zigzag = {{10, 20, 0}, {60, 60, 0}, {110, 15, 0}, {190, 70, 0}};
    static const std::vector<TPixelPoint> across = {{5, 100, 0}, {195, 110, 0}};
    static const std::vector<TPixelPoint> fill = {{40, 30, 0}, {150, 50, 0}, {90, 140, 0}};
    static const std::vector<TPixelPoint> spots = {{20, 180, 0}, {40, 170, 0}, {180, 20, 0}};
    static const std::vector<TPixelPoint> bend = {{30, 190, 0}, {170, 120, 0}, {120, 40, 0}};
    const std::uint32_t dashed = GetStdLtypeIndex("DASHED");
    return {
        [](Surface& s, IRenderer& r) { Pen(s, r, 0xFF8000, 18); },
        [](Surface& s, IRenderer& r) { r.DrawPolyline(*s.rendition, zigzag); },
        [](Surface& s, IRenderer& r) { Pen(s, r, 0x00FF00, 0); },
        [](Surface& s, IRenderer& r) { r.DrawPolyline(*s.rendition, across); },
        [](Surface& s, IRenderer& r) { r.DrawFilledPolygon(*s.rendition, fill); },
        [](Surface& s, IRenderer& r) { Pen(s, r, 0x4080FF, 10); },
        [=](Surface& s, IRenderer& r) { r.DrawPatternedPolyline(*s.rendition, dashed, 11.3, bend); },
        [](Surface& s, IRenderer& r) { r.DrawPoints(*s.rendition, spots); },
        [](Surface& s, IRenderer& r) {
            s.rendition->SetFont("Sans", 24, MAT2{}, true, false, false, 0, 0);
            const MAT2 turned{46341, 46341, -46341, 46341}; // a turn of 45 degrees
            r.DrawTrueTypeText(*s.rendition, turned, "Hq", Surface::World(60, 60), 1.0, false);
        },
        [](Surface& s, IRenderer& r) { r.DrawPolyline(*s.rendition, across); },
        [](Surface& s, IRenderer& r) { r.AddClipRegion(*s.rendition, RECT_2D(30, 40, 150, 170), true); },
        [](Surface& s, IRenderer& r) { r.DrawPolyline(*s.rendition, zigzag); },
        [](Surface& s, IRenderer& r) { r.DrawFilledPolygon(*s.rendition, bend); },
        [](Surface& s, IRenderer& r) {
            r.SetMode(true);
            Pen(s, r, 0xFFFFFF, 18);
        },
        [](Surface& s, IRenderer& r) { r.DrawPolyline(*s.rendition, bend); },
        [](Surface& s, IRenderer& r) { r.DrawFilledPolygon(*s.rendition, fill); },
        [](Surface& s, IRenderer& r) {
            r.SetMode(false);
            Pen(s, r, 0xFF00FF, 14, true);
        },
        [](Surface& s, IRenderer& r) { r.DrawPolyline(*s.rendition, across); },
        [](Surface& s, IRenderer& r) { r.DrawPoints(*s.rendition, spots); },
    };
}

// Draws the steps in one pass, or each primitive outside any pass, so with a painter of its own.
void Draw(Surface& s, const std::vector<Step>& steps, bool onePass, std::vector<IRenderer*> renderers = {})
{
    if (renderers.empty())
        renderers = {s.renderer.get()};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        IRenderer& r = *renderers[i % renderers.size()];
        if (!onePass)
            r.FinishBuffer(*s.rendition, {});
        steps[i](s, r);
    }
}

} // namespace

TEST(PicturePainters, APassDrawsWhatEachPrimitiveDrawsWithAPainterOfItsOwn)
{
    EnsureGuiApplication();
    const std::vector<Step> steps = MixedPass();
    Surface alone(CreateRendererGDI(), kSize);
    Draw(alone, steps, false);
    ASSERT_GT(alone.CountLit(), 2000);
    Surface pass(CreateRendererGDI(), kSize);
    Draw(pass, steps, true);
    EXPECT_EQ(pass.image, alone.image);

    // Drawn again in parts, as a view draws where a change lies, over what the pass drew.
    const TPixelRect parts[] = {{50, 30, 140, 120}, {0, 90, 200, 115}, {150, 0, 200, 200}};
    for (const TPixelRect& part : parts) {
        Surface kept(CreateRendererGDI(), kSize);
        Draw(kept, steps, true);
        kept.renderer->BeginPass(*kept.rendition, part);
        kept.renderer->Clear(*kept.rendition, part);
        Draw(kept, steps, true);
        EXPECT_EQ(kept.image, alone.image) << "part at " << part.left << "," << part.top;
    }
}

TEST(PicturePainters, RenderersInAPassOnOnePictureShareItsPainter)
{
    // The picture takes one painter at a time: a second renderer that began its own would draw nothing.
    EnsureGuiApplication();
    const std::vector<Step> steps = MixedPass();
    Surface alone(CreateRendererGDI(), kSize);
    auto flat = CreateRendererGDIFlat();
    auto direct = CreateRendererGDIDirect();
    Draw(alone, steps, false, {alone.renderer.get(), flat.get(), direct.get()});

    Surface shared(CreateRendererGDI(), kSize);
    auto sharedFlat = CreateRendererGDIFlat();
    auto sharedDirect = CreateRendererGDIDirect();
    for (IRenderer* r : {sharedFlat.get(), sharedDirect.get()})
        r->BeginPass(*shared.rendition, {});
    Draw(shared, steps, true, {shared.renderer.get(), sharedFlat.get(), sharedDirect.get()});
    EXPECT_EQ(shared.image, alone.image);
}

TEST(PicturePainters, AWindowPictureResizedInAPassIsDrawnAfresh)
{
    // A resize reallocates the pictures in place; a painter still open on the old memory would draw there.
    EnsureGuiApplication();
    krt::GSurface surface;
    surface.Resize(QSize(60, 40), 1.0);
    Surface s(CreateRendererGDIDirect(), 60);
    s.rendition->SetTarget(&surface.Front(), nullptr, 1.0);
    s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(0, 0, 59, 39), 60, 40));
    s.renderer->BeginPass(*s.rendition, {});
    Pen(s, *s.renderer, 0xFFFFFF, 18);
    const TPixelPoint line[] = {{0, 20, 0}, {59, 20, 0}};
    s.renderer->DrawPolyline(*s.rendition, line);
    ASSERT_EQ(surface.Front().pixel(30, 20), 0xFFFFFFFFu);

    surface.Resize(QSize(100, 80), 1.0);
    s.rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(0, 0, 99, 79), 100, 80));
    const TPixelPoint corner[] = {{70, 70, 0}, {95, 70, 0}};
    s.renderer->DrawPolyline(*s.rendition, corner);
    EXPECT_EQ(surface.Front().pixel(90, 70), 0xFFFFFFFFu);
    EXPECT_EQ(surface.Front().pixel(30, 20), 0xFFFFFFFFu); // kept from before the resize
}
