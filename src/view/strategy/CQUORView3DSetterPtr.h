#pragma once
#include "view/strategy/CQUORViewSetterDefPtr.h"

class CQUORView3DStrategy;
namespace krt::geom {
class CProjSys;
}

// The projection, preset-view, shade-mode and UCS-icon changes of the 3D strategy. Every projection change goes
// through CQuorViewDrawMgr::ChangeProjSys, which does nothing when the projection is the same.
class CQUORView3DSetterPtr final : public CQUORViewSetterDefPtr
{
public:
    CQUORView3DSetterPtr(CQUORView3DStrategy* strategy, CGrid* grid);

    // Turns the view to the preset and frames it in the GDI and the OpenGL viewports alike.
    void PresetView(std::uint32_t preset) override;
    void ResyncWndVpt() override;
    void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                    const krt::geom::VECTOR_3D& yAxis, bool perspective, double targetDistance, double frontPlane,
                    double backPlane) override;
    void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                    const krt::geom::VECTOR_3D& yAxis) override;
    void SetParallel() override;
    void SetPerspective(double targetDistance, double frontPlane, double backPlane) override;
    void SetViewShadeMode(std::uint16_t mode) override;
    void SetUcsIconOn(bool on) override;
    void SetUcsIconAtOrigin(bool atOrigin) override;

private:
    ~CQUORView3DSetterPtr() override = default;

    CQUORView3DStrategy* m_strategy3D;
    const krt::geom::CProjSys* m_projSys; // the current rendition's, read by PresetView
};
