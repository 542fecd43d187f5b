/*
 * Turns entities into renderer calls for the wireframe view. A Create method usually sets the pen
 * from the packed word, then draws solid through the renderer or dashed through the linetype
 * drawer, as PrepareLinetype decides. Larger shapes are split into calls of virtual methods such
 * as CreateSolidEnt, CreateTriangleEnt and FillQuad, so a derived drawer can change how the pieces
 * look without repeating the geometry. Block inserts go back through the visitor under a pushed
 * cell matrix, while images with pixels, point clouds and triangle sets are left to the host.
 */
#include "displaylist/draw/CWFDisplayEntDrawer.h"

#include "displaylist/ents/CDisplayBlock.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/ThickFace.h"
#include "displaylist/util/WideBand.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/entityops/CEntPolyline2DSilhouette.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/linetype/CLTypeDrawer.h"

#include <cmath>
#include <limits>
#include <optional>

using krt::geom::PNT_3D;

namespace {

constexpr std::uint32_t kLinetypeGenerationFlag = 0x20;

// Tests one bit of the polyline's flags: 0x21 gives true, 0x01 false. Any other entity gives
// false, and so does null, because dynamic_cast of a null pointer is null.
bool Generates(const qor::CEnt* ent)
{
    if (const auto* p2 = dynamic_cast<const qor::CEntPolyline2D*>(ent))
        return (p2->GetFlags() & kLinetypeGenerationFlag) != 0;
    if (const auto* p3 = dynamic_cast<const qor::CEntPolyline3D*>(ent))
        return (p3->GetFlags() & kLinetypeGenerationFlag) != 0;
    return false;
}

} // namespace

// The projector is fetched once here and is null when there is no rendition. The constructor only
// stores the pointers it gets.
CWFDisplayEntDrawer::CWFDisplayEntDrawer(render::IRenderer* renderer, render::IRendition* rendition,
                                         view::CLTypeDrawer* ltypeDrawer, krt::GWnd* window, double pixelSize)
    : m_projector(rendition ? rendition->GetProjector() : nullptr), m_rendition(rendition), m_renderer(renderer),
      m_ltypeDrawer(ltypeDrawer), m_window(window), m_pixelSize(pixelSize)
{}

void CWFDisplayEntDrawer::SetPen(std::uint32_t word, bool highlighted, bool forcedLineweight)
{
    // Both are needed: the rendition takes the colour, and the renderer supplies the draw state
    // that goes with it.
    if (!m_rendition || !m_renderer)
        return;
    m_rendition->SetRGBColor(displaylist::GetDisplayEntRGB(word), displaylist::GetDisplayEntLineWeight(word),
                             highlighted, forcedLineweight, m_renderer->GetDrawState());
}

namespace {

// The highlight comes from the selected mark in the word, the forced lineweight from the entity; a
// null entity simply does not force it.
void PenOf(CWFDisplayEntDrawer& drawer, const qor::CEnt* ent, std::uint32_t word)
{
    drawer.SetPen(word, displaylist::IsDisplayEntSelected(word), ent && ent->IsForcedLwVis());
}

} // namespace

// True means the linetype drawer exists and has been loaded with the current linetype, so callers
// use it without a null check. False means the caller has to draw solid, or not at all.
bool CWFDisplayEntDrawer::PrepareLinetype(qor::CEnt* ent, CDisplayListVisitor*)
{
    // A linetype without dashes still counts as a pattern if its length is not practically zero: 0
    // dashes with length 0.5 passes, 0 dashes with length 0 does not.
    if (!m_linetype || !m_ltypeDrawer || m_linetype->IsContinuous() ||
        (m_linetype->GetNoDashes() == 0 && std::abs(m_linetype->GetPatternLength()) <= 1e-12))
        return false;
    m_ltypeDrawer->SetLtype(m_renderer, m_rendition, m_linetype, ent, ent && ent->IsSelected(), 1.0);
    return true;
}

