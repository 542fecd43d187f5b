#pragma once

#include "platform/geometry/Point.h"

namespace krt::geom {

// A plane n . p + d = 0 with unit normal n. The signed distance is positive on the side the normal points to;
// clip planes point their normals outwards, so that the inside of a set of them is where every distance is <= 0.
struct PLANE_3D
{
    VECTOR_3D normal = VECTOR_3D::VctZAxis;
    double d = 0.0;

    constexpr PLANE_3D() = default;
    constexpr PLANE_3D(const VECTOR_3D& n, double constant) : normal(n), d(constant) {}
    // The plane through the point with the normal (made unit; false leaves the plane unchanged when it is zero).
    bool Set(const PNT_3D& point, const VECTOR_3D& n);
    // The plane through three points, its normal (b - a) x (c - a); false when they are collinear.
    bool Set(const PNT_3D& a, const PNT_3D& b, const PNT_3D& c);

    double GetSignedDistance(const PNT_3D& p) const { return normal.Dot(VECTOR_3D(p)) + d; }
    // The foot of the point on the plane.
    PNT_3D Project(const PNT_3D& p) const { return p - normal * GetSignedDistance(p); }
};

} // namespace krt::geom
