#pragma once

#include <QtCore/QString>

class CSystemVars;

// The first start of the program on a machine: no settings file yet. The host then chooses what suits a
// desktop (the wheel zooms, a snap that finds nothing still gives the point, dynamic input shows points
// relative to the last one) and keeps OpenGL only where the machine draws it in hardware. The library's own
// defaults stay as they are for every other host.
namespace host {

// Whether the application's settings file exists; asked before the settings are first read.
bool SettingsFileExists();
void ApplyFirstStartSettings(CSystemVars& settings, bool hardwareOpenGL);
// Whether OpenGL runs in hardware here; needs the application object (false without a screen or a driver).
bool HasHardwareOpenGL();
// Whether an OpenGL renderer's name is one of the software rasterisers.
bool IsSoftwareRenderer(const QString& renderer);

} // namespace host
