#include "support/PictureCompare.h"

#include <QtGui/QColorSpace>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using qor::test::FirstDifferentPixel;
using qor::test::SamePixels;

namespace {

// A small opaque picture of a few colours, so that an indexed copy holds it whole.
QImage Pattern(int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(10, 20, 30)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[(x + y) % 3]);
    return image;
}

} // namespace

// The same pixels held another way are the same picture, though QImage's equality tells them apart.
TEST(PictureCompare, TheSamePixelsInAnotherFormatAreTheSame)
{
    const QImage base = Pattern();
    struct Case
    {
        const char* name;
        std::function<QImage()> make;
    };
    const Case cases[] = {
        {"premultiplied", [&] { return base.convertToFormat(QImage::Format_ARGB32_Premultiplied); }},
        {"with alpha", [&] { return base.convertToFormat(QImage::Format_ARGB32); }},
        {"24 bits", [&] { return base.convertToFormat(QImage::Format_RGB888); }},
        {"a colour table", [&] { return base.convertToFormat(QImage::Format_Indexed8); }},
        {"another resolution, text and colour space",
         [&] {
             QImage image = base.copy();
             image.setDotsPerMeterX(1000);
             image.setText("Description", "kept");
             image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
             return image;
         }},
    };
    for (const Case& c : cases) {
        const QImage other = c.make();
        EXPECT_FALSE(other == base) << c.name << ": the case shows nothing QImage's equality would not";
        EXPECT_TRUE(SamePixels(base, other)) << c.name;
        EXPECT_TRUE(SamePixels(other, base)) << c.name;
    }
    // Pixels that show nothing are alike whatever colour they carry.
    QImage clear(2, 1, QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(255, 0, 0, 0));
    clear.setPixel(1, 0, qRgba(0, 0, 255, 0));
    QImage none(2, 1, QImage::Format_ARGB32_Premultiplied);
    none.fill(Qt::transparent);
    EXPECT_TRUE(SamePixels(clear, none));
}

// One pixel that differs is found, in whatever format either picture is, and named with both colours; a picture
// of another size differs at the first pixel the other lacks.
TEST(PictureCompare, TheFirstDifferentPixelIsNamed)
{
    const QImage base = Pattern();
    QImage changed = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    changed.setPixel(2, 1, qRgb(255, 0, 1));
    const auto difference = FirstDifferentPixel(base, changed);
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->x, 2);
    EXPECT_EQ(difference->y, 1);
    EXPECT_EQ(difference->first, std::optional<QRgb>(base.pixel(2, 1)));
    EXPECT_EQ(difference->second, std::optional<QRgb>(0xFFFF0001u));
    EXPECT_EQ(difference->Describe(), "pixel 2,1 (ffff0000 against ffff0001)");
    EXPECT_THAT(std::string(SamePixels(changed, base).message()), testing::HasSubstr("pixel 2,1 (ffff0001 against"));
    // Only the alpha of one pixel.
    QImage faded = base.convertToFormat(QImage::Format_ARGB32);
    faded.setPixel(3, 2, qRgba(0, 128, 0, 254));
    EXPECT_EQ(FirstDifferentPixel(base, faded)->x, 3);

    struct Size
    {
        int width, height, x, y;
    };
    for (const Size s : {Size{5, 3, 4, 0}, Size{4, 4, 0, 3}, Size{3, 5, 3, 0}}) {
        const auto other = FirstDifferentPixel(base, Pattern(s.width, s.height));
        ASSERT_TRUE(other) << s.width << "x" << s.height;
        EXPECT_EQ(other->x, s.x) << s.width << "x" << s.height;
        EXPECT_EQ(other->y, s.y) << s.width << "x" << s.height;
        EXPECT_NE(other->first.has_value(), other->second.has_value());
    }
    EXPECT_TRUE(FirstDifferentPixel(QImage(), base));
    EXPECT_FALSE(FirstDifferentPixel(QImage(), QImage()));
}
