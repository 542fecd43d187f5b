/*
 * Turns ranges of length along a path into entities. ApplyPieces converts the ranges into end
 * points, angles or vertex lists, then writes the first into the entity and the others into clones
 * of it; a circle is the exception, as its ranges all become new arcs. For polylines, Spans splits
 * a range into whole and partial segments and goes through the start of a closed path when the
 * range ends beyond its length. The path must match the entity's present state, since its segment
 * numbers serve as vertex numbers of a 2D polyline.
 */
#include "platform/entityops/edit/EntityPieces.h"

#include "platform/entityops/edit/CurvePath.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <cmath>

namespace qor {

using krt::geom::kTwoPi;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

namespace {

// A position on the curve: a segment and the parameter along it.
struct TAt
{
    std::uint32_t index = 0;
    double s = 0.0;
};

TAt Locate(const TCurvePath& path, double length)
{
    TAt at;
    path.Locate(length, at.index, at.s);
    return at;
}

// The start of a range: at the end of a segment it is the start of the next one, so that no vertex doubles.
TAt LocateStart(const TCurvePath& path, double length)
{
    TAt at = Locate(path, length);
    // The tolerance also catches a parameter that rounding left just short of 1. The end of the
    // last segment stays where it is, as no segment follows it.
    while (at.s >= 1.0 - 1e-12 && at.index + 1 < path.segs.size()) {
        ++at.index;
        at.s = 0.0;
    }
    return at;
}

// The segments a range runs over, in order, each with the parameters it starts and ends at.
struct TSpan
{
    std::uint32_t index;
    double s0;
    double s1;
};

std::vector<TSpan> Spans(const TCurvePath& path, const TRange& range)
{
    const double total = path.Length();
    // A range that ends on the curve's start, such as 20 to 40 on a length of 40, does not wrap.
    // The tolerance keeps rounding from adding a sliver of the first segment to it.
    const bool wraps = path.closed && range.to > total + PathTolerance(path);
    const TAt from = LocateStart(path, range.from);
    const TAt to = Locate(path, wraps ? range.to - total : std::min(range.to, total));
    const auto n = static_cast<std::uint32_t>(path.segs.size());
    std::vector<TSpan> spans;
    std::uint32_t i = from.index;
    double s0 = from.s;
    // A range that wraps may stop only after it passed the curve's end.
    bool mayStop = !wraps;
    // The bound ends the loop even if the stop condition is never met; a range of one full turn
    // needs at most n + 1 rounds.
    for (std::uint32_t guard = 0; guard <= 2 * n + 1; ++guard) {
        if (mayStop && i == to.index && to.s >= s0) {
            spans.push_back({i, s0, to.s});
            break;
        }
        spans.push_back({i, s0, 1.0});
        if (i + 1 == n) {
            if (!wraps)
                break;
            mayStop = true;
        }
        i = (i + 1) % n;
        s0 = 0.0;
    }
    // Parts of no length (a range that starts or ends on a vertex) would double a vertex.
    if (spans.size() > 1)
        std::erase_if(spans, [](const TSpan& span) { return span.s1 <= span.s0; });
    return spans;
}

PNT_3D PointAt(const TCurvePath& path, double length)
{
    // On a closed path, lengths from the total up to twice the total are taken back by one turn.
    // On an open path the full length has to stay, as it is the end point.
    const TAt at = Locate(path, length >= path.Length() && path.closed ? length - path.Length() : length);
    return path.segs[at.index].At(at.s);
}

double AngleAt(const TCurvePath& path, double length)
{
    const TAt at = Locate(path, length >= path.Length() && path.closed ? length - path.Length() : length);
    const TPathSeg& seg = path.segs[at.index];
    // The angle grows evenly with length on a circular arc, so the segment parameter can be
    // applied to the sweep directly.
    return krt::geom::NormalizeAngle(seg.t0 + (seg.t1 - seg.t0) * at.s);
}

// The vertices of a 2D polyline's range, in its own system: partial segments keep their share of the arc and
// widths interpolated along them.
std::vector<CVertex2D> Poly2DRange(const CEntPolyline2D& poly, const TCurvePath& path, const TRange& range)
{
    // The point is worked out from the polyline's own vertices because the path holds world
    // coordinates. Segment i runs from visible vertex i to i + 1. The included angle is four times
    // the arctangent of the bulge, with its sign, so a negative bulge turns the other way.
    auto pointAt = [&](std::uint32_t i, double s) {
        const CVertex2D& a = poly.GetVisVertex(i);
        const CVertex2D& b = poly.GetVisVertex(i + 1);
        TPolyArcTrait trait;
        if (!GetArcTraitOfPoly(a.pos, b.pos, a.bulge, trait))
            return PNT_2D(a.pos.x + (b.pos.x - a.pos.x) * s, a.pos.y + (b.pos.y - a.pos.y) * s);
        const double t0 = std::atan2(a.pos.y - trait.center.y, a.pos.x - trait.center.x);
        const double t = t0 + 4.0 * std::atan(a.bulge) * s;
        return PNT_2D(trait.center.x + trait.radius * std::cos(t), trait.center.y + trait.radius * std::sin(t));
    };
    std::vector<CVertex2D> out;
    const std::vector<TSpan> spans = Spans(path, range);
    out.reserve(spans.size() + 1);
    for (const TSpan& span : spans) {
        const CVertex2D& a = poly.GetVisVertex(span.index);
        // Exact comparison works here, since Spans writes 0.0 and 1.0 itself for segments it
        // passes through.
        if (span.s0 == 0.0 && span.s1 == 1.0) {
            out.push_back(a); // a whole segment stays as it was
            continue;
        }
        CVertex2D v;
        v.pos = span.s0 == 0.0 ? a.pos : pointAt(span.index, span.s0);
        // A bulge is the tangent of a quarter of the included angle, so the angle is shared out,
        // not the bulge. Half of a semicircle (bulge 1) gets tan(pi / 8), about 0.414.
        v.bulge = std::tan(std::atan(a.bulge) * (span.s1 - span.s0));
        // Both widths are measured along the whole segment: from 2 to 6 over the part 0.25 to 0.5,
        // they become 3 and 4.
        v.startWidth = a.startWidth + (a.endWidth - a.startWidth) * span.s0;
        v.endWidth = a.startWidth + (a.endWidth - a.startWidth) * span.s1;
        out.push_back(v);
    }
    if (!out.empty()) {
        // A list of segments needs one more vertex to end on. It keeps the default bulge and
        // widths, as no segment starts there.
        const TSpan& last = spans.back();
        CVertex2D end;
        end.pos = last.s1 == 1.0 ? poly.GetVisVertex(last.index + 1).pos : pointAt(last.index, last.s1);
        out.push_back(end);
    }
    return out;
}

std::vector<CVertex3D> Poly3DRange(const TCurvePath& path, const TRange& range)
{
    std::vector<CVertex3D> out;
    const std::vector<TSpan> spans = Spans(path, range);
    out.reserve(spans.size() + 1);
    // The start of each span and the end of the last one give the vertices, read straight from the
    // path in world coordinates.
    for (const TSpan& span : spans)
        out.push_back(CVertex3D::Create(path.segs[span.index].At(span.s0)));
    if (!spans.empty())
        out.push_back(CVertex3D::Create(path.segs[spans.back().index].At(spans.back().s1)));
    return out;
}

template <class Poly, class Vertex>
void SetPlain(Poly& poly, std::vector<Vertex> vertices)
{
    // The scope needs a name to last until the vertices are set. The vertices already follow the
    // visible curve and end where the range ends, so the closed flag and the curve kind are
    // cleared, or the part would gain a closing segment or be smoothed again.
    const CModifyingEnt scope(poly);
    poly.Close(false);
    poly.SetCurve(PolyCurve::None);
    poly.SetCtrlPnts(std::move(vertices));
}

} // namespace

double PathTolerance(const TCurvePath& path)
{
    // Grows with the curve: a length of 1000 gives about 1e-6. The small constant keeps it above
    // zero for very short curves. Cuts and ranges are judged by this same measure, so they agree
    // on what lies at an end.
    return path.Length() * 1e-9 + 1e-12;
}

// Serves where the new entity is of another kind than its source, as with a circle that leaves an
// arc, and cloning cannot carry the properties over.
void CopyCommonAttributes(const CEnt& from, CEnt& to)
{
    to.SetLayer(from.GetLayer());
    to.SetLtype(from.GetLtype());
    to.SetColor(from.GetColor());
    to.SetLineWidth(from.GetLineWidth());
    to.SetLtScale(from.GetLtScale());
    if (from.HasExtrusion()) {
        to.SetThickness(from.GetThickness());
        to.SetExtrusion(from.GetExtrusion());
    }
    to.SetUserType(from.GetUserType());
}

// Except for a circle, ranges must hold at least one entry, because the first part is written back
// without a check.
void ApplyPieces(CObjectFactory& factory, CEnt& ent, const TCurvePath& path, const std::vector<TRange>& ranges,
                 CEntCollection& pieces, bool& remove)
{
    remove = ent.GetType() == EntType::Circle;
    // Every part is worked out before the entity changes, since the parts are read from it.
    switch (ent.GetType()) {
    case EntType::Line: {
        std::vector<std::pair<PNT_3D, PNT_3D>> parts;
        parts.reserve(ranges.size());
        for (const TRange& r : ranges)
            parts.emplace_back(PointAt(path, r.from), PointAt(path, r.to));
        auto& line = static_cast<CEntLine&>(ent);
        // Clones are taken while the entity is still unchanged; its own new shape is set last.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const krt::Ref<CEntLine> piece = line.CloneAs<CEntLine>(&factory);
            piece->SetLine(parts[i].first, parts[i].second);
            pieces.Add(piece.get());
        }
        line.SetLine(parts[0].first, parts[0].second);
        return;
    }
    case EntType::Arc:
    case EntType::Circle: {
        std::vector<std::pair<double, double>> parts;
        parts.reserve(ranges.size());
        for (const TRange& r : ranges)
            parts.emplace_back(AngleAt(path, r.from), AngleAt(path, r.to));
        if (ent.GetType() == EntType::Circle) {
            const auto& circle = static_cast<const CEntCircle&>(ent);
            // No arc can take the circle's place in the same object, so even the first range
            // becomes a piece. The circle itself is not changed; remove tells the caller to take
            // it out.
            for (const auto& [a0, a1] : parts) {
                const krt::Ref<CEntArc> arc = factory.Create<CEntArc>();
                CopyCommonAttributes(ent, *arc);
                arc->SetArc(circle.GetCenter(), circle.GetRadius(), a0, a1);
                pieces.Add(arc.get());
            }
            return;
        }
        auto& arc = static_cast<CEntArc&>(ent);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const krt::Ref<CEntArc> piece = arc.CloneAs<CEntArc>(&factory);
            piece->SetArc(arc.GetCenter(), arc.GetRadius(), parts[i].first, parts[i].second);
            pieces.Add(piece.get());
        }
        arc.SetArc(arc.GetCenter(), arc.GetRadius(), parts[0].first, parts[0].second);
        return;
    }
    case EntType::Polyline2D: {
        auto& poly = static_cast<CEntPolyline2D&>(ent);
        std::vector<std::vector<CVertex2D>> parts;
        parts.reserve(ranges.size());
        for (const TRange& r : ranges)
            parts.push_back(Poly2DRange(poly, path, r));
        // Each part is moved out just once: those from 1 on go into clones, and part 0 goes into
        // the polyline after the last clone is made.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const krt::Ref<CEntPolyline2D> piece = poly.CloneAs<CEntPolyline2D>(&factory);
            SetPlain(*piece, std::move(parts[i]));
            pieces.Add(piece.get());
        }
        SetPlain(poly, std::move(parts[0]));
        return;
    }
    case EntType::Polyline3D: {
        auto& poly = static_cast<CEntPolyline3D&>(ent);
        std::vector<std::vector<CVertex3D>> parts;
        parts.reserve(ranges.size());
        for (const TRange& r : ranges)
            parts.push_back(Poly3DRange(path, r));
        // As with 2D polylines, a closed one that was opened has a single part, so this loop adds
        // nothing.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const krt::Ref<CEntPolyline3D> piece = poly.CloneAs<CEntPolyline3D>(&factory);
            SetPlain(*piece, std::move(parts[i]));
            pieces.Add(piece.get());
        }
        SetPlain(poly, std::move(parts[0]));
        return;
    }
    default:
        return;
    }
}

} // namespace qor
