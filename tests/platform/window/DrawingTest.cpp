/*
 * Checks GDC drawing pixel by pixel, on plain QImages and on the surface of a GWnd. A table of
 * draw functions feeds two tests: one draws each case twice with exclusive-or over a pattern, the
 * other compares a copy pass with an exclusive-or pass on black. Further image tests probe the
 * pixels where lines, clipped lines and rectangles begin and end. The window tests first let
 * OnPaint fill the surface with a known colour, then draw, resize or present the back buffer and
 * look at the front image and its damage.
 */
#include "WindowTestSupport.h"

#include "platform/window/GDC.h"

#include <gmock/gmock.h>

#include <QtGui/QPainter>

#include <array>
#include <limits>
#include <tuple>

namespace krt::test {
namespace {

// An image with a pattern in it, so that an exclusive-or that went wrong cannot hide.
QImage Patterned(int width = 64, int height = 48)
{
    // Neighbouring pixels differ in their channels: (1, 0) is (37, 0, 11) and (0, 1) is (0, 53,
    // 11).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 11) & 0xFF));
    return image;
}

// The loops run over the size of a alone, so b must be at least as large; the result of pixel()
// outside an image is undefined.
int CountDifferent(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

using Drawing = void (*)(GDC&);

// The drawing is a plain function pointer, so the lambdas in the table cannot capture; they can
// use kOutline because it has static storage. The name goes into the trace and tells which case
// failed.
struct XorCase
{
    const char* name;
    Drawing draw;
};

// A convex outline: no two of its segments share a pixel but at their common vertex.
constexpr std::array<QPoint, 5> kOutline = {QPoint(2, 2), QPoint(40, 9), QPoint(55, 35), QPoint(20, 44), QPoint(3, 30)};

const XorCase kXorCases[] = {
    {"thin polyline", [](GDC& dc) { dc.Polyline(kOutline); }},
    {"dashed polyline",
     [](GDC& dc) {
         // Replaces the pen the test selected. On black this changes nothing in the comparison,
         // since any colour xor 0 is that colour, as in copy mode.
         dc.SelectPen(GPen(GPen::Style::DashDot, 1, GColor(10, 200, 30)));
         dc.Polyline(kOutline);
     }},
    {"wide polyline",
     [](GDC& dc) {
         // Five pixels wide, neighbouring segments overlap around their common vertex. Drawn one
         // after the other, they would cancel each other there under exclusive-or.
         dc.SelectPen(GPen(GColor(200, 40, 90), 5));
         dc.Polyline(kOutline);
     }},
    {"rectangle", [](GDC& dc) { dc.Rectangle(QRect(5, 6, 30, 20)); }},
    {"polygon", [](GDC& dc) { dc.Polygon(kOutline); }},
    {"ellipse", [](GDC& dc) { dc.Ellipse(QRect(8, 4, 40, 30)); }},
    {"text",
     [](GDC& dc) {
         dc.TextOut({4, 10}, "Quota 5000000,00 àé");
     }},
};

TEST(Drawing, ExclusiveOrTwiceRestoresExactly)
{
    for (const XorCase& xorCase : kXorCases) {
        SCOPED_TRACE(xorCase.name);
        const QImage original = Patterned();
        QImage image = original;
        // Each pass makes a new GDC and selects the same colours again, because only equal
        // operands cancel: red 0x25 xor 0xFF is 0xDA, and 0xDA xor 0xFF is 0x25 again.
        for (int pass = 0; pass < 2; ++pass) {
            GDC dc(image);
            dc.SetROP2(GDC::RasterOp::Xor);
            dc.SelectPen(GPen(GColor(255, 255, 0)));
            dc.SelectBrush(GBrush(GColor(0, 128, 255)));
            dc.SetTextColor(GColor(255, 0, 255));
            xorCase.draw(dc);
            if (pass == 0) {
                // Without this check a drawing that did nothing at all would pass the comparison
                // at the end.
                EXPECT_GT(CountDifferent(image, original), 0);
            }
        }
        EXPECT_EQ(CountDifferent(image, original), 0);
    }
}

TEST(Drawing, NoPixelIsHitTwice)
{
    // On black, every pixel an exclusive-or touched once is the pen's colour; one touched twice would be black
    // again. Counted against the same drawing in copy mode.
    for (const XorCase& xorCase : kXorCases) {
        SCOPED_TRACE(xorCase.name);
        QImage copied(64, 48, QImage::Format_RGB32), xored(64, 48, QImage::Format_RGB32);
        copied.fill(Qt::black);
        xored.fill(Qt::black);
        // The list holds pointers because its elements are copies: with images in it, the drawing
        // would land in the copies and both originals would stay black.
        for (auto [image, op] : {std::pair{&copied, GDC::RasterOp::Copy}, std::pair{&xored, GDC::RasterOp::Xor}}) {
            GDC dc(*image);
            dc.SetROP2(op);
            dc.SetBkMode(GDC::BkMode::Transparent);
            dc.SelectPen(GPen(GColor(255, 255, 255)));
            dc.SelectBrush(GBrush::None());
            dc.SetTextColor(GColor(255, 255, 255));
            xorCase.draw(dc);
        }
        EXPECT_EQ(CountDifferent(copied, xored), 0);
    }
}

TEST(Drawing, LinesLeaveOutTheirLastPixel)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    GDC dc(image);
    dc.SelectPen(GPen(GColor(255, 0, 0)));
    dc.MoveTo({2, 5});
    // Covers x from 2 to 9 and moves the position to 10. The next line then starts on the pixel
    // left out here, so joined lines hit a shared vertex once.
    dc.LineTo({10, 5});
    EXPECT_EQ(dc.GetPixel({2, 5}), GColor(255, 0, 0));
    EXPECT_EQ(dc.GetPixel({9, 5}), GColor(255, 0, 0));
    EXPECT_EQ(dc.GetPixel({10, 5}), GColor(0, 0, 0));
    EXPECT_EQ(dc.CurrentPosition(), QPoint(10, 5));
    // Valid columns are 0 to 19, so 20 lies just outside and has no colour to return.
    EXPECT_EQ(dc.GetPixel({20, 5}), std::nullopt);
}

TEST(Drawing, FarEndsAreClippedWithoutMovingPixels)
{
    // A line from far outside crosses the image on the same pixels as its visible part drawn alone.
    constexpr int far = std::numeric_limits<int>::max() - 10;
    QImage huge(50, 50, QImage::Format_RGB32), near(50, 50, QImage::Format_RGB32);
    huge.fill(Qt::black);
    near.fill(Qt::black);
    {
        GDC dc(huge);
        dc.SelectPen(GPen(GColor(0, 255, 0)));
        // The ends are 4294967274 pixels apart, more than a 32-bit int holds, so the clipping
        // cannot take their difference in int.
        dc.MoveTo({-far, 25});
        dc.LineTo({far, 25});
        // Both ends have x equal to y, so the visible part is exactly the diagonal from (0, 0) to
        // (49, 49).
        dc.MoveTo({-far + 1, -far + 1});
        dc.LineTo({far, far});
    }
    {
        GDC dc(near);
        dc.SelectPen(GPen(GColor(0, 255, 0)));
        dc.MoveTo({0, 25});
        // The end is 50 and not 49 because the last pixel is left out; the line covers columns 0
        // to 49.
        dc.LineTo({50, 25});
        dc.MoveTo({0, 0});
        dc.LineTo({50, 50});
    }
    EXPECT_EQ(CountDifferent(huge, near), 0);
    // Two empty images would be equal too; this shows that the diagonal was really drawn, up to
    // the corner.
    EXPECT_EQ(GColor::FromRgb(huge.pixel(49, 49)), GColor(0, 255, 0));

    // Wide pens too: only the part near the image reaches the painter.
    huge.fill(Qt::black);
    near.fill(Qt::black);
    // The near line also ends well outside the image, so that the ends of the wide stroke cannot
    // show in one picture and not in the other.
    for (auto [image, from, to] :
         {std::tuple{&huge, QPoint(-far, 20), QPoint(far, 20)}, std::tuple{&near, QPoint(-40, 20), QPoint(90, 20)}}) {
        GDC dc(*image);
        dc.SelectPen(GPen(GColor(0, 0, 255), 7));
        dc.MoveTo(from);
        dc.LineTo(to);
    }
    EXPECT_EQ(CountDifferent(huge, near), 0);
    // A pen 7 wide centred on row 20 covers rows 17 to 23, so row 23 is blue and row 26 stays
    // black.
    EXPECT_EQ(GColor::FromRgb(huge.pixel(25, 23)), GColor(0, 0, 255));
    EXPECT_EQ(GColor::FromRgb(huge.pixel(25, 26)), GColor(0, 0, 0));
}

TEST(Drawing, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    GDC dc(image);
    dc.SelectPen(GPen(GColor(255, 0, 0), 2));
    dc.SelectBrush(GBrush(GColor(0, 0, 255)));
    dc.Rectangle(QRect(2, 2, 10, 8)); // pixels 2..11 by 2..9
    EXPECT_EQ(dc.GetPixel({2, 2}), GColor(255, 0, 0));
    EXPECT_EQ(dc.GetPixel({3, 5}), GColor(255, 0, 0));
    EXPECT_EQ(dc.GetPixel({11, 9}), GColor(255, 0, 0));
    // The pen lies inside the rectangle: 2 wide, it takes columns 2, 3, 10 and 11 and rows 2, 3, 8
    // and 9. The fill is left with 4..9 by 4..7, and the two points checked are its opposite
    // corners.
    EXPECT_EQ(dc.GetPixel({4, 4}), GColor(0, 0, 255));
    EXPECT_EQ(dc.GetPixel({9, 7}), GColor(0, 0, 255));
    EXPECT_EQ(dc.GetPixel({12, 5}), GColor(0, 0, 0));
}

TEST(Drawing, ColoursAreBlueGreenRed)
{
    constexpr GColor orange(255, 128, 0);
    // Red sits in the lowest byte: 255 + 128 * 256 is 0x80FF. A QRgb has red above green and blue,
    // so ToRgb() and FromRgb() must swap the ends.
    static_assert(orange.Ref() == 0x000080FF);
    static_assert(GColor::FromRef(0x00FF0000).Blue() == 255);
    EXPECT_EQ(orange.ToRgb(), qRgb(255, 128, 0));
    EXPECT_EQ(GColor::FromRgb(qRgb(1, 2, 3)), GColor(1, 2, 3));
}

// Fills each invalid part with (0, 0, 200), the known content that the window tests compare
// against, and records its rectangle. With slices at 3, the first two paints invalidate the window
// again and the third leaves it valid.
class PaintingWindow : public GWnd
{
public:
    void OnPaint() override
    {
        GPaintDC dc(*this);
        painted.push_back(dc.PaintRect());
        dc.FillRect(dc.PaintRect(), GBrush(GColor(0, 0, 200)));
        if (slices > 1) {
            --slices;
            Invalidate(); // an unfinished drawing continues at the next paint
        }
    }
    std::vector<QRect> painted;
    int slices = 1;
};

TEST(Drawing, PaintHandlesTheInvalidPartAndDrawingOutsidePaintsIsAtOnce)
{
    PaintingWindow window;
    window.resize(40, 30);
    window.UpdateWindow();
    ASSERT_EQ(window.painted.size(), 1u);
    EXPECT_EQ(window.painted[0], QRect(0, 0, 40, 30));
    window.UpdateWindow();
    EXPECT_EQ(window.painted.size(), 1u); // nothing invalid, nothing painted

    window.InvalidateRect(QRect(5, 5, 4, 4));
    window.UpdateWindow();
    EXPECT_EQ(window.painted.back(), QRect(5, 5, 4, 4));

    // Outside paint: the exclusive-or mark is in the picture at once, and gone again after a second one.
    const QImage before = window.Surface().Front().copy();
    for (int pass = 0; pass < 2; ++pass) {
        GDC dc(window);
        dc.SetROP2(GDC::RasterOp::Xor);
        dc.SelectPen(GPen(GColor(255, 255, 255)));
        dc.MoveTo({0, 10});
        dc.LineTo({40, 10});
        if (pass == 0) {
            // The fill is (0, 0, 200), and 200 xor 255 is 55 while 0 xor 255 is 255.
            EXPECT_EQ(dc.GetPixel({20, 10}), GColor(255, 255, 55));
        }
    }
    EXPECT_EQ(CountDifferent(window.Surface().Front(), before), 0);
    EXPECT_FALSE(window.Surface().TakeDamage().isEmpty());

    // A sliced drawing: each paint draws one slice and asks for the next.
    window.slices = 3;
    window.Invalidate();
    window.UpdateWindow();
    window.UpdateWindow();
    window.UpdateWindow();
    window.UpdateWindow();
    // Two paints came before and the three slices make five; the fourth UpdateWindow() finds
    // nothing invalid.
    EXPECT_EQ(window.painted.size(), 5u);
    EXPECT_TRUE(window.InvalidBounds().isEmpty());
}

TEST(Drawing, ResizeKeepsThePictureAndRenewsTheGeneration)
{
    PaintingWindow window;
    window.resize(20, 20);
    window.UpdateWindow();
    const auto generation = window.Surface().Generation();
    window.resize(30, 25);
    EXPECT_EQ(window.Surface().Size(), QSize(30, 25) * window.DevicePixelRatio());
    EXPECT_GT(window.Surface().Generation(), generation);
    // No paint has run since the resize, so this colour can only come from the old 20 by 20
    // picture.
    EXPECT_EQ(GColor::FromRgb(window.Surface().Front().pixel(10, 10)), GColor(0, 0, 200));
    EXPECT_EQ(window.InvalidBounds(), window.getClientRect());
}

TEST(Drawing, BackBufferReachesTheFrontWhenPresented)
{
    PaintingWindow window;
    window.resize(16, 16);
    window.UpdateWindow();
    // Drops the damage left by the first paint, so that the check after the back buffer drawing
    // sees nothing but what that drawing added.
    window.Surface().TakeDamage();
    {
        GDC back(window, GDC::Target::Back);
        back.FillRect(QRect(0, 0, 16, 16), GBrush(GColor(9, 8, 7)));
    }
    EXPECT_TRUE(window.Surface().TakeDamage().isEmpty());
    EXPECT_EQ(GColor::FromRgb(window.Surface().Front().pixel(3, 3)), GColor(0, 0, 200));
    // Copies columns and rows 2 to 5 only: (3, 3) takes the new colour, (8, 8) keeps the old one,
    // and the damage is exactly this rectangle.
    window.Surface().PresentBack(QRect(2, 2, 4, 4));
    EXPECT_EQ(GColor::FromRgb(window.Surface().Front().pixel(3, 3)), GColor(9, 8, 7));
    EXPECT_EQ(GColor::FromRgb(window.Surface().Front().pixel(8, 8)), GColor(0, 0, 200));
    EXPECT_EQ(window.Surface().TakeDamage().boundingRect(), QRect(2, 2, 4, 4));
}

TEST(Drawing, CopiesSaveAndRestoreWhatLiesUnder)
{
    QImage image = Patterned(), store(8, 8, QImage::Format_RGB32);
    const QImage original = image;
    GDC dc(image);
    // CopyTo takes the target point before the source rectangle, CopyFrom the source rectangle
    // before the target point. The store is just as large as the part it saves.
    dc.CopyTo(store, {0, 0}, QRect(10, 10, 8, 8));
    dc.FillRect(QRect(10, 10, 8, 8), GBrush(GColor(1, 1, 1)));
    dc.CopyFrom(store, store.rect(), {10, 10});
    EXPECT_EQ(CountDifferent(image, original), 0);
}

} // namespace
} // namespace krt::test
