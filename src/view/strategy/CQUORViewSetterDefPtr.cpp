/*
 * Carries out window, zoom, snap and grid changes on a view, each bracketed by a begin and end
 * call on that view. Window and zoom setters hand a lambda to ChangeViewports, while snap and grid
 * setters hand one to ChangeGrid, which also decides whether to redraw. The view, viewports and
 * grid are raw pointers fetched once at construction, so they must stay valid for as long as the
 * setter is used.
 */
#include "view/strategy/CQUORViewSetterDefPtr.h"

#include "platform/geometry/WndVpt.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/grid/CGrid.h"
#include "view/strategy/IQUORViewStrategy.h"

// The strategy must be attached to a view first: GetView() is read here once, and a later Attach
// would not reach m_view.
CQUORViewSetterDefPtr::CQUORViewSetterDefPtr(IQUORViewStrategy* strategy, CGrid* grid)
    : m_strategy(strategy), m_view(strategy->GetView()), m_gdiViewport(strategy->GetDrawMgr().GetFamilyWndVpt(false)),
      m_openGLViewport(strategy->GetDrawMgr().GetFamilyWndVpt(true)), m_grid(grid)
{}

void CQUORViewSetterDefPtr::ChangeViewports(const std::function<void(krt::geom::CWndVpt&)>& change)
{
    m_view->BeginViewTransform(true);
    if (m_gdiViewport)
        change(*m_gdiViewport);
    // Both families may share one viewport. Without the second test a relative change would run
    // twice on it, so a zoom by 2 would end as a zoom by 4.
    if (m_openGLViewport && m_openGLViewport != m_gdiViewport)
        change(*m_openGLViewport);
    m_view->EndViewTransform();
}

void CQUORViewSetterDefPtr::SetWindowBdry(const krt::geom::RECT_2D& window)
{
    ChangeViewports([&](krt::geom::CWndVpt& viewport) { viewport.SetWindowRect(window); });
    m_view->OnChangeWndVptRectDL(false);
}

void CQUORViewSetterDefPtr::SetWindowCenter(const krt::geom::PNT_2D& centre)
{
    ChangeViewports([&](krt::geom::CWndVpt& viewport) { viewport.SetWindowCenter(centre); });
    m_view->OnChangeWndVptRectDL(true);
}

void CQUORViewSetterDefPtr::SetWindow(const krt::geom::PNT_2D& centre, double a, double b)
{
    ChangeViewports([&](krt::geom::CWndVpt& viewport) { viewport.SetWindow(centre, a, b); });
    m_view->OnChangeWndVptRectDL(true);
}

void CQUORViewSetterDefPtr::SetWindowRatioFactor(double factor)
{
    ChangeViewports([&](krt::geom::CWndVpt& viewport) { viewport.SetRatioFactor(factor); });
    m_view->OnChangeWndVptRectDL(true);
}

void CQUORViewSetterDefPtr::ZoomWindow(int x, int y, double factor)
{
    ChangeViewports([&](krt::geom::CWndVpt& viewport) { viewport.ZoomPt(factor, x, y); });
}

void CQUORViewSetterDefPtr::ZoomWindow(double factor)
{
    ChangeViewports([&](krt::geom::CWndVpt& viewport) { viewport.ZoomCenter(factor); });
}

void CQUORViewSetterDefPtr::ChangeGrid(const std::function<void(CGrid&)>& change)
{
    m_view->BeginViewTransform(true);
    // A full copy, because the change edits the grid in place and the old values are needed for
    // the comparison below.
    CGrid before = *m_grid;
    change(*m_grid);
    // Levels the snap switch in the copy, so that turning snap on or off cannot by itself make the
    // two grids differ.
    before.snapOn = m_grid->snapOn;
    // Either state having the grid on is enough: switching it off must redraw to remove the dots.
    // With the grid off before and after, new spacings cause no redraw.
    if ((before.gridOn || m_grid->gridOn) && !(before == *m_grid))
        m_view->RedrawView();
    m_view->EndViewTransform();
}

void CQUORViewSetterDefPtr::SetSnap(bool on, double baseX, double baseY, double spacingX, double spacingY, double angle)
{
    ChangeGrid([&](CGrid& grid) { grid.SetSnap(on, baseX, baseY, spacingX, spacingY, angle); });
}

void CQUORViewSetterDefPtr::SetGrid(bool on, double spacingX, double spacingY)
{
    ChangeGrid([&](CGrid& grid) { grid.SetGrid(on, spacingX, spacingY); });
}

void CQUORViewSetterDefPtr::SetGridBySnap()
{
    ChangeGrid([](CGrid& grid) { grid.SetGridBySnap(); });
}
