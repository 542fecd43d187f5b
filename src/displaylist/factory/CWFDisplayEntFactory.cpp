/*
 * Turns model geometry into display entities: points are projected to the view plane, clipped to
 * the local-origin window and turned into pixel cells. The Create methods mostly choose flags and
 * pass on to a few Make methods, which build the leaves and hand them to AppendCreated or Link.
 * Link gives the entity to the target list, or holds it as an orphan when no list is set, and
 * records it in m_last. Shapes of several parts use BeginPieces, CollectPiece and EndPieces to
 * gather orphans into one set, so that the list and map see one display entity for the model
 * entity.
 */
#include "displaylist/factory/CWFDisplayEntFactory.h"

#include "displaylist/ents/CDisplayBlock.h"
#include "displaylist/ents/CDisplayBlockInsert.h"
#include "displaylist/ents/CDisplayEntPolylineComplex.h"
#include "displaylist/ents/CDisplayEntSet.h"
#include "displaylist/ents/LeafDisplayEnts.h"
#include "displaylist/manager/CDisplayList.h"
#include "displaylist/manager/CEntDisplayMap.h"
#include "displaylist/util/PixelPoints.h"
#include "displaylist/util/ThickFace.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/render/C3DRndProjector.h"

#include <limits>

using namespace displaylist;
using krt::geom::PNT_3D;

