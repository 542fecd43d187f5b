#pragma once

#include <cmath>

namespace krt::geom {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Brings an angle in radians into [0, 2π).
double NormalizeAngle(double angle);

// A position in a plane: drawing units, doubles end to end so that map coordinates keep their millimetres.
struct PNT_2D
{
    double x = 0.0;
    double y = 0.0;

    constexpr PNT_2D() = default;
    constexpr PNT_2D(double px, double py) : x(px), y(py) {}

    void set(double px, double py)
    {
        x = px;
        y = py;
    }
    double dist(const PNT_2D& other) const { return std::hypot(other.x - x, other.y - y); }
    // Direction from this point to the other, counter-clockwise from the x axis, in [0, 2π); 0 when they coincide.
    double angle(const PNT_2D& other) const;
    // The point at the given distance from this one in the direction of the angle.
    PNT_2D GetPointAt(double angle, double distance) const
    {
        return {x + distance * std::cos(angle), y + distance * std::sin(angle)};
    }
    // Turns the point counter-clockwise by the angle about the centre.
    void rotate(double angle, const PNT_2D& centre);
    void rotate(double angle) { rotate(angle, PNT_2D(0.0, 0.0)); }
    void scale(double factor, const PNT_2D& centre);
    void scale(double factor) { scale(factor, PNT_2D(0.0, 0.0)); }

    friend constexpr bool operator==(const PNT_2D&, const PNT_2D&) = default;
};

// A direction or displacement in a plane.
struct VECTOR_2D : PNT_2D
{
    using PNT_2D::PNT_2D;
    constexpr VECTOR_2D() = default;
    constexpr explicit VECTOR_2D(const PNT_2D& p) : PNT_2D(p) {}

    double Norm() const { return std::hypot(x, y); }
    // Makes the vector unit length; a zero vector stays zero and the call answers false.
    bool Normalize();
    double Dot(const VECTOR_2D& o) const { return x * o.x + y * o.y; }
    // The z component of the cross product: positive when o lies counter-clockwise of this vector.
    double Cross(const VECTOR_2D& o) const { return x * o.y - y * o.x; }
    // This vector turned by +90 degrees.
    VECTOR_2D Perp() const { return {-y, x}; }
};

// A position in space.
struct PNT_3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr PNT_3D() = default;
    constexpr PNT_3D(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}
    constexpr explicit PNT_3D(const PNT_2D& p, double pz = 0.0) : x(p.x), y(p.y), z(pz) {}

    static const PNT_3D Origin;

    void set(double px, double py, double pz)
    {
        x = px;
        y = py;
        z = pz;
    }
    constexpr PNT_2D xy() const { return {x, y}; }
    double dist(const PNT_3D& other) const;
    double dist2D(const PNT_3D& other) const { return std::hypot(other.x - x, other.y - y); }
    // Angle in the XY plane from this point to the other, in [0, 2π).
    double angle(const PNT_3D& other) const { return xy().angle(other.xy()); }
    // The point at the given distance from this one in the direction of the angle, in the XY plane; z is kept.
    PNT_3D GetPointAt(double angle, double distance) const
    {
        return {x + distance * std::cos(angle), y + distance * std::sin(angle), z};
    }
    // Turns the point counter-clockwise about the axis through the centre parallel to Z.
    void rotate(double angle, const PNT_3D& centre);
    void rotate(double angle) { rotate(angle, PNT_3D(0.0, 0.0, 0.0)); }
    // Scales the point's distance from the centre.
    void scale(double factor, const PNT_3D& centre);
    void scale(double factor) { scale(factor, PNT_3D(0.0, 0.0, 0.0)); }

    friend constexpr bool operator==(const PNT_3D&, const PNT_3D&) = default;
};

// A direction or displacement in space.
struct VECTOR_3D : PNT_3D
{
    using PNT_3D::PNT_3D;
    constexpr VECTOR_3D() = default;
    constexpr explicit VECTOR_3D(const PNT_3D& p) : PNT_3D(p) {}

    static const VECTOR_3D VctXAxis;
    static const VECTOR_3D VctYAxis;
    static const VECTOR_3D VctZAxis;

