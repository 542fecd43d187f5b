/*
 * Binds a view to the drawing manager's projection: the projector, picker and setter made here
 * work on it, and mouse positions are taken through it into the UCS and the world. Shade modes are
 * stored first, then tried on the drawing manager, with wireframe as the fallback. The view is
 * absent until the strategy is attached, so the shade-mode path tests for it, while the size,
 * mouse and restore paths need it. Saving and restoring add the projection to the state that the
 * base strategy keeps.
 */
#include "view/strategy/CQUORView3DStrategy.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/WndVpt.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/picker/C3DEntPicker.h"
#include "view/projector/C3DProjector.h"
#include "view/strategy/CQUORView3DSetterPtr.h"
#include "view/strategy/ViewStrategyMementos.h"

#include <cmath>

namespace {

// Below this the UCS plane counts as seen edge-on, so the solution is never divided by a nearly
// zero determinant.
constexpr double kTiny = 1e-12;

} // namespace

// The check needs the drawing manager, which the base constructor must have made. It does not set
// m_shadeTestDone, so the first SetViewShadeMode runs the check whatever the mode.
CQUORView3DStrategy::CQUORView3DStrategy(bool directDrawing, std::uint16_t shadeMode)
    : CQUORViewDefStrategy(directDrawing, shadeMode)
{
    // No view and no display lists yet: the check passes.
    CheckShadeModeSupport();
}

krt::Ref<IQUORViewSetterPtr> CQUORView3DStrategy::CreateSetter(CQUORView* /*view*/, bool /*store*/)
{
    // The view and the store flag are not used here; CQUORViewSetter passes the flag to
    // BeginViewTransform itself. Adopt takes over the reference that the new object starts with.
    return krt::Ref<IQUORViewSetterPtr>::Adopt(new CQUORView3DSetterPtr(this, &m_grid));
}

krt::Ref<IProjector> CQUORView3DStrategy::CreateProjector()
{
    // The projector gets the address of the live projection system, so that object must outlive it
    // or be replaced through SetProjSys.
    return krt::Ref<IProjector>::Adopt(new C3DProjector(&m_drawMgr->GetProjSys()));
}

krt::Ref<IEntPicker> CQUORView3DStrategy::CreatePicker(IEntPickerStrategy* strategy,
                                                       qor::enumSelectLayersLockedStatus layerLockMode)
{
    return krt::Ref<IEntPicker>::Adopt(new C3DEntPicker(m_view, strategy, layerLockMode, m_drawMgr->GetProjSys()));
}

void CQUORView3DStrategy::ScreenToUcsPoint(int x, int y, double elevation, krt::geom::PNT_3D& ucsPoint,
                                           krt::geom::PNT_3D& worldPoint)
{
    krt::geom::PNT_2D mouse;
    // Three steps: pixels to mouse coordinates, those to the view plane through the viewport, and
    // then to a point in space that depends on the kind of projection.
    m_view->TransformMouseCoord(x, y, mouse);
    const krt::geom::CWndVpt& viewport = *m_drawMgr->GetWndVpt();
    const double wx = viewport.GetWorldX(mouse.x);
    const double wy = viewport.GetWorldY(mouse.y);
    const krt::geom::CProjSys& proj = m_drawMgr->GetProjSys();
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(*m_quor);
    if (proj.IsPerspective()) {
        // In perspective the elevation plays no part: the point is the one ProjectFromPlane0
        // gives, and its UCS z is whatever results.
        worldPoint = proj.ProjectFromPlane0(wx, wy);
        ucsPoint = ucs.ToRefSys(worldPoint);
        return;
    }
    if (std::fabs(ucs.GetZAxis().Dot(proj.GetZAxis())) > kTiny) {
        // Takes UCS coordinates straight to view coordinates. With z fixed at the elevation, the
        // view x and y are two linear equations in the UCS x and y.
        const krt::geom::Matrix44 m = ucs.GetToWorldMatrix() * proj.GetToRefSysMatrix();
        const double a = wx - elevation * m[2][0] - m[3][0];
        const double b = wy - elevation * m[2][1] - m[3][1];
        const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        if (std::fabs(det) > kTiny) {
            // Cramer's rule. In a plan view with the UCS turned 90° about Z, m[0][1] = 1, m[1][0]
            // = -1 and det = 1, so a = 3 and b = 5 give UCS (5, -3).
            ucsPoint = {(m[1][1] * a - m[1][0] * b) / det, (m[0][0] * b - m[0][1] * a) / det, elevation};
            worldPoint = ucs.ToWorld(ucsPoint);
            return;
        }
    }
    // The UCS plane is seen edge-on: the point at that depth of the projection.
    worldPoint = proj.ToWorld({wx, wy, elevation});
    // Here the elevation was used as a view depth, so the UCS z need not equal it.
    ucsPoint = ucs.ToRefSys(worldPoint);
}

