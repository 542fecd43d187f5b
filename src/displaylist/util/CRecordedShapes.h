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
    void AddPoint(const render::TPixelPoint& cell, std::uint32_t word, bool forcedWidth);
    void AddPolyline(std::span<const render::TPixelPoint> cells, bool closed, std::uint32_t word, bool forcedWidth);
    // Every shape with the pen its display entity sets, its cells mapped through the context.
    void Draw(const TDrawContext& ctx) const;
    bool IsEmpty() const noexcept { return m_shapes.empty(); }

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
