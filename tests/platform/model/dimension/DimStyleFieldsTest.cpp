/*
 * Builds a record in which all 35 fields depart from their defaults and checks the two functions
 * that turn such departures into a 64-bit mask and back. The diff sets one bit per differing
 * field, and the merge takes the fields whose bits are set from its second record and the others
 * from its first. Diffing a merged record against the defaults must therefore give the same mask
 * again.
 */
#include <gtest/gtest.h>

#include "platform/model/build/dimension/DimStyleFields.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CStyle.h"

namespace qor {
namespace {

// Every field of the record differs from the defaults: each is one override bit, in the record's order.
TEST(DimStyleFields, EveryFieldIsAnOverrideOfItsOwn)
{
    // These references keep the style and the block alive until the last comparison, since the
    // record is given only what get() returns.
    krt::Ref<CStyle> style = CStyle::Create("Quote", "txt");
    krt::Ref<CBlock> arrow = CBlock::Create("Freccia");
    TDimStyle changed;
    changed.dimLineExtension = 1;
    changed.extLineExtension = 2;
    changed.extLineOffset = 3;
    changed.arrowSize = 4;
    changed.textHeight = 5;
    changed.textGap = 6;
    changed.valueIncrement = 7;
    changed.linearScale = 8;
    changed.prefix = "a";
    changed.suffix = "b";
    changed.textStyle = style.get();
    changed.arrowBlock1 = arrow.get();
    changed.arrowBlock2 = arrow.get();
    changed.textVertical = 2;
    changed.textHorizontal = 3;
    changed.fitOption = 1;
    changed.linearFormat = 0;
    // Zero is a departure here, as it is for the other fields set to 0: the full mask expected
    // below fails for a value that equals its default.
    changed.decimalSeparator = 0;
    changed.linearZeros = 3;
    changed.angularFormat = 2;
    changed.angularZeros = 0;
    changed.dimLineColor = 1;
    changed.extLineColor = 2;
    changed.textColor = 3;
    changed.linearPrecision = 4;
    changed.angularPrecision = 5;
    changed.suppressDimLine1 = 1;
    changed.suppressDimLine2 = 1;
    changed.suppressExtLine1 = 1;
    changed.suppressExtLine2 = 1;
    changed.reservedFlag = 1;
    changed.textInsideHorizontal = 1;
    changed.textOutsideHorizontal = 1;
    changed.placeTextManually = 1;
    changed.alwaysDrawDimLine = 0;

    const TDimStyle defaults;
    // A new field stops the build here until it also gets a changed value above.
    static_assert(kDimStyleFieldCount == 35);
    EXPECT_EQ(DiffDimStyleFields(defaults, changed), (std::uint64_t(1) << 35) - 1);
    EXPECT_EQ(MergeDimStyleFields(defaults, changed, ~std::uint64_t(0)), changed);

    // Only the named fields come from the overrides: the text height (field 5) and the last flag (field 35).
    const std::uint64_t some = (std::uint64_t(1) << 4) | (std::uint64_t(1) << 34);
    const TDimStyle merged = MergeDimStyleFields(defaults, changed, some);
    EXPECT_EQ(merged.textHeight, 5.0);
    EXPECT_EQ(merged.alwaysDrawDimLine, 0);
    EXPECT_EQ(merged.arrowSize, defaults.arrowSize);
    EXPECT_EQ(DiffDimStyleFields(defaults, merged), some);
}

} // namespace
} // namespace qor
