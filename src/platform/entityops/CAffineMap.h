#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"

namespace krt::geom {
class CRefSys;
}

namespace qor {

// An affine map of space, p -> to + (p - from) L, with L a 3 x 3 linear part for row vectors. Keeping the fixed
// point apart from the linear part lets a move, a scale or a rotation about a point of a map sheet (northing
// 5,000,000) round only once per coordinate, so that a map followed by its inverse gives the point back.
class CAffineMap
{
public:
    // The identity.
    CAffineMap() = default;

    static CAffineMap Translation(const krt::geom::VECTOR_3D& displacement);
    // Uniform scale about the centre; a negative factor turns the plan half round (heights scale by its size).
    static CAffineMap Scaling(const krt::geom::PNT_3D& centre, double factor);
    // Counter-clockwise rotation about the axis through the centre parallel to Z.
    static CAffineMap RotationXY(const krt::geom::PNT_3D& centre, double angle);
    // The reflection about the plane through the point with the (non-zero) normal.
    static CAffineMap Reflection(const krt::geom::PNT_3D& point, const krt::geom::VECTOR_3D& normal);
    // The row-vector matrix preceded by a uniform scale about the origin: p -> (scale p) M. A projective last
    // column is ignored.
    static CAffineMap FromMatrix(const krt::geom::Matrix44& matrix, double scale = 1.0);
    // The map that applies first then second.
    static CAffineMap Compose(const CAffineMap& first, const CAffineMap& second);

    krt::geom::PNT_3D Point(const krt::geom::PNT_3D& p) const;
    krt::geom::VECTOR_3D Vector(const krt::geom::VECTOR_3D& v) const;
    // The same map seen from the coordinates of one frame to those of another (entity systems): the fixed
    // point is carried into the frames, so frames with the world's axes add no rounding at all.
    CAffineMap InFrames(const krt::geom::CRefSys& from, const krt::geom::CRefSys& to) const;

    // The determinant of the linear part: negative when the map mirrors, 0 when it flattens space.
    double Determinant() const;
    bool IsMirror() const { return Determinant() < 0.0; }
    bool IsTranslation() const { return m_pureShift; }
    // The factor by which the map changes every length, when it changes all alike (a similarity); 0 otherwise.
    double UniformScale() const;
    // The inverse map; the identity when the linear part is singular.
    CAffineMap Inverse() const;
    krt::geom::Matrix44 ToMatrix() const;

private:
    double m_l[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    krt::geom::PNT_3D m_from;
    krt::geom::PNT_3D m_to;
    bool m_pureShift = true; // L is the identity: points only move
};

} // namespace qor
