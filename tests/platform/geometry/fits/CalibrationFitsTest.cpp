/*
 * Fits mappings between map coordinates and image pixels and checks them against mappings known in
 * advance. Most tests build a true mapping, push world points through it to get matching pixels,
 * fit parameters to the pairs and compare the result with the truth. The rest cover the choice of
 * a simpler method when the points cannot carry the one requested, failures that must leave
 * outputs alone, inversion, and a separate fit from frame ticks that each give a single
 * coordinate. Eight parameters describe a mapping: two rows of three for the numerators and two
 * for a shared denominator.
 */
#include "platform/geometry/fits/CalibrationFits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using krt::enumMethodUsed;
using krt::TOmographicParams;

// Control points on a map sheet at a northing of 5,000,000 and their pixels through a known mapping.
struct ControlPoints
{
    // The four arrays run in parallel, one entry per point at the same index, because the fitting
    // functions take a raw pointer to each and a single count.
    std::vector<double> x, y, px, py;
    int Count() const { return static_cast<int>(x.size()); }
};

// The pixels come straight from the true mapping with no noise added, so any misfit later on is
// due to the method or to rounding.
ControlPoints Through(const TOmographicParams& truth, const std::vector<krt::geom::PNT_2D>& world)
{
    ControlPoints points;
    for (const auto& w : world) {
        double px, py;
        krt::OmographicToPixel(truth, w.x, w.y, px, py);
        points.x.push_back(w.x);
        points.y.push_back(w.y);
        points.px.push_back(px);
        points.py.push_back(py);
    }
    return points;
}

constexpr double kE = 1500000.0, kN = 5000000.0;

// World to pixel, 0.25 m per pixel, pixel rows downwards.
TOmographicParams Mapping(enumMethodUsed method)
{
    // The parameters start out as the identity, so a[6] and a[7] stay 0 and the denominator stays
    // 1 unless the projective branch below sets them.
    TOmographicParams p;
    const double c = std::cos(0.1) * 4.0, s = std::sin(0.1) * 4.0;
    // The second row is (s, -c), so the determinant is -(c² + s²) = -16: 4 pixels per metre,
    // turned by 0.1 radian and mirrored because pixel rows run downwards.
    if (method == krt::Conformal) { // mirrored similarity
        p.a[0] = c, p.a[1] = s, p.a[3] = s, p.a[4] = -c;
    } else {
        // The scales differ (4.1 and 3.9) and so do the cross terms, so no similarity can
        // reproduce this mapping; the test expecting residuals depends on that.
        p.a[0] = 4.1, p.a[1] = 0.3, p.a[3] = 0.2, p.a[4] = -3.9;
    }
    // Place the sheet's corner (kE, kN + 1000) at pixel (100, 50).
    p.a[2] = 100.0 - p.a[0] * kE - p.a[1] * (kN + 1000.0);
    // The offsets depend on the linear terms, so they are computed after both branches. They also
    // cancel products in the millions, which makes the fits face the precision limits of real map
    // coordinates.
    p.a[5] = 50.0 - p.a[3] * kE - p.a[4] * (kN + 1000.0);
    if (method == krt::Omographic) {
        // Divide by 1 + g (X - kE) + h (Y - kN), written in the form whose constant term is 1.
        const double g = 2e-5, h = -1e-5, k0 = 1.0 - g * kE - h * kN;
        // Here k0 = 1 - 30 + 50 = 21. Dividing numerators and denominator by the same k0 leaves
        // every quotient unchanged and makes the constant term 1, which is why it is not stored.
        for (int i = 0; i < 6; ++i)
            p.a[i] /= k0;
        // At the placed corner the denominator is 1 - 0.01 = 0.99, so in this mapping the corner
        // lands at about (101.01, 50.51), not at (100, 50).
        p.a[6] = g / k0;
        p.a[7] = h / k0;
    }
    return p;
}

// Four corners and three inner points: more than the four pairs that eight parameters need, so
// each method solves an overdetermined fit.
const std::vector<krt::geom::PNT_2D> kSheet = {{kE, kN},
                                               {kE + 800, kN},
                                               {kE + 800, kN + 1000},
                                               {kE, kN + 1000},
                                               {kE + 400, kN + 300},
                                               {kE + 150, kN + 700},
                                               {kE + 650, kN + 850}};

