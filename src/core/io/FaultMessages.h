#pragma once

#include "platform/exchange/hatch/UserHatchPatterns.h"
#include "platform/exchange/linetypes/CLtypeLoader.h"
#include "platform/exchange/templates/LayerTemplate.h"
#include "platform/image/CDibImage.h"
#include "platform/kit/String.h"

namespace qor {

// The user's words for what the readers and writers below the engine hand up, from the string table. Each
// message names the file, and the line and definition where the fault has them.

// Why a linetype definition was refused, alone (an unknown code reads as a bad alignment).
krt::String LtypeErrorText(LtypeLoadError code);
krt::String FaultMessage(const LtypeFault& fault);
krt::String FaultMessage(const LayerTemplateFault& fault);
krt::String FaultMessage(const UserHatchFault& fault);
// An image file that could not be read, or written.
krt::String ImageLoadMessage(const pix::ImageFault& fault);
krt::String ImageSaveMessage(const pix::ImageFault& fault);
// A file that could not be written, with the system's reason.
krt::String FileSaveMessage(const krt::String& path, const krt::String& reason);

} // namespace qor
