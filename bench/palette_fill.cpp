// The property palette over a selection of 100,000 lines at map coordinates: the palette takes the selection,
// makes one extractor per line, keeps the rows they share and merges their values (the first difference of a
// row stops its reading); the target is 0.3 s. Picking lines one by one extends what is shown, so each pick
// costs the same whatever the number already selected.
#include "core/CQUOR.h"
#include "core/CQUORMetaClass.h"
#include "core/IEventNotify.h"
#include "core/api/PickZoomSelect.h"
#include "palette/window/CDlgPropertyEx.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr double kEast = 2500000.0;
constexpr double kNorth = 5000000.0;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_palette_fill";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(argc, argv);
    return application;
}

// A document of lines, one every 10 metres, and the palette bound to it.
class CLinesDocument
{
public:
    explicit CLinesDocument(int count, bool withPalette = true)
    {
        Application();
        m_quor.reset(CreateQUOR(&m_undo, &m_sink, nullptr, nullptr, nullptr, false));
        qor::CData& data = *m_quor->GetData();
        data.GetDrawingManager().AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        qor::CDrawing* drawing = data.GetDrawingManager().AddDrawing(0, "Linee", true, false, false, true);
        for (int i = 0; i < count; ++i) {
            krt::Ref<qor::CEntLine> line = data.GetObjectFactory()->Create<qor::CEntLine>();
            line->SetLayer(data.GetLayer0());
            line->SetLtype(data.GetLtypeByLayer());
            const krt::geom::PNT_3D start(kEast + (i % 300) * 10.0, kNorth + (i / 300) * 10.0, 0.0);
            line->SetLine(start, start + krt::geom::VECTOR_3D(7.0, 4.0, 0.0));
            drawing->GetEntTable().Add(line.get(), false);
            m_lines.Add(line.get());
        }
        if (!withPalette)
            return;
        m_palette = std::make_unique<CDlgPropertyEx>();
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(m_quor.get(), true, false);
        m_palette->show();
    }
    ~CLinesDocument()
    {
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(m_quor.get(), false, true);
        m_palette.reset();
        m_undo.FreeUndoList();
        m_quor.reset();
    }

    CQUOR& Quor() { return *m_quor; }
    qor::CEntCollection& Lines() { return m_lines; }
    CDlgPropertyEx& Palette() { return *m_palette; }

private:
    krt::CChangeTransactionManager m_undo;
    IEventNotify m_sink;
    std::unique_ptr<CQUOR> m_quor;
    qor::CEntCollection m_lines;
    std::unique_ptr<CDlgPropertyEx> m_palette;
};

void BM_PaletteFillsFromSelection(benchmark::State& state)
{
    CLinesDocument document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NtfySelectedEnt(document.Quor(), document.Lines());
        state.PauseTiming();
        state.counters["extractors"] = static_cast<double>(document.Palette().GetNoExtractors());
        NtfyDeselectAll(document.Quor());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaletteFillsFromSelection)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same selection without a palette: what the selection itself costs.
void BM_SelectionWithoutPalette(benchmark::State& state)
{
    CLinesDocument document(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        NtfySelectedEnt(document.Quor(), document.Lines());
        state.PauseTiming();
        NtfyDeselectAll(document.Quor());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectionWithoutPalette)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One pick among an already selected set of the given size.
void BM_PaletteOnePickMore(benchmark::State& state)
{
    const int selected = static_cast<int>(state.range(0));
    CLinesDocument document(selected + 1000);
    std::vector<qor::CEnt*> lines = document.Lines().Snapshot();
    qor::CEntCollection first;
    for (int i = 0; i < selected; ++i)
        first.Add(lines[static_cast<std::size_t>(i)]);
    NtfySelectedEnt(document.Quor(), first);
    std::size_t next = static_cast<std::size_t>(selected);
    for (auto _ : state) {
        if (next == lines.size()) {
            state.PauseTiming();
            NtfyDeselectAll(document.Quor());
            NtfySelectedEnt(document.Quor(), first);
            next = static_cast<std::size_t>(selected);
            state.ResumeTiming();
        }
        NtfySelectedEnt(document.Quor(), lines[next++]);
    }
}
BENCHMARK(BM_PaletteOnePickMore)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
