// Picking, panning, zooming and the extents of views: the exported calls that act on a view window.
#include "core/api/PickZoomSelect.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/image/CQUORImage.h"
#include "select/pick/CEntSelector.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"
#include "view/strategy/CQUORViewSetter.h"

#include <cmath>

namespace {

// Image axes closer than this cosine to the projection's are taken as parallel to them.
constexpr double kParallelCosine = 0.9999999;

const krt::geom::RECT_2D& WindowOf(const CQUORView& view)
{
    return view.GetWndVpt()->GetWindowRect();
}

// A region a window can show: finite and not inverted. A flat one or a single point is fine: the viewport fits
// its long side, or keeps its scale about the point.
bool IsZoomable(const krt::geom::RECT_2D& region)
{
    // The finite test is needed besides validRegion because an infinite bound can still be in the
    // right order.
    return region.validRegion() && std::isfinite(region.xmin) && std::isfinite(region.ymin) &&
           std::isfinite(region.xmax) && std::isfinite(region.ymax);
}

bool SameRect(const krt::geom::RECT_2D& a, const krt::geom::RECT_2D& b)
{
    // The comparison is exact, without tolerance, so a window that differs in the last digit still
    // counts as a new one.
    return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}

// Grows the extents by one raster image as the view projects it.
void GrowByImage(krt::geom::RECT_2D& extents, const CQUORImage& image, const krt::geom::CProjSys& proj,
                 const IProjector& projector)
{
    // The extents stay as they are in a perspective view; images add to them in parallel
    // projection only.
    if (proj.IsPerspective())
        return;
    const krt::geom::CRefSys& plane = image.GetRefSys();
    // Both axes must agree in direction, not just in line: an opposite axis gives -1 and takes the
    // corner path below. A turn of 0.001 radians gives a cosine of about 0.9999995, which is
    // already under the limit.
    const bool parallel = plane.GetXAxis().Dot(proj.GetXAxis()) >= kParallelCosine &&
                          plane.GetYAxis().Dot(proj.GetYAxis()) >= kParallelCosine;
    if (parallel) {
        // The image's own rectangle, its lower-left corner carried to the projection through the world.
        const double half = image.GetScale() * 0.5;
        // Half the scale is added on each side. With scale 2 and x from 0 to 10, x0 is -1 and the
        // width is 10 + 1 + 1 = 12. The width and height need no conversion because the axes are
        // parallel here.
        const double x0 = image.GetXMin() - half;
        const double y0 = image.GetYMin() - half;
        const krt::geom::PNT_3D corner = proj.ToRefSys(plane.ToWorld({x0, y0, 0.0}));
        const double width = image.GetXMax() + half - x0;
        const double height = image.GetYMax() + half - y0;
        extents.updateRegion(krt::geom::RECT_2D(corner.x, corner.y, corner.x + width, corner.y + height));
        return;
    }
    krt::geom::PNT_3D corners[4];
    image.GetImageWorldBdry(corners);
    for (const krt::geom::PNT_3D& world : corners) {
        krt::geom::PNT_2D projected;
        // Each corner counts by itself; one that cannot be projected is left out and the rest
        // still grow the extents.
        if (projector.To2D(world, projected))
            extents.updateRegion(projected);
    }
}

} // namespace

// --- picking

qor::CEnt* PickEntity(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                      IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag)
{
    CSingleEntSelector selector(&view, strategy, locked, flag);
    return selector.Pick(point, dx, dy);
}

qor::CEnt* PickEntity(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                      IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag,
                      qor::CEnt*& hit, unsigned& hitCode)
{
    CSingleEntSelector selector(&view, strategy, locked, flag);
    qor::CEnt* picked = selector.Pick(point, dx, dy);
    // Read after Pick, while the selector still exists. For a hit inside a block this can differ
    // from the returned entity, which is then the base insert.
    hit = selector.GetEnt();
    hitCode = selector.GetHitCode();
    return picked;
}

