/*
 * Turns simple shapes, texts, images, clouds and triangulations into pixels, by one of two routes.
 * Points, lines, polylines and polygons keep window cells, which MapCells converts to the current
 * view for the renderer; the others hand their model entity to the draw host. A typical Draw
 * checks visibility, calls the base Draw to set the pen and count the entity, and only then
 * outputs, so the order matters. The UpdateRegion methods work the other way, taking cells or
 * world points back to the view plane for culling and picking.
 */
#include "displaylist/ents/LeafDisplayEnts.h"

#include "displaylist/util/CRecordedShapes.h"
#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/PixelPoints.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace displaylist;

namespace {

// Cells are pixels of the local-origin window while regions are in view-plane units, so the cell
// is converted back before it can widen the region.
void GrowByCell(krt::geom::RECT_2D& region, const CLocalOriginStack& window, const TPixelPoint& p)
{
    krt::geom::PNT_2D world;
    PixelToWorldPoint(window, p, world);
    region.updateRegion(world);
}

void GrowByProjected(krt::geom::RECT_2D& region, const render::C3DRndProjector& projector,
                     const krt::geom::PNT_3D& world)
{
    krt::geom::PNT_3D projected;
    // A point that cannot be projected adds nothing, so the region covers only the points that
    // can.
    if (projector.ProjectPoint3D(world, projected))
        region.updateRegion(projected);
}

void GrowByBox(krt::geom::RECT_2D& region, const render::C3DRndProjector& projector, const krt::geom::RECT_3D& box)
{
    // Bits 0, 1 and 2 of the counter choose max or min for x, y and z: corner 5 (binary 101) is
    // xmax, ymin, zmax. All eight are needed because in a turned view any of them may be the
    // outermost.
    for (int corner = 0; corner < 8; ++corner)
        GrowByProjected(region, projector,
                        {(corner & 1) ? box.xmax : box.xmin, (corner & 2) ? box.ymax : box.ymin,
                         (corner & 4) ? box.zmax : box.zmin});
}

// The stored cells mapped to window pixels in the pass's scratch buffer; with closed, the first again at the
// end. Without a buffer in the context a local one serves.
std::span<const TPixelPoint> MapCells(const TDrawContext& ctx, std::span<const TPixelPoint> cells, bool closed,
                                      std::vector<TPixelPoint>& fallback)
{
    // The extra place is reserved only when there is a first cell to repeat: four closed cells
    // give n = 5, none give 0, and out[0] is then not read below.
    const std::uint32_t n = static_cast<std::uint32_t>(cells.size()) + (closed && !cells.empty() ? 1u : 0u);
    TPixelPoint* out = nullptr;
    if (ctx.points) {
        out = ReservePointBuffer(*ctx.points, n);
    } else {
        fallback.resize(n);
        out = fallback.data();
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        MapPixelPointToView(cells[i], ctx, out[i]);
    if (n > cells.size())
        out[cells.size()] = out[0];
    // The span owns nothing: it points into the context's buffer or into fallback, so the caller
    // must keep fallback alive until the renderer has finished with it.
    return {out, n};
}

bool CanDraw(const TDrawContext& ctx)
{
    return ctx.renderer && ctx.rendition;
}

} // namespace

// --- point

CDisplayEntPoint::CDisplayEntPoint(qor::CEnt* ent, std::uint32_t word, const render::TPixelPoint& point)
    : CDisplayEnt(ent, word), m_point(point)
{}

void CDisplayEntPoint::UpdateRegion(render::C3DRndProjector&, const CLocalOriginStack& window)
{
    GrowByCell(m_region, window, m_point);
}

void CDisplayEntPoint::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    // Comes before the CanDraw test, so the entity is counted down even when there is nothing to
    // draw on.
    CDisplayEnt::Draw(ctx, highlight);
    if (!CanDraw(ctx))
        return;
    std::vector<TPixelPoint> fallback;
    ctx.renderer->DrawPoints(*ctx.rendition, MapCells(ctx, {&m_point, 1}, false, fallback));
}

