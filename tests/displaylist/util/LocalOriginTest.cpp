// The local-origin window at map coordinates, its cells, and the pixel-point conversions on it.
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/util/PixelPoints.h"

#include "platform/render/C3DRndProjector.h"

#include <gtest/gtest.h>

using namespace displaylist;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::RECT_2D;

namespace {
constexpr double kSide = 2147483648.0 / 1000.0; // a rectangle whose cells are 1 x 1
}

TEST(LocalOrigin, WindowIsAThousandTimesTheRectangle)
{
    CLocalOriginStack stack;
    stack.SetLocalOriginWindow(RECT_2D(0, 0, kSide, kSide));
    double cw = 0, ch = 0;
    stack.GetCellSize(cw, ch);
    EXPECT_DOUBLE_EQ(cw, 1.0);
    EXPECT_DOUBLE_EQ(ch, 1.0);
    EXPECT_DOUBLE_EQ(stack.GetOrigin().x, kSide / 2 + 0.5);
    EXPECT_DOUBLE_EQ(stack.GetWindow().xmin, kSide / 2 - (1073741824.0 - 2));
    EXPECT_DOUBLE_EQ(stack.GetWindow().ymax, kSide / 2 + (1073741824.0 - 2));
    EXPECT_FALSE(stack.IsValid()); // setting the window does not make it valid
}

TEST(LocalOrigin, UpdateKeepsTheWindowWhileItHolds)
{
    const RECT_2D view(600000, 5000000, 600100, 5000100);
    CLocalOriginStack stack;
    bool reset = false;
    ASSERT_TRUE(stack.UpdateLocalOriginWindow(view, 1.0, 1.0, false, reset));
    EXPECT_TRUE(reset);
    EXPECT_TRUE(stack.IsValid());
    const RECT_2D window = stack.GetWindow();

    // A pan inside the window, at a pixel no finer than a cell: nothing changes.
    ASSERT_TRUE(stack.UpdateLocalOriginWindow(RECT_2D(620000, 5010000, 620100, 5010100), 1.0, 1.0, false, reset));
    EXPECT_FALSE(reset);
    // Leaving it without leave to reset: refused, untouched.
    EXPECT_FALSE(stack.UpdateLocalOriginWindow(RECT_2D(700000, 5000000, 700100, 5000100), 1.0, 1.0, false, reset));
    EXPECT_EQ(stack.GetWindow().xmin, window.xmin);
    // Zoomed in beyond the cell size: reset around the new view.
    double cw = 0, ch = 0;
    stack.GetCellSize(cw, ch);
    EXPECT_TRUE(stack.IsOutsideLocalOriginWindow(view, cw / 2, ch / 2));
    ASSERT_TRUE(stack.UpdateLocalOriginWindow(RECT_2D(600000, 5000000, 600001, 5000001), cw / 2, ch / 2, true, reset));
    EXPECT_TRUE(reset);

    stack.SetUnset();
    ASSERT_TRUE(stack.UpdateLocalOriginWindow(view, 1.0, 1.0, false, reset));
    EXPECT_TRUE(reset);
}

TEST(LocalOrigin, MoveAndPopRestoreExactly)
{
    CLocalOriginStack stack;
    stack.SetLocalOriginWindow(RECT_2D(600000, 5000000, 600100, 5000100));
    const RECT_2D window = stack.GetWindow();
    const PNT_2D origin = stack.GetOrigin();

    PNT_2D p{600010.25, 5000020.5};
    stack.Move(p, false);
    EXPECT_EQ(stack.GetOrigin(), (PNT_2D{600010.25, 5000020.5}));
    EXPECT_DOUBLE_EQ(p.x, origin.x - 600010.25);
    EXPECT_DOUBLE_EQ(stack.GetWindow().xmin - window.xmin, -p.x);

    const CLocalOriginStack copy(stack);
    EXPECT_EQ(copy.GetSavedCount(), 0u);
    EXPECT_EQ(copy.GetOrigin(), stack.GetOrigin());

    stack.Move(p, true);
    EXPECT_EQ(stack.GetOrigin(), origin);
    EXPECT_EQ(stack.GetWindow().xmin, window.xmin);
    EXPECT_EQ(stack.GetWindow().ymax, window.ymax);
    stack.Move(p, true); // nothing saved: ignored
    EXPECT_EQ(stack.GetOrigin(), origin);
}

