/*
 * Turns view-plane points into integer cells of a window and cells into pixels of a drawing pass,
 * and hands out scratch room for pixel points. Every conversion to an integer goes through
 * TruncateToCell after adding 0.5, so points far outside saturate instead of overflowing.
 */
#include "displaylist/util/PixelPoints.h"

#include "platform/render/C3DRndProjector.h"
#include "platform/render/Clipping.h"

#include <limits>
#include <new>

namespace displaylist {

namespace {

// Truncation toward zero, kept inside the i32 range for points far outside the window.
std::int32_t TruncateToCell(double v)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // The negated test also sends a NaN to the lowest cell; casting a NaN or an out-of-range
    // double to an integer is undefined.
    if (!(v > lo))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

} // namespace

void WorldToPixelPoint(const CLocalOriginStack& window, const krt::geom::PNT_3D& p, TPixelPoint& out)
{
    double cw = 0.0, ch = 0.0;
    window.GetCellSize(cw, ch);
    const krt::geom::PNT_2D& o = window.GetOrigin();
    // With origin 100 and cell width 0.5, x = 103.2 gives 6.4 + 0.5, so cell 6, which
    // PixelToWorldPoint brings back as 103.0.
    out.x = TruncateToCell((p.x - o.x) / cw + 0.5);
    out.y = TruncateToCell((p.y - o.y) / ch + 0.5);
    out.depth = p.z;
}

void PixelToWorldPoint(const CLocalOriginStack& window, const TPixelPoint& p, krt::geom::PNT_2D& out)
{
    double cw = 0.0, ch = 0.0;
    window.GetCellSize(cw, ch);
    const krt::geom::PNT_2D& o = window.GetOrigin();
    out.x = p.x * cw + o.x;
    out.y = p.y * ch + o.y;
}

void OffsetPixelPoint(const CLocalOriginStack& window, const TPixelPoint& p, const double v[3], TPixelPoint& out)
{
    double cw = 0.0, ch = 0.0;
    window.GetCellSize(cw, ch);
    out.x = TruncateToCell(p.x - v[0] / cw + 0.5);
    out.y = TruncateToCell(p.y - v[1] / ch + 0.5);
    out.depth = p.depth + v[2];
}

bool ProjectPointToPixel(const krt::geom::PNT_3D& p, const CLocalOriginStack& window,
                         const render::C3DRndProjector& projector, TPixelPoint& out)
{
    krt::geom::PNT_3D projected;
    // On false, out is left as it was.
    if (!projector.ProjectPoint3D(p, projected) || !window.GetWindow().inside(projected.xy()))
        return false;
    WorldToPixelPoint(window, projected, out);
    return true;
}

void MapPixelPointToView(const TPixelPoint& p, const TDrawContext& ctx, TPixelPoint& out)
{
    out.x = TruncateToCell((p.x - ctx.pixelOriginX) / ctx.scaleX + 0.5);
    // Pixels count downwards, so the cell is subtracted from the origin: origin 1000, scale 4 and
    // cell 990 give 2.5 + 0.5, pixel 3.
    out.y = TruncateToCell((ctx.pixelOriginY - p.y) / ctx.scaleY + 0.5);
    out.depth = ctx.depthOffset + p.depth;
}

bool ClipPixelLine(const krt::geom::RECT_2D& rect, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                   krt::geom::PNT_3D& outA, krt::geom::PNT_3D& outB)
{
    return render::DoClipLine2D(rect, a, b, render::ComputeClipCode(rect, a.x, a.y),
                                render::ComputeClipCode(rect, b.x, b.y), outA, outB);
}

CPixelPointBuffer::CPixelPointBuffer()
    : m_capacity(kInitialCapacity), m_points(std::make_unique<TPixelPoint[]>(kInitialCapacity))
{}

void CPixelPointBuffer::Release()
{
    m_points.reset();
    m_capacity = 0;
}

TPixelPoint* ReservePointBuffer(CPixelPointBuffer& buffer, std::uint32_t n)
{
    if (n <= buffer.m_capacity && buffer.m_points)
        return buffer.m_points.get();
    // The old array is freed before the new one is asked for, so pointers from earlier calls end
    // here, and a failure leaves capacity 0 and a null answer. A need of 100 makes room for 200,
    // which a later need of 150 reuses.
    buffer.m_points.reset();
    buffer.m_capacity = 0;
    const std::uint64_t wanted = 2ull * n;
    if (wanted > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    buffer.m_points.reset(new (std::nothrow) TPixelPoint[wanted]());
    if (buffer.m_points)
        buffer.m_capacity = static_cast<std::uint32_t>(wanted);
    return buffer.m_points.get();
}

} // namespace displaylist
