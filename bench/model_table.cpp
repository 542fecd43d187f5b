// A million lines added to a drawing's entity table and removed in random order: time and memory per line.
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntLine.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Fills an entity table with lines, then empties it in shuffled order, timing both together. The
// helper totals the heap bytes in use, adding the blocks malloc maps separately because the arena
// figure leaves them out. The benchmark reads it before and after the fill. Each iteration removes
// the lines it added, so one drawing serves them all.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void AddAndRemoveLines(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    krt::Ref<qor::CData> data = qor::CData::Create("Grafica", nullptr, nullptr, nullptr);
    qor::CDrawing* drawing = data->GetDrawingManager().AddDrawing(0, "Strato", true, false, true, false);
    qor::CEntTable& table = drawing->GetEntTable();
    qor::CObjectFactory& factory = *data->GetObjectFactory();
    // The fixed seed repeats the same sequence of shuffles from run to run, while successive
    // iterations continue it.
    std::mt19937_64 random(42);
    double bytesPerLine = 0.0;
    for (auto _ : state) {
        std::vector<qor::CEntLine*> lines;
        lines.reserve(count);
        const std::size_t before = HeapInUse();
        {
            krt::CEventBracket bracket(data->GetSourceEvent());
            for (std::size_t i = 0; i < count; ++i) {
                krt::Ref<qor::CEntLine> line = factory.Create<qor::CEntLine>();
                line->SetLayer(data->GetLayer0());
                line->SetLine({double(i), 5'000'000.0, 0.0}, {double(i) + 1.0, 5'000'001.0, 0.0});
                table.Add(line.get(), false);
                // Only a bare pointer is kept and the local reference ends with this turn, so the
                // table must keep the line alive until its removal.
                lines.push_back(line.get());
            }
        }
        // The lines' own vector is the benchmark's, not the table's.
        bytesPerLine = double(HeapInUse() - before - lines.capacity() * sizeof(void*)) / double(count);
        std::shuffle(lines.begin(), lines.end(), random);
        for (qor::CEntLine* line : lines)
            table.Remove(line, false, false);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["bytes_per_line"] = bytesPerLine;
    // Count times iterations over CPU time, inverted, gives seconds per line: 0.5 s for 1,000,000
    // lines is 5e-7, printed as 500n.
    state.counters["ns_per_line"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(AddAndRemoveLines)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
