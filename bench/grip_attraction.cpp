// A cursor move in the default operation over the grips of a selected 3D polyline at map coordinates: the grips
// near the cursor are found through the view's grip index, so the move costs the same for a thousand grips and
// for a hundred thousand.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "operations/grips/CGripHandler.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/GWnd.h"
#include "view/CQUORView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;
constexpr double kSpacing = 0.5; // between the polyline's vertices, on a zigzag one metre high

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_grip_attraction";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

class GripScene
{
public:
    explicit GripScene(int vertices)
    {
        Application();
        m_quor.reset(CreateQUOR(&m_transactions, &m_sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = m_quor->GetData()->GetDrawingManager();
        qor::CDrawing* drawing = drawings.GetNoDrawings() > 0
                                     ? drawings.GetDrawingAtPos(0)
                                     : drawings.AddDrawing(0, "Grafica", true, false, true, false);
        const krt::Ref<qor::CEntPolyline3D> poly = CreateEntPolyline3D(*m_quor, 0, 0);
        std::vector<qor::CVertex3D> points;
        points.reserve(static_cast<std::size_t>(vertices));
        for (int i = 0; i < vertices; ++i)
            points.push_back(qor::CVertex3D::Create({kEasting + i * kSpacing, kNorthing + (i % 2), 0.0}));
        poly->SetCtrlPnts(std::move(points));
        drawing->GetEntTable().Add(poly.get(), false);

        m_frame = std::make_unique<krt::GWnd>();
        m_frame->resize(1920, 1080);
        m_view = CreateNewView(*m_quor, nullptr, nullptr, true, m_frame.get(), nullptr, 0, false, false);
        m_view->resize(1920, 1080);
        m_frame->show();
        m_quor->SetActiveView(m_view, true);
        // A window of 100 m about the middle of the polyline: a few hundred grips shown, the rest off screen.
        const double middle = kEasting + vertices * kSpacing / 2;
        SetViewWindowRect(*m_view, krt::geom::RECT_2D(middle - 50, kNorthing - 28, middle + 50, kNorthing + 28));
        qor::CEntCollection selected;
        selected.Add(poly.get());
        m_quor->GetGripHandler().AddGrips(selected);
        m_grip = {middle, kNorthing, 0.0};
        // The first move puts the cursor beside the grip of the middle vertex, the next one between two grips.
        m_cursor = {middle + 0.01 - m_step, kNorthing + 0.01, 0.0};
    }

    void Move()
    {
        // Back and forth between a grip and a place between grips.
        m_cursor.x += m_step;
        m_step = -m_step;
        m_quor->GetActiveOperation()->MoveCursor(m_cursor, AdjustAll);
    }
    std::uint32_t Grips() const { return m_quor->GetGripHandler().GetNoGrips(); }
    // After an odd number of moves the cursor sits on the middle grip.
    bool Attracted() const { return m_quor->GetActiveOperation()->GetValuePoint(-2) == m_grip; }

private:
    krt::CChangeTransactionManager m_transactions;
    IEventNotify m_sink;
    std::unique_ptr<CQUOR> m_quor;
    std::unique_ptr<krt::GWnd> m_frame;
    CQUORView* m_view = nullptr;
    double m_step = kSpacing / 2;
    krt::geom::PNT_3D m_grip;
    krt::geom::PNT_3D m_cursor;
};

void CursorMoveOverGrips(benchmark::State& state)
{
    GripScene scene(static_cast<int>(state.range(0)));
    state.counters["grips"] = scene.Grips();
    scene.Move();
    if (!scene.Attracted()) {
        state.SkipWithError("the cursor is not attracted to the grip");
        return;
    }
    for (auto _ : state)
        scene.Move();
}
BENCHMARK(CursorMoveOverGrips)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace
