/*
 * Passes drawing calls on to a CQuorViewDrawMgr, so that callers need only its forward
 * declaration. Functions that take a CQUORView first ask it for its manager and do nothing when
 * there is none. The primitives with a colour argument set it on the manager and then draw, and
 * they do not put the earlier colour back. The filled shapes first turn their world corners into
 * whole window pixels through the manager's own viewport, and give up before changing the manager
 * if that fails. A printing manager is made here and belongs to the caller until it is handed back
 * for deletion.
 */
#include "core/api/DrawMgrApi.h"

#include "core/CQUOR.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

namespace {
// Whole window pixels of a world point in the manager's current viewport; false without a view or viewport.
bool ToPixels(const CQuorViewDrawMgr& drawer, double x, double y, std::int32_t& px, std::int32_t& py)
{
    const krt::geom::CWndVpt* viewport = drawer.GetWndVpt();
    // Both tests come before the conversion, so on false px and py keep what they held.
    if (drawer.GetView() == nullptr || viewport == nullptr)
        return false;
    px = viewport->GetViewXInt(x);
    py = viewport->GetViewYInt(y);
    return true;
}

// The pixel rectangle of two world corners, for the filled quads.
bool ToPixelRect(const CQuorViewDrawMgr& drawer, double x1, double y1, double x2, double y2, render::TPixelRect& out)
{
    std::int32_t ax = 0;
    std::int32_t ay = 0;
    std::int32_t bx = 0;
    std::int32_t by = 0;
    if (!ToPixels(drawer, x1, y1, ax, ay) || !ToPixels(drawer, x2, y2, bx, by))
        return false;
    // The world corners may come in either order, and an axis may run the other way in pixels, so
    // the corners are sorted here: pixels (40, 20) and (10, 90) give {10, 20, 40, 90}. When a
    // conversion fails, out is left as it was.
    out = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    return true;
}
} // namespace

// The scale test is a negated comparison, so NaN is refused along with zero and negative values.
// The window may be null as far as this function is concerned: it is passed on without a test.
CQuorViewDrawMgr* CreatePrinterDrawer(const krt::geom::CProjSys& proj, QPainter* printer, double dotsPerMm,
                                      krt::GWnd* window, const krt::geom::CWndVpt& viewport,
                                      const krt::geom::RECT_2D& area, CQUORView* view, double scale,
                                      krt::GColor background)
{
    // The page is the view's document, and the pens are divided by the scale: neither may be missing.
    if (printer == nullptr || view == nullptr || !(scale > 0.0))
        return nullptr;
    // The owning pointer keeps hold of the manager during initialisation, so an exception there
    // destroys it; release() then makes the caller the owner.
    auto drawer = CreateViewDrawMgr(false);
    drawer->InitPrinterDrawer(proj, *printer, dotsPerMm, window, viewport, area, *view, scale, background);
    return drawer.release();
}

void RemovePrinterDrawer(CQuorViewDrawMgr* drawer)
{
    // Deletion has to happen where the full class is known, because the header only declares it.
    // Pass only a manager that CreatePrinterDrawer handed out, since one with another owner would
    // be deleted twice.
    delete drawer;
}

krt::GDC* GetDrawMgrDC(const CQuorViewDrawMgr* drawer)
{
    return drawer != nullptr ? drawer->GetDC() : nullptr;
}

const krt::geom::CWndVpt* GetWndVpt(const CQuorViewDrawMgr& drawer)
{
    return drawer.GetWndVpt();
}

const krt::geom::CProjSys& GetProjSys(const CQuorViewDrawMgr& drawer)
{
    return drawer.GetProjSys();
}

void SetWndVpt(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport)
{
    drawer.SetWndVpt(viewport);
}

void SetWndVptRect(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport)
{
    drawer.SetWndVptRect(viewport);
}

void SetProjSys(CQuorViewDrawMgr& drawer, const krt::geom::CProjSys& proj)
{
    drawer.SetProjSys(proj);
}

void SetViewShadeMode(CQuorViewDrawMgr& drawer, std::uint16_t mode)
{
    drawer.SetViewShadeMode(mode);
}

void InitializeLights(CQuorViewDrawMgr& drawer, CQUOR& cad)
{
    drawer.InitializeLights(&cad);
}

void SetDoColorSelectedEnts(CQUORView& view, bool on)
{
    // Without a manager the setting is dropped here, not kept for one made later.
    if (CQuorViewDrawMgr* drawer = view.GetViewDrawMgr())
        drawer->SetDoColorSelectedEnts(on);
}

void SetViewNordOriented(CQUORView& view, bool on)
{
    if (CQuorViewDrawMgr* drawer = view.GetViewDrawMgr())
        drawer->SetViewNordOriented(on);
}

void DoDrawPlotPanel(CQUORView& view, const krt::geom::PNT_2D& corner, double width, double height)
{
    if (CQuorViewDrawMgr* drawer = view.GetViewDrawMgr())
        drawer->DoDrawPlotPanel(corner, width, height);
}

void AddClipRegion(CQuorViewDrawMgr& drawer, const krt::geom::RECT_2D& region, bool add)
{
    drawer.AddClipRegion(region, add);
}

krt::geom::RECT_2D GetBdryOfEnt(CQuorViewDrawMgr& drawer, const qor::CEnt* ent, const krt::geom::CProjSys& proj)
{
    return drawer.GetBdryOfEnt(ent, proj);
}

