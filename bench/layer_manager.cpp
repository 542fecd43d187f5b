// The layer manager over 5,000 layers of many colours: opening it and closing it with Cancel, and the same with
// every layer of its list selected in between, which fills the details area from all of them at once.
#include "BenchDocument.h"

#include "dialogs/common/CTableItemList.h"
#include "dialogs/tables/CQUORLayerPropertyPage.h"
#include "dialogs/tables/TableDialogs.h"
#include "platform/kit/Numbers.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/ModalSeam.h"

#include <benchmark/benchmark.h>

#include <QtCore/QItemSelectionModel>

namespace {

void RunManager(benchmark::State& state, bool selectAll)
{
    bench::CViewDocument document;
    qor::CData& data = *document.Doc().GetData();
    for (int i = 0; i < state.range(0); ++i)
        qor::AddNewLayer(data, krt::krt_sprintf("PIANO_%05d", i))->SetColor(static_cast<std::int16_t>(1 + i % 255));
    document.OpenView();
    document.Doc().SetActiveView(&document.View(), true);
    qsizetype selected = 0;
    krt::ModalSeam::Scope seam([&](krt::ModalRequest& request) {
        if (request.kind != krt::ModalRequest::Kind::Dialog)
            return krt::id::Ok;
        auto* list = request.widget->findChild<CTableItemList*>(QString::number(CQUORLayerPropertyPage::kList));
        if (selectAll && list) {
            list->selectAll();
            selected = list->selectionModel()->selectedRows().size();
        }
        return krt::id::Cancel;
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowLayerLtypeDlg(&document.Doc(), 0));
    state.counters["selected"] = static_cast<double>(selected);
}

void OpenLayerManager(benchmark::State& state)
{
    RunManager(state, false);
}
BENCHMARK(OpenLayerManager)->Arg(5000)->Unit(benchmark::kMillisecond);

void OpenLayerManagerAndSelectAll(benchmark::State& state)
{
    RunManager(state, true);
}
BENCHMARK(OpenLayerManagerAndSelectAll)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
