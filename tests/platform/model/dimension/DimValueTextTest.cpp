/*
 * Checks the text shown for a measured length or angle against exact strings. Each test fills a
 * style record, hands it with a value to one of the two formatters and compares the whole result,
 * so scaling, rounding, zero suppression, decimal mark, prefix and suffix are seen acting
 * together. Lengths go in as drawing units and angles as radians. Tables of cases reuse one
 * record, so a row must set each field that varies between rows.
 */
#include <gtest/gtest.h>

#include "platform/model/build/DimensionBuilder.h"

#include <numbers>

namespace qor {
namespace {

TEST(DimValueText, DefaultRecordAndTheSurveyorsStyle)
{
    TDimStyle style;
    EXPECT_EQ(FormatDimLinearValue(12.34, style), "12.34");

    // 12.34 / 0.25 is 49.36 steps, which rounds to 49 and gives 12.25. Three decimals make that
    // 12.250, code 2 drops the trailing zero, and separator 0 writes a comma.
    style.valueIncrement = 0.25;
    style.linearPrecision = 3;
    style.decimalSeparator = 0;
    style.suffix = " m";
    style.linearZeros = 2;
    EXPECT_EQ(FormatDimLinearValue(12.34, style), "12,25 m");
}

TEST(DimValueText, ZeroSuppressionCodes)
{
    struct Case
    {
        std::uint32_t code;
        double value;
        const char* expected;
    };
    // Code 0 drops leading and trailing zeros, 1 keeps both, 2 drops the trailing ones and 3 the
    // leading one. Zero under code 0 still shows one digit, while under code 3 its decimals remain
    // and the digit before the mark goes.
    const Case cases[] = {
        {0, 0.5, ".5"},      {1, 0.5, "0.500"}, {2, 0.5, "0.5"},     {3, 0.5, ".500"},   {0, 12.0, "12"},
        {1, 12.0, "12.000"}, {2, 12.0, "12"},   {3, 12.0, "12.000"}, {0, -0.25, "-.25"}, {3, -0.25, "-.250"},
        {0, 0.0, "0"},       {3, 0.0, ".000"},  {7, 0.5, "0.500"}, // any other code suppresses nothing
    };
    TDimStyle style;
    style.linearPrecision = 3;
    for (const Case& c : cases) {
        style.linearZeros = c.code;
        EXPECT_EQ(FormatDimLinearValue(c.value, style), c.expected) << "code " << c.code << " value " << c.value;
    }
}

TEST(DimValueText, ScaleRoundingSeparatorsAndNegativeZero)
{
    TDimStyle style;
    style.linearScale = 100.0; // metres shown as centimetres
    EXPECT_EQ(FormatDimLinearValue(1.23456, style), "123.46");

    style = {};
    // Separator 2 writes a space as the decimal mark, so 5000000.126 at two decimals reads
    // "5000000 13"; the thousands are not grouped.
    style.decimalSeparator = 2;
    style.prefix = "L=";
    EXPECT_EQ(FormatDimLinearValue(5000000.126, style), "L=5000000 13");

    style = {};
    style.linearPrecision = 2;
    style.linearZeros = 1;
    // The value rounds to zero at two decimals, and the minus sign must go with the digits that
    // carried it.
    EXPECT_EQ(FormatDimLinearValue(-0.001, style), "0.00");

    style.linearPrecision = 20; // beyond the eight decimals the record allows
    EXPECT_EQ(FormatDimLinearValue(1.0, style), "1.00000000");
    // The longest number to expect: 1e308 has 309 digits before the mark, so a buffer of fixed
    // size must hold 319 characters.
    EXPECT_EQ(FormatDimLinearValue(-1e308, style).Size(), 1 + 309 + 1 + 8u); // sign, digits, mark, decimals
}

TEST(DimValueText, TiesRoundAwayFromZeroOnTheValueAsEntered)
{
    struct Case
    {
        double value;
        std::uint16_t precision;
        double increment;
        std::uint32_t format; // 2 decimal, 0 scientific
        const char* expected;
    };
    // Rounding the binary value alone would turn 2.675 into 2.67, because the stored number lies
    // just under the tie. In the scientific rows the tie is judged on the mantissa: 1235 is
    // 1.235E+03 and goes up to 1.24, while 9995 carries to 10.00 and must be brought back to 1.00
    // with the exponent raised.
    const Case cases[] = {
        {12.5, 0, 0.0, 2, "13"},
        {-12.5, 0, 0.0, 2, "-13"},
        {0.125, 2, 0.0, 2, "0.13"}, // exact in binary
        {2.675, 2, 0.0, 2, "2.68"}, // just below 2.675 in binary
        {1.005, 2, 0.0, 2, "1.01"}, // likewise
        {0.5, 0, 0.0, 2, "1"},
        {9.995, 2, 0.0, 2, "10.00"}, // the carry adds a digit
        {5000000.125, 2, 0.0, 2, "5000000.13"},
        {0.0049, 2, 0.0, 2, "0.00"},
        {12.34, 2, 0.0, 2, "12.34"},
        {0.125, 2, 0.05, 2, "0.15"},    // 2.5 steps of 0.05
        {12.375, 3, 0.25, 2, "12.500"}, // 49.5 steps of 0.25
        {1.0 / 3.0 + 12.0, 4, 0.0, 2, "12.3333"},
        {1232.5, 2, 0.0, 0, "1.23E+03"},
        {1235.0, 2, 0.0, 0, "1.24E+03"},
        {9995.0, 2, 0.0, 0, "1.00E+04"},
    };
    TDimStyle style;
    // Code 1 keeps all zeros, so the expected strings show the full precision of each row.
    style.linearZeros = 1;
    for (const Case& c : cases) {
        style.linearPrecision = c.precision;
        style.valueIncrement = c.increment;
        style.linearFormat = c.format;
        EXPECT_EQ(FormatDimLinearValue(c.value, style), c.expected)
            << c.value << " at " << c.precision << " by " << c.increment;
    }

    style = {};
    style.angularFormat = 1;
    style.angularPrecision = 2;
    style.angularZeros = 1;
    EXPECT_EQ(FormatDimAngularValue((10 + 0.5 / 60) * std::numbers::pi / 180, style), "10°01'"); // half a minute
    style.angularFormat = 0;
    style.angularPrecision = 1;
    EXPECT_EQ(FormatDimAngularValue(22.25 * std::numbers::pi / 180, style), "22.3°");
}

TEST(DimValueText, ScientificSuppressesInTheMantissa)
{
    TDimStyle style;
    style.linearFormat = 0;
    style.linearPrecision = 4;
    style.linearZeros = 1;
    EXPECT_EQ(FormatDimLinearValue(1234.5, style), "1.2345E+03");
    // 1200 is 1.200E+03 at three decimals. The zeros are dropped before the exponent, not from the
    // end of the whole text.
    style.linearZeros = 2;
    style.linearPrecision = 3;
    EXPECT_EQ(FormatDimLinearValue(1200.0, style), "1.2E+03");
}

TEST(DimValueText, AngularFormats)
{
    constexpr double pi = std::numbers::pi;
    constexpr double degree = pi / 180;
    struct Case
    {
        std::uint32_t format;
        std::uint16_t precision;
        std::uint32_t zeros;
        double radians;
        const char* expected;
    };
    // Format 0 is decimal degrees, 1 degrees with minutes and seconds, 2 gradians and 3 radians.
    // In format 1 the precision picks the parts: 0 stops at degrees, 2 at minutes, 4 at seconds,
    // and 6 adds two decimals of a second. Minutes and seconds are padded to two digits, as in
    // 10°01'02.25".
    const Case cases[] = {
        {0, 0, 1, pi / 2, "90°"},
        {0, 2, 1, pi / 3, "60.00°"},
        {0, 2, 0, pi / 3, "60°"},
        {1, 0, 1, 45.5 * degree, "46°"}, // degrees only, rounded
        {1, 2, 1, 45.5 * degree, "45°30'"},
        {1, 4, 1, (45 + 30.0 / 60 + 15.0 / 3600) * degree, "45°30'15\""},
        {1, 6, 1, (10 + 1.0 / 60 + 2.25 / 3600) * degree, "10°01'02.25\""},
        {1, 2, 1, 59.9999 * degree, "60°00'"}, // the minutes carry into the degrees
        {2, 1, 0, pi / 2, "100g"},
        {3, 3, 1, 1.0, "1.000r"},
    };
    TDimStyle style;
    style.suffix = " m"; // a unit of lengths, not of angles
    for (const Case& c : cases) {
        style.angularFormat = c.format;
        style.angularPrecision = c.precision;
        style.angularZeros = c.zeros;
        EXPECT_EQ(FormatDimAngularValue(c.radians, style), c.expected)
            << "format " << c.format << " precision " << c.precision;
    }
    // The decimal mark applies to angles too, while the length suffix set above still stays out of
    // the text.
    style.decimalSeparator = 0;
    style.angularFormat = 0;
    style.angularPrecision = 1;
    EXPECT_EQ(FormatDimAngularValue(pi / 8, style), "22,5°");
}

} // namespace
} // namespace qor
