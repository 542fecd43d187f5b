#pragma once

#include "platform/geometry/fits/CalibrationFits.h"
#include "platform/image/ImageTransform.h"

#include <QImage>

#include <cmath>
#include <vector>

namespace imagetest {

// Answers the resampling's questions as a calibration dialog would, and remembers them.
struct Answers final : pix::IOmoTrasfControllWork
{
    double pixelSize = 0.0; // 0: the smallest source pixel
    std::int32_t conversion = pix::RgbToRgb;
    bool acceptFocus = false;
    int focusQuestions = 0;
    double minSize = 0.0, maxSize = 0.0;

    bool AskFocusDistance(double* distance) override
    {
        ++focusQuestions;
        *distance /= 2.0;
        return acceptFocus;
    }
    bool AskNewImageInfo(double minPixelSize, double maxPixelSize, double, double, std::int16_t, double* size,
                         std::int32_t* code) override
    {
        minSize = minPixelSize;
        maxSize = maxPixelSize;
        *size = pixelSize > 0.0 ? pixelSize : minPixelSize;
        *code = conversion;
        return true;
    }
};

// Counts the progress; refuses once the given number of steps is reached (never when negative).
struct Progress final : pix::IProgressWork
{
    int total = 0, done = 0, starts = 0, steps = 0, ends = 0;
    int refuseAt = -1;

    void StartProgress(int steps) override
    {
        ++starts;
        total = steps;
    }
    bool StepProgress(int steps) override
    {
        ++this->steps;
        done += steps;
        return refuseAt < 0 || done < refuseAt;
    }
    void EndProgress() override { ++ends; }
};

// A scanned map sheet: white, with round black marks at known world points, seen through a world-to-pixel mapping.
inline QImage ScanOf(const krt::TOmographicParams& toPixel, int width, int height,
                     const std::vector<krt::geom::PNT_2D>& marks, double radius)
{
    krt::TOmographicParams toWorld;
    krt::OmographicParamsToInvParams(toPixel, toWorld);
    QImage scan(width, height, QImage::Format_RGB888);
    scan.fill(Qt::white);
    for (const auto& mark : marks) {
        double cx, cy;
        krt::OmographicToPixel(toPixel, mark.x, mark.y, cx, cy);
        for (int r = std::max(0, int(cy) - 20); r < std::min(height, int(cy) + 20); ++r)
            for (int c = std::max(0, int(cx) - 20); c < std::min(width, int(cx) + 20); ++c) {
                double x, y;
                krt::OmographicToPixel(toWorld, c, r, x, y);
                if (std::hypot(x - mark.x, y - mark.y) <= radius)
                    scan.setPixelColor(c, r, Qt::black);
            }
    }
    return scan;
}

// The world position of the mark found near a world point in an upright image: the darkness-weighted centre of
// the pixels around it. NaN when nothing dark is there.
inline krt::geom::PNT_2D FindMark(const QImage& image, const pix::TRASF_OMO_INFO& info, krt::geom::PNT_2D near)
{
    const double size = info.v[4];
    const int col = int(std::lround((near.x - info.v[0]) / size)), row = int(std::lround((info.v[3] - near.y) / size));
    double sum = 0.0, sc = 0.0, sr = 0.0;
    for (int r = row - 10; r <= row + 10; ++r)
        for (int c = col - 10; c <= col + 10; ++c) {
            if (r < 0 || c < 0 || r >= image.height() || c >= image.width())
                continue;
            const double dark = 255.0 - qGray(image.pixel(c, r));
            sum += dark;
            sc += dark * c;
            sr += dark * r;
        }
    if (sum <= 0.0)
        return {NAN, NAN};
    return {info.v[0] + sc / sum * size, info.v[3] - sr / sum * size};
}

} // namespace imagetest
