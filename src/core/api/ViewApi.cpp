/*
 * Creates views and display list managers, reads a view's state and changes it. Reads go straight
 * to the view's strategy, window viewport or draw manager, several of them through GetProjSys.
 * Changes go through a CQUORViewSetter, mostly by way of ChangeView, so that what one call sets
 * forms a single change. Zooms about a point or the centre, preset views and the switch to the
 * current UCS then also tell the display lists about the new window, after the setter is gone.
 */
#include "core/api/ViewApi.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/image/CQUORImage.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"
#include "view/strategy/CQUORView3DStrategy.h"
#include "view/strategy/CQUORViewSetter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Determinants up to this size are taken as zero in GetProjectedWndBdry.
constexpr double kTiny = 1e-12;

// One view change that saves the previous view, with the setter operation the body gives.
template <class Change>
void ChangeView(CQUORView& view, Change change)
{
    // The setter ends with this call, so a body must not keep the reference to it. Calls that
    // belong together go into one body; two ChangeView calls would save the previous view twice.
    CQUORViewSetter setter(&view, true);
    change(setter);
}

// The display lists follow the view's whole window (after zooms and preset views).
void RedrawWindowRect(CQUORView& view)
{
    view.OnChangeWndVptRectDL(true);
}

} // namespace

// --- making views

CQUORView* CreateNewView(CQUOR& cad, CDisplayListManager* lists, CQUORView* master, IQUORViewStrategy* strategy,
                         bool noOpenGL, krt::GWnd* parent, krt::GThread* thread, bool flag)
{
    // The strategy must not be null, as its draw manager is used at once. The order matters: the
    // draw manager gets the view, lists and master before Create makes the window. A null parent
    // is allowed and gives an empty rectangle. The caller receives a plain pointer and has to see
    // to the view's destruction before freeQUOR.
    auto* view = new CQUORView(&cad, strategy, flag, noOpenGL, parent, &krt::GModule::Library(), thread);
    strategy->GetDrawMgr().Initialize(view, lists, master,
                                      lists ? CQuorViewDrawMgr::LocalOriginMode::KeepWhilePossible
                                            : CQuorViewDrawMgr::LocalOriginMode::RecentreAlways);
    view->Create(parent, parent ? parent->rect() : QRect());
    return view;
}

CQUORView* CreateNewView(CQUOR& cad, CDisplayListManager* lists, CQUORView* master, bool noOpenGL, krt::GWnd* parent,
                         krt::GThread* thread, std::uint16_t shadeMode, bool flag, bool strategyFlag)
{
    // The two flags go to different objects: strategyFlag to the new strategy, flag to the view.
    return CreateNewView(cad, lists, master, new CQUORView3DStrategy(strategyFlag, shadeMode), noOpenGL, parent, thread,
                         flag);
}

CDisplayListManager* CreateDLMgr(CQUOR& cad, bool flat, double scale, std::uint16_t shadeMode)
{
    // The new manager is handed out as a plain pointer; nothing here keeps track of it.
    return new CDisplayListManager(&cad, flat, scale, shadeMode);
}

CQuorViewDrawMgr* GetViewDrawMgr(const CQUORView& view)
{
    return view.GetViewDrawMgr();
}

CDisplayListManager* GetDLMgr(const CQUORView& view)
{
    return view.GetDisplayListManager();
}

CQUORView* GetView(const CQuorViewDrawMgr& drawer)
{
    return drawer.GetView();
}

void RedrawView(CQUORView& view)
{
    view.RedrawView();
}

void RegenView(CQUORView& view)
{
    view.RegenView();
}

// --- view state, read

const krt::geom::CWndVpt& GetViewWndVpt(const CQUORView& view)
{
    return *view.GetWndVpt();
}

const CGrid& GetViewGrid(const CQUORView& view)
{
    // std::as_const selects the const GetGrid, so that reading the grid does not go through a
    // modifying accessor.
    return std::as_const(*view.GetViewStrategy()).GetGrid();
}

