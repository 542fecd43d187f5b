/*
 * Checks the resampling of a scanned map into an upright image by drawing synthetic scans whose
 * true mapping is known. ScanMapping gives the world-to-pixel truth, Scan draws round marks
 * through it, the transform turns the scan back, and ExpectMarksInPlace looks for the marks at
 * their world positions. Answers stands in for the dialog and Progress for the progress bar, and
 * both record what they were asked. The remaining tests cover colour depths, refusal midway, a
 * vanishing line inside the scan, and results that cannot be made.
 */
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using imagetest::Answers;
using imagetest::Progress;
using krt::geom::PNT_2D;

// These offsets are huge beside a sheet of 200 m, so digits lost in a fit or an inversion would
// show as marks out of place.
constexpr double kE = 1500000.0, kN = 5000000.0;

// Marks on a sheet of 200 x 150 m at a northing of 5,000,000.
const std::vector<PNT_2D> kMarks = {{kE + 20, kN + 20},  {kE + 100, kN + 15},  {kE + 180, kN + 25},
                                    {kE + 25, kN + 75},  {kE + 95, kN + 80},   {kE + 175, kN + 70},
                                    {kE + 15, kN + 130}, {kE + 110, kN + 135}, {kE + 185, kN + 128}};

// World to pixel: about 0.5 m a pixel, turned, rows downwards; the projective one also tilted.
krt::TOmographicParams ScanMapping(krt::enumMethodUsed method)
{
    krt::TOmographicParams p;
    // The factor 2.0 is pixels per metre, and 0.15 is the turn in radians. The minus on a[4] makes
    // rows grow as northing falls.
    const double c = 2.0 * std::cos(0.15), s = 2.0 * std::sin(0.15);
    p.a[0] = c, p.a[1] = s, p.a[3] = s, p.a[4] = -c;
    // Both changes belong to the condition: they stretch one axis and skew the other, which a
    // conformal fit could not reproduce.
    if (method != krt::Conformal)
        p.a[0] *= 1.08, p.a[3] += 0.12;
    // The offsets are solved so that the sheet's upper left corner, (kE, kN + 150), lands on
    // column 40 and row 20 before any projective division. They use the linear terms, so they must
    // come after the stretch.
    p.a[2] = 40.0 - p.a[0] * kE - p.a[1] * (kN + 150.0);
    p.a[5] = 20.0 - p.a[3] * kE - p.a[4] * (kN + 150.0);
    if (method == krt::Omographic) {
        // The wanted divisor is 1 + g * (x - kE) + h * (y - kN), whose constant part is k0 = 1 -
        // 1800 + 4000 = 2201. The form has a fixed constant of 1, so all the terms are divided by
        // k0. Over the sheet the divisor runs from 0.88 to 1.24 and does not reach zero.
        const double g = 1.2e-3, h = -0.8e-3, k0 = 1.0 - g * kE - h * kN;
        for (int i = 0; i < 6; ++i)
            p.a[i] /= k0;
        p.a[6] = g / k0, p.a[7] = h / k0;
    }
    return p;
}

constexpr int kScanW = 520, kScanH = 460;

krt::Ref<pix::CDibImage> Scan(const krt::TOmographicParams& truth)
{
    // A radius of 1.6 m is about 3 pixels of the scan, enough for a steady centre and well inside
    // the window FindMark searches.
    return pix::CDibImage::Create(imagetest::ScanOf(truth, kScanW, kScanH, kMarks, 1.6));
}

void ExpectMarksInPlace(const pix::CDibImage& result, const pix::TRASF_OMO_INFO& info)
{
    for (const PNT_2D& mark : kMarks) {
        const PNT_2D found = imagetest::FindMark(result.GetQImage(), info, mark);
        // The tolerance is one pixel of the result. A mark that is not found gives NaN, which
        // fails this comparison too.
        EXPECT_LT(found.dist(mark), info.v[4]) << "mark at " << mark.x - kE << ", " << mark.y - kN;
    }
}

