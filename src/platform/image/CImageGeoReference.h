#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/AtomicFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pix {

// Where an image's pixels lie on the map: the affine transform from pixel (column, row) to world, at pixel
// centres, as GIS programs keep it in a world file beside the image (six lines A, D, B, E, C, F):
// X = A col + B row + C, Y = D col + E row + F. Rows grow downwards, so E is negative for an upright map.
struct CImageGeoReference
{
    // The only kind written: a pixel grid given by its pixel sizes, two rotation terms and its origin.
    static constexpr int kPixelGrid = 2;

    bool valid = false;
    int kind = kPixelGrid;
    double pixelSizeX = 1.0;  // A
    double pixelSizeY = 1.0;  // -E
    double rotationY = 0.0;   // D
    double rotationX = 0.0;   // B
    krt::geom::PNT_2D origin; // C, F: the centre of the upper-left pixel

    // An upright grid of square pixels whose upper-left pixel centre is at the origin.
    static CImageGeoReference Upright(double pixelSize, const krt::geom::PNT_2D& origin);

    krt::geom::PNT_2D PixelToWorld(double col, double row) const;
};

// The world file that belongs beside an image: ".tif" -> ".tfw", ".png" -> ".pgw", ".jpg" -> ".jgw" (the first and
// last letters of the image's suffix and a "w").
std::filesystem::path WorldFilePath(const std::filesystem::path& image);

// The six lines of a world file, and back. Parsing accepts blank space around each value and refuses anything but
// six finite numbers with a non-degenerate transform, saying which line and why.
std::string FormatWorldFile(const CImageGeoReference& reference);
std::optional<CImageGeoReference> ParseWorldFile(std::string_view text, krt::String* failure = nullptr);

// Reads the world file beside an image; nothing when there is none or it is unusable.
std::optional<CImageGeoReference> ReadWorldFile(const std::filesystem::path& image, krt::String* failure = nullptr);

} // namespace pix
