// Conversions between view-plane points and the integer cells of the local-origin window that display
// entities store, and the growable scratch buffer of pixel points a drawing pass shares.
#pragma once

#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/util/TDrawContext.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <memory>

namespace render {
class C3DRndProjector;
}

namespace displaylist {

using render::TPixelPoint;

// The cell of a view-plane point (rounded half up, then toward zero), its depth kept.
void WorldToPixelPoint(const CLocalOriginStack& window, const krt::geom::PNT_3D& p, TPixelPoint& out);
// The view-plane point of a cell.
void PixelToWorldPoint(const CLocalOriginStack& window, const TPixelPoint& p, krt::geom::PNT_2D& out);
// A cell moved back by a view-plane vector (its depth forward by v.z).
void OffsetPixelPoint(const CLocalOriginStack& window, const TPixelPoint& p, const double v[3], TPixelPoint& out);
// Projects a world point into a cell; false when the projection fails or falls outside the window.
bool ProjectPointToPixel(const krt::geom::PNT_3D& p, const CLocalOriginStack& window,
                         const render::C3DRndProjector& projector, TPixelPoint& out);
// A stored cell as a window pixel of the drawing pass (y down).
void MapPixelPointToView(const TPixelPoint& p, const TDrawContext& ctx, TPixelPoint& out);
// Clips the segment a-b to the rectangle; false when nothing of it lies inside.
bool ClipPixelLine(const krt::geom::RECT_2D& rect, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                   krt::geom::PNT_3D& outA, krt::geom::PNT_3D& outB);

// Scratch room for pixel points, grown to twice the need when too small (its contents are then not kept).
class CPixelPointBuffer
{
public:
    static constexpr std::uint32_t kInitialCapacity = 64;

    CPixelPointBuffer();
    std::uint32_t GetCapacity() const { return m_capacity; }
    TPixelPoint* GetPoints() const { return m_points.get(); }
    void Release();

private:
    friend TPixelPoint* ReservePointBuffer(CPixelPointBuffer& buffer, std::uint32_t n);

    std::uint32_t m_capacity = 0;
    std::unique_ptr<TPixelPoint[]> m_points;
};

// Room for n points: the current array when it is large enough, else a new zeroed one of 2n.
TPixelPoint* ReservePointBuffer(CPixelPointBuffer& buffer, std::uint32_t n);

} // namespace displaylist
