// Drawing again only the part of the picture that a change alters: a selection, or entities edited that the
// display lists follow one by one. The part is cleared and every entity that reaches into it is drawn again in
// display order, clipped to it, so that it comes out as a whole draw would draw it.
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/TDrawContext.h"
#include "platform/kit/Parallel.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/gl/CVertexData.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/drawmgr/ChangeDecision.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest line-width code: no pen of an entity is wider than it draws.
constexpr std::uint32_t kWidestLineWidthCode = 23;
// Beyond its pen, what an entity may light outside its region: the smoothed edges of TrueType glyphs.
constexpr int kEdgePixels = 3;
// A part larger than this share of the view costs about what the whole picture costs: it is drawn whole.
constexpr double kLargestPartShare = 0.5;
// The regions of many entities are looked up in ranges of this many, on up to this many threads.
constexpr std::size_t kRegionsGrain = 16384;
constexpr unsigned kRegionsThreads = 8;

bool IsFixedInsert(const qor::CEnt& ent)
{
    return ent.IsEntFixed() && ent.GetType() == qor::EntType::FixedInsert;
}

// Grows the region by those of the entities' display entities (an entity without one adds nothing); false when
// one of them has no region computed, was drawn beyond it (the texts of a complex linetype, which stand off its
// path however far the linetype puts them; before a change, the entity may no longer have that linetype, but the
// picture kept shows its texts) or, when they are refused, is a fixed insert. The pointers are only keys
// unless fixed inserts are refused. Nothing but the lists is read, so a large number is measured range by range
// on several threads; a union comes out the same in any order.
bool GrowByShownRegions(const CDisplayListManager& lists, const std::vector<const qor::CEnt*>& ents, bool refuseFixed,
                        krt::geom::RECT_2D& region)
{
    struct TRange
    {
        bool ok = true;
        krt::geom::RECT_2D region;
    };
    std::vector<TRange> ranges(krt::RangeCount(ents.size(), kRegionsGrain));
    krt::ForRanges(ents.size(), kRegionsGrain, krt::UsableThreads(kRegionsThreads),
                   [&](std::size_t range, std::size_t begin, std::size_t end) {
                       TRange& out = ranges[range];
                       for (std::size_t i = begin; i < end; ++i) {
                           if (refuseFixed && IsFixedInsert(*ents[i])) {
                               out.ok = false;
                               return;
                           }
                           if (const CDisplayEnt* shown = lists.FindDisplayEnt(ents[i])) {
                               if (!shown->GetRegion().validRegion() || shown->IsDrawnBeyondRegion()) {
                                   out.ok = false;
                                   return;
                               }
                               out.region.updateRegion(shown->GetRegion());
                           }
                       }
                   });
    for (const TRange& range : ranges) {
        if (!range.ok)
            return false;
        region.updateRegion(range.region);
    }
    return true;
}

// How far outside its region an entity may light pixels, at the line-width scale of the screen.
int ReachPixels(const render::IRendition& rendition)
{
    const double mm = render::LineWidthHundredths(kWidestLineWidthCode) / 100.0 *
                      static_cast<double>(CSystemVars::GetInstance().GetScaleLw()) / 100.0;
    const double widest = std::clamp(std::ceil(mm * rendition.GetDotsPerMm()), 1.0, 1e4);
    return static_cast<int>(widest) + kEdgePixels;
}

} // namespace

bool CQuorViewDrawMgr::KeepsPicture() const
{
    return m_view != nullptr && m_masterView == nullptr && m_rendition != nullptr && m_renderer != nullptr &&
           !UsesOpenGL() && !m_direct && m_picturePrepared && m_pictureKept && !m_dirty && m_resumeDrawing == -1;
}

void CQuorViewDrawMgr::RepaintOverPicture()
{
    if (m_view == nullptr)
        return;
    if (!KeepsPicture()) {
        m_view->RedrawView();
        return;
    }
    // The paint presents the picture kept and draws the marks over it again.
    m_view->BeginViewTransform(false);
    m_view->EndViewTransform();
}

