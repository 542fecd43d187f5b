// quor: the desktop program of the drawing library. Start-up and shut-down follow the library's order: the
// settings are read when the first document is made and written after every document and the library itself
// are gone.
#include "Arguments.h"
#include "CMainFrame.h"
#include "CommandTable.h"
#include "FirstStart.h"

#include <core/CSystemVars.h>
#include <core/api/QuorModule.h>
#include <platform/kit/ISingleton.h>
#include <platform/window/MessageBox.h>

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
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
        if (firstStart)
            host::ApplyFirstStartSettings(CSystemVars::GetInstance(), host::HasHardwareOpenGL());
        host::RegisterTypedCommands();

        {
            host::CMainFrame frame;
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
