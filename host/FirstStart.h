#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class CSystemVars;

// The first start of the program on a machine: no settings file yet. The host then chooses what suits a
// desktop (the wheel zooms, a snap that finds nothing still gives the point, dynamic input shows points
// relative to the last one) and keeps OpenGL only where the machine draws it in hardware. The library's own
// defaults stay as they are for every other host.
namespace host {

// Whether the application's settings file exists; asked before the settings are first read.
bool SettingsFileExists();
void ApplyFirstStartSettings(CSystemVars& settings, bool hardwareOpenGL);
// The environment variable that makes the program only write the name of the OpenGL renderer it gets and end.
inline constexpr char kOpenGLProbeVariable[] = "QUOR_OPENGL_PROBE";
// The name of the OpenGL renderer this process gets; empty without a screen or a driver. Needs the application
// object, and leaves the driver loaded in the process.
QString OpenGLRendererName();
// Whether OpenGL runs in hardware here, as the program (run with the probe variable set and the arguments) says,
// waiting for its answer (see COpenGLProbe). False when the program cannot answer.
bool HasHardwareOpenGL(const QString& program, const QStringList& arguments = {});
// Whether an OpenGL renderer's name is one of the software rasterisers.
bool IsSoftwareRenderer(const QString& renderer);

} // namespace host
