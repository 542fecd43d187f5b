#include "platform/model/entities/PolylineCurves.h"

#include "platform/model/entities/CEntPolyline2D.h"

#include <algorithm>
#include <cmath>

namespace qor {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

namespace {

PNT_3D Lerp(const PNT_3D& a, const PNT_3D& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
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
        auto knot = [](const PNT_3D& a, const PNT_3D& b) { return std::sqrt(std::max(a.dist(b), 1e-12)); };
        const double t1 = knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
        for (std::uint32_t k = 0; k < segments; ++k) {
            const double t = t1 + (t2 - t1) * k / segments;
            const PNT_3D a1 = Lerp(p0, p1, t / t1);
            const PNT_3D a2 = Lerp(p1, p2, (t - t1) / (t2 - t1));
            const PNT_3D a3 = Lerp(p2, p3, (t - t2) / (t3 - t2));
            const PNT_3D b1 = Lerp(a1, a2, t / t2);
            const PNT_3D b2 = Lerp(a2, a3, (t - t1) / (t3 - t1));
            result.push_back(k == 0 ? p1 : Lerp(b1, b2, (t - t1) / (t2 - t1)));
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
    return norm > 0.0 ? Dir{x / norm, y / norm} : Dir{};
}

// The bulge of the arc from a to b that leaves a in direction t.
double BulgeLeaving(const PNT_2D& a, const PNT_2D& b, const Dir& t)
{
    const double cx = b.x - a.x;
    const double cy = b.y - a.y;
    const double half = std::atan2(t.x * cy - t.y * cx, t.x * cx + t.y * cy);
    return std::tan(half / 2.0);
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
        const PNT_2D& prev = ctrl[(i + n - 1) % n].pos;
        const PNT_2D& next = ctrl[(i + 1) % n].pos;
        tangents[i] = Unit(next.x - prev.x, next.y - prev.y);
    }
    if (!closed) {
        auto reflect = [](const Dir& t, const PNT_2D& a, const PNT_2D& b) {
            const Dir c = Unit(b.x - a.x, b.y - a.y);
            const double dot = c.x * t.x + c.y * t.y;
            return Dir{2.0 * dot * c.x - t.x, 2.0 * dot * c.y - t.y};
        };
        tangents[0] = reflect(tangents[1], ctrl[0].pos, ctrl[1].pos);
        tangents[n - 1] = reflect(tangents[n - 2], ctrl[n - 2].pos, ctrl[n - 1].pos);
    }
    const std::size_t spans = closed ? n : n - 1;
    for (std::size_t s = 0; s < spans; ++s) {
        const CVertex2D& from = ctrl[s];
        const CVertex2D& to = ctrl[(s + 1) % n];
        const Dir& t0 = tangents[s];
        const Dir& t1 = tangents[(s + 1) % n];
        const double vx = to.pos.x - from.pos.x;
        const double vy = to.pos.y - from.pos.y;
        // The join of a biarc with equal tangent lengths d from both ends.
        const double vt = vx * (t0.x + t1.x) + vy * (t0.y + t1.y);
        const double vv = vx * vx + vy * vy;
        const double denominator = 2.0 * (1.0 - (t0.x * t1.x + t0.y * t1.y));
        const double d = std::abs(denominator) < 1e-12 ? vv / (2.0 * std::max(vt, 1e-300))
                                                       : (-vt + std::sqrt(vt * vt + denominator * vv)) / denominator;
        const PNT_2D join{(from.pos.x + d * t0.x + to.pos.x - d * t1.x) / 2.0,
                          (from.pos.y + d * t0.y + to.pos.y - d * t1.y) / 2.0};
        const double midWidth = (from.startWidth + from.endWidth) / 2.0;
        CVertex2D first{from.pos, BulgeLeaving(from.pos, join, t0), from.startWidth, midWidth};
        // The second arc ends along t1: its start direction is the first arc's end direction.
        double ex = 0.0;
        double ey = 0.0;
        GetDxDyOfPolyTrait(from.pos, join, first.bulge, ex, ey);
        CVertex2D second{join, BulgeLeaving(join, to.pos, Dir{ex, ey}), midWidth, from.endWidth};
        result.push_back(first);
        result.push_back(second);
    }
    CVertex2D last = closed ? ctrl.front() : ctrl.back();
    last.bulge = 0.0;
    result.push_back(last);
    return result;
}

} // namespace qor
