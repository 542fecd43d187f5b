#include "platform/render/CRasterWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using render::CRasterWriter;

namespace {

QImage Blank(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    return image;
}

int Lit(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) != 0;
    return n;
}

} // namespace

TEST(CRasterWriter, RefusesImagesItCannotWrite)
{
    CRasterWriter w;
    EXPECT_FALSE(w.Bind(nullptr));
    QImage gray(10, 10, QImage::Format_Grayscale8);
    EXPECT_FALSE(w.Bind(&gray));
    w.Line(0, 0, 9, 9); // ignored, not a crash
}

TEST(CRasterWriter, LinesNearTheIntegerLimitsAreClippedExactly)
{
    // A line of slope 1/2 from far outside, through the window: drawing it into a window moved by (100, 100)
    // must give the same pixels as the crop of a larger window, whatever the clip boundary cuts.
    const std::int64_t ax = -2'000'000'000, ay = -1'000'000'000 + 75;
    const std::int64_t bx = 2'000'000'000, by = 1'000'000'000 + 75;
    QImage big = Blank(300);
    CRasterWriter w;
    ASSERT_TRUE(w.Bind(&big));
    w.SetPen(0xFFFFFF, false);
    w.Line(ax, ay, bx, by);
    QImage small = Blank(100);
    ASSERT_TRUE(w.Bind(&small));
    w.Line(ax - 100, ay - 100, bx - 100, by - 100);
    EXPECT_EQ(small, big.copy(100, 100, 100, 100));
    EXPECT_EQ(Lit(small), 100); // one pixel a column
    EXPECT_EQ(Lit(big), 300);

    // Both ends at the very limits of i32: the whole row, and nothing else.
    QImage row = Blank(101);
    ASSERT_TRUE(w.Bind(&row));
    w.Line(INT32_MIN, 50, INT32_MAX, 50);
    EXPECT_EQ(Lit(row), 101);
    for (int x = 0; x <= 100; ++x)
        EXPECT_NE(row.pixel(x, 50) & 0xFFFFFFu, 0u);
}

TEST(CRasterWriter, ALineAndItsReverseCoverTheSamePixels)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(-300, 400);
    for (int i = 0; i < 200; ++i) {
        const int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
        QImage a = Blank(101), b = Blank(101);
        CRasterWriter w;
        w.Bind(&a);
        w.SetPen(0xFFFFFF, false);
        w.Line(x0, y0, x1, y1);
        w.Bind(&b);
        w.Line(x1, y1, x0, y0);
        ASSERT_EQ(a, b) << x0 << "," << y0 << " " << x1 << "," << y1;
    }
}

