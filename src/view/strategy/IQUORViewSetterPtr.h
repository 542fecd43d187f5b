#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/IRefCounter.h"

#include <cstdint>

// The preset views: six along the axes, four isometric.
enum class PresetView : std::uint32_t
{
    Top = 1,
    Bottom = 2,
    Front = 3,
    Back = 4,
    Left = 5,
    Right = 6,
    SWIso = 7,
    SEIso = 8,
    NEIso = 9,
    NWIso = 10
};

// The changes of a view's window, projection, grid and display settings, as a strategy implements them. Used
// only inside a CQUORViewSetter scope, which brackets them in one view change.
class IQUORViewSetterPtr : public krt::IRefCounter
{
public:
    virtual void PresetView(std::uint32_t preset) = 0;
    virtual void ResyncWndVpt() = 0;
    virtual void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                            const krt::geom::VECTOR_3D& yAxis, bool perspective, double targetDistance,
                            double frontPlane, double backPlane) = 0;
    virtual void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                            const krt::geom::VECTOR_3D& yAxis) = 0;
    virtual void SetParallel() = 0;
    virtual void SetPerspective(double targetDistance, double frontPlane, double backPlane) = 0;
    virtual void SetWindowBdry(const krt::geom::RECT_2D& window) = 0;
    virtual void SetWindowCenter(const krt::geom::PNT_2D& centre) = 0;
    virtual void SetWindow(const krt::geom::PNT_2D& centre, double a, double b) = 0;
    virtual void SetWindowRatioFactor(double factor) = 0;
    virtual void ZoomWindow(int x, int y, double factor) = 0;
    virtual void ZoomWindow(double factor) = 0;
    virtual void SetSnap(bool on, double baseX, double baseY, double spacingX, double spacingY, double angle) = 0;
    virtual void SetGrid(bool on, double spacingX, double spacingY) = 0;
    virtual void SetGridBySnap() = 0;
    virtual void SetViewShadeMode(std::uint16_t mode) = 0;
    virtual void SetUcsIconOn(bool on) = 0;
    virtual void SetUcsIconAtOrigin(bool atOrigin) = 0;

protected:
    ~IQUORViewSetterPtr() override = default;
};