bool CQuorViewDrawMgr::PlanPartRedraw(const qor::CQuorSourceEvent& event, const view::TChangeDecision& decision)
{
    // Lists that follow a large change redraw the view whether or not it had painted since its last change (a
    // paint over the picture kept may be waiting, for a mark taken off): the picture kept decides, below.
    const bool followed = decision.regenerate && decision.listsFollow;
    if (!(decision.redraw || followed) || decision.backgroundChanged || decision.recolourSelection ||
        decision.relight || (decision.regenerate && !decision.listsFollow))
        return false;
    // Only a raster view drawing wireframe from its own display lists keeps a picture that a part can be drawn
    // into exactly as the whole draw would draw it.
    if (!m_lists || m_renderer == nullptr || m_renderer->IsFlat() || IsNordOriented() || !IsComputationEnabled() ||
        !m_useDisplayLists || m_exactDrawing)
        return false;
    // The picture kept must be complete and true but for this change (and parts waiting for a paint).
    if (!KeepsPicture() || !m_lists->IsValid() || m_lists->IsLocked())
        return false;
    if (event.IsAnyVarChanged() || event.IsEverythingChanged() || event.IsRegenerateAll() ||
        !event.GetChangedDrawings().empty() || event.IsDrawingOrderChanged())
        return false;
    // Lists that have followed the change already no longer tell where its entities lay before it.
    if (m_lists->GetNoChangesHeard() != m_listChangesAtBegin)
        return false;

    std::unique_ptr<TPartRedraw> part = m_part ? std::move(m_part) : std::make_unique<TPartRedraw>();
    // A fixed insert's region is measured about its insertion point in pixels, not where it is drawn; an
    // insert whose region is not computed yet is drawn wherever it lies.
    // Entities edited count before and after the change: one walk takes both.
    const auto before = [&](const qor::CEntCollection& ents, bool andAfter = false) {
        std::vector<const qor::CEnt*> order;
        order.reserve(ents.GetNoEnts());
        qor::CEntCollection::Walk walk(ents);
        while (const qor::CEnt* ent = walk.GetNext())
            order.push_back(ent);
        if (!GrowByShownRegions(*m_lists, order, true, part->before))
            return false;
        if (andAfter)
            part->after.insert(part->after.end(), order.begin(), order.end());
        return true;
    };
    const auto after = [&](const qor::CEntCollection& ents) {
        qor::CEntCollection::Walk walk(ents);
        while (const qor::CEnt* ent = walk.GetNext()) {
            if (IsFixedInsert(*ent))
                return false;
            part->after.push_back(ent);
        }
        return true;
    };
    // A selection of the very entities an earlier change of this part left behind it (an edit that clears its
    // selection when it ends) adds nothing: their regions are measured when the part is resolved, and are the
    // same now. Told in the same order, they are known without looking each one up.
    const auto afterAlready = [&](const qor::CEntCollection& ents) {
        const std::size_t count = ents.GetNoEnts();
        if (count == 0 || count > part->after.size())
            return false;
        qor::CEntCollection::Walk walk(ents);
        for (std::size_t i = part->after.size() - count; i < part->after.size(); ++i)
            if (walk.GetNext() != part->after[i])
                return false;
        return true;
    };
    const auto selection = [&](const qor::CEntCollection& ents) { return afterAlready(ents) || before(ents); };
    if (!before(event.GetRemovedEnts()) || !selection(event.GetSelectedEnts()) ||
        !selection(event.GetDeselectedEnts()) || !after(event.GetAddedEnts()) || !before(event.GetModifiedEnts(), true))
        return false;
    m_part = std::move(part);
    return true;
}

