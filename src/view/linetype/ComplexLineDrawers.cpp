/*
 * Draws a linetype's pattern along the projected vertices of a polyline, either segment by segment
 * or as one run across them all. Calls are expected in the order Begin, MoveTo, LineTo, End. The
 * separated drawer works in LineTo, handing each segment to the owner's WalkDashes; the continuous
 * one only collects vertices there and lays out the pattern in End. End first settles whether the
 * pattern can be laid out, then moves a Cursor over the vertices, with SkipAlong for gaps and
 * texts and DrawAlong for dashes.
 */
#include "view/linetype/ComplexLineDrawers.h"

#include "platform/geometry/WndVpt.h"
#include "platform/model/tables/CLtype.h"
#include "platform/render/IRendition.h"
#include "view/linetype/LtypeTraits.h"

#include <algorithm>
#include <cmath>

namespace view {

using krt::geom::PNT_3D;

namespace {
// Above this many whole patterns End draws plain segments; the limit bounds its loop and keeps the
// cast to std::int64_t in range.
constexpr double kMaxRepetitions = 1e8;
}

void CLTypeDrawer::IComplexLineDrawer::Begin(render::IRenderer* renderer, render::IRendition* rendition,
                                             qor::CLtype* ltype, double scale, std::uint32_t)
{
    m_renderer = renderer;
    m_rendition = rendition;
    m_ltype = ltype;
    m_scale = scale;
}

void CLTypeDrawer::CSeparatedComplexLineDrawer::LineTo(const PNT_3D& p, std::uint32_t stdIndex, double scale,
                                                       bool native, CDisplayListVisitor* ctx)
{
    // MoveTo must have set m_last, because this segment starts there; its end then becomes the
    // start of the next.
    m_owner.WalkDashes(stdIndex, m_last, p, scale, native, ctx);
    m_last = p;
}

void CLTypeDrawer::CLtGenDrawComplexLineDrawer::Begin(render::IRenderer* renderer, render::IRendition* rendition,
                                                      qor::CLtype* ltype, double scale, std::uint32_t count)
{
    IComplexLineDrawer::Begin(renderer, rendition, ltype, scale, count);
    m_vertices.clear();
    m_vertices.reserve(count);
    // End multiplies this copy when it stretches the pattern, so it is set afresh for every
    // polyline; the base's m_scale keeps the value passed in.
    m_patternScale = scale;
    m_total = 0.0;
}

void CLTypeDrawer::CLtGenDrawComplexLineDrawer::AddVertex(const PNT_3D& p)
{
    if (!m_vertices.empty()) {
        const PNT_3D& last = m_vertices.back().p;
        // z takes part in this test but not in the length below: two points that differ only in z
        // are both kept, with a segment of length 0 between them.
        if (p.x == last.x && p.y == last.y && p.z == last.z)
            return;
    }
    const double length =
        m_vertices.empty() ? 0.0 : std::hypot(p.x - m_vertices.back().p.x, p.y - m_vertices.back().p.y);
    m_vertices.push_back({p, length});
    m_total += length;
}

PNT_3D CLTypeDrawer::CLtGenDrawComplexLineDrawer::PointAt(const Cursor& c) const
{
    if (c.i >= m_vertices.size())
        return m_vertices.back().p;
    const Vertex& from = m_vertices[c.i - 1];
    const Vertex& to = m_vertices[c.i];
    // A segment that runs only in z has length 0 and would divide by zero here; its start point is
    // used instead.
    const double f = to.length > 0.0 ? std::clamp(c.t / to.length, 0.0, 1.0) : 0.0;
    return {from.p.x + (to.p.x - from.p.x) * f, from.p.y + (to.p.y - from.p.y) * f, from.p.z + (to.p.z - from.p.z) * f};
}

double CLTypeDrawer::CLtGenDrawComplexLineDrawer::SegmentAngle(const Cursor& c) const
{
    const std::size_t i = std::min(c.i, m_vertices.size() - 1);
    const PNT_3D& from = m_vertices[i - 1].p;
    const PNT_3D& to = m_vertices[i].p;
    return std::atan2(to.y - from.y, to.x - from.x);
}

void CLTypeDrawer::CLtGenDrawComplexLineDrawer::SkipAlong(Cursor& c, double len) const
{
    // With segments of 3 and 4, a cursor at t = 2 on the first and len = 2.5: the remaining 1 is
    // used up, i moves on, and t becomes 1.5. Length left over beyond the last vertex is dropped.
    while (c.i < m_vertices.size() && len >= m_vertices[c.i].length - c.t) {
        len -= m_vertices[c.i].length - c.t;
        ++c.i;
        c.t = 0.0;
        if (!(len > 0.0))
            return;
    }
    if (c.i < m_vertices.size())
        c.t += len;
}

void CLTypeDrawer::CLtGenDrawComplexLineDrawer::DrawAlong(Cursor& c, double len)
{
    // A dash runs on across vertices: one view line for each segment it covers.
    PNT_3D from = PointAt(c);
    while (c.i < m_vertices.size() && len >= m_vertices[c.i].length - c.t) {
        len -= m_vertices[c.i].length - c.t;
        m_owner.DrawViewLine(from, m_vertices[c.i].p);
        from = m_vertices[c.i].p;
        ++c.i;
        c.t = 0.0;
        if (!(len > 0.0))
            return;
    }
    if (c.i < m_vertices.size()) {
        c.t += len;
        m_owner.DrawViewLine(from, PointAt(c));
    }
}

void CLTypeDrawer::CLtGenDrawComplexLineDrawer::DrawVerticesPlain()
{
    // Shorter than one pattern: solid, as a single line would be, or the two end dots of a pattern with no
    // dash; never walked again at another scale.
    if (m_ltype && m_ltype->GetNoDashes() > 0 && !LtypeHasSolidEnds(*m_ltype)) {
        m_owner.DrawDot(m_vertices.front().p);
        m_owner.DrawDot(m_vertices.back().p);
        return;
    }
    for (std::size_t j = 1; j < m_vertices.size(); ++j)
        m_owner.DrawViewLine(m_vertices[j - 1].p, m_vertices[j].p);
}

void CLTypeDrawer::CLtGenDrawComplexLineDrawer::End(bool stretch, bool, CDisplayListVisitor* ctx)
{
    if (m_vertices.size() < 2)
        return;
    // A polyline wholly outside the window draws nothing: its pattern is not walked at all.
    krt::geom::RECT_2D extent;
    for (const Vertex& v : m_vertices)
        extent.updateRegion(v.p);
    if (!extent.intersect(m_rendition->GetWndVpt()->GetWindowRect()))
        return;
    const std::uint32_t n = m_ltype ? m_ltype->GetNoDashes() : 0u;
    if (n == 0) {
        DrawVerticesPlain();
        return;
    }
    const double P = m_ltype->GetPatternLength() * m_patternScale;
    const double T = m_total;
    if (!(P > 0.0) || T < P) {
        DrawVerticesPlain();
        return;
    }
    double rem = FmodPositive(T, P);
    if (stretch && T - rem > 0.0) {
        // For T = 10 and P = 3, rem is 1 and the scale grows by 10/9, so three patterns fill the
        // line. P keeps its old value, and T / P below still yields 3.
        m_patternScale *= T / (T - rem);
        rem = 0.0;
    }
    const double k = std::floor(T / P);
    double sx = 0.0, sy = 0.0;
    m_rendition->GetWndVpt()->GetScaleFactors(sx, sy);
    const double reference = LtypeReferenceLength(*m_ltype) * m_patternScale;
    if (k == 0 || k > kMaxRepetitions || !(std::max(reference * sx, reference * sy) >= 1.0)) {
        // Nothing to lay out, too much of it, or a pattern denser than a pixel: the segments solid.
        for (std::size_t j = 1; j < m_vertices.size(); ++j)
            m_owner.DrawViewLine(m_vertices[j - 1].p, m_vertices[j].p);
        return;
    }
    const bool solidEnds = LtypeHasSolidEnds(*m_ltype);
    // The remainder is shared between the two ends, together with the first element. Dash 2, gap
    // 1, T = 10, unstretched: half = (2 + 1) / 2 = 1.5, and 1.5 + 1 + 2 + 1 + 2 + 1 + 1.5 = 10.
    const double half = std::abs(std::abs(m_ltype->GetDash(0).GetLength()) * m_patternScale + rem) / 2.0;
    Cursor c;
    if (solidEnds)
        DrawAlong(c, half);
    else {
        m_owner.DrawDot(m_vertices.front().p);
        SkipAlong(c, half);
    }
    const auto repetitions = static_cast<std::int64_t>(k);
    for (std::int64_t j = 0; j < repetitions; ++j)
        for (std::uint32_t i = j == 0 ? 1u : 0u; i < n; ++i) {
            const qor::ILtypeComplexDash& dash = m_ltype->GetDash(i);
            const double len = std::abs(dash.GetLength()) * m_patternScale;
            if (!dash.IsSimple()) {
                m_owner.DrawLtypeText(*dash.GetText(), PointAt(c), SegmentAngle(c), m_patternScale, ctx);
                SkipAlong(c, len);
            } else if (dash.GetLength() < 0.0)
                SkipAlong(c, len);
            else if (dash.GetLength() == 0.0)
                m_owner.DrawDot(PointAt(c));
            else
                DrawAlong(c, len);
        }
    if (solidEnds)
        DrawAlong(c, half);
    else
        m_owner.DrawDot(m_vertices.back().p);
}

} // namespace view
