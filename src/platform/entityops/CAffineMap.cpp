/*
 * Builds, combines, inverts and applies affine maps of row-vector points. Factories fill the
 * linear part L, the fixed point and its image, and a flag that lets the other methods skip L
 * altogether. The flag may be true only when L is exactly the identity, or a turn or scale would
 * be dropped; false with an identity L merely takes the longer path. Operations return a new map
 * and leave their operands alone.
 */
#include "platform/entityops/CAffineMap.h"

#include "platform/geometry/RefSys.h"

#include <cmath>

namespace qor {

using krt::geom::Matrix44;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

// Lengths that agree within this relative tolerance count as equal when telling similarities apart.
constexpr double kSimilarityTolerance = 1e-9;

} // namespace

CAffineMap CAffineMap::Translation(const VECTOR_3D& displacement)
{
    CAffineMap map;
    map.m_to = PNT_3D(displacement.x, displacement.y, displacement.z);
    return map;
}

CAffineMap CAffineMap::Scaling(const PNT_3D& centre, double factor)
{
    CAffineMap map;
    // A negative factor turns the plan half round; heights keep their sense.
    map.m_l[0][0] = factor;
    // With factor -2 the offset (1, 0, 3) becomes (-2, 0, 6); the determinant is 8, so the map
    // does not count as a mirror.
    map.m_l[1][1] = factor;
    map.m_l[2][2] = std::abs(factor);
    map.m_from = centre;
    map.m_to = centre;
    map.m_pureShift = factor == 1.0;
    return map;
}

CAffineMap CAffineMap::RotationXY(const PNT_3D& centre, double angle)
{
    CAffineMap map;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    map.m_l[0][0] = c;
    // Row r of L is the image of axis r, because points multiply from the left. At a quarter turn
    // the offset (1, 0) goes to (0, 1), up to rounding; swapping the signs of the sines would turn
    // clockwise.
    map.m_l[0][1] = s;
    map.m_l[1][0] = -s;
    map.m_l[1][1] = c;
    map.m_from = centre;
    map.m_to = centre;
    // Exact on purpose of the flag: a full turn of 2 pi keeps its matrix, since the sine of that
    // double is not quite 0.
    map.m_pureShift = c == 1.0 && s == 0.0;
    return map;
}

CAffineMap CAffineMap::Reflection(const PNT_3D& point, const VECTOR_3D& normal)
{
    CAffineMap map;
    // The formula below, I - 2 n n^T, holds only for a unit normal: (0, 0, 2) used as it is would
    // scale heights by -7 instead of -1.
    const VECTOR_3D n = normal.Normalized();
    const double c[3] = {n.x, n.y, n.z};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            map.m_l[r][k] = (r == k ? 1.0 : 0.0) - 2.0 * c[r] * c[k];
    map.m_from = point;
    map.m_to = point;
    map.m_pureShift = false;
    return map;
}

CAffineMap CAffineMap::FromMatrix(const Matrix44& matrix, double scale)
{
    CAffineMap map;
    bool identity = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            map.m_l[r][c] = matrix.m[r][c] * scale;
            identity = identity && map.m_l[r][c] == (r == c ? 1.0 : 0.0);
        }
    // The scale acts before the matrix, so the translation row is left unscaled: with scale 2, an
    // identity matrix part and a shift of (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
    map.m_to = PNT_3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    map.m_pureShift = identity;
    return map;
}

CAffineMap CAffineMap::Compose(const CAffineMap& first, const CAffineMap& second)
{
    // second(first(p)) = second.to + (first.to - second.from + (p - first.from) L1) L2
    CAffineMap map;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += first.m_l[r][k] * second.m_l[k][c];
            map.m_l[r][c] = sum;
        }
    map.m_from = first.m_from;
    map.m_to = second.Point(first.m_to);
    // Scaling by 2 and then by 0.5 gives an identity L with the flag false; Point then multiplies
    // by the identity.
    map.m_pureShift = first.m_pureShift && second.m_pureShift;
    return map;
}

PNT_3D CAffineMap::Point(const PNT_3D& p) const
{
    const VECTOR_3D d = p - m_from;
    if (m_pureShift)
        return m_to + d;
    // The branches differ in when m_to enters. About another fixed point it is added last, to a
    // finished offset; about the origin d is p itself, so m_to joins the innermost fused step.
    if (!(m_from == PNT_3D::Origin)) {
        // About a point near the entity the offset is small: it is found almost exactly, and adding it to the
        // fixed point's image is the one rounding at map coordinates.
        return {m_to.x + std::fma(d.x, m_l[0][0], std::fma(d.y, m_l[1][0], d.z * m_l[2][0])),
                m_to.y + std::fma(d.x, m_l[0][1], std::fma(d.y, m_l[1][1], d.z * m_l[2][1])),
                m_to.z + std::fma(d.x, m_l[0][2], std::fma(d.y, m_l[1][2], d.z * m_l[2][2]))};
    }
    // Fused steps keep the products exact until the last rounding.
    return {std::fma(d.x, m_l[0][0], std::fma(d.y, m_l[1][0], std::fma(d.z, m_l[2][0], m_to.x))),
            std::fma(d.x, m_l[0][1], std::fma(d.y, m_l[1][1], std::fma(d.z, m_l[2][1], m_to.y))),
            std::fma(d.x, m_l[0][2], std::fma(d.y, m_l[1][2], std::fma(d.z, m_l[2][2], m_to.z)))};
}

