#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// What the command line asks of the program: run on some drawings, or only print its help or version. Read
// before any window exists, so that --help and --version work without a screen.
namespace host {

struct LaunchRequest
{
    enum class Kind
    {
        Run,
        Help,
        Version,
        Error,
    };
    Kind kind = Kind::Run;
    QStringList files; // absolute paths, in the order given
    QString message;   // for Error: what was wrong
};

// arguments without the program's own name. "--" ends the options; Qt's own options (-platform offscreen,
// -display :1, ...) are passed over, QApplication takes them.
LaunchRequest ParseArguments(const QStringList& arguments);

QString HelpText();
QString VersionText();

} // namespace host
