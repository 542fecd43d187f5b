#include "platform/model/entities/PolylineCurves.h"

#include "platform/model/entities/CEntPolyline2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qor {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

namespace {

// Weighted the way round that cannot overflow: b - a does for points near the largest double on either side.
PNT_3D Lerp(const PNT_3D& a, const PNT_3D& b, double t)
{
    const double s = 1.0 - t;
    return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t};
}

bool Finite(const PNT_3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// De Boor on a uniform or clamped knot vector.
PNT_3D DeBoor(int degree, const std::vector<double>& knots, const std::vector<PNT_3D>& ctrl, int span, double u)
{
    std::vector<PNT_3D> d(ctrl.begin() + (span - degree), ctrl.begin() + span + 1);
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const int i = span - degree + j;
            const double denominator = knots[i + degree + 1 - r] - knots[i];
            const double alpha = denominator == 0.0 ? 0.0 : (u - knots[i]) / denominator;
            d[j] = Lerp(d[j - 1], d[j], alpha);
        }
    return d[degree];
}

} // namespace

std::vector<PNT_3D> SampleBSpline(const std::vector<PNT_3D>& ctrl, int degree, bool closed, std::uint32_t segments)
{
    if (ctrl.size() < 2 || segments == 0)
        return ctrl;
    std::vector<PNT_3D> points = ctrl;
    degree = std::min<int>(degree, static_cast<int>(ctrl.size()) - 1);
    if (closed)
        for (int i = 0; i < degree; ++i)
            points.push_back(ctrl[i % ctrl.size()]);
    const int n = static_cast<int>(points.size());
    std::vector<double> knots(n + degree + 1);
    for (int i = 0; i < n + degree + 1; ++i) {
        if (closed)
            knots[i] = i;
        else
            knots[i] = std::clamp(i - degree, 0, n - degree);
    }
    const double u0 = knots[degree];
    const double u1 = knots[n];
    std::vector<PNT_3D> result;
    const auto spans = static_cast<std::uint32_t>(u1 - u0);
    for (std::uint32_t step = 0; step <= spans * segments; ++step) {
        const double u = u0 + (u1 - u0) * step / (spans * segments);
        int span = degree;
        while (span < n - 1 && u >= knots[span + 1])
            ++span;
        result.push_back(DeBoor(degree, knots, points, span, u));
    }
    if (closed)
        result.back() = result.front();
    return result;
}