TEST(CalibrationFits, EachMethodRecoversItsMappingWithinAMillimetreAtMapCoordinates)
{
    for (const enumMethodUsed method : {krt::Conformal, krt::Affine, krt::Omographic}) {
        SCOPED_TRACE(method);
        const TOmographicParams truth = Mapping(method);
        const ControlPoints points = Through(truth, kSheet);
        enumMethodUsed used{};
        TOmographicParams fitted;
        ASSERT_TRUE(krt::CalcCoefs(points.Count(), points.x.data(), points.y.data(), points.px.data(), points.py.data(),
                                   false, method, used, fitted));
        EXPECT_EQ(used, method);
        // A point off the control points, taken through the fit back to the world.
        double px, py, x, y;
        // The true mapping makes the pixel and the fitted one takes it back, so an error in the
        // fit or in the inverse shows up as a shift in the world.
        krt::OmographicToPixel(truth, kE + 333.333, kN + 555.555, px, py);
        ASSERT_TRUE(krt::OmographicToWorld(fitted, px, py, x, y));
        EXPECT_NEAR(x, kE + 333.333, 1e-3);
        EXPECT_NEAR(y, kN + 555.555, 1e-3);
        const krt::TFitResiduals residuals = krt::CalcResiduals(fitted, points.Count(), points.x.data(),
                                                                points.y.data(), points.px.data(), points.py.data());
        EXPECT_LT(residuals.mean, 1e-4);
    }
}

TEST(CalibrationFits, ConformalFitOfAnAffineMapHasResiduals)
{
    const ControlPoints points = Through(Mapping(krt::Affine), kSheet);
    enumMethodUsed used{};
    TOmographicParams fitted;
    ASSERT_TRUE(krt::CalcCoefs(points.Count(), points.x.data(), points.y.data(), points.px.data(), points.py.data(),
                               false, krt::Conformal, used, fitted));
    // The conformal request is kept although seven well-spread points would support a richer
    // method: a fallback only goes to simpler ones.
    EXPECT_EQ(used, krt::Conformal);
    // The conformal fit has four free values, so the second row is tied to the first and the
    // equalities hold however poorly the points fit.
    EXPECT_DOUBLE_EQ(fitted.a[3], fitted.a[1]); // mirrored form
    EXPECT_DOUBLE_EQ(fitted.a[4], -fitted.a[0]);
    const krt::TFitResiduals residuals = krt::CalcResiduals(fitted, points.Count(), points.x.data(), points.y.data(),
                                                            points.px.data(), points.py.data());
    EXPECT_GT(residuals.mean, 1.0);
    ASSERT_EQ(residuals.residuals.size(), kSheet.size());
}