std::uint16_t GetViewShadeMode(const CQUORView& view)
{
    return view.GetViewStrategy()->GetShadeMode();
}

bool IsViewUcsOn(const CQUORView& view)
{
    return view.GetViewStrategy()->IsUcsIconOn();
}

bool IsViewUcsAtOrigin(const CQUORView& view)
{
    return view.GetViewStrategy()->IsUcsIconAtOrigin();
}

krt::geom::CLeftRefSys GetViewSys(const CQUORView& view)
{
    // Returned by value, so the result keeps its state when the view changes later, unlike the
    // reference from GetProjSys.
    return GetProjSys(view);
}

const krt::geom::CProjSys& GetProjSys(const CQUORView& view)
{
    return view.GetViewDrawMgr()->GetProjSys();
}

bool IsViewPerspective(const CQUORView& view)
{
    return GetProjSys(view).IsPerspective();
}

double GetFocusDistance(const CQUORView& view)
{
    return GetProjSys(view).GetTargetDistance();
}

double GetFrontClipPlane(const CQUORView& view)
{
    return GetProjSys(view).GetFrontPlane();
}

double GetBackClipPlane(const CQUORView& view)
{
    return GetProjSys(view).GetBackPlane();
}

CQUORView* GetMasterView(const CQUORView& view)
{
    return view.GetViewDrawMgr()->GetMasterView();
}

bool IsMasterView(const CQUORView& view)
{
    // A view is a master when it has no master of its own.
    return GetMasterView(view) == nullptr;
}

bool ClipWindowRect(const CQUORView& view, krt::geom::RECT_2D& rect)
{
    const krt::geom::RECT_2D& window = view.GetWndVpt()->GetWindowRect();
    // False has two outcomes for the caller: here rect becomes the whole window, while below, when
    // nothing overlaps, it becomes an empty region.
    if (!view.GetEventNotify().OnQueryClipRect(&view, rect)) {
        rect = window;
        return false;
    }
    const double xmin = std::max(rect.xmin, window.xmin);
    const double ymin = std::max(rect.ymin, window.ymin);
    const double xmax = std::min(rect.xmax, window.xmax);
    const double ymax = std::min(rect.ymax, window.ymax);
    // A rect of x 0 to 10 against a window of 20 to 30 gives xmin 20 and xmax 10, so there is no
    // overlap. If they only touch, as 0 to 20 does, xmin equals xmax and the flat result is kept
    // with true.
    if (xmin > xmax || ymin > ymax) {
        rect.initRegion();
        return false;
    }
    rect = krt::geom::RECT_2D(xmin, ymin, xmax, ymax);
    return true;
}

bool TransformMouseCoords(const CQUORView& view, TViewPixel pixel, double value, krt::geom::PNT_3D& model,
                          krt::geom::PNT_2D& plane)
{
    krt::geom::PNT_3D ucsPoint;
    // The model point is written before the projector is asked, so it is filled in even when the
    // result is false; plane is meaningful only on true. The UCS point is not passed on.
    view.GetViewStrategy()->ScreenToUcsPoint(pixel.x, pixel.y, value, ucsPoint, model);
    const IProjector* projector = view.GetProjector();
    return projector && projector->To2D(model, plane);
}

void GetProjectedWndBdry(const krt::geom::RECT_2D& window, const krt::geom::CProjSys& proj, double& xmin, double& ymin,
                         double& xmax, double& ymax)
{
    const krt::geom::Matrix44 m = proj.GetToRefSysMatrix();
    // Determinant of the part of the matrix that takes world x and y to the projection's x and y.
    // It is 0 when the plane z = 0 is seen edge-on, as in a front view, where world y has no
    // effect on the picture. There is then no way back and the four outputs keep the values the
    // caller gave them.
    const double d = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (std::fabs(d) <= kTiny)
        return;
    const auto back = [&](double x, double y, double& outX, double& outY) {
        // Solves the two equations for the world point at z = 0, after taking off the shift in row
        // 3. With m[0][1] = 1, m[1][0] = -1, m[3][0] = 5 and the other entries used here 0, d is 1
        // and the point (5, 2) goes back to (2, 0).
        outX = ((x - m[3][0]) * m[1][1] - (y - m[3][1]) * m[1][0]) / d;
        outY = ((y - m[3][1]) * m[0][0] - (x - m[3][0]) * m[0][1]) / d;
    };
    back(window.xmin, window.ymin, xmin, ymin);
    back(window.xmax, window.ymax, xmax, ymax);
}