CQuorViewDrawMgr::PartDraw CQuorViewDrawMgr::BeginPartDraw(displaylist::TDrawContext& ctx)
{
    TPartRedraw& part = *m_part;
    const bool firstSlice = m_resumeDrawing == -1;
    if (!part.resolved) {
        // Lists rebuilt since the change (a block definition changed with it) hold other display entities; a
        // list grown long enough to be drawn in interleaved passes, or become too short for them, stacks its
        // entities otherwise than the picture kept did everywhere.
        bool whole =
            !m_lists->IsValid() ||
            std::any_of(m_lists->GetLists().begin(), m_lists->GetLists().end(), [](const TDisplayListPair& pair) {
                return pair.drawing != nullptr && pair.drawing->IsVisible() &&
                       pair.list->IsInterleaved() != pair.list->WasDrawnInterleaved();
            });
        krt::geom::RECT_2D region = part.before;
        // The pointers are keys only: an entity gone since has no display entity.
        if (!whole)
            whole = !GrowByShownRegions(*m_lists, part.after, false, region);
        part.after.clear();
        const krt::geom::CWndVpt& viewport = *m_rendition->GetWndVpt();
        int width = 0;
        int height = 0;
        viewport.GetViewportSize(width, height);
        double sx = 0.0;
        double sy = 0.0;
        viewport.GetScaleFactors(sx, sy);
        if (!whole && !(sx > 0.0 && sy > 0.0 && width > 0 && height > 0))
            whole = true;
        if (!whole) {
            const krt::geom::RECT_2D shown = region.intersection(ctx.clipRect);
            if (!shown.validRegion())
                return PartDraw::Nothing;
            const int reach = ReachPixels(*m_rendition);
            const auto pixel = [](double v, int last) {
                return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(last)));
            };
            part.pixels = {pixel(std::floor(viewport.GetViewX(shown.xmin)) - reach, width - 1),
                           pixel(std::floor(viewport.GetViewY(shown.ymax)) - reach, height - 1),
                           pixel(std::ceil(viewport.GetViewX(shown.xmax)) + reach, width - 1),
                           pixel(std::ceil(viewport.GetViewY(shown.ymin)) + reach, height - 1)};
            const double area = static_cast<double>(part.pixels.right - part.pixels.left + 1) *
                                static_cast<double>(part.pixels.bottom - part.pixels.top + 1);
            whole = area > kLargestPartShare * static_cast<double>(width) * static_cast<double>(height);
            // Every entity whose pen may reach into the pixels: the pixels back in the view plane, grown by the
            // reach, within the window as a whole draw culls.
            const krt::geom::RECT_2D& window = viewport.GetWindowRect();
            krt::geom::RECT_2D cull(window.xmin + (part.pixels.left - reach - 1) / sx,
                                    window.ymax - (part.pixels.bottom + 1 + reach + 1) / sy,
                                    window.xmin + (part.pixels.right + 1 + reach + 1) / sx,
                                    window.ymax - (part.pixels.top - reach - 1) / sy);
            part.cull = cull.intersection(ctx.clipRect);
        }
        if (whole) {
            // As the paint of a changed picture clears it.
            m_part.reset();
            m_renderer->Clear(*m_rendition, {});
            if (FamilyDirectRenderer() != nullptr)
                FamilyDirectRenderer()->Clear(*m_rendition, {});
            m_renderer->SetSceneDepth(GetSceneDepth());
            return PartDraw::Whole;
        }
        part.resolved = true;
    }
    m_renderer->BeginPass(*m_rendition, part.pixels);
    if (m_lastClipRect.validRegion())
        m_renderer->AddClipRegion(*m_rendition, m_lastClipRect, true);
    if (firstSlice)
        m_renderer->Clear(*m_rendition, part.pixels);
    ctx.wholeClipRect = ctx.clipRect;
    ctx.clipRect = part.cull;
    return PartDraw::Part;
}

void CQuorViewDrawMgr::EndPartDraw()
{
    m_renderer->BeginPass(*m_rendition, {});
    if (m_lastClipRect.validRegion())
        m_renderer->AddClipRegion(*m_rendition, m_lastClipRect, true);
}

void CQuorViewDrawMgr::NoteListsFollowed()
{
    if (render::CVertexData* data = m_lists->GetVertexData())
        data->SetNeedsFullDraw(true);
    if (m_view != nullptr)
        m_view->GetEventNotify().DoResetSlaveView(m_view);
}
