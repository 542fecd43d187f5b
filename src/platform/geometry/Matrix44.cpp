/*
 * Builds 4 x 4 matrices for row vectors, applies them to points and directions, and multiplies,
 * inverts and tests them. The translation, scaling and rotation builders start from the default
 * matrix, which is the identity, and write just the entries that differ. Inversion takes one of
 * two routes by the last column: an affine matrix goes through the cofactors of its 3 x 3 block,
 * any other through elimination on the full matrix.
 */
#include "platform/geometry/Matrix44.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace krt::geom {

Matrix44 Matrix44::Translation(const VECTOR_3D& t)
{
    Matrix44 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix44 Matrix44::Scaling(double sx, double sy, double sz)
{
    Matrix44 r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

namespace {

// The rotation in the plane of axes a and b, turning a towards b.
Matrix44 PlaneRotation(int a, int b, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Matrix44 r;
    // Row a is the image of axis a: with a = 0, b = 1 and a quarter turn, (1, 0, 0) becomes (0, 1,
    // 0) up to rounding.
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
}

} // namespace

Matrix44 Matrix44::RotationX(double angle)
{
    return PlaneRotation(1, 2, angle);
}

Matrix44 Matrix44::RotationZ(double angle)
{
    return PlaneRotation(0, 1, angle);
}

Matrix44 Matrix44::FromAxes(const VECTOR_3D& x, const VECTOR_3D& y, const VECTOR_3D& z, const PNT_3D& origin)
{
    Matrix44 r;
    const PNT_3D rows[4] = {x, y, z, origin};
    for (int i = 0; i < 4; ++i) {
        r.m[i][0] = rows[i].x;
        r.m[i][1] = rows[i].y;
        r.m[i][2] = rows[i].z;
        r.m[i][3] = i == 3 ? 1.0 : 0.0;
    }
    return r;
}

PNT_3D Matrix44::Transform(const PNT_3D& p) const
{
    const double x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    const double y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    const double z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
    const double w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    // For an affine matrix w is 1 and the division is skipped. A point sent to infinity has w = 0
    // and comes back undivided.
    if (w != 1.0 && w != 0.0)
        return {x / w, y / w, z / w};
    return {x, y, z};
}

VECTOR_3D Matrix44::TransformVector(const VECTOR_3D& v) const
{
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

namespace {

// The inverse of an affine matrix: its linear part by cofactors, the translation carried through it. Singularity is
// judged on the linear part alone, so that a map-coordinate translation cannot make a small scale look singular.
std::optional<Matrix44> AffineInverse(const Matrix44& a)
{
    const auto& m = a.m;
    const double det = a.Determinant3();
    double norm = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            norm = std::max(norm, std::abs(m[r][c]));
    // The limit grows with the cube of the largest entry, as the determinant does: a uniform scale
    // of 1e-6 has det 1e-18 against a limit of 1e-32 and passes. The negated > also refuses a NaN
    // determinant.
    if (!(std::abs(det) > 1e-14 * norm * norm * norm) || !std::isfinite(det))
        return std::nullopt;
    Matrix44 inv;
    inv.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    inv.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    inv.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    inv.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    inv.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    inv.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    inv.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    inv.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    inv.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    // From p' = p L + t follows p = p' L^-1 - t L^-1, so the linear part must be ready first. With
    // scale 2 and translation 10 the inverse has scale 0.5 and translation -5: 3 goes to 16 and
    // back to 3.
    for (int c = 0; c < 3; ++c)
        inv.m[3][c] = -(m[3][0] * inv.m[0][c] + m[3][1] * inv.m[1][c] + m[3][2] * inv.m[2][c]);
    return inv;
}

} // namespace

std::optional<Matrix44> Matrix44::Inverse() const
{
    if (m[0][3] == 0.0 && m[1][3] == 0.0 && m[2][3] == 0.0 && m[3][3] == 1.0)
        return AffineInverse(*this);
    // Gauss-Jordan elimination with the identity set beside the matrix: the row steps that turn
    // the left half into the identity turn the right half into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    double scale = 0.0;
    for (const auto& row : m)
        for (double v : row)
            scale = std::max(scale, std::abs(v));
    if (scale == 0.0 || !std::isfinite(scale))
        return std::nullopt;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        if (std::abs(a[pivot][col]) <= scale * 1e-14)
            return std::nullopt;
        if (pivot != col)
            std::swap(a[pivot], a[col]);
        const double inv = 1.0 / a[col][col];
        for (double& v : a[col])
            v *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            // Copied, because the loop overwrites a[r][col] at c == col while later columns still
            // need the factor.
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    Matrix44 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = a[r][c + 4];
    return out;
}

double Matrix44::Determinant3() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

double Matrix44::Determinant() const
{
    double det = 0.0;
    for (int c = 0; c < 4; ++c) {
        // Minor of row 0, column c.
        double sub[3][3];
        // Row 0 and column c are left out; for c = 1, j packs columns 0, 2 and 3 into columns 0 to
        // 2 of sub.
        for (int r = 1; r < 4; ++r)
            for (int k = 0, j = 0; k < 4; ++k)
                if (k != c)
                    sub[r - 1][j++] = m[r][k];
        const double minor = sub[0][0] * (sub[1][1] * sub[2][2] - sub[1][2] * sub[2][1]) -
                             sub[0][1] * (sub[1][0] * sub[2][2] - sub[1][2] * sub[2][0]) +
                             sub[0][2] * (sub[1][0] * sub[2][1] - sub[1][1] * sub[2][0]);
        det += ((c & 1) ? -1.0 : 1.0) * m[0][c] * minor;
    }
    return det;
}

bool Matrix44::IsIdentity(double tolerance) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::abs(m[r][c] - (r == c ? 1.0 : 0.0)) > tolerance)
                return false;
    return true;
}

Matrix44 operator*(const Matrix44& a, const Matrix44& b)
{
    // The product is built in a local matrix, which is why MultiplyMatrix44 may be given one of
    // its factors as out. Scaling by 2 times a translation by 10 takes x = 1 to 12; the other
    // order gives 22.
    Matrix44 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a.m[r][k] * b.m[k][c];
            out.m[r][c] = s;
        }
    return out;
}

void MultiplyMatrix44(const Matrix44& a, const Matrix44& b, Matrix44& out)
{
    out = a * b;
}

void TransformPoint3D(const Matrix44& m, PNT_3D& p)
{
    p = m.Transform(p);
}

} // namespace krt::geom
