// View size, window changes, the local-origin window, resynchronisation, north orientation and the separation of
// shared display lists.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "displaylist/draw/CFlatDisplayEntDrawer.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <cmath>

namespace {
// A window centre nearer the origin than this needs no resynchronisation.
constexpr double kCentredTolerance = 1e-12;
} // namespace

// A repeated size is ignored. When either side differs, InvalidateAll runs and the new size is
// kept for the next comparison.
void CQuorViewDrawMgr::OnViewSize(std::uint32_t x, std::uint32_t y)
{
    if (x == m_lastSizeX && y == m_lastSizeY)
        return;
    InvalidateAll();
    m_lastSizeX = x;
    m_lastSizeY = y;
}

void CQuorViewDrawMgr::SetViewportSize(std::uint32_t width, std::uint32_t height)
{
    if (width == m_viewportWidth && height == m_viewportHeight)
        return;
    const render::TPixelRect rect{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    if (m_rendition != nullptr) {
        // The family's direct renderer takes the rectangle in every drawing mode if there is one;
        // the chain below it then picks the renderers of the mode in use.
        if (render::IRenderer* direct = FamilyDirectRenderer())
            direct->SetViewportRect(*m_rendition, rect);
        if (m_direct) {
            if (FamilyRenderer() != nullptr)
                FamilyRenderer()->SetViewportRect(*m_rendition, rect);
            if (FamilyFlatRenderer() != nullptr)
                FamilyFlatRenderer()->SetViewportRect(*m_rendition, rect);
        } else if (UsesOpenGL()) {
            m_openGLRenderer->SetViewportRect(*m_rendition, rect);
            m_openGLFlatRenderer->SetViewportRect(*m_rendition, rect);
        } else if (m_renderer != nullptr) {
            m_renderer->SetViewportRect(*m_rendition, rect);
        }
        // CheckLocalOriginWindow derives the size of a pixel from the rendition's viewport, so a
        // new size calls for a new check even when the world window has not moved.
        RecentreLocalOrigin(m_rendition->GetWndVpt()->GetWindowRect());
    }
    m_dirty = true;
    ResetDrawState();
    m_viewportWidth = width;
    m_viewportHeight = height;
}

// The null test matters: without it an unset target would equal an unset drawer, and a view with
// neither would count as drawing without lists.
bool CQuorViewDrawMgr::DrawsWithoutLists() const
{
    return m_visitorTarget != nullptr && (m_visitorTarget == m_drawer || m_visitorTarget == FamilyDirectDrawer());
}

// Returns false only when the keeping check runs and reports no change; the list-free path and the
// recentring path both return true. With tryKeep the local-origin window is tested without
// permission to reset it, unless the mode demands recentring.
bool CQuorViewDrawMgr::OnWindowChanged(const krt::geom::RECT_2D& window, bool tryKeep, bool resync)
{
    bool always = false;
    if (m_localOriginMode == LocalOriginMode::KeepWhilePossible)
        always = CSystemVars::GetInstance().GetEnableMouseWheel();
    else if (m_localOriginMode == LocalOriginMode::RecentreAlways)
        always = true;

    if (!UsesOpenGL() && DrawsWithoutLists()) {
        m_dirty = true;
        ResetDrawState();
        if (resync)
            ResyncIfMoved(m_resyncEnabled, window);
        return true;
    }
    bool result = true;
    if (tryKeep && !always) {
        bool reset = false;
        result = CheckLocalOriginWindow(window, false, reset);
        if (result && IsNordOriented())
            FitNordWindow();
    } else {
        RecentreLocalOrigin(window);
        if (IsNordOriented())
            FitNordWindow();
    }
    if (resync)
        ResyncIfMoved(m_resyncEnabled, window);
    return result;
}

// Tests the window against the local-origin window. The result tells whether the check found a
// change, while reset tells whether the local-origin window has to be replaced;
// RecentreLocalOrigin acts on reset alone. A viewport under two pixels either way, or a missing
// record, gives false for both.
bool CQuorViewDrawMgr::CheckLocalOriginWindow(const krt::geom::RECT_2D& window, bool allowReset, bool& reset)
{
    int w = 0;
    int h = 0;
    if (m_rendition != nullptr)
        m_rendition->GetWndVpt()->GetViewportSize(w, h);
    if (w < 2 || h < 2 || m_localOrigin == nullptr) {
        reset = false;
        return false;
    }
    // Dividing by w - 1 puts the window's edges on the centres of the outer pixels, and the half
    // pixel added below covers those pixels fully. A window from 0 to 100 on 101 pixels gives px =
    // 1 and a tested range of -0.5 to 100.5. The size test above keeps the divisor from being
    // zero.
    const double px = window.width() / (w - 1);
    const double py = window.height() / (h - 1);
    krt::geom::RECT_2D tested = window;
    tested.xmin -= px / 2;
    tested.xmax += px / 2;
    tested.ymin -= py / 2;
    tested.ymax += py / 2;

    const bool slave = m_masterView != nullptr;
    // A slave never reaches UpdateLocalOriginWindow: it is marked dirty either way and only
    // reports whether the window lies outside. A north-oriented view without a master goes on to
    // the update when the window is still inside.
    if (slave || (allowReset && IsNordOriented())) {
        if (m_localOrigin->IsOutsideLocalOriginWindow(tested, px, py)) {
            m_dirty = true;
            ResetDrawState();
            reset = true;
            return true;
        }
        if (slave) {
            m_dirty = true;
            ResetDrawState();
            reset = false;
            return false;
        }
    }
    const bool result = m_localOrigin->UpdateLocalOriginWindow(tested, px, py, allowReset, reset);
    // The flag is only ever raised here, so a view that was dirty before resets its draw state
    // even if this update changed nothing.
    m_dirty = m_dirty || result;
    if (m_dirty) {
        ResetDrawState();
        if (!reset)
            InvalidateSlaveViews();
    }
    return result;
}

void CQuorViewDrawMgr::RecentreLocalOrigin(const krt::geom::RECT_2D& window)
{
    if (m_localOrigin == nullptr)
        return;
    // The check runs on a copy, so that nothing changes unless the window is really reset.
    displaylist::CLocalOriginStack* const own = m_localOrigin;
    displaylist::CLocalOriginStack working = *own;
    // m_localOrigin points at a local variable from here on, so each way out must leave it on a
    // lasting record: the early return relies on UnshareDisplayList having moved it, the others
    // restore it.
    m_localOrigin = &working;
    bool reset = false;
    CheckLocalOriginWindow(window, true, reset);
    if (reset && !UsesOpenGL()) {
        InvalidateAll();
        const CDisplayListManager* before = m_lists.get();
        // UnshareDisplayList copies the record that m_localOrigin points to, which is the working
        // copy now, so newly made lists start with the reset window.
        UnshareDisplayList();
        if (m_masterView != nullptr) {
            CQuorViewDrawMgr* master = m_masterView->GetViewDrawMgr();
            if (m_exactDrawing && master != nullptr)
                master->UnshareDisplayList();
        } else {
            m_lists->Invalidate();
        }
        // Lists of its own carry the working copy in their record already.
        if (m_lists.get() != before)
            return;
    }
    m_localOrigin = own;
    if (reset)
        *own = working;
    // An OpenGL view draws from its vertex buffers, which count from their own origin, but picks from its lists:
    // lists made for the old local-origin window are built again at the next pick (or raster draw).
    if (reset && UsesOpenGL() && m_masterView == nullptr && m_lists) {
        m_lists->Invalidate();
        m_regionsStale = true;
    }
}

void CQuorViewDrawMgr::RefreshLocalOrigin()
{
    if (m_rendition == nullptr || m_localOrigin == nullptr)
        return;
    const krt::geom::RECT_2D window = m_rendition->GetWndVpt()->GetWindowRect();
    // A slave whose lists have other users is only checked against the record as it stands;
    // SetUnset is kept for the remaining cases.
    if (m_masterView != nullptr && m_lists->GetNoUsers() > 1) {
        RecentreLocalOrigin(window);
        return;
    }
    if (!DrawsWithoutLists())
        m_localOrigin->SetUnset();
    RecentreLocalOrigin(window);
}

// For a view without OpenGL only force has an effect on the local origin, and moveGrips is not
// looked at. Both paths clear m_recentreAtResync, so a request to recentre is served at most once.
void CQuorViewDrawMgr::ResyncWndVpt(bool moveGrips, bool force)
{
    if (!m_resyncEnabled || m_rendition == nullptr)
        return;
    if (!UsesOpenGL()) {
        // A GDI view keeps its world origin: the cells of the local-origin window already stay small.
        if (force)
            RefreshLocalOrigin();
        m_recentreAtResync = false;
        return;
    }
    const krt::geom::PNT_2D centre = m_rendition->GetWndVpt()->GetWindowRect().center();
    m_regionsStale = true;
    // Unsharing comes before SetLocalOrigin, so that a view without a master which shared its
    // lists sets the origin on its new ones and leaves the old lists alone.
    UnshareDisplayList();
    // The OpenGL rendition keeps its projection plane (the vertex buffers count from their own origin), so the
    // grips, which are kept on that plane, stay where they are; only the local origin comes to the window.
    if (moveGrips && m_masterView == nullptr && m_view != nullptr && !DrawsWithoutLists())
        RefreshLocalOrigin();
    if (m_recentreAtResync)
        m_lists->SetLocalOrigin(centre);
    m_recentreAtResync = false;
}

// A window from -50 to 50 on both axes has its centre at the origin and is left alone; one from 0
// to 100 has it at 50 and is resynchronised. Force is not passed on, so a GDI view keeps its local
// origin here.
void CQuorViewDrawMgr::ResyncIfMoved(bool enabled, const krt::geom::RECT_2D& window)
{
    const krt::geom::PNT_2D centre = window.center();
    if (enabled && (std::abs(centre.x) > kCentredTolerance || std::abs(centre.y) > kCentredTolerance))
        ResyncWndVpt(true, false);
}

// Computes the upright rectangle that encloses the turned window. All four corners are needed,
// since any of them can be the extreme one: a square of side 100 turned by 45 degrees needs a side
// of about 141.4.
void CQuorViewDrawMgr::FitNordWindow()
{
    if (!IsNordOriented() || m_rendition == nullptr)
        return;
    const krt::geom::RECT_2D& w = m_rendition->GetWndVpt()->GetWindowRect();
    const krt::geom::CProjSys& sys = m_lists->GetProjector()->GetProjSys();
    const bool worldAxes =
        sys.GetXAxis() == krt::geom::VECTOR_3D{1.0, 0.0, 0.0} && sys.GetYAxis() == krt::geom::VECTOR_3D{0.0, 1.0, 0.0};
    krt::geom::RECT_2D north;
    for (const krt::geom::PNT_2D& corner :
         {krt::geom::PNT_2D{w.xmin, w.ymin}, {w.xmax, w.ymin}, {w.xmax, w.ymax}, {w.xmin, w.ymax}}) {
        krt::geom::PNT_3D p = sys.ToWorld({corner.x, corner.y, 0.0});
        // With unturned axes the result stays relative to the projection's origin. For an origin
        // at x = 1000 and a window from 0 to 10, the corners come out at 1000 to 1010 and return
        // to 0 to 10.
        if (worldAxes) {
            p.x -= sys.GetOrigin().x;
            p.y -= sys.GetOrigin().y;
        }
        north.updateRegion(p);
    }
    m_nordWindow = north;
}

void CQuorViewDrawMgr::SetViewNordOriented(bool on)
{
    // A call that changes nothing is ignored: a second "on" would overwrite the saved view, an "off" without an
    // "on" would install a default projection and viewport.
    if (on == m_nordOriented || m_rendition == nullptr)
        return;
    m_useDisplayLists = true;
    m_exactDrawing = UsesOpenGL() || on;
    if (on) {
        // Projection and viewport are saved before SetNordOriented reaches the lists, and on the
        // way back they are restored before it, so the saved pair is the one from before the
        // switch.
        m_savedProjSys = m_lists->GetProjector()->GetProjSys();
        m_savedViewport = *m_rendition->GetWndVpt();
    } else {
        m_lists->GetProjector()->SetProjSys(m_savedProjSys);
        ForEachRendition([&](render::IRendition& r) { r.SetWndVpt(m_savedViewport); });
        // A slave leaves the viewport of the lists alone and restores only its renditions.
        if (m_masterView == nullptr)
            m_lists->GetWndVpt() = m_savedViewport;
    }
    m_lists->SetNordOriented(on);
    m_nordOriented = on;
    // FitNordWindow returns at once while the view is not north oriented, so it has to follow the
    // flag.
    if (on)
        FitNordWindow();
}

// Returns whether the lists were shared on entry, not whether the view now has its own. A view
// without a master gets new lists set up like the old ones; a slave stays on the shared lists and
// switches to exact drawing instead.
bool CQuorViewDrawMgr::UnshareDisplayList()
{
    if (!m_lists)
        return false;
    std::vector<CQuorViewDrawMgr*> slaves;
    const bool shared = FindSharingViews(m_lists.get(), slaves);
    if (shared && m_masterView == nullptr) {
        render::IRendition* rendition = FamilyRendition();
        const krt::geom::CWndVpt viewport = *rendition->GetWndVpt();
        render::C3DRndProjector* oldProjector = rendition->GetProjector();
        const double pixelSize = viewport.GetPixelSize();
        const bool flat = m_drawer != nullptr && m_drawer == FamilyFlatDrawer();
        // Taken by value, because m_localOrigin is pointed at the new lists' record before this
        // one is written into it.
        const displaylist::CLocalOriginStack record = *m_localOrigin;

        m_lists->RemoveUser();
        const krt::Ref<CDisplayListManager> keepOld = m_lists; // the projector is copied below
        m_lists = krt::Ref<CDisplayListManager>::Adopt(new CDisplayListManager(
            GetDocument(), m_view != nullptr && m_view->IsOpenGLEnabled() && !m_view->HasOnlyGDI(), pixelSize,
            flat ? 1 : 0));
        m_lists->AddUser();
        InitTextVectInfos();
        // The direct visitors were set up with a projector too, so they are initialised again with
        // that of the new lists.
        for (const auto& visitor : m_directVisitors)
            if (visitor)
                visitor->Init(m_lists->GetProjector(), false, false, visitor->GetTarget(), m_indexColours);
        m_lists->GetWndVpt() = viewport;
        m_lists->GetProjector()->Set(*oldProjector);
        m_lights = m_lists->GetLightsManager();
        m_localOrigin = m_lists->GetLocalOriginStack();
        *m_localOrigin = record;
        // The renditions must leave the old projector before keepOld goes out of scope at the end
        // of this branch, as that may release the old lists.
        ForEachRendition([&](render::IRendition& r) { r.SetProjection(m_lists->GetProjector()); });
        PointViewProjector();
        RepointDrawers();
    } else if (shared) {
        // Done once per slave, since m_exactDrawing is set inside. If the window equals the
        // extents exactly, the lists are not used; otherwise the inside test decides.
        if (!m_exactDrawing) {
            PreparePicture();
            krt::geom::RECT_2D extents;
            GetExtentBdry(extents);
            const krt::geom::RECT_2D current = m_rendition->GetWndVpt()->GetWindowRect();
            const krt::geom::RECT_2D lists = m_lists->GetWndVpt().GetWindowRect();
            const bool equal = current.xmin == extents.xmin && current.xmax == extents.xmax &&
                               current.ymin == extents.ymin && current.ymax == extents.ymax;
            m_useDisplayLists = equal ? false : lists.inside(current);
            m_exactDrawing = true;
            // With the drawer as visitor target, DrawsWithoutLists becomes true for this view.
            m_visitorTarget = m_drawer;
        }
        return true;
    }
    if (!slaves.empty()) {
        // While RecentreLocalOrigin runs, m_localOrigin is its working copy. The lists must
        // receive that record before the slaves are bound to them, or the slaves would meet the
        // old window.
        if (!shared && m_localOrigin != m_lists->GetLocalOriginStack()) {
            *m_lists->GetLocalOriginStack() = *m_localOrigin;
            m_localOrigin = m_lists->GetLocalOriginStack();
        }
        for (CQuorViewDrawMgr* slave : slaves)
            slave->RebindSlave(m_lists.get());
        // The notice goes out once, after the last slave has been rebound.
        if (m_view != nullptr)
            m_view->GetEventNotify().DoResetSlaveView(m_view);
    }
    return shared;
}