void CQUORView3DStrategy::OnViewSize(std::uint32_t cx, std::uint32_t cy)
{
    m_view->BeginViewTransform(false);
    IQUORViewStrategy::OnViewSize(cx, cy);
    m_view->EndViewTransform();
}

void CQUORView3DStrategy::SetViewShadeMode(std::uint16_t mode)
{
    // The view's OpenGL setting: switching it makes the same mode be checked again.
    const CQUORView* view = m_drawMgr->GetView();
    const bool openGL =
        view != nullptr && view->IsOpenGLEnabled() && !view->HasOnlyGDI() && CSystemVars::GetInstance().UseOpenGL();
    // After a refusal m_shadeMode holds wireframe, so asking for the refused mode again gets past
    // this test and warns again, while asking for wireframe returns at once.
    if (m_shadeTestDone && openGL == m_openGLAtLastCheck && mode == m_shadeMode)
        return;
    if (m_view)
        m_view->BeginViewTransform(true);
    // ApplyShadeMode takes no argument, so the mode has to be stored before the check.
    m_shadeMode = mode;
    CheckShadeModeSupport();
    m_openGLAtLastCheck = openGL;
    m_shadeTestDone = true;
    if (m_view)
        m_view->EndViewTransform();
}

void CQUORView3DStrategy::CheckShadeModeSupport()
{
    if (m_drawMgr->ApplyShadeMode())
        return;
    // Without a view the fallback happens silently.
    if (m_view)
        m_view->messageBox(static_cast<std::uint32_t>(qor::Str::ShadeModeNotSupported),
                           static_cast<std::uint32_t>(qor::Str::Warning), krt::mb::Ok | krt::mb::IconQuestion);
    m_shadeMode = static_cast<std::uint16_t>(ShadeMode::Wireframe);
    m_drawMgr->ApplyShadeMode();
}

krt::Ref<krt::IMemento> CQUORView3DStrategy::CreateMemento() const
{
    // Holds the projection; FillMemento then adds the base strategy's part. Both are needed for
    // OnSetMemento.
    auto memento = krt::Ref<CQUORView3DStrategyMemento>::Adopt(new CQUORView3DStrategyMemento(m_drawMgr->GetProjSys()));
    FillMemento(*memento);
    return memento;
}

bool CQUORView3DStrategy::HasChanged(const krt::IMemento& memento) const
{
    if (IQUORViewStrategy::HasChanged(memento))
        return true;
    // The cast is unchecked: the memento must be one that CreateMemento of this class made.
    const auto& m = static_cast<const CQUORView3DStrategyMemento&>(memento);
    const krt::geom::CProjSys& proj = m_drawMgr->GetProjSys();
    return !(proj.GetOrigin() == m.projSys.GetOrigin()) || !(proj.GetXAxis() == m.projSys.GetXAxis()) ||
           !(proj.GetYAxis() == m.projSys.GetYAxis()) || !(proj.GetZAxis() == m.projSys.GetZAxis());
}

void CQUORView3DStrategy::OnSetMemento(const krt::IMemento& memento)
{
    // Opened with false, so going back to a saved view does not save the view being left.
    m_view->BeginViewTransform(false);
    IQUORViewStrategy::OnSetMemento(memento);
    // ChangeProjSys also brings the grip positions of the view and its slaves along.
    m_drawMgr->ChangeProjSys(static_cast<const CQUORView3DStrategyMemento&>(memento).projSys);
    m_view->EndViewTransform();
}

void CQUORView3DStrategy::OnBegin(krt::CSourceEvent* source)
{
    // The base handler is empty, so at the start of an event only the drawing manager acts.
    CQUORViewDefStrategy::OnBegin(source);
    m_drawMgr->OnBegin(source);
}

void CQUORView3DStrategy::OnEnd(krt::CSourceEvent* source)
{
    CQUORViewDefStrategy::OnEnd(source);
    m_drawMgr->OnEnd(source);
}