bool CDisplayEntPoint::CopyCells(CRecordedShapes& out) const
{
    if (IsVisible())
        out.AddPoint(m_point, GetWord(), IsForcedWidth());
    // True for an invisible entity as well: Draw would show nothing, so an empty copy is complete.
    // False would mean that the shape cannot be copied from cells.
    return true;
}

// --- line

CDisplayEntLine::CDisplayEntLine(qor::CEnt* ent, std::uint32_t word, const render::TPixelPoint& start,
                                 const render::TPixelPoint& end)
    : CDisplayEnt(ent, word), m_start(start), m_end(end)
{}

void CDisplayEntLine::UpdateRegion(render::C3DRndProjector&, const CLocalOriginStack& window)
{
    GrowByCell(m_region, window, m_start);
    GrowByCell(m_region, window, m_end);
}

void CDisplayEntLine::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (!CanDraw(ctx))
        return;
    const TPixelPoint cells[2] = {m_start, m_end};
    std::vector<TPixelPoint> fallback;
    ctx.renderer->DrawPolyline(*ctx.rendition, MapCells(ctx, cells, false, fallback));
}

bool CDisplayEntLine::CopyCells(CRecordedShapes& out) const
{
    const TPixelPoint cells[2] = {m_start, m_end};
    if (IsVisible())
        out.AddPolyline(cells, false, GetWord(), IsForcedWidth());
    return true;
}

CDisplayEntLineComplex::CDisplayEntLineComplex(qor::CEnt* ent, std::uint32_t word, const render::TPixelPoint& start,
                                               const render::TPixelPoint& end, const krt::geom::LINE_3D& world)
    : CDisplayEntLine(ent, word, start, end), m_world(world)
{}

bool CDisplayEntLineComplex::DrawsBeyondRegion() const
{
    // Asks the entity's linetype at each call, so the answer follows the model; without an entity
    // it is false.
    return GetEnt() && displaylist::EntLtypeDrawsTexts(*GetEnt());
}

// Unlike the plain line, this neither calls the base Draw nor uses the stored cells, which still
// give the region through the inherited UpdateRegion.
void CDisplayEntLineComplex::Draw(TDrawContext& ctx, bool highlight)
{
    // The linetype drawer sets the pen and walks the world line; no count of its own.
    if (IsVisible() && ctx.host)
        ctx.host->DrawComplexLineEnt(GetEnt(), ctx.visitor, highlight);
}

// --- text

CDisplayEntText::CDisplayEntText(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners)
    : CDisplayEnt(ent, word)
{
    const auto* text = dynamic_cast<const qor::CEntTextBase*>(ent);
    // An empty text gets no region, so it cannot enlarge a view's extents or be picked. An entity
    // that is not a text counts as not empty and keeps its corners.
    const bool empty = text ? text->GetText().GetText().IsEmpty() : false;
    if (!empty)
        for (const krt::geom::PNT_3D& corner : corners)
            m_region.updateRegion(corner);
    // Upright means that each corner lies on an x and a y limit of the region. Corners (0,0),
    // (4,0), (4,2), (0,2) pass; turned by 45 degrees, the lowest corner lies between xmin and xmax
    // and fails. Exact comparison works because the limits come from these same corners.
    m_upright = std::all_of(corners.begin(), corners.end(), [this](const krt::geom::PNT_3D& corner) {
        return (corner.x == m_region.xmin || corner.x == m_region.xmax) &&
               (corner.y == m_region.ymin || corner.y == m_region.ymax);
    });
}

void CDisplayEntText::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    // The pen must be set first, since the box drawn by DrawBelowPixel uses it too.
    CDisplayEnt::Draw(ctx, highlight);
    if (DrawBelowPixel(ctx))
        return;
    if (ctx.host)
        ctx.host->DrawEntDirect(GetEnt(), ctx.visitor, false);
}

