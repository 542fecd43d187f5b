/*
 * Checks how BuildPrinterPens turns a plotter table, a force-black flag and a width divisor into
 * pen colours and widths, with one pen that has its own width and one that does not.
 */
#include "view/print/PrinterPens.h"
#include "core/CPrinterProperty.h"

#include <gtest/gtest.h>

namespace view::test {
namespace {

CPrinterProperty Table()
{
    CPrinterProperty table;
    table.Pen(1) = {0.5, 0x00332211, true};  // 0x00BBGGRR
    table.Pen(2) = {0.7, 0x00FFFFFF, false}; // width not its own: always 1
    return table;
}

TEST(PrinterPens, PensComeFromThePlotterTable)
{
    const auto pens = BuildPrinterPens(Table(), false, 0.1);
    EXPECT_EQ(pens[0].colour, 0u) << "index 0 stands for no colour";
    EXPECT_EQ(pens[0].width, 0);
    EXPECT_EQ(pens[1].colour, 0x112233u) << "red and blue exchanged";
    EXPECT_TRUE(pens[1].overrides);
    EXPECT_EQ(pens[1].width, 5) << "0.5 / 0.1, truncated";
    EXPECT_EQ(pens[2].colour, 0xFFFFFFu);
    EXPECT_FALSE(pens[2].overrides);
    EXPECT_EQ(pens[2].width, 1);
}

TEST(PrinterPens, ForceBlackMakesEveryPenBlack)
{
    const auto pens = BuildPrinterPens(Table(), true, 0.3);
    // Index 0 is left out because its colour is 0 even without the flag.
    for (std::size_t i = 1; i < pens.size(); ++i)
        ASSERT_EQ(pens[i].colour, 0u) << i;
    EXPECT_EQ(pens[1].width, 1) << "0.5 / 0.3 truncated";
    // 0.7 / 0.3 would truncate to 2, so a 1 shows that the table's width was passed over.
    EXPECT_EQ(pens[2].width, 1);
}

} // namespace
} // namespace view::test
