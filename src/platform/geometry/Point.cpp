/*
 * Measures, turns, scales and compares 2D and 3D points and vectors, with angles in radians. The
 * 3D rotation is the 2D one applied to x and y, leaving z alone. The Normalize methods return
 * false and leave the vector as it was when its length is zero or not finite, so callers must look
 * at the result.
 */
#include "platform/geometry/Point.h"

namespace krt::geom {

double NormalizeAngle(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    // fmod keeps the sign of its argument, so -π/2 stays negative here and becomes 3π/2 by the
    // addition below.
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // fmod of a tiny negative angle plus 2π rounds to 2π itself.
    return a >= kTwoPi ? 0.0 : a;
}

double PNT_2D::angle(const PNT_2D& other) const
{
    const double dx = other.x - x;
    const double dy = other.y - y;
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    return NormalizeAngle(std::atan2(dy, dx));
}

void PNT_2D::rotate(double angle, const PNT_2D& centre)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both differences are taken before x is written, since the new y depends on the old x.
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    x = centre.x + dx * c - dy * s;
    y = centre.y + dx * s + dy * c;
}

void PNT_2D::scale(double factor, const PNT_2D& centre)
{
    x = centre.x + (x - centre.x) * factor;
    y = centre.y + (y - centre.y) * factor;
}

bool VECTOR_2D::Normalize()
{
    const double n = Norm();
    if (n == 0.0 || !std::isfinite(n))
        return false;
    x /= n;
    y /= n;
    return true;
}

namespace {

bool CoordinateMatches(double a, double b, double tolerance)
{
    // Subtracting equal infinities gives NaN, which would fail the test below, so they are
    // compared directly.
    if (!std::isfinite(b))
        return a == b;
    // The allowance scales with b and never falls below the tolerance itself: for b = 1000 and
    // 1e-6 it is 0.001001. Only b counts, so swapping a and b can change a borderline result.
    return std::abs(a - b) <= std::abs(b) * tolerance + tolerance;
}

} // namespace

bool IsEqualPnt3D(const PNT_3D& a, const PNT_3D& b, double tolerance)
{
    return CoordinateMatches(a.x, b.x, tolerance) && CoordinateMatches(a.y, b.y, tolerance) &&
           CoordinateMatches(a.z, b.z, tolerance);
}

double PNT_3D::dist(const PNT_3D& other) const
{
    return std::hypot(other.x - x, other.y - y, other.z - z);
}

void PNT_3D::rotate(double angle, const PNT_3D& centre)
{
    PNT_2D p = xy();
    p.rotate(angle, centre.xy());
    x = p.x;
    y = p.y;
}

void PNT_3D::scale(double factor, const PNT_3D& centre)
{
    x = centre.x + (x - centre.x) * factor;
    y = centre.y + (y - centre.y) * factor;
    z = centre.z + (z - centre.z) * factor;
}

double VECTOR_3D::Norm() const
{
    return std::hypot(x, y, z);
}

bool VECTOR_3D::Normalize()
{
    const double n = Norm();
    if (n == 0.0 || !std::isfinite(n))
        return false;
    x /= n;
    y /= n;
    z /= n;
    return true;
}

} // namespace krt::geom
