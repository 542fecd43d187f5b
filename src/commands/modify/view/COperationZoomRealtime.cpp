#include "commands/modify/view/COperationZoomRealtime.h"

#include <algorithm>

namespace {

constexpr double kUpward = 3.0;
constexpr double kDownward = 0.75;
constexpr double kMinScale = 0.25;
constexpr double kMaxScale = 4.0;

} // namespace

TZoomDragFactors ZoomDragFactors(int y0, int screenHeight) noexcept
{
    // A start on the top row, or on a monitor below the screen's height, would divide by zero or less.
    return {kUpward / std::max(y0, 1), kDownward / std::max(screenHeight - y0, 1)};
}

double ZoomDragScale(const TZoomDragFactors& factors, int y0, int y) noexcept
{
    const double factor = y < y0 ? factors.upward : factors.downward;
    return std::clamp(1.0 - (y - y0) * factor, kMinScale, kMaxScale);
}
