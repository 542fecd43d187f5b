// Purge over 10,000 unused layers: listing them in the dialog's tree, and removing them all in one action.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "dialogs/purge/CDlgPurge.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/ModalSeam.h"

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Times two things over a document full of unused layers: opening the purge dialog, and purging
// through its list without the dialog. The struct holds the document with the undo manager and
// event sink it was created with, and takes them down in order. Both benchmarks create the
// application before any document.
struct Document
{
    explicit Document(int layers)
    {
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        for (int i = 0; i < layers; ++i)
            qor::AddNewLayer(*quor->GetData(), krt::krt_sprintf("PIANO_%d", i));
    }
    ~Document()
    {
        transactions.FreeUndoList();
        quor.reset();
    }
    // Declared ahead of quor, which is created with pointers to this and to sink, so that both
    // outlive it.
    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    std::unique_ptr<CQUOR> quor;
};

QApplication& Application()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are static
    // too.
    static int argc = 1;
    static char name[] = "bench_purge";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The settings the documents write go to a folder of their own.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "bench_purge_list";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    static QApplication application(argc, argv);
    return application;
}

void OpenOverUnusedLayers(benchmark::State& state)
{
    Application();
    Document document(static_cast<int>(state.range(0)));
    // The handler answers Ok to each modal request it receives, in place of a user.
    krt::ModalSeam::Scope seam([](krt::ModalRequest&) { return krt::id::Ok; });
    for (auto _ : state) {
        CDlgPurge dialog(*document.quor, nullptr);
        dialog.doModal();
        benchmark::DoNotOptimize(dialog.List().Total());
    }
}
BENCHMARK(OpenOverUnusedLayers)->Arg(10000)->Unit(benchmark::kMillisecond);

void PurgeAllUnusedLayers(benchmark::State& state)
{
    Application();
    for (auto _ : state) {
        // A purge uses up the layers, so each iteration needs a fresh document, built with the
        // timer stopped.
        state.PauseTiming();
        Document document(static_cast<int>(state.range(0)));
        CPurgeList list(*document.quor);
        state.ResumeTiming();
        list.Refill();
        list.BeginAction(false, true, {});
        list.PurgeAll();
        // The caller owns what EndAction returns.
        delete list.EndAction();
    }
}
BENCHMARK(PurgeAllUnusedLayers)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
