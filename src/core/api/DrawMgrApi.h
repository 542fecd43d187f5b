#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/RenderTypes.h"
#include "platform/window/GDrawTools.h"

#include <cstdint>

class CQUOR;
class CQUORImage;
class CQUORView;
class CQuorViewDrawMgr;
class QPainter;
namespace krt {
class GDC;
class GWnd;
} // namespace krt
namespace qor {
class CEnt;
class TEXT_3D;
} // namespace qor

// Drawing straight through a view's drawing manager (host overlays, printing). Colours are palette indices
// or RGB values as each function says; coordinates are world units unless said otherwise.

// A drawing manager for printing the view's document through the printer's painter (dotsPerMm device pixels a
// millimetre), with the plotter pens; RemovePrinterDrawer destroys it. Null without a printer or a view, or with a
// scale that is not positive (pen widths are divided by it).
CQuorViewDrawMgr* CreatePrinterDrawer(const krt::geom::CProjSys& proj, QPainter* printer, double dotsPerMm,
                                      krt::GWnd* window, const krt::geom::CWndVpt& viewport,
                                      const krt::geom::RECT_2D& area, CQUORView* view, double scale,
                                      krt::GColor background);
// Nothing for null.
void RemovePrinterDrawer(CQuorViewDrawMgr* drawer);
krt::GDC* GetDrawMgrDC(const CQuorViewDrawMgr* drawer);
// Null when the manager has no current rendition.
const krt::geom::CWndVpt* GetWndVpt(const CQuorViewDrawMgr& drawer);
const krt::geom::CProjSys& GetProjSys(const CQuorViewDrawMgr& drawer);
void SetWndVpt(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport);
void SetWndVptRect(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport);
void SetProjSys(CQuorViewDrawMgr& drawer, const krt::geom::CProjSys& proj);

// --- settings of the manager
void SetViewShadeMode(CQuorViewDrawMgr& drawer, std::uint16_t mode);
void InitializeLights(CQuorViewDrawMgr& drawer, CQUOR& cad);
void SetDoColorSelectedEnts(CQUORView& view, bool on);
void SetViewNordOriented(CQUORView& view, bool on);
void DoDrawPlotPanel(CQUORView& view, const krt::geom::PNT_2D& corner, double width, double height);
void AddClipRegion(CQuorViewDrawMgr& drawer, const krt::geom::RECT_2D& region, bool add);
krt::geom::RECT_2D GetBdryOfEnt(CQuorViewDrawMgr& drawer, const qor::CEnt* ent, const krt::geom::CProjSys& proj);

// --- a drawing pass
void DoBeginDraw(CQuorViewDrawMgr& drawer, bool a, bool b, bool c);
void DoEndDraw(CQuorViewDrawMgr& drawer);
void DoEndDraw(CQuorViewDrawMgr& drawer, const render::TPixelRect& pixels);
// Returns the previous state.
bool DoEnableDisplayList(CQuorViewDrawMgr& drawer, bool enable);
void DoDisableClipping(CQuorViewDrawMgr& drawer);
void DoSetColor(CQuorViewDrawMgr& drawer, std::uint32_t rgb);

// --- primitives
void DoDrawEnt(CQuorViewDrawMgr& drawer, const qor::CEnt& ent);
void DoDrawEntSimple(CQuorViewDrawMgr& drawer, const qor::CEnt& ent);
void DoDrawLine2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
void DoDrawLine3D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
void DoDrawQuad2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
void DoDrawQuad3D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
void DoDrawText2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, const qor::TEXT_3D& text);
void DoDrawText(CQuorViewDrawMgr& drawer, std::uint16_t colour, const qor::TEXT_3D& text);
// In pixels.
void DoDrawLine(CQuorViewDrawMgr& drawer, unsigned x1, unsigned y1, unsigned x2, unsigned y2);
// Nothing without a view and a viewport.
void DoDrawTriangle(CQuorViewDrawMgr& drawer, std::uint32_t rgb, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b,
                    const krt::geom::PNT_2D& c);
void DoDrawQuad(CQuorViewDrawMgr& drawer, std::uint32_t rgb, double x1, double y1, double x2, double y2);
void DoDrawQuadBkgrd(CQuorViewDrawMgr& drawer, std::uint32_t rgb, double x1, double y1, double x2, double y2);
// The image in the projection; out receives its window pixels. False for an image that is off or that does not
// reach into the bounds.
bool DoDrawImage(CQuorViewDrawMgr& drawer, const render::TPixelRect& bounds, const krt::geom::CProjSys& proj,
                 CQUORImage* image, render::TPixelRect& out);