namespace {

// The view-plane polygon clipped to the rectangle (one edge at a time): a fill keeps the area inside.
std::vector<PNT_3D> ClipPolygon(std::vector<PNT_3D> poly, const krt::geom::RECT_2D& r)
{
    // Keeps each corner that is inside and adds a crossing wherever an edge changes sides. With an
    // empty polygon the loop does not run, so the modulo by its size is never reached.
    const auto clipEdge = [&poly](auto inside, auto cross) {
        std::vector<PNT_3D> out;
        out.reserve(poly.size() + 4);
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const PNT_3D& a = poly[i];
            const PNT_3D& b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina)
                out.push_back(a);
            if (ina != inb)
                out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    const auto atX = [](const PNT_3D& a, const PNT_3D& b, double x) {
        // Called only when exactly one end is inside, so a.x and b.x differ and the division is
        // defined. From x = 0 to x = 10 with the border at 4, t is 0.4, and y and z are taken at
        // that same fraction.
        const double t = (x - a.x) / (b.x - a.x);
        return PNT_3D{x, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    };
    const auto atY = [](const PNT_3D& a, const PNT_3D& b, double y) {
        const double t = (y - a.y) / (b.y - a.y);
        return PNT_3D{a.x + (b.x - a.x) * t, y, a.z + (b.z - a.z) * t};
    };
    // Each pass works on the result of the one before, so after the fourth the polygon lies within
    // all four borders. A concave polygon cut into parts stays one polygon, its parts joined along
    // the border, which suits a fill but not an outline.
    clipEdge([&](const PNT_3D& p) { return p.x >= r.xmin; }, [&](auto& a, auto& b) { return atX(a, b, r.xmin); });
    clipEdge([&](const PNT_3D& p) { return p.x <= r.xmax; }, [&](auto& a, auto& b) { return atX(a, b, r.xmax); });
    clipEdge([&](const PNT_3D& p) { return p.y >= r.ymin; }, [&](auto& a, auto& b) { return atY(a, b, r.ymin); });
    clipEdge([&](const PNT_3D& p) { return p.y <= r.ymax; }, [&](auto& a, auto& b) { return atY(a, b, r.ymax); });
    return poly;
}

// True for a parallel projection whose Z axis points straight down the world Z axis, that is with
// z = -1 within 2e-12.
bool IsPlanView(const render::C3DRndProjector& projector)
{
    const krt::geom::CProjSys& proj = projector.GetProjSys();
    return !proj.IsPerspective() && std::abs(-proj.GetZAxis().z - 1.0) <= 2e-12;
}

} // namespace

// The projector and window are used without a null test by the creating methods, so both must be
// valid before anything is created.
CWFDisplayEntFactory::CWFDisplayEntFactory(render::C3DRndProjector* projector, CLocalOriginStack* window, double scale)
    : m_projector(projector), m_window(window), m_scale(scale)
{}

// Either pointer may be null: without a list, created entities wait in m_orphans; without a map,
// they are not registered.
void CWFDisplayEntFactory::SetTarget(CDisplayList* list, CEntDisplayMap* map)
{
    m_list = list;
    m_map = map;
}

void CWFDisplayEntFactory::AppendCreated(std::unique_ptr<CDisplayEnt> created)
{
    // The region is computed before linking, so the list receives the entity with its region
    // already set. Entities that bring their own region go straight to Link instead.
    created->UpdateRegion(*m_projector, *m_window);
    Link(std::move(created));
}

void CWFDisplayEntFactory::Link(std::unique_ptr<CDisplayEnt> created)
{
    // The raw pointer is taken first because created gives up ownership in both branches below,
    // while the map and m_last still need the address.
    CDisplayEnt* ent = created.get();
    if (m_list) {
        m_list->Append(created.release());
    } else {
        m_orphans.push_back(std::move(created)); // taken by the caller through TakeLastCreated
    }
    if (m_map)
        m_map->Set(ent->GetEnt(), ent);
    m_last = ent;
}

std::unique_ptr<CDisplayEnt> CWFDisplayEntFactory::TakeLastCreated()
{
    // Hands out an entity only if the last creation succeeded and was left as an orphan. The Make
    // methods clear m_last at their start, so a shape that turns out invisible yields null here
    // and not the piece made before it.
    if (!m_last || m_orphans.empty() || m_orphans.back().get() != m_last)
        return nullptr;
    std::unique_ptr<CDisplayEnt> ent = std::move(m_orphans.back());
    m_orphans.pop_back();
    return ent;
}

std::vector<std::vector<TPixelPoint>> CWFDisplayEntFactory::ProjectPoints(std::span<const PNT_3D> points) const
{
    // Each segment projected (cut at the front plane) and clipped to the window; a gap, or a re-entry at
    // another point than the last exit, ends the run, so no chord is drawn where nothing is.
    std::vector<std::vector<TPixelPoint>> runs;
    const krt::geom::RECT_2D& window = m_window->GetWindow();
    // While joined is false, lastEnd is not read, so it needs no starting value.
    bool joined = false;
    TPixelPoint lastEnd;
    for (std::size_t i = 1; i < points.size(); ++i) {
        PNT_3D a, b, ca, cb;
        if (!m_projector->ProjectLine3DTo2D(points[i - 1], points[i], a, b) || !ClipPixelLine(window, a, b, ca, cb)) {
            // This segment shows nothing, so the next visible one must open a new run even if it
            // starts at the same cell.
            joined = false;
            continue;
        }
        TPixelPoint start, end;
        WorldToPixelPoint(*m_window, ca, start);
        WorldToPixelPoint(*m_window, cb, end);
        // Ends are compared as cells, after rounding to pixels, so a small numeric difference from
        // clipping does not split a run.
        if (!joined || start.x != lastEnd.x || start.y != lastEnd.y) {
            // Room for the rest of the chain: a run that is not cut takes it all, and the cells the display
            // entity keeps are not left in an array of up to twice their size. A run that was cut gives back
            // what it did not take.
            if (!runs.empty())
                runs.back().shrink_to_fit();
            // Counts the points the rest of the chain can give: with 5 points, a run starting at i
            // = 3 can take the start of that segment and the ends of segments 3 and 4, which is 5
            // - 3 + 1 = 3.
            runs.emplace_back().reserve(points.size() - i + 1);
            runs.back().push_back(start);
        }
        runs.back().push_back(end);
        lastEnd = end;
        joined = true;
    }
    if (!joined && !runs.empty())
        runs.back().shrink_to_fit();
    return runs;
}

// Returns false, with m_last null, when the point gives no pixel in the window; nothing is linked
// then.
bool CWFDisplayEntFactory::CreatePointEnt(qor::CEnt* ent, std::uint32_t word, const PNT_3D& point)
{
    m_last = nullptr;
    TPixelPoint p;
    if (!ProjectPointToPixel(point, *m_window, *m_projector, p))
        return false;
    AppendCreated(std::make_unique<CDisplayEntPoint>(ent, word, p));
    return true;
}

void CWFDisplayEntFactory::MakeLineEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line, bool complex)
{
    m_last = nullptr;
    const PNT_3D pts[2] = {line.p1, line.p2};
    const auto runs = ProjectPoints(pts);
    // One segment gives either no run or a single run of two cells; no run means it is out of
    // view, and nothing is created.
    if (runs.size() != 1 || runs[0].size() != 2)
        return;
    // The complex line also gets the unclipped world line, because it is redrawn from that and not
    // from its cells.
    if (complex)
        AppendCreated(std::make_unique<CDisplayEntLineComplex>(ent, word, runs[0][0], runs[0][1], line));
    else
        AppendCreated(std::make_unique<CDisplayEntLine>(ent, word, runs[0][0], runs[0][1]));
}