namespace {

struct TLinetypeUse
{
    std::uint32_t stdIndex;
    double scale;
};

// What the linetype drawer needs besides the pattern. A null entity gets index 0 and scale 1.0.
// The by-block linetype is known only to a visitor, so a call without one resolves the index with
// null in its place.
TLinetypeUse LinetypeOf(const qor::CEnt* ent, CDisplayListVisitor* visitor)
{
    if (!ent)
        return {0, 1.0};
    return {displaylist::GetStdLtypeIndexOfEnt(*ent, visitor ? visitor->GetByBlockLinetype() : nullptr),
            ent->GetLtScale()};
}

} // namespace

bool CWFDisplayEntDrawer::CreatePointEnt(qor::CEnt* ent, std::uint32_t word, const PNT_3D& point)
{
    PenOf(*this, ent, word);
    if (m_renderer && m_rendition)
        m_renderer->DrawPoint3D(*m_rendition, point);
    // True is returned even when there was no renderer to draw with.
    return true;
}

void CWFDisplayEntDrawer::CreateLineEnt(qor::CEnt* ent, std::uint32_t word, const PNT_3D& start, const PNT_3D& end)
{
    PenOf(*this, ent, word);
    if (PrepareLinetype(ent, nullptr)) {
        const TLinetypeUse use = LinetypeOf(ent, nullptr);
        m_ltypeDrawer->DrawLine(use.stdIndex, start, end, false, nullptr, use.scale);
    } else if (m_renderer && m_rendition) {
        m_renderer->DrawLine3D(*m_rendition, start, end);
    }
}

// Always solid: the linetype is not consulted, unlike in CreateLineEnt.
void CWFDisplayEntDrawer::CreateLineSegEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line)
{
    PenOf(*this, ent, word);
    if (m_renderer && m_rendition)
        m_renderer->DrawLine3D(*m_rendition, line.p1, line.p2);
}

// The linetype argument is ignored; the pattern is the drawer's current one, as for any other
// line.
void CWFDisplayEntDrawer::CreateLineLtEnt(qor::CEnt* ent, qor::CLtype*, std::uint32_t word,
                                          const krt::geom::LINE_3D& line)
{
    PenOf(*this, ent, word);
    if (PrepareLinetype(ent, nullptr)) {
        const TLinetypeUse use = LinetypeOf(ent, nullptr);
        m_ltypeDrawer->DrawLine(use.stdIndex, line.p1, line.p2, false, nullptr, use.scale);
    } else if (m_renderer && m_rendition) {
        // No usable pattern: the line is drawn solid rather than not at all.
        m_renderer->DrawLine3D(*m_rendition, line.p1, line.p2);
    }
}

// The solid branch uses renderer and rendition unchecked, so callers must have tested both. The
// chain is drawn as given: a closed outline has to repeat its first point at the end.
void CWFDisplayEntDrawer::DrawOutline(qor::CEnt* ent, std::span<const PNT_3D> chain)
{
    // The linetype drawer is told this entity's linetype first: it keeps whatever it was last given.
    if (PrepareLinetype(ent, nullptr)) {
        const TLinetypeUse use = LinetypeOf(ent, nullptr);
        m_ltypeDrawer->DrawSegment(use.stdIndex, chain, use.scale, false, false, nullptr);
    } else {
        m_renderer->DrawPolyline3D(*m_rendition, chain);
    }
}

// Sets no pen of its own; the caller does that first, which lets a derived drawer pass a lit
// colour. The fill comes after the outline.
void CWFDisplayEntDrawer::DrawQuadFace(qor::CEnt* ent, const std::array<PNT_3D, 4>& c, bool outline, bool fill)
{
    if (!m_renderer || !m_rendition)
        return;
    if (outline) {
        const PNT_3D closed[5] = {c[0], c[1], c[2], c[3], c[0]};
        DrawOutline(ent, closed);
    }
    // The pen is the face's colour already (lit by a flat drawer), as for a triangle and a listed polygon.
    if (fill)
        FillFace(c);
}

void CWFDisplayEntDrawer::CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                                         const krt::geom::LINE_3D& second, bool)
{
    PenOf(*this, ent, word);
    // Both lines run the same way, so the second is walked backwards to go round the face. Lines
    // (0,0)-(1,0) and (0,1)-(1,1) give the ring (0,0), (1,0), (1,1), (0,1); taken forwards, the
    // sides would cross.
    DrawQuadFace(ent, {first.p1, first.p2, second.p2, second.p1}, true, false);
}

