/*
 * Decides the settings of a first start and answers which OpenGL renderer a process gets. The
 * renderer's name comes from a throwaway context on an off-screen surface, while the question
 * about hardware goes to COpenGLProbe, which is given a program to run.
 */
#include "FirstStart.h"

#include "COpenGLProbe.h"

#include <core/CQuorIniFile.h>
#include <core/CSystemVars.h>
#include <platform/kit/SpecialFolders.h>

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>

#include <filesystem>

namespace host {

bool SettingsFileExists()
{
    std::error_code ignored;
    // The overload with an error code does not throw: a path that cannot be examined counts as a
    // missing file.
    return std::filesystem::exists(krt::GetSpecialFolder(krt::SpecialFolder::Settings) / CQuorIniFile::kFileName,
                                   ignored);
}

void ApplyFirstStartSettings(CSystemVars& settings, bool hardwareOpenGL)
{
    settings.SetEnableMouseWheel(true);
    settings.SetAcceptOSnapNone(true);
    settings.SetAbsoluteDynPnt(false);
    settings.SetUseOpenGL(hardwareOpenGL);
}

bool IsSoftwareRenderer(const QString& renderer)
{
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software", "lavapipe"};
    for (const char* name : kSoftware)
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    // No name means that no context was made, which counts as software.
    return renderer.isEmpty();
}

QString OpenGLRendererName()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    // glGetString needs a current context, so each step must succeed before the name is asked for.
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return {};
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString name = QString::fromLatin1(renderer ? renderer : "");
    context.doneCurrent();
    return name;
}

bool HasHardwareOpenGL(const QString& program, const QStringList& arguments)
{
    return COpenGLProbe(program, arguments).HasHardware();
}

} // namespace host
