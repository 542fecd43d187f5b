/*
 * Holds the part of a view strategy that does not depend on the kind of view: it forwards window
 * and paint steps to the drawing manager it owns, and saves, compares and restores the view's
 * state. The drawing manager exists from construction, but OnViewSize and OnSetMemento also use
 * the view, so Attach must come before them. Viewport and projection changes work on a copy that
 * is then handed back to the drawing manager.
 */
#include "view/strategy/IQUORViewStrategy.h"

#include "platform/geometry/WndVpt.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/ViewStrategyMementos.h"

IQUORViewStrategy::IQUORViewStrategy(bool directDrawing, std::uint16_t shadeMode)
    : m_shadeMode(shadeMode), m_drawMgr(std::make_unique<CQuorViewDrawMgr>(directDrawing))
{}

// Defined here, where CQuorViewDrawMgr is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
IQUORViewStrategy::~IQUORViewStrategy() = default;

void IQUORViewStrategy::Attach(CQUORView* view)
{
    // Null is accepted and clears both pointers, so m_quor never outlasts the view it was taken
    // from.
    m_view = view;
    m_quor = view ? &view->GetQUOR() : nullptr;
}

bool IQUORViewStrategy::CreateRenderers(krt::GWnd& window)
{
    return m_drawMgr->CreateRenderers(&window);
}

void IQUORViewStrategy::OnViewMove(int x, int y)
{
    // The drawing manager compares the window position with the one it holds, as it does a size.
    m_drawMgr->OnViewSize(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

void IQUORViewStrategy::OnViewSize(std::uint32_t cx, std::uint32_t cy)
{
    // Opened before the size test so that the end call below is matched on both paths, including a
    // zero size.
    m_view->BeginViewTransform(false);
    // A minimised window reports 0 by 0; skipping it keeps the last real viewport.
    if (cx != 0 && cy != 0) {
        krt::geom::CWndVpt viewport = *m_drawMgr->GetWndVpt();
        viewport.SetViewportSize(static_cast<int>(cx), static_cast<int>(cy));
        m_drawMgr->SetWndVpt(viewport);
        m_drawMgr->SetViewportSize(cx, cy);
    }
    m_view->EndViewTransform();
}

void IQUORViewStrategy::BeginPaint(krt::GDC& /*dc*/)
{
    m_drawMgr->BeginPaint(true);
}

void IQUORViewStrategy::Paint(krt::GDC& dc)
{
    m_drawMgr->Paint(dc);
}

void IQUORViewStrategy::ReleaseViewDC()
{
    m_drawMgr->ReleaseViewDC();
}

bool IQUORViewStrategy::UpdateWindowRect(const krt::geom::RECT_2D& window, bool tryKeep)
{
    return m_drawMgr->OnWindowChanged(window, tryKeep, true);
}

void IQUORViewStrategy::ChangeWindowRect(const krt::geom::RECT_2D& window, bool resync)
{
    m_drawMgr->OnWindowChanged(window, false, resync);
}

void IQUORViewStrategy::SetPerspectiveMode(bool perspective)
{
    krt::geom::CProjSys proj = m_drawMgr->GetProjSys();
    proj.SetPerspective(perspective);
    m_drawMgr->ChangeProjSys(proj);
}

void IQUORViewStrategy::SetViewRefSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                                      const krt::geom::VECTOR_3D& yAxis)
{
    krt::geom::CProjSys proj = m_drawMgr->GetProjSys();
    proj.SetRefSys(origin, xAxis, yAxis);
    m_drawMgr->ChangeProjSys(proj);
}

void IQUORViewStrategy::FillMemento(IQUORViewStrategyMemento& memento) const
{
    // The viewport and grid save themselves into nested mementos. HasChanged and OnSetMemento
    // dereference both without a test, so a memento must pass through here before it is used.
    memento.viewport = m_drawMgr->GetWndVpt()->CreateMemento();
    memento.grid = m_grid.CreateMemento();
    memento.shadeMode = m_shadeMode;
    memento.ucsIconOn = m_ucsIconOn;
    memento.ucsIconAtOrigin = m_ucsIconAtOrigin;
}

bool IQUORViewStrategy::HasChanged(const krt::IMemento& memento) const
{
    // The cast is unchecked: the memento must be an IQUORViewStrategyMemento, or of a type derived
    // from it.
    const auto& m = static_cast<const IQUORViewStrategyMemento&>(memento);
    return m_drawMgr->GetWndVpt()->HasChanged(*m.viewport) || m_grid.HasChanged(*m.grid) ||
           m_shadeMode != m.shadeMode || m_ucsIconOn != m.ucsIconOn || m_ucsIconAtOrigin != m.ucsIconAtOrigin;
}

void IQUORViewStrategy::OnSetMemento(const krt::IMemento& memento)
{
    const auto& m = static_cast<const IQUORViewStrategyMemento&>(memento);
    m_view->BeginViewTransform(false);
    krt::geom::CWndVpt viewport = *m_drawMgr->GetWndVpt();
    viewport.SetMemento(*m.viewport);
    m_drawMgr->SetWndVpt(viewport);
    // The grid is restored in place, unlike the viewport, because the strategy holds it directly.
    m_grid.SetMemento(*m.grid);
    m_ucsIconOn = m.ucsIconOn;
    m_ucsIconAtOrigin = m.ucsIconAtOrigin;
    // Through the shade-mode switch, so that the picture follows the restored mode.
    ApplyShadeModeOf(m.shadeMode);
    m_view->EndViewTransform();
}
