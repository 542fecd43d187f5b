#include "imagecalib/fit/CAdapt2DSolver.h"
#include "imagecalib/fit/Hypot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::VECTOR_2D;

constexpr double kE = 512345.678;
constexpr double kN = 5012345.678;

PNT_2D Similarity(const PNT_2D& p, double s, double r, const PNT_2D& t)
{
    return {s * (p.x * std::cos(r) - p.y * std::sin(r)) + t.x, s * (p.x * std::sin(r) + p.y * std::cos(r)) + t.y};
}

// The fitted transform of a source point, read from the coefficients as the solver documents them.
PNT_2D Forward(const krt::TConformalCoefs& k, const PNT_2D& p)
{
    return {k.a * p.x + k.b * p.y + k.c, k.a * p.y - k.b * p.x + k.d};
}

TEST(Adapt2DSolverTest, MapPointsWithNoiseGiveBackTheSimilarityAndItsMisfits)
{
    // Sources on a sheet at map coordinates, targets a known similarity of them plus millimetre noise.
    const double scale = 1.0004, rotation = 0.35;
    const PNT_2D shift(-1.2e6, 1.9e6);
    const double noise[][2] = {{1e-3, -2e-3},      {-1.5e-3, 0.5e-3}, {0.7e-3, 1.1e-3},
                               {-0.2e-3, -1.4e-3}, {2e-3, 0.3e-3},    {-0.9e-3, 1.6e-3}};
    const PNT_2D corner[] = {{0, 0}, {800, 0}, {800, 600}, {0, 600}, {400, 300}, {120, 510}};
    CAdapt2DSolver solver;
    for (int i = 0; i < 6; ++i) {
        const PNT_2D source(kE + corner[i].x, kN + corner[i].y);
        PNT_2D target = Similarity(source, scale, rotation, shift);
        target.x += noise[i][0];
        target.y += noise[i][1];
        solver.AddPointPair(source, target);
    }
    ASSERT_TRUE(solver.IsValid());
    EXPECT_EQ(solver.GetRedundancy(), 2);
    PNT_2D t;
    double s = 0, r = 0;
    ASSERT_TRUE(solver.GetParams(t, s, r));
    EXPECT_NEAR(s, scale, 5e-6);
    EXPECT_NEAR(r, rotation, 5e-6);
    // Residuals are the fit's misfits: each the transformed source minus the target, summing to zero, each
    // within the noise; a fit that lost digits at map coordinates would miss by far more than a millimetre.
    VECTOR_2D sum;
    for (int i = 0; i < 6; ++i) {
        VECTOR_2D res;
        ASSERT_TRUE(solver.GetResidual(i, res));
        const PNT_2D mapped = Forward(solver.GetCoefs(), solver.GetPair(i).source);
        EXPECT_NEAR(res.x, mapped.x - solver.GetPair(i).target.x, 1e-6);
        EXPECT_NEAR(res.y, mapped.y - solver.GetPair(i).target.y, 1e-6);
        EXPECT_LT(std::hypot(res.x, res.y), 3e-3);
        sum.x += res.x;
        sum.y += res.y;
    }
    EXPECT_NEAR(sum.x, 0.0, 1e-6);
    EXPECT_NEAR(sum.y, 0.0, 1e-6);
    // The inverse takes a target back onto its source.
    PNT_2D back;
    solver.InverseTransform(Forward(solver.GetCoefs(), solver.GetPair(2).source), back);
    EXPECT_NEAR(back.x, solver.GetPair(2).source.x, 1e-6);
    EXPECT_NEAR(back.y, solver.GetPair(2).source.y, 1e-6);
}

TEST(Adapt2DSolverTest, FourPairsOfTheDialogAndOneSwitchedOff)
{
    CAdapt2DSolver solver;
    solver.AddPointPair({0, 0}, {100, 50});
    solver.AddPointPair({10, 0}, {100, 70});
    solver.AddPointPair({10, 10}, {80, 70});
    solver.AddPointPair({0, 10}, {80, 54});
    double rotation = 0, scale = 0;
    PNT_2D t;
    solver.GetParamsOrUndefined(rotation, scale, t);
    EXPECT_NEAR(scale, 1.903, 5e-4);
    EXPECT_NEAR(rotation * 180 / std::numbers::pi, 86.987, 5e-4);
    const double deltas[][2] = {{-1, 1}, {0, 0}, {1, 1}, {0, -2}};
    for (int i = 0; i < 4; ++i) {
        VECTOR_2D res;
        ASSERT_TRUE(solver.GetResidual(i, res));
        EXPECT_NEAR(res.x, deltas[i][0], 0.05) << i;
        EXPECT_NEAR(res.y, deltas[i][1], 0.05) << i;
    }
    const krt::TConformalCoefs before = solver.GetCoefs();

    solver.SetPairActive(3, false);
    EXPECT_EQ(solver.GetRedundancy(), 2);
    solver.GetParamsOrUndefined(rotation, scale, t);
    EXPECT_NEAR(scale, 2.0, 1e-12);
    EXPECT_NEAR(rotation, std::numbers::pi / 2, 1e-12);
    VECTOR_2D res;
    EXPECT_FALSE(solver.GetResidual(3, res));
    EXPECT_EQ(res.x, 0.0);
    const PNT_2D start = Forward(solver.GetCoefs(), {0, 0});
    const PNT_2D end = Forward(solver.GetCoefs(), {10, 10});
    EXPECT_NEAR(start.x, 100, 1e-9);
    EXPECT_NEAR(start.y, 50, 1e-9);
    EXPECT_NEAR(end.x, 80, 1e-9);
    EXPECT_NEAR(end.y, 70, 1e-9);

    // Switching it on again gives back the earlier fit; removing an inactive pair changes nothing.
    solver.SetPairActive(3, true);
    EXPECT_DOUBLE_EQ(solver.GetCoefs().a, before.a);
    EXPECT_DOUBLE_EQ(solver.GetCoefs().c, before.c);
    solver.SetPairActive(0, false);
    const krt::TConformalCoefs without = solver.GetCoefs();
    solver.RemovePointPair(0);
    EXPECT_EQ(solver.GetPairCount(), 3);
    EXPECT_EQ(solver.GetCoefs().a, without.a);
    EXPECT_EQ(solver.GetCoefs().d, without.d);
}

