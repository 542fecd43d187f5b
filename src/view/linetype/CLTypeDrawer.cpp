/*
 * Turns lines, arcs and polylines into dashes, dots and embedded texts for the linetype set last.
 * SetLtype has to come before the drawing calls, which read the renderer, rendition, linetype and
 * scale it stores. With native set, world points go to the renderer, which applies the pattern
 * itself. Otherwise points are projected to the view plane: WalkDashes covers single segments,
 * while DrawPolylineDashes feeds joined runs to one of two line drawers. The output of the walk
 * goes through DrawViewLine, DrawDot and DrawLtypeText.
 */
#include "view/linetype/CLTypeDrawer.h"

#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/Tessellation.h"
#include "platform/geometry/RefSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/tables/CLtype.h"
#include "platform/render/Clipping.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/linetype/ComplexLineDrawers.h"
#include "view/linetype/LtypeTraits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace view {

using krt::geom::PNT_3D;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Limit on the repetitions along one segment; above it the segment is drawn solid.
constexpr double kMaxRepetitions = 1e8;
// Points of an arc segment of a 2D polyline at the least, whatever the zoom.
constexpr std::uint32_t kMinArcPoints = 16;
// View lines are clipped to the window grown by this many pixels before they become pixel points.
constexpr double kClipMarginPixels = 4.0;

// Display-list recording on for a scope, then as it was.
class CDisplayListRecording
{
public:
    // Keeping the previous state lets scopes nest and lets early returns restore the owner.
    // Without an owner nothing is switched.
    explicit CDisplayListRecording(CLTypeDrawer::IOwner* owner) : m_owner(owner)
    {
        if (m_owner)
            m_previous = m_owner->DoEnableDisplayList(true);
    }
    ~CDisplayListRecording()
    {
        if (m_owner)
            m_owner->DoEnableDisplayList(m_previous);
    }
    CDisplayListRecording(const CDisplayListRecording&) = delete;
    CDisplayListRecording& operator=(const CDisplayListRecording&) = delete;

private:
    CLTypeDrawer::IOwner* m_owner;
    bool m_previous = false;
};

// t goes from 0 at a to 1 at b. z is interpolated too, so a shortened line has the right depth at
// its new ends.
PNT_3D Lerp(const PNT_3D& a, const PNT_3D& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The tolerance grows with the coordinates, as the spacing of doubles does: 1e-9 near the origin,
// 0.001 at 1e6. Depth is not compared.
bool SamePoint(const PNT_3D& p, const PNT_3D& q)
{
    const double tolerance = 1e-9 * std::max({1.0, std::abs(p.x), std::abs(p.y)});
    return std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance;
}

} // namespace

// Members are initialized in the order they are declared, so m_owner is not yet set while the two
// line drawers are constructed; their constructors must not use it through this object.
CLTypeDrawer::CLTypeDrawer(IOwner* owner)
    : m_separated(std::make_unique<CSeparatedComplexLineDrawer>(*this)),
      m_continuous(std::make_unique<CLtGenDrawComplexLineDrawer>(*this)), m_owner(owner)
{}

// Defined here and not in the header, since the unique_ptr members need the complete drawer
// classes to delete them.
CLTypeDrawer::~CLTypeDrawer() = default;

// The pointers are stored without ownership and must stay valid through the drawing calls that
// follow.
void CLTypeDrawer::SetLtype(render::IRenderer* renderer, render::IRendition* rendition, qor::CLtype* ltype,
                            const qor::CEnt* entity, bool highlight, double scale)
{
    m_renderer = renderer;
    m_rendition = rendition;
    m_ltype = ltype;
    m_entity = entity;
    m_highlight = highlight;
    // Without an owner there is no document scale to ask for, and 1 is used as it is.
    m_scale = (scale == 1.0 && m_owner) ? m_owner->GetLtypeScale() : scale;
}

// 0 inside the window, otherwise bits for the edges the point lies beyond. The rendition must be
// set.
unsigned CLTypeDrawer::RegionCode(const PNT_3D& p) const
{
    return render::ComputeClipCode(m_rendition->GetWndVpt()->GetWindowRect(), p.x, p.y);
}

void CLTypeDrawer::DrawViewLine(const PNT_3D& a, const PNT_3D& b)
{
    const krt::geom::CWndVpt& vpt = *m_rendition->GetWndVpt();
    krt::geom::RECT_2D window = vpt.GetWindowRect();
    // A pixel may measure differently in x and y; taking the larger size gives at least the full
    // margin both ways and keeps cut ends out of sight.
    window.inflate(kClipMarginPixels * std::max(vpt.GetWorldXDistance(1.0), vpt.GetWorldYDistance(1.0)));
    double t0 = 0.0, t1 = 1.0;
    // Clipping precedes the conversion to whole pixels, which far-off coordinates could overflow.
    if (!render::ClipSegmentParams(window, a.x, a.y, b.x, b.y, t0, t1))
        return;
    const PNT_3D p = Lerp(a, b, t0), q = Lerp(a, b, t1);
    const render::TPixelPoint points[] = {{vpt.GetViewXInt(p.x), vpt.GetViewYInt(p.y), p.z},
                                          {vpt.GetViewXInt(q.x), vpt.GetViewYInt(q.y), q.z}};
    m_renderer->DrawPolyline(*m_rendition, points);
}

