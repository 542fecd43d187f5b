#include "displaylist/ents/CDisplayBlockInsert.h"

#include "displaylist/ents/CDisplayBlock.h"
#include "displaylist/util/CRecordedShapes.h"
#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/PixelPoints.h"
#include "displaylist/util/TDrawContext.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

#include <algorithm>
#include <array>

using namespace displaylist;

namespace {

krt::geom::RECT_2D Moved(const krt::geom::RECT_2D& r, double dx, double dy)
{
    if (!r.validRegion())
        return r;
    return {r.xmin + dx, r.ymin + dy, r.xmax + dx, r.ymax + dy};
}

} // namespace

CDisplayBlockInsert::CDisplayBlockInsert(qor::CEnt* ent, std::uint32_t word, krt::Ref<CDisplayBlock> block,
                                         std::vector<TCell> cells, std::vector<std::unique_ptr<CDisplayEnt>> children,
                                         const krt::geom::RECT_2D& region, bool nordOriented)
    : CDisplayEnt(ent, word), m_block(std::move(block)), m_cells(std::move(cells)), m_children(std::move(children)),
      m_nordOriented(nordOriented)
{
    m_region = region;
}

CDisplayBlockInsert::~CDisplayBlockInsert() = default;

bool CDisplayBlockInsert::DrawsBeyondRegion() const
{
    // Without a list of its appearance, the insert is drawn from its block in the model, nested inserts and all.
    if (m_block)
        return m_block->DrawsTexts();
    return GetEnt() != nullptr && InsertLtypesDrawTexts(*GetEnt());
}

void CDisplayBlockInsert::Draw(TDrawContext& ctx, bool highlight)
{
    // An insert on a layer that is off still shows the entities of its block that lie on layers of their own:
    // each of them carries its own visible bit. Only picking leaves the insert out.
    CDisplayEnt::Draw(ctx, highlight);
    qor::CEnt* insert = GetEnt();
    if (!m_block) {
        if (ctx.host)
            ctx.host->DrawEntDirect(insert, ctx.visitor, false);
        return;
    }
    if (DrawWithinPixel(ctx, highlight))
        return;
    const qor::IBlockQuery* query = insert->GetBlockQuery();
    CDisplayListVisitor* visitor = ctx.visitor;
    bool outermost = false;
    if (visitor) {
        outermost = visitor->BeginInsert(insert);
        visitor->PushInsertState(*insert);
    }
    const auto override =
        static_cast<std::uint16_t>(GetEntOverrideColor(visitor ? visitor->GetEntDrawing(*insert) : insert->GetDrawing(),
                                                       visitor ? visitor->GetColorProvider(*insert) : nullptr, insert));
    // Each cell draws the shared list with the pixel origin and the clip rectangle moved to the cell, the
    // cell's placement on the rendition for what the list draws from the model.
    for (std::uint32_t i = 0; i < m_cells.size(); ++i) {
        const TCell& cell = m_cells[i];
        TDrawContext copy = ctx;
        const std::int32_t start = copy.countdown;
        copy.pixelOriginX -= cell.pixel.x;
        copy.pixelOriginY -= cell.pixel.y;
        copy.depthOffset += cell.offset.z;
        copy.clipRect = Moved(ctx.clipRect, -cell.offset.x, -cell.offset.y);
        const bool push = ctx.rendition && query;
        if (push)
            ctx.rendition->PushMatrix(query->GetCellMatrix(i, 1.0));
        m_block->Draw(copy, highlight, override);
        // The attributes are drawn from the model, in their block's coordinates: in every cell, as the block.
        for (const auto& child : m_children)
            child->DrawNested(ctx, highlight);
        if (push)
            ctx.rendition->PopMatrix();
        ctx.countdown -= start - copy.countdown;
    }
    if (visitor) {
        visitor->PopInsertState();
        visitor->EndInsert(outermost);
    }
}

bool CDisplayBlockInsert::DrawWithinPixel(TDrawContext& ctx, bool highlight) const
{
    // Only what the block's own cells draw can be summed up: attribute texts come from the model, and an
    // exact pass or one without lists draws the block otherwise.
    if (!m_children.empty() || m_cells.empty() || ctx.exact || !ctx.lists || !ctx.renderer || !ctx.rendition ||
        !ctx.viewport || !m_region.validRegion())
        return false;
    // Larger than a few pixels it is not worth the look into the block.
    const double pixel = ctx.viewport->GetPixelSize();
    if (!(m_region.width() < 2.0 * pixel && m_region.height() < 2.0 * pixel))
        return false;
    const CRecordedShapes::TSummary* summary = m_block->GetCellSummary();
    if (!summary || !summary->onePen || !(summary->z0 == summary->z1))
        return false;
    if (summary->empty)
        return true; // nothing of the block is visible
    // Every cell of the block, in every array cell, is mapped as the full drawing maps it; the mapping only
    // grows with the cell, so the corners of the block's box bound all of them.
    render::TPixelPoint spot;
    bool first = true;
    for (const TCell& cell : m_cells) {
        TDrawContext copy = ctx;
        copy.pixelOriginX -= cell.pixel.x;
        copy.pixelOriginY -= cell.pixel.y;
        copy.depthOffset += cell.offset.z;
        render::TPixelPoint low;
        render::TPixelPoint high;
        MapPixelPointToView({summary->x0, summary->y0, summary->z0}, copy, low);
        MapPixelPointToView({summary->x1, summary->y1, summary->z0}, copy, high);
        if (low.x != high.x || low.y != high.y)
            return false;
        if (first) {
            spot = low;
            first = false;
        } else if (low.x != spot.x || low.y != spot.y) {
            return false;
        } else {
            // Depth-tested, the nearest of the cells decides whether the pixel is lit and what depth it keeps.
            spot.depth = std::min(spot.depth, low.depth);
        }
    }
    ctx.rendition->SetRGBColor(GetDisplayEntRGB(summary->word), GetDisplayEntLineWeight(summary->word),
                               highlight || IsDisplayEntSelected(summary->word), summary->forcedWidth,
                               ctx.renderer->GetDrawState());
    // An exclusive-or pen would take back every second shape drawn on the pixel: that needs the count.
    if (ctx.rendition->GetPen().xorMode)
        return false;
    const std::array<render::TPixelPoint, 2> shape = {spot, spot};
    if (summary->points)
        ctx.renderer->DrawPoints(*ctx.rendition, std::span(shape.data(), 1));
    if (summary->segments)
        ctx.renderer->DrawPolyline(*ctx.rendition, shape);
    if (summary->lone)
        ctx.renderer->DrawPolyline(*ctx.rendition, std::span(shape.data(), 1));
    return true;
}