TEST(Adapt2DSolverTest, EachModeFitsItsOwnParameters)
{
    // Targets: the sources scaled by 2, turned a quarter counter-clockwise and moved by (5, -3).
    struct Case
    {
        std::uint32_t mode;
        double a, b; // expected forward coefficients
        int redundancy;
    };
    const Case cases[] = {
        {CAdapt2DSolver::kTranslation, 1, 0, 2},
        {CAdapt2DSolver::kTranslationScale, 0, 0, 2}, // no part of a quarter turn is a scale
        {CAdapt2DSolver::kTranslationRotation, 0, -1, 2},
        {CAdapt2DSolver::kSimilarity, 0, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CAdapt2DSolver solver;
        solver.SetMode(c.mode);
        for (const PNT_2D& p : {PNT_2D(kE, kN), PNT_2D(kE + 10, kN + 4)})
            solver.AddPointPair(p, Similarity(p, 2, std::numbers::pi / 2, {5, -3}));
        if (c.mode == CAdapt2DSolver::kTranslationScale) {
            // A zero scale would collapse the entities: the fit is refused.
            EXPECT_FALSE(solver.IsValid());
            EXPECT_EQ(solver.GetRedundancy(), 0);
            continue;
        }
        ASSERT_TRUE(solver.IsValid());
        EXPECT_EQ(solver.GetRedundancy(), c.redundancy);
        EXPECT_NEAR(solver.GetCoefs().a, c.a, 1e-9);
        EXPECT_NEAR(solver.GetCoefs().b, c.b, 1e-9);
        // The centroid of the sources always arrives on that of the targets.
        const PNT_2D mid = Forward(solver.GetCoefs(), {kE + 5, kN + 2});
        const PNT_2D want = Similarity({kE + 5, kN + 2}, 2, std::numbers::pi / 2, {5, -3});
        EXPECT_NEAR(mid.x, want.x, 1e-6);
        EXPECT_NEAR(mid.y, want.y, 1e-6);
    }
}

TEST(Adapt2DSolverTest, TooLittleOrDegenerateInputFailsCleanly)
{
    CAdapt2DSolver solver;
    EXPECT_EQ(solver.GetMode(), CAdapt2DSolver::kSimilarity);
    EXPECT_FALSE(solver.IsValid());
    EXPECT_EQ(solver.GetRedundancy(), 0);
    EXPECT_EQ(solver.GetCoefs().a, 1.0);

    // One pair: a pure translation, not enough for the mode.
    solver.AddPointPair({kE, kN}, {kE + 3, kN - 4});
    EXPECT_TRUE(solver.IsValid());
    EXPECT_EQ(solver.GetRedundancy(), 0);
    EXPECT_EQ(solver.GetCoefs().a, 1.0);
    EXPECT_EQ(solver.GetCoefs().b, 0.0);
    EXPECT_DOUBLE_EQ(solver.GetCoefs().c, 3.0);
    EXPECT_DOUBLE_EQ(solver.GetCoefs().d, -4.0);

    struct Case
    {
        const char* name;
        PNT_2D source, target; // a second pair added to the first
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"sources at one point", {kE, kN}, {kE + 50, kN}},
        {"targets at one point", {kE + 10, kN + 10}, {kE + 3, kN - 4}},
        {"not a number", {nan, kN}, {kE, kN}},
        {"infinite", {kE, kN}, {std::numeric_limits<double>::infinity(), kN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solver.AddPointPair(c.source, c.target);
        EXPECT_FALSE(solver.IsValid());
        EXPECT_EQ(solver.GetRedundancy(), 0);
        VECTOR_2D res;
        EXPECT_FALSE(solver.GetResidual(0, res));
        EXPECT_TRUE(std::isfinite(solver.GetCoefs().a) && std::isfinite(solver.GetCoefs().c));
        solver.RemovePointPair(1);
        EXPECT_TRUE(solver.IsValid());
    }
    // Removing the last active pair returns to the identity.
    solver.RemovePointPair(0);
    EXPECT_FALSE(solver.IsValid());
    EXPECT_EQ(solver.GetCoefs().c, 0.0);
    EXPECT_EQ(solver.GetCoefs().e, 1.0);
}

TEST(Adapt2DSolverTest, HypotNeitherOverflowsNorLosesSign)
{
    const double cases[][3] = {{3, 4, 5},
                               {-3, 4, 5},
                               {4, -3, 5},
                               {0, 0, 0},
                               {0, -2, 2},
                               {1e300, 1e300, 1.4142135623730951e300},
                               {1e-300, 1e-300, 1.4142135623730951e-300}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Hypot(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

} // namespace
} // namespace qor::test