void DoBeginDraw(CQuorViewDrawMgr& drawer, bool xorMode, bool clipOff, bool direct)
{
    drawer.DoBeginDraw(xorMode, clipOff, direct);
}

void DoEndDraw(CQuorViewDrawMgr& drawer)
{
    drawer.DoEndDraw(true);
}

void DoEndDraw(CQuorViewDrawMgr& drawer, const render::TPixelRect& pixels)
{
    drawer.DoEndDrawRect(pixels, true);
}

bool DoEnableDisplayList(CQuorViewDrawMgr& drawer, bool enable)
{
    return drawer.DoEnableDisplayList(enable);
}

void DoDisableClipping(CQuorViewDrawMgr& drawer)
{
    drawer.DoDisableClipping();
}

void DoSetColor(CQuorViewDrawMgr& drawer, std::uint32_t rgb)
{
    drawer.DoSetColor(rgb, 0, false, false);
}

void DoDrawEnt(CQuorViewDrawMgr& drawer, const qor::CEnt& ent)
{
    // The manager takes the entity as non-const, so the const in this signature is not enforced
    // beyond this call.
    drawer.DoDrawEnt(const_cast<qor::CEnt*>(&ent), nullptr, false);
}

void DoDrawEntSimple(CQuorViewDrawMgr& drawer, const qor::CEnt& ent)
{
    drawer.DoDrawEntSimple(const_cast<qor::CEnt*>(&ent), nullptr);
}

void DoDrawLine2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2)
{
    drawer.DoSetColorIndex(colour, 0, false, false);
    drawer.DoDrawLine2D({x1, y1}, {x2, y2});
}

void DoDrawLine3D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2)
{
    drawer.DoSetColorIndex(colour, 0, false, false);
    drawer.DoDrawLine3D(x1, y1, x2, y2);
}

void DoDrawQuad2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2)
{
    drawer.DoSetColorIndex(colour, 0, false, false);
    // The list is switched on only for this outline. The previous state is kept and put back
    // below, so a caller that had it off finds it off again.
    const bool previous = drawer.DoEnableDisplayList(true);
    drawer.DoDrawQuad2D(x1, y1, x2, y2);
    drawer.DoEnableDisplayList(previous);
}

void DoDrawQuad3D(CQuorViewDrawMgr& drawer, std::uint16_t colour, double x1, double y1, double x2, double y2)
{
    drawer.DoSetColorIndex(colour, 0, false, false);
    drawer.DoDrawQuad3D(x1, y1, x2, y2);
}

void DoDrawText2D(CQuorViewDrawMgr& drawer, std::uint16_t colour, const qor::TEXT_3D& text)
{
    drawer.DoSetColorIndex(colour, 0, false, false);
    drawer.DoDrawText2D(text);
}

void DoDrawText(CQuorViewDrawMgr& drawer, std::uint16_t colour, const qor::TEXT_3D& text)
{
    drawer.DoSetColorIndex(colour, 0, false, false);
    drawer.DoDrawText(text);
}

void DoDrawLine(CQuorViewDrawMgr& drawer, unsigned x1, unsigned y1, unsigned x2, unsigned y2)
{
    // No colour is set here, so the caller sets it beforehand, for example with DoSetColor.
    drawer.DoDrawLine(x1, y1, x2, y2);
}

void DoDrawTriangle(CQuorViewDrawMgr& drawer, std::uint32_t rgb, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b,
                    const krt::geom::PNT_2D& c)
{
    std::int32_t p[6];
    // All three corners are converted before the colour is set, so a failed conversion leaves the
    // manager's colour alone. The array holds x and y in turn: a in 0 and 1, b in 2 and 3, c in 4
    // and 5.
    if (!ToPixels(drawer, a.x, a.y, p[0], p[1]) || !ToPixels(drawer, b.x, b.y, p[2], p[3]) ||
        !ToPixels(drawer, c.x, c.y, p[4], p[5]))
        return;
    drawer.DoSetColor(rgb, 0, false, false);
    drawer.DoDrawTriangle(p[0], p[1], p[2], p[3], p[4], p[5]);
}

void DoDrawQuad(CQuorViewDrawMgr& drawer, std::uint32_t rgb, double x1, double y1, double x2, double y2)
{
    render::TPixelRect rect;
    if (!ToPixelRect(drawer, x1, y1, x2, y2, rect))
        return;
    drawer.DoSetColor(rgb, 0, false, false);
    drawer.DoDrawQuad(rect);
}

void DoDrawQuadBkgrd(CQuorViewDrawMgr& drawer, std::uint32_t rgb, double x1, double y1, double x2, double y2)
{
    render::TPixelRect rect;
    if (!ToPixelRect(drawer, x1, y1, x2, y2, rect))
        return;
    // The colour goes in as background fill instead of through DoSetColor; the quad call itself is
    // the same as in DoDrawQuad.
    drawer.SetBackgroundFillColor(rgb);
    drawer.DoDrawQuad(rect);
}

bool DoDrawImage(CQuorViewDrawMgr& drawer, const render::TPixelRect& bounds, const krt::geom::CProjSys& proj,
                 CQUORImage* image, render::TPixelRect& out)
{
    return drawer.DoDrawImage(bounds, proj, image, nullptr, out, nullptr);
}
