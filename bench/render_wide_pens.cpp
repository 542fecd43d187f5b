// Wide pens. A view's redraw with line widths shown, where every entity is stroked by a wide pen: lines and circles
// of 0.50 to 1.00 mm scattered over a survey at map coordinates, the whole picture and a zoomed-in window in which
// each circle is a stroke of many short segments (the lists are built by the first paint, outside the
// measurement). And a pass of a renderer of many small primitives, wide strokes among thin ones and fills, where
// what each primitive costs besides its pixels shows.
#include "BenchDocument.h"
#include "core/CSystemVars.h"
#include "core/api/EntityCreation.h"
#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace {

using bench::kEasting;
using bench::kNorthing;
// The entities are scattered over a square of this side; the zoomed window is a tenth of it each way.
constexpr double kSide = 10'000.0;
constexpr double kMargin = 100.0;
constexpr qor::enumLineWidth kWidths[] = {qor::lw050, qor::lw070, qor::lw100};

class WidePenScene
{
public:
    explicit WidePenScene(int count)
    {
        CSystemVars::GetInstance().SetDisplayLw(true);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> at(0.0, kSide), step(-60.0, 60.0), radius(2.0, 30.0);
        for (int i = 0; i < count; ++i) {
            const krt::geom::PNT_3D a{kEasting + at(random), kNorthing + at(random), 0.0};
            krt::Ref<qor::CEnt> ent;
            if (i % 2 == 0)
                ent = CreateEntLine(m_document.Doc(), {a, {a.x + step(random), a.y + step(random), 0.0}});
            else
                ent = CreateEntCircle(m_document.Doc(), {a, radius(random)});
            ent->SetLineWidth(kWidths[i % std::size(kWidths)]);
            m_document.Drawing().GetEntTable().Add(ent.get(), false);
        }
        m_document.OpenView();
        m_document.ShowSquare(kEasting - kMargin, kNorthing - kMargin, kSide + 2 * kMargin); // builds the lists
    }

    void Paint() { m_document.PaintWhole(); }
    void ZoomIn() { m_document.ShowSquare(kEasting + kSide / 2, kNorthing + kSide / 2, kSide / 10.0); }

private:
    bench::CViewDocument m_document;
};

void WidePenRedraw(benchmark::State& state)
{
    WidePenScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Paint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WidePenRedraw)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void WidePenZoomedInRedraw(benchmark::State& state)
{
    WidePenScene scene(static_cast<int>(state.range(0)));
    scene.ZoomIn();
    for (auto _ : state)
        scene.Paint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WidePenZoomedInRedraw)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Short polylines of up to 8 pixels each way over a full-HD picture, one in four thin and one in eight a filled
// triangle, all in one pass.
void SmallWidePrimitivesInOnePass(benchmark::State& state)
{
    constexpr int kWidth = 1920, kHeight = 1080;
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-8, 8);
    std::vector<std::array<render::TPixelPoint, 3>> shapes(static_cast<std::size_t>(count));
    for (auto& shape : shapes) {
        const int x0 = x(random), y0 = y(random);
        shape = {{{x0, y0, 0.0}, {x0 + d(random), y0 + d(random), 0.0}, {x0 + d(random), y0 + d(random), 0.0}}};
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    auto projector = krt::MakeRef<render::C3DRndProjector>();
    const std::unique_ptr<render::IRendition> rendition = render::CreateGDIRendition(projector.get());
    rendition->SetTarget(&image, nullptr, 1.0);
    rendition->SetWndVpt(krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, kWidth - 1, kHeight - 1), kWidth, kHeight));
    const krt::Ref<render::IRenderer> renderer = render::CreateRendererGDI();
    renderer->Bind(*rendition);
    for (auto _ : state) {
        renderer->BeginPass(*rendition, {});
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const std::uint32_t code = i % 4 == 0 ? 0 : i % 4 == 1 ? 10 : 18;
            rendition->SetRGBColor(static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu, code, false, false,
                                   renderer->GetDrawState());
            if (i % 8 == 7)
                renderer->DrawFilledPolygon(*rendition, shapes[i]);
            else
                renderer->DrawPolyline(*rendition, shapes[i]);
        }
        renderer->FinishBuffer(*rendition, {});
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(SmallWidePrimitivesInOnePass)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