// The line is already in view coordinates, so it is only mapped to pixels, with no projection and
// depth 0. Entity and word are unused: the pen in force stays.
void CWFDisplayEntDrawer::DrawViewLine(qor::CEnt*, std::uint32_t, const krt::geom::LINE_3D& line)
{
    if (!m_renderer || !m_rendition || !m_rendition->GetWndVpt())
        return;
    const krt::geom::CWndVpt& vpt = *m_rendition->GetWndVpt();
    const render::TPixelPoint points[2] = {{vpt.GetViewXInt(line.p1.x), vpt.GetViewYInt(line.p1.y), 0.0},
                                           {vpt.GetViewXInt(line.p2.x), vpt.GetViewYInt(line.p2.y), 0.0}};
    m_renderer->DrawPolyline(*m_rendition, points);
}

// The fill for polyline bands, kept as a virtual step of its own: an override changes the bands
// while FillFace goes on serving the other faces.
void CWFDisplayEntDrawer::FillQuad(const std::array<PNT_3D, 4>& c)
{
    FillFace(c);
}

void CWFDisplayEntDrawer::CreatePolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                              bool wide, bool)
{
    PenOf(*this, ent, word);
    if (!m_renderer || !m_rendition)
        return;
    if (wide) {
        // The band of a wide polyline: one filled quadrilateral per pair of the silhouette.
        if (const auto* polyline = dynamic_cast<const qor::CEntPolyline2D*>(ent)) {
            // The band is built from the entity's own geometry; the points passed in are used only
            // when the polyline is not wide.
            const qor::CEntPolyline2DSilhouette silhouette(*polyline);
            for (std::uint32_t r = 0; r < silhouette.GetNoRuns(); ++r) {
                const qor::TSilhouetteRun& run = silhouette.GetRunNo(r);
                if (!run.closed) {
                    // The segments without a width, each dashed on its own when there is a pattern.
                    if (PrepareLinetype(ent, nullptr)) {
                        const TLinetypeUse use = LinetypeOf(ent, nullptr);
                        for (std::size_t k = 1; k < run.pnts.size(); ++k)
                            m_ltypeDrawer->DrawLine(use.stdIndex, run.pnts[k - 1], run.pnts[k], false, nullptr,
                                                    use.scale);
                    } else {
                        m_renderer->DrawPolyline3D(*m_rendition, run.pnts);
                    }
                    continue;
                }
                // Points come in pairs across the band. Six points give k = 2 with the ring 0, 2,
                // 3, 1 and k = 4 with 2, 4, 5, 3. The test on k + 1 drops an odd last point, and
                // fewer than four points give no quad.
                for (std::size_t k = 2; k + 1 < run.pnts.size(); k += 2)
                    FillQuad({run.pnts[k - 2], run.pnts[k], run.pnts[k + 1], run.pnts[k - 1]});
            }
        }
        // A wide entity that is not a 2D polyline ends here with nothing drawn.
        return;
    }
    if (PrepareLinetype(ent, nullptr)) {
        const TLinetypeUse use = LinetypeOf(ent, nullptr);
        m_ltypeDrawer->DrawSegment(use.stdIndex, points, use.scale, Generates(ent), false, nullptr);
    } else {
        m_renderer->DrawPolyline3D(*m_rendition, points);
    }
}

