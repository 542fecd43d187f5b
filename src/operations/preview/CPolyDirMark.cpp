/*
 * Draws a small arrowhead on segments of the polylines shown in a view, so that their direction
 * can be seen. Draw walks the view's display entities, passes over those that are no polyline or
 * do not meet the window, collects the vertices with VisibleVertices, projects the chosen pairs of
 * neighbours and hands each segment to DrawArrow. The vertices are in world coordinates but the
 * arrow size is in pixels, so DrawArrow converts the size by the scale of the viewport.
 */
#include "operations/preview/CPolyDirMark.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// Polylines whose low four flag bits are set (fitted, spline) have many visible vertices: every fifth segment.
constexpr std::uint32_t kCurveBits = 0xF;
constexpr std::uint32_t kCurveStride = 5;
constexpr double kWing = 3.0 * std::numbers::pi / 4.0;

// The open arrowhead at the segment's end: two wings at 135 degrees either side of its direction.
void DrawArrow(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport, const krt::geom::LINE_2D& segment,
               double size)
{
    const PNT_2D& end = segment.p2;
    PNT_2D wing[2];
    if (viewport.IsIsotropic()) {
        const double theta = std::atan2(segment.p2.y - segment.p1.y, segment.p2.x - segment.p1.x);
        const double d = viewport.GetWorldXDistance(size);
        for (int k = 0; k < 2; ++k) {
            // More than 90 degrees off the direction, so the wings point backwards: for a segment
            // along +x ending at (10, 0) and d = 2 they lie near (8.59, 1.41) and (8.59, -1.41).
            const double a = theta + (k == 0 ? kWing : -kWing);
            wing[k] = {end.x + std::cos(a) * d, end.y + std::sin(a) * d};
        }
    } else {
        double sx = 0.0;
        double sy = 0.0;
        viewport.GetScaleFactors(sx, sy);
        // Both factors are divisors below; written as negations, the tests also turn away NaN.
        if (!(sx > 0.0) || !(sy > 0.0))
            return;
        // The direction as it looks in pixels, the wings measured in pixels along each axis.
        const double theta = std::atan2((segment.p2.y - segment.p1.y) * sy, (segment.p2.x - segment.p1.x) * sx);
        for (int k = 0; k < 2; ++k) {
            const double a = theta + (k == 0 ? kWing : -kWing);
            // Dividing by each axis's factor turns pixels into plane units: with size 8, sx 2 and
            // sy 4, a segment along +x gets offsets of about -2.83 and 1.41, which are 5.66 pixels
            // on either axis.
            wing[k] = {end.x + std::cos(a) * size / sx, end.y + std::sin(a) * size / sy};
        }
    }
    // Three strokes from the segment's end through both wings and back close the head to a
    // triangle.
    drawer.DoDrawLine2D(end, wing[0]);
    drawer.DoDrawLine2D(wing[0], wing[1]);
    drawer.DoDrawLine2D(wing[1], end);
}

// The visible vertices of a polyline of either kind in world coordinates; empty for any other entity.
std::vector<PNT_3D> VisibleVertices(const qor::CEnt& ent, std::uint32_t& flags)
{
    std::vector<PNT_3D> points;
    if (ent.GetType() == qor::EntType::Polyline3D) {
        const auto& p3 = static_cast<const qor::CEntPolyline3D&>(ent);
        flags = p3.GetFlags();
        points.reserve(p3.GetNoVisibleVertex());
        for (std::uint32_t i = 0; i < p3.GetNoVisibleVertex(); ++i)
            points.push_back(p3.GetVertexPos(i));
    } else if (ent.GetType() == qor::EntType::Polyline2D) {
        const auto& p2 = static_cast<const qor::CEntPolyline2D&>(ent);
        flags = p2.GetFlags();
        // The vertices of a 2D polyline go through this converter, so that Draw can project both
        // kinds alike.
        const qor::CEntPolyline2DWorldConverter world(p2);
        points.reserve(p2.GetNoVisibleVertex());
        for (std::uint32_t i = 0; i < p2.GetNoVisibleVertex(); ++i)
            points.push_back(world.GetVisVertexWorldPos(i));
    }
    return points;
}

} // namespace

krt::Ref<CPolyDirMark> CPolyDirMark::Create(std::uint32_t arrowSize)
{
    return krt::Ref<CPolyDirMark>::Adopt(new CPolyDirMark(arrowSize));
}

void CPolyDirMark::Draw(CQUORView* view, std::uint32_t flags)
{
    (void)flags; // drawn the same way whatever the flags say
    CQuorViewDrawMgr* drawer = view ? view->GetViewDrawMgr() : nullptr;
    const krt::geom::CWndVpt* viewport = view ? view->GetWndVpt() : nullptr;
    const IProjector* projector = view ? view->GetProjector() : nullptr;
    if (!drawer || !viewport || !projector || !view->IsComputationEnabled())
        return;
    const krt::Ref<IDisplayEntIterator> iterator = view->GetDisplayEntIterator();
    if (!iterator)
        return;

    // Begun only after the checks above, so that no early return leaves the drawing open.
    drawer->DoBeginDraw(false, true, true);
    const CQUOR& cad = view->GetQUOR();
    drawer->DoSetColor(GetClrNo(cad, static_cast<long>(GetPolyDirColorIndex(cad))).Ref(), 0, false, false);
    const krt::geom::RECT_2D& window = viewport->GetWindowRect();
    const double pixel = viewport->GetPixelSize();
    const double size = static_cast<double>(m_size);
    while (CDisplayEnt* shown = iterator->Next()) {
        const qor::CEnt* ent = shown->GetEnt();
        if (!ent || (ent->GetType() != qor::EntType::Polyline3D && ent->GetType() != qor::EntType::Polyline2D))
            continue;
        if (!shown->Intersects(pixel, window))
            continue;
        std::uint32_t polyFlags = 0;
        const std::vector<PNT_3D> points = VisibleVertices(*ent, polyFlags);
        const std::uint32_t stride = (polyFlags & kCurveBits) == 0 ? 1 : kCurveStride;
        // Here i is the index of a segment's end point, so fewer than two points draw nothing.
        // With 12 points a plain polyline gets 11 arrows, a curve those at the points 1, 6 and 11.
        for (std::size_t i = 1; i < points.size(); i += stride) {
            krt::geom::LINE_2D segment;
            // A segment that does not project is left without an arrow and the loop goes on.
            if (projector->To2D(points[i - 1], points[i], segment))
                DrawArrow(*drawer, *viewport, segment, size);
        }
    }
    drawer->DoEndDraw(true);
}
