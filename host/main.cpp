// quor: the desktop program of the drawing library. Start-up and shut-down follow the library's order: the
// settings are read when the first document is made and written after every document and the library itself
// are gone.
#include "Arguments.h"
#include "CMainFrame.h"
#include "COpenGLProbe.h"
#include "CommandTable.h"
#include "FirstStart.h"

#include <core/CSystemVars.h>
#include <core/api/QuorModule.h>
#include <platform/kit/ISingleton.h>
#include <platform/window/MessageBox.h>

#include <QtCore/QSocketNotifier>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A request to end (SIGTERM, SIGINT, SIGHUP) reaches the event loop through a pipe, so that the program ends as
// from its menu and the settings are written on the way out.
int g_endPipe[2] = {-1, -1};

void OnEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_endPipe[1], &byte, 1);
}

std::unique_ptr<QSocketNotifier> WatchEndSignals()
{
    if (pipe(g_endPipe) != 0)
        return {};
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    auto notifier = std::make_unique<QSocketNotifier>(g_endPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_endPipe[0], &byte, 1);
        QApplication::quit();
    });
    return notifier;
}

// A large drawing is read and built on several threads that allocate millions of small objects: the allocator
// grows its heaps in steps of this size rather than of 128 kB, so that the threads do not queue for the address
// space at every step. Setting it also keeps the allocator's threshold for mapping large blocks apart fixed, so
// that the reader's large buffers go back to the system when freed and do not raise the peak.
void TuneAllocator()
{
#ifdef __GLIBC__
    constexpr int kHeapStep = 16 << 20;
    mallopt(M_TOP_PAD, kHeapStep);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    // Asked by a first start whether OpenGL runs in hardware: the driver is loaded here, not in the host.
    if (qEnvironmentVariableIsSet(host::kOpenGLProbeVariable)) {
        const QGuiApplication application(argc, argv);
        std::fputs(host::OpenGLRendererName().toUtf8().constData(), stdout);
        return 0;
    }
    TuneAllocator();
    Q_INIT_RESOURCE(icons);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const host::LaunchRequest request = host::ParseArguments(arguments);
    switch (request.kind) {
    case host::LaunchRequest::Kind::Help:
        std::fputs(host::HelpText().toLocal8Bit().constData(), stdout);
        return 0;
    case host::LaunchRequest::Kind::Version:
        std::fputs(host::VersionText().toLocal8Bit().constData(), stdout);
        return 0;
    case host::LaunchRequest::Kind::Error:
        std::fprintf(stderr, "quor: %s\n%s", request.message.toLocal8Bit().constData(),
                     host::HelpText().toLocal8Bit().constData());
        return 2;
    case host::LaunchRequest::Kind::Run:
        break;
    }

    const bool firstStart = !host::SettingsFileExists();
    int result = 0;
    {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("quor"));
        QApplication::setApplicationVersion(QStringLiteral(QUOR_VERSION));
        krt::InstallQtItalianTranslations();
        // A first start asks whether OpenGL runs in hardware while it reads its drawings; until the answer the
        // setting stays off, and no view is made before it.
        std::unique_ptr<host::COpenGLProbe> probe;
        if (firstStart) {
            host::ApplyFirstStartSettings(CSystemVars::GetInstance(), false);
            probe = std::make_unique<host::COpenGLProbe>(QCoreApplication::applicationFilePath());
        }
        host::RegisterTypedCommands();
        const std::unique_ptr<QSocketNotifier> endSignals = WatchEndSignals();

        {
            host::CMainFrame frame;
            if (probe)
                frame.BeforeFirstView([&probe] {
                    CSystemVars::GetInstance().SetUseOpenGL(probe->HasHardware());
                    probe.reset();
                });
            frame.OpenAtStart(request.files);
            // Without a window manager nothing maximizes the window: it takes the screen's work area itself.
            frame.setGeometry(frame.screen()->availableGeometry());
            frame.showMaximized();
            result = QApplication::exec();
        }
        // Every view and document is gone with the window; then the library, then the settings, which are
        // written as they go.
        freeQUOR();
        krt::ISingleton::DestroyAll();
    }
    return result;
}
