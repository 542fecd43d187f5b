#pragma once

#include "platform/geometry/fits/CalibrationFits.h"
#include "platform/image/CDibImage.h"

#include <cstdint>

namespace pix {

// Told how a long resampling advances; it runs on the calling thread. StepProgress answers false to refuse the
// work: the resampling then stops and gives no image.
class IProgressWork
{
public:
    virtual void StartProgress(int steps) = 0;
    virtual bool StepProgress(int steps) = 0;
    virtual void EndProgress() = 0;

protected:
    ~IProgressWork() = default;
};

// The questions a resampling asks about the new image.
class IOmoTrasfControllWork
{
public:
    // The mapping's vanishing line crosses the image: answers true to go on, keeping the part of the image within
    // *distance (world units) of the image's centre; distance holds the largest sensible value on entry.
    virtual bool AskFocusDistance(double* distance) = 0;
    // The pixel size of the new image and the conversion code (see enumConversion), from the smallest and largest
    // source pixel in world units, the new image's two extents and the source depth. False refuses the work.
    virtual bool AskNewImageInfo(double minPixelSize, double maxPixelSize, double extentX, double extentY,
                                 std::int16_t bitsPerPixel, double* pixelSize, std::int32_t* conversion) = 0;

protected:
    ~IOmoTrasfControllWork() = default;
};

// How the new image's pixels are made. The first five keep the source depth and take the nearest source pixel;
// the others interpolate bilinearly, raising the depth where the source's colours cannot hold the blend.
enum enumConversion : std::int32_t
{
    KeepMono = 1,       // 1 bit
    KeepSixteen = 2,    // 4 bits
    KeepPalette = 3,    // 8 bits
    KeepRgb = 4,        // 24 bits
    KeepRgba = 5,       // 32 bits
    MonoToSixteen = 11, // 1 bit -> 16 grey levels between the two colours
    PaletteToRgb = 12,  // 8 bits -> 24 bits
    RgbToRgb = 13,      // 24 bits
    RgbaToRgba = 14,    // 32 bits
};

// What a resampling tells of the new image: [0], [1] the world x, y of its lower-left pixel centre, [2] the x of
// its right column, [3] the y of its upper row, [4] the pixel size in world units.
struct TRASF_OMO_INFO
{
    double v[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
};

// Resamples the whole image through world-to-pixel projective parameters into an upright image of square pixels.
// Null when the parameters cannot be inverted, a question is refused, the work is refused through the progress, or
// the result cannot be allocated (the reason then goes to *failure).
krt::Ref<CDibImage> image_transform_omo_pti_sparsi(const CDibImage& source, const krt::TOmographicParams& params,
                                                   TRASF_OMO_INFO& info, IProgressWork* progress,
                                                   IOmoTrasfControllWork* control, krt::String* failure = nullptr);

// Resamples a grid of count1 x count2 squares, each by the bilinear map of its four clicked corners. Cell (i, j) is
// at index i * count2 + j; its four corners are node (i, j), (i, j + 1), (i + 1, j), (i + 1, j + 1): pixel
// positions in pixelX/pixelY and world positions in worldX/worldY, four values a cell. The new image covers the
// grid from (start1, start2) by count1 intervals step1 and count2 intervals step2.
krt::Ref<CDibImage> image_transform_omo_griglia(const CDibImage& source, int count1, int count2, double start1,
                                                double start2, double step1, double step2, const std::int32_t* pixelX,
                                                const std::int32_t* pixelY, const double* worldX, const double* worldY,
                                                TRASF_OMO_INFO& info, IProgressWork* progress,
                                                IOmoTrasfControllWork* control, krt::String* failure = nullptr);

} // namespace pix
