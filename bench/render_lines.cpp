// Thin lines into a view's picture: straight into the image bits, against QPainter batched and one by one, and
// a full-window redraw of random lines at map coordinates through a renderer.
#include "platform/image/CImageLevels.h"
#include "platform/render/CRasterWriter.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

#include <QImage>
#include <QLine>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Times line drawing at two levels, then the drawing of a rotated image. The first three
// benchmarks put the same million short lines into a picture, through the raster writer or through
// QPainter. The redraw benchmarks go through a renderer on a MapView, which ties a picture, a
// rendition and a renderer together, and take their lines either already mapped to pixels or as
// world points. Input is generated before each timed loop from fixed seeds, so its cost stays out
// of the results.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kShortLines = 1'000'000;

// Short lines (up to 10 pixels each way) scattered over the window.
std::vector<QLine> ShortLines()
{
    std::mt19937 random(42);
    // Starts lie inside the window, but ends may fall up to 10 pixels outside it: a start at x =
    // 1919 can end at 1929. The lines therefore include some that cross the border.
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-10, 10);
    std::vector<QLine> lines;
    lines.reserve(kShortLines);
    for (int i = 0; i < kShortLines; ++i) {
        const int x0 = x(random), y0 = y(random);
        lines.emplace_back(x0, y0, x0 + d(random), y0 + d(random));
    }
    return lines;
}

QImage Picture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before use.
    image.fill(Qt::black);
    return image;
}

void LinesIntoTheImage(benchmark::State& state)
{
    const std::vector<QLine> lines = ShortLines();
    QImage image = Picture();
    render::CRasterWriter writer;
    // Bound once for all iterations, so the loop times the lines alone. The picture is not cleared
    // between iterations; the same pixels are simply written again.
    writer.Bind(&image);
    writer.SetPen(0xFFFFFF, false);
    for (auto _ : state) {
        for (const QLine& l : lines)
            writer.Line(l.x1(), l.y1(), l.x2(), l.y2());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kShortLines);
}
BENCHMARK(LinesIntoTheImage)->Unit(benchmark::kMillisecond);

void LinesThroughQPainterBatched(benchmark::State& state)
{
    const std::vector<QLine> lines = ShortLines();
    QImage image = Picture();
    for (auto _ : state) {
        // The painter is made and ended inside the loop, so its setup counts too, but only once
        // per million lines.
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    state.SetItemsProcessed(state.iterations() * kShortLines);
}
BENCHMARK(LinesThroughQPainterBatched)->Unit(benchmark::kMillisecond);

void LinesThroughQPainterOneByOne(benchmark::State& state)
{
    const std::vector<QLine> lines = ShortLines();
    QImage image = Picture();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(Qt::white);
        // The painter's lifetime matches the batched variant, which leaves the cost of a call per
        // line as the difference.
        for (const QLine& l : lines)
            painter.drawLine(l);
    }
    state.SetItemsProcessed(state.iterations() * kShortLines);
}
BENCHMARK(LinesThroughQPainterOneByOne)->Unit(benchmark::kMillisecond);

// A view of a map sheet: the window (600000, 5000000) to (602000, 5001125) on a full-HD picture.
struct MapView
{
    // zoom > 1 shows the middle of the sheet magnified, so that most lines fall outside and are clipped.
    explicit MapView(double zoom = 1.0) : image(Picture())
    {
        auto projector = krt::MakeRef<render::C3DRndProjector>();
        rendition = render::CreateGDIRendition(projector.get());
        rendition->SetTarget(&image, nullptr, 1.0);
        rendition->SetProjSys(krt::geom::CProjSys({600000.0, 5000000.0, 0.0}, krt::geom::VECTOR_3D::VctXAxis,
                                                  krt::geom::VECTOR_3D::VctYAxis));
        // Zoom 50 gives 40 by 22.5 units around the middle, from 980 to 1020 and 551.25 to 573.75,
        // at 48 pixels per unit. That is 1/2500 of the sheet, so of a million lines only about 400
        // start inside.
        const double w = 2000.0 / zoom, h = 1125.0 / zoom;
        rendition->SetWndVpt(krt::geom::CWndVpt(
            krt::geom::RECT_2D(1000.0 - w / 2, 562.5 - h / 2, 1000.0 + w / 2, 562.5 + h / 2), kWidth, kHeight));
        renderer = render::CreateRendererGDI();
        renderer->Bind(*rendition);
    }

