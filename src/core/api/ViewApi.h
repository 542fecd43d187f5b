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
// The view's drawing manager.
CQuorViewDrawMgr* GetViewDrawMgr(const CQUORView& view);
// The display-list manager the view draws from.
CDisplayListManager* GetDLMgr(const CQUORView& view);
// The view a drawing manager draws; null for one made for printing or pictures.
CQUORView* GetView(const CQuorViewDrawMgr& drawer);
// Draws the view again from its display lists.
void RedrawView(CQUORView& view);
// Rebuilds the view's display lists from the model, then draws it.
void RegenView(CQUORView& view);

// --- view state, read
// The view's window (world) and viewport (pixels).
const krt::geom::CWndVpt& GetViewWndVpt(const CQUORView& view);
// The grid and snap settings of the view.
const CGrid& GetViewGrid(const CQUORView& view);
// 0 wireframe or 3 flat shaded.
std::uint16_t GetViewShadeMode(const CQUORView& view);
// Whether the view shows the user-coordinate-system icon.
bool IsViewUcsOn(const CQUORView& view);
// Whether that icon sits at the UCS origin rather than in the corner.
bool IsViewUcsAtOrigin(const CQUORView& view);
// A copy of the view's current projection system.
krt::geom::CLeftRefSys GetViewSys(const CQUORView& view);
// The projection system the view draws with now.
const krt::geom::CProjSys& GetProjSys(const CQUORView& view);
// Whether the view projects in perspective.
bool IsViewPerspective(const CQUORView& view);
// The distance to the target of a perspective view.
double GetFocusDistance(const CQUORView& view);
// The front clipping plane of the projection.
double GetFrontClipPlane(const CQUORView& view);
// The back clipping plane of the projection.
double GetBackClipPlane(const CQUORView& view);
// Whether the view's drawing manager draws viewports.
bool HasViewports(const CQUORView& view);
// The view this one follows; null for a master view.
CQUORView* GetMasterView(const CQUORView& view);
// True when the view follows no other view.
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
// Looks along the system's Z, with its origin and axes.
void SetViewSys(CQUORView& view, const krt::geom::CLeftRefSys& sys);
// Perspective at the current target and planes, or parallel projection.
void SetViewPerspective(CQUORView& view, bool perspective);
// The grid's snap and grid settings, in one change.
void SetViewGrid(CQUORView& view, const CGrid& grid);
// Snap to grid on or off, with its base point, spacings and angle, in the order of the view setter.
void SetViewSnap(CQUORView& view, bool on, double baseX, double baseY, double spacingX, double spacingY, double angle);
// The grid shown or hidden, with its spacings.
void SetViewGrid(CQUORView& view, bool on, double spacingX, double spacingY);
// 0 wireframe or 3 flat shaded; other modes are refused.
void SetViewShadeMode(CQUORView& view, std::uint16_t mode);
// The UCS icon shown or hidden, and where.
void SetViewUcs(CQUORView& view, bool on, bool atOrigin);
// The UCS icon shown or hidden.
void SetViewUcsOn(CQUORView& view, bool on);
// The UCS icon at the UCS origin or in the corner.
void SetViewUcsAtOrigin(CQUORView& view, bool atOrigin);
// Shows the rectangle, widened to the view's proportions.
void SetViewWindowRect(CQUORView& view, const krt::geom::RECT_2D& rect);
// Moves the window's centre to the point, keeping its size.
void SetViewWindowCenter(CQUORView& view, const krt::geom::PNT_2D& centre);
// A window about the centre with the two scale factors.
void SetViewWindow(CQUORView& view, const krt::geom::PNT_2D& centre, double a, double b);
// The two scale factors about the current centre.
void SetViewWindowScaleFactors(CQUORView& view, double a, double b);
// The ratio of the vertical to the horizontal scale.
void SetViewWindowRatioFactor(CQUORView& view, double factor);
// Zooms about the window centre and redraws.
void ZoomCenterView(CQUORView& view, double factor);
// Magnifies twice about the centre.
void ZoomInView(CQUORView& view);
// Halves the magnification about the centre.
void ZoomOutView(CQUORView& view);
// Zooms about a pixel point and redraws.
void ZoomPtView(CQUORView& view, double factor, long x, long y);
// Centres the window on the point; nothing when the projector cannot project it.
void CenterView(CQUORView& view, const krt::geom::PNT_3D& point, bool remember);
// A preset direction 1..10 (top, bottom, front, back, left, right, four isometric ones).
void SetPresetView(CQUORView& view, unsigned index);
// Looks down from above (preset 1).
void SetPresetViewTop(CQUORView& view);
// Looks up from below (preset 2).
void SetPresetViewBottom(CQUORView& view);
// Looks from the front (preset 3).
void SetPresetViewFront(CQUORView& view);
// Looks from the back (preset 4).
void SetPresetViewBack(CQUORView& view);
// Looks from the left (preset 5).
void SetPresetViewLeft(CQUORView& view);
// Looks from the right (preset 6).
void SetPresetViewRight(CQUORView& view);
// Isometric from south-west (preset 7).
void SetPresetViewSWIso(CQUORView& view);
// Isometric from south-east (preset 8).
void SetPresetViewSEIso(CQUORView& view);
// Isometric from north-east (preset 9).
void SetPresetViewNEIso(CQUORView& view);
// Isometric from north-west (preset 10).
void SetPresetViewNWIso(CQUORView& view);
// Looks along the current user coordinate system's Z, in parallel projection.
void SetViewCurrentUcs(CQUORView& view);
// Looks at the image's plane, in parallel projection.
void SetViewAsImage(CQUORView& view, const CQUORImage& image);
