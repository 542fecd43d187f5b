#pragma once
#include "view/strategy/IQUORViewSetterPtr.h"

#include <functional>

class CGrid;
class CQUORView;
class IQUORViewStrategy;
namespace krt::geom {
class CWndVpt;
}

// The window, zoom, snap and grid changes shared by all views. Each opens an inner view change and applies the
// same viewport operation to the GDI and the OpenGL viewports (GDI first); the window changes then let the
// display lists follow (CQUORView::OnChangeWndVptRectDL).
class CQUORViewSetterDefPtr : public IQUORViewSetterPtr
{
public:
    CQUORViewSetterDefPtr(IQUORViewStrategy* strategy, CGrid* grid);

    void SetWindowBdry(const krt::geom::RECT_2D& window) override;
    void SetWindowCenter(const krt::geom::PNT_2D& centre) override;
    void SetWindow(const krt::geom::PNT_2D& centre, double a, double b) override;
    void SetWindowRatioFactor(double factor) override;
    void ZoomWindow(int x, int y, double factor) override;
    void ZoomWindow(double factor) override;
    // A spacing within 1e-12 of 0 becomes 1.
    void SetSnap(bool on, double baseX, double baseY, double spacingX, double spacingY, double angle) override;
    // With on, a spacing within 1e-12 of 0 becomes 1.
    void SetGrid(bool on, double spacingX, double spacingY) override;
    // Grid spacings 0 (the grid takes the snap spacing), grid on.
    void SetGridBySnap() override;

protected:
    ~CQUORViewSetterDefPtr() override = default;

    // One inner view change applying the same change to the GDI viewport, then to the OpenGL one.
    void ChangeViewports(const std::function<void(krt::geom::CWndVpt&)>& change);
    // One inner view change of the grid; the dots are part of the picture, which is drawn again when they
    // change (the snap switch alone changes no dot).
    void ChangeGrid(const std::function<void(CGrid&)>& change);

    IQUORViewStrategy* m_strategy;
    CQUORView* m_view;
    krt::geom::CWndVpt* m_gdiViewport;
    krt::geom::CWndVpt* m_openGLViewport;
    CGrid* m_grid;
};
