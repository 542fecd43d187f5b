// A view drawn with OpenGL replays its vertex buffers at every redraw; what an entity draws in window pixels
// (the dashes of a linetype of the drawing) is drawn again at each frame instead. These measure a redraw of
// solid lines, and of the same lines dashed. The view needs a display with OpenGL 3.3 (QT_QPA_PLATFORM=xcb
// under Xvfb); without one the benchmarks say so and measure nothing.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CLtype.h"
#include "platform/window/GWnd.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>

#include <memory>
#include <random>

namespace {

constexpr double kEasting = 1'500'000.0;
constexpr double kNorthing = 5'000'000.0;
constexpr double kSide = 1'000.0;
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Short lines scattered over a square, solid or with a dashed linetype of the drawing, in a view of
// 1920 x 1080 pixels that draws with OpenGL.
class OpenGLScene
{
public:
    OpenGLScene(int count, bool dashed)
    {
        Application();
        CSystemVars::GetInstance().SetUseOpenGL(true);
        m_quor.reset(CreateQUOR(&m_transactions, &m_sink, nullptr, nullptr, nullptr, false));
        qor::CData& data = *m_quor->GetData();
        qor::CDrawingManager& drawings = data.GetDrawingManager();
        qor::CDrawing* drawing = drawings.GetNoDrawings() > 0
                                     ? drawings.GetDrawingAtPos(0)
                                     : drawings.AddDrawing(0, "Grafica", true, false, true, false);
        qor::CLtypeComplexDashSeq seq;
        seq.AddDashDouble(1.0);
        seq.AddDashDouble(-0.5);
        m_ltype = qor::CLtype::Create("TRATTEGGIO", {}, seq);
        data.GetDataTables().GetLtypeTable().Add(m_ltype.get());
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(0.0, kSide), step(-20.0, 20.0);
        for (int i = 0; i < count; ++i) {
            const krt::geom::PNT_3D a{kEasting + at(random), kNorthing + at(random), 0.0};
            const krt::Ref<qor::CEntLine> line =
                CreateEntLine(*m_quor, {a, {a.x + step(random), a.y + step(random), 0.0}});
            if (dashed)
                line->SetLtype(m_ltype.get());
            drawing->GetEntTable().Add(line.get(), false);
        }
        m_frame = std::make_unique<krt::GWnd>();
        m_frame->resize(kViewWidth, kViewHeight);
        m_view = CreateNewView(*m_quor, nullptr, nullptr, false, m_frame.get(), nullptr, 0, false, false);
        m_view->resize(kViewWidth, kViewHeight);
        m_frame->show();
        ZoomRegion(*m_view, krt::geom::RECT_2D(kEasting, kNorthing, kEasting + kSide, kNorthing + kSide));
        Paint(); // records the buffers
    }
    ~OpenGLScene()
    {
        delete m_view;
        m_frame.reset();
        m_transactions.FreeUndoList();
        m_quor.reset();
    }

    bool UsesOpenGL() const { return m_view->GetViewDrawMgr()->UsesOpenGL(); }
    void Paint()
    {
        m_view->RedrawView();
        m_view->UpdateWindow();
    }

private:
    krt::CChangeTransactionManager m_transactions;
    IEventNotify m_sink;
    std::unique_ptr<CQUOR> m_quor;
    krt::Ref<qor::CLtype> m_ltype;
    std::unique_ptr<krt::GWnd> m_frame;
    CQUORView* m_view = nullptr;
};

void Replay(benchmark::State& state, bool dashed)
{
    OpenGLScene scene(static_cast<int>(state.range(0)), dashed);
    if (!scene.UsesOpenGL()) {
        state.SkipWithError("no OpenGL 3.3 context on this display");
        return;
    }
    for (auto _ : state)
        scene.Paint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void OpenGLReplaySolid(benchmark::State& state)
{
    Replay(state, false);
}
BENCHMARK(OpenGLReplaySolid)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenGLReplayDashed(benchmark::State& state)
{
    Replay(state, true);
}
BENCHMARK(OpenGLReplayDashed)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
