// The cells of display entities copied out of their lists, drawn again and again with the pixel origin moved:
// the selection dragged across a view is drawn from one compact copy, without reaching into the lists or the
// model at every move.
#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace displaylist {

struct TDrawContext;

class CRecordedShapes
{
public:
    // What the shapes light once every cell of theirs falls in one pixel: whether they share one pen, which
    // kinds of shape there are (each kind lights that pixel or not whatever its cells), and the box and depths
    // of their cells.
    struct TSummary
    {
        bool empty = true;
        bool onePen = true;
        std::uint32_t word = 0;
        bool forcedWidth = false;
        bool points = false;   // drawn as points
        bool segments = false; // polylines of two cells or more
        bool lone = false;     // polylines of a single cell
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        double z0 = 0.0, z1 = 0.0;
    };

    void AddPoint(const render::TPixelPoint& cell, std::uint32_t word, bool forcedWidth);
    void AddPolyline(std::span<const render::TPixelPoint> cells, bool closed, std::uint32_t word, bool forcedWidth);
    // The other's shapes after these, in their order.
    void Append(const CRecordedShapes& other);
    // Every shape with the pen its display entity sets, its cells mapped through the context.
    void Draw(const TDrawContext& ctx) const;
    bool IsEmpty() const noexcept { return m_shapes.empty(); }
    TSummary Summarise() const;

private:
    struct TShape
    {
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t word;
        bool forcedWidth;
        bool closed;
        bool point;
    };
    std::vector<TShape> m_shapes;
    std::vector<render::TPixelPoint> m_cells;
};

} // namespace displaylist
