// A small drawing surface for the renderer tests: a 101 x 101 picture showing the projection-plane window
// (0, 0)-(100, 100), whose plan projection stands on a map origin, so that world (X0 + x, Y0 + y) is pixel
// (x, 100 - y).
#pragma once

#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace render::test {

inline constexpr double X0 = 600000.0;
inline constexpr double Y0 = 5000000.0;
inline constexpr QRgb kBackground = 0xFF000000u;

// Fonts and the PDF writer need a GUI application; one is made, off screen, for the whole process.
inline void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "render_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

struct Surface
{
    explicit Surface(krt::Ref<IRenderer> r = CreateRendererGDI(), int size = 101)
        : image(size, size, QImage::Format_RGB32), renderer(std::move(r))
    {
        image.fill(kBackground);
        auto projector = krt::MakeRef<C3DRndProjector>();
        rendition = CreateGDIRendition(projector.get());
        rendition->SetTarget(&image, nullptr, 1.0);
        rendition->SetProjSys(
            krt::geom::CProjSys({X0, Y0, 0.0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
        rendition->SetWndVpt(krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, size - 1, size - 1), size, size));
        renderer->Bind(*rendition);
        renderer->BeginPass(*rendition, {});
        Pen(0xFFFFFF);
    }

    // A thin pen of colour 0xRRGGBB.
    void Pen(std::uint32_t rgb, std::uint32_t widthCode = 0, bool highlighted = false)
    {
        rendition->SetRGBColor(RgbToColour(rgb), widthCode, highlighted, false, renderer->GetDrawState());
    }
    static krt::geom::PNT_3D World(double x, double y, double z = 0.0) { return {X0 + x, Y0 + y, z}; }
    QRgb At(int x, int y) const { return image.pixel(x, y); }
    bool Lit(int x, int y) const { return (image.pixel(x, y) & 0xFFFFFFu) != (kBackground & 0xFFFFFFu); }
    int CountLit() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Lit(x, y);
        return n;
    }

    QImage image;
    krt::Ref<IRenderer> renderer;
    std::unique_ptr<IRendition> rendition;
};

} // namespace render::test
