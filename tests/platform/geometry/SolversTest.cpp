#include "platform/geometry/Solvers.h"
#include "platform/geometry/Ellipse.h"

#include <gtest/gtest.h>

#include <vector>

namespace krt {
namespace {

using geom::kPi;
using geom::kTwoPi;

std::vector<double> LinRoots(double a, double b, double c)
{
    double r[2];
    const int n = SolveLinTrig(a, b, c, r);
    return n < 0 ? std::vector<double>{-1.0} : std::vector<double>(r, r + n);
}

std::vector<double> QuadRoots(double a, double b, double c, double d, double e, double f)
{
    double r[4];
    const int n = SolveQuadTrig(a, b, c, d, e, f, r);
    return n < 0 ? std::vector<double>{-1.0} : std::vector<double>(r, r + n);
}

void ExpectRoots(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST(Solvers, LinearTrigGivesEveryRootInAPeriod)
{
    ExpectRoots(LinRoots(1, 0, 0), {kPi / 2, 1.5 * kPi});    // cos t = 0
    ExpectRoots(LinRoots(0, 1, -1), {kPi / 2});              // sin t = 1: one tangent root
    ExpectRoots(LinRoots(1, 0, 1), {kPi});                   // cos t = -1, at π exactly
    ExpectRoots(LinRoots(1, 1, -std::sqrt(2.0)), {kPi / 4}); // touching
    ExpectRoots(LinRoots(1, 0, 2), {});
    ExpectRoots(LinRoots(0, 0, 1), {});
    ExpectRoots(LinRoots(0, 0, 0), {-1.0}); // every angle
}

TEST(Solvers, QuadraticTrigGivesEveryRootInAPeriod)
{
    // sin t cos t = 0: four roots, including π where the half-angle substitution has none.
    ExpectRoots(QuadRoots(0, 0, 1, 0, 0, 0), {0, kPi / 2, kPi, 1.5 * kPi});
    // cos² t = 1/4.
    ExpectRoots(QuadRoots(1, 0, 0, 0, 0, -0.25), {kPi / 3, 2 * kPi / 3, 4 * kPi / 3, 5 * kPi / 3});
    // Double root: (cos t - 1)² = 0 at t = 0, reported once.
    ExpectRoots(QuadRoots(1, 0, 0, -2, 0, 1), {0});
    // Degenerate to linear: sin t = 1/2.
    ExpectRoots(QuadRoots(0, 0, 0, 0, 1, -0.5), {kPi / 6, 5 * kPi / 6});
    // cos² + sin² - 1 holds everywhere; cos² + sin² + 1 nowhere.
    ExpectRoots(QuadRoots(1, 1, 0, 0, 0, -1), {-1.0});
    ExpectRoots(QuadRoots(1, 1, 0, 0, 0, 1), {});
    // Random equations: every root reported satisfies it, and a sampled sign change is never missed.
    unsigned seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1.0;
    };
    for (int round = 0; round < 200; ++round) {
        const double c[6] = {next(), next(), next(), next(), next(), next()};
        auto f = [&](double t) {
            return c[0] * std::cos(t) * std::cos(t) + c[1] * std::sin(t) * std::sin(t) +
                   c[2] * std::sin(t) * std::cos(t) + c[3] * std::cos(t) + c[4] * std::sin(t) + c[5];
        };
        const std::vector<double> roots = QuadRoots(c[0], c[1], c[2], c[3], c[4], c[5]);
        for (double t : roots)
            EXPECT_NEAR(f(t), 0.0, 1e-9);
        int changes = 0;
        for (int i = 0; i < 3600; ++i)
            if ((f(i * kTwoPi / 3600) > 0) != (f((i + 1) * kTwoPi / 3600) > 0))
                ++changes;
        EXPECT_GE(static_cast<int>(roots.size()), changes) << round;
    }
}

TEST(Solvers, CholeskySolvesLeastSquares)
{
    // Fit y = 2 + 3x - 0.5x² through exact observations.
    const int n = 3;
    double* m = nullptr;
    double* rhs = nullptr;
    InitCholLowTri(n, m, rhs);
    for (double x = -2; x <= 3; x += 0.5) {
        const double row[3] = {1, x, x * x};
        UpdateNormMatrixLowTri(n, m, rhs, row, 2 + 3 * x - 0.5 * x * x);
    }
    ASSERT_TRUE(CholeskyLowTri(n, m));
    SolveCholLowTri(n, m, rhs);
    EXPECT_NEAR(rhs[0], 2.0, 1e-10);
    EXPECT_NEAR(rhs[1], 3.0, 1e-10);
    EXPECT_NEAR(rhs[2], -0.5, 1e-10);
    DeleteCholLowTri(m, rhs);
    EXPECT_EQ(m, nullptr);

    // One observation for two unknowns leaves the matrix singular.
    InitCholLowTri(2, m, rhs);
    const double row[2] = {1, 1};
    UpdateNormMatrixLowTri(2, m, rhs, row, 1);
    EXPECT_FALSE(CholeskyLowTri(2, m));
    DeleteCholLowTri(m, rhs);
}

} // namespace
} // namespace krt
