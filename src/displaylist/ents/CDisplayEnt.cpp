#include "displaylist/ents/CDisplayEnt.h"

#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/TDrawContext.h"
#include "platform/model/entities/CEnt.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

using namespace displaylist;

namespace {

// No pass read yet: passes are below kInterleavedPasses.
constexpr std::uint16_t kNoPass = 0xFFFF;
static_assert(CDisplayEnt::kInterleavedPasses <= kNoPass);

std::uint16_t PassOf(const qor::CEnt* ent) noexcept
{
    return ent && ent->GetHandle() != 0 ? CDisplayEnt::PassOfHandle(ent->GetHandle()) : kNoPass;
}

} // namespace

CDisplayEnt::CDisplayEnt(qor::CEnt* ent, std::uint32_t word)
    : m_word(word), m_forcedWidth(ent && ent->IsForcedLwVis()), m_pass(PassOf(ent)), m_ent(ent)
{}

std::uint16_t CDisplayEnt::GetPass() noexcept
{
    // An entity made on another thread gets its handle when it joins its drawing, after its display entity may
    // have been built; one without any (outside a document) is drawn in the first pass.
    if (m_pass == kNoPass)
        m_pass = PassOf(m_ent);
    return m_pass == kNoPass ? 0 : m_pass;
}

namespace {

void SetPen(const CDisplayEnt& ent, TDrawContext& ctx, bool highlight)
{
    if (!ctx.rendition)
        return;
    const std::uint32_t word = ent.GetWord();
    const std::uint32_t state = ctx.renderer ? ctx.renderer->GetDrawState() : 0;
    ctx.rendition->SetRGBColor(GetDisplayEntRGB(word), GetDisplayEntLineWeight(word),
                               highlight || IsDisplayEntSelected(word), ent.IsForcedWidth(), state);
}

} // namespace

void CDisplayEnt::Draw(TDrawContext& ctx, bool highlight)
{
    SetPen(*this, ctx, highlight);
    --ctx.countdown;
}

void CDisplayEnt::DrawNested(TDrawContext& ctx, bool highlight)
{
    SetPen(*this, ctx, highlight);
}

bool CDisplayEnt::Intersects(double, const krt::geom::RECT_2D& rect)
{
    return m_region.intersect(rect);
}

bool CDisplayEnt::IsInside(double, const krt::geom::RECT_2D& rect)
{
    return m_region.validRegion() && m_region.inside(rect);
}

void CDisplayEnt::AddToRegion(krt::geom::RECT_2D& rect) const
{
    rect.updateRegion(m_region);
}

void CDisplayEnt::RecalcRegion(CCalcEntBdryVisitor3D::CEntBdryComputer& computer)
{
    m_region.initRegion();
    if (m_ent)
        computer.Compute(m_region, *m_ent);
}

void CDisplayEnt::SetSelected(bool on)
{
    SetDisplayEntSelected(on, &m_word);
}

bool CDisplayEnt::IsSelected() const noexcept
{
    return IsDisplayEntSelected(m_word);
}

bool CDisplayEnt::IsVisible() const noexcept
{
    return IsDisplayEntVisible(m_word);
}

void CDisplayEnt::DrawEntDirectly(TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    // Only the common start: the picture comes from the model entity, not from what is stored here as well.
    CDisplayEnt::Draw(ctx, highlight);
    if (ctx.host)
        ctx.host->DrawEntDirect(m_ent, ctx.visitor, false);
}