// Builds an open or closed chain in one of three forms: a complex entity when it is dashed or
// wide, a plain polyline for a single run, or a set for several runs. The silhouette and
// linetypeFlag arguments reach only the first form.
void CWFDisplayEntFactory::MakePolylineEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                           bool closed, bool silhouette, bool wide, bool complex,
                                           std::uint8_t linetypeFlag)
{
    m_last = nullptr;
    std::vector<PNT_3D> chain(points.begin(), points.end());
    // Repeating the first point makes the closing edge an ordinary segment that is projected and
    // clipped like the others.
    if (closed && !chain.empty())
        chain.push_back(chain.front());
    auto runs = ProjectPoints(chain);
    if (runs.empty())
        return;
    // A closed chain that stays whole in the window keeps its closed flag (the first point drawn again).
    const bool whole = runs.size() == 1;
    // The closed flag draws the closing edge, so the repeated point must go: a fully visible
    // square has a chain of 5 points, and 4 cells remain with the flag set.
    if (closed && whole && runs[0].size() > 1)
        runs[0].pop_back();
    const bool keepClosed = closed && whole;
    if (complex || wide) {
        std::vector<TPixelPoint> all;
        for (auto& run : runs)
            all.insert(all.end(), run.begin(), run.end());
        auto polyline = std::make_unique<CDisplayEntPolylineComplex>(ent, word, std::move(all), keepClosed, silhouette,
                                                                     wide, linetypeFlag);
        // Keeps the address for the call below; the entity lives on in the list or in m_orphans
        // after the move.
        CDisplayEntPolylineComplex* created = polyline.get();
        AppendCreated(std::move(polyline));
        // Hands over the caller's points without the repeated first one, since the closing is told
        // by the flag.
        if (complex)
            created->SetWorldPoints(points.data(), static_cast<std::uint32_t>(points.size()), closed);
        return;
    }
    if (whole) {
        AppendCreated(std::make_unique<CDisplayEntPolyline>(ent, word, std::move(runs[0]), keepClosed));
        return;
    }
    // One display entity for the entity, a piece for each visible run.
    std::vector<std::unique_ptr<CDisplayEnt>> pieces;
    for (auto& run : runs) {
        auto piece = std::make_unique<CDisplayEntPolyline>(ent, word, std::move(run), false);
        // Each piece needs its region computed here, because only the set is linked and Link
        // computes none.
        piece->UpdateRegion(*m_projector, *m_window);
        pieces.push_back(std::move(piece));
    }
    Link(std::make_unique<CDisplayEntSet>(ent, word, std::move(pieces)));
}

void CWFDisplayEntFactory::MakePolygonEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points)
{
    m_last = nullptr;
    double minX = 0.0, maxY = 0.0;
    std::vector<TPixelPoint> cells;
    ProjectPolygonPoints(points, minX, maxY, cells);
    // Three cells are the least that can be filled. With one or two the polygon is in view but too
    // small, and with none it is out of view and nothing is created.
    if (cells.size() >= 3)
        AppendCreated(std::make_unique<CDisplayEntPolygon>(ent, word, std::move(cells)));
    else if (!cells.empty()) // shown, but smaller than a cell: its outline, as a wireframe draws it
        MakePolylineEnt(ent, word, points, true, false, false, false, 0);
}

