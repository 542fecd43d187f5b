/*
 * Draws snap markers into a recorder that keeps the coordinates of each line and circle instead of
 * painting them, then checks what was kept. The end point marker is compared line by line, and the
 * nearest marker by its line count and its two bars. A loop over ten kinds asks just for some
 * shape that stays near the box around the point.
 */
#include "select/snap/SnapComputers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Records the pixel lines and circles of a marker.
class CShapeRecorder final : public ISnapShapeSink
{
public:
    struct TLine
    {
        std::uint32_t x0, y0, x1, y1;
        // Equality goes by the four coordinates in order, so a line recorded from its other end
        // counts as different.
        friend bool operator==(const TLine&, const TLine&) = default;
    };
    void Line(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) override
    {
        lines.push_back({x0, y0, x1, y1});
    }
    void Circle(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) override
    {
        circles.push_back({left, top, right, bottom});
    }
    // Circles are kept as the corners of their bounding box in the same struct, which lets one
    // loop check both lists.
    std::vector<TLine> lines, circles;
};

using L = CShapeRecorder::TLine;

TEST(SnapShapes, EndPointIsTwoNestedSquares)
{
    CShapeRecorder shape;
    // The matcher fixes the order as well: each square runs top, right, bottom, left, each line
    // starting where the one before it ended.
    DrawSnapShape(SnapKind::EndPoint, shape, 100, 50, 7);
    // 15 and 13 pixels a side, centred on (100, 50).
    EXPECT_THAT(shape.lines,
                testing::ElementsAre(L{93, 43, 107, 43}, L{107, 43, 107, 57}, L{107, 57, 93, 57}, L{93, 57, 93, 43},
                                     L{94, 44, 106, 44}, L{106, 44, 106, 56}, L{106, 56, 94, 56}, L{94, 56, 94, 44}));
    EXPECT_TRUE(shape.circles.empty());
}

TEST(SnapShapes, NearestGetsItsBarsFromSizeThree)
{
    CShapeRecorder small, large;
    DrawSnapShape(SnapKind::Nearest, small, 10, 10, 2);
    DrawSnapShape(SnapKind::Nearest, large, 10, 10, 3);
    EXPECT_EQ(small.lines.size(), 4u);
    // A fatal check, because the next two lines index elements 4 and 5, the bars that follow the
    // four lines already present at size 2.
    ASSERT_EQ(large.lines.size(), 6u);
    EXPECT_EQ(large.lines[4], (L{9, 8, 11, 8}));
    EXPECT_EQ(large.lines[5], (L{9, 12, 11, 12}));
}

TEST(SnapShapes, EveryKindWithAComputerHasAShapeInsideItsBox)
{
    // Each shape stays within a pixel of the box of side 2 d + 1 around the point; the tangent bars rise one
    // pixel above it.
    const std::uint32_t x = 40, y = 40, d = 7;
    for (SnapKind kind :
         {SnapKind::EndPoint, SnapKind::MidPoint, SnapKind::Intersection, SnapKind::Centre, SnapKind::Quadrant,
          SnapKind::Tangent, SnapKind::Perpendicular, SnapKind::Insertion, SnapKind::Node, SnapKind::Nearest}) {
        CShapeRecorder shape;
        DrawSnapShape(kind, shape, x, y, d);
        EXPECT_FALSE(shape.lines.empty() && shape.circles.empty()) << static_cast<int>(kind);
        // With x and y both 40 and d 7, a coordinate passes from 31 to 48. One bound serves both
        // axes because x equals y.
        for (const auto* list : {&shape.lines, &shape.circles})
            for (const L& l : *list)
                for (std::uint32_t v : {l.x0, l.x1, l.y0, l.y1})
                    EXPECT_TRUE(v + 2 >= x - d && v <= x + d + 1) << static_cast<int>(kind);
    }
    CShapeRecorder none;
    DrawSnapShape(SnapKind::ApparentIntersection, none, x, y, d);
    EXPECT_TRUE(none.lines.empty() && none.circles.empty());
}

} // namespace
