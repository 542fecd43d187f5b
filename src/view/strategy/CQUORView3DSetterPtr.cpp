/*
 * Carries out view changes for the 3D strategy by preparing a projection and passing it to the
 * drawing manager, or by passing the request on to the strategy. The plain projection setters open
 * no view transform of their own and rely on the scope around them, such as CQUORViewSetter. The
 * preset, shade-mode and UCS-icon changes open their own, nested in that scope.
 */
#include "view/strategy/CQUORView3DSetterPtr.h"

#include "core/api/DocumentApi.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/CQUORView3DStrategy.h"

CQUORView3DSetterPtr::CQUORView3DSetterPtr(CQUORView3DStrategy* strategy, CGrid* grid)
    : CQUORViewSetterDefPtr(strategy, grid), m_strategy3D(strategy), m_projSys(&strategy->GetDrawMgr().GetProjSys())
{}

void CQUORView3DSetterPtr::PresetView(std::uint32_t preset)
{
    krt::geom::RECT_3D volume = GetDataVolume(*m_strategy->GetQUOR());
    // An invalid data volume is replaced by a cube of side 2 about the origin, so there is still
    // something to frame.
    if (!volume.validRegion())
        volume = krt::geom::RECT_3D({-1.0, -1.0, -1.0}, {1.0, 1.0, 1.0});
    const krt::geom::PNT_3D centre = volume.center();
    const double radius = centre.dist(volume.minPnt());

    // Worked out on a copy, because ChangeProjSys compares the new projection with the current
    // one.
    krt::geom::CProjSys proj = *m_projSys;
    krt::geom::CViewSys::Set3DView(proj, static_cast<int>(preset));
    const krt::geom::VECTOR_3D& z = proj.GetZAxis();
    // The axes must be set before this, since the origin is moved back along the new Z. The radius
    // is half the volume's diagonal, so with a unit axis the volume lies between 1 and 3 radii
    // along view Z. For the substitute cube the radius is about 1.73 and the shift about 3.46.
    proj.SetOrigin({centre.x - 2.0 * radius * z.x, centre.y - 2.0 * radius * z.y, centre.z - 2.0 * radius * z.z});
    // Calculated after the origin is set, because the rectangle is in coordinates of the finished
    // projection.
    const krt::geom::RECT_2D area = krt::geom::CalcProjectedArea(volume, proj);

    CQuorViewDrawMgr& drawMgr = m_strategy->GetDrawMgr();
    // Computation stays off until both the projection and the window rectangles are in place, and
    // is on again before the transform closes.
    drawMgr.DisableComputation();
    m_view->BeginViewTransform(true);
    drawMgr.ChangeProjSys(proj);
    // Both viewports are framed, so that a view of either family shows the whole drawing.
    ChangeViewports([&](krt::geom::CWndVpt& viewport) { viewport.SetWindowRect(area); });
    drawMgr.EnableComputation();
    m_view->EndViewTransform();
}

void CQUORView3DSetterPtr::ResyncWndVpt()
{
    m_strategy->GetDrawMgr().ResyncWndVpt(false, true);
}

void CQUORView3DSetterPtr::SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                                      const krt::geom::VECTOR_3D& yAxis, bool perspective, double targetDistance,
                                      double frontPlane, double backPlane)
{
    m_strategy->GetDrawMgr().ChangeProjSys(
        krt::geom::CProjSys(origin, xAxis, yAxis, perspective, targetDistance, frontPlane, backPlane));
}

void CQUORView3DSetterPtr::SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                                      const krt::geom::VECTOR_3D& yAxis)
{
    m_strategy->SetViewRefSys(origin, xAxis, yAxis);
}

void CQUORView3DSetterPtr::SetParallel()
{
    m_strategy->SetPerspectiveMode(false);
}

void CQUORView3DSetterPtr::SetPerspective(double targetDistance, double frontPlane, double backPlane)
{
    CQuorViewDrawMgr& drawMgr = m_strategy->GetDrawMgr();
    // The copy keeps the origin and axes, and the three perspective settings reach the drawing
    // manager as a single change.
    krt::geom::CProjSys proj = drawMgr.GetProjSys();
    proj.SetPerspective(true);
    proj.SetTargetDistance(targetDistance);
    proj.SetClipPlanes(frontPlane, backPlane);
    drawMgr.ChangeProjSys(proj);
}

void CQUORView3DSetterPtr::SetViewShadeMode(std::uint16_t mode)
{
    m_view->BeginViewTransform(true);
    m_strategy3D->SetViewShadeMode(mode);
    m_view->EndViewTransform();
}

void CQUORView3DSetterPtr::SetUcsIconOn(bool on)
{
    m_view->BeginViewTransform(true);
    m_view->BeginViewTransform(true);
    // A plain member write, so the transforms around it are all the view hears of the change. Each
    // Begin needs its own End.
    m_strategy3D->m_ucsIconOn = on;
    m_view->EndViewTransform();
    m_view->EndViewTransform();
}

void CQUORView3DSetterPtr::SetUcsIconAtOrigin(bool atOrigin)
{
    m_view->BeginViewTransform(true);
    m_view->BeginViewTransform(true);
    m_strategy3D->m_ucsIconAtOrigin = atOrigin;
    m_view->EndViewTransform();
    m_view->EndViewTransform();
}