void CLTypeDrawer::DrawDot(const PNT_3D& p)
{
    if (RegionCode(p) != 0)
        return;
    const krt::geom::CWndVpt& vpt = *m_rendition->GetWndVpt();
    const render::TPixelPoint point[] = {{vpt.GetViewXInt(p.x), vpt.GetViewYInt(p.y), p.z}};
    m_renderer->DrawPoints(*m_rendition, point);
}

void CLTypeDrawer::DrawLine(std::uint32_t stdIndex, const PNT_3D& a, const PNT_3D& b, bool native,
                            CDisplayListVisitor* ctx, double scale)
{
    if (!m_renderer || !m_rendition)
        return;
    PNT_3D p, q;
    if (!m_rendition->ProjectLine3DTo2D(a, b, p, q))
        return;
    const double length3D = a.dist(b);
    if (!(length3D > 0.0)) {
        // A line of no length: a dot, never a pattern scale divided by zero.
        if (native)
            m_renderer->DrawPoint3D(*m_rendition, a);
        else
            DrawDot(p);
        return;
    }
    if (native) {
        // The renderer projects itself and takes the pattern in world units.
        WalkDashes(stdIndex, a, b, scale * m_scale, true, ctx);
        return;
    }
    const double s = std::hypot(q.x - p.x, q.y - p.y) * scale / length3D * m_scale;
    WalkDashes(stdIndex, p, q, s, false, ctx);
}

void CLTypeDrawer::DrawSegment(std::uint32_t stdIndex, std::span<const PNT_3D> points, double scale, bool continuous,
                               bool native, CDisplayListVisitor* ctx)
{
    if (!m_renderer || !m_rendition || points.empty())
        return;
    if (native) {
        // No linetype, or one without elements, means a solid line. The continuous flag plays no
        // part on the native path.
        if (!m_ltype || m_ltype->GetNoDashes() == 0)
            m_renderer->DrawPolyline3D(*m_rendition, points);
        else
            m_renderer->DrawPatternedPolyline3D(*m_rendition, stdIndex, scale * m_scale, points);
        return;
    }
    DrawPolylineDashes(points, ctx, stdIndex, scale, continuous);
}

void CLTypeDrawer::DrawPolylineDashes(std::span<const PNT_3D> points, CDisplayListVisitor* ctx, std::uint32_t stdIndex,
                                      double scale, bool continuous)
{
    if (points.empty())
        return;
    CDisplayListRecording recording(m_owner);
    // The chosen drawer is current only during this call and is cleared at the end.
    m_current = continuous ? static_cast<IComplexLineDrawer*>(m_continuous.get()) : m_separated.get();
    const double s = scale * m_scale;
    // A run holds segments whose projections join; where the projection cut a segment's start (it passed
    // behind the front plane) the run ends and a new one begins at the cut, so no chord is invented.
    bool running = false;
    PNT_3D last;
    // Starting at 1 pairs each point with the one before; a single point draws nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        PNT_3D p, q;
        if (!m_rendition->ProjectLine3DTo2D(points[i - 1], points[i], p, q)) {
            if (running)
                m_current->End(false, false, ctx);
            running = false;
            continue;
        }
        if (running && !SamePoint(p, last)) {
            m_current->End(false, false, ctx);
            running = false;
        }
        if (!running) {
            // Each run goes through Begin, MoveTo, one or more LineTo and End, in that order. The
            // count passed is that of the whole polyline, even if the run is shorter.
            m_current->Begin(m_renderer, m_rendition, m_ltype, s, static_cast<std::uint32_t>(points.size()));
            m_current->MoveTo(p);
            running = true;
        }
        m_current->LineTo(q, stdIndex, s, false, ctx);
        last = q;
    }
    if (running)
        m_current->End(false, false, ctx);
    m_current = nullptr;
}

