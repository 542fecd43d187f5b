#include "platform/geometry/Solvers.h"

#include "platform/geometry/Point.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace krt {

using geom::kPi;
using geom::kTwoPi;
using geom::NormalizeAngle;

namespace {

// Sorts roots and merges those closer than the tolerance (a double root found twice, 0 and 2π).
int SortedUnique(std::vector<double>& roots, double* out, int capacity)
{
    for (double& r : roots)
        r = NormalizeAngle(r);
    std::sort(roots.begin(), roots.end());
    std::vector<double> unique;
    for (double r : roots)
        if (unique.empty() || r - unique.back() > 1e-9)
            unique.push_back(r);
    if (unique.size() > 1 && unique.front() + kTwoPi - unique.back() <= 1e-9)
        unique.pop_back();
    const int count = std::min(static_cast<int>(unique.size()), capacity);
    std::copy_n(unique.begin(), count, out);
    return count;
}

struct QuadTrig
{
    double a, b, c, d, e, f;

    double value(double t) const
    {
        const double co = std::cos(t), si = std::sin(t);
        return a * co * co + b * si * si + c * si * co + d * co + e * si + f;
    }
    double derivative(double t) const
    {
        const double co = std::cos(t), si = std::sin(t);
        return 2.0 * (b - a) * si * co + c * (co * co - si * si) - d * si + e * co;
    }
    double second(double t) const
    {
        const double co = std::cos(t), si = std::sin(t);
        return 2.0 * (b - a) * (co * co - si * si) - 4.0 * c * si * co - d * co - e * si;
    }
    double scale() const
    {
        return std::max({std::abs(a), std::abs(b), std::abs(c), std::abs(d), std::abs(e), std::abs(f)});
    }
};

// Real roots of the polynomial sum p[i] w^i, taken as candidates: complex roots with a small imaginary part are
// kept too, since a double root splits into such a pair; the caller checks every candidate against the equation.
std::vector<double> PolynomialCandidates(std::vector<double> p)
{
    const double scale =
        *std::max_element(p.begin(), p.end(), [](double x, double y) { return std::abs(x) < std::abs(y); });
    while (p.size() > 1 && std::abs(p.back()) <= 1e-14 * std::abs(scale))
        p.pop_back();
    const int degree = static_cast<int>(p.size()) - 1;
    std::vector<double> out;
    if (degree < 1)
        return out;
    Eigen::MatrixXd companion = Eigen::MatrixXd::Zero(degree, degree);
    for (int i = 0; i < degree; ++i) {
        companion(0, i) = -p[static_cast<std::size_t>(degree - 1 - i)] / p.back();
        if (i + 1 < degree)
            companion(i + 1, i) = 1.0;
    }
    const Eigen::EigenSolver<Eigen::MatrixXd> solver(companion, false);
    for (const std::complex<double>& root : solver.eigenvalues())
        if (std::abs(root.imag()) <= 1e-4 * (1.0 + std::abs(root)))
            out.push_back(root.real());
    return out;
}

} // namespace

int SolveLinTrig(double a, double b, double c, double roots[2])
{
    const double r = std::hypot(a, b);
    if (r == 0.0)
        return c == 0.0 ? kEveryAngle : 0;
    // a cos t + b sin t = r cos(t - phi).
    const double phi = std::atan2(b, a);
    const double k = -c / r;
    constexpr double kTangent = 1e-12;
    if (std::abs(k) > 1.0 + kTangent)
        return 0;
    std::vector<double> found;
    if (std::abs(k) >= 1.0 - kTangent) {
        found.push_back(k > 0 ? phi : phi + kPi);
    } else {
        const double delta = std::acos(k);
        found.push_back(phi + delta);
        found.push_back(phi - delta);
    }
    return SortedUnique(found, roots, 2);
}

