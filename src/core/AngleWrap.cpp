#include "core/AngleWrap.h"

#include <cmath>
#include <numbers>

std::optional<double> WrapAngle(double value, double full, AngleRange range)
{
    if (!std::isfinite(value) || !std::isfinite(full) || !(full > 0))
        return std::nullopt;
    if (value < -full || value > full) {
        // fmod is exact and keeps the sign; a positive whole number of turns stays a full turn when that is shown.
        const double remainder = std::fmod(value, full);
        value = (remainder == 0 && value > 0 && range == AngleRange::Closed) ? full : remainder;
    }
    // At most one step each from here: |value| <= full.
    while (value < 0)
        value += full;
    if (range == AngleRange::HalfOpen) {
        while (value >= full)
            value -= full;
    } else {
        while (value > full)
            value -= full;
    }
    return value == 0 ? 0.0 : value;
}

std::optional<double> WrapRadians(double radians)
{
    return WrapAngle(radians, 2 * std::numbers::pi, AngleRange::HalfOpen);
}

std::optional<double> WrapSlant(double radians)
{
    const std::optional<double> turned = WrapRadians(radians);
    if (!turned)
        return std::nullopt;
    return *turned > std::numbers::pi ? *turned - 2 * std::numbers::pi : *turned;
}
