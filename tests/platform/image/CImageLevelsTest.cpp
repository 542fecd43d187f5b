/*
 * Checks a chain of ever smaller copies of a picture, used to draw it at reduced scale. Each level
 * halves the one before down to a single pixel, and a level is chosen from the number of picture
 * pixels per window pixel. The tests cover sizes and choice, how colours are averaged, and
 * switching the reduction off and on again.
 */
#include "platform/image/CImageLevels.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pix::CImageLevels;

TEST(ImageLevels, HalvesRoundingUpDownToOnePixelAndChoosesByPixelsPerWindowPixel)
{
    const CImageLevels square(QImage(64, 64, QImage::Format_RGB32));
    ASSERT_EQ(square.LevelCount(), 7);
    EXPECT_EQ(square.Level(1).size(), QSize(32, 32));
    EXPECT_EQ(square.Level(6).size(), QSize(1, 1));
    // An index past the end gives the last level itself, not a copy, so the addresses match.
    EXPECT_EQ(&square.Level(99), &square.Level(6));
    EXPECT_EQ(square.ChooseLevel(0.5), 0);
    EXPECT_EQ(square.ChooseLevel(1.99), 0);
    // Level 2 packs 4 picture pixels into one and level 3 packs 8, so 4.5 stays at 2: the choice
    // never goes coarser than asked.
    EXPECT_EQ(square.ChooseLevel(4.5), 2);
    EXPECT_EQ(square.ChooseLevel(1e9), 6);
    EXPECT_EQ(square.ChooseLevel(std::numeric_limits<double>::infinity()), 6);
    EXPECT_EQ(square.ChooseLevel(std::numeric_limits<double>::quiet_NaN()), 0);

    const CImageLevels strip(QImage(5, 1, QImage::Format_RGB32));
    ASSERT_EQ(strip.LevelCount(), 4); // 5, 3, 2, 1
    EXPECT_EQ(strip.Level(1).size(), QSize(3, 1));

    const CImageLevels none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.LevelCount(), 0);
    EXPECT_EQ(none.ChooseLevel(8.0), 0);
    EXPECT_TRUE(none.Level(0).isNull());
}

TEST(ImageLevels, AverageInPremultipliedColourKeepingTheOddEdge)
{
    // A transparent red pixel beside an opaque white one; then a lone grey column at the odd right edge.
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 0));
    picture.setPixel(1, 0, qRgba(255, 255, 255, 255));
    picture.setPixel(2, 0, qRgba(90, 90, 90, 255));
    const CImageLevels levels(picture);
    for (int level : {0, 1})
        EXPECT_EQ(levels.Level(level).format(), QImage::Format_ARGB32_Premultiplied) << level;
    EXPECT_EQ(levels.Picture().format(), QImage::Format_ARGB32); // the picture itself is left as it was
    // Alpha averages to (0 + 255) / 2, rounded up to 128, and premultiplied white then has 128 in
    // each channel. The third column has no partner and is averaged only with itself, so it keeps
    // 90.
    const QImage& reduced = levels.Level(1);
    // Half-transparent white, with no red bleeding in from the invisible pixel.
    EXPECT_EQ(reduced.pixel(0, 0), qRgba(128, 128, 128, 128));
    EXPECT_EQ(reduced.pixel(1, 0), qRgba(90, 90, 90, 255));
}

TEST(ImageLevels, WithoutReductionOnlyThePictureIsThereAndReductionReturnsOnDemand)
{
    CImageLevels levels(QImage(16, 8, QImage::Format_RGB32), false);
    EXPECT_EQ(levels.LevelCount(), 1);
    EXPECT_EQ(levels.ChooseLevel(100.0), 0);
    EXPECT_EQ(levels.Level(3).size(), QSize(16, 8));
    levels.SetReduced(true);
    // The longer side sets the count: 16, 8, 4, 2, 1 makes five levels, while the shorter side
    // stays at 1 once it gets there.
    EXPECT_EQ(levels.LevelCount(), 5);
    // Level 3 is requested before levels 1 and 2, and the reference is held while others are
    // requested, so existing levels must stay at their addresses.
    const QImage& third = levels.Level(3);
    EXPECT_EQ(third.size(), QSize(2, 1));
    EXPECT_EQ(&levels.Level(1), &levels.Level(1));
    EXPECT_EQ(&levels.Level(3), &third); // made once; later levels do not move it
    levels.Level(4);
    EXPECT_EQ(&levels.Level(3), &third);
    levels.SetReduced(false);
    EXPECT_EQ(levels.LevelCount(), 1);
    EXPECT_EQ(levels.Level(3).size(), QSize(16, 8));
}

} // namespace
