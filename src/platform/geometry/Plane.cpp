/*
 * Normalises the input so that GetSignedDistance gives true distances, and refuses input that
 * fixes no direction.
 */
#include "platform/geometry/Plane.h"

namespace krt::geom {

bool PLANE_3D::Set(const PNT_3D& point, const VECTOR_3D& n)
{
    VECTOR_3D unit = n;
    if (!unit.Normalize())
        return false;
    normal = unit;
    d = -unit.Dot(VECTOR_3D(point));
    return true;
}

bool PLANE_3D::Set(const PNT_3D& a, const PNT_3D& b, const PNT_3D& c)
{
    const VECTOR_3D u = b - a;
    const VECTOR_3D v = c - a;
    const VECTOR_3D n = u.Cross(v);
    // The cross product's length is |u| |v| times the sine of the angle between them, so the test
    // judges the angle and not the triangle's size. Coinciding points fail as 0 > 0.
    if (!(n.Norm() > 1e-14 * u.Norm() * v.Norm()))
        return false;
    return Set(a, n);
}

} // namespace krt::geom