TEST(LocalOrigin, CellsAtANorthingOfFiveMillion)
{
    CLocalOriginStack stack;
    // A view of 100 m at map coordinates: cells of about 47 µm, exact relative to the origin.
    bool reset = false;
    stack.UpdateLocalOriginWindow(RECT_2D(600000, 5000000, 600100, 5000100), 1.0, 1.0, true, reset);
    double cw = 0, ch = 0;
    stack.GetCellSize(cw, ch);
    const PNT_2D o = stack.GetOrigin();

    TPixelPoint cell;
    WorldToPixelPoint(stack, PNT_3D(o.x + 0.5 * cw, o.y, 7.0), cell);
    EXPECT_EQ(cell.x, 1);
    EXPECT_EQ(cell.depth, 7.0);
    for (double left : {0.5, 1.2}) {
        WorldToPixelPoint(stack, PNT_3D(o.x - left * cw, o.y, 0), cell);
        EXPECT_EQ(cell.x, 0) << left; // truncated toward zero
    }
    // A corner of the view goes to its cell and back within a cell.
    const PNT_3D corner(600100.0, 5000100.0, 0.0);
    WorldToPixelPoint(stack, corner, cell);
    PNT_2D back;
    PixelToWorldPoint(stack, cell, back);
    EXPECT_NEAR(back.x, corner.x, cw);
    EXPECT_NEAR(back.y, corner.y, ch);

    const double v[3] = {2 * cw, -3 * ch, 1.0};
    TPixelPoint moved;
    OffsetPixelPoint(stack, cell, v, moved);
    EXPECT_EQ(moved.x, cell.x - 2); // truncate(x - 2 + 0.5)
    EXPECT_EQ(moved.y, cell.y + 3);
    EXPECT_EQ(moved.depth, 1.0);

    // Projection into cells: a top view whose plane stands on the map origin.
    auto projector = krt::MakeRef<render::C3DRndProjector>();
    projector->SetProjSys(
        krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
    EXPECT_TRUE(ProjectPointToPixel(corner, stack, *projector, cell));
    EXPECT_FALSE(ProjectPointToPixel(PNT_3D(1e12, 0, 0), stack, *projector, cell));
}

TEST(PixelPoints, ViewMappingClippingAndTheBuffer)
{
    TDrawContext ctx;
    ctx.pixelOriginX = 1000;
    ctx.pixelOriginY = 2000;
    ctx.scaleX = 10;
    ctx.scaleY = 10;
    ctx.depthOffset = 0.5;
    TPixelPoint out;
    MapPixelPointToView(TPixelPoint{1105, 1500, 1.0}, ctx, out);
    EXPECT_EQ(out, (TPixelPoint{11, 50, 1.5}));

    PNT_3D a, b;
    EXPECT_TRUE(ClipPixelLine(RECT_2D(0, 0, 10, 10), PNT_3D(-10, 5, 0), PNT_3D(20, 5, 3), a, b));
    EXPECT_DOUBLE_EQ(a.x, 0.0);
    EXPECT_DOUBLE_EQ(b.x, 10.0);
    EXPECT_DOUBLE_EQ(a.z, 1.0);
    EXPECT_FALSE(ClipPixelLine(RECT_2D(0, 0, 10, 10), PNT_3D(-10, 5, 0), PNT_3D(-1, 5, 0), a, b));

    CPixelPointBuffer buffer;
    ASSERT_EQ(buffer.GetCapacity(), 64u);
    TPixelPoint* points = buffer.GetPoints();
    points[3].x = 9;
    EXPECT_EQ(ReservePointBuffer(buffer, 64), points);
    EXPECT_EQ(points[3].x, 9);
    points = ReservePointBuffer(buffer, 65);
    EXPECT_EQ(buffer.GetCapacity(), 130u);
    EXPECT_EQ(points[3].x, 0);
    EXPECT_EQ(points[129], TPixelPoint{});
    buffer.Release();
    EXPECT_EQ(buffer.GetPoints(), nullptr);
    EXPECT_NE(ReservePointBuffer(buffer, 1), nullptr);
}