// Straight segments go through DrawLine. Each arc becomes a chain of points drawn in a call of its
// own, so its pattern runs on within the arc without being carried into the next segment.
void CLTypeDrawer::DrawArcOfPolyline(const qor::CEntPolyline2D& polyline, const qor::CLtype* byBlockLinetype,
                                     double scale, bool native, CDisplayListVisitor* ctx)
{
    if (!m_renderer || !m_rendition)
        return;
    const std::uint32_t stdIndex = displaylist::GetStdLtypeIndexOfEnt(polyline, byBlockLinetype);
    const krt::geom::CEcs ecs = polyline.GetEcs();
    const double z = polyline.GetElevation();
    const std::uint32_t n = polyline.GetNoVisibleVertex();
    // Counting from 1 gives no segments for 0 or 1 vertices, with no unsigned n - 1 that could
    // wrap.
    for (std::uint32_t i = 1; i < n; ++i) {
        const qor::CVertex2D& from = polyline.GetVisVertex(i - 1);
        const qor::CVertex2D& to = polyline.GetVisVertex(i);
        // The bulge of a segment is kept at its first vertex. Close to 0 the segment is straight,
        // and an arc through it would need a radius without limit.
        if (std::abs(from.bulge) <= 1e-12) {
            DrawLine(stdIndex, ecs.ToWorld({from.pos.x, from.pos.y, z}), ecs.ToWorld({to.pos.x, to.pos.y, z}), native,
                     ctx, scale);
            continue;
        }
        qor::TPolyArcTrait arc;
        // If no arc can be made from the two points and the bulge, the segment is left out and the
        // rest go on.
        if (!qor::GetArcTraitOfPoly(from.pos, to.pos, from.bulge, arc))
            continue;
        double sweep = arc.endAngle - arc.startAngle;
        // An arc across angle 0 has its end below its start: from 350 to 10 degrees gives -340,
        // and a full turn makes it 20.
        if (sweep < 0.0)
            sweep += kTwoPi;
        // The count depends on the zoom, the radius and the arc's share of a full circle, with a
        // floor that keeps small arcs round.
        const std::uint32_t count = std::max(
            kMinArcPoints, displaylist::CalcCircleSegmentCount(*m_rendition->GetWndVpt(), arc.radius, sweep / kTwoPi));
        // The arc's points are in the polyline's own system: taken to the world like its vertices.
        std::vector<PNT_3D> points;
        for (const krt::geom::PNT_2D& p : qor::GetArcPnts(arc, count, from.bulge < 0.0))
            points.push_back(ecs.ToWorld({p.x, p.y, z}));
        DrawArcDashes(stdIndex, points, scale, native, ctx);
    }
}

void CLTypeDrawer::DrawArcDashes(std::uint32_t stdIndex, std::span<const PNT_3D> points, double scale, bool native,
                                 CDisplayListVisitor* ctx)
{
    if (!m_renderer || !m_rendition)
        return;
    if (native)
        DrawSegment(stdIndex, points, scale, true, true, ctx);
    else
        DrawPolylineDashes(points, ctx, stdIndex, scale, true);
}