int SolveQuadTrig(double a, double b, double c, double d, double e, double f, double roots[4])
{
    const QuadTrig eq{a, b, c, d, e, f};
    const double scale = eq.scale();
    if (scale == 0.0)
        return kEveryAngle;
    // Identically zero: cos² and sin² cancel against the constant and nothing else remains.
    if (std::abs(c) <= 1e-15 * scale && std::abs(d) <= 1e-15 * scale && std::abs(e) <= 1e-15 * scale &&
        std::abs(a - b) <= 1e-15 * scale && std::abs(a + f) <= 1e-15 * scale)
        return kEveryAngle;

    // With w = tan(t / 2) the equation becomes a quartic in w. Solving it once for t and once for t - π, and
    // keeping |w| <= 1 from each, covers the period without the far-off roots that lose precision near ±π.
    std::vector<double> candidates;
    for (int turn = 0; turn < 2; ++turn) {
        const double sd = turn == 0 ? d : -d;
        const double se = turn == 0 ? e : -e;
        const std::vector<double> poly = {a + sd + f, 2.0 * c + 2.0 * se, -2.0 * a + 4.0 * b + 2.0 * f,
                                          -2.0 * c + 2.0 * se, a - sd + f};
        for (double w : PolynomialCandidates(poly))
            if (std::abs(w) <= 1.0 + 1e-9)
                candidates.push_back(2.0 * std::atan(w) + turn * kPi);
    }
    std::vector<double> found;
    for (double t : candidates) {
        // Polish: Newton on the value, or on the slope where the curve only touches zero.
        for (int i = 0; i < 8; ++i) {
            const double v = eq.value(t);
            const double d1 = eq.derivative(t);
            const double d2 = eq.second(t);
            double step = 0.0;
            if (std::abs(d1) > 1e-8 * scale)
                step = v / d1;
            else if (std::abs(d2) > 1e-12 * scale)
                step = d1 / d2;
            if (!std::isfinite(step) || std::abs(step) > 0.1)
                break;
            t -= step;
            if (std::abs(step) < 1e-16)
                break;
        }
        if (std::abs(eq.value(t)) <= 1e-9 * scale)
            found.push_back(t);
    }
    return SortedUnique(found, roots, 4);
}

namespace {

std::size_t LowIndex(int r, int c)
{
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2 + static_cast<std::size_t>(c);
}

} // namespace

void InitCholLowTri(int n, double*& matrix, double*& rhs)
{
    const std::size_t size = LowIndex(n, 0);
    matrix = new double[size]();
    rhs = new double[static_cast<std::size_t>(n)]();
}

void UpdateNormMatrixLowTri(int n, double* matrix, double* rhs, const double* row, double observed)
{
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= r; ++c)
            matrix[LowIndex(r, c)] += row[r] * row[c];
        rhs[r] += row[r] * observed;
    }
}

bool CholeskyLowTri(int n, double* matrix)
{
    for (int j = 0; j < n; ++j) {
        double diag = matrix[LowIndex(j, j)];
        for (int k = 0; k < j; ++k)
            diag -= matrix[LowIndex(j, k)] * matrix[LowIndex(j, k)];
        if (!(diag > 0.0))
            return false;
        const double l = std::sqrt(diag);
        matrix[LowIndex(j, j)] = l;
        for (int i = j + 1; i < n; ++i) {
            double s = matrix[LowIndex(i, j)];
            for (int k = 0; k < j; ++k)
                s -= matrix[LowIndex(i, k)] * matrix[LowIndex(j, k)];
            matrix[LowIndex(i, j)] = s / l;
        }
    }
    return true;
}

void SolveCholLowTri(int n, const double* matrix, double* rhs)
{
    // L y = b, then L^T x = y.
    for (int i = 0; i < n; ++i) {
        double s = rhs[i];
        for (int k = 0; k < i; ++k)
            s -= matrix[LowIndex(i, k)] * rhs[k];
        rhs[i] = s / matrix[LowIndex(i, i)];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = rhs[i];
        for (int k = i + 1; k < n; ++k)
            s -= matrix[LowIndex(k, i)] * rhs[k];
        rhs[i] = s / matrix[LowIndex(i, i)];
    }
}

void DeleteCholLowTri(double*& matrix, double*& rhs)
{
    delete[] matrix;
    delete[] rhs;
    matrix = nullptr;
    rhs = nullptr;
}

} // namespace krt