// Fills out with the clipped polygon's cells and gives its smallest x and largest y in the
// projection plane. With no cells those two keep their extreme starting values, so a caller must
// look at the cell count before using them.
void CWFDisplayEntFactory::ProjectPolygonPoints(std::span<const PNT_3D> points, double& minX, double& maxY,
                                                std::vector<TPixelPoint>& out)
{
    out.clear();
    minX = std::numeric_limits<double>::max();
    maxY = std::numeric_limits<double>::lowest();
    // In view coordinates the polygon is cut at the front plane before the perspective division, then in the
    // projection plane at the window: a fill loses no area that is shown.
    std::vector<PNT_3D> view;
    view.reserve(points.size());
    for (const PNT_3D& p : points)
        view.push_back(m_projector->ToView(p));
    const krt::geom::CProjSys& proj = m_projector->GetProjSys();
    if (proj.IsPerspective()) {
        // The cut stays slightly above minus the target distance even if the front plane lies
        // further back. With a distance of 1000 it is never below -999.999999, so the perspective
        // division does not meet a point at or behind that limit.
        const double front = std::max(proj.GetFrontPlane(), -proj.GetTargetDistance() * (1.0 - 1e-9));
        std::vector<PNT_3D> cut;
        for (std::size_t i = 0; i < view.size(); ++i) {
            const PNT_3D& a = view[i];
            const PNT_3D& b = view[(i + 1) % view.size()];
            const bool ina = a.z >= front, inb = b.z >= front;
            if (ina)
                cut.push_back(a);
            if (ina != inb) {
                // The ends lie on different sides of the front plane, so b.z - a.z is not zero.
                // The new point gets z = front exactly and not an interpolated value.
                const double t = (front - a.z) / (b.z - a.z);
                cut.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, front});
            }
        }
        view = std::move(cut);
    }
    std::vector<PNT_3D> plane;
    plane.reserve(view.size());
    for (const PNT_3D& v : view) {
        PNT_3D p;
        if (m_projector->ViewToPlane(v, p))
            plane.push_back(p);
    }
    if (plane.size() < 3)
        return;
    for (const PNT_3D& p : ClipPolygon(std::move(plane), m_window->GetWindow())) {
        TPixelPoint cell;
        WorldToPixelPoint(*m_window, p, cell);
        // Corners that fall in the same cell as the one before are dropped, which lets the callers
        // recognise a polygon too small to fill by its count.
        if (!out.empty() && out.back().x == cell.x && out.back().y == cell.y)
            continue;
        out.push_back(cell);
        minX = std::min(minX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // In plan view the corner is moved by the projection origin's x and y, so it does not depend
    // on where that origin lies. The cells are left as they are.
    if (IsPlanView(*m_projector)) {
        minX += proj.GetOrigin().x;
        maxY += proj.GetOrigin().y;
    }
}

void CWFDisplayEntFactory::CreateLineEnt(qor::CEnt* ent, std::uint32_t word, const PNT_3D& start, const PNT_3D& end)
{
    MakeLineEnt(ent, word, {start, end}, true);
}

void CWFDisplayEntFactory::CreateLineSegEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line)
{
    MakeLineEnt(ent, word, line, false);
}

void CWFDisplayEntFactory::CreateLineLtEnt(qor::CEnt* ent, qor::CLtype*, std::uint32_t word,
                                           const krt::geom::LINE_3D& line)
{
    // The linetype argument is not used; the complex flag alone selects the entity that draws
    // through its linetype.
    MakeLineEnt(ent, word, line, true);
}

void CWFDisplayEntFactory::CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                                          const krt::geom::LINE_3D& second, bool complex)
{
    // The second line is taken backwards so that the outline runs around the solid; taking both
    // lines in the same direction would cross it like a bow tie.
    const PNT_3D pts[4] = {first.p1, first.p2, second.p2, second.p1};
    MakePolylineEnt(ent, word, pts, true, false, false, complex, 0);
}

void CWFDisplayEntFactory::CreatePolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                               bool wide, bool complex)
{
    // Differs from CreateThickPolyline2DEnt only in the silhouette flag, which matters only when
    // the polyline is wide or complex.
    MakePolylineEnt(ent, word, points, false, true, wide, complex, 1);
}

