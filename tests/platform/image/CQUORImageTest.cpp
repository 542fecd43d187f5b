/*
 * Pins down how a CQUORImage places its pixels in the plane and how it keeps its reduced levels,
 * clip polygon and calibration record. ImageOf builds a plain gray bitmap, gives it a georeference
 * and wraps it, so that each test starts from known sizes and positions. The expected coordinates
 * are binary-exact where equality is asked, and a tolerance is used where a rotation brings in
 * square roots.
 */
#include "platform/image/CQUORImage.h"

#include <gtest/gtest.h>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

krt::Ref<CQUORImage> ImageOf(int width, int height, const pix::CImageGeoReference& reference = {})
{
    // One flat colour makes a sample comparable at any reduction, since averaging gray with gray
    // changes nothing.
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    krt::Ref<pix::CDibImage> dib = pix::CDibImage::Create(picture);
    dib->SetGeoReference(reference);
    return CQUORImage::Create(dib.get(), true, "scan.tif");
}

TEST(QuorImage, PlacedByItsWorldFileWithPixelCentresAtTheExtremes)
{
    const auto image = ImageOf(101, 51, pix::CImageGeoReference::Upright(0.5, {1500000.0, 5000025.0}));
    EXPECT_EQ(image->GetScale(), 0.5);
    // Extremes are pixel centres, so 101 columns span 100 steps: 1500000 + 100 * 0.5 = 1500050.
    // Likewise 51 rows give 5000025 - 50 * 0.5 = 5000000.
    EXPECT_EQ(image->GetXMin(), 1500000.0);
    EXPECT_EQ(image->GetYMin(), 5000000.0);
    EXPECT_EQ(image->GetXMax(), 1500050.0);
    EXPECT_EQ(image->GetYMax(), 5000025.0);
    EXPECT_EQ(image->GetName(), krt::String("scan.tif"));
    EXPECT_TRUE(image->GetRefSys().HasWorldAxes());

    EXPECT_EQ(image->Pixel2Plane(0, 0), PNT_2D(1500000.0, 5000025.0));
    EXPECT_EQ(image->Pixel2Plane(100, 50), PNT_2D(1500050.0, 5000000.0));
    double px = 0, py = 0;
    // Columns count from the left, (1500010 - 1500000) / 0.5 = 20, and rows from the top, (5000025
    // - 5000020) / 0.5 = 10.
    EXPECT_TRUE(image->Plane2Pixel(1500010.0, 5000020.0, px, py));
    EXPECT_EQ(px, 20.0);
    EXPECT_EQ(py, 10.0);
    // The outer edges are half a pixel beyond the extreme centres.
    EXPECT_TRUE(image->Plane2Pixel(1499999.76, 5000025.24, px, py));
    EXPECT_FALSE(image->Plane2Pixel(1499999.74, 5000010.0, px, py));
    EXPECT_FALSE(image->Plane2Pixel(1500010.0, 4999999.74, px, py));

    PNT_3D corners[4];
    // Unlike the extremes above, the boundary takes in the outer half pixel of 0.25; corners 0 and
    // 2 are the lower left and upper right.
    image->GetImageWorldBdry(corners);
    EXPECT_EQ(corners[0], PNT_3D(1499999.75, 4999999.75, 0.0));
    EXPECT_EQ(corners[2], PNT_3D(1500050.25, 5000025.25, 0.0));
}

TEST(QuorImage, TurnedWorldFilePlacesTheImageInItsOwnSystem)
{
    pix::CImageGeoReference reference = pix::CImageGeoReference::Upright(0.0, {1000.0, 2000.0});
    // Columns run north-east, rows south-east: a quarter turn less 45 degrees, 1 m pixels.
    const double h = std::sqrt(0.5);
    // Each step has length sqrt(h * h + h * h) = 1. The row term is stored positive for rows that
    // run downwards.
    reference.pixelSizeX = h, reference.rotationY = h, reference.rotationX = h, reference.pixelSizeY = h;
    const auto image = ImageOf(10, 20, reference);
    PNT_3D corners[4];
    image->GetImageWorldBdry(corners);
    const PNT_2D topLeftCentre = reference.PixelToWorld(0, 0);
    const PNT_2D plane = image->Pixel2Plane(0, 0);
    // Pixel2Plane answers in the image's own turned system, so ToWorld must follow before
    // comparing with the world file.
    const PNT_3D world = image->GetRefSys().ToWorld(PNT_3D(plane.x, plane.y, 0.0));
    EXPECT_NEAR(world.x, topLeftCentre.x, 1e-9);
    EXPECT_NEAR(world.y, topLeftCentre.y, 1e-9);
    EXPECT_NEAR(image->GetScale(), 1.0, 1e-12);
}

TEST(QuorImage, ReducedLevelsAreMadeWhenAskedAndDroppedWhenOff)
{
    const auto image = ImageOf(1000, 300);
    EXPECT_EQ(image->GetLevelCount(), 11); // 1000, 500, 250, 125, 63, 32, 16, 8, 4, 2, 1
    // The choice is the coarsest level that does not reduce beyond the asked factor: 3.0 gives
    // level 1 (by 2, as 4 is too much), and 1000 gives level 9 (by 512, as 1024 is too much).
    EXPECT_EQ(image->ChooseLevel(0.5), 0);
    EXPECT_EQ(image->ChooseLevel(3.0), 1);
    EXPECT_EQ(image->ChooseLevel(1000.0), 9);
    const QImage& third = image->GetLevel(2);
    EXPECT_EQ(third.width(), 250);
    EXPECT_EQ(third.height(), 75);
    EXPECT_EQ(QColor(third.pixel(100, 30)), QColor(Qt::gray));
    // Odd sizes round up: 1000 / 16 = 62.5 becomes 63.
    EXPECT_EQ(image->GetLevel(4).width(), 63);
    EXPECT_EQ(&image->GetLevel(0), &image->GetImage()->GetQImage()); // the bitmap, in its own format
    // The renderer samples the same levels, every one premultiplied.
    EXPECT_EQ(image->GetLevels().Level(0).format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(&image->GetLevels().Level(2), &third);
    // With levels off, any higher level asked for falls back to the bitmap itself. The reference
    // third points into the levels and must not be used from here on.
    image->UpdateImageLevels(false);
    EXPECT_EQ(image->GetLevelCount(), 1);
    EXPECT_EQ(image->ChooseLevel(1000.0), 0);
    EXPECT_EQ(&image->GetLevel(3), &image->GetImage()->GetQImage());
}

TEST(QuorImage, ClipAndCalibrationRecord)
{
    const auto image = ImageOf(10, 10);
    EXPECT_FALSE(image->IsClipActive());
    // Two points enclose no area, so the clip stays inactive until a third one is given.
    image->SetClipPolygon({{0, 0}, {5, 0}});
    EXPECT_FALSE(image->IsClipActive());
    image->SetClipPolygon({{0, 0}, {5, 0}, {5, 5}});
    EXPECT_TRUE(image->IsClipActive());
    EXPECT_TRUE(image->IsOn());
    image->SetOn(false);
    EXPECT_FALSE(image->IsOn());
    CQUORImage::TCalibInfo info;
    info.kind = CQUORImage::TCalibInfo::Grid;
    info.points.push_back({{1, 2}, {3, 4}, {0, 0}});
    image->SetUserCalibInfo(info);
    EXPECT_EQ(image->GetUserCalibInfo().points.size(), 1u);
}

} // namespace
