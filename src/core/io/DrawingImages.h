#pragma once

#include "platform/exchange/IImageFileOpener.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <filesystem>

class CQUOR;
class CQUORImage;

namespace qor {
class CDrawing;
class CEntImage;
} // namespace qor

// Opens the images a drawing file names: an absolute name as it stands, a relative one from the drawing
// file's folder, and failing both the bare file name in that folder (a drawing moved with its images). Only
// regular files are opened, and only as images. The image keeps the name the drawing file gave it.
class CDrawingImageOpener final : public qor::IImageFileOpener
{
public:
    explicit CDrawingImageOpener(std::filesystem::path drawingFolder, bool multiResolution);
    krt::Ref<qor::CRasterImage> Open(const krt::String& file) override;

private:
    std::filesystem::path m_folder;
    bool m_multiResolution;
};

// Puts an image file in the drawing as an image entity on the current layer, beneath what the drawing holds and
// placed by its world file (pixel size 1 at the origin without one), and in the drawing's images as the
// current one: one undo step takes both back. Null, with the reason, when the file cannot be read as an image.
qor::CEntImage* InsertImageFile(CQUOR& cad, qor::CDrawing& drawing, const std::filesystem::path& file,
                                krt::String& failure);

// After a calibration moved the image itself: every image entity that places it takes the image's own
// placement.
void PlaceImageEntitiesLikeImage(CQUOR& cad, CQUORImage& image);

// After a calibration made a new image of an old one: the new one takes the old one's place in its drawing,
// as the current image and in every image entity that placed the old one, which now lies where the new one's
// own placement puts it.
void ReplaceDrawingImage(CQUOR& cad, CQUORImage& oldImage, CQUORImage& newImage);
