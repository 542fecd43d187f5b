// A view's redraw over a million entities at map coordinates: the full picture, and a zoomed-in window where the
// display lists' spatial index keeps the cost to what is visible. Neither rebuilds a list: the lists are built
// by the first paint, outside the measurement.
// Kept out of the build (bench/ globs its own folder only) until the view window and the display lists it
// drives are defined; then it moves up beside the others.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/Line.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/GWnd.h"
#include "view/CQUORView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;
// The entities are scattered over a square of this side; the zoomed window is a hundredth of it each way.
constexpr double kSide = 10'000.0;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_view_redraw";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A document of short lines and one plan view of 1920 x 1080 pixels on it.
class RedrawScene
{
public:
    explicit RedrawScene(int count)
    {
        Application();
        m_quor.reset(CreateQUOR(&m_transactions, &m_sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = m_quor->GetData()->GetDrawingManager();
        qor::CDrawing* drawing = drawings.GetNoDrawings() > 0
                                     ? drawings.GetDrawingAtPos(0)
                                     : drawings.AddDrawing(0, "Grafica", true, false, true, false);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(0.0, kSide), step(-5.0, 5.0);
        for (int i = 0; i < count; ++i) {
            const krt::geom::PNT_3D a{kEasting + at(random), kNorthing + at(random), 0.0};
            const krt::Ref<qor::CEntLine> line =
                CreateEntLine(*m_quor, {a, {a.x + step(random), a.y + step(random), 0.0}});
            drawing->GetEntTable().Add(line.get(), false);
        }
        m_frame = std::make_unique<krt::GWnd>();
        m_frame->resize(1920, 1080);
        m_view = CreateNewView(*m_quor, nullptr, nullptr, true, m_frame.get(), nullptr, 0, false, false);
        m_view->resize(1920, 1080);
        m_frame->show();
        ZoomAll(*m_view);
        Paint(); // builds the lists
    }

    void Paint()
    {
        m_view->RedrawView();
        m_view->UpdateWindow();
    }
    void ZoomIn()
    {
        const double side = kSide / 100.0;
        ZoomRegion(*m_view, krt::geom::RECT_2D(kEasting + kSide / 2, kNorthing + kSide / 2, kEasting + kSide / 2 + side,
                                               kNorthing + kSide / 2 + side));
        Paint();
    }

private:
    krt::CChangeTransactionManager m_transactions;
    IEventNotify m_sink;
    std::unique_ptr<CQUOR> m_quor;
    std::unique_ptr<krt::GWnd> m_frame;
    CQUORView* m_view = nullptr;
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