void CDisplayBlockInsert::SetSelected(bool on)
{
    CDisplayEnt::SetSelected(on);
    for (const auto& child : m_children)
        child->SetSelected(on);
}

// --- fixed inserts

CDisplayBlockFixedInsert::CDisplayBlockFixedInsert(qor::CEnt* ent, std::uint32_t word,
                                                   const krt::geom::PNT_3D& projectedInsertion, double pixelSize,
                                                   const krt::geom::RECT_2D& region, bool nordOriented)
    : CDisplayBlockInsert(ent, word, {}, {}, {}, {}, nordOriented), m_projectedInsertion(projectedInsertion)
{
    SetRelativeRegion(region, pixelSize);
}

void CDisplayBlockFixedInsert::SetRelativeRegion(const krt::geom::RECT_2D& absolute, double pixelSize)
{
    m_region.initRegion();
    if (!absolute.validRegion() || !(pixelSize > 0.0))
        return;
    m_region = krt::geom::RECT_2D(
        (absolute.xmin - m_projectedInsertion.x) / pixelSize, (absolute.ymin - m_projectedInsertion.y) / pixelSize,
        (absolute.xmax - m_projectedInsertion.x) / pixelSize, (absolute.ymax - m_projectedInsertion.y) / pixelSize);
}

krt::geom::RECT_2D CDisplayBlockFixedInsert::RegionAt(double pixelSize) const
{
    if (!m_region.validRegion())
        return m_region;
    return {m_region.xmin * pixelSize + m_projectedInsertion.x, m_region.ymin * pixelSize + m_projectedInsertion.y,
            m_region.xmax * pixelSize + m_projectedInsertion.x, m_region.ymax * pixelSize + m_projectedInsertion.y};
}

void CDisplayBlockFixedInsert::Draw(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (ctx.host)
        ctx.host->DrawEntDirect(GetEnt(), ctx.visitor, false);
}

bool CDisplayBlockFixedInsert::Intersects(double pixelSize, const krt::geom::RECT_2D& rect)
{
    return RegionAt(pixelSize).intersect(rect);
}

bool CDisplayBlockFixedInsert::IsInside(double pixelSize, const krt::geom::RECT_2D& rect)
{
    const krt::geom::RECT_2D region = RegionAt(pixelSize);
    return region.validRegion() && region.inside(rect);
}

void CDisplayBlockFixedInsert::AddToRegion(krt::geom::RECT_2D& rect) const
{
    rect.updateRegion(m_projectedInsertion);
}

void CDisplayBlockFixedInsert::RecalcRegion(CCalcEntBdryVisitor3D::CEntBdryComputer& computer)
{
    const auto* insert = dynamic_cast<const qor::CEntBlockInsert*>(GetEnt());
    if (!insert)
        return;
    krt::geom::PNT_2D plane;
    if (computer.GetProjSys().ProjectToPlane(insert->GetEcs().ToWorld(insert->GetInsertPnt()), plane))
        m_projectedInsertion = {plane.x, plane.y, 0.0};
    krt::geom::RECT_2D absolute;
    computer.Compute(absolute, *insert);
    const double pixelSize = computer.GetWndVpt() ? computer.GetWndVpt()->GetPixelSize() : 0.0;
    if (pixelSize > 0.0)
        SetRelativeRegion(absolute, pixelSize);
    else // measured without a viewport: the insertion point only
        m_region = absolute.validRegion() ? krt::geom::RECT_2D(0, 0, 0, 0) : krt::geom::RECT_2D();
}

bool CDisplayBlockFixedInsert::Locate(TDrawContext& ctx, const krt::geom::RECT_2D& rect)
{
    const auto* insert = dynamic_cast<const qor::CEntBlockInsert*>(GetEnt());
    if (!insert || !ctx.rendition)
        return false;
    krt::geom::PNT_3D projected;
    if (!ctx.rendition->ProjectPoint3D(insert->GetEcs().ToWorld(insert->GetInsertPnt()), projected))
        return false;
    m_projectedInsertion = projected;
    return rect.inside(projected);
}
