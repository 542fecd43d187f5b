/*
 * Samples a conic arc by cutting its range at each coordinate's extremes, then, when subdividing,
 * splitting every piece evenly into the count ArcPieces gives.
 */
#include "platform/entityops/CurveSampling.h"

#include <algorithm>
#include <cmath>

namespace qor {

std::uint32_t ArcPieces(double sweep)
{
    // Written as a negated test so that NaN also ends here.
    if (!(sweep > 0.0) || !std::isfinite(sweep))
        return 1;
    // The small subtraction keeps rounding from adding a chord: a quarter turn gives 18, not 19.
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::ceil(sweep / kMaxChordAngle - 1e-9)));
}

std::vector<double> ConicParams(const krt::geom::VECTOR_3D& u, const krt::geom::VECTOR_3D& v, double t0, double t1,
                                bool subdivide)
{
    std::vector<double> breaks = {t0, t1};
    // d/dt of coordinate k is -u_k sin t + v_k cos t: zero at atan2(v_k, u_k) and half a turn on.
    const double us[3] = {u.x, u.y, u.z};
    const double vs[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
        if (us[k] == 0.0 && vs[k] == 0.0)
            continue;
        const double base = std::atan2(vs[k], us[k]);
        // First extreme at or after t0: base -pi/2 with t0 = 0 gives pi/2.
        const double first = base + std::ceil((t0 - base) / krt::geom::kPi) * krt::geom::kPi;
        for (double t = first; t < t1; t += krt::geom::kPi)
            if (t > t0)
                breaks.push_back(t);
    }
    std::sort(breaks.begin(), breaks.end());
    std::vector<double> params;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double a = breaks[i];
        const double b = breaks[i + 1];
        // Axes sharing an extreme leave the same break twice; the empty piece between is dropped.
        if (b - a <= 1e-12)
            continue;
        const std::uint32_t pieces = subdivide ? ArcPieces(b - a) : 1;
        for (std::uint32_t j = 0; j < pieces; ++j)
            params.push_back(a + (b - a) * j / pieces);
    }
    // Pieces push only their start, so the end is added once here.
    params.push_back(t1);
    return params;
}

} // namespace qor
