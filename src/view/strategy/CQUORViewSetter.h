#pragma once
#include "platform/kit/Ref.h"
#include "view/strategy/IQUORViewSetterPtr.h"

class CQUORView;

// The scope of one view change: it asks the view's strategy for its setter, opens the change (saving the
// previous view when store is true and it is the outermost) and closes it when it ends, also when an exception
// passes. The operations forward to the strategy's setter.
class CQUORViewSetter
{
public:
    CQUORViewSetter(CQUORView* view, bool store);
    ~CQUORViewSetter();
    CQUORViewSetter(const CQUORViewSetter&) = delete;
    CQUORViewSetter& operator=(const CQUORViewSetter&) = delete;

    void PresetView(std::uint32_t preset) { m_setter->PresetView(preset); }
    void ResyncWndVpt() { m_setter->ResyncWndVpt(); }
    void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                    const krt::geom::VECTOR_3D& yAxis, bool perspective, double targetDistance, double frontPlane,
                    double backPlane)
    {
        m_setter->SetViewSys(origin, xAxis, yAxis, perspective, targetDistance, frontPlane, backPlane);
    }
    void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                    const krt::geom::VECTOR_3D& yAxis)
    {
        m_setter->SetViewSys(origin, xAxis, yAxis);
    }
    void SetParallel() { m_setter->SetParallel(); }
    void SetPerspective(double targetDistance, double frontPlane, double backPlane)
    {
        m_setter->SetPerspective(targetDistance, frontPlane, backPlane);
    }
    void SetWindowBdry(const krt::geom::RECT_2D& window) { m_setter->SetWindowBdry(window); }
    void SetWindowCenter(const krt::geom::PNT_2D& centre) { m_setter->SetWindowCenter(centre); }
    void SetWindow(const krt::geom::PNT_2D& centre, double a, double b) { m_setter->SetWindow(centre, a, b); }
    void SetWindowRatioFactor(double factor) { m_setter->SetWindowRatioFactor(factor); }
    void ZoomWindow(int x, int y, double factor) { m_setter->ZoomWindow(x, y, factor); }
    void ZoomWindow(double factor) { m_setter->ZoomWindow(factor); }
    void SetSnap(bool on, double baseX, double baseY, double spacingX, double spacingY, double angle)
    {
        m_setter->SetSnap(on, baseX, baseY, spacingX, spacingY, angle);
    }
    void SetGrid(bool on, double spacingX, double spacingY) { m_setter->SetGrid(on, spacingX, spacingY); }
    void SetGridBySnap() { m_setter->SetGridBySnap(); }
    void SetViewShadeMode(std::uint16_t mode) { m_setter->SetViewShadeMode(mode); }
    void SetUcsIconOn(bool on) { m_setter->SetUcsIconOn(on); }
    void SetUcsIconAtOrigin(bool atOrigin) { m_setter->SetUcsIconAtOrigin(atOrigin); }

private:
    CQUORView* m_view;
    krt::Ref<IQUORViewSetterPtr> m_setter;
};

// A view change without a setter (the zoom and pan operations): Begin on construction, End on destruction.
class CViewSysSection
{
public:
    CViewSysSection(CQUORView* view, bool store);
    ~CViewSysSection();
    CViewSysSection(const CViewSysSection&) = delete;
    CViewSysSection& operator=(const CViewSysSection&) = delete;

private:
    CQUORView* m_view;
};
