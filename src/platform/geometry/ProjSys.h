#pragma once

#include "platform/geometry/Plane.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"

#include <limits>

namespace krt::geom {

// A view's projection: a left-handed view frame (X right, Y up on the screen, Z into it) whose XY plane is the
// projection plane, and, for a perspective, the target distance d: the eye stands at view z = -d and a view point
// (x, y, z) projects to (x d / (z + d), y d / (z + d)). Points nearer than the front plane (view z below it) are
// not projected; the back plane bounds the far side for those who clip there.
class CProjSys : public CLeftRefSys
{
public:
    CProjSys() = default;
    CProjSys(const PNT_3D& origin, const VECTOR_3D& xAxis, const VECTOR_3D& yAxis, bool perspective = false,
             double targetDistance = 0.1, double frontPlane = -0.09,
             double backPlane = std::numeric_limits<double>::infinity());

    bool IsPerspective() const { return m_perspective; }
    void SetPerspective(bool on) { m_perspective = on; }
    double GetTargetDistance() const { return m_targetDistance; }
    void SetTargetDistance(double d) { m_targetDistance = d; }
    double GetFrontPlane() const { return m_frontPlane; }
    double GetBackPlane() const { return m_backPlane; }
    void SetClipPlanes(double front, double back)
    {
        m_frontPlane = front;
        m_backPlane = back;
    }

    // The world point in the projection plane; false (out untouched) when a perspective cannot show it.
    bool ProjectToPlane(const PNT_3D& world, PNT_2D& out) const;
    // The world point of the projection plane at (x, y).
    PNT_3D ProjectFromPlane0(double x, double y) const { return ToWorld({x, y, 0.0}); }

    friend bool operator==(const CProjSys&, const CProjSys&) = default;

private:
    bool m_perspective = false;
    double m_targetDistance = 0.1;
    double m_frontPlane = -0.09;
    double m_backPlane = std::numeric_limits<double>::infinity();
};

// The standard view directions, by the numbers the view commands use.
enum class Preset3DView : int
{
    Top = 1,
    Bottom = 2,
    Front = 3,
    Back = 4,
    Left = 5,
    Right = 6,
    SouthWestIso = 7,
    SouthEastIso = 8,
    NorthEastIso = 9,
    NorthWestIso = 10,
};

// Operations on a projection system that depend on the viewer rather than the projection.
class CViewSys
{
public:
    // Turns the system to a standard direction, keeping its origin: a view from above has the world X and Y
    // axes; side and iso views keep the world Z axis upwards on the screen. False for an unknown preset.
    static bool Set3DView(CProjSys& sys, int preset);
    static PNT_3D ProjectFromPlane0(const CProjSys& sys, double x, double y) { return sys.ProjectFromPlane0(x, y); }
};

// The projected 2D area of a box: the rectangle of its eight corners in the projection plane (corners a
// perspective cannot show are left out). Empty for an empty box.
RECT_2D CalcProjectedArea(const RECT_3D& box, const CProjSys& sys);
// The four side planes through consecutive corners of a window (world points on the projection plane, in order
// round the window), each containing the viewing direction (through the eye for a perspective), normals outwards.
void CalcRectPlanes(const CProjSys& sys, const PNT_3D corners[4], PLANE_3D planes[4]);

} // namespace krt::geom
