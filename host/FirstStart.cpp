#include "FirstStart.h"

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
    return renderer.isEmpty();
}

bool HasHardwareOpenGL()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return false;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const bool hardware = !IsSoftwareRenderer(QString::fromLatin1(renderer ? renderer : ""));
    context.doneCurrent();
    return hardware;
}

} // namespace host