void CWFDisplayEntDrawer::CreateThickPolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                                   bool wide, bool complex)
{
    const auto* polyline = dynamic_cast<const qor::CEntPolyline2D*>(ent);
    const double t = ent ? ent->GetThickness() : 0.0;
    // The offset from bottom to top: along the entity's own Z axis if it has an extrusion, else
    // along Z. Thickness 3 without an extrusion gives (0, 0, 3), and a negative thickness goes the
    // other way.
    const krt::geom::VECTOR_3D e =
        ent && ent->HasExtrusion() ? ent->GetEcs().GetZAxis() * t : krt::geom::VECTOR_3D{0.0, 0.0, t};
    // Without a thickness the flat drawing does it all, wide or not; a null entity counts as
    // thickness 0. A thin polyline with a thickness becomes plain walls.
    if (!wide || !polyline || t == 0.0) {
        if (t == 0.0)
            CreatePolyline2DEnt(ent, word, points, wide, complex);
        else
            CreateThicknessEnt(ent, word, points, e, complex, 1);
        return;
    }
    PenOf(*this, ent, word);
    if (!m_renderer || !m_rendition)
        return;
    // A wide polyline with a thickness is a solid band: every face of it outlined and filled, the walls of an
    // open run, and of a wide run its caps, both sides, its bottom and its top.
    const auto face = [&](const PNT_3D& a, const PNT_3D& b, const PNT_3D& c, const PNT_3D& d) {
        // The fill is switched off here and done by FillQuad below, so that an override of it also
        // applies to these faces.
        DrawQuadFace(ent, {a, b, c, d}, true, false);
        FillQuad({a, b, c, d});
    };
    const auto wall = [&](const PNT_3D& p, const PNT_3D& q) { face(p, q, q + e, p + e); };
    const qor::CEntPolyline2DSilhouette silhouette(*polyline);
    for (std::uint32_t r = 0; r < silhouette.GetNoRuns(); ++r) {
        const qor::TSilhouetteRun& run = silhouette.GetRunNo(r);
        const std::vector<PNT_3D>& p = run.pnts;
        if (!run.closed) {
            for (std::size_t k = 1; k < p.size(); ++k)
                wall(p[k - 1], p[k]);
            continue;
        }
        // Left and right of the centre line in pairs.
        const std::size_t pairs = p.size() / 2;
        // An empty run must stop here: p[0] does not exist, and 2 * pairs - 2 would wrap round,
        // being unsigned.
        if (pairs == 0)
            continue;
        // The cap at the start of the band, from left to right.
        wall(p[0], p[1]);
        for (std::size_t k = 1; k < pairs; ++k) {
            // For k = 1 these are points 0, 1, 2 and 3: the left and right points of the pair
            // before, then of this pair.
            const PNT_3D &a0 = p[2 * k - 2], &b0 = p[2 * k - 1], &a1 = p[2 * k], &b1 = p[2 * k + 1];
            wall(a0, a1);
            wall(b0, b1);
            face(a0, a1, b1, b0);
            face(a0 + e, a1 + e, b1 + e, b0 + e);
        }
        // The cap at the far end; with six points it stands on points 4 and 5.
        wall(p[2 * pairs - 2], p[2 * pairs - 1]);
    }
}

void CWFDisplayEntDrawer::DrawThickPolyline3D(qor::CEnt* ent, std::span<const PNT_3D> points)
{
    // A wide 3D polyline as one quadrilateral per segment, every vertex keeping its own height, across the line
    // of sight (as the picker measures it). Points are in the rendition's model space: the sight is taken there.
    const auto* polyline = dynamic_cast<const qor::CEntPolyline3D*>(ent);
    // An entity that is not a 3D polyline counts as width 0, and width 0 draws nothing.
    const double half = polyline ? polyline->GetWidth() / 2.0 : 0.0;
    if (!m_rendition || half == 0.0)
        return;
    const render::C3DRndProjector* projector = m_rendition->GetProjector();
    const krt::geom::Matrix44 model = projector ? projector->GetModelMatrix() : krt::geom::Matrix44();
    if (m_renderer)
        m_renderer->MarkFacing();
    // Each quad goes through the virtual FillQuad, in the pen the caller has set.
    displaylist::ForEachWideBandQuad(points, half, model, m_rendition->GetProjSys().GetZAxis(),
                                     [this](const std::array<PNT_3D, 4>& corners) { FillQuad(corners); });
}

void CWFDisplayEntDrawer::CreatePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                              bool wide, bool, std::uint8_t linetypeFlag)
{
    PenOf(*this, ent, word);
    if (!m_renderer || !m_rendition)
        return;
    // Width wins over the linetype: a wide polyline is a filled band and is never dashed.
    if (wide) {
        DrawThickPolyline3D(ent, points);
    } else if (PrepareLinetype(ent, nullptr)) {
        const TLinetypeUse use = LinetypeOf(ent, nullptr);
        m_ltypeDrawer->DrawSegment(use.stdIndex, points, use.scale, linetypeFlag != 0, false, nullptr);
    } else {
        m_renderer->DrawPolyline3D(*m_rendition, points);
    }
}

