/*
 * Walks display entities, filters them by lock state and strategy, and hit-tests them by double
 * dispatch: Accept calls the visit for the entity's kind, which leaves its result in the shared
 * distance and code members. Pick reports hits to the strategy, while FindInWindow returns at the
 * first match and relies on the iterator's position to resume. Pick sets the aperture itself;
 * FindInWindow does not, so a crossing search needs SetAperture called beforehand.
 */
#include "select/pick/IEntPicker.h"

#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/render/IRendition.h"
#include "select/pick/IEntPickerStrategy.h"
#include "select/pick/PickerView.h"
#include "view/CQUORView.h"

#include <algorithm>
#include <cmath>

IEntPicker::IEntPicker(const CQUORView* view, IEntPickerStrategy* strategy, qor::enumSelectLayersLockedStatus mode)
    : m_view(view), m_strategy(strategy), m_projector(view ? view->GetProjector() : nullptr),
      m_lockTest(LockTestOf(mode))
{}

void IEntPicker::SetAperture(const krt::geom::PNT_2D& point, double dx, double dy)
{
    const double p = PixelSizeOf(m_view);
    // With 0.5 units per pixel, a dx of 3 becomes a half width of 4. Without a view the pixel size
    // is 0 and nothing is added.
    const double hx = dx + 2 * p;
    const double hy = dy + 2 * p;
    const double x = point.x;
    const double y = point.y;
    m_pickPoint = point;
    m_aperture = krt::geom::RECT_2D(x - hx, y - hy, x + hx, y + hy);
    m_top = {{x - hx, y + hy}, {x + hx, y + hy}};
    m_bottom = {{x - hx, y - hy}, {x + hx, y - hy}};
    m_left = {{x - hx, y - hy}, {x - hx, y + hy}};
    m_right = {{x + hx, y - hy}, {x + hx, y + hy}};
    // The inner radius is that of the largest circle within the aperture, the outer reaches its
    // corners: half sizes 3 and 4 give 3 and 5.
    if (hx == hy) {
        m_innerRadius = hx;
        m_outerRadius = hx * 1.414213562;
    } else {
        m_innerRadius = std::min(hx, hy);
        m_outerRadius = std::sqrt(hx * hx + hy * hy);
    }
}

bool IEntPicker::PassesLockTest(const qor::CEnt& ent) const
{
    // An entity without a layer fails, one without a drawing skips the drawing test. Layer flags
    // of 4 pass for locked layers only and for all layers, but fail the default mode, whose mask
    // 0x85 keeps the 4 where 0 is wanted.
    const qor::CLayer* layer = ent.GetLayer();
    if (!layer || (layer->GetFlags() & m_lockTest.layerMask) != m_lockTest.layerWanted)
        return false;
    const qor::CDrawing* drawing = ent.GetDrawing();
    return !drawing || (drawing->GetFlags() & m_lockTest.drawingMask) == 1;
}

void IEntPicker::Pick(IDisplayEntIterator* iterator, const krt::geom::PNT_2D& point, double dx, double dy)
{
    SetAperture(point, dx, dy);
    if (!iterator || !m_strategy)
        return;
    const double p = PixelSizeOf(m_view);
    m_inserts.Clear();
    while (CDisplayEnt* display = iterator->Next()) {
        if (!display->Intersects(p, m_aperture))
            continue;
        const qor::CEnt* ent = display->GetEnt();
        if (!ent || !PassesLockTest(*ent) || !m_strategy->AcceptEnt(m_inserts, ent))
            continue;
        // Each entity starts from the identity and a miss, so no result of the previous one
        // carries over.
        m_toWorld = krt::geom::Matrix44::Identity();
        SetMiss();
        ent->Accept(*this);
        // The parts of inserts, hatches and dimensions were reported by VisitComplexEnt itself.
        if (kMiss > m_distance && !ent->GetBlockQuery())
            m_strategy->OnEntHit(m_inserts, m_toWorld, ent, m_code, m_distance);
    }
}

qor::CEnt* IEntPicker::FindInWindow(IDisplayEntIterator* iterator, const krt::geom::RECT_2D& window, bool crossing)
{
    if (!iterator || !m_strategy)
        return nullptr;
    const double p = PixelSizeOf(m_view);
    m_inserts.Clear();
    while (CDisplayEnt* display = iterator->Next()) {
        qor::CEnt* ent = display->GetEnt();
        if (!ent || !PassesLockTest(*ent) || !m_strategy->AcceptEnt(m_inserts, ent))
            continue;
        // Lying wholly inside is enough in both modes, so no hit test is run for it.
        if (display->IsInside(p, window))
            return ent;
        if (!crossing)
            continue;
        m_toWorld = krt::geom::Matrix44::Identity();
        SetMiss();
        ent->Accept(*this);
        // Unlike in Pick, entities made of a block are not left out: the distance their visit
        // leaves decides, and the whole entity is returned. The strict comparison also rejects a
        // NaN distance.
        if (kMiss > m_distance)
            return ent;
    }
    return nullptr;
}

// Attribute definitions and attributes are texts; the kinds made of a block are tested by their parts.
void IEntPicker::visit(const qor::CEntAttdef& ent)
{
    VisitText(ent);
}
void IEntPicker::visit(const qor::CEntAttrib& ent)
{
    VisitText(ent);
}
void IEntPicker::visit(const qor::CEntInsert& ent)
{
    VisitComplexEnt(ent);
}
void IEntPicker::visit(const qor::CEntFixedInsert& ent)
{
    VisitComplexEnt(ent);
}
void IEntPicker::visit(const qor::CEntHatch& ent)
{
    VisitComplexEnt(ent);
}
void IEntPicker::visit(const qor::CEntDimensionLinear& ent)
{
    VisitComplexEnt(ent);
}
void IEntPicker::visit(const qor::CEntDimensionAligned& ent)
{
    VisitComplexEnt(ent);
}
void IEntPicker::visit(const qor::CEntDimensionAngular3Pt& ent)
{
    VisitComplexEnt(ent);
}