bool CDisplayEntText::DrawBelowPixel(TDrawContext& ctx) const
{
    // A text smaller than a pixel is drawn as its box, like any text too small to read, without reaching for
    // its font and its model entity: when its region lies in one pixel, that pixel is the box; when the text
    // stands upright, its region is its box.
    if (!CanDraw(ctx) || !ctx.viewport || !m_region.validRegion())
        return false;
    const krt::geom::CWndVpt& viewport = *ctx.viewport;
    const double pixel = viewport.GetPixelSize();
    // Both sides must be under a pixel: with a pixel size of 0.5, a region of 0.3 by 0.2 goes on
    // and one of 0.6 by 0.2 is drawn as a full text. Written as a negation, the test also turns
    // away a NaN size.
    if (!(m_region.width() < pixel && m_region.height() < pixel))
        return false;
    // The region is stored without the context's offset, so it is added before converting to
    // pixels.
    const int x0 = viewport.GetViewXInt(m_region.xmin + ctx.worldOffset.x);
    const int x1 = viewport.GetViewXInt(m_region.xmax + ctx.worldOffset.x);
    const int y0 = viewport.GetViewYInt(m_region.ymin + ctx.worldOffset.y);
    const int y1 = viewport.GetViewYInt(m_region.ymax + ctx.worldOffset.y);
    // Even a region smaller than a pixel can straddle a boundary, say x0 = 10 and x1 = 11. For a
    // slanted text the region is then larger than its box, so the full drawing takes over.
    if (!m_upright && (x0 != x1 || y0 != y1))
        return false;
    // The first corner is repeated to close the outline; when the region lies in one pixel, all
    // five points coincide.
    const std::array<TPixelPoint, 5> box = {
        {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}, {x0, y0, 0.0}}};
    ctx.renderer->DrawPolyline(*ctx.rendition, box);
    return true;
}

// Inside a block the pen is set without counting, there is no shortcut for tiny texts, and the
// host is called through its text-only entry.
void CDisplayEntText::DrawNested(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::DrawNested(ctx, highlight);
    if (ctx.host)
        ctx.host->DrawTextEntDirect(GetEnt(), ctx.visitor);
}

// --- polyline and polygons

CDisplayEntPolyline::CDisplayEntPolyline(qor::CEnt* ent, std::uint32_t word, std::vector<render::TPixelPoint> points,
                                         bool closed)
    : CDisplayEnt(ent, word), m_points(std::move(points)), m_closed(closed)
{}

void CDisplayEntPolyline::UpdateRegion(render::C3DRndProjector&, const CLocalOriginStack& window)
{
    // The segment that closes a polyline needs no extra step, as it joins two points already
    // covered. The region only grows here; it is not reset first.
    for (const TPixelPoint& p : m_points)
        GrowByCell(m_region, window, p);
}

void CDisplayEntPolyline::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (!CanDraw(ctx) || m_points.empty())
        return;
    std::vector<TPixelPoint> fallback;
    ctx.renderer->DrawPolyline(*ctx.rendition, MapCells(ctx, m_points, m_closed, fallback));
}

bool CDisplayEntPolyline::CopyCells(CRecordedShapes& out) const
{
    if (IsVisible())
        out.AddPolyline(m_points, m_closed, GetWord(), IsForcedWidth());
    return true;
}

CDisplayEntPolygon::CDisplayEntPolygon(qor::CEnt* ent, std::uint32_t word, std::vector<render::TPixelPoint> points)
    : CDisplayEntPolyline(ent, word, std::move(points), false)
{}

void CDisplayEntPolygon::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    // Fewer than three points enclose no area, so nothing is filled, though the entity has already
    // been counted.
    if (!CanDraw(ctx) || m_points.size() < 3)
        return;
    std::vector<TPixelPoint> fallback;
    ctx.renderer->DrawFilledPolygon(*ctx.rendition, MapCells(ctx, m_points, false, fallback));
}

CDisplayEntPolygonImg::CDisplayEntPolygonImg(qor::CEnt* ent, std::uint32_t word,
                                             std::vector<render::TPixelPoint> points, std::uint64_t fillImage,
                                             std::uint32_t fillValue, double anchorX, double anchorY)
    : CDisplayEntPolygon(ent, word, std::move(points)), m_fillImage(fillImage), m_fillValue(fillValue),
      m_anchorX(anchorX), m_anchorY(anchorY)
{}