// --- view state, changed (each in one change that saves the previous view)

void SetViewSys(CQUORView& view, const krt::geom::CLeftRefSys& sys)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetViewSys(sys.GetOrigin(), sys.GetXAxis(), sys.GetYAxis()); });
}

void SetViewPerspective(CQUORView& view, bool perspective)
{
    // A copy, because GetProjSys returns a reference to the live projection and the setter is
    // about to change it. Turning perspective on keeps the present target distance and clip
    // planes.
    const krt::geom::CProjSys proj = GetProjSys(view);
    ChangeView(view, [&](CQUORViewSetter& s) {
        if (perspective)
            s.SetPerspective(proj.GetTargetDistance(), proj.GetFrontPlane(), proj.GetBackPlane());
        else
            s.SetParallel();
    });
}

void SetViewGrid(CQUORView& view, const CGrid& grid)
{
    // The argument may be the very grid that GetViewGrid returns by reference. The copy keeps the
    // grid fields as they were on entry while SetSnap changes the view.
    const CGrid copy = grid;
    // Opened before the setter and closed after it, so the whole change lies inside this section.
    CViewSysSection outer(&view, true);
    ChangeView(view, [&](CQUORViewSetter& s) {
        // The snap is set first so that a grid that follows it meets the new spacings. With the
        // grid on and spacings 0 and 0, SetGridBySnap is called; with the grid off, SetGrid gets
        // the zeros as they are.
        s.SetSnap(copy.snapOn, copy.snapBase.x, copy.snapBase.y, copy.snapSpacingX, copy.snapSpacingY, copy.snapAngle);
        // Spacings of 0 and 0 on a grid that is on mean "follow the snap"; the spacing rule would make them 1.
        if (copy.gridOn && copy.IsGridBySnap())
            s.SetGridBySnap();
        else
            s.SetGrid(copy.gridOn, copy.gridSpacingX, copy.gridSpacingY);
    });
}

void SetViewSnap(CQUORView& view, bool on, double baseX, double baseY, double spacingX, double spacingY, double angle)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetSnap(on, baseX, baseY, spacingX, spacingY, angle); });
}

void SetViewGrid(CQUORView& view, bool on, double spacingX, double spacingY)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetGrid(on, spacingX, spacingY); });
}

void SetViewShadeMode(CQUORView& view, std::uint16_t mode)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetViewShadeMode(mode); });
}

void SetViewUcs(CQUORView& view, bool on, bool atOrigin)
{
    // One body for both settings, so the previous view is saved once; SetViewUcsOn followed by
    // SetViewUcsAtOrigin would save it twice.
    ChangeView(view, [&](CQUORViewSetter& s) {
        s.SetUcsIconOn(on);
        s.SetUcsIconAtOrigin(atOrigin);
    });
}

void SetViewUcsOn(CQUORView& view, bool on)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetUcsIconOn(on); });
}

void SetViewUcsAtOrigin(CQUORView& view, bool atOrigin)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetUcsIconAtOrigin(atOrigin); });
}

void SetViewWindowRect(CQUORView& view, const krt::geom::RECT_2D& rect)
{
    // Passes the rectangle on as given, even when it is the present window; ZoomRegion is the call
    // that filters first.
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetWindowBdry(rect); });
}

