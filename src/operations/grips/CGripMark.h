#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/SpatialIndex.h"
#include "view/IMark.h"

#include <cstdint>
#include <optional>
#include <vector>

class CQUORView;

// Draws every grip of a view at the view's grip positions: a square outline in the unselected colour, the hot
// grip filled in the selected colour, a directional grip as a filled triangle beside it. A hot index that is
// not below the view's count is not drawn; palette indexes out of range fall back to the defaults.
class CGripMark final : public IMark
{
public:
    void Draw(CQUORView* view, std::uint32_t flags) override;
};

// Pixel geometry of the grips as a view shows them: x to the right, y down, angles counter-clockwise.
double WorldAngleToViewAngle(const CQUORView& view, const krt::geom::PNT_3D& at, double worldAngle);
krt::geom::PNT_2D StepViewPoint(const krt::geom::PNT_2D& pixel, double angle, double length) noexcept;
void GetDirGripMarkerPos(const krt::geom::PNT_2D& pixel, double viewAngle, std::uint32_t size,
                         krt::geom::PNT_2D (&triangle)[3]) noexcept;
bool IsInDirGripMarker(const krt::geom::PNT_2D& pixel, double viewAngle, std::uint32_t size,
                       const krt::geom::PNT_2D& point) noexcept;
krt::geom::PNT_2D GetGripMarkerPos(const CQUORView& view, std::uint32_t grip);

// Finds the grips under a cursor without walking them all: a spatial index over the view's 2D grip positions,
// rebuilt when the grips change. Grips that coincide as the view shows them are found together.
class CGripLocator
{
public:
    void Rebuild(const std::vector<krt::geom::PNT_2D>& positions);
    void Clear() { m_index.Clear(); }
    // The grip nearest the point within the half size (view-plane units), the lowest index among equals.
    std::optional<std::uint32_t> Nearest(const krt::geom::PNT_2D& point, double halfSize) const;
    // Every grip whose position equals the given one within the tolerance, ascending.
    std::vector<std::uint32_t> Coinciding(const krt::geom::PNT_2D& position, double tolerance) const;

private:
    krt::geom::CSpatialIndex<std::uint32_t> m_index;
};