void CWFDisplayEntFactory::CreateThickPolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                                    bool wide, bool complex)
{
    MakePolylineEnt(ent, word, points, false, false, wide, complex, 1);
}

void CWFDisplayEntFactory::CreatePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                               bool wide, bool complex, std::uint8_t linetypeFlag)
{
    MakePolylineEnt(ent, word, points, false, false, wide, complex, linetypeFlag);
}

void CWFDisplayEntFactory::CreateWidePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                                   bool wide, bool complex)
{
    MakePolylineEnt(ent, word, points, false, false, wide, complex, 1);
}

// Detaches the list and map so that the pieces become orphans and are not linked one by one. Each
// call needs its EndPieces on every path, or later entities would miss the list and the map.
CWFDisplayEntFactory::TSavedTarget CWFDisplayEntFactory::BeginPieces()
{
    TSavedTarget saved{m_list, m_map};
    m_list = nullptr;
    m_map = nullptr;
    return saved;
}

void CWFDisplayEntFactory::EndPieces(qor::CEnt* ent, std::uint32_t word, const TSavedTarget& saved,
                                     std::vector<std::unique_ptr<CDisplayEnt>> pieces)
{
    m_list = saved.list;
    m_map = saved.map;
    // Orphans nobody has taken are destroyed here, so a caller working without a list must take an
    // earlier entity before starting a shape made of pieces. If no piece was visible, m_last stays
    // null and nothing is linked.
    m_last = nullptr;
    m_orphans.clear();
    if (!pieces.empty())
        Link(std::make_unique<CDisplayEntSet>(ent, word, std::move(pieces)));
}

// Call it right after each creation, as only the newest orphan can be taken; an invisible piece is
// skipped.
void CWFDisplayEntFactory::CollectPiece(std::vector<std::unique_ptr<CDisplayEnt>>& pieces)
{
    if (std::unique_ptr<CDisplayEnt> piece = TakeLastCreated())
        pieces.push_back(std::move(piece));
}

void CWFDisplayEntFactory::CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> base,
                                              const krt::geom::VECTOR_3D& extrusion, bool complex,
                                              std::uint8_t linetypeFlag)
{
    const std::size_t n = base.size();
    const TSavedTarget saved = BeginPieces();
    std::vector<std::unique_ptr<CDisplayEnt>> pieces;
    if (n > 0) {
        // The outline: the base forward, the extruded base backward, closed.
        std::vector<PNT_3D> outline(2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            outline[i] = base[i];
            // Fills the second half from the back: with n = 3 the extruded points 0, 1 and 2 go to
            // places 5, 4 and 3, so base point i always faces place 2n - 1 - i.
            outline[2 * n - 1 - i] = base[i] + extrusion;
        }
        MakePolylineEnt(ent, word, outline, true, false, false, complex, linetypeFlag);
        CollectPiece(pieces);
        // Only the inner points need a line to their extruded copy, as the closed outline already
        // draws the first and last. With n = 3 this is k = 1 alone, joining places 1 and 4.
        // Writing k + 1 < n avoids an unsigned underflow for n = 1.
        for (std::size_t k = 1; k + 1 < n; ++k) {
            MakeLineEnt(ent, word, {outline[k], outline[2 * n - 1 - k]}, complex);
            CollectPiece(pieces);
        }
    }
    EndPieces(ent, word, saved, std::move(pieces));
}

void CWFDisplayEntFactory::CreatePolygonEnt(qor::CEnt* ent, std::uint32_t word)
{
    m_last = nullptr;
    // An entity of another type, or null, creates nothing and leaves m_last null.
    const auto* polygon = dynamic_cast<const qor::CEntPolygon*>(ent);
    if (!polygon)
        return;
    std::vector<PNT_3D> points;
    const std::uint32_t n = polygon->GetNoCtrlPntsDistinct();
    for (std::uint32_t i = 0; i < n; ++i)
        points.push_back(polygon->GetCtrlPntPos(i));
    if (!polygon->IsFilled()) {
        MakePolylineEnt(ent, word, points, true, false, false, false, 0);
        return;
    }
    double minX = 0.0, maxY = 0.0;
    std::vector<TPixelPoint> cells;
    ProjectPolygonPoints(points, minX, maxY, cells);
    // The polygon's left and top limits, after clipping, become the anchor of the fill. Fewer than
    // three cells create no entity on this path.
    if (cells.size() >= 3)
        AppendCreated(std::make_unique<CDisplayEntPolygonImg>(ent, word, std::move(cells), 0, 0, minX, maxY));
}

