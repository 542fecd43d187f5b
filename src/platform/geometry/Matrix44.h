#pragma once

#include "platform/geometry/Point.h"

#include <optional>

namespace krt::geom {

// A 4 x 4 matrix for row vectors: a point (x, y, z) becomes (x, y, z, 1) x M, so rows 0 to 2 hold the linear part
// and row 3 the translation. M[r][c] is row r, column c. A product A x B applies A first.
struct Matrix44
{
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr Matrix44() = default;

    static constexpr Matrix44 Identity() { return {}; }
    static Matrix44 Translation(const VECTOR_3D& t);
    static Matrix44 Scaling(double sx, double sy, double sz);
    static Matrix44 Scaling(double s) { return Scaling(s, s, s); }
    // Counter-clockwise rotation about the Z axis (and likewise about X and Y), looking down the axis.
    static Matrix44 RotationX(double angle);
    static Matrix44 RotationZ(double angle);
    // The matrix whose rows are the given axes and origin: it carries coordinates of that system to world.
    static Matrix44 FromAxes(const VECTOR_3D& x, const VECTOR_3D& y, const VECTOR_3D& z, const PNT_3D& origin);

    double* operator[](int row) { return m[row]; }
    const double* operator[](int row) const { return m[row]; }

    PNT_3D Transform(const PNT_3D& p) const;
    // Transforms a direction: the linear part only, no translation.
    VECTOR_3D TransformVector(const VECTOR_3D& v) const;

    // The inverse of the full matrix; nothing when it is singular.
    std::optional<Matrix44> Inverse() const;
    double Determinant() const;
    // The determinant of the upper-left 3 x 3 block: negative when the matrix mirrors.
    double Determinant3() const;
    bool IsIdentity(double tolerance = 0.0) const;

    friend Matrix44 operator*(const Matrix44& a, const Matrix44& b);
    friend bool operator==(const Matrix44&, const Matrix44&) = default;
};

// out = a x b (out may be a or b).
void MultiplyMatrix44(const Matrix44& a, const Matrix44& b, Matrix44& out);
// Replaces the point by (x, y, z, 1) x m.
void TransformPoint3D(const Matrix44& m, PNT_3D& p);

} // namespace krt::geom
