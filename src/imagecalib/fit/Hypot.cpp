/*
 * Divides the smaller component by the larger before squaring: (3, 4) gives 4 * sqrt(0.5625 + 1) =
 * 5.
 */
#include "imagecalib/fit/Hypot.h"

#include <cmath>

namespace qor {

double Hypot(double x, double y) noexcept
{
    const double m = std::abs(x);
    const double n = std::abs(y);
    if (m > n) {
        const double r = n / m;
        return m * std::sqrt(r * r + 1.0);
    }
    if (n == 0.0)
        return 0.0;
    const double r = m / n;
    return n * std::sqrt(r * r + 1.0);
}

} // namespace qor
