#include "view/strategy/CQUORViewSetterDefPtr.h"

#include "platform/geometry/WndVpt.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/grid/CGrid.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <cmath>

namespace {

constexpr double kZeroSpacing = 1e-12;

double SpacingOrOne(double spacing)
{
    return std::fabs(spacing) <= kZeroSpacing ? 1.0 : spacing;
}

} // namespace

CQUORViewSetterDefPtr::CQUORViewSetterDefPtr(IQUORViewStrategy* strategy, CGrid* grid)
    : m_strategy(strategy), m_view(strategy->GetView()), m_gdiViewport(strategy->GetDrawMgr().GetFamilyWndVpt(false)),
      m_openGLViewport(strategy->GetDrawMgr().GetFamilyWndVpt(true)), m_grid(grid)
{}

void CQUORViewSetterDefPtr::ChangeViewports(const std::function<void(krt::geom::CWndVpt&)>& change)
{
    m_view->BeginViewTransform(true);
    if (m_gdiViewport)
        change(*m_gdiViewport);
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

void CQUORViewSetterDefPtr::SetSnap(bool on, double baseX, double baseY, double spacingX, double spacingY, double angle)
{
    m_view->BeginViewTransform(true);
    m_grid->snapOn = on;
    m_grid->snapBase = {baseX, baseY};
    m_grid->snapSpacingX = SpacingOrOne(spacingX);
    m_grid->snapSpacingY = SpacingOrOne(spacingY);
    m_grid->snapAngle = angle;
    m_view->EndViewTransform();
}

void CQUORViewSetterDefPtr::SetGrid(bool on, double spacingX, double spacingY)
{
    m_view->BeginViewTransform(true);
    m_grid->gridOn = on;
    m_grid->gridSpacingX = on ? SpacingOrOne(spacingX) : spacingX;
    m_grid->gridSpacingY = on ? SpacingOrOne(spacingY) : spacingY;
    m_view->EndViewTransform();
}

void CQUORViewSetterDefPtr::SetGridBySnap()
{
    m_view->BeginViewTransform(true);
    m_grid->gridSpacingX = 0.0;
    m_grid->gridSpacingY = 0.0;
    m_grid->gridOn = true;
    m_view->EndViewTransform();
}
