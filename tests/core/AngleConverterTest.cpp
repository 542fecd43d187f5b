/*
 * Checks the conversion between angles as the user writes them, in degrees, gon or radians with a
 * chosen start direction and sense, and radians counted counter-clockwise from east. The tests
 * share a few constant converters and mostly run tables of cases, each with a text or value that
 * names the failing row. They cover the arithmetic, the reading and writing of text, the wrapping
 * into one turn that keeps results in range, and the choice of a converter from a setting code.
 */
#include "core/AngleWrap.h"
#include "core/IAngleConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

const CDegreeConverter kDegEast;                  // 0 east, counter-clockwise
const CDegreeConverter kDegNorthCw(pi / 2, true); // 0 north, clockwise
const CGradsConverter kGonNorthCw(pi / 2, true);
const CRadiantConverter kRadEast;

// The call is stored as a function so that one table can mix different converters and methods. It
// runs in the loop, next to the message that names the case.
struct ConversionCase
{
    const char* what;
    std::function<double()> run;
    double expected; // NaN: not an angle
};

TEST(AngleConverter, ConvertsBetweenUserUnitsAndRadians)
{
    // A clockwise angle is subtracted from the start: 400 gon from north is pi/2 - 2 pi = -1.5 pi,
    // and one turn more gives pi/2. A rotation leaves out the start but keeps the sense, so pi/2
    // becomes -90 and then 270. A length leaves out both. In units a positive whole turn stays
    // 360, while in radians it becomes 0.
    const ConversionCase cases[] = {
        {"east is 90 when 0 is north, clockwise", [] { return kDegNorthCw.RadiansToUnits(0); }, 90},
        {"90 clockwise from north is east", [] { return kDegNorthCw.UnitsToRadians(90); }, 0},
        {"100 gon clockwise from north is east", [] { return kGonNorthCw.UnitsToRadians(100); }, 0},
        {"400 gon wraps up from -1.5 pi", [] { return kGonNorthCw.UnitsToRadians(400); }, pi / 2},
        {"a full turn of units is no turn in radians", [] { return kDegEast.UnitsToRadians(360); }, 0},
        {"a whole turn of units is shown as 360", [] { return kDegEast.NormalizeAngle(360); }, 360},
        {"two whole turns are shown as 360", [] { return kDegEast.NormalizeAngle(720); }, 360},
        {"minus two turns are 0", [] { return kDegEast.NormalizeAngle(-720); }, 0},
        {"lengths are wrapped too", [] { return kDegEast.LenRadiansToUnits(-pi / 2); }, 270},
        {"a rotation takes the sense, not the start", [] { return kDegNorthCw.RotRadiansToUnits(pi / 2); }, 270},
        {"a rotation back", [] { return kDegNorthCw.RotUnitsToRadians(90); }, 1.5 * pi},
        {"a length takes neither", [] { return kGonNorthCw.LenUnitsToRadians(100); }, pi / 2},
        {"radians are their own unit", [] { return kRadEast.RadiansToUnits(1); }, 1},
        {"without a converter, to radians", [] { return ConvertUnitsToRadians(90, 180 / pi, pi / 2, true); }, 0},
        {"without a converter, to units", [] { return ConvertRadiansToUnits(0, 200 / pi, pi / 2, true); }, 100},
        // 1e20 is 280 degrees past a whole number of turns; the remainder is exact.
        {"a huge angle is one remainder away", [] { return kDegEast.NormalizeAngle(1e20); }, 280},
        {"a huge negative angle", [] { return kDegEast.NormalizeAngle(-1e20); }, 80},
        {"an infinite angle is not an angle", [] { return kDegEast.NormalizeAngle(inf); }, nan},
        {"nor is one converted from infinity", [] { return kDegNorthCw.UnitsToRadians(-inf); }, nan},
        {"nor NaN", [] { return kGonNorthCw.RadiansToUnits(nan); }, nan},
    };
    for (const ConversionCase& c : cases) {
        const double result = c.run();
        // NaN is unequal to everything, itself included, so EXPECT_NEAR could not check these
        // rows.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result)) << c.what << ": " << result;
        else
            EXPECT_NEAR(result, c.expected, 1e-9) << c.what;
    }
}

TEST(AngleConverter, FormatsAndReadsText)
{
    EXPECT_EQ(kDegEast.RadAngleToString(pi), "180.000000");
    // 0 radians is east, a quarter turn clockwise from north, hence 100 gon.
    EXPECT_EQ(kGonNorthCw.RadAngleToString(0), "100.000000");
    EXPECT_EQ(kDegEast.RadLenAngleToString(pi / 4), "45.000000");
    EXPECT_EQ(kDegEast.RadAngleToString(1e-12), "0.000000"); // never "-0"

    // Free typing: the number at the start, or 0 units (the start direction).
    EXPECT_NEAR(kDegNorthCw.RadAngleFromString("90"), 0, 1e-12);
    // Text without a number counts as 0 units, which for this converter is north, pi/2, and not 0
    // radians.
    EXPECT_NEAR(kDegNorthCw.RadAngleFromString("abc"), pi / 2, 1e-12);
    // 1e999 is beyond the range of a double and is treated like text without a number.
    EXPECT_NEAR(kDegNorthCw.RadAngleFromString("1e999"), pi / 2, 1e-12);
    EXPECT_NEAR(kDegEast.RadLenAngleFromString("90 gradi"), pi / 2, 1e-12);
    // A typed angle of 20 digits comes back at once, inside the turn.
    const double typed = kDegEast.RadAngleFromString("12345678901234567890");
    EXPECT_TRUE(typed >= 0 && typed < 2 * pi) << typed;

    // A prompt refuses what is not a whole finite number.
    EXPECT_NEAR(kGonNorthCw.ParseRadAngle(" 100 ").value_or(-1), 0, 1e-12);
    // The fallback of -1 lies outside the turn, so a refused text cannot pass as a result. -90 is
    // read and wrapped to 270 degrees, 1.5 pi.
    EXPECT_NEAR(kDegEast.ParseRadLenAngle("-90").value_or(-1), 1.5 * pi, 1e-12);
    // Stricter than the free typing above: "90x" is refused for its tail, and "1e400" because it
    // overflows.
    for (const char* refused : {"", "abc", "90x", "inf", "nan", "1e400"})
        EXPECT_FALSE(kDegEast.ParseRadAngle(refused).has_value()) << refused;
}

