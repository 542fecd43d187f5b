/*
 * Turns what a view shows into output outside its window: an image file, or a page drawn through a
 * QPainter. Both use the view's projection; printing widens the window to the page with the helper
 * that also shapes the paper rectangle, then passes the document's entities to a printer drawer.
 */
#include "Pictures.h"

#include <core/CQUOR.h>
#include <core/api/DrawMgrApi.h>
#include <core/api/ViewApi.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CDrawing.h>
#include <platform/model/entities/CEnt.h>
#include <platform/model/entities/CEntCollection.h>
#include <view/CQUORView.h>
#include <view/print/OffscreenImages.h>

#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

namespace host {

namespace {

// The window widened, about its centre, to the proportions of a page of w x h.
krt::geom::RECT_2D Widened(const krt::geom::RECT_2D& window, double w, double h)
{
    const double cx = (window.xmin + window.xmax) / 2.0;
    const double cy = (window.ymin + window.ymax) / 2.0;
    double halfW = (window.xmax - window.xmin) / 2.0;
    double halfH = (window.ymax - window.ymin) / 2.0;
    // Cross products compare the proportions without dividing. A 100 x 100 window on a 297 x 210
    // page gives 50 * 210 = 10500 against 50 * 297 = 14850, so it is too narrow: halfW becomes
    // about 70.7 and halfH stays 50. One side grows and neither shrinks, so nothing of the window
    // is cut off.
    if (halfW * h < halfH * w)
        halfW = halfH * w / h;
    else
        halfH = halfW * h / w;
    return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

} // namespace

krt::geom::RECT_2D PaperOfView(const CQUORView& view)
{
    krt::geom::RECT_2D window = GetViewWndVpt(view).GetWindowRect();
    const double marginX = (window.xmax - window.xmin) * 0.1;
    const double marginY = (window.ymax - window.ymin) * 0.1;
    window = {window.xmin + marginX, window.ymin + marginY, window.xmax - marginX, window.ymax - marginY};
    return Widened(window, 297.0, 210.0);
}

bool ExportViewPicture(CQUOR& cad, CQUORView& view, const QString& path)
{
    const krt::geom::CWndVpt& viewport = GetViewWndVpt(view);
    int width = 0;
    int height = 0;
    viewport.GetViewportSize(width, height);
    QImage picture;
    // The size is tested before the casts, since a negative number would turn into a huge unsigned
    // one.
    if (width <= 0 || height <= 0 ||
        !CreateViewDib(cad, GetProjSys(view), viewport.GetWindowRect(), static_cast<std::uint32_t>(width),
                       static_cast<std::uint32_t>(height), picture))
        return false;
    return picture.save(path);
}

void PrintView(CQUOR& cad, CQUORView& view, QPrinter& printer, const krt::geom::RECT_2D* area)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    const QRect page = painter.viewport();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    const krt::geom::RECT_2D window =
        Widened(area ? *area : GetViewWndVpt(view).GetWindowRect(), static_cast<double>(page.width()), page.height());
    const krt::geom::CWndVpt viewport(window, page.width(), page.height());
    // An inch has 25.4 mm: 300 dots per inch give about 11.8 dots per millimetre, and the inverse
    // passed below is about 0.085 mm per dot.
    const double dotsPerMm = printer.resolution() / 25.4;
    // The scale is the page's millimetres per printer dot: plotter pens of a fixed width (in millimetres) come
    // out in dots.
    CQuorViewDrawMgr* drawer = CreatePrinterDrawer(GetProjSys(view), &painter, dotsPerMm, nullptr, viewport, window,
                                                   &view, 1.0 / dotsPerMm, krt::GColor(255, 255, 255));
    if (!drawer)
        return;
    qor::CEntCollection all;
    qor::GetEntireEntCollection(*cad.GetData(), all);
    qor::CEntCollection::Walk walk(all);
    while (qor::CEnt* ent = walk.GetNext()) {
        // An entity that belongs to no drawing is printed; one in a hidden drawing is skipped.
        const qor::CDrawing* drawing = ent->GetDrawing();
        if (drawing == nullptr || drawing->IsVisible())
            DoDrawEnt(*drawer, *ent);
    }
    // Drawing is ended before the drawer is removed, while the painter it was given still exists.
    DoEndDraw(*drawer);
    RemovePrinterDrawer(drawer);
}

} // namespace host
