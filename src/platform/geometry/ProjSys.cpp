/*
 * Projects world points into a view's plane, turns views to preset directions, and derives
 * projected box areas and the side planes of a window. All of it rests on the left-handed frame
 * inherited from CLeftRefSys, with view Z pointing away from the viewer.
 */
#include "platform/geometry/ProjSys.h"

#include <cmath>

namespace krt::geom {

// If the two directions are zero or parallel, the frame stays the default top view at the world
// origin, and the given origin is dropped too.
CProjSys::CProjSys(const PNT_3D& origin, const VECTOR_3D& xAxis, const VECTOR_3D& yAxis, bool perspective,
                   double targetDistance, double frontPlane, double backPlane)
    : CLeftRefSys(origin, xAxis, yAxis), m_perspective(perspective), m_targetDistance(targetDistance),
      m_frontPlane(frontPlane), m_backPlane(backPlane)
{}

bool CProjSys::ProjectToPlane(const PNT_3D& world, PNT_2D& out) const
{
    const PNT_3D v = ToRefSys(world);
    if (!m_perspective) {
        out = v.xy();
        return true;
    }
    const double d = m_targetDistance;
    // The negated test also rejects a NaN depth, and it keeps the divisor positive. With d = 10,
    // view point (4, 2, 10) lands at (2, 1).
    if (v.z < m_frontPlane || !(d + v.z > 0.0))
        return false;
    out = {v.x * d / (d + v.z), v.y * d / (d + v.z)};
    return true;
}

bool CViewSys::Set3DView(CProjSys& sys, int preset)
{
    // From the target towards the eye, per preset.
    static constexpr VECTOR_3D kEye[] = {
        {0, 0, 1}, {0, 0, -1},  {0, -1, 0}, {0, 1, 0}, {-1, 0, 0},
        {1, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
    };
    if (preset < 1 || preset > 10)
        return false;
    const VECTOR_3D into = (-kEye[preset - 1]).Normalized();
    VECTOR_3D x = into.Cross(VECTOR_3D::VctZAxis);
    if (!x.Normalize())
        x = VECTOR_3D::VctXAxis; // straight up or down
    // For preset 3 the view direction is (0, 1, 0), so x is (1, 0, 0) and y is (0, 0, 1).
    // SetRefSys then derives a Z equal to the view direction.
    const VECTOR_3D y = x.Cross(into);
    return sys.SetRefSys(sys.GetOrigin(), x, y);
}

RECT_2D CalcProjectedArea(const RECT_3D& box, const CProjSys& sys)
{
    RECT_2D area;
    if (!box.validRegion())
        return area;
    PNT_3D corners[8];
    box.corners(corners);
    for (const PNT_3D& c : corners) {
        PNT_2D p;
        if (sys.ProjectToPlane(c, p))
            area.updateRegion(p);
    }
    return area;
}

void CalcRectPlanes(const CProjSys& sys, const PNT_3D corners[4], PLANE_3D planes[4])
{
    const PNT_3D eye = sys.ToWorld({0.0, 0.0, -sys.GetTargetDistance()});
    // The window's centre tells which side is outside.
    const PNT_3D centre = MidPoint(MidPoint(corners[0], corners[1]), MidPoint(corners[2], corners[3]));
    for (int i = 0; i < 4; ++i) {
        const PNT_3D& a = corners[i];
        const PNT_3D& b = corners[(i + 1) % 4];
        const VECTOR_3D along = b - a;
        const VECTOR_3D sight = sys.IsPerspective() ? a - eye : sys.GetZAxis();
        PLANE_3D plane;
        // The cross product's sign depends on which way round the corners run, so the centre
        // decides it; negating both normal and d keeps the same plane and swaps its sides.
        plane.Set(a, along.Cross(sight));
        if (plane.GetSignedDistance(centre) > 0.0)
            plane = PLANE_3D(-plane.normal, -plane.d);
        planes[i] = plane;
    }
}

} // namespace krt::geom
