/*
 * Makes an image on the heap and hands its first reference to the caller.
 */
#include "platform/model/data/CRasterImage.h"

namespace qor {

krt::Ref<CRasterImage> CRasterImage::Create(const krt::String& file, std::uint32_t width, std::uint32_t height)
{
    return krt::Ref<CRasterImage>::Adopt(new CRasterImage(file, width, height));
}

} // namespace qor
