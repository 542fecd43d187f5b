/*
 * Checks the arithmetic that turns a dragged row into a zoom scale, without a view: first its
 * exact values, then its limits for awkward start rows.
 */
#include "commands/modify/view/COperationZoomRealtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ZoomDrag, ScaleChangesLinearlyOnEachSideOfTheStartRow)
{
    // From row 500 of 1000, halfway up gives 1 + 3 * 0.5 = 2.5 and halfway down 1 - 0.75 * 0.5 =
    // 0.625.
    const TZoomDragFactors factors = ZoomDragFactors(500, 1000);
    struct Case
    {
        int y;
        double scale;
    };
    for (const Case c : {Case{250, 2.5}, Case{500, 1.0}, Case{750, 0.625}, Case{0, 4.0}, Case{1000, 0.25}})
        EXPECT_DOUBLE_EQ(ZoomDragScale(factors, 500, c.y), c.scale) << "row " << c.y;
}

TEST(ZoomDrag, StartsOnTheEdgesGiveFinitePositiveScales)
{
    struct Case
    {
        int y0, height, y;
    };
    // The top row, the bottom row, and a monitor below the screen's height.
    for (const Case c : {Case{0, 1000, -40}, Case{0, 1000, 600}, Case{1000, 1000, 1200}, Case{1400, 1000, 1500},
                         Case{1400, 1000, -3000}}) {
        const TZoomDragFactors factors = ZoomDragFactors(c.y0, c.height);
        EXPECT_TRUE(std::isfinite(factors.upward) && factors.upward > 0);
        EXPECT_TRUE(std::isfinite(factors.downward) && factors.downward > 0);
        const double scale = ZoomDragScale(factors, c.y0, c.y);
        // The scale stays within 0.25 to 4 even for rows beyond the screen, such as -3000.
        EXPECT_GE(scale, 0.25) << c.y0 << " to " << c.y;
        EXPECT_LE(scale, 4.0) << c.y0 << " to " << c.y;
    }
}

} // namespace
