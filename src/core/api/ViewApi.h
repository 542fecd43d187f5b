#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"
#include "platform/geometry/WndVpt.h"

#include <cstdint>

class CDisplayListManager;
class CGrid;
class CQUOR;
class CQUORImage;
class CQUORView;
class CQuorViewDrawMgr;
class IQUORViewStrategy;
struct TViewPixel;
namespace krt {
class GThread;
class GWnd;
} // namespace krt

// Views of a document: making them, reading their state and changing it. Every change runs in one view-change
// scope that saves the previous view and redraws when it closes.

// --- making views
// A view with the host's strategy, drawn from the display-list manager (shared, or the view's own when null).
CQUORView* CreateNewView(CQUOR& cad, CDisplayListManager* lists, CQUORView* master, IQUORViewStrategy* strategy,
                         bool noOpenGL, krt::GWnd* parent, krt::GThread* thread, bool flag);
// A view with a 3D strategy in the shade mode (0 wireframe, 3 flat shaded).
CQUORView* CreateNewView(CQUOR& cad, CDisplayListManager* lists, CQUORView* master, bool noOpenGL, krt::GWnd* parent,
                         krt::GThread* thread, std::uint16_t shadeMode, bool flag, bool strategyFlag);
// Display lists that several views of the document share.
CDisplayListManager* CreateDLMgr(CQUOR& cad, bool flat, double scale, std::uint16_t shadeMode);
CQuorViewDrawMgr* GetViewDrawMgr(const CQUORView& view);
CDisplayListManager* GetDLMgr(const CQUORView& view);
CQUORView* GetView(const CQuorViewDrawMgr& drawer);
void RedrawView(CQUORView& view);
void RegenView(CQUORView& view);

// --- view state, read
const krt::geom::CWndVpt& GetViewWndVpt(const CQUORView& view);
const CGrid& GetViewGrid(const CQUORView& view);
std::uint16_t GetViewShadeMode(const CQUORView& view);
bool IsViewUcsOn(const CQUORView& view);
bool IsViewUcsAtOrigin(const CQUORView& view);
krt::geom::CLeftRefSys GetViewSys(const CQUORView& view);
const krt::geom::CProjSys& GetProjSys(const CQUORView& view);
bool IsViewPerspective(const CQUORView& view);
double GetFocusDistance(const CQUORView& view);
double GetFrontClipPlane(const CQUORView& view);
double GetBackClipPlane(const CQUORView& view);
bool HasViewports(const CQUORView& view);
CQUORView* GetMasterView(const CQUORView& view);
bool IsMasterView(const CQUORView& view);
// The host's clip rectangle within the window (true when not empty); else the window rectangle and false.
bool ClipWindowRect(const CQUORView& view, krt::geom::RECT_2D& rect);
// A pixel point to a model point and a view-plane point; false when the projector cannot.
bool TransformMouseCoords(const CQUORView& view, TViewPixel pixel, double value, krt::geom::PNT_3D& model,
                          krt::geom::PNT_2D& plane);
// The window's corners taken back through the projection; the outputs stay when it is degenerate.
void GetProjectedWndBdry(const krt::geom::RECT_2D& window, const krt::geom::CProjSys& proj, double& xmin, double& ymin,
                         double& xmax, double& ymax);

// --- view state, change
void SetViewSys(CQUORView& view, const krt::geom::CLeftRefSys& sys);
void SetViewPerspective(CQUORView& view, bool perspective);
void SetViewGrid(CQUORView& view, const CGrid& grid);
void SetViewSnap(CQUORView& view, bool on, double spacingX, double spacingY, double baseX, double baseY, double angle);
void SetViewGrid(CQUORView& view, bool on, double spacingX, double spacingY);
void SetViewShadeMode(CQUORView& view, std::uint16_t mode);
void SetViewUcs(CQUORView& view, bool on, bool atOrigin);
void SetViewUcsOn(CQUORView& view, bool on);
void SetViewUcsAtOrigin(CQUORView& view, bool atOrigin);
void SetViewWindowRect(CQUORView& view, const krt::geom::RECT_2D& rect);
void SetViewWindowCenter(CQUORView& view, const krt::geom::PNT_2D& centre);
void SetViewWindow(CQUORView& view, const krt::geom::PNT_2D& centre, double a, double b);
void SetViewWindowScaleFactors(CQUORView& view, double a, double b);
void SetViewWindowRatioFactor(CQUORView& view, double factor);
// Zooms about the window centre and redraws.
void ZoomCenterView(CQUORView& view, double factor);
void ZoomInView(CQUORView& view);
void ZoomOutView(CQUORView& view);
// Zooms about a pixel point and redraws.
void ZoomPtView(CQUORView& view, double factor, long x, long y);
// Centres the window on the point; nothing when the projector cannot project it.
void CenterView(CQUORView& view, const krt::geom::PNT_3D& point, bool remember);
// A preset direction 1..10 (top, bottom, front, back, left, right, four isometric ones).
void SetPresetView(CQUORView& view, unsigned index);
void SetPresetViewTop(CQUORView& view);
void SetPresetViewBottom(CQUORView& view);
void SetPresetViewFront(CQUORView& view);
void SetPresetViewBack(CQUORView& view);
void SetPresetViewLeft(CQUORView& view);
void SetPresetViewRight(CQUORView& view);
void SetPresetViewSWIso(CQUORView& view);
void SetPresetViewSEIso(CQUORView& view);
void SetPresetViewNEIso(CQUORView& view);
void SetPresetViewNWIso(CQUORView& view);
// Looks along the current user coordinate system's Z, in parallel projection.
void SetViewCurrentUcs(CQUORView& view);
// Looks at the image's plane, in parallel projection.
void SetViewAsImage(CQUORView& view, const CQUORImage& image);
