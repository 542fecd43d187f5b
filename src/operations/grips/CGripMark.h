#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/SpatialIndex.h"
#include "view/IMark.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CQUORView;
class IGrip;
namespace krt::geom {
class CProjSys;
class CWndVpt;
} // namespace krt::geom

// Draws every grip of a view at the view's grip positions: a square outline in the unselected colour, the hot
// grip filled in the selected colour, a directional grip as a filled triangle beside it. A hot index that is
// not below the view's count is not drawn; palette indexes out of range fall back to the defaults.
class CGripMark final : public IMark
{
public:
    void Draw(CQUORView* view, std::uint32_t flags) override;
};

// The pixel geometry of grips as a view shows them: x to the right, y down, angles counter-clockwise with y up.
// Positions are in the view's 2D world plane; a grip size n is in pixels.

// A direction in the world XY plane (radians about world Z) as an angle of the projection's plane.
double WorldAngleToViewAngle(double worldAngle, const krt::geom::CProjSys& projection);
// k steps along (c, s) from a pixel point.
krt::geom::PNT_2D StepViewPoint(const krt::geom::PNT_2D& pixel, double c, double s, double k) noexcept;
// The directional marker of a grip at integer pixel (x, y): its tip, then the two corners of its base (2n wide, at
// 2n from the grip; the tip 4n further), each coordinate rounded and clamped to the 32-bit range.
std::array<std::array<std::int32_t, 2>, 3> DirGripMarkerTriangle(std::int32_t x, std::int32_t y, double viewAngle,
                                                                 std::uint32_t size) noexcept;
// The world position of the marker's centroid for a grip at the view-plane position p.
krt::geom::PNT_2D GetDirGripMarkerPos(const krt::geom::PNT_2D& p, const krt::geom::CWndVpt& viewport,
                                      std::uint32_t size, double c, double s);
// Whether the cursor (view plane) lies inside the marker of the grip at p; gives cos and sin of the angle.
bool IsInDirGripMarker(const krt::geom::PNT_2D& cursor, const krt::geom::CWndVpt& viewport, const krt::geom::PNT_2D& p,
                       double viewAngle, std::uint32_t size, double& c, double& s);
// Where a grip is shown, for joining the grips dragged together: a point grip at its view-plane position (so that
// grips are joined as the view shows them, not by their world x and y), a directional grip at its marker.
krt::geom::PNT_2D GetGripMarkerPos(const IGrip& grip, const krt::geom::PNT_2D& p, const krt::geom::CWndVpt& viewport,
                                   const krt::geom::CProjSys& projection, std::uint32_t size);
// Two shown positions are one: per coordinate |a - b| <= |b| t + t with t = 1e-12; a coordinate that is not
// finite must match exactly.
bool SameGripMarkerPos(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b) noexcept;

// Finds the grips under a cursor without walking them all: a spatial index over the view-plane positions of a
// view's grips (in the handler's order; x = +infinity for one the view cannot place), rebuilt when they change.
class CGripLocator
{
public:
    void Rebuild(const std::vector<krt::geom::PNT_2D>& positions);
    void Clear();
    std::size_t Size() const noexcept { return m_positions.size(); }
    // The grip nearest the point whose position lies within the half size along x and y, the lowest index among
    // equals.
    std::optional<std::uint32_t> Nearest(const krt::geom::PNT_2D& point, double halfSize) const;
    // Every grip shown at the position (SameGripMarkerPos), ascending.
    std::vector<std::uint32_t> Coinciding(const krt::geom::PNT_2D& position) const;
    // Every grip whose position lies in the box, ascending.
    std::vector<std::uint32_t> Within(const krt::geom::RECT_2D& box) const;

private:
    std::vector<krt::geom::PNT_2D> m_positions;
    krt::geom::CSpatialIndex<std::uint32_t> m_index;
};
