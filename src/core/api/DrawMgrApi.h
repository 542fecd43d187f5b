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
// scale that is not positive (the widths of the pens that override, in millimetres, are divided by it: the page's
// millimetres per printer dot give them in dots).
CQuorViewDrawMgr* CreatePrinterDrawer(const krt::geom::CProjSys& proj, QPainter* printer, double dotsPerMm,
                                      krt::GWnd* window, const krt::geom::CWndVpt& viewport,
                                      const krt::geom::RECT_2D& area, CQUORView* view, double scale,
                                      krt::GColor background);
// Nothing for null.
void RemovePrinterDrawer(CQuorViewDrawMgr* drawer);
// The device context of the manager's current rendition; null for a null manager.
krt::GDC* GetDrawMgrDC(const CQuorViewDrawMgr* drawer);
// Null when the manager has no current rendition.
const krt::geom::CWndVpt* GetWndVpt(const CQuorViewDrawMgr& drawer);
// The projection of the 3D projector of the manager's display lists.
const krt::geom::CProjSys& GetProjSys(const CQuorViewDrawMgr& drawer);
// The window and viewport the manager draws into.
void SetWndVpt(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport);
// Only the viewport's pixel rectangle, keeping the window.
void SetWndVptRect(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport);
// The projection of the manager's current rendition.
void SetProjSys(CQuorViewDrawMgr& drawer, const krt::geom::CProjSys& proj);

// --- settings of the manager
// 0 wireframe or 3 flat shaded for what the manager draws.
void SetViewShadeMode(CQuorViewDrawMgr& drawer, std::uint16_t mode);
// Takes the document's lights into the manager's renderer.
void InitializeLights(CQuorViewDrawMgr& drawer, CQUOR& cad);
// Whether the view draws selected entities in the selection colour.
void SetDoColorSelectedEnts(CQUORView& view, bool on);
// Whether the view turns its picture so that north is up.
void SetViewNordOriented(CQUORView& view, bool on);
// Draws the paper panel of the given size from its lower-left corner.
void DoDrawPlotPanel(CQUORView& view, const krt::geom::PNT_2D& corner, double width, double height);
// Adds the world region to the clipping, or starts the clipping over with it.
void AddClipRegion(CQuorViewDrawMgr& drawer, const krt::geom::RECT_2D& region, bool add);
// The entity's boundary in the projection.
krt::geom::RECT_2D GetBdryOfEnt(CQuorViewDrawMgr& drawer, const qor::CEnt* ent, const krt::geom::CProjSys& proj);

// --- a drawing pass
// Opens a drawing pass: XOR drawing, clipping off, straight onto the window.
void DoBeginDraw(CQuorViewDrawMgr& drawer, bool xorMode, bool clipOff, bool direct);
// Closes the pass and switches clipping back on.
void DoEndDraw(CQuorViewDrawMgr& drawer);
// Closes the pass showing only the pixel rectangle, clipping back on.
void DoEndDraw(CQuorViewDrawMgr& drawer, const render::TPixelRect& pixels);
// Returns the previous state.
bool DoEnableDisplayList(CQuorViewDrawMgr& drawer, bool enable);
// Draws without clipping until the pass ends.
void DoDisableClipping(CQuorViewDrawMgr& drawer);
// The colour of what follows, without line weight.
void DoSetColor(CQuorViewDrawMgr& drawer, std::uint32_t rgb);

// --- primitives
// Draws the entity at once, as its display entities draw it.
void DoDrawEnt(CQuorViewDrawMgr& drawer, const qor::CEnt& ent);
// Draws the entity at once in its resolved colour, without highlighting.
void DoDrawEntSimple(CQuorViewDrawMgr& drawer, const qor::CEnt& ent);
// A line between two world points at z = 0, recorded in the display list, in the palette colour.
void DoDrawLine2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
// A line between two world points at z = 0, drawn at once, in the palette colour.
void DoDrawLine3D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
// The outline of a world rectangle in window pixels, recorded in the display list, in the palette colour.
void DoDrawQuad2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
// The outline of a rectangle at z = 0 as the view projects it, in the palette colour.
void DoDrawQuad3D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2);
// A text as seen from above (world X and Y), whatever the view's projection, in the palette colour.
void DoDrawText2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, const qor::TEXT_3D& text);
// A text as the view projects it, in the palette colour.
void DoDrawText(CQuorViewDrawMgr& drawer, std::uint16_t colour, const qor::TEXT_3D& text);
// In pixels.
void DoDrawLine(CQuorViewDrawMgr& drawer, unsigned x1, unsigned y1, unsigned x2, unsigned y2);
// Nothing without a view and a viewport.
void DoDrawTriangle(CQuorViewDrawMgr& drawer, std::uint32_t rgb, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b,
                    const krt::geom::PNT_2D& c);
// A filled world rectangle in the colour; nothing without a view and a viewport.
void DoDrawQuad(CQuorViewDrawMgr& drawer, std::uint32_t rgb, double x1, double y1, double x2, double y2);
// As DoDrawQuad, filled with the colour as background.
void DoDrawQuadBkgrd(CQuorViewDrawMgr& drawer, std::uint32_t rgb, double x1, double y1, double x2, double y2);
// The image in the projection; out receives its window pixels. False for an image that is off or that does not
// reach into the bounds.
bool DoDrawImage(CQuorViewDrawMgr& drawer, const render::TPixelRect& bounds, const krt::geom::CProjSys& proj,
                 CQUORImage* image, render::TPixelRect& out);
