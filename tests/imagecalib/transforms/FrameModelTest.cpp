// The frame model of the frame calibration: which ticks are enough, where the next tick is predicted, and the record
// of a frame calibration, on a sheet at map coordinates.
#include "imagecalib/transforms/FrameModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;

// A sheet turned by 0.05 rad at 2 pixels a metre, pixel rows down: the pixel of a map point.
PNT_2D SheetPixel(double X, double Y)
{
    const double x = X - 512000.0, y = Y - 5012000.0, c = std::cos(0.05), s = std::sin(0.05);
    return {300.0 + 2.0 * (c * x + s * y), 900.0 - 2.0 * (-s * x + c * y)};
}

// The ticks of a 4 x 3 frame around (512000 .. 512300, 5012000 .. 5012200), each picked where the sheet has it.
std::vector<TFramePoint> Frame()
{
    std::vector<TFramePoint> ticks;
    for (int k = 0; k < 4; ++k)
        ticks.push_back({0, 0, 0, 512000.0 + 100 * k});
    for (int k = 0; k < 3; ++k)
        ticks.push_back({1, 0, 0, 5012000.0 + 100 * k});
    for (int k = 0; k < 4; ++k)
        ticks.push_back({2, 0, 0, 512300.0 - 100 * k});
    for (int k = 0; k < 3; ++k)
        ticks.push_back({3, 0, 0, 5012200.0 - 100 * k});
    for (TFramePoint& t : ticks) {
        const double X = IsFrameSideX(t.side) ? t.value : t.side == 1 ? 512300.0 : 512000.0;
        const double Y = IsFrameSideX(t.side) ? (t.side == 0 ? 5012000.0 : 5012200.0) : t.value;
        const PNT_2D p = SheetPixel(X, Y);
        t.px = p.x;
        t.py = p.y;
    }
    return ticks;
}

std::vector<TFramePoint> PickedOnly(std::vector<TFramePoint> ticks, const std::vector<int>& picked)
{
    std::vector<bool> keep(ticks.size(), false);
    for (int i : picked)
        keep[static_cast<std::size_t>(i)] = true;
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (!keep[i])
            ticks[i].px = ticks[i].py = TFramePoint::kNotPicked;
    return ticks;
}

TEST(FrameModel, EnoughTicksNeedBothKindsOfSideAndFourInAll)
{
    const std::vector<TFramePoint> frame = Frame();
    int count = 0;
    // Four on sides 0 and 2 (X values only): not enough.
    EXPECT_FALSE(HasEnoughFramePoints(PickedOnly(frame, {0, 1, 7, 8}), count));
    EXPECT_EQ(count, 4);
    // Three on side 0 and one on side 1: enough.
    EXPECT_TRUE(HasEnoughFramePoints(PickedOnly(frame, {0, 1, 2, 4}), count));
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(HasEnoughFramePoints(PickedOnly(frame, {0, 1, 4}), count));
}

TEST(FrameModel, LeastSquaresPredictsAnUnpickedTickOfAPickedSide)
{
    const std::vector<TFramePoint> frame = Frame();
    // Ticks on sides 0 and 1 only: a, b, c, d and two side constants.
    const std::vector<TFramePoint> picked = PickedOnly(frame, {0, 1, 4, 5});
    PNT_2D predicted;
    ASSERT_TRUE(PredictFramePointLSQ(picked, 2, predicted));
    EXPECT_NEAR(predicted.x, frame[2].px, 1e-6);
    EXPECT_NEAR(predicted.y, frame[2].py, 1e-6);
    ASSERT_TRUE(PredictFramePointLSQ(picked, 6, predicted));
    EXPECT_NEAR(predicted.x, frame[6].px, 1e-6);
    // A side with no pick has no constant: its ticks cannot be placed.
    EXPECT_FALSE(PredictFramePointLSQ(picked, 8, predicted));
    // Two ticks on one side determine no similarity.
    EXPECT_FALSE(PredictFramePointLSQ(PickedOnly(frame, {0, 1}), 2, predicted));
}

TEST(FrameModel, LinearPredictionTakesTheFirstTwoPicksOfTheSideAsEvenlySpaced)
{
    std::vector<TFramePoint> ticks(10);
    ticks[2].px = 100, ticks[2].py = 40;
    ticks[5].px = 130, ticks[5].py = 46;
    ticks[7].px = 500, ticks[7].py = 500; // a third pick plays no part
    PNT_2D predicted;
    ASSERT_TRUE(PredictFramePointLinear(ticks, 8, predicted));
    EXPECT_DOUBLE_EQ(predicted.x, 100 + 2 * 30.0);
    EXPECT_DOUBLE_EQ(predicted.y, 40 + 2 * 6.0);
    ticks[5].px = ticks[5].py = TFramePoint::kNotPicked;
    ticks[7].px = ticks[7].py = TFramePoint::kNotPicked;
    EXPECT_FALSE(PredictFramePointLinear(ticks, 8, predicted));
}

TEST(FrameModel, TheRecordTakesEachTickValueAndTheModelForTheOtherCoordinate)
{
    const std::vector<TFramePoint> frame = Frame();
    std::vector<double> px, py, value;
    std::vector<int> side;
    for (const TFramePoint& t : frame) {
        px.push_back(t.px);
        py.push_back(t.py);
        value.push_back(t.value);
        side.push_back(t.side);
    }
    const int n = static_cast<int>(px.size());
    krt::TConformalCoefs coefs;
    ASSERT_EQ(krt::CalcConformalCoefs(n, px.data(), py.data(), value.data(), side.data(), false, coefs), 0);
    krt::TOmographicParams pixelToWorld, worldToPixel;
    krt::ConformalCoefsToOmographicCoefsInImgRefSys(false, coefs, pixelToWorld);
    ASSERT_TRUE(krt::OmographicParamsToInvParams(pixelToWorld, worldToPixel));
    const CQUORImage::TCalibInfo record =
        BuildFrameCalibInfo(n, px.data(), py.data(), value.data(), side.data(), coefs, worldToPixel);
    EXPECT_EQ(record.kind, CQUORImage::TCalibInfo::Conformal);
    ASSERT_EQ(record.points.size(), frame.size());
    // The bottom side's first tick: X is its value, Y the model's (5012000), and an exact frame leaves no misfit.
    EXPECT_EQ(record.points[0].target.x, 512000.0);
    EXPECT_NEAR(record.points[0].target.y, 5012000.0, 1e-6);
    EXPECT_EQ(record.points[4].target.y, 5012000.0);
    EXPECT_NEAR(record.points[4].target.x, 512300.0, 1e-6);
    for (const CQUORImage::TCalibPointRecord& p : record.points) {
        EXPECT_EQ(p.residual.x, 0.0);
        EXPECT_EQ(p.residual.y, 0.0);
    }
    EXPECT_EQ(record.meanResidual, 0.0);
    EXPECT_GT(record.time, 0);
}

} // namespace
} // namespace qor::test