TEST(CalibrationFits, FallsBackOnFewOrCollinearPoints)
{
    struct Case
    {
        const char* name;
        std::vector<krt::geom::PNT_2D> world;
        enumMethodUsed requested, used;
    };
    // The cases descend a ladder. Two distinct points carry a conformal fit, an affine one also
    // needs a point off their line, and with four points the projective one fails if three are in
    // a line. For example, (100, 50) and (300, 150) from the first point give 100 * 150 - 50 * 300
    // = 0, so they are collinear and the affine request drops to conformal.
    const Case cases[] = {
        {"two points", {{kE, kN}, {kE + 100, kN + 20}}, krt::Omographic, krt::Conformal},
        {"two points, affine", {{kE, kN}, {kE + 100, kN + 20}}, krt::Affine, krt::Conformal},
        {"three collinear", {{kE, kN}, {kE + 100, kN + 50}, {kE + 300, kN + 150}}, krt::Affine, krt::Conformal},
        {"four collinear",
         {{kE, kN}, {kE + 1, kN + 1}, {kE + 2, kN + 2}, {kE + 7, kN + 7}},
         krt::Omographic,
         krt::Conformal},
        {"three of four in a line",
         {{kE, kN}, {kE + 100, kN}, {kE + 200, kN}, {kE, kN + 100}},
         krt::Omographic,
         krt::Affine},
        {"three points", {{kE, kN}, {kE + 100, kN}, {kE, kN + 100}}, krt::Omographic, krt::Affine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TOmographicParams truth = Mapping(krt::Conformal);
        const ControlPoints points = Through(truth, c.world);
        enumMethodUsed used{};
        TOmographicParams fitted;
        ASSERT_TRUE(krt::CalcCoefs(points.Count(), points.x.data(), points.y.data(), points.px.data(), points.py.data(),
                                   false, c.requested, used, fitted));
        EXPECT_EQ(used, c.used);
        // The mean can be compared with exactly 0 because CalcResiduals reports a tiny mean as
        // zero, as a later test shows with 5e-9.
        const krt::TFitResiduals residuals = krt::CalcResiduals(fitted, points.Count(), points.x.data(),
                                                                points.y.data(), points.px.data(), points.py.data());
        EXPECT_EQ(residuals.mean, 0.0); // the true mapping is conformal: every fallback holds it
    }
}

TEST(CalibrationFits, FailsCleanlyOnUndeterminedInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::vector<double> x, y, px, py;
    };
    // The first three cases lack two distinct points in the world or in the image, so no scale
    // follows from them. In the last two the first two points alone would do, yet one non-finite
    // value must fail the whole fit and not be skipped.
    const Case cases[] = {
        {"one point", {kE}, {kN}, {1}, {2}},
        {"coincident targets", {kE, kE, kE}, {kN, kN, kN}, {1, 5, 9}, {2, 4, 6}},
        {"coincident pixels", {kE, kE + 5}, {kN, kN + 5}, {3, 3}, {4, 4}},
        {"not a number", {kE, kE + 5, nan}, {kN, kN + 5, kN}, {1, 2, 3}, {1, 5, 3}},
        {"infinite", {kE, kE + 5, kE}, {kN, kN + 5, kN}, {1, 2, inf}, {1, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs are filled with marks before the call. Affine is neither the requested
        // method nor the conformal fallback, so finding it afterwards, with the 42, shows that a
        // failed fit wrote to neither output.
        enumMethodUsed used = krt::Affine;
        TOmographicParams fitted;
        fitted.a[2] = 42.0;
        EXPECT_FALSE(krt::CalcCoefs(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), c.px.data(), c.py.data(),
                                    false, krt::Omographic, used, fitted));
        EXPECT_EQ(used, krt::Affine);
        EXPECT_EQ(fitted.a[2], 42.0);
    }
}

TEST(CalibrationFits, InverseParametersTakePixelsBackToTheWorld)
{
    for (const enumMethodUsed method : {krt::Conformal, krt::Affine, krt::Omographic}) {
        SCOPED_TRACE(method);
        const TOmographicParams truth = Mapping(method);
        TOmographicParams inverse, again;
        ASSERT_TRUE(krt::OmographicParamsToInvParams(truth, inverse));
        double px, py, x, y;
        krt::OmographicToPixel(truth, kE + 10.0, kN + 20.0, px, py);
        // The same function runs in both directions: given inverse parameters, it takes pixels in
        // and returns world coordinates.
        krt::OmographicToPixel(inverse, px, py, x, y);
        EXPECT_NEAR(x, kE + 10.0, 1e-6);
        EXPECT_NEAR(y, kN + 20.0, 1e-6);
        ASSERT_TRUE(krt::OmographicParamsToInvParams(inverse, again));
        // The tolerance grows with the parameter because their sizes differ widely. The affine
        // a[2] is about -7.65 million and is allowed about 0.008, while the projective a[6], near
        // 1e-6, is held to about 1e-9.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(again.a[i], truth.a[i], 1e-9 * (1.0 + std::abs(truth.a[i])));
    }
    TOmographicParams singular;
    // With a[3] and a[4] both zero the pixel row no longer depends on the world point, so many
    // points share a pixel and no inverse exists.
    singular.a[4] = 0.0;
    singular.a[3] = 0.0;
    TOmographicParams untouched;
    EXPECT_FALSE(krt::OmographicParamsToInvParams(singular, untouched));
}

TEST(CalibrationFits, OneTranslationThereAndBack)
{
    TOmographicParams shift;
    shift.a[2] = 10.0;
    shift.a[5] = 20.0;
    double px, py, x, y;
    // Only the offsets are set, so the result is 3 + 10 and 4 + 20; this also pins down the
    // identity as the default for the other parameters.
    krt::OmographicToPixel(shift, 3.0, 4.0, px, py);
    EXPECT_EQ(px, 13.0);
    EXPECT_EQ(py, 24.0);
    ASSERT_TRUE(krt::OmographicToWorld(shift, px, py, x, y));
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
}

TEST(CalibrationFits, FrameModelFromTicksOnTwoSides)
{
    // Frame model X = a px + b py + c, Y = b px - a py + d, 0.5 m a pixel turned slightly.
    const double a = 0.5 * std::cos(0.02), b = 0.5 * std::sin(0.02), c = kE - 30.0, d = kN + 400.0;
    std::vector<double> px, py, value;
    std::vector<int> side;
    // Ticks along the bottom side (constant Y = kN) carry X; along the left side (constant X = kE) carry Y.
    const auto pixelOf = [&](double x, double y, double& u, double& v) {
        // The matrix (a, b; b, -a) multiplied by itself gives (a² + b²) times the identity. Its
        // inverse is therefore the same matrix divided by h2, which is what the next two lines
        // apply to the offsets from c and d.
        const double h2 = a * a + b * b;
        u = (a * (x - c) + b * (y - d)) / h2;
        v = (b * (x - c) - a * (y - d)) / h2;
    };
    // The two kinds alternate: even indices are bottom ticks and odd ones left ticks. The code
    // below relies on this when it takes index 5 as a Y tick and when it needs both kinds among
    // the first entries.
    for (int i = 0; i < 4; ++i) {
        double u, v;
        pixelOf(kE + 100.0 * i, kN, u, v);
        // The side number tells the fit which equation a value belongs to: here 0 marks an X value
        // and 3 a Y value. Each tick adds one equation, so eight ticks overdetermine the four
        // unknowns.
        px.push_back(u), py.push_back(v), value.push_back(kE + 100.0 * i), side.push_back(0);
        pixelOf(kE, kN + 100.0 * i, u, v);
        px.push_back(u), py.push_back(v), value.push_back(kN + 100.0 * i), side.push_back(3);
    }
    krt::TConformalCoefs coefs;
    ASSERT_EQ(krt::CalcConformalCoefs(8, px.data(), py.data(), value.data(), side.data(), false, coefs), 0);
    EXPECT_NEAR(coefs.a, a, 1e-12);
    EXPECT_NEAR(coefs.b, b, 1e-12);
    EXPECT_NEAR(coefs.c, c, 1e-6);
    EXPECT_NEAR(coefs.d, d, 1e-6);

    // As pixel-to-world parameters, and inverted to the world-to-pixel form the resampler takes.
    TOmographicParams toWorld, toPixel;
    krt::ConformalCoefsToOmographicCoefsInImgRefSys(false, coefs, toWorld);
    double x, y, u, v;
    krt::OmographicToPixel(toWorld, px[5], py[5], x, y);
    // Index 5 is the left tick for i = 2, so its value is a Y, kN + 200, and only y can be
    // compared with it.
    EXPECT_NEAR(y, value[5], 1e-6);
    ASSERT_TRUE(krt::OmographicParamsToInvParams(toWorld, toPixel));
    krt::OmographicToPixel(toPixel, kE + 250.0, kN + 250.0, u, v);
    // The names change meaning here: pixelOf writes the expected pixel into x and y, to be
    // compared with u and v.
    pixelOf(kE + 250.0, kN + 250.0, x, y);
    EXPECT_NEAR(u, x, 1e-6);
    EXPECT_NEAR(v, y, 1e-6);

    // Ticks of one kind only leave the model undetermined.
    const int allX[8] = {0, 2, 0, 2, 0, 2, 0, 2};
    // A copy is kept because the calls below must fail with -1 and leave the coefficients as they
    // were. With X values alone nothing determines d, and two ticks give only two equations for
    // four unknowns.
    const krt::TConformalCoefs before = coefs;
    EXPECT_EQ(krt::CalcConformalCoefs(8, px.data(), py.data(), value.data(), allX, false, coefs), -1);
    EXPECT_EQ(krt::CalcConformalCoefs(2, px.data(), py.data(), value.data(), side.data(), false, coefs), -1);
    EXPECT_EQ(coefs.a, before.a);
}

TEST(CalibrationFits, ConformalCoefficientsAsScaleRotationAndTranslation)
{
    // X = 2 (cos 90° x - sin 90° y) + 5, Y = 2 (sin 90° x + cos 90° y) - 3: a = 0, b = -2.
    krt::TConformalCoefs coefs;
    coefs.a = 0.0, coefs.b = -2.0, coefs.c = 5.0, coefs.d = -3.0;
    double scale = 0, rotation = 0, tx = 0, ty = 0;
    ASSERT_EQ(krt::ConformalCoefsToParam(coefs, scale, rotation, tx, ty), 0);
    // The scale is the length of (a, b), here sqrt(0 + 4) = 2, and the expected rotation, acos(0),
    // is a quarter turn in radians.
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_NEAR(rotation, std::acos(0.0), 1e-15);
    EXPECT_EQ(tx, 5.0);
    EXPECT_EQ(ty, -3.0);
    // With a and b both zero there is no direction to take an angle from, so the call returns -1
    // and the 7.0 must survive.
    coefs.a = coefs.b = 0.0;
    scale = 7.0;
    EXPECT_EQ(krt::ConformalCoefsToParam(coefs, scale, rotation, tx, ty), -1);
    EXPECT_EQ(scale, 7.0);
}

TEST(CalibrationFits, TinyResidualsShowAsZeroButCountInTheMean)
{
    TOmographicParams identity;
    // Under the identity the residuals are plain differences: 3e-9 in x at the first point and
    // 4e-8 in y at the second.
    const double x[] = {0.0, 10.0}, y[] = {0.0, 0.0};
    const double px[] = {3e-9, 10.0}, py[] = {0.0, 4e-8};
    const krt::TFitResiduals r = krt::CalcResiduals(identity, 2, x, y, px, py);
    EXPECT_EQ(r.residuals[0].x, 0.0);
    EXPECT_NEAR(r.residuals[1].y, 4e-8, 1e-20);
    // The mean runs over both coordinates of both points, hence the 4, and uses the raw 3e-9 even
    // though that residual is shown as 0. Using the shown values would give 1e-8 instead of
    // 1.075e-8.
    EXPECT_NEAR(r.mean, (3e-9 + 4e-8) / 4.0, 1e-20);
    // A single difference of 2e-8 over four coordinates gives a mean of 5e-9, small enough for the
    // mean itself to be reported as zero.
    const double small[] = {2e-8, 10.0};
    EXPECT_EQ(krt::CalcResiduals(identity, 2, x, y, small, y).mean, 0.0); // mean 5e-9
}

} // namespace