// Both flags are ignored: the band is always drawn, its width read from the entity, so a polyline
// of width 0 leaves only the pen set.
void CWFDisplayEntDrawer::CreateWidePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                                  bool, bool)
{
    PenOf(*this, ent, word);
    DrawThickPolyline3D(ent, points);
}

void CWFDisplayEntDrawer::CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> base,
                                             const krt::geom::VECTOR_3D& extrusion, bool, std::uint8_t linetypeFlag)
{
    const std::size_t n = base.size();
    // One point has no segment and so no wall.
    if (n < 2 || !m_renderer || !m_rendition)
        return;
    if (!PrepareLinetype(ent, nullptr)) {
        // Each wall is a call of the virtual CreateSolidEnt, which sets its own pen; this is where
        // a shading drawer gets to colour the walls separately.
        for (std::size_t k = 1; k < n; ++k)
            CreateSolidEnt(ent, word, {base[k - 1], base[k]}, {base[k - 1] + extrusion, base[k] + extrusion}, false);
        return;
    }
    // Dashed walls: one running pattern round the outline (the base forward, the raised base back, closed), then
    // the inner vertical edges; the end edges belong to the outline.
    PenOf(*this, ent, word);
    // For n = 3 the outline holds base 0, 1, 2 at places 0 to 2, raised 2, 1, 0 at places 3 to 5,
    // and base 0 again at place 6.
    std::vector<PNT_3D> outline(2 * n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        outline[i] = base[i];
        outline[2 * n - 1 - i] = base[i] + extrusion;
    }
    outline[2 * n] = outline[0];
    const TLinetypeUse use = LinetypeOf(ent, nullptr);
    m_ltypeDrawer->DrawSegment(use.stdIndex, outline, use.scale, linetypeFlag != 0, false, nullptr);
    // Base point k and its raised copy stand at k and 2n - 1 - k. For n = 3 only k = 1 is left,
    // joining places 1 and 4; for n = 2 there is no inner edge.
    for (std::size_t k = 1; k + 1 < n; ++k)
        m_ltypeDrawer->DrawLine(use.stdIndex, outline[k], outline[2 * n - 1 - k], false, nullptr, use.scale);
}

// Fills the pixel points and the left and top limits of the projected shape. If nothing projects,
// the list is empty and the limits keep their extreme start values, so callers should look at the
// list before using them.
void CWFDisplayEntDrawer::ProjectPolygonPoints(std::span<const PNT_3D> points, double& minX, double& maxY,
                                               std::vector<render::TPixelPoint>& out)
{
    out.clear();
    minX = std::numeric_limits<double>::max();
    maxY = std::numeric_limits<double>::lowest();
    if (!m_rendition || !m_rendition->GetWndVpt())
        return;
    const krt::geom::CWndVpt& vpt = *m_rendition->GetWndVpt();
    for (const PNT_3D& p : points) {
        PNT_3D projected;
        // A point that cannot be projected is left out, so the result may be shorter than the
        // input and its indices need not match.
        if (!m_rendition->ProjectPoint3D(p, projected))
            continue;
        // With its view depth: a family that keeps faces in space (OpenGL's buffers) puts them back where they
        // are, not onto the view plane, where a turned view would show them out of place.
        out.push_back({vpt.GetViewXInt(projected.x), vpt.GetViewYInt(projected.y), projected.z});
        // The limits are in projected view coordinates, not in pixels like the points.
        minX = std::min(minX, projected.x);
        maxY = std::max(maxY, projected.y);
    }
}

void CWFDisplayEntDrawer::CreatePolygonEnt(qor::CEnt* ent, std::uint32_t word)
{
    const auto* polygon = dynamic_cast<const qor::CEntPolygon*>(ent);
    if (!polygon || !m_renderer || !m_rendition)
        return;
    PenOf(*this, ent, word);
    std::vector<PNT_3D> points;
    for (std::uint32_t i = 0; i < polygon->GetNoCtrlPntsDistinct(); ++i)
        points.push_back(polygon->GetCtrlPntPos(i));
    if (!polygon->IsFilled()) {
        // The distinct points do not repeat the first one, so it is added to close the outline; an
        // empty polygon has no front to copy.
        if (!points.empty())
            points.push_back(points.front());
        m_renderer->DrawPolyline3D(*m_rendition, points);
        return;
    }
    FillFace(points);
}

