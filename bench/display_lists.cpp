// Display lists of a large drawing at map coordinates: the full build of a million entities, an edit of a few
// of them applied in place, and a pick answered by the spatial index.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double X0 = 600000.0;
constexpr double Y0 = 5000000.0;
constexpr double kSide = 10000.0; // metres

// A document of n short lines on a grid over a 10 km square at a map origin, and a manager on a plan view of
// the whole square.
struct Document
{
    explicit Document(int n)
    {
        // Without a view, lists meant for OpenGL wait for the next build: these measure the lists that follow edits.
        CSystemVars::GetInstance().SetUseOpenGL(false);
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = quor->GetData()->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawing = drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        qor::CData& data = *quor->GetData();
        const int side = static_cast<int>(std::sqrt(static_cast<double>(n))) + 1;
        const double step = kSide / side;
        lines.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            krt::Ref<qor::CEntLine> line = data.GetObjectFactory()->Create<qor::CEntLine>();
            line->SetLayer(data.GetLayer0());
            line->SetLtype(data.GetLtypeByLayer());
            const double x = X0 + (i % side) * step, y = Y0 + (i / side) * step;
            line->SetLine({x, y, 0.0}, {x + step * 0.8, y + step * 0.5, 0.0});
            drawing->GetEntTable().Add(line.get(), false);
            lines.push_back(line.get());
        }
        lists = krt::Ref<CDisplayListManager>::Adopt(new CDisplayListManager(quor.get(), false, 1.0, 0));
        const krt::geom::RECT_2D window(X0, Y0, X0 + kSide, Y0 + kSide);
        lists->GetWndVpt() = krt::geom::CWndVpt(window, 1001, 1001);
        lists->GetLocalOriginStack()->SetLocalOriginWindow(window);
        lists->SetProjSys(
            krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
    }
    ~Document()
    {
        lists.reset();
        quor.reset();
    }
    void Build()
    {
        CDisplayListVisitor visitor(lists.get(), &lists->GetWndVpt(), lists->GetProjector(), false, true,
                                    lists->GetFactory(), false);
        lists->EnsureBuilt(visitor);
    }

    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    std::unique_ptr<CQUOR> quor;
    qor::CDrawing* drawing = nullptr;
    std::vector<qor::CEntLine*> lines;
    krt::Ref<CDisplayListManager> lists;
};

void FullBuild(benchmark::State& state)
{
    Document doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        doc.lists->Invalidate();
        doc.Build();
        benchmark::DoNotOptimize(doc.lists->GetNoDisplayEnts());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FullBuild)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 lines moved in one change bracket of a million-entity document: applied entity by entity.
void IncrementalUpdate(benchmark::State& state)
{
    Document doc(static_cast<int>(state.range(0)));
    doc.Build();
    double shift = 0.0;
    for (auto _ : state) {
        shift += 0.01;
        {
            krt::CEventBracket bracket(doc.quor->GetQuorSourceEvent());
            for (std::size_t i = 0; i < 100; ++i) {
                qor::CEntLine* line = doc.lines[i * 997 % doc.lines.size()];
                line->SetLine(line->GetStartPnt() + krt::geom::VECTOR_3D{shift, 0, 0}, line->GetEndPnt());
            }
        }
        if (!doc.lists->IsValid())
            state.SkipWithError("the edit was not applied in place");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(IncrementalUpdate)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// A pick box of 10 pixels: the candidates come from the spatial index, in display order.
void Pick(benchmark::State& state)
{
    Document doc(static_cast<int>(state.range(0)));
    doc.Build();
    doc.lists->FindDisplayEnts({X0, Y0, X0 + 1, Y0 + 1}); // the index is loaded at the first question
    double x = X0;
    for (auto _ : state) {
        x = x + 37.0 > X0 + kSide ? X0 : x + 37.0;
        benchmark::DoNotOptimize(doc.lists->FindDisplayEnts({x, Y0 + 5000, x + 100, Y0 + 5100}));
    }
}
BENCHMARK(Pick)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// 100 lines of a million taken out and put back before the entities that followed them, as an undo of an erase
// does, in one change bracket each way. All but every (run + 1)-th line lie on a frozen layer: the shown lines
// put back find their shown neighbours past runs of that many lines that show nothing.
void PutBackInPlace(benchmark::State& state)
{
    Document doc(1'000'000);
    const int run = static_cast<int>(state.range(0));
    qor::CLayer* frozen = qor::AddNewLayer(*doc.quor->GetData(), "Gelato");
    frozen->SetFrozen(true);
    std::vector<qor::CEntLine*> shown;
    for (std::size_t i = 0; i < doc.lines.size(); ++i)
        if (i % static_cast<std::size_t>(run + 1) != 0)
            doc.lines[i]->SetLayer(frozen);
        else
            shown.push_back(doc.lines[i]);
    doc.Build();
    std::vector<krt::Ref<qor::CEnt>> back;
    std::vector<qor::CEnt*> before;
    for (std::size_t i = 0; i < 100; ++i) {
        back.emplace_back(shown[(i * 997 + 1) % (shown.size() - 1)]);
        before.push_back(nullptr);
    }
    qor::CEntTable& table = doc.drawing->GetEntTable();
    for (auto _ : state) {
        {
            krt::CEventBracket bracket(doc.quor->GetQuorSourceEvent());
            for (std::size_t i = 0; i < back.size(); ++i) {
                before[i] = qor::CEntTable::GetNext(back[i].get());
                table.Remove(back[i].get());
            }
        }
        {
            krt::CEventBracket bracket(doc.quor->GetQuorSourceEvent());
            for (std::size_t i = back.size(); i-- > 0;)
                table.Add(back[i].get(), true, before[i]);
        }
        if (!doc.lists->IsValid())
            state.SkipWithError("the edit was not applied in place");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(PutBackInPlace)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
