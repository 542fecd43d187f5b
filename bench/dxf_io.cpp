// Load and save of survey drawings of 100,000 and 1,000,000 lines at map coordinates.
#include "core/io/FaultMessages.h"
#include "platform/exchange/DxfEntryPoints.h"
#include "platform/kit/AtomicFile.h"
#include "platform/model/core/CoreLife.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/TableFunctions.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

krt::Ref<qor::CData> NewDocument()
{
    // The comma expression runs initCore and yields true, and a static local is initialised once,
    // so the core starts at the first call, ahead of the first document, and later calls skip it.
    static const bool started = (qor::initCore(), true);
    (void)started;
    krt::Ref<qor::CData> data = qor::CData::Create("bench", nullptr, nullptr, nullptr);
    // SurveyDrawing asks for the active drawing under this same 0 and adds its lines there, so the
    // document must have one before it is filled.
    data->GetDrawingManager().AddDrawing(0, "Grafico", true, false, true, false);
    return data;
}

// Lines of a few metres spread at one per 100 square metres, on a handful of layers, as survey drawings are.
krt::Ref<qor::CData> SurveyDrawing(std::int64_t lines)
{
    krt::Ref<qor::CData> data = NewDocument();
    qor::CLayer* layers[] = {data->GetLayer0(), qor::AddNewLayer(*data, "CONFINI"), qor::AddNewLayer(*data, "CURVE"),
                             qor::AddNewLayer(*data, "QUOTE")};
    // The square grows with the count so that the density stays the same: 100,000 lines give a
    // side of about 3,162 m, 1,000,000 give 10,000 m.
    const double side = std::sqrt(static_cast<double>(lines) * 100.0);
    // The fixed seed gives both benchmarks the same drawing for the same number of lines, and the
    // same again at the next run.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> across(0.0, side), step(-5.0, 5.0);
    qor::CEntTable& table = data->GetDrawingManager().GetActiveDrawing(0)->GetEntTable();
    for (std::int64_t i = 0; i < lines; ++i) {
        krt::Ref<qor::CEntLine> line = data->GetObjectFactory()->Create<qor::CEntLine>();
        // The 4 is the length of the layers array, and the two must change together. Neighbouring
        // lines lie on different layers, so the layer changes at each entity.
        line->SetLayer(layers[i % 4]);
        line->SetLtype(data->GetLtypeByLayer());
        const double x = 512000.0 + across(random), y = 4830000.0 + across(random);
        line->SetLine({x, y, 0.0}, {x + step(random), y + step(random), 0.0});
        table.Add(line.get(), false);
    }
    return data;
}

// The count in the name keeps the two sizes apart. Save and load of one size share a path, but the
// load benchmark writes its own file first and so does not depend on the other having run.
std::filesystem::path BenchFile(std::int64_t lines)
{
    return std::filesystem::temp_directory_path() / ("qor_dxf_bench_" + std::to_string(lines) + ".dxf");
}

void Save(const qor::CData& data, const std::filesystem::path& path)
{
    // Gathering the entities is part of each save, and so of the time that BM_SaveDxf measures.
    qor::CEntCollection ents;
    qor::GetEntireEntCollection(data, ents);
    qor::SaveDXF(qor::CFileStdLib(path, qor::CFileStdLib::modeWrite), qor::enumDxfVersion::dxf2018, nullptr, 0, data,
                 {}, ents);
}

void BM_SaveDxf(benchmark::State& state)
{
    krt::Ref<qor::CData> data = SurveyDrawing(state.range(0));
    const std::filesystem::path path = BenchFile(state.range(0));
    for (auto _ : state)
        Save(*data, path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Read after the loop, when the file object of the last Save, a temporary, is already gone.
    // The unit is 10^6 bytes, not 2^20.
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_LoadDxf(benchmark::State& state)
{
    const std::filesystem::path path = BenchFile(state.range(0));
    // The drawing is a temporary whose reference is dropped at the end of this statement, before
    // the first load is timed.
    Save(*SurveyDrawing(state.range(0)), path);
    for (auto _ : state) {
        // Each load needs an empty document, since the reader fills the one it is given; making it
        // stays off the clock.
        state.PauseTiming();
        krt::Ref<qor::CData> data = NewDocument();
        state.ResumeTiming();
        qor::CACADSystemVars vars;
        qor::CFileDXFReaderErrorDesc err;
        qor::CFileReaderMessageLoggerEmpty logger;
        if (!qor::LoadDXF(*data, vars, qor::CFileStdLib(path, qor::CFileStdLib::modeRead), 0, err, logger))
            state.SkipWithError(qor::ReadErrorMessage(err).c_str());
        state.PauseTiming();
        data = nullptr; // the teardown of a million entities is not the reader's time
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}

BENCHMARK(BM_SaveDxf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDxf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