void CWFDisplayEntFactory::CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 3>& corners,
                                             bool filled, bool, bool, CDisplayListVisitor*)
{
    if (filled)
        MakePolygonEnt(ent, word, corners);
    else
        MakePolylineEnt(ent, word, corners, true, false, false, false, 0);
}

void CWFDisplayEntFactory::CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& corners,
                                         bool filled, bool, bool, CDisplayListVisitor*)
{
    if (filled)
        MakePolygonEnt(ent, word, corners);
    else
        MakePolylineEnt(ent, word, corners, true, false, false, false, 0);
}

void CWFDisplayEntFactory::CreateFaceEdgesEnt(qor::CEnt* ent, std::uint32_t word,
                                              std::span<const std::vector<PNT_3D>> chains, bool dashed)
{
    const TSavedTarget saved = BeginPieces();
    std::vector<std::unique_ptr<CDisplayEnt>> pieces;
    for (const std::vector<PNT_3D>& chain : chains) {
        // The chains stay open: a chain that should close must repeat its first point itself.
        MakePolylineEnt(ent, word, chain, false, false, false, dashed, 0);
        CollectPiece(pieces);
    }
    EndPieces(ent, word, saved, std::move(pieces));
}

void CWFDisplayEntFactory::CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& c,
                                              double height, bool triangle, bool openGL, CDisplayListVisitor* visitor)
{
    const TSavedTarget saved = BeginPieces();
    std::vector<std::unique_ptr<CDisplayEnt>> pieces;
    ForEachThickFaceFace(
        c, height, triangle,
        [&](const std::array<PNT_3D, 3>& t) {
            // A virtual call, so a derived factory can recolour each face; every face must leave
            // at most one orphan for CollectPiece to take.
            CreateTriangleEnt(ent, word, t, true, false, openGL, visitor);
            CollectPiece(pieces);
        },
        [&](const std::array<PNT_3D, 4>& q) {
            CreateQuadEnt(ent, word, q, true, false, openGL, visitor);
            CollectPiece(pieces);
        });
    EndPieces(ent, word, saved, std::move(pieces));
}

void CWFDisplayEntFactory::CreateTextEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& corners,
                                         bool link)
{
    m_last = nullptr;
    std::array<PNT_3D, 4> projected{};
    for (std::size_t i = 0; i < 4; ++i)
        m_projector->ProjectPoint3D(corners[i], projected[i]);
    // The region comes from the projected corners given to the constructor, which is why
    // AppendCreated and its region update are not used.
    auto text = std::make_unique<CDisplayEntText>(ent, word, projected);
    if (link) {
        Link(std::move(text));
    } else {
        // Without link the text stays out of both list and map even when a target is set, and the
        // caller gets it through TakeLastCreated.
        m_last = text.get();
        m_orphans.push_back(std::move(text));
    }
}

