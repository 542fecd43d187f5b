#pragma once

#include <optional>

// The one routine that brings an angle into its turn. Every angle that is typed, read from a file or converted
// passes through it, so no value can loop for ever and no caller needs its own wrapping.

// [0, full): a rotation in radians, where a whole turn is no turn. [0, full]: a value in user units, where a
// positive whole turn is shown as the full circle (360, not 0).
enum class AngleRange
{
    HalfOpen,
    Closed
};

// The value wrapped by whole turns of `full`; nothing when the value is not finite (or the turn is not a finite
// positive number). Many turns are taken off by one exact remainder, then at most a step of a turn is added or
// taken; an exact positive multiple gives full in [0, full] and 0 in [0, full), and the result is never -0.
std::optional<double> WrapAngle(double value, double full, AngleRange range);

// The value in radians wrapped into [0, 2 pi); nothing when it is not finite.
std::optional<double> WrapRadians(double radians);

// A slant (an oblique angle) in radians, either way from upright: (-pi, pi], since above half a turn it leans the
// other way; nothing when it is not finite.
std::optional<double> WrapSlant(double radians);
