/*
 * Draws, hit-tests and selects several display entities as one by passing calls on to the
 * children. Intersects leaves a hit bit per child and the rectangle tested, which a later Draw
 * with that same clip rectangle uses to skip children. The region is the union of the children's,
 * taken once in the constructor, so theirs must be computed beforehand.
 */
#include "displaylist/ents/CDisplayEntSet.h"

#include "displaylist/util/TDrawContext.h"

CDisplayEntSet::CDisplayEntSet(qor::CEnt* ent, std::uint32_t word, std::vector<std::unique_ptr<CDisplayEnt>> children)
    : CDisplayEnt(ent, word), m_children(std::move(children)), m_hit(m_children.size(), false)
{
    for (const auto& child : m_children)
        child->AddToRegion(m_region);
}

void CDisplayEntSet::Draw(displaylist::TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    // The hit bits serve the culled draw whose Intersects set them; a draw without culling (a block's list, an
    // exact pass) or after a pick with another rectangle draws every child.
    const bool useHits = m_culled && m_hitRect == ctx.clipRect;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!useHits || m_hit[i])
            m_children[i]->Draw(ctx, highlight);
}

void CDisplayEntSet::DrawNested(displaylist::TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    for (const auto& child : m_children)
        child->DrawNested(ctx, highlight);
}

bool CDisplayEntSet::Intersects(double pixelSize, const krt::geom::RECT_2D& rect)
{
    bool any = false;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // No early exit after a hit: Draw needs a current bit for every child.
        const bool hit = m_children[i]->Intersects(pixelSize, rect);
        m_hit[i] = hit;
        any = any || hit;
    }
    m_culled = true;
    m_hitRect = rect;
    return any;
}

void CDisplayEntSet::SetSelected(bool on)
{
    CDisplayEnt::SetSelected(on);
    // A child sets its pen from its own word, so the set's selected bit alone would not show.
    for (const auto& child : m_children)
        child->SetSelected(on);
}

bool CDisplayEntSet::DrawsFromModel() const
{
    for (const auto& child : m_children)
        if (child->DrawsFromModel())
            return true;
    return false;
}