void CWFDisplayEntFactory::CreateInsertEnt(qor::CEnt* ent, std::uint32_t word, CDisplayListVisitor*, qor::CLayer*,
                                           bool nordOriented, bool fixed, krt::Ref<CDisplayBlock> block,
                                           const PNT_3D& projectedInsertion, double scale,
                                           std::vector<std::unique_ptr<CDisplayEnt>> children,
                                           const std::optional<krt::geom::RECT_2D>& region)
{
    m_last = nullptr;
    // A fixed insert takes its region from the caller alone; block and children are not used and
    // are released on return.
    if (fixed) {
        Link(std::make_unique<CDisplayBlockFixedInsert>(ent, word, projectedInsertion, scale,
                                                        region.value_or(krt::geom::RECT_2D()), nordOriented));
        return;
    }
    std::vector<CDisplayBlockInsert::TCell> cells;
    krt::geom::RECT_2D covered = region.value_or(krt::geom::RECT_2D());
    const qor::IBlockQuery* query = ent->GetBlockQuery();
    if (block && query) {
        // Each cell's translation projected: the list (cells from the projected world origin) is drawn there.
        PNT_3D origin;
        m_projector->ProjectPoint3D({0.0, 0.0, 0.0}, origin);
        const krt::geom::RECT_2D& blockRegion = block->GetRegion();
        for (std::uint32_t i = 0; i < query->GetNoCells(); ++i) {
            const krt::geom::Matrix44 m = query->GetCellMatrix(i, 1.0);
            PNT_3D at;
            m_projector->ProjectPoint3D({m[3][0], m[3][1], m[3][2]}, at);
            CDisplayBlockInsert::TCell cell;
            // The block's list is drawn relative to the projected world origin, so a cell needs
            // only the difference. If the origin projects to (-100, -50) and the cell's
            // translation to (-90, -50), the offset is (10, 0).
            cell.offset = {at.x - origin.x, at.y - origin.y, at.z - origin.z};
            WorldToPixelPoint(*m_window, at, cell.pixel);
            if (blockRegion.validRegion())
                covered.updateRegion(
                    krt::geom::RECT_2D(blockRegion.xmin + cell.offset.x, blockRegion.ymin + cell.offset.y,
                                       blockRegion.xmax + cell.offset.x, blockRegion.ymax + cell.offset.y));
            // Added even when the block has no valid region, because the attributes below are
            // still placed by this cell.
            cells.push_back(cell);
        }
    }
    // The attributes were built under the first cell's placement and are drawn in every cell.
    for (const auto& child : children) {
        krt::geom::RECT_2D first;
        child->AddToRegion(first);
        if (!first.validRegion())
            continue;
        if (cells.empty()) {
            covered.updateRegion(first);
            continue;
        }
        for (const CDisplayBlockInsert::TCell& cell : cells) {
            // The children already stand at the first cell, so only the distance from it is added.
            // With cell offsets of 10 and 30 in x, a child spanning 11 to 13 covers 31 to 33 in
            // the second cell.
            const double dx = cell.offset.x - cells.front().offset.x, dy = cell.offset.y - cells.front().offset.y;
            covered.updateRegion(
                krt::geom::RECT_2D(first.xmin + dx, first.ymin + dy, first.xmax + dx, first.ymax + dy));
        }
    }
    // The region has to be complete by now, since the block, cells and children are moved into the
    // insert here.
    Link(std::make_unique<CDisplayBlockInsert>(ent, word, std::move(block), std::move(cells), std::move(children),
                                               covered, nordOriented));
}

void CWFDisplayEntFactory::CreateImageEnt(qor::CEnt* ent, std::uint32_t word)
{
    const auto* image = dynamic_cast<const qor::CEntImage*>(ent);
    const TSavedTarget saved = BeginPieces();
    std::vector<std::unique_ptr<CDisplayEnt>> pieces;
    if (image) {
        // An image that is hidden or has no pixels is shown by its outline, so it still has
        // something to draw on screen. Either form ends up as the single piece of a set.
        if (image->GetImage() && image->GetImage()->HasPixels() && image->IsVisible()) {
            AppendCreated(std::make_unique<CDisplayEntImage>(ent, word));
        } else {
            PNT_3D corners[4];
            qor::GetImageWorldBdry(*image, corners);
            MakePolylineEnt(ent, word, corners, true, false, false, false, 0);
        }
        CollectPiece(pieces);
    }
    EndPieces(ent, word, saved, std::move(pieces));
}

void CWFDisplayEntFactory::CreatePntCldEnt(qor::CEnt* ent, std::uint32_t word)
{
    m_last = nullptr;
    AppendCreated(std::make_unique<CDisplayEntPntCld>(ent, word));
}

void CWFDisplayEntFactory::CreateTrisEnt(qor::CEnt* ent, std::uint32_t background, std::uint32_t word)
{
    m_last = nullptr;
    // The background comes before the word in this constructor, unlike the other entities. Both
    // are the same integer type, so the compiler would not notice a swap.
    AppendCreated(std::make_unique<CDisplayTris>(ent, background, word));
}
