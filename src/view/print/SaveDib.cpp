/*
 * Converts Qt images to 24-bit RGB, either to write them to a file through the platform image
 * class or to hand back a thumbnail of exactly 32 by 32 pixels.
 */
#include "platform/image/CDibImage.h"
#include "view/print/OffscreenImages.h"

namespace {
// The side of a block preview thumbnail, in pixels.
constexpr int kThumbnailSide = 32;
} // namespace

bool SaveDib(const krt::String& path, const QImage& dib)
{
    if (dib.isNull() || path.IsEmpty())
        return false;
    const krt::Ref<pix::CDibImage> image = pix::CDibImage::Create(dib.convertToFormat(QImage::Format_RGB888));
    return image && image->SaveImageFile(std::filesystem::path(path.str()), pix::CImageGeoReference{});
}

void CopyBlockThumbnail(const QImage& dib, QImage& out)
{
    // Cleared first, so an image of another size leaves the caller with a null image.
    out = QImage();
    if (dib.width() != kThumbnailSide || dib.height() != kThumbnailSide)
        return;
    out = dib.convertToFormat(QImage::Format_RGB888).copy();
}
