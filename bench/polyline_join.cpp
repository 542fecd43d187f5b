// Joining a selection of pieces to a polyline: the pieces of a long chain, given in reverse, so that each end is
// found only after every other candidate was looked at. The time per piece must stay flat as the chain grows.
#include "platform/entityops/PolylineJoin.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kEast = 512345.678;
constexpr double kNorth = 5012345.678;

void JoinReversedChain(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    krt::Ref<qor::CData> data = qor::CData::Create("Grafica", nullptr, nullptr, nullptr);
    qor::CObjectFactory& factory = *data->GetObjectFactory();
    std::vector<krt::Ref<qor::CEntLine>> lines;
    std::vector<qor::CEnt*> selection;
    for (int i = count - 1; i >= 0; --i) {
        lines.push_back(factory.Create<qor::CEntLine>());
        lines.back()->SetLine({kEast + 10.0 * (i + 1), kNorth + (i % 2), 0.0},
                              {kEast + 10.0 * (i + 2), kNorth + ((i + 1) % 2), 0.0});
        selection.push_back(lines.back().get());
    }
    for (auto _ : state) {
        state.PauseTiming();
        krt::Ref<qor::CEntPolyline2D> polyline = factory.Create<qor::CEntPolyline2D>();
        polyline->SetCtrlPnts({qor::CVertex2D::Create({kEast, kNorth}), qor::CVertex2D::Create({kEast + 10, kNorth})});
        state.ResumeTiming();
        benchmark::DoNotOptimize(qor::JoinToPolyline(*polyline, selection).segments);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}

} // namespace

BENCHMARK(JoinReversedChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