namespace {

// Two rows of the scattered-point calibration: only the conformal fit is determined, and being mirrored it puts a
// point north of them above them in the image (a smaller row), not below.
TEST(CalibrationFits, TwoRowsGiveAMirroredConformalFit)
{
    // The points are 100 units apart in the world and 200 pixels apart in the image on a level
    // line, so the fit is 2 pixels per unit with no rotation.
    const double x[] = {1000.0, 1100.0}, y[] = {2000.0, 2000.0}, px[] = {100.0, 300.0}, py[] = {300.0, 300.0};
    for (const krt::enumMethodUsed requested : {krt::Omographic, krt::Affine, krt::Conformal}) {
        krt::enumMethodUsed used{};
        krt::TOmographicParams fitted;
        ASSERT_TRUE(krt::CalcCoefs(2, x, y, px, py, false, requested, used, fitted));
        EXPECT_EQ(used, krt::Conformal);
        EXPECT_EQ(krt::CalcResiduals(fitted, 2, x, y, px, py).mean, 0.0);
        double u, v;
        // Going 50 units north moves 100 pixels up, from row 300 to 200; a fit without the mirror
        // would give row 400.
        krt::OmographicToPixel(fitted, 1000.0, 2050.0, u, v);
        EXPECT_NEAR(u, 100.0, 1e-9);
        EXPECT_NEAR(v, 200.0, 1e-9);
    }
}

} // namespace
