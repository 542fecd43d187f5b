/*
 * Does the arithmetic of the arcball and the navigate steps, without touching a view or window.
 * GetOrbitZone classifies a point, BeginOrbitDrag turns the zone into a drag record, and
 * TurnByDrag applies the whole drag to the system handed in. SightPoint and PlaceAbout give the
 * centre of a turn and put the turned system back about it.
 */
#include "commands/space/orbit/OrbitGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using State = COperation3DOrbit::State;

// A client area of 800 x 600 gives 600 x 7 / 9 = 466.67, rounded 467, halved 233, with the centre
// at (400, 300). Negative sizes count as 0.
TArcball ArcballOf(int width, int height) noexcept
{
    const int side = std::max(0, std::min(width, height));
    TArcball arcball;
    arcball.radius = static_cast<std::uint32_t>(std::floor(side * 7.0 / 9.0 + 0.5)) / 2u;
    arcball.cx = std::max(0, width) / 2;
    arcball.cy = std::max(0, height) / 2;
    return arcball;
}

namespace {

// Distances in whole pixels, truncated, as the zones compare them.
std::uint32_t PixelDistance(double dx, double dy) noexcept
{
    return static_cast<std::uint32_t>(std::hypot(dx, dy));
}

bool Near(const TArcball& arcball, int x, int y, int hx, int hy) noexcept
{
    return PixelDistance(x - hx, y - hy) <= arcball.handle;
}

} // namespace

// With radius 233 about (400, 300), the point (640, 300) is 7 pixels from the right handle:
// LeftRight in the Orbit state, but Outside during a TurnXY or Roll drag, being 240 from the
// centre. A drag passing over a handle is therefore not caught by it.
OrbitZone GetOrbitZone(const TArcball& arcball, State state, int x, int y) noexcept
{
    if (state == State::TurnX)
        return OrbitZone::TopBottom;
    if (state == State::TurnY)
        return OrbitZone::LeftRight;
    const int r = static_cast<int>(arcball.radius);
    if (state == State::Orbit) {
        if (Near(arcball, x, y, arcball.cx + r, arcball.cy) || Near(arcball, x, y, arcball.cx - r, arcball.cy))
            return OrbitZone::LeftRight;
        if (Near(arcball, x, y, arcball.cx, arcball.cy + r) || Near(arcball, x, y, arcball.cx, arcball.cy - r))
            return OrbitZone::TopBottom;
    }
    return PixelDistance(x - arcball.cx, y - arcball.cy) > arcball.radius ? OrbitZone::Outside : OrbitZone::Inside;
}

State DragStateOf(OrbitZone zone) noexcept
{
    switch (zone) {
    case OrbitZone::TopBottom:
        return State::TurnX;
    case OrbitZone::LeftRight:
        return State::TurnY;
    case OrbitZone::Inside:
        return State::TurnXY;
    case OrbitZone::Outside:
        break;
    }
    return State::Roll;
}

TOrbitDrag BeginOrbitDrag(const TArcball& arcball, OrbitZone zone, int x, int y) noexcept
{
    TOrbitDrag drag;
    drag.state = DragStateOf(zone);
    drag.x0 = x;
    drag.y0 = y;
    // A roll needs the start angle, the other drags a turn per pixel: pi / 2 over radius 233 is
    // about 0.39 degrees. A radius of 0 gets a fixed pi / 4 in place of a division by zero.
    if (drag.state == State::Roll)
        drag.startAngle = std::atan2(y - arcball.cy, x - arcball.cx);
    else
        drag.anglePerPixel = arcball.radius == 0 ? std::numbers::pi / 4 : (std::numbers::pi / 2) / arcball.radius;
    return drag;
}

void TurnByDrag(krt::geom::CRefSys& sys, const TArcball& arcball, const TOrbitDrag& drag, int x, int y)
{
    const double a = drag.anglePerPixel;
    switch (drag.state) {
    case State::TurnX:
        sys.RotateRefX((drag.y0 - y) * a);
        break;
    case State::TurnY:
        sys.RotateRefY((drag.x0 - x) * a);
        break;
    case State::TurnXY:
        // The order matters, as rotations do not commute: the X turn is about the axis already
        // turned by Y.
        sys.RotateRefY((drag.x0 - x) * a);
        sys.RotateRefX((drag.y0 - y) * a);
        break;
    case State::Roll:
        // Where atan2 jumps between pi and -pi, left of the centre, the difference changes by a
        // full turn, which leaves the rotation the same.
        sys.RotateRefZ(-(std::atan2(y - arcball.cy, x - arcball.cx) - drag.startAngle));
        break;
    default:
        break;
    }
}

krt::geom::PNT_3D SightPoint(const krt::geom::CProjSys& proj, const krt::geom::PNT_2D& windowCentre, double depth)
{
    // A perspective shows the window's point of the projection plane along the ray from the eye, a target
    // distance behind the plane.
    const double d = proj.GetTargetDistance();
    // With d = 10 and depth 5 the factor is 1.5, so a window centre of (2, 4) becomes (3, 6, 5). A
    // parallel view keeps x and y.
    const double spread = proj.IsPerspective() && d > 0.0 ? (d + depth) / d : 1.0;
    return {windowCentre.x * spread, windowCentre.y * spread, depth};
}

void PlaceAbout(krt::geom::CRefSys& turned, const krt::geom::PNT_3D& centre, const krt::geom::PNT_3D& offset)
{
    // The offset is read in the axes after the turn, so the system must be turned before this
    // call.
    turned.SetOrigin(centre + turned.VectorToWorld(krt::geom::VECTOR_3D(offset)));
}

TNavigateSteps NavigateSteps(bool shift, bool ctrl) noexcept
{
    TNavigateSteps steps{shift ? 1.0 : 10.0, (shift ? 0.01 : 0.1) * std::numbers::pi};
    // Shift and Ctrl together cancel out: 1 x 10 and 0.01 pi x 10 are the plain steps again.
    if (ctrl) {
        steps.distance *= 10.0;
        steps.angle *= 10.0;
    }
    return steps;
}