TEST(ImageTransform, SyntheticMapComesBackThroughEachFit)
{
    for (const krt::enumMethodUsed method : {krt::Conformal, krt::Affine, krt::Omographic}) {
        SCOPED_TRACE(method);
        const krt::TOmographicParams truth = ScanMapping(method);
        const krt::Ref<pix::CDibImage> scan = Scan(truth);
        std::vector<double> x, y, px, py;
        // The control points come from the truth without rounding, so a fit of the right kind
        // should recover it almost exactly.
        for (const PNT_2D& m : kMarks) {
            double u, v;
            krt::OmographicToPixel(truth, m.x, m.y, u, v);
            x.push_back(m.x), y.push_back(m.y), px.push_back(u), py.push_back(v);
        }
        krt::enumMethodUsed used{};
        krt::TOmographicParams fitted;
        ASSERT_TRUE(
            krt::CalcCoefs(int(x.size()), x.data(), y.data(), px.data(), py.data(), false, method, used, fitted));
        // CalcCoefs reports the method it applied; without this check a fit by another method
        // could pass unnoticed.
        ASSERT_EQ(used, method);
        Answers answers;
        answers.pixelSize = 0.5;
        Progress progress;
        pix::TRASF_OMO_INFO info;
        const krt::Ref<pix::CDibImage> result =
            pix::image_transform_omo_pti_sparsi(*scan, fitted, info, &progress, &answers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetBitsPerPixel(), 24);
        EXPECT_EQ(info.v[4], 0.5);
        // v[3] and v[1] are the top and bottom pixel centres, so the distance between them is one
        // pixel less than the height.
        EXPECT_NEAR(info.v[3] - info.v[1], (result->GetHeight() - 1) * 0.5, 1e-6);
        // Progress is counted in rows of the result, and the steps reported must add up to the
        // announced total.
        EXPECT_EQ(progress.total, int(result->GetHeight()));
        EXPECT_EQ(progress.done, progress.total);
        EXPECT_EQ(progress.ends, 1);
        EXPECT_LE(answers.minSize, answers.maxSize);
        // The scan has about 2 pixels a metre, so its smallest pixel is near 0.5 m, a little less
        // where the mapping stretches.
        EXPECT_GT(answers.minSize, 0.3);
        ExpectMarksInPlace(*result, info);
    }
}

TEST(ImageTransform, SyntheticMapComesBackThroughTheGrid)
{
    const krt::TOmographicParams truth = ScanMapping(krt::Affine);
    const krt::Ref<pix::CDibImage> scan = Scan(truth);
    // A 4 x 3 grid of 50 m squares over the sheet, its nodes clicked to the nearest pixel.
    const int count1 = 4, count2 = 3;
    const double start1 = kE, start2 = kN, step1 = 50.0, step2 = 50.0;
    // Each of the 12 squares brings its own four corners, 48 entries in all, so nodes shared by
    // neighbours are repeated.
    std::vector<std::int32_t> pixelX(4 * count1 * count2), pixelY(pixelX.size());
    std::vector<double> worldX(pixelX.size()), worldY(pixelX.size());
    const int cornerI[4] = {0, 0, 1, 1}, cornerJ[4] = {0, 1, 0, 1};
    for (int i = 0; i < count1; ++i)
        for (int j = 0; j < count2; ++j)
            for (int corner = 0; corner < 4; ++corner) {
                // Squares run with j fastest, and so do the corners inside them. Square (1, 2)
                // with corner 3 gives k = 4 * (1 * 3 + 2) + 3 = 23, the node at kE + 100, kN +
                // 150.
                const std::size_t k = 4 * std::size_t(i * count2 + j) + corner;
                worldX[k] = start1 + (i + cornerI[corner]) * step1;
                worldY[k] = start2 + (j + cornerJ[corner]) * step2;
                double u, v;
                krt::OmographicToPixel(truth, worldX[k], worldY[k], u, v);
                // Rounding moves a node by up to half a pixel on each axis, about 0.25 m, which
                // stays within the 0.5 m allowed for the marks.
                pixelX[k] = std::int32_t(std::lround(u));
                pixelY[k] = std::int32_t(std::lround(v));
            }
    Answers answers;
    answers.pixelSize = 0.5;
    Progress progress;
    pix::TRASF_OMO_INFO info;
    const krt::Ref<pix::CDibImage> result =
        pix::image_transform_omo_griglia(*scan, count1, count2, start1, start2, step1, step2, pixelX.data(),
                                         pixelY.data(), worldX.data(), worldY.data(), info, &progress, &answers);
    ASSERT_TRUE(result);
    // The result covers the grid exactly: the first centre lies half a pixel inside the edge, and
    // 200 / 0.5 and 150 / 0.5 give 400 by 300 pixels.
    EXPECT_NEAR(info.v[0], kE + 0.25, 1e-9);
    EXPECT_NEAR(info.v[3], kN + 150.0 - 0.25, 1e-9);
    EXPECT_EQ(result->GetWidth(), 400u);
    EXPECT_EQ(result->GetHeight(), 300u);
    ExpectMarksInPlace(*result, info);

    // Nodes all clicked on one pixel give no pixel size: refused, not divided by zero.
    std::fill(pixelX.begin(), pixelX.end(), 7);
    std::fill(pixelY.begin(), pixelY.end(), 9);
    krt::String failure;
    EXPECT_FALSE(pix::image_transform_omo_griglia(*scan, count1, count2, start1, start2, step1, step2, pixelX.data(),
                                                  pixelY.data(), worldX.data(), worldY.data(), info, &progress,
                                                  &answers, &failure));
    EXPECT_FALSE(failure.IsEmpty());
}

