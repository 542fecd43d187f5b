#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

namespace qor {

class CRasterImage;

// Opens the image files that a drawing file names, for a read that wants their pixels. The name is the one the
// drawing file holds, as it holds it; the opener decides where to look and only ever reads it as an image.
class IImageFileOpener
{
public:
    virtual ~IImageFileOpener() = default;
    // The image with its pixels, or null when no such image file can be read.
    virtual krt::Ref<CRasterImage> Open(const krt::String& file) = 0;
};

} // namespace qor
