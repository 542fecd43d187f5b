/*
 * Turns spline data into a list of points for a polyline. Data that passes the checks on degree,
 * counts and knots is evaluated span by span with de Boor's scheme in homogeneous coordinates;
 * anything else falls back to the raw fit or control points. The function keeps no state between
 * calls and reports no error, so a caller cannot tell from the result which way was taken.
 */
#include "platform/exchange/SplineSampler.h"

#include <algorithm>
#include <cmath>

namespace qor::dxf {

using krt::geom::PNT_3D;

namespace {

constexpr std::size_t kMaxPoints = 100000;
constexpr int kPointsPerSpan = 8;

struct Homogeneous
{
    double x, y, z, w;
};

} // namespace

std::vector<PNT_3D> SampleSpline(const SplineData& s)
{
    const std::size_t n = s.control.size();
    const int p = s.degree;
    // The size test must come before the knots are indexed. A cubic (p = 3) with 4 control points
    // needs 4 + 3 + 1 = 8 knots, and its curve runs from knots[3] to knots[4].
    const bool valid = p >= 1 && p <= 10 && n > static_cast<std::size_t>(p) && s.knots.size() == n + p + 1 &&
                       std::is_sorted(s.knots.begin(), s.knots.end()) && s.knots[p] < s.knots[n];
    if (!valid) {
        const std::vector<PNT_3D>& fallback = s.fit.size() >= 2 ? s.fit : s.control;
        std::vector<PNT_3D> out(fallback.begin(), fallback.begin() + std::min(fallback.size(), kMaxPoints));
        return out;
    }
    // A weight list of any other length is ignored as a whole.
    const bool rational = s.weights.size() == n;
    std::vector<PNT_3D> out;
    const std::size_t spans = n - static_cast<std::size_t>(p);
    // 25000 spans, for example, leave 100000 / 25000 = 4 steps each instead of 8.
    const std::size_t perSpan = std::max<std::size_t>(1, std::min<std::size_t>(kPointsPerSpan, kMaxPoints / spans));
    std::vector<Homogeneous> d(static_cast<std::size_t>(p) + 1);
    for (std::size_t span = static_cast<std::size_t>(p); span < n; ++span) {
        const double a = s.knots[span], b = s.knots[span + 1];
        // Repeated knots make spans of no length, which hold no curve.
        if (!(b > a))
            continue;
        const bool last = span + 1 == n;
        for (std::size_t k = 0; k <= perSpan; ++k) {
            if (k == perSpan && !last)
                break;
            if (k == 0 && !out.empty())
                continue;
            const double u = a + (b - a) * static_cast<double>(k) / static_cast<double>(perSpan);
            for (int j = 0; j <= p; ++j) {
                const std::size_t i = span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
                const double w = rational && s.weights[i] > 0 ? s.weights[i] : 1.0;
                // Coordinates are multiplied by the weight so that the blending below stays
                // linear; the division by w comes last.
                d[static_cast<std::size_t>(j)] = {s.control[i].x * w, s.control[i].y * w, s.control[i].z * w, w};
            }
            for (int r = 1; r <= p; ++r)
                for (int j = p; j >= r; --j) {
                    const std::size_t i = span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
                    const double denom = s.knots[i + static_cast<std::size_t>(p - r) + 1] - s.knots[i];
                    // With knots 0 0 0 0 1 1 1 1 and u = 0.5, each alpha is 0.5.
                    const double alpha = denom > 0 ? (u - s.knots[i]) / denom : 0.0;
                    Homogeneous& q = d[static_cast<std::size_t>(j)];
                    const Homogeneous& prev = d[static_cast<std::size_t>(j - 1)];
                    q = {(1 - alpha) * prev.x + alpha * q.x, (1 - alpha) * prev.y + alpha * q.y,
                         (1 - alpha) * prev.z + alpha * q.z, (1 - alpha) * prev.w + alpha * q.w};
                }
            const Homogeneous& h = d[static_cast<std::size_t>(p)];
            if (h.w != 0.0)
                out.emplace_back(h.x / h.w, h.y / h.w, h.z / h.w);
        }
    }
    return out;
}

} // namespace qor::dxf
