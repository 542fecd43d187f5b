/*
 * Checks the parts beneath the grid without any window: conversion between text and values, the
 * handing out of property ids, and an extractor that serves its rows through one exchange
 * function. The conversion tests cover refusals as well as results. The extractor test runs
 * listing, reading, writing and range queries against the same small table.
 */
#include "platform/window/propertygrid/CPropertyIdMaker.h"
#include "platform/window/propertygrid/CPropertyTypeClass.h"
#include "platform/window/propertygrid/IPropExtractor.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace krt {
namespace {

TEST(PropertyTypes, TypedTextIsReadWholeOrRefused)
{
    const CPropertyTypeClass_Dbl limited(true, -10, 10, 3);
    const CPropertyTypeClass_Int32 int32;
    const struct
    {
        const CPropertyTypeClass& type;
        const char* text;
        // An empty optional means that the text must be refused.
        std::optional<double> read;
    } cases[] = {
        {limited, " 3.5 ", 3.5}, {limited, "+2", 2},         {limited, "1.2x", {}}, {limited, "", {}},
        {limited, "11", {}},     {limited, "nan", {}},       {int32, "42", 42},     {int32, "4.2", {}},
        {int32, "-7", -7},       {int32, "99999999999", {}},
    };
    for (const auto& c : cases) {
        // The preset 123 shows that a refused text leaves the value untouched.
        CPolyValue value(123.0);
        const bool read = c.type.FromString(c.text, value);
        EXPECT_EQ(read, c.read.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(value.GetDoubleValue(), c.read.value_or(123.0)) << c.text;
    }
}

TEST(PropertyTypes, DoublesShowTheirDecimalsAndNeverMinusZero)
{
    const CPropertyTypeClass_Dbl dbl(false, 1.7e200, 1.7e200, 3);
    // Rounding to three decimals would give "-0.000"; the sign has to go.
    EXPECT_EQ(dbl.ToString(CPolyValue(-0.0001)), "0.000");
    EXPECT_EQ(dbl.ToString(CPolyValue(5000000.12345)), "5000000.123");
    EXPECT_EQ(dbl.GetNoDec(), 3);
    // Equality follows the shown decimals: both values read 1.000, while 1.001 and 1.002 below
    // differ in the third.
    EXPECT_TRUE(dbl.AreEqual(CPolyValue(1.0001), CPolyValue(1.0002)));
    EXPECT_FALSE(dbl.AreEqual(CPolyValue(1.001), CPolyValue(1.002)));
}

TEST(PropertyTypes, BoolReadsAndShowsItsTwoTexts)
{
    CPropertyTypeClass_Bool yesNo;
    yesNo.SetString("No", "Si");
    CPolyValue value;
    // Lower case on purpose: reading ignores the case of the configured "Si".
    ASSERT_TRUE(yesNo.FromString("si", value));
    EXPECT_TRUE(value.GetBoolValue());
    EXPECT_EQ(yesNo.ToString(CPolyValue(false)), "No");
    EXPECT_FALSE(yesNo.FromString("forse", value));
}

TEST(PropertyIdMaker, NewIdsOnlyWhileAllowed)
{
    CPropertyIdMaker maker(0x1E00000);
    // 0 means that no id exists and none may be created.
    EXPECT_EQ(maker.FindPropertyId("QUOTA", 0), 0);
    maker.AllowNewPropertyInsert(true);
    const std::int32_t quota = maker.FindPropertyId("QUOTA", 0);
    const std::int32_t codice = maker.FindPropertyId("CODICE", 1);
    EXPECT_EQ(quota, 0x1E00000);
    EXPECT_EQ(codice, 0x1E00001);
    maker.AllowNewPropertyInsert(false);
    // Closing the maker stops new names only; known ones keep their id.
    EXPECT_EQ(maker.FindPropertyId("QUOTA", 0), quota);
    EXPECT_EQ(maker.FindPropertyId("NOTE", 2), 0);
    EXPECT_EQ(maker.GetPropertyName(codice), "CODICE");
    EXPECT_EQ(maker.GetPropertyName(0x1E00005), "");
}

// An extractor over a small table of named numbers; row 2 is read-only.
class TableExtractor : public IPropExtractor
{
public:
    std::map<std::int32_t, double> values{{1, 10.0}, {2, 20.0}, {3, 30.0}};
    CPropertyTypeClass_Dbl type{false, 1.7e200, 1.7e200};

    // One walk over the rows serves every mode. Listing takes each row in table order; the other
    // modes skip rows until the id matches. An id that matches no row leaves the exchange value as
    // it came in.
    void Exchange(CPropertyExchange& exchange) override
    {
        constexpr std::uint32_t kReadOnly = 0x100000;
        static constexpr struct
        {
            std::int32_t id;
            std::uint32_t label;
            std::uint32_t flags;
        } kRows[] = {{3, 103, 0}, {1, 101, 0}, {2, 102, kReadOnly}};
        for (const auto& row : kRows) {
            if (exchange.mode == AddToTable)
                DoAddPropertyToTable(exchange, row.id, row.label, &type, row.flags);
            else if (exchange.id != row.id)
                continue;
            else if (exchange.mode == GetValue)
                exchange.value.SetDouble(values[row.id]);
            else if (exchange.mode == SetValue && !(row.flags & kReadOnly))
                values[row.id] = exchange.value.GetDoubleValue();
            else if (exchange.mode == GetRange)
                exchange.value = CPolyValue(std::vector<std::int32_t>{0, 9});
        }
    }
};

TEST(PropExtractor, RowsInCallOrderAndValuesThroughTheExchange)
{
    TableExtractor extractor;
    // The order is that of the table in Exchange(), 3, 1, 2, and not the sorted order of the map.
    const auto rows = extractor.GetAllProperties();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[1].labelId, 101u);
    EXPECT_EQ(rows[2].flags, 0x100000u);

    CPolyValue value;
    extractor.GetPropertyValue(3, value);
    EXPECT_EQ(value.GetDoubleValue(), 30.0);
    value.SetDouble(11.0);
    extractor.SetPropertyValue(1, value);
    // Row 2 is read-only, so it stays at 20 while row 1 takes the 11.
    extractor.SetPropertyValue(2, value);
    EXPECT_EQ(extractor.values[1], 11.0);
    EXPECT_EQ(extractor.values[2], 20.0);

    // Preset so that a lookup of the unknown id 77 can be seen to change nothing.
    CPolyValue unknown(std::int32_t(5));
    extractor.GetPropertyValue(77, unknown);
    EXPECT_EQ(unknown, CPolyValue(std::int32_t(5)));
    CPolyValue range;
    extractor.GetPropertyRange(1, range);
    EXPECT_EQ(range.GetNoArrayElements(), 2u);
    EXPECT_EQ(range.GetInt32Value(1), 9);
}

} // namespace
} // namespace krt