    // Random lines of up to 20 units over the sheet, world points.
    static std::vector<krt::geom::PNT_3D> Lines(int count)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(600000.0, 602000.0), y(5000000.0, 5001125.0), d(-20.0, 20.0);
        std::vector<krt::geom::PNT_3D> points;
        // Each line takes two consecutive points, so line i is at 2i and 2i + 1. Callers step by
        // two and rely on the even size.
        points.reserve(2 * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double x0 = x(random), y0 = y(random);
            points.push_back({x0, y0, 0.0});
            points.push_back({x0 + d(random), y0 + d(random), 0.0});
        }
        return points;
    }

    // The same as pixel points, as display lists keep them once mapped to the view.
    std::vector<render::TPixelPoint> Pixels(const std::vector<krt::geom::PNT_3D>& world)
    {
        std::vector<render::TPixelPoint> pixels;
        pixels.reserve(world.size());
        // The mapping uses the window set at this moment, so the pixels fit only this zoom and
        // must be made again if the window changes.
        const krt::geom::CWndVpt& vp = *rendition->GetWndVpt();
        for (const krt::geom::PNT_3D& p : world) {
            krt::geom::PNT_3D q;
            rendition->ProjectPoint3D(p, q);
            pixels.push_back({vp.GetViewXInt(q.x), vp.GetViewYInt(q.y), q.z});
        }
        return pixels;
    }

    // The rendition is given this picture's address, so a MapView must stay where it was built.
    // Being declared first, the picture is destroyed last.
    QImage image;
    std::unique_ptr<render::IRendition> rendition;
    krt::Ref<render::IRenderer> renderer;
};

void RedrawPixelLines(benchmark::State& state)
{
    MapView view;
    // Projection happens here, before timing, so the loop covers only the clearing and the
    // drawing; RedrawWorldLines hands over world points in each frame instead.
    const auto pixels = view.Pixels(MapView::Lines(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        view.renderer->BeginPass(*view.rendition, {});
        view.renderer->Clear(*view.rendition, {});
        view.rendition->SetRGBColor(0xFFFFFF, 0, false, false, view.renderer->GetDrawState());
        for (std::size_t i = 0; i < pixels.size(); i += 2)
            view.renderer->DrawPolyline(*view.rendition, std::span(pixels).subspan(i, 2));
        benchmark::DoNotOptimize(view.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RedrawPixelLines)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void RedrawWorldLines(benchmark::State& state, double zoom)
{
    MapView view(zoom);
    const auto world = MapView::Lines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        view.renderer->BeginPass(*view.rendition, {});
        view.renderer->Clear(*view.rendition, {});
        view.rendition->SetRGBColor(0xFFFFFF, 0, false, false, view.renderer->GetDrawState());
        for (std::size_t i = 0; i < world.size(); i += 2)
            view.renderer->DrawLine3D(*view.rendition, world[i], world[i + 1]);
        benchmark::DoNotOptimize(view.image.constBits());
    }
    // Lines outside the window count as items too, so the zoomed rate is lines submitted, not
    // lines visible.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(RedrawWorldLines, Full, 1.0)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RedrawWorldLines, ZoomedIn, 50.0)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A full-window picture of a rotated aerial image: the per-pixel resampling of the general image draw.
void RotatedImageFullWindow(benchmark::State& state)
{
    MapView view;
    QImage aerial(4000, 3000, QImage::Format_RGB32);
    // The pattern repeats every 256 pixels but differs between neighbours: pixel (300, 5) gets red
    // 44, green 5 and blue 41.
    for (int y = 0; y < aerial.height(); ++y)
        for (int x = 0; x < aerial.width(); ++x)
            aerial.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    // Built after the pattern is filled in, and kept alive through the loop because the image
    // refers to it by pointer.
    const pix::CImageLevels levels(aerial);
    render::TRenderImage image;
    image.levels = &levels;
    image.origin = {599800.0, 4999500.0, 0.0};
    // Both steps are 0.6 units long and perpendicular, using the cosine 0.9659 and sine 0.2588 of
    // the angle. The picture thus spans 2400 by 1800 units, and a window pixel of about 1.04 units
    // covers roughly 1.7 image pixels each way.
    image.xStep = {0.6 * 0.9659, 0.6 * 0.2588, 0.0}; // 15 degrees
    image.yStep = {-0.6 * 0.2588, 0.6 * 0.9659, 0.0};
    const auto mode = static_cast<pix::enumInterpMode>(state.range(0));
    for (auto _ : state) {
        render::TPixelRect out;
        view.renderer->DrawImage(*view.rendition, image, mode, out);
        benchmark::DoNotOptimize(out);
    }
}
// The arguments are cast directly to the interpolation mode, so they must remain values of that
// enum.
BENCHMARK(RotatedImageFullWindow)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {} // namespace
