/*
 * Keeps polylines and points as small records that index one shared array of cells. The Add
 * methods and Append fill both arrays in step, and Draw and Summarise walk the records and read
 * each one's run of cells. A record stays valid because cells are added at the end and none are
 * removed.
 */
#include "displaylist/util/CRecordedShapes.h"

#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/PixelPoints.h"
#include "displaylist/util/TDrawContext.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

#include <algorithm>

namespace displaylist {

void CRecordedShapes::AddPoint(const render::TPixelPoint& cell, std::uint32_t word, bool forcedWidth)
{
    // The start index is the cell count before the push, so the record has to be written ahead of
    // its cell.
    m_shapes.push_back({static_cast<std::uint32_t>(m_cells.size()), 1, word, forcedWidth, false, true});
    m_cells.push_back(cell);
}

void CRecordedShapes::AddPolyline(std::span<const render::TPixelPoint> cells, bool closed, std::uint32_t word,
                                  bool forcedWidth)
{
    // An empty polyline leaves no record, so each stored shape has at least one cell; Summarise
    // and Draw rely on that.
    if (cells.empty())
        return;
    m_shapes.push_back({static_cast<std::uint32_t>(m_cells.size()), static_cast<std::uint32_t>(cells.size()), word,
                        forcedWidth, closed, false});
    m_cells.insert(m_cells.end(), cells.begin(), cells.end());
}

void CRecordedShapes::Append(const CRecordedShapes& other)
{
    // Taken before the other's cells go in: with 5 cells held here, a shape that started at 2 in
    // the other starts at 7.
    const auto offset = static_cast<std::uint32_t>(m_cells.size());
    m_shapes.reserve(m_shapes.size() + other.m_shapes.size());
    for (TShape shape : other.m_shapes) {
        shape.first += offset;
        m_shapes.push_back(shape);
    }
    m_cells.insert(m_cells.end(), other.m_cells.begin(), other.m_cells.end());
}

CRecordedShapes::TSummary CRecordedShapes::Summarise() const
{
    TSummary summary;
    for (const TShape& shape : m_shapes) {
        // The flag stays true until the first cell is read below, so the first shape supplies the
        // pen that later ones are compared with.
        if (summary.empty) {
            summary.word = shape.word;
            summary.forcedWidth = shape.forcedWidth;
        } else if (shape.word != summary.word || shape.forcedWidth != summary.forcedWidth) {
            summary.onePen = false;
        }
        // The point flag is tested first, as a point also has a count of 1 and would otherwise be
        // taken for a lone cell.
        if (shape.point)
            summary.points = true;
        else if (shape.count > 1)
            summary.segments = true;
        else
            summary.lone = true;
        for (std::uint32_t i = 0; i < shape.count; ++i) {
            const render::TPixelPoint& cell = m_cells[shape.first + i];
            if (summary.empty) {
                summary.x0 = summary.x1 = cell.x;
                summary.y0 = summary.y1 = cell.y;
                summary.z0 = summary.z1 = cell.depth;
                summary.empty = false;
                continue;
            }
            summary.x0 = std::min(summary.x0, cell.x);
            summary.x1 = std::max(summary.x1, cell.x);
            summary.y0 = std::min(summary.y0, cell.y);
            summary.y1 = std::max(summary.y1, cell.y);
            summary.z0 = std::min(summary.z0, cell.depth);
            summary.z1 = std::max(summary.z1, cell.depth);
        }
    }
    return summary;
}

void CRecordedShapes::Draw(const TDrawContext& ctx) const
{
    if (!ctx.renderer || !ctx.rendition)
        return;
    // One buffer serves all the shapes, so its storage is reused from one to the next.
    std::vector<render::TPixelPoint> pixels;
    for (const TShape& shape : m_shapes) {
        // The pen as the display entity sets it.
        ctx.rendition->SetRGBColor(GetDisplayEntRGB(shape.word), GetDisplayEntLineWeight(shape.word),
                                   IsDisplayEntSelected(shape.word), shape.forcedWidth, ctx.renderer->GetDrawState());
        // A closed shape of 3 cells needs 4 pixels, the last a copy of the first; resizing also
        // drops what a longer shape left behind.
        pixels.resize(shape.count + (shape.closed ? 1u : 0u));
        for (std::uint32_t i = 0; i < shape.count; ++i)
            MapPixelPointToView(m_cells[shape.first + i], ctx, pixels[i]);
        if (shape.closed)
            pixels.back() = pixels.front();
        if (shape.point)
            ctx.renderer->DrawPoints(*ctx.rendition, pixels);
        else
            ctx.renderer->DrawPolyline(*ctx.rendition, pixels);
    }
}

} // namespace displaylist