void CWFDisplayEntDrawer::CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 3>& c,
                                            bool filled, bool, bool, CDisplayListVisitor*)
{
    PenOf(*this, ent, word);
    if (!m_renderer || !m_rendition)
        return;
    // The fill goes first so that a dashed outline lies over it. A filled triangle without a
    // pattern gets no outline; an unfilled one gets a solid one.
    if (filled)
        FillFace(c);
    const PNT_3D closed[4] = {c[0], c[1], c[2], c[0]};
    if (PrepareLinetype(ent, nullptr)) {
        const TLinetypeUse use = LinetypeOf(ent, nullptr);
        m_ltypeDrawer->DrawSegment(use.stdIndex, closed, use.scale, false, false, nullptr);
    } else if (!filled) {
        m_renderer->DrawPolyline3D(*m_rendition, closed);
    }
}

void CWFDisplayEntDrawer::CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& corners,
                                        bool filled, bool, bool, CDisplayListVisitor*)
{
    PenOf(*this, ent, word);
    DrawQuadFace(ent, corners, true, false);
    // The outline is drawn whether or not the quad is filled, and the fill uses the same pen.
    if (filled)
        FillFace(corners);
}

void CWFDisplayEntDrawer::CreateFaceEdgesEnt(qor::CEnt* ent, std::uint32_t word,
                                             std::span<const std::vector<PNT_3D>> chains, bool)
{
    PenOf(*this, ent, word);
    if (!m_renderer || !m_rendition)
        return;
    // Chains are not closed here; each is drawn from its first point to its last.
    for (const std::vector<PNT_3D>& chain : chains)
        DrawOutline(ent, chain);
}

// Does nothing without a renderer or rendition, so callers need no test of their own before
// filling. The pen must be set already.
void CWFDisplayEntDrawer::FillFace(std::span<const PNT_3D> corners)
{
    if (m_renderer && m_rendition)
        m_renderer->DrawFilledPolygon3D(*m_rendition, corners);
}

void CWFDisplayEntDrawer::CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& c,
                                             double height, bool triangle, bool openGL, CDisplayListVisitor* visitor)
{
    // Each face is passed on as a filled triangle or quad through the virtual methods, which set
    // the pen per face; no pen is set here.
    displaylist::ForEachThickFaceFace(
        c, height, triangle,
        [&](const std::array<PNT_3D, 3>& t) { CreateTriangleEnt(ent, word, t, true, false, openGL, visitor); },
        [&](const std::array<PNT_3D, 4>& q) { CreateQuadEnt(ent, word, q, true, false, openGL, visitor); });
}