void CDisplayEntPolygonImg::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (!CanDraw(ctx) || m_points.size() < 3)
        return;
    // The anchor as a window pixel (y down): where a fill pattern starts.
    QPoint anchor;
    // Without a viewport the anchor stays at pixel (0, 0). The casts cut off the fraction, so 12.7
    // becomes 12.
    if (ctx.viewport) {
        anchor = QPoint(static_cast<int>(ctx.viewport->GetViewX(m_anchorX)),
                        static_cast<int>(ctx.viewport->GetViewY(m_anchorY)));
    }
    std::vector<TPixelPoint> fallback;
    ctx.renderer->DrawFilledPolygon(*ctx.rendition, MapCells(ctx, m_points, false, fallback), nullptr, anchor);
}

// --- images, clouds, triangulations: drawn from their model entity

void CDisplayEntImage::UpdateRegion(render::C3DRndProjector& projector, const CLocalOriginStack&)
{
    const auto* image = dynamic_cast<const qor::CEntImage*>(GetEnt());
    if (!image)
        return;
    // All four corners are projected one by one, because an image turned in space does not project
    // to an upright rectangle.
    krt::geom::PNT_3D corners[4];
    qor::GetImageWorldBdry(*image, corners);
    for (const krt::geom::PNT_3D& corner : corners)
        GrowByProjected(m_region, projector, corner);
}

void CDisplayEntImage::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (ctx.host)
        ctx.host->DrawImageInView(GetEnt(), false);
}

void CDisplayEntPntCld::UpdateRegion(render::C3DRndProjector& projector, const CLocalOriginStack&)
{
    const auto* cloud = dynamic_cast<const qor::CEntPntCld*>(GetEnt());
    // Reset before the cloud is checked, so an entity without a cloud ends with an empty region
    // instead of keeping an earlier one.
    m_region.initRegion();
    if (cloud && cloud->GetPntCld())
        GrowByBox(m_region, projector, cloud->GetPntCld()->GetBdry());
}

void CDisplayEntPntCld::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (ctx.host)
        ctx.host->DrawPntCld(GetEnt(), ctx.renderer);
}

namespace {

// Null for an entity of another type or for none; the callers test for it before reading
// triangles.
const qor::CTris* TrianglesOf(const qor::CEnt* ent)
{
    const auto* tris = dynamic_cast<const qor::CEntTris*>(ent);
    return tris ? &tris->GetTris() : nullptr;
}

} // namespace

CDisplayTris::CDisplayTris(qor::CEnt* ent, std::uint32_t background, std::uint32_t word)
    : CDisplayEnt(ent, word), m_background(background)
{}

void CDisplayTris::UpdateRegion(render::C3DRndProjector& projector, const CLocalOriginStack&)
{
    const qor::CTris* tris = TrianglesOf(GetEnt());
    // Returns before the reset below, so a triangulation without triangles keeps whatever region
    // it had. Intersects and IsInside therefore check the triangle count themselves.
    if (!tris || tris->GetNoTriangles() == 0)
        return;
    krt::geom::RECT_3D box;
    // The box is gathered in world space and only its eight corners are projected, which spares
    // projecting each vertex. The region may be larger than the visible triangles.
    for (std::uint32_t i = 0; i < tris->GetNoVertices(); ++i)
        box.updateRegion(tris->GetVertex(i));
    m_region.initRegion();
    GrowByBox(m_region, projector, box);
}

void CDisplayTris::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (ctx.host)
        ctx.host->DrawTris(GetEnt(), ctx.renderer);
}

bool CDisplayTris::Intersects(double pixelSize, const krt::geom::RECT_2D& rect)
{
    const qor::CTris* tris = TrianglesOf(GetEnt());
    // The triangle count is read from the model at each test, so an emptied triangulation is not
    // hit through a region left from before. Past that, the hit is on the region and not on single
    // triangles.
    return tris && tris->GetNoTriangles() > 0 && CDisplayEnt::Intersects(pixelSize, rect);
}

bool CDisplayTris::IsInside(double pixelSize, const krt::geom::RECT_2D& rect)
{
    const qor::CTris* tris = TrianglesOf(GetEnt());
    return tris && tris->GetNoTriangles() > 0 && CDisplayEnt::IsInside(pixelSize, rect);
}
