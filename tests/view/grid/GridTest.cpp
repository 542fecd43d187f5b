/*
 * Exercises CGrid as plain settings applied to points: SnapCoord moves a point to a lattice node,
 * OrthoTransform confines it to one lattice direction from a base point, and both change the point
 * in place while leaving z alone. A memento saves and restores the settings.
 */
#include "view/grid/CGrid.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using krt::geom::PNT_3D;

struct SnapCase
{
    double angle;
    PNT_3D in;
    PNT_3D out;
};

TEST(Grid, SnapsToTheNearestNodeWithHalvesRoundingUp)
{
    // Cases use the default spacing of 10. Halves go towards positive infinity, so -5 becomes 0
    // and not -10. The turned cases stay clear of halves, where rounding in the sine and cosine
    // could tip the result.
    const SnapCase cases[] = {
        {0.0, {14.9, -5.0, 7.0}, {10.0, 0.0, 7.0}},
        {0.0, {15.0, 25.0, 0.0}, {20.0, 30.0, 0.0}},
        {0.0, {1520344.0, 5012346.0, 0.0}, {1520340.0, 5012350.0, 0.0}},
        // A quarter turn gives the same lattice.
        {std::numbers::pi / 2, {14.0, -6.0, 0.0}, {10.0, -10.0, 0.0}},
        {std::numbers::pi / 2, {26.0, 34.0, 0.0}, {30.0, 30.0, 0.0}},
    };
    for (const SnapCase& c : cases) {
        CGrid grid;
        grid.snapOn = true;
        grid.snapAngle = c.angle;
        PNT_3D p = c.in;
        SnapCoord(grid, p);
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.in.x << "," << c.in.y;
        EXPECT_EQ(p.z, c.out.z);
    }
}

TEST(Grid, SnapOffAndBaseAndSpacing)
{
    CGrid grid;
    PNT_3D p{14.9, -5.0, 0.0};
    SnapCoord(grid, p);
    EXPECT_EQ(p.x, 14.9);

    grid.snapOn = true;
    grid.snapBase = {1.0, 2.0};
    grid.snapSpacingX = 0.5;
    grid.snapSpacingY = 4.0;
    p = {1.74, 3.9, 0.0};
    SnapCoord(grid, p);
    // Steps are counted from the base: (1.74 - 1) / 0.5 = 1.48 rounds to 1, giving 1.5, and (3.9 -
    // 2) / 4 = 0.475 rounds to 0, giving 2.
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
}

TEST(Grid, OrthoKeepsTheDominantDirectionAndTiesGoVertical)
{
    CGrid grid;
    PNT_3D p{3.0, 3.0, 1.0};
    OrthoTransform(grid, {0.0, 0.0, 0.0}, p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 3.0);
    EXPECT_EQ(p.z, 1.0);

    p = {5.0, 2.0, 0.0};
    OrthoTransform(grid, {1.0, 1.0, 0.0}, p);
    // The offset from the base is (4, 1), so x dominates and y falls back to the base's 1.
    EXPECT_EQ(p.x, 5.0);
    EXPECT_EQ(p.y, 1.0);

    // At 45 degrees the lattice directions are the diagonals; the base is not the snap base.
    grid.snapAngle = std::numbers::pi / 4;
    grid.snapBase = {100.0, 100.0};
    p = {12.0, 10.0, 0.0};
    OrthoTransform(grid, {10.0, 10.0, 0.0}, p);
    // The offset (2, 0) projected on the diagonal (1, 1) is (1, 1), which added to the base gives
    // (11, 11).
    EXPECT_NEAR(p.x, 11.0, 1e-12);
    EXPECT_NEAR(p.y, 11.0, 1e-12);
}

TEST(Grid, MementoComparesAndRestoresEveryField)
{
    CGrid grid;
    grid.snapBase = {1.0, 2.0};
    grid.gridSpacingY = 3.0;
    const krt::Ref<krt::IMemento> saved = grid.CreateMemento();
    EXPECT_FALSE(grid.HasChanged(*saved));

    const CGrid before = grid;
    grid.gridOn = true;
    EXPECT_TRUE(grid.HasChanged(*saved));
    EXPECT_FALSE(grid == before);
    // Putting gridOn back leaves the snap fields as the sole difference for the next check.
    grid.gridOn = false;
    grid.snapAngle = 0.1;
    grid.snapSpacingX = 2.0;
    EXPECT_TRUE(grid.HasChanged(*saved));

    grid.SetMemento(*saved);
    EXPECT_FALSE(grid.HasChanged(*saved));
    EXPECT_TRUE(grid == before);
}

} // namespace
