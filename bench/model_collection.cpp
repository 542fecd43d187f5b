// A selection of map size that lost a few members, read by index as commands do: each read must cost the
// same, whatever the size.
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void IndexAfterRemovals(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    krt::Ref<qor::CData> data = qor::CData::Create("Grafica", nullptr, nullptr, nullptr);
    qor::CObjectFactory& factory = *data->GetObjectFactory();
    // Holds a reference to each line, so that those taken out of the selection stay alive and can
    // be added again.
    std::vector<krt::Ref<qor::CEntLine>> lines;
    qor::CEntCollection selection;
    for (std::uint32_t i = 0; i < count; ++i) {
        lines.push_back(factory.Create<qor::CEntLine>());
        selection.Add(lines.back().get());
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Two separate places inside the selection: for 10,000 members, numbers 5,000 and 3,333 of
        // the lines.
        selection.Remove(lines[count / 2].get());
        selection.Remove(lines[count / 3].get());
        state.ResumeTiming();
        // The bound is asked for at each step, and is count - 2 while the two lines are out.
        for (std::uint32_t i = 0; i < selection.GetNoElems(); ++i)
            benchmark::DoNotOptimize(selection.GetObjectNo(i));
        state.PauseTiming();
        // Putting both back restores the full membership, so that each iteration removes from a
        // selection of the same size.
        selection.Add(lines[count / 2].get());
        selection.Add(lines[count / 3].get());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}

} // namespace

BENCHMARK(IndexAfterRemovals)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
