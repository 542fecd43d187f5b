#pragma once

#include "platform/exchange/FileReaderInterfaces.h"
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

// Why a drawing file was refused, without its line: "byte N: " before it for a binary file.
krt::String ReadFaultReason(const DrawingReadFault& fault);
// The reason of a failed read: the fault worded, or the reason given in words.
krt::String ReadErrorReason(const CFileReaderErrorDesc& errorDesc);
// "riga N: reason", or the reason alone when the failure concerns the whole file.
krt::String ReadErrorMessage(const CFileReaderErrorDesc& errorDesc);

} // namespace qor
