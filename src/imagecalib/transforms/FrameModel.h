#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/fits/CalibrationFits.h"
#include "platform/image/CQUORImage.h"

#include <vector>

namespace qor {

// One tick of a map frame: the side it lies on, where it was picked in the image (kNotPicked until then) and the
// coordinate written at it. Sides 0 and 2 carry X values and are lines of constant Y; sides 1 and 3 carry Y values
// and are lines of constant X.
struct TFramePoint
{
    static constexpr double kNotPicked = 1.7e200;

    int side = 0;
    double px = kNotPicked;
    double py = kNotPicked;
    double value = 0.0;

    bool IsPicked() const noexcept { return px < 8.5e199 && py < 8.5e199; }
};

constexpr bool IsFrameSideX(int side) noexcept
{
    return side == 0 || side == 2;
}

// Enough ticks for the frame model: some on each kind of side and four in all; count is how many are picked.
bool HasEnoughFramePoints(const std::vector<TFramePoint>& points, int& count);

// Where the tick at `current` lies in the image, by the frame model (a similarity with one constant per side)
// fitted to the picked ticks; false when they leave it undetermined or the fit is not finite.
bool PredictFramePointLSQ(const std::vector<TFramePoint>& points, int current, krt::geom::PNT_2D& pixel);
// The same by the first two picked ticks of the current tick's side, taken as evenly spaced; false with fewer.
bool PredictFramePointLinear(const std::vector<TFramePoint>& points, int current, krt::geom::PNT_2D& pixel);

// The record of a frame calibration of the n picked ticks: each target takes the tick's value as its known
// coordinate and the other from the frame model; the residuals come from the world-to-pixel parameters.
CQUORImage::TCalibInfo BuildFrameCalibInfo(int n, const double px[], const double py[], const double value[],
                                           const int side[], const krt::TConformalCoefs& coefs,
                                           const krt::TOmographicParams& worldToPixel);

// The residual records and mean of a fit at m control points (targets and pixels), as the record keeps them.
void FillCalibResiduals(CQUORImage::TCalibInfo& info, const krt::TOmographicParams& worldToPixel, int m,
                        const double x[], const double y[], const double px[], const double py[]);

} // namespace qor