void PickEntities(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                  IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag, int maxCount,
                  std::vector<qor::CEnt*>& hits)
{
    // This test must come before the cast below: -1 turned into an unsigned 32-bit number would be
    // 4294967295, in effect no limit.
    if (maxCount <= 0)
        return;
    CMultiEntSelector selector(&view, strategy, locked, flag);
    // Picking into a list of its own keeps what the caller already has in hits, and maxCount
    // limits just the new ones.
    std::vector<qor::CEnt*> picked;
    selector.Pick(point, dx, dy, static_cast<std::uint32_t>(maxCount), picked);
    hits.insert(hits.end(), picked.begin(), picked.end());
}

// --- pan and zoom

void PanView(CQUORView& view, double dx, double dy)
{
    // The setter lives until the function returns, so the grips and the display lists are updated
    // before it is destroyed, with the new centre already set.
    CQUORViewSetter setter(&view, true);
    const krt::geom::PNT_2D centre = WindowOf(view).center();
    setter.SetWindowCenter({centre.x + dx, centre.y + dy});
    view.RecalcGripPos();
    view.OnChangeWndVptRectDL(true);
}

void PanLeftView(CQUORView& view)
{
    // A window 30 wide moves its centre by +10 in x.
    PanView(view, WindowOf(view).width() / 3.0, 0.0);
}

void PanRightView(CQUORView& view)
{
    PanView(view, -WindowOf(view).width() / 3.0, 0.0);
}

void PanUpView(CQUORView& view)
{
    // The window goes down, so the picture appears to go up: a height of 30 gives a dy of -10.
    PanView(view, 0.0, -WindowOf(view).height() / 3.0);
}

void PanDownView(CQUORView& view)
{
    PanView(view, 0.0, WindowOf(view).height() / 3.0);
}

void ZoomRegion(CQUORView& view, const krt::geom::RECT_2D& region, bool)
{
    // Leaving before the setter exists means a zoom that changes nothing does not save a previous
    // view.
    if (!IsZoomable(region) || SameRect(region, WindowOf(view)))
        return;
    CQUORViewSetter setter(&view, true);
    setter.SetWindowBdry(region);
}

void ZoomRegion(CQUORView& view, const krt::geom::RECT_3D& box, bool unused)
{
    const IProjector* projector = view.GetProjector();
    if (!projector || !box.validRegion())
        return;
    krt::geom::RECT_2D region;
    // All eight corners are projected because in a turned view any of them can be the outermost.
    // If one fails the view is left alone, since a region from the others could cut off part of
    // the box.
    for (const double x : {box.xmin, box.xmax})
        for (const double y : {box.ymin, box.ymax})
            for (const double z : {box.zmin, box.zmax}) {
                krt::geom::PNT_2D projected;
                if (!projector->To2D(x, y, z, projected))
                    return;
                region.updateRegion(projected);
            }
    ZoomRegion(view, region, unused);
}

void ZoomAll(CQUORView& view, bool unused)
{
    const krt::geom::RECT_2D limits = GetLims(view.GetQUOR());
    // The limits are taken as a flat box at z = 0 and projected, so in a tilted view the window
    // frames them as they are seen there, not by their plain x and y.
    ZoomRegion(view, krt::geom::RECT_3D({limits.xmin, limits.ymin, 0.0}, {limits.xmax, limits.ymax, 0.0}), unused);
}

void ZoomExtents(CQUORView& view, bool unused)
{
    // Extents without a valid region are turned away by ZoomRegion, which leaves the window as it
    // is.
    ZoomRegion(view, GetExtentRect(view), unused);
}

// --- extents

krt::geom::RECT_2D GetExtentRect(const CQUORView& view)
{
    krt::geom::RECT_2D extents = view.GetExtentBdry();
    const IProjector* projector = view.GetProjector();
    // Images count only when both the document and the view show them.
    if (!projector || !view.GetQUOR().IsImageVisible() || !view.IsImageVisible())
        return extents;
    const krt::geom::CProjSys& proj = view.GetViewDrawMgr()->GetProjSys();
    // An overlay image takes the place of the visible images: when there is one, the list below is
    // not asked for.
    if (const CQUORImage* own = view.GetOverlayImage()) {
        GrowByImage(extents, *own, proj, *projector);
        return extents;
    }
    std::vector<CQUORImage*> images;
    view.GetVisibleImages(images);
    for (const CQUORImage* image : images)
        GrowByImage(extents, *image, proj, *projector);
    return extents;
}
