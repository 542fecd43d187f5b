/*
 * Feeds vertices to a thick polyline outline and checks both the outline points it computes and
 * the shapes it hands to a recording drawer. The fixture builds a polyline of a given width, adds
 * the vertices to an outline made from it, and supplies the viewport that turns world units into
 * pixels. With a width, the outline is drawn as filled quads or as polygons, depending on the flag
 * passed to Draw; without one it comes out as plain lines.
 */
#include "SelectFixtures.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "select/pick/CThickPolylineOutline.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using krt::geom::PNT_2D;
using testing::ElementsAre;

// Records what the outline asks a display-entity drawer to draw.
class CRecordingDrawer final : public IThickOutlineDrawer
{
public:
    void DrawPolyline(const std::vector<PNT_2D>& pixels) override { polylines.push_back(pixels); }
    void DrawPolygon(const std::vector<PNT_2D>& pixels) override { polygons.push_back(pixels); }
    void FillQuad(const krt::geom::PNT_3D (&corners)[4]) override
    {
        // The height of the corners is dropped, so the tests compare plan coordinates alone.
        quads.push_back({corners[0].xy(), corners[1].xy(), corners[2].xy(), corners[3].xy()});
    }
    std::vector<std::vector<PNT_2D>> polylines, polygons, quads;
};

MATCHER_P2(Near2D, x, y, "")
{
    return std::abs(arg.x - x) < 1e-9 && std::abs(arg.y - y) < 1e-9;
}

class ThickOutline : public testing::Test
{
protected:
    // The polyline lives in a member so that it outlasts this call. The next call replaces it, so
    // a test draws each outline before asking for another.
    CThickPolylineOutline Outline(double width, std::initializer_list<PNT_2D> points)
    {
        polyline = qor::test::MakeEnt<qor::CEntPolyline3D>(*data);
        polyline->DoSetWidth(width);
        CThickPolylineOutline outline(*polyline);
        for (const PNT_2D& p : points)
            outline.AddVertex(p);
        return outline;
    }

    // Declared before the polyline that is made in it, and therefore destroyed after it.
    krt::Ref<qor::CData> data = selecttest::NewData();
    krt::Ref<qor::CEntPolyline3D> polyline;
    // 10 pixels per unit, the window's top left at (0, 10).
    krt::geom::CWndVpt viewport{krt::geom::RECT_2D(0, 0, 10.1, 10.1), 102, 102};
    CRecordingDrawer drawer;
};

TEST_F(ThickOutline, OneVertexDrawsNothing)
{
    CThickPolylineOutline outline = Outline(2, {{1, 1}});
    outline.Draw(drawer, viewport, true);
    outline.Draw(drawer, viewport, false);
    EXPECT_TRUE(outline.GetOutline().empty());
    EXPECT_TRUE(drawer.quads.empty() && drawer.polygons.empty() && drawer.polylines.empty());
}

TEST_F(ThickOutline, OneSegmentIsARectangle)
{
    CThickPolylineOutline outline = Outline(2, {{1, 5}, {9, 5}});
    outline.Draw(drawer, viewport, true);
    // Half the width, 1, goes to either side of y = 5, and the points are stored in pairs, one
    // pair per vertex.
    EXPECT_THAT(outline.GetOutline(), ElementsAre(Near2D(1, 6), Near2D(1, 4), Near2D(9, 6), Near2D(9, 4)));
    ASSERT_EQ(drawer.quads.size(), 1u);
    // The quad takes the second pair in reverse, so that its border runs round the rectangle
    // instead of crossing itself.
    EXPECT_THAT(drawer.quads[0], ElementsAre(Near2D(1, 6), Near2D(1, 4), Near2D(9, 4), Near2D(9, 6)));
    // Without fill, the same quadrilateral as a closed polygon in whole pixels.
    outline.Draw(drawer, viewport, false);
    ASSERT_EQ(drawer.polygons.size(), 1u);
    // Pixel rows count downwards from the top at 10.1: y = 6 gives (10.1 - 6) * 10 = 41, and y = 4
    // gives 61.
    EXPECT_THAT(drawer.polygons[0], ElementsAre(Near2D(10, 41), Near2D(10, 61), Near2D(90, 61), Near2D(90, 41)));
}

TEST_F(ThickOutline, JointsMitreBevelOrRunStraight)
{
    // A right-angle turn: the outer and inner corners meet in one point each.
    CThickPolylineOutline turn = Outline(2, {{0, 0}, {5, 0}, {5, 5}});
    turn.Draw(drawer, viewport, true);
    // On the left the offset lines y = 1 and x = 4 meet in (4, 1), on the right y = -1 and x = 6
    // meet in (6, -1), so the joint needs one pair.
    EXPECT_THAT(turn.GetOutline(),
                ElementsAre(Near2D(0, 1), Near2D(0, -1), Near2D(4, 1), Near2D(6, -1), Near2D(4, 5), Near2D(6, 5)));
    EXPECT_EQ(drawer.quads.size(), 2u);

    // Three collinear vertices: one straight band without a gap.
    CThickPolylineOutline straight = Outline(2, {{0, 0}, {3, 0}, {8, 0}});
    straight.Draw(drawer, viewport, true);
    EXPECT_THAT(straight.GetOutline(),
                ElementsAre(Near2D(0, 1), Near2D(0, -1), Near2D(3, 1), Near2D(3, -1), Near2D(8, 1), Near2D(8, -1)));

    // A turn back of nearly 180 degrees: the offset lines would meet far beyond the segments, so a bevel.
    CThickPolylineOutline back = Outline(2, {{0, 0}, {5, 0}, {0, 0.05}});
    back.Draw(drawer, viewport, true);
    // The two ends take a pair each, which leaves four points for the bevelled joint where a mitre
    // has two.
    EXPECT_EQ(back.GetOutline().size(), 8u);
}

TEST_F(ThickOutline, WithoutWidthEverySegmentIsDrawn)
{
    CThickPolylineOutline outline = Outline(0, {{0, 0}, {5, 0}, {5, 5}, {0, 5}});
    outline.Draw(drawer, viewport, true);
    // Four vertices give three lines: the outline is not closed back to its first vertex, and the
    // fill flag makes no difference.
    ASSERT_EQ(drawer.polylines.size(), 3u);
    EXPECT_THAT(drawer.polylines.back(), ElementsAre(Near2D(50, 51), Near2D(0, 51)));
}

TEST_F(ThickOutline, RepeatedVertexIsStoredOnce)
{
    // Doubles near 5,000,000 are about 1e-9 apart, so the first two vertices really differ and are
    // merged by a tolerance, not by exact equality.
    CThickPolylineOutline outline = Outline(0, {{2500000, 5000000}, {2500000, 5000000 + 1e-6}, {2500001, 5000000}});
    outline.Draw(drawer, viewport, false);
    // Without width each vertex kept adds one point, not a pair.
    EXPECT_EQ(outline.GetOutline().size(), 2u);
}

} // namespace