TEST(CRasterWriter, ExclusiveOrTwiceRestoresAndSkippedEndsJoinPolylines)
{
    QImage image(101, 101, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
    const QImage original = image;
    CRasterWriter w;
    ASSERT_TRUE(w.Bind(&image));
    w.SetPen(0x00FF00, true);
    const double x[3] = {-50.5, 140.0, 30.0}, y[3] = {10.0, 40.0, 3e9}, z[3] = {0, 0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        w.Line(-5'000'000'000LL, 20, 5'000'000'000LL, 80);
        w.Line(10, 10, 90, 10, 0, 0, true);
        w.Line(90, 10, 90, 90, 0, 0, true);
        w.Pixel(50, 50);
        w.Triangle(x, y, z);
        if (pass == 0) {
            EXPECT_NE(image, original);
        }
    }
    EXPECT_EQ(image, original);

    // A corner shared by two segments is written once: exclusive-or leaves it lit.
    QImage corner = Blank(101);
    ASSERT_TRUE(w.Bind(&corner));
    w.SetPen(0xFFFFFF, true);
    w.Line(10, 10, 90, 10, 0, 0, true);
    w.Line(90, 10, 90, 90);
    EXPECT_EQ(corner.pixel(90, 10), 0xFFFFFFFFu);
    EXPECT_EQ(Lit(corner), 80 + 81);
}

TEST(CRasterWriter, PatternsCountFromTheLineStartWhateverTheClip)
{
    // Pattern 0x00FF: eight pixels on, eight off, from the start of the line.
    QImage image = Blank(101);
    CRasterWriter w;
    ASSERT_TRUE(w.Bind(&image));
    w.SetPen(0xFFFFFF, false, 0x00FF);
    w.Line(-16'000'000, 5, 1000, 5); // starts a whole number of periods left of pixel 0
    for (int x = 0; x <= 100; ++x)
        EXPECT_EQ((image.pixel(x, 5) & 0xFFFFFFu) != 0, (x % 16) < 8) << x;
}

TEST(CRasterWriter, TrianglesShareEdgesWithoutOverlapAndKeepTheNearer)
{
    // Two halves of a square: every pixel once (exclusive-or would show a seam otherwise).
    QImage image = Blank(101);
    CRasterWriter w;
    ASSERT_TRUE(w.Bind(&image));
    w.SetPen(0xFFFFFF, true);
    const double z[3] = {0, 0, 0};
    const double ax[3] = {10, 60, 60}, ay[3] = {10, 10, 60};
    const double bx[3] = {10, 60, 10}, by[3] = {10, 60, 60};
    w.Triangle(ax, ay, z);
    w.Triangle(bx, by, z);
    EXPECT_EQ(Lit(image), 50 * 50);

    // Depth: the nearer (smaller depth) wins whichever comes first.
    for (bool nearFirst : {true, false}) {
        QImage picture = Blank(101);
        std::vector<double> depth(101 * 101, std::numeric_limits<double>::infinity());
        ASSERT_TRUE(w.Bind(&picture));
        w.SetDepthBuffer(depth.data());
        const double x[3] = {0, 100, 0}, y[3] = {0, 0, 100};
        const double nearZ[3] = {1, 1, 1}, farZ[3] = {5, 5, 5};
        for (int i = 0; i < 2; ++i) {
            const bool drawNear = (i == 0) == nearFirst;
            w.SetPen(drawNear ? 0x0000FF : 0xFF0000, false);
            w.Triangle(x, y, drawNear ? nearZ : farZ);
        }
        EXPECT_EQ(picture.pixel(20, 20), 0xFF0000FFu) << nearFirst;
        w.SetDepthBuffer(nullptr);
    }
}

TEST(CRasterWriter, NothingIsWrittenOutsideTheClipRectangles)
{
    // Random lines, points and triangles from anywhere, clipped to two rectangles inside a larger picture.
    QImage image = Blank(120);
    CRasterWriter w;
    ASSERT_TRUE(w.Bind(&image));
    const CRasterWriter::Rect rects[] = {{10, 10, 49, 109}, {50, 40, 109, 69}};
    w.SetClipRects(rects);
    auto inside = [&](int x, int y) {
        for (const auto& r : rects)
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
                return true;
        return false;
    };
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> scale(0, 40);
    auto coord = [&] {
        const std::int64_t span = std::int64_t{1} << scale(random);
        return std::uniform_int_distribution<std::int64_t>(-span, span)(random) + 60;
    };
    std::vector<double> depth(120 * 120, std::numeric_limits<double>::infinity());
    for (int i = 0; i < 3000; ++i) {
        w.SetPen(0xFFFFFF, i % 2 == 0, i % 3 ? 0xFFFF : 0x0F0F);
        w.SetDepthBuffer(i % 5 ? nullptr : depth.data());
        w.Line(coord(), coord(), coord(), coord(), 0, 1, i % 2);
        w.Pixel(coord(), coord());
        const double x[3] = {double(coord()), double(coord()), double(coord())};
        const double y[3] = {double(coord()), double(coord()), double(coord())};
        const double z[3] = {0, 1, 2};
        if (i % 7 == 0)
            w.Triangle(x, y, z);
    }
    int lit = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (image.pixel(x, y) != 0xFF000000u) {
                ASSERT_TRUE(inside(x, y)) << x << "," << y;
                ++lit;
            }
    EXPECT_GT(lit, 100);
}
