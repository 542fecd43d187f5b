// A view's redraw over a million entities at map coordinates: the full picture, and a zoomed-in window where the
// display lists' spatial index keeps the cost to what is visible. Neither rebuilds a list: the lists are built
// by the first paint, outside the measurement.
#include "BenchDocument.h"
#include "core/api/EntityCreation.h"
#include "platform/geometry/Line.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using bench::kEasting;
using bench::kNorthing;
// The entities are scattered over a square of this side; the zoomed window is a hundredth of it each way.
constexpr double kSide = 10'000.0;

// A document of short lines and one plan view of 1920 x 1080 pixels on it.
class RedrawScene
{
public:
    explicit RedrawScene(int count)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(0.0, kSide), step(-5.0, 5.0);
        for (int i = 0; i < count; ++i) {
            const krt::geom::PNT_3D a{kEasting + at(random), kNorthing + at(random), 0.0};
            const krt::Ref<qor::CEntLine> line =
                CreateEntLine(m_document.Doc(), {a, {a.x + step(random), a.y + step(random), 0.0}});
            m_document.Drawing().GetEntTable().Add(line.get(), false);
        }
        m_document.OpenView();
        m_document.ShowSquare(kEasting, kNorthing, kSide); // builds the lists
    }

    void Paint() { m_document.PaintWhole(); }
    void ZoomIn() { m_document.ShowSquare(kEasting + kSide / 2, kNorthing + kSide / 2, kSide / 100.0); }

private:
    bench::CViewDocument m_document;
};

void FullRedraw(benchmark::State& state)
{
    RedrawScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Paint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FullRedraw)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void ZoomedInRedraw(benchmark::State& state)
{
    RedrawScene scene(static_cast<int>(state.range(0)));
    scene.ZoomIn();
    for (auto _ : state)
        scene.Paint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ZoomedInRedraw)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