TEST(ImageTransform, ConversionsKeepOrRaiseTheDepth)
{
    const krt::TOmographicParams truth = ScanMapping(krt::Conformal);
    const QImage rgb = imagetest::ScanOf(truth, kScanW, kScanH, kMarks, 1.6);
    struct Case
    {
        QImage::Format source;
        std::int32_t code;
        int bits;
    };
    // Each code is paired with a source it fits, and bits is the depth the result must have:
    // MonoToSixteen raises 1 bit to 4, PaletteToRgb 8 to 24.
    const Case cases[] = {
        {QImage::Format_Mono, pix::KeepMono, 1},        {QImage::Format_Mono, pix::MonoToSixteen, 4},
        {QImage::Format_Indexed8, pix::KeepPalette, 8}, {QImage::Format_Indexed8, pix::PaletteToRgb, 24},
        {QImage::Format_RGB888, pix::KeepRgb, 24},      {QImage::Format_ARGB32, pix::RgbaToRgba, 32},
        {QImage::Format_ARGB32, pix::KeepRgba, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A threshold keeps the marks solid in mono. Diffused dots would scatter dark pixels and
        // shift the weighted centre FindMark computes.
        QImage source = rgb.convertToFormat(c.source, Qt::ThresholdDither);
        if (c.source == QImage::Format_Indexed8) {
            QList<QRgb> grey;
            for (int i = 0; i < 256; ++i)
                grey.push_back(qRgb(i, i, i));
            // A full gray table makes index and gray level agree, so black and white survive
            // exactly. This replaces the conversion made above.
            source = rgb.convertToFormat(QImage::Format_Indexed8, grey);
        }
        if (c.source == QImage::Format_ARGB32)
            source.setPixelColor(0, 0, QColor(0, 0, 0, 0)); // give it a transparent pixel
        const krt::Ref<pix::CDibImage> scan = pix::CDibImage::Create(source);
        ASSERT_TRUE(scan);
        Answers answers;
        answers.pixelSize = 0.5;
        answers.conversion = c.code;
        pix::TRASF_OMO_INFO info;
        const krt::Ref<pix::CDibImage> result =
            pix::image_transform_omo_pti_sparsi(*scan, truth, info, nullptr, &answers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetBitsPerPixel(), c.bits);
        ExpectMarksInPlace(*result, info);
    }
    // A code that does not fit the source is refused.
    const krt::Ref<pix::CDibImage> scan = pix::CDibImage::Create(rgb);
    Answers answers;
    // The source has 24 bits and the code is meant for mono, so the answer is turned down with a
    // reason.
    answers.conversion = pix::MonoToSixteen;
    pix::TRASF_OMO_INFO info;
    krt::String failure;
    EXPECT_FALSE(pix::image_transform_omo_pti_sparsi(*scan, truth, info, nullptr, &answers, &failure));
    EXPECT_FALSE(failure.IsEmpty());
}

TEST(ImageTransform, RefusedMidwayGivesNothingToSave)
{
    const krt::TOmographicParams truth = ScanMapping(krt::Affine);
    const krt::Ref<pix::CDibImage> scan = Scan(truth);
    Answers answers;
    answers.pixelSize = 0.25;
    Progress progress;
    // The first report brings done to at least 1, so Progress refuses straight away.
    progress.refuseAt = 1;
    pix::TRASF_OMO_INFO info;
    const std::filesystem::path target = std::filesystem::temp_directory_path() / "refused.tif";
    krt::Ref<pix::CDibImage> result = pix::image_transform_omo_pti_sparsi(*scan, truth, info, &progress, &answers);
    // This acts as a caller would, saving whatever it is given; the checks on the disk below then
    // prove that a refusal yields nothing to write.
    if (result)
        result->SaveImageFile(target, result->GetGeoReference());
    EXPECT_FALSE(result);
    EXPECT_EQ(progress.steps, 1); // asked no more once refused
    // The progress is closed even when the work is refused, so a caller's bar does not stay open.
    EXPECT_EQ(progress.ends, 1);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(pix::WorldFilePath(target)));
}

