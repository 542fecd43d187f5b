// The command line's history after a long day: every answer, message and echoed command stays in it, so that
// after hours of work it holds hundreds of thousands of lines. A line written costs the same however long the
// history is; switching to another document, or to none (a dialog that reloads the document, a view closed),
// and back must not lay the whole history out again.
#include "platform/kit/String.h"
#include "platform/window/GWnd.h"
#include "prompt/cmdline/CEditCommand.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_command_history";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: a QApplication that outlives main goes after the platform it was made with.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The pane's two edits, the history holding a number of lines as the command line writes them.
class CHistoryPane
{
public:
    explicit CHistoryPane(int lines)
    {
        Application();
        m_pane = std::make_unique<krt::GWnd>();
        m_pane->resize(640, 200);
        m_edit = new CEditCommand(m_pane.get(), 13, false);
        m_history = new CEditCommandHistory(m_pane.get(), *m_edit);
        m_history->setGeometry(0, 0, 640, 180);
        m_pane->show();
        for (int i = 0; i < lines; ++i) {
            if (i > 0)
                m_text += "\r\n";
            m_text += "Specificare punto successivo o [Chiudi/Annulla]: " + std::to_string(i) + ",12.5";
        }
        m_history->SetWholeText(m_text);
        QApplication::processEvents();
    }

    CEditCommandHistory& History() { return *m_history; }
    const krt::String& Text() const { return m_text; }

private:
    std::unique_ptr<krt::GWnd> m_pane;
    CEditCommand* m_edit;           // owned by the pane
    CEditCommandHistory* m_history; // owned by the pane
    krt::String m_text;
};

// The document goes (another, or none, becomes current) and comes back: its history is shown whole again.
void BM_HistoryShownAgain(benchmark::State& state)
{
    CHistoryPane pane(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pane.History().SetWholeText({});
        pane.History().SetWholeText(pane.Text());
        QApplication::processEvents();
    }
    state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HistoryShownAgain)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);

// One line more at the end of a long history.
void BM_HistoryLineWritten(benchmark::State& state)
{
    CHistoryPane pane(static_cast<int>(state.range(0)));
    const krt::String line("\r\nComando: _line");
    for (auto _ : state) {
        pane.History().AppendText(line);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_HistoryLineWritten)->Arg(10'000)->Arg(400'000)->Unit(benchmark::kMicrosecond);

} // namespace