void SetViewWindowCenter(CQUORView& view, const krt::geom::PNT_2D& centre)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetWindowCenter(centre); });
}

void SetViewWindow(CQUORView& view, const krt::geom::PNT_2D& centre, double a, double b)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetWindow(centre, a, b); });
}

void SetViewWindowScaleFactors(CQUORView& view, double a, double b)
{
    // The present centre is read before the change and given back with the new factors, so the
    // view stays centred where it was.
    const krt::geom::PNT_2D centre = view.GetWndVpt()->GetWindowRect().center();
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetWindow(centre, a, b); });
}

void SetViewWindowRatioFactor(CQUORView& view, double factor)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.SetWindowRatioFactor(factor); });
}

void ZoomCenterView(CQUORView& view, double factor)
{
    ChangeView(view, [&](CQUORViewSetter& s) { s.ZoomWindow(factor); });
    // Runs after ChangeView has destroyed its setter, so the display lists are told about the
    // finished window.
    RedrawWindowRect(view);
}

void ZoomInView(CQUORView& view)
{
    ZoomCenterView(view, 2.0);
}

void ZoomOutView(CQUORView& view)
{
    ZoomCenterView(view, 0.5);
}

void ZoomPtView(CQUORView& view, double factor, long x, long y)
{
    // The pixel position is narrowed from long to int, so it must fit an int.
    ChangeView(view, [&](CQUORViewSetter& s) { s.ZoomWindow(static_cast<int>(x), static_cast<int>(y), factor); });
    RedrawWindowRect(view);
}

void CenterView(CQUORView& view, const krt::geom::PNT_3D& point, bool remember)
{
    const IProjector* projector = view.GetProjector();
    krt::geom::PNT_2D centre;
    // The projection comes before the setter: a point that cannot be projected opens no change and
    // saves no previous view.
    if (!projector || !projector->To2D(point, centre))
        return;
    // Made directly, not by ChangeView, because the caller decides here whether the previous view
    // is saved.
    CQUORViewSetter setter(&view, remember);
    setter.SetWindowCenter(centre);
}

void SetPresetView(CQUORView& view, unsigned index)
{
    // The index is passed on as it is; the named preset calls below supply it from PresetView.
    ChangeView(view, [&](CQUORViewSetter& s) { s.PresetView(index); });
    RedrawWindowRect(view);
}

void SetPresetViewTop(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::Top));
}

void SetPresetViewBottom(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::Bottom));
}

void SetPresetViewFront(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::Front));
}

void SetPresetViewBack(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::Back));
}

void SetPresetViewLeft(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::Left));
}

void SetPresetViewRight(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::Right));
}

void SetPresetViewSWIso(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::SWIso));
}

void SetPresetViewSEIso(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::SEIso));
}

void SetPresetViewNEIso(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::NEIso));
}

void SetPresetViewNWIso(CQUORView& view)
{
    SetPresetView(view, static_cast<unsigned>(PresetView::NWIso));
}

void SetViewCurrentUcs(CQUORView& view)
{
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(view.GetQUOR());
    ChangeView(view, [&](CQUORViewSetter& s) {
        // Only the origin and the x and y axes are handed over, as the UCS is a right-handed
        // system and the view a left-handed one; the third direction is not copied. A perspective
        // view becomes parallel in the same change.
        s.SetViewSys(ucs.GetOrigin(), ucs.GetXAxis(), ucs.GetYAxis());
        s.SetParallel();
    });
    RedrawWindowRect(view);
}

void SetViewAsImage(CQUORView& view, const CQUORImage& image)
{
    const krt::geom::CRefSys& sys = image.GetRefSys();
    ChangeView(view, [&](CQUORViewSetter& s) {
        // Puts the view on the image's own plane and axes. SetParallel belongs to the same change,
        // so a perspective view turns parallel without a second saved view.
        s.SetViewSys(sys.GetOrigin(), sys.GetXAxis(), sys.GetYAxis());
        s.SetParallel();
    });
}
