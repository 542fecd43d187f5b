/*
 * Checks two ways a picture is handed on: copied as a block thumbnail, and saved to a path. Each
 * compares a marked pixel as well as the size, so a blank picture of the right size would fail.
 * Each also starts from a state in which a refusal can be seen: the output image is non-null
 * before a copy, and the target file is absent before the first save.
 */
#include "view/print/OffscreenImages.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace view::test {
namespace {

QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Unequal coordinates and three different channels make a swapped axis or exchanged red and
    // blue show up. The picture must be at least 4 by 5 pixels.
    image.setPixel(3, 4, qRgb(200, 10, 20));
    return image;
}

TEST(BlockThumbnail, OnlyA32By32PictureIsCopied)
{
    QImage out = Picture(1, 1);
    CopyBlockThumbnail(Picture(32, 32), out);
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size(), QSize(32, 32));
    EXPECT_EQ(out.pixel(3, 4), qRgb(200, 10, 20));

    for (const QSize size : {QSize(16, 16), QSize(32, 16), QSize(64, 64)}) {
        out = Picture(1, 1);
        CopyBlockThumbnail(Picture(size.width(), size.height()), out);
        EXPECT_TRUE(out.isNull()) << size.width() << "x" << size.height();
    }
}

TEST(SaveDib, WritesTheFormatOfThePathAndRefusesNothingToWrite)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qor_savedib";
    std::filesystem::create_directories(dir);
    const std::filesystem::path png = dir / "view.png";
    std::filesystem::remove(png);

    EXPECT_FALSE(SaveDib(krt::String(png.string()), QImage()));
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_FALSE(SaveDib(krt::String(), Picture(8, 8)));

    ASSERT_TRUE(SaveDib(krt::String(png.string()), Picture(8, 8)));
    const QImage back(QString::fromStdString(png.string()));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(8, 8));
    // PNG is lossless, so the colour must come back exactly.
    EXPECT_EQ(back.pixel(3, 4), qRgb(200, 10, 20));

    // A folder that does not exist: refused, nothing left behind.
    EXPECT_FALSE(SaveDib(krt::String((dir / "missing" / "x.png").string()), Picture(8, 8)));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace view::test
