/*
 * Sorts the command line into a launch request and supplies the Italian help and version texts.
 * ParseArguments makes one pass from left to right, passing over what Qt takes and gathering the
 * rest as files. Help, version and an unknown option end the pass at once, so the first of them
 * decides the result.
 */
#include "Arguments.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace host {

namespace {

// Qt's own options, which QApplication takes; those with a value take the next argument too.
constexpr const char* kQtOptionsWithValue[] = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                               "-display",  "-geometry",           "-style",         "-stylesheet",
                                               "-session",  "-qwindowgeometry",    "-qwindowtitle",  "-qwindowicon"};
constexpr const char* kQtFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

template <std::size_t N>
bool IsOneOf(const QString& argument, const char* const (&names)[N])
{
    // A leading double dash is cut to a single one, so "--platform" matches the table entry
    // "-platform".
    QString name = argument;
    if (name.startsWith(QLatin1String("--")))
        name.remove(0, 1);
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

} // namespace

LaunchRequest ParseArguments(const QStringList& arguments)
{
    LaunchRequest request;
    bool options = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && IsOneOf(argument, kQtOptionsWithValue)) {
            // Steps over the option's value: in "-platform offscreen a.dxf" i goes from 0 to 1
            // here and the loop moves on to 2, the file. As the last argument, the option simply
            // ends the loop.
            ++i;
        } else if (options && IsOneOf(argument, kQtFlags)) {
            continue;
        } else if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            return {LaunchRequest::Kind::Help, {}, {}};
        } else if (options && (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            return {LaunchRequest::Kind::Version, {}, {}};
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // A lone "-" is too short for this branch and is taken as a file name.
            return {LaunchRequest::Kind::Error, {}, QStringLiteral("opzione sconosciuta: %1").arg(argument)};
        } else if (!argument.isEmpty()) {
            // Relative names are resolved against the current directory and cleaned, because
            // CMainFrame::OpenFile recognises an open drawing by comparing path strings.
            request.files << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
        }
    }
    return request;
}

QString HelpText()
{
    return QStringLiteral("Uso: quor [OPZIONI] [FILE.dxf ...]\n"
                          "Apre i disegni indicati, ciascuno in una scheda; un nome che non esiste ancora\n"
                          "inizia un disegno nuovo che sarà salvato con quel nome.\n"
                          "\n"
                          "  -h, --help      mostra questo aiuto ed esce\n"
                          "  -v, --version   mostra la versione ed esce\n");
}

QString VersionText()
{
    return QStringLiteral("quor " QUOR_VERSION "\n");
}

} // namespace host