TEST(AngleWrap, EndsOfTheTurnAndValuesThatAreNotAngles)
{
    struct Case
    {
        double value, full;
        AngleRange range;
        double expected;
    };
    // HalfOpen gives values from 0 up to but not including the full turn, while Closed can also
    // give the full turn itself. Three turns, 1200 of 400, are thus 0 in the first and 400 in the
    // second. Negative whole turns are 0 in both.
    const Case cases[] = {
        {2 * pi, 2 * pi, AngleRange::HalfOpen, 0}, {-2 * pi, 2 * pi, AngleRange::HalfOpen, 0},
        {-1e-20, 2 * pi, AngleRange::HalfOpen, 0}, // rounds up to 2 pi, which is never returned
        {4 * pi, 2 * pi, AngleRange::HalfOpen, 0}, {400, 400, AngleRange::Closed, 400},
        {1200, 400, AngleRange::Closed, 400},      {1200, 400, AngleRange::HalfOpen, 0},
        {-400, 400, AngleRange::Closed, 0},        {-800, 400, AngleRange::Closed, 0},
        {450.5, 400, AngleRange::Closed, 50.5},    {-0.0, 360, AngleRange::Closed, 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> wrapped = WrapAngle(c.value, c.full, c.range);
        // An empty optional must stop the test here, since the lines below dereference it.
        ASSERT_TRUE(wrapped.has_value()) << c.value;
        EXPECT_EQ(*wrapped, c.expected) << c.value << " in " << c.full;
        // -0.0 compares equal to 0, so the check above would let it pass. The sign bit tells them
        // apart.
        EXPECT_FALSE(std::signbit(*wrapped)) << c.value;
    }
    // Just the range is checked. At 1e300 neighbouring doubles lie far more than a turn apart, and
    // at 1e17 they are 16 apart, so the added 0.5 is already lost.
    for (double huge : {1e300, -1e300, 1e17 + 0.5, -std::numeric_limits<double>::max()}) {
        const double wrapped = WrapRadians(huge).value();
        EXPECT_TRUE(wrapped >= 0 && wrapped < 2 * pi) << huge << " -> " << wrapped;
    }
    // This tests for an empty optional, not for a zero angle: an optional that holds 0 still
    // counts as true.
    EXPECT_FALSE(WrapRadians(inf));
    EXPECT_FALSE(WrapRadians(-inf));
    EXPECT_FALSE(WrapRadians(nan));
    // A turn of length 0 leaves nothing to wrap into, so there is no result.
    EXPECT_FALSE(WrapAngle(10, 0, AngleRange::Closed));
}

TEST(AngleConverter, SettingCodesMakeTheirKind)
{
    // Start and sense are passed on for code 2, unlike code 1 below, which ignores them.
    const auto grads = MakeAngleConverter(2, pi / 2, true);
    EXPECT_EQ(grads->GetFormat(), IAngleConverter::Grads);
    EXPECT_EQ(grads->GetMaxAngle(), 400);
    EXPECT_TRUE(grads->IsClockWise());
    EXPECT_EQ(grads->GetStartAngle(), pi / 2);

    EXPECT_EQ(MakeAngleConverter(3, 0, false)->GetFormat(), IAngleConverter::Radians);

    // Code 1 is degrees from east, counter-clockwise, whatever else is given.
    const auto one = MakeAngleConverter(1, pi / 2, true);
    EXPECT_EQ(one->GetFormat(), IAngleConverter::Degrees);
    EXPECT_EQ(one->GetStartAngle(), 0);
    EXPECT_FALSE(one->IsClockWise());

    // So is every unknown code, such as one read from a damaged file.
    for (const short code : {-1, 4, 9}) {
        // Start and sense are given values other than the defaults, so a fallback that kept them
        // would be noticed.
        const auto unknown = MakeAngleConverter(code, pi, true);
        EXPECT_EQ(unknown->GetFormat(), IAngleConverter::Degrees) << code;
        EXPECT_EQ(unknown->GetStartAngle(), 0) << code;
        EXPECT_FALSE(unknown->IsClockWise()) << code;
    }
    // Code 0 is degrees too, but it keeps the start and sense it is given.
    const auto degrees = MakeAngleConverter(0, pi, true);
    EXPECT_EQ(degrees->GetStartAngle(), pi);
    EXPECT_TRUE(degrees->IsClockWise());

    // Copies are whole values.
    const auto copy = grads->Clone();
    EXPECT_EQ(copy->GetFormat(), IAngleConverter::Grads);
    // 100 gon clockwise from north is pi/2 - pi/2 = 0. The result is right only if unit, start and
    // sense were all copied.
    EXPECT_NEAR(copy->UnitsToRadians(100), 0, 1e-12);
}

} // namespace