    void Set(double px, double py, double pz) { set(px, py, pz); }
    double Norm() const;
    double Norm2() const { return x * x + y * y + z * z; }
    // Makes the vector unit length; a zero vector stays zero and the call answers false.
    bool Normalize();
    VECTOR_3D Normalized() const
    {
        VECTOR_3D v = *this;
        v.Normalize();
        return v;
    }
    double Dot(const VECTOR_3D& o) const { return x * o.x + y * o.y + z * o.z; }
    VECTOR_3D Cross(const VECTOR_3D& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
};

inline constexpr PNT_3D PNT_3D::Origin{0.0, 0.0, 0.0};
inline constexpr VECTOR_3D VECTOR_3D::VctXAxis{1.0, 0.0, 0.0};
inline constexpr VECTOR_3D VECTOR_3D::VctYAxis{0.0, 1.0, 0.0};
inline constexpr VECTOR_3D VECTOR_3D::VctZAxis{0.0, 0.0, 1.0};

// Arithmetic: a point minus a point is a vector, a point plus a vector is a point.
constexpr VECTOR_2D operator-(const PNT_2D& a, const PNT_2D& b)
{
    return {a.x - b.x, a.y - b.y};
}
constexpr PNT_2D operator+(const PNT_2D& a, const PNT_2D& b)
{
    return {a.x + b.x, a.y + b.y};
}
constexpr PNT_2D operator+(const PNT_2D& a, const VECTOR_2D& b)
{
    return {a.x + b.x, a.y + b.y};
}
constexpr PNT_2D operator-(const PNT_2D& a, const VECTOR_2D& b)
{
    return {a.x - b.x, a.y - b.y};
}
constexpr VECTOR_2D operator+(const VECTOR_2D& a, const VECTOR_2D& b)
{
    return {a.x + b.x, a.y + b.y};
}
constexpr VECTOR_2D operator-(const VECTOR_2D& a, const VECTOR_2D& b)
{
    return {a.x - b.x, a.y - b.y};
}
constexpr VECTOR_2D operator-(const VECTOR_2D& a)
{
    return {-a.x, -a.y};
}
constexpr VECTOR_2D operator*(const VECTOR_2D& a, double s)
{
    return {a.x * s, a.y * s};
}
constexpr VECTOR_2D operator*(double s, const VECTOR_2D& a)
{
    return {a.x * s, a.y * s};
}
constexpr VECTOR_2D operator/(const VECTOR_2D& a, double s)
{
    return {a.x / s, a.y / s};
}
constexpr PNT_2D operator*(const PNT_2D& a, double s)
{
    return {a.x * s, a.y * s};
}
constexpr PNT_2D operator/(const PNT_2D& a, double s)
{
    return {a.x / s, a.y / s};
}

constexpr VECTOR_3D operator-(const PNT_3D& a, const PNT_3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr PNT_3D operator+(const PNT_3D& a, const PNT_3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr PNT_3D operator+(const PNT_3D& a, const VECTOR_3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr PNT_3D operator-(const PNT_3D& a, const VECTOR_3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr VECTOR_3D operator+(const VECTOR_3D& a, const VECTOR_3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr VECTOR_3D operator-(const VECTOR_3D& a, const VECTOR_3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr VECTOR_3D operator-(const VECTOR_3D& a)
{
    return {-a.x, -a.y, -a.z};
}
constexpr VECTOR_3D operator*(const VECTOR_3D& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
constexpr VECTOR_3D operator*(double s, const VECTOR_3D& a)
{
    return {a.x * s, a.y * s, a.z * s};
}
constexpr VECTOR_3D operator/(const VECTOR_3D& a, double s)
{
    return {a.x / s, a.y / s, a.z / s};
}
constexpr PNT_3D operator*(const PNT_3D& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
constexpr PNT_3D operator/(const PNT_3D& a, double s)
{
    return {a.x / s, a.y / s, a.z / s};
}

inline double DotProduct(const VECTOR_3D& a, const VECTOR_3D& b)
{
    return a.Dot(b);
}
inline VECTOR_3D CrossProduct(const VECTOR_3D& a, const VECTOR_3D& b)
{
    return a.Cross(b);
}
// The normal of the plane through three points, (a - origin) x (b - origin), not normalised.
inline VECTOR_3D CrossProduct(const PNT_3D& origin, const PNT_3D& a, const PNT_3D& b)
{
    return (a - origin).Cross(b - origin);
}

// Whether two points are one: each coordinate c of a matches b's when |a.c - b.c| <= |b.c| * tolerance +
// tolerance; a coordinate of b that is not finite matches only itself exactly (a NaN never matches).
bool IsEqualPnt3D(const PNT_3D& a, const PNT_3D& b, double tolerance);

// The midpoint of two points.
constexpr PNT_3D MidPoint(const PNT_3D& a, const PNT_3D& b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
}

} // namespace krt::geom
