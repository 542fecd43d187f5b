#pragma once
#include "commands/space/orbit/COperation3DOrbit.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/RefSys.h"

#include <cstdint>

// The arcball of the orbit and orient modes: a circle about the centre of the client area with four handles on
// it, left, right, top and bottom.
struct TArcball
{
    int cx = 0;
    int cy = 0;
    std::uint32_t radius = 0;
    std::uint32_t handle = 10;
};
// Radius: min(width, height) x 7 / 9 rounded, halved with integer division; centre: the halves, likewise.
TArcball ArcballOf(int width, int height) noexcept;

// Where a drag starts, and so how it turns the view.
enum class OrbitZone
{
    TopBottom = 1, // a top or bottom handle: about the view X axis
    LeftRight = 2, // a left or right handle: about the view Y axis
    Inside = 3,    // inside the arcball: about Y, then X
    Outside = 4,   // outside it: about the view Z axis, following the angle round the centre
};
// The zone of a client point. During a handle drag the zone stays that handle's; only the idle state looks at the
// handles at all.
OrbitZone GetOrbitZone(const TArcball& arcball, COperation3DOrbit::State state, int x, int y) noexcept;
COperation3DOrbit::State DragStateOf(OrbitZone zone) noexcept;

// A drag of the arcball from its start point.
struct TOrbitDrag
{
    COperation3DOrbit::State state = COperation3DOrbit::State::Orbit;
    int x0 = 0;
    int y0 = 0;
    double anglePerPixel = 0.0; // a drag of one radius turns by a quarter turn
    double startAngle = 0.0;    // the screen angle of the start round the centre (rolls)
};
TOrbitDrag BeginOrbitDrag(const TArcball& arcball, OrbitZone zone, int x, int y) noexcept;
// Turns the system about its own axes as the drag from its start to (x, y) says.
void TurnByDrag(krt::geom::CRefSys& sys, const TArcball& arcball, const TOrbitDrag& drag, int x, int y);

// The point the view turns about: on the line of sight through the centre of the view's window, at the given
// depth (view z), in view coordinates. A window far from the view origin (a drawing at map coordinates seen from
// the world origin) keeps what it shows in the middle of the picture while the view turns.
krt::geom::PNT_3D SightPoint(const krt::geom::CProjSys& proj, const krt::geom::PNT_2D& windowCentre, double depth);
// A turned system placed rigidly about the centre: its origin keeps the offset (in the system's own axes) it had
// from the centre before the turn.
void PlaceAbout(krt::geom::CRefSys& turned, const krt::geom::PNT_3D& centre, const krt::geom::PNT_3D& offset);

// The steps of the navigate mode: a distance and an angle, finer with Shift, ten times larger with Ctrl.
struct TNavigateSteps
{
    double distance;
    double angle;
};
TNavigateSteps NavigateSteps(bool shift, bool ctrl) noexcept;