void CLTypeDrawer::WalkDashes(std::uint32_t stdIndex, const PNT_3D& a, const PNT_3D& b, double s, bool native,
                              CDisplayListVisitor* ctx)
{
    if (!m_renderer || !m_rendition)
        return;
    const std::uint32_t n = m_ltype ? m_ltype->GetNoDashes() : 0u;
    if (native) {
        if (n == 0)
            m_renderer->DrawLine3D(*m_rendition, a, b);
        else {
            const PNT_3D points[] = {a, b};
            m_renderer->DrawPatternedPolyline3D(*m_rendition, stdIndex, s, points);
        }
        return;
    }
    // Ends beyond the same edge cannot have a visible part between them. Ends beyond different
    // edges may still cross the window, so those go on.
    const unsigned codeA = RegionCode(a), codeB = RegionCode(b);
    if ((codeA & codeB) != 0)
        return; // wholly on one outer side of the window
    CDisplayListRecording recording(m_owner);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double L = std::hypot(dx, dy);
    if (n == 0) {
        DrawViewLine(a, b);
        return;
    }
    const double P = m_ltype->GetPatternLength() * s;
    // Must come before the division by P: a line seen end-on has both L and P equal to 0.
    if (L >= -1e-12 && L <= 1e-12) {
        DrawDot(a);
        return;
    }
    const bool solidEnds = LtypeHasSolidEnds(*m_ltype);
    // Not even one repetition fits, so the segment is shown whole or by its two end points.
    if (P > L) {
        if (solidEnds)
            DrawViewLine(a, b);
        else {
            DrawDot(a);
            DrawDot(b);
        }
        return;
    }
    const double k = std::floor(L / P);
    const krt::geom::CWndVpt& vpt = *m_rendition->GetWndVpt();
    double sx = 0.0, sy = 0.0;
    vpt.GetScaleFactors(sx, sy);
    // The reference length has to reach one pixel in at least one direction for the pattern to be
    // visible. A pattern scale of 0 fails this test too, so its infinite k goes no further.
    const double reference = LtypeReferenceLength(*m_ltype) * s;
    if (!(std::max(reference * sx, reference * sy) >= 1.0) || k > kMaxRepetitions) {
        DrawViewLine(a, b); // denser than a pixel, or too many repetitions to walk
        return;
    }
    if (k == 0)
        return;

    auto along = [&](double u) { return Lerp(a, b, u / L); };
    // Example: a dash of 6 and a gap of 4 (P = 10) on L = 47 give k = 4, rem = 7 and half = 6.5.
    // The line opens with 0 to 6.5, has dashes from 10.5, 20.5 and 30.5, and closes with 40.5 to
    // 47, the same at both ends.
    const double first = std::abs(m_ltype->GetDash(0).GetLength()) * s;
    const double rem = FmodPositive(L, P);
    // The pattern is centred: half of the first element and half of the left-over at each end.
    const double half = std::abs(first + rem) / 2.0;
    if (solidEnds)
        DrawViewLine(a, along(half));
    else
        DrawDot(a);
    // Needed just for embedded texts; dashes take their direction from the segment itself.
    const double angle = LtypeFollowsLine(*m_ltype) ? std::atan2(dy / L, dx / L) : 0.0;

    // Repetition 0 runs from half through elements 1..n-1; repetition j >= 1 starts at half - first + j P.
    // Only repetitions that reach the window are walked, so a long line zoomed in costs what shows.
    const auto repetitions = static_cast<std::int64_t>(k);
    std::int64_t firstRep = 0, lastRep = repetitions - 1;
    krt::geom::RECT_2D window = vpt.GetWindowRect();
    window.inflate(kClipMarginPixels * std::max(vpt.GetWorldXDistance(1.0), vpt.GetWorldYDistance(1.0)));
    double t0 = 0.0, t1 = 1.0;
    // The range 1 to 0 is empty and skips the walk; the end pieces are still passed on and clipped
    // on their own.
    if (!render::ClipSegmentParams(window, a.x, a.y, b.x, b.y, t0, t1)) {
        firstRep = 1;
        lastRep = 0;
    } else {
        const double base = half - first;
        // One repetition more on each side covers rounding at the window's edges. With base 0.5
        // and P = 10, a visible stretch from 200 to 300 gives repetitions 18 to 30.
        firstRep = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((t0 * L - base) / P)) - 1);
        lastRep = std::min(lastRep, static_cast<std::int64_t>(std::floor((t1 * L - base) / P)) + 1);
    }
    for (std::int64_t j = firstRep; j <= lastRep; ++j) {
        // Worked out from j each time, so the walk can start at any repetition and rounding errors
        // do not add up. Repetition 0 skips element 0, which the opening piece has already drawn.
        double u = j == 0 ? half : half - first + static_cast<double>(j) * P;
        for (std::uint32_t i = j == 0 ? 1u : 0u; i < n; ++i) {
            const qor::ILtypeComplexDash& dash = m_ltype->GetDash(i);
            const double len = dash.GetLength() * s;
            if (!dash.IsSimple()) {
                // The position moves on by the element's length whatever its sign, even if no
                // owner is there to draw the text.
                DrawLtypeText(*dash.GetText(), along(u), angle, s, ctx);
                u += std::abs(len);
            } else if (len < 0.0) {
                // A negative length is a gap, and subtracting it moves forward: -4 at 6.5 leads to
                // 10.5.
                u -= len;
            } else if (len == 0.0) {
                DrawDot(along(u));
            } else {
                const PNT_3D from = along(u), to = along(u + len);
                if ((RegionCode(from) & RegionCode(to)) == 0)
                    DrawViewLine(from, to);
                u += len;
            }
        }
    }
    // Starts where repetition k would begin, which leaves exactly half up to b.
    if (solidEnds)
        DrawViewLine(along(half - first + k * P), b);
    else
        DrawDot(b);
}

void CLTypeDrawer::DrawLtypeText(const qor::TEXT_3D& text, const PNT_3D& at, double angle, double s,
                                 CDisplayListVisitor* ctx)
{
    if (!m_owner)
        return;
    // Works on a copy, as the text belongs to the linetype and is placed again at each repetition.
    qor::TEXT_3D placed = text;
    PNT_3D base = placed.GetBasePoint();
    // The text's offset is turned and scaled before the position is added; in another order the
    // position itself would be turned or scaled.
    base.rotate(angle);
    double rotation = FmodPositive(placed.Context().GetRotate() + angle, kTwoPi);
    // Rounding can turn a tiny negative angle into a full turn, which is brought back to 0 so that
    // the rotation stays below two pi.
    if (rotation >= kTwoPi)
        rotation = 0.0;
    placed.Context().SetRotate(rotation);
    placed.Context().SetHeight(placed.Context().GetHeight() * s);
    placed.SetBasePoint({base.x * s + at.x, base.y * s + at.y, base.z});
    m_owner->DrawText(m_entity, placed, ctx, m_highlight);
}

} // namespace view