void CWFDisplayEntDrawer::CreateInsertEnt(qor::CEnt* ent, std::uint32_t word, CDisplayListVisitor* visitor,
                                          qor::CLayer* byBlockLayer, bool, bool, krt::Ref<CDisplayBlock>, const PNT_3D&,
                                          double, std::vector<std::unique_ptr<CDisplayEnt>>,
                                          const std::optional<krt::geom::RECT_2D>&)
{
    // The block's entities drawn at once through the visitor, cell by cell, under each cell's placement.
    const qor::IBlockQuery* query = ent ? ent->GetBlockQuery() : nullptr;
    const qor::CBlock* block = query ? query->GetBlock() : nullptr;
    // The block was reached through the query, so past this test the query is not null either.
    if (!block || !visitor || !m_rendition)
        return;
    // The insert's own selection is handed to every member, so a selected insert highlights as a
    // whole.
    const bool highlight = displaylist::IsDisplayEntSelected(word);
    const double pixelSize = m_rendition->GetWndVpt() ? m_rendition->GetWndVpt()->GetPixelSize() : 1.0;
    const auto drawOne = [&](qor::CEnt& member) {
        // Members on layer 0 take the layer the insert passes in; the others keep their own.
        qor::CLayer* layer = member.GetLayer() && member.GetLayer()->IsLayer0() ? byBlockLayer : member.GetLayer();
        // The tests for a hidden drawing and a frozen layer apply only to members outside a group;
        // a grouped member goes straight on to its attributes.
        if (!member.GetGroup()) {
            const qor::CDrawing* drawing = member.GetDrawing();
            if ((drawing && !drawing->IsVisible()) || (layer && !layer->IsThawed()))
                return;
        }
        // The visitor's word is shared by all members, so it is saved before the member's
        // attributes are set and restored after. The early return above comes before the save and
        // leaves nothing to undo.
        const std::uint32_t saved = visitor->GetWord();
        visitor->SetEntAttributes(member, layer, highlight, 0);
        // A member on a layer that is off draws nothing, as in the block's display list.
        if (displaylist::IsDisplayEntVisible(visitor->GetWord()))
            visitor->VisitEnt(member);
        visitor->SetWord(saved);
    };
    // The attributes, kept in the block's coordinates, stand in every cell as the block's entities do.
    const auto* insert = dynamic_cast<const qor::CEntBlockInsert*>(ent);
    for (std::uint32_t cell = 0; cell < query->GetNoCells(); ++cell) {
        // Every push needs the pop at the end of the same pass, or the next cell would be placed
        // relative to this one.
        m_rendition->PushMatrix(query->GetCellMatrix(cell, pixelSize));
        for (qor::CEnt* member = block->GetEntTable().GetFirst(); member; member = qor::CEntTable::GetNext(member))
            if (member->GetType() != qor::EntType::Attdef)
                drawOne(*member);
        // The test on the insert sits in the loop condition: a block entity of another type has no
        // attributes to draw here.
        for (std::uint32_t i = 0; insert && i < insert->GetNoAttribs(); ++i)
            if (!insert->GetAttrib(i)->IsInvisible())
                drawOne(*insert->GetAttrib(i));
        m_rendition->PopMatrix();
    }
}

void CWFDisplayEntDrawer::CreateImageEnt(qor::CEnt* ent, std::uint32_t word)
{
    const auto* image = dynamic_cast<const qor::CEntImage*>(ent);
    if (!image)
        return;
    // Only a visible image with pixels goes to the host, and then no frame is drawn, even when
    // there is no host. Otherwise the image's border stands in for it.
    if (image->GetImage() && image->GetImage()->HasPixels() && image->IsVisible()) {
        if (m_host)
            m_host->DrawImageInView(ent, false);
        return;
    }
    PenOf(*this, ent, word);
    PNT_3D corners[4];
    qor::GetImageWorldBdry(*image, corners);
    // Four corners and the first again, to close the frame; it is drawn solid, whatever the
    // linetype.
    const PNT_3D frame[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
    if (m_renderer && m_rendition)
        m_renderer->DrawPolyline3D(*m_rendition, frame);
}

void CWFDisplayEntDrawer::CreatePntCldEnt(qor::CEnt* ent, std::uint32_t word)
{
    PenOf(*this, ent, word);
    // Without a host only the pen is set and nothing appears.
    if (m_host)
        m_host->DrawPntCld(ent, m_renderer);
}

// The first number is ignored; the pen comes from the second.
void CWFDisplayEntDrawer::CreateTrisEnt(qor::CEnt* ent, std::uint32_t, std::uint32_t word)
{
    PenOf(*this, ent, word);
    if (m_host)
        m_host->DrawTris(ent, m_renderer);
}

void CWFDisplayEntDrawer::DrawComplexPolyline(qor::CEnt* ent, std::span<const PNT_3D> points, std::uint8_t linetypeFlag,
                                              bool, bool, CDisplayListVisitor* visitor)
{
    // There is no solid fallback and no pen is set: the caller must have set the pen, and without
    // a usable pattern nothing is drawn.
    if (!PrepareLinetype(ent, visitor))
        return;
    // The visitor is passed on here, unlike in the other methods, so a by-block linetype is
    // resolved with the one the visitor carries.
    const TLinetypeUse use = LinetypeOf(ent, visitor);
    m_ltypeDrawer->DrawSegment(use.stdIndex, points, use.scale, linetypeFlag != 0, false, visitor);
}
