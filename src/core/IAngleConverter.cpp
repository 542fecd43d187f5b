#include "core/IAngleConverter.h"

#include "core/AngleWrap.h"
#include "platform/kit/Numbers.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNotAnAngle = std::numeric_limits<double>::quiet_NaN();

double ToRadians(double radians)
{
    return WrapAngle(radians, kTwoPi, AngleRange::HalfOpen).value_or(kNotAnAngle);
}

double ToUnits(double units, double full)
{
    return WrapAngle(units, full, AngleRange::Closed).value_or(kNotAnAngle);
}

// The number a free-typed field holds; a value that is not finite reads as no number.
double ReadUnits(std::string_view text)
{
    const double units = krt::krt_atof(text);
    return std::isfinite(units) ? units : 0.0;
}

std::optional<double> ParseUnits(std::string_view text)
{
    const std::optional<double> units = krt::ParseDouble(text);
    if (!units || !std::isfinite(*units))
        return std::nullopt;
    return units;
}

} // namespace

double IAngleConverter::UnitsToRadians(double units) const
{
    return ToRadians(units * m_sign / m_unitsPerRadian + m_startAngle);
}

double IAngleConverter::RadiansToUnits(double radians) const
{
    return ToUnits((radians - m_startAngle) * m_sign * m_unitsPerRadian, m_fullCircle);
}

double IAngleConverter::RotUnitsToRadians(double units) const
{
    return ToRadians(units * m_sign / m_unitsPerRadian);
}

double IAngleConverter::RotRadiansToUnits(double radians) const
{
    return ToUnits(radians * m_sign * m_unitsPerRadian, m_fullCircle);
}

double IAngleConverter::LenUnitsToRadians(double units) const
{
    return ToRadians(units / m_unitsPerRadian);
}

double IAngleConverter::LenRadiansToUnits(double radians) const
{
    return ToUnits(radians * m_unitsPerRadian, m_fullCircle);
}

double IAngleConverter::NormalizeAngle(double units) const
{
    return ToUnits(units, m_fullCircle);
}

krt::String IAngleConverter::RadAngleToString(double radians) const
{
    return krt::String::ValueOf(RadiansToUnits(radians), 6);
}

krt::String IAngleConverter::RadLenAngleToString(double radians) const
{
    return krt::String::ValueOf(LenRadiansToUnits(radians), 6);
}

double IAngleConverter::RadAngleFromString(std::string_view text) const
{
    return UnitsToRadians(ReadUnits(text));
}

double IAngleConverter::RadLenAngleFromString(std::string_view text) const
{
    return LenUnitsToRadians(ReadUnits(text));
}

std::optional<double> IAngleConverter::ParseRadAngle(std::string_view text) const
{
    const std::optional<double> units = ParseUnits(text);
    if (!units)
        return std::nullopt;
    return WrapRadians(*units * m_sign / m_unitsPerRadian + m_startAngle);
}

std::optional<double> IAngleConverter::ParseRadLenAngle(std::string_view text) const
{
    const std::optional<double> units = ParseUnits(text);
    if (!units)
        return std::nullopt;
    return WrapRadians(*units / m_unitsPerRadian);
}

CDegreeConverter::CDegreeConverter(double startAngle, bool clockWise)
    : IAngleConverter(180 / std::numbers::pi, startAngle, clockWise, 360)
{}

CGradsConverter::CGradsConverter(double startAngle, bool clockWise)
    : IAngleConverter(200 / std::numbers::pi, startAngle, clockWise, 400)
{}

CRadiantConverter::CRadiantConverter(double startAngle, bool clockWise)
    : IAngleConverter(1, startAngle, clockWise, kTwoPi)
{}

std::unique_ptr<IAngleConverter> MakeAngleConverter(short format, double startAngle, bool clockWise)
{
    switch (format) {
    case IAngleConverter::Grads:
        return std::make_unique<CGradsConverter>(startAngle, clockWise);
    case IAngleConverter::Radians:
        return std::make_unique<CRadiantConverter>(startAngle, clockWise);
    case IAngleConverter::Degrees:
        return std::make_unique<CDegreeConverter>(startAngle, clockWise);
    default:
        // Code 1 and every unknown code: plain degrees from east, counter-clockwise.
        return std::make_unique<CDegreeConverter>();
    }
}

double ConvertUnitsToRadians(double units, double unitsPerRadian, double startAngle, bool clockWise)
{
    return ToRadians((clockWise ? -1.0 : 1.0) * units / unitsPerRadian + startAngle);
}

double ConvertRadiansToUnits(double radians, double unitsPerRadian, double startAngle, bool clockWise)
{
    return ToUnits((radians - startAngle) * (clockWise ? -1.0 : 1.0) * unitsPerRadian, unitsPerRadian * kTwoPi);
}