// Only L acts on a vector, not the two points, so a translation leaves it unchanged and a scale by
// 3 makes it three times as long.
VECTOR_3D CAffineMap::Vector(const VECTOR_3D& v) const
{
    if (m_pureShift)
        return v;
    return {v.x * m_l[0][0] + v.y * m_l[1][0] + v.z * m_l[2][0], v.x * m_l[0][1] + v.y * m_l[1][1] + v.z * m_l[2][1],
            v.x * m_l[0][2] + v.y * m_l[1][2] + v.z * m_l[2][2]};
}

CAffineMap CAffineMap::InFrames(const krt::geom::CRefSys& from, const krt::geom::CRefSys& to) const
{
    // A frame vector v is v Rf in world; a world vector w is w Rt^T in the other frame: L' = Rf L Rt^T.
    const VECTOR_3D fromAxes[3] = {from.GetXAxis(), from.GetYAxis(), from.GetZAxis()};
    const VECTOR_3D toAxes[3] = {to.GetXAxis(), to.GetYAxis(), to.GetZAxis()};
    CAffineMap map;
    // Input points live in the first frame and results in the second, so each of the two points is
    // carried into its own frame.
    map.m_from = from.ToRefSys(m_from);
    map.m_to = to.ToRefSys(m_to);
    // A move seen in one frame stays a move, without the rounding of R R^T.
    if (m_pureShift && fromAxes[0] == toAxes[0] && fromAxes[1] == toAxes[1] && fromAxes[2] == toAxes[2])
        return map;
    bool identity = true;
    for (int r = 0; r < 3; ++r) {
        // Row r of the new L is the image of the source frame's axis r, measured along the
        // target's axes.
        const VECTOR_3D row = Vector(fromAxes[r]);
        for (int c = 0; c < 3; ++c) {
            map.m_l[r][c] = row.Dot(toAxes[c]);
            identity = identity && map.m_l[r][c] == (r == c ? 1.0 : 0.0);
        }
    }
    // A move between frames turned differently loses the flag, and a rotation that exactly cancels
    // their difference gains it.
    map.m_pureShift = identity;
    return map;
}

double CAffineMap::Determinant() const
{
    return m_l[0][0] * (m_l[1][1] * m_l[2][2] - m_l[1][2] * m_l[2][1]) -
           m_l[0][1] * (m_l[1][0] * m_l[2][2] - m_l[1][2] * m_l[2][0]) +
           m_l[0][2] * (m_l[1][0] * m_l[2][1] - m_l[1][1] * m_l[2][0]);
}

double CAffineMap::UniformScale() const
{
    if (m_pureShift)
        return 1.0;
    // A similarity has rows of one length, at right angles to one another.
    const VECTOR_3D rows[3] = {
        {m_l[0][0], m_l[0][1], m_l[0][2]}, {m_l[1][0], m_l[1][1], m_l[1][2]}, {m_l[2][0], m_l[2][1], m_l[2][2]}};
    const double scale = rows[0].Norm();
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return 0.0;
    // Lengths are compared relative to the scale and dot products relative to its square: at scale
    // 1000 the rows may differ by 1e-6 in length and have a dot product of 1e-3.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(rows[i].Norm() - scale) > scale * kSimilarityTolerance)
            return 0.0;
        for (int j = i + 1; j < 3; ++j)
            if (std::abs(rows[i].Dot(rows[j])) > scale * scale * kSimilarityTolerance)
                return 0.0;
    }
    // Positive for mirrors too: a reflection gives 1, so the sense has to be asked of IsMirror.
    return scale;
}

// Solving q = to + (p - from) L for p gives p = from + (q - to) L^-1. The two points therefore
// just change places, without rounding, and only L needs inverting.
CAffineMap CAffineMap::Inverse() const
{
    if (m_pureShift) {
        CAffineMap map;
        map.m_from = m_to;
        map.m_to = m_from;
        return map;
    }
    const double det = Determinant();
    // Only an exactly zero or non-finite determinant gives the identity; a tiny one is still
    // divided by.
    if (det == 0.0 || !std::isfinite(det))
        return {};
    CAffineMap map;
    const auto& a = m_l;
    // Entry [r][c] is the signed cofactor of a[c][r] over the determinant; note the swapped
    // indices.
    map.m_l[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    map.m_l[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    map.m_l[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    map.m_l[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
    map.m_l[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    map.m_l[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    map.m_l[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    map.m_l[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    map.m_l[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    map.m_from = m_to;
    map.m_to = m_from;
    map.m_pureShift = false;
    return map;
}

Matrix44 CAffineMap::ToMatrix() const
{
    Matrix44 matrix;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix.m[r][c] = m_l[r][c];
    // A matrix has no separate fixed point, so it is folded into the image of the origin: scaling
    // by 2 about (10, 0, 0) gives the row (-10, 0, 0).
    const PNT_3D origin = Point(PNT_3D::Origin);
    matrix.m[3][0] = origin.x;
    matrix.m[3][1] = origin.y;
    matrix.m[3][2] = origin.z;
    return matrix;
}

} // namespace qor