TEST(ImageTransform, VanishingLineInsideTheImageIsAskedAbout)
{
    krt::TOmographicParams strong = ScanMapping(krt::Affine);
    // Push the vanishing line through the middle of the scan.
    krt::TOmographicParams toWorld;
    ASSERT_TRUE(krt::OmographicParamsToInvParams(strong, toWorld));
    // In the pixel-to-world direction the divisor becomes 1 - column / 260, which is zero at
    // column 260, the middle of 520. With a[7] zero the line is vertical. The result is inverted
    // again because the transform takes world to pixel.
    toWorld.a[6] = -1.0 / (kScanW / 2.0);
    toWorld.a[7] = 0.0;
    ASSERT_TRUE(krt::OmographicParamsToInvParams(toWorld, strong));
    // The scan is drawn with the plain mapping, as no marks are looked for here and its size is
    // what matters.
    const krt::Ref<pix::CDibImage> scan = Scan(ScanMapping(krt::Affine));
    Answers refuse;
    pix::TRASF_OMO_INFO info;
    // Answers declines the focus distance by default, which must end the work after a single
    // question.
    EXPECT_FALSE(pix::image_transform_omo_pti_sparsi(*scan, strong, info, nullptr, &refuse));
    EXPECT_EQ(refuse.focusQuestions, 1);
    Answers accept;
    // Accepting halves the proposed distance, and the work then goes on to a result without asking
    // again.
    accept.acceptFocus = true;
    accept.conversion = pix::KeepRgb;
    EXPECT_TRUE(pix::image_transform_omo_pti_sparsi(*scan, strong, info, nullptr, &accept));
    EXPECT_EQ(accept.focusQuestions, 1);
}

TEST(ImageTransform, ResultTooLargeToAllocateIsRefused)
{
    const krt::TOmographicParams truth = ScanMapping(krt::Conformal);
    const krt::Ref<pix::CDibImage> scan = Scan(truth);
    Answers answers;
    answers.pixelSize = 1e-4; // two million pixels a side
    pix::TRASF_OMO_INFO info;
    krt::String failure;
    // The reason must speak of the size, so the request has to end as an ordinary failure and not
    // as an exception from the allocation.
    EXPECT_FALSE(pix::image_transform_omo_pti_sparsi(*scan, truth, info, nullptr, &answers, &failure));
    EXPECT_NE(failure.str().find("too large"), std::string::npos) << failure.str();
    krt::TOmographicParams singular;
    // This refusal concerns the mapping and not the size: the terms that carry x into columns and
    // y into rows are gone.
    singular.a[0] = singular.a[4] = 0.0;
    EXPECT_FALSE(pix::image_transform_omo_pti_sparsi(*scan, singular, info, nullptr, &answers, &failure));
}

} // namespace
