#pragma once

#include "platform/kit/String.h"

#include <optional>

class QFileDialog;
class QWidget;

namespace krt {

// The system's file dialogs, through the modal seam. `filter` is a description with its pattern
// ("Template piani (*.lyt)"); `proposed` the folder or file to start from. Nothing when cancelled.
// Open asks for an existing file; Save asks before replacing one and needs an existing folder. An empty title
// leaves the system's own.
std::optional<String> GetOpenFileName(QWidget* parent, const String& filter, const String& defaultSuffix,
                                      const String& proposed = {});
std::optional<String> GetSaveFileName(QWidget* parent, const String& filter, const String& defaultSuffix,
                                      const String& proposed = {}, const String& title = {});

// Sizes a file dialog made by the program so that its columns show whole: wide enough for the name, size, type and
// date side by side, the last three as wide as what they hold and the name taking the rest.
void FitFileDialog(QFileDialog& dialog);

} // namespace krt