std::vector<PNT_3D> SampleFitCurve(const std::vector<PNT_3D>& ctrl, bool closed, std::uint32_t segments)
{
    const std::size_t n = ctrl.size();
    if (n < 3 || segments == 0) {
        std::vector<PNT_3D> result = ctrl;
        if (closed && n >= 2)
            result.push_back(ctrl.front());
        return result;
    }
    auto at = [&](std::ptrdiff_t i) -> PNT_3D {
        if (closed)
            return ctrl[(i % std::ptrdiff_t(n) + n) % n];
        if (i < 0) // mirror the ends so that the curve leaves along its first chord
            return Lerp(ctrl[1], ctrl[0], 2.0);
        if (i >= std::ptrdiff_t(n))
            return Lerp(ctrl[n - 2], ctrl[n - 1], 2.0);
        return ctrl[i];
    };
    std::vector<PNT_3D> result;
    const std::size_t spans = closed ? n : n - 1;
    for (std::size_t s = 0; s < spans; ++s) {
        const PNT_3D p0 = at(std::ptrdiff_t(s) - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
        // Centripetal parameters keep the curve free of cusps and loops.
        // Measured on halves, as only their ratios count: a whole difference or its square can overflow.
        auto knot = [](const PNT_3D& a, const PNT_3D& b) {
            const double half = std::hypot(b.x / 2 - a.x / 2, b.y / 2 - a.y / 2, b.z / 2 - a.z / 2);
            return std::sqrt(std::max(half, 1e-12));
        };
        const double t1 = knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
        for (std::uint32_t k = 0; k < segments; ++k) {
            const double t = t1 + (t2 - t1) * k / segments;
            const PNT_3D a1 = Lerp(p0, p1, t / t1);
            const PNT_3D a2 = Lerp(p1, p2, (t - t1) / (t2 - t1));
            const PNT_3D a3 = Lerp(p2, p3, (t - t2) / (t3 - t2));
            const PNT_3D b1 = Lerp(a1, a2, t / t2);
            const PNT_3D b2 = Lerp(a2, a3, (t - t1) / (t3 - t1));
            const PNT_3D p = k == 0 ? p1 : Lerp(b1, b2, (t - t1) / (t2 - t1));
            // Where the mirrored ends or the curve's swing leave the range of doubles, the span runs straight.
            result.push_back(Finite(p) ? p : Lerp(p1, p2, static_cast<double>(k) / segments));
        }
    }
    result.push_back(closed ? ctrl.front() : ctrl.back());
    return result;
}

namespace {

struct Dir
{
    double x = 1.0;
    double y = 0.0;
};

Dir Unit(double x, double y)
{
    const double norm = std::hypot(x, y);
    return norm > 0.0 && std::isfinite(norm) ? Dir{x / norm, y / norm} : Dir{};
}

// The direction from a to b, taken on halves so that points near the largest double on either side have one.
Dir Towards(const PNT_2D& a, const PNT_2D& b)
{
    return Unit(b.x / 2 - a.x / 2, b.y / 2 - a.y / 2);
}

bool Finite(const PNT_2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The bulge of the arc along chord c that leaves its start in direction t.
double BulgeLeaving(const PNT_2D& c, const Dir& t)
{
    const double half = std::atan2(t.x * c.y - t.y * c.x, t.x * c.x + t.y * c.y);
    return std::tan(half / 2.0);
}

// The two arcs of a span, or two straight halves where no pair of arcs leaves and reaches its ends along the
// tangents (both point away from the chord along one line, as where the points double back on a line).
std::pair<CVertex2D, CVertex2D> Biarc(const CVertex2D& from, const CVertex2D& to, const Dir& t0, const Dir& t1)
{
    const double midWidth = (from.startWidth + from.endWidth) / 2.0;
    CVertex2D first{from.pos, 0.0, from.startWidth, midWidth};
    CVertex2D second{{from.pos.x / 2 + to.pos.x / 2, from.pos.y / 2 + to.pos.y / 2}, 0.0, midWidth, from.endWidth};
    // Solved in units of the half chord's largest coordinate, where nothing overflows or underflows: the span
    // runs from (0, 0) to 2u.
    const double hx = to.pos.x / 2 - from.pos.x / 2;
    const double hy = to.pos.y / 2 - from.pos.y / 2;
    const double scale = std::max(std::abs(hx), std::abs(hy));
    if (scale == 0.0 || !std::isfinite(scale))
        return {first, second};
    const PNT_2D u{hx / scale, hy / scale};
    // The join of a biarc with equal tangent lengths d from both ends.
    const double ut = 2.0 * (u.x * (t0.x + t1.x) + u.y * (t0.y + t1.y));
    const double uu = 4.0 * (u.x * u.x + u.y * u.y);
    const double denominator = 2.0 * (1.0 - (t0.x * t1.x + t0.y * t1.y));
    const bool parallel = std::abs(denominator) < 1e-12;
    if (parallel && ut <= 0.0)
        return {first, second};
    const double d = parallel ? uu / (2.0 * ut) : (-ut + std::sqrt(ut * ut + denominator * uu)) / denominator;
    const PNT_2D join{u.x + d * (t0.x - t1.x) / 2.0, u.y + d * (t0.y - t1.y) / 2.0};
    const double firstBulge = BulgeLeaving(join, t0);
    // The second arc ends along t1: its start direction is the first arc's end direction.
    double ex = 0.0;
    double ey = 0.0;
    GetDxDyOfPolyTrait({0.0, 0.0}, join, firstBulge, ex, ey);
    const double secondBulge = BulgeLeaving({2.0 * u.x - join.x, 2.0 * u.y - join.y}, Dir{ex, ey});
    const PNT_2D at{from.pos.x + join.x * scale, from.pos.y + join.y * scale};
    if (!Finite(at) || !std::isfinite(firstBulge) || !std::isfinite(secondBulge))
        return {first, second};
    first.bulge = firstBulge;
    second.pos = at;
    second.bulge = secondBulge;
    return {first, second};
}

} // namespace

std::vector<CVertex2D> FitBiarcs(const std::vector<CVertex2D>& ctrl, bool closed)
{
    const std::size_t n = ctrl.size();
    std::vector<CVertex2D> result;
    if (n < 3) {
        result = ctrl;
        if (closed && n >= 2)
            result.push_back(ctrl.front());
        for (CVertex2D& v : result)
            v.bulge = 0.0;
        return result;
    }
    // Tangents: along the neighbours' chord inside, reflected about the end chord at open ends.
    std::vector<Dir> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1))
            continue;
        tangents[i] = Towards(ctrl[(i + n - 1) % n].pos, ctrl[(i + 1) % n].pos);
    }
    if (!closed) {
        auto reflect = [](const Dir& t, const PNT_2D& a, const PNT_2D& b) {
            const Dir c = Towards(a, b);
            const double dot = c.x * t.x + c.y * t.y;
            return Dir{2.0 * dot * c.x - t.x, 2.0 * dot * c.y - t.y};
        };
        tangents[0] = reflect(tangents[1], ctrl[0].pos, ctrl[1].pos);
        tangents[n - 1] = reflect(tangents[n - 2], ctrl[n - 2].pos, ctrl[n - 1].pos);
    }
    const std::size_t spans = closed ? n : n - 1;
    for (std::size_t s = 0; s < spans; ++s) {
        const auto [first, second] = Biarc(ctrl[s], ctrl[(s + 1) % n], tangents[s], tangents[(s + 1) % n]);
        result.push_back(first);
        result.push_back(second);
    }
    CVertex2D last = closed ? ctrl.front() : ctrl.back();
    last.bulge = 0.0;
    result.push_back(last);
    return result;
}

} // namespace qor
