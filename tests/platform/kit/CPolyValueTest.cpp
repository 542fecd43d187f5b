/*
 * Pins down how the variant value type reports its kind, fills arrays, compares and converts.
 * Writing an array element demands the matching element kind, while reading is lenient and falls
 * back to a zero or empty value.
 */
#include "platform/kit/CPolyValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using krt::CPolyValue;

TEST(PolyValue, KindsAndTheirCodes)
{
    int object = 0;
    struct Case
    {
        CPolyValue value;
        int type;
    };
    // The expected codes are plain numbers rather than enumerators, so renumbering the kinds makes
    // this test fail.
    const Case cases[] = {
        {CPolyValue(), 0},
        {CPolyValue(true), 1},
        {CPolyValue(std::int32_t(7)), 2},
        {CPolyValue(2.5), 3},
        {CPolyValue("Layer 0"), 4},
        {CPolyValue(std::vector<double>{1, 2, 3}), 5},
        {CPolyValue(std::vector<std::int32_t>{1, 9}), 6},
        {CPolyValue(&object), 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.GetType(), c.type);
}

TEST(PolyValue, ArraysAreCreatedByElementKind)
{
    CPolyValue point;
    ASSERT_TRUE(point.CreateArray(CPolyValue::Double, 3));
    EXPECT_EQ(point.GetType(), 5);
    EXPECT_EQ(point.GetNoArrayElements(), 3u);
    EXPECT_TRUE(point.SetDoubleValue(1, 5000000.5));
    // Three elements have the indices 0 to 2, so 3 is refused and the array does not grow.
    EXPECT_FALSE(point.SetDoubleValue(3, 1.0));
    // An integer is not converted when stored into an array of doubles.
    EXPECT_FALSE(point.SetInt32Value(0, 1));
    EXPECT_EQ(point.GetDoubleValue(1), 5000000.5);
    EXPECT_EQ(point.GetDoubleValue(7), 0.0);

    CPolyValue range;
    ASSERT_TRUE(range.CreateArray(CPolyValue::Int32, 2));
    range.SetInt32Value(0, -3);
    range.SetInt32Value(1, 12);
    EXPECT_EQ(range.GetType(), CPolyValue::Int32Array);
    EXPECT_EQ(range.GetInt32s()[1], 12);
    // Reading does convert: an integer element can be fetched as a double.
    EXPECT_EQ(range.GetDoubleValue(0), -3.0);

    CPolyValue names;
    ASSERT_TRUE(names.CreateArray(CPolyValue::Text, 1));
    names.SetStringValue(0, "Città");
    EXPECT_EQ(names.GetStringValue(0), "Città");
    // Pointers exist as single values but not as an array kind.
    EXPECT_FALSE(names.CreateArray(CPolyValue::Pointer, 2));
    EXPECT_EQ(CPolyValue(2.0).GetNoArrayElements(), 0u);
    EXPECT_EQ(CPolyValue("abc").GetNoArrayElements(), 0u);
}

TEST(PolyValue, EqualityNeedsTheSameKindAndValue)
{
    EXPECT_EQ(CPolyValue(std::int32_t(3)), CPolyValue(std::int32_t(3)));
    EXPECT_NE(CPolyValue(std::int32_t(3)), CPolyValue(3.0));
    // The sum is 0.30000000000000004 in binary doubles, and no tolerance is applied.
    EXPECT_NE(CPolyValue(0.1 + 0.2), CPolyValue(0.3));
    // As with plain doubles, NaN is unequal even to NaN.
    EXPECT_NE(CPolyValue(std::nan("")), CPolyValue(std::nan("")));
    EXPECT_EQ(CPolyValue(), CPolyValue());
    EXPECT_NE(CPolyValue(), CPolyValue(std::int32_t(0)));
    EXPECT_EQ(CPolyValue(std::vector<double>{1, 2}), CPolyValue(std::vector<double>{1, 2}));
    // The length counts, even if the extra element is zero.
    EXPECT_NE(CPolyValue(std::vector<double>{1, 2}), CPolyValue(std::vector<double>{1, 2, 0}));
    EXPECT_EQ(CPolyValue("a"), CPolyValue(krt::String("a")));
}

TEST(PolyValue, ReadingAnotherKindGivesItsZeroOrANumberConversion)
{
    const CPolyValue text("12");
    // Text is not parsed as a number, so "12" reads as 0.
    EXPECT_EQ(text.GetInt32Value(), 0);
    EXPECT_EQ(text.GetPointerValue(), nullptr);
    // Conversion to an integer rounds to the nearest, 2.6 to 3, where a cast would give 2.
    EXPECT_EQ(CPolyValue(2.6).GetInt32Value(), 3);
    // A value beyond the range stops at the largest 32-bit integer.
    EXPECT_EQ(CPolyValue(1e20).GetInt32Value(), 2147483647);
    EXPECT_EQ(CPolyValue(std::int32_t(4)).GetDoubleValue(), 4.0);
    EXPECT_TRUE(CPolyValue(std::int32_t(4)).GetBoolValue());
    EXPECT_EQ(CPolyValue(2.0).GetStringValue(), "");
    CPolyValue value(3.0);
    value.Clear();
    EXPECT_TRUE(value.IsEmpty());
}

} // namespace
