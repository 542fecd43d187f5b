/*
 * Times the two spatial searches behind picking and snapping: an index of boxes and the tree of a
 * point cloud, each holding a million items at map coordinates. The index is measured twice, once
 * for its bulk load and once for small queries against an index built beforehand. The cloud is
 * filled, its tree computed, and then it is asked for the points inside a small square given as
 * four planes, which it reports through a listener. Seeds are fixed, so runs can be compared.
 */
#include "platform/geometry/PntCld.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/SpatialIndex.h"
#include "platform/kit/Ref.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using krt::geom::PNT_3D;
using krt::geom::RECT_2D;

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;

// A million short segments' boxes spread over 10 km, as a large survey drawing has.
std::vector<krt::geom::CSpatialIndex<std::uint32_t>::Entry> DrawingBoxes(std::size_t count)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> pos(0, 10'000), len(0, 20);
    std::vector<krt::geom::CSpatialIndex<std::uint32_t>::Entry> boxes;
    boxes.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double x = kEasting + pos(rng), y = kNorthing + pos(rng);
        boxes.push_back({RECT_2D(x, y, x + len(rng), y + len(rng)), i});
    }
    return boxes;
}

void BM_SpatialIndexBulkLoad(benchmark::State& state)
{
    const auto boxes = DrawingBoxes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The index is built by its constructor and destroyed at the end of the iteration, so the
        // time covers both.
        krt::geom::CSpatialIndex<std::uint32_t> index(boxes);
        benchmark::DoNotOptimize(index.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpatialIndexBulkLoad)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A pick: the boxes under a small aperture.
void BM_SpatialIndexPick(benchmark::State& state)
{
    const krt::geom::CSpatialIndex<std::uint32_t> index(DrawingBoxes(1'000'000));
    // A different seed from that of DrawingBoxes: with the same one the first pick would fall
    // exactly on the first box's corner.
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> pos(0, 10'000);
    for (auto _ : state) {
        const double x = kEasting + pos(rng), y = kNorthing + pos(rng);
        // Boxes average 10 m a side at one per 100 square metres, so a pick finds about one.
        benchmark::DoNotOptimize(index.Query(RECT_2D(x, y, x + 0.5, y + 0.5)));
    }
}
BENCHMARK(BM_SpatialIndexPick)->Unit(benchmark::kMicrosecond);

class CountListener : public krt::IPntCldListener
{
public:
    void OnPnts(int count, const krt::CCldCadPnt*) override { total += count; }
    long total = 0;
};

// The snap's query: the points near the cursor out of a million, at a level of detail.
void BM_PntCldLodClip(benchmark::State& state)
{
    auto cloud = krt::MakeRef<krt::CPntCld>(PNT_3D{kEasting, kNorthing, 0});
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(0, 1000);
    for (int i = 0; i < 1'000'000; ++i)
        cloud->AddPnt({kEasting + pos(rng), kNorthing + pos(rng), pos(rng) / 100});
    // Computed once, after the last point is in and before the first query, outside the timed
    // loop.
    cloud->ComputeTree();
    const krt::geom::CProjSys top;
    for (auto _ : state) {
        const double x = kEasting + pos(rng), y = kNorthing + pos(rng);
        const PNT_3D corners[4] = {{x, y, 0}, {x, y + 2, 0}, {x + 2, y + 2, 0}, {x + 2, y, 0}};
        krt::geom::PLANE_3D planes[4];
        krt::geom::CalcRectPlanes(top, corners, planes);
        // A new listener for each query, so that its total counts the points of that query alone.
        CountListener listener;
        cloud->GetPnts_LodClip(listener, 0.05, {planes, planes + 4}, 100);
        benchmark::DoNotOptimize(listener.total);
    }
}
BENCHMARK(BM_PntCldLodClip)->Unit(benchmark::kMicrosecond);

} // namespace
