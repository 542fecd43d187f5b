#pragma once

#include "platform/kit/String.h"

#include <memory>
#include <optional>
#include <string_view>

// The angle system of a document: the model keeps radians counter-clockwise from the X axis, the user types
// and reads degrees, grads or radians from a start direction, often clockwise. Prompts, dialogs and the palette
// convert through one of these. Plain values, copyable; a conversion of a value that is not finite gives NaN.
class IAngleConverter
{
public:
    // The unit codes of the angle-system settings; code 1 is read as degrees.
    enum Format : unsigned
    {
        Degrees = 0,
        Grads = 2,
        Radians = 3
    };

    virtual ~IAngleConverter() = default;
    virtual unsigned GetFormat() const = 0;
    // A copy of the same kind.
    virtual std::unique_ptr<IAngleConverter> Clone() const = 0;

    double GetStartAngle() const noexcept { return m_startAngle; }
    bool IsClockWise() const noexcept { return m_sign < 0; }
    double GetMaxAngle() const noexcept { return m_fullCircle; }
    double GetUnitsPerRadian() const noexcept { return m_unitsPerRadian; }

    // A direction: user units from the start angle to radians in [0, 2 pi), and back into [0, full].
    double UnitsToRadians(double units) const;
    double RadiansToUnits(double radians) const;
    // A rotation: the sense applies, the start angle does not.
    double RotUnitsToRadians(double units) const;
    double RotRadiansToUnits(double radians) const;
    // An angular length: neither sense nor start angle.
    double LenUnitsToRadians(double units) const;
    double LenRadiansToUnits(double radians) const;
    // User units wrapped into [0, full].
    double NormalizeAngle(double units) const;

    // Six decimals, a point as the decimal mark.
    krt::String RadAngleToString(double radians) const;
    krt::String RadLenAngleToString(double radians) const;
    // The number at the start of the text (0 when there is none, or when it is not finite), as a direction or a
    // length; what a field that takes any typing reads.
    double RadAngleFromString(std::string_view text) const;
    double RadLenAngleFromString(std::string_view text) const;
    // The whole text as a finite number of user units, as a direction or a length; nothing for anything else,
    // so that a prompt can refuse it.
    std::optional<double> ParseRadAngle(std::string_view text) const;
    std::optional<double> ParseRadLenAngle(std::string_view text) const;

protected:
    IAngleConverter(double unitsPerRadian, double startAngle, bool clockWise, double fullCircle) noexcept
        : m_unitsPerRadian(unitsPerRadian), m_startAngle(startAngle), m_fullCircle(fullCircle),
          m_sign(clockWise ? -1.0 : 1.0)
    {}
    IAngleConverter(const IAngleConverter&) = default;
    IAngleConverter& operator=(const IAngleConverter&) = default;

private:
    double m_unitsPerRadian;
    double m_startAngle;
    double m_fullCircle;
    double m_sign;
};

class CDegreeConverter final : public IAngleConverter
{
public:
    explicit CDegreeConverter(double startAngle = 0, bool clockWise = false);
    unsigned GetFormat() const override { return Degrees; }
    std::unique_ptr<IAngleConverter> Clone() const override { return std::make_unique<CDegreeConverter>(*this); }
};

class CGradsConverter final : public IAngleConverter
{
public:
    explicit CGradsConverter(double startAngle = 0, bool clockWise = false);
    unsigned GetFormat() const override { return Grads; }
    std::unique_ptr<IAngleConverter> Clone() const override { return std::make_unique<CGradsConverter>(*this); }
};

class CRadiantConverter final : public IAngleConverter
{
public:
    explicit CRadiantConverter(double startAngle = 0, bool clockWise = false);
    unsigned GetFormat() const override { return Radians; }
    std::unique_ptr<IAngleConverter> Clone() const override { return std::make_unique<CRadiantConverter>(*this); }
};

// The converter of an angle-system setting: 0 degrees, 2 grads, 3 radians, each with the given start and sense;
// any other code (1 included) degrees from east counter-clockwise, whatever else is given.
std::unique_ptr<IAngleConverter> MakeAngleConverter(short format, double startAngle, bool clockWise);

// For callers without a converter: (clockwise ? -1 : 1) x units / units per radian + start, in [0, 2 pi).
double ConvertUnitsToRadians(double units, double unitsPerRadian, double startAngle, bool clockWise);
// (radians - start) x (clockwise ? -1 : 1) x units per radian, in [0, units per radian x 2 pi].
double ConvertRadiansToUnits(double radians, double unitsPerRadian, double startAngle, bool clockWise);
