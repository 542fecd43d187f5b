// A selection and its deselection among a million short lines, zoomed in: each draws again only the part of the
// picture the line covers. A path whose linetype sets texts beside it, anywhere in the drawing, may reach into the
// part from outside it: its list keeps such paths, and the inserts whose blocks hold one, apart for the part to
// look at. The second argument adds one far off: 1 a path, 2 an insert of a block holding it.
#include "BenchDocument.h"
#include "core/api/EntityCreation.h"
#include "platform/geometry/Line.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using bench::kEasting;
using bench::kNorthing;
constexpr double kSide = 10'000.0;

void SelectionDrawnInPart(benchmark::State& state)
{
    bench::CViewDocument document;
    qor::CData& data = *document.Doc().GetData();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0.0, kSide), step(-5.0, 5.0);
    for (int i = 0; i < state.range(0); ++i) {
        const krt::geom::PNT_3D a{kEasting + at(random), kNorthing + at(random), 0.0};
        const krt::Ref<qor::CEntLine> line =
            CreateEntLine(document.Doc(), {a, {a.x + step(random), a.y + step(random), 0.0}});
        document.Drawing().GetEntTable().Add(line.get(), false);
    }
    // The line picked, in the middle of the window shown.
    const krt::geom::PNT_3D middle{kEasting + kSide / 2, kNorthing + kSide / 2, 0.0};
    const krt::Ref<qor::CEntLine> picked = CreateEntLine(document.Doc(), {middle, {middle.x + 3, middle.y + 2, 0.0}});
    document.Drawing().GetEntTable().Add(picked.get(), false);
    krt::Ref<qor::CLtype> lettered;
    if (state.range(1) != 0) {
        qor::CLtypeComplexDashSeq seq;
        seq.AddDashDouble(4);
        seq.AddDashText(qor::TEXT_3D(qor::CTextContext("H", 2.0), data.GetDataTables().GetStyleStandard(), {}));
        seq.AddDashDouble(-6);
        lettered = qor::CLtype::Create("TRATTI_H", {}, seq);
        data.GetDataTables().GetLtypeTable().Add(lettered.get());
        const krt::Ref<qor::CEntLine> far =
            CreateEntLine(document.Doc(), {{kEasting, kNorthing, 0}, {kEasting + 30, kNorthing, 0}});
        far->SetLtype(lettered.get());
        if (state.range(1) == 1) {
            document.Drawing().GetEntTable().Add(far.get(), false);
        } else {
            const krt::Ref<qor::CBlock> block = qor::CBlock::Create("Lettere", {kEasting, kNorthing, 0});
            qor::GetMainBlockTable(data)->Add(block.get());
            far->SetLayer(data.GetLayer0());
            block->GetEntTable().Add(far.get());
            krt::Ref<qor::CEntInsert> insert = data.GetObjectFactory()->Create<qor::CEntInsert>();
            insert->SetLayer(data.GetLayer0());
            insert->SetLtype(data.GetLtypeByLayer());
            qor::TInsertPlacement placement;
            placement.insertPnt = {kEasting, kNorthing, 0};
            insert->SetInsert(block.get(), placement);
            document.Drawing().GetEntTable().Add(insert.get(), false);
        }
    }
    document.OpenView();
    document.ShowSquare(kEasting, kNorthing, kSide);
    document.ShowSquare(middle.x - kSide / 200, middle.y - kSide / 200, kSide / 100);
    CQUORView& view = document.View();
    const auto paint = [&] {
        do
            view.UpdateWindow();
        while (view.GetViewDrawMgr()->IsDrawInterrupted());
    };
    for (auto _ : state) {
        NtfySelectedEnt(document.Doc(), picked.get());
        paint();
        NtfyDeselectedEnt(document.Doc(), picked.get());
        paint();
    }
}
BENCHMARK(SelectionDrawnInPart)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
