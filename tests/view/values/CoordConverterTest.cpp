#include "view/ICoordConverter.h"

#include "platform/kit/Ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

krt::Ref<ICoordConverter> Decimal(std::uint32_t precision)
{
    return CDecimalCoordConverter::Create(precision);
}

TEST(CoordConverter, FormatsWithExactlyItsDecimals)
{
    struct Case
    {
        std::uint32_t precision;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {3, 2.5, "2.500"},
        {6, 0.0, "0.000000"},
        {3, -0.0, "0.000"},
        {3, -0.0004, "0.000"}, // rounds to zero: no minus sign
        {3, -0.0006, "-0.001"},
        {0, 2.5, "2"}, // ties go to even, as the C library prints them
        {0, -7.6, "-8"},
        {2, 1234.5678, "1234.57"},
        {3, 5000000.12351, "5000000.124"}, // a northing keeps its millimetres
        {6, -1520345.0625, "-1520345.062500"},
        {2, 1e20, "100000000000000000000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal(c.precision)->ToString(c.value), c.text) << c.value << " at " << c.precision;
}

TEST(CoordConverter, ReadsWhatAFieldReadsAndRefusesTextWithoutANumber)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] = {
        {"12.5", true, 12.5},
        {"0", true, 0.0},
        {"-0.0", true, 0.0},
        {"0e5", true, 0.0},
        {"", true, 0.0},
        {"3m", true, 3.0}, // a leading number is taken
        {"5000000.125", true, 5000000.125},
        {"-1.5e3", true, -1500.0},
        {"9.99e99", true, 9.99e99},
        {"abc", false, 0.0},
        {"0m", false, 0.0}, // zero with something else is not a number
        {"1e100", false, 0.0},
        {"-1e100", false, 0.0},
        {"1e400", false, 0.0},
    };
    const auto converter = Decimal(6);
    for (const Case& c : cases) {
        double out = 42.0;
        EXPECT_EQ(converter->FromString(c.text, out), c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(out, c.accepted ? c.value : 42.0) << '"' << c.text << "\": a refusal leaves the value alone";
    }
}

TEST(CoordConverter, IsDecimalAndKeepsItsPrecision)
{
    const auto converter = Decimal(6);
    EXPECT_EQ(converter->GetKind(), ICoordConverter::Decimal);
    EXPECT_EQ(converter->GetPrecision(), 6u);

    // What it writes it reads back to the same digits.
    double out = 0.0;
    ASSERT_TRUE(converter->FromString(converter->ToString(5012345.678901), out));
    EXPECT_EQ(converter->ToString(out), "5012345.678901");
}

} // namespace
