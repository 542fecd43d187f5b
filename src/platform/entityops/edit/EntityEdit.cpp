/*
 * Cuts curves by working with lengths measured from the start of the curve. Each public function
 * builds the path of its entity, turns the picked parameter or angle into such a length and hands
 * both to Trim or Break. Trim gets the crossing lengths from Crossings; Trim and Break then work
 * out the ranges to keep, which ApplyPieces turns into changed and new entities. Refusals come
 * before ApplyPieces runs, so they leave the entity as it was. A range on a closed curve may end
 * beyond the total length, which means that it runs on through the start.
 */
#include "platform/entityops/edit/EntityEdit.h"

#include "platform/entityops/edit/CurvePath.h"
#include "platform/entityops/edit/EntityPieces.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"

#include <algorithm>
#include <cmath>

namespace qor {

using krt::geom::kTwoPi;
using krt::geom::PNT_3D;

namespace {

// The positions along the curve (lengths from its start) where the boundaries cross it in plan: sorted, each
// once; on a closed curve its start and end are one position.
std::vector<double> Crossings(const TCurvePath& path, const std::vector<TPathSeg>& edges, const krt::geom::CRefSys& ucs)
{
    // Path and boundaries are projected relative to the same point, so their coordinates compare
    // directly and keep their digits when the drawing lies far from zero. The path must have at
    // least one segment.
    const PNT_3D origin = path.segs.front().a;
    std::vector<TSeg2D> cutters;
    cutters.reserve(edges.size());
    for (const TPathSeg& edge : edges)
        cutters.push_back(Project(edge, ucs, origin));
    std::vector<double> at;
    std::vector<THit> hits;
    for (std::uint32_t i = 0; i < path.segs.size(); ++i) {
        // A segment of no length has no direction to intersect with.
        if (path.segs[i].Length() <= 0.0)
            continue;
        const TSeg2D seg = Project(path.segs[i], ucs, origin);
        for (const TSeg2D& cutter : cutters) {
            hits.clear();
            Intersect(seg, cutter, hits);
            // Intersect treats both sides as unbounded, so a hit has to be checked against both
            // bounded segments. OnSegment lets hits slightly past an end through, and the clamp
            // brings those back onto the segment.
            for (const THit& hit : hits)
                if (OnSegment(cutter, hit.second) && OnSegment(seg, hit.first))
                    at.push_back(path.LengthAt(i, std::clamp(SegParam(seg, hit.first), 0.0, 1.0)));
        }
    }
    std::sort(at.begin(), at.end());
    const double tol = PathTolerance(path);
    std::vector<double> out;
    // A crossing at a vertex can be found on both segments that meet there. After sorting, such
    // near-equal lengths lie side by side and the first one stays.
    for (const double p : at)
        if (out.empty() || p - out.back() > tol)
            out.push_back(p);
    // With a total of 40, crossings at 0 and 40 leave just 0, and one at 40 alone becomes 0.
    // Counting both would let Trim take a single cut for the two it needs.
    if (path.closed && !out.empty()) {
        const double total = path.Length();
        if (out.back() >= total - tol) {
            out.pop_back();
            if (out.empty() || out.front() > tol)
                out.insert(out.begin(), 0.0);
        }
    }
    return out;
}

bool Trim(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEnt& ent, const TCurvePath& path,
          double picked, CEntCollection& pieces, bool& remove)
{
    remove = false;
    std::vector<double> cuts = Crossings(path, BuildBoundaries(edges, &ent), ucs);
    const double total = path.Length();
    const double tol = PathTolerance(path);
    std::vector<TRange> keep;
    if (!path.closed) {
        // A boundary through an end of the curve does not cut it.
        std::erase_if(cuts, [&](double p) { return p <= tol || p >= total - tol; });
        // The first cut strictly after the pick; the one before it bounds the removed part on the
        // other side. On a length of 10 with cuts at 3 and 7, a pick at 5 keeps 0 to 3 and 7 to
        // 10, while a pick at 1 keeps 3 to 10.
        const auto hi = std::upper_bound(cuts.begin(), cuts.end(), picked);
        // A single cut is enough on an open curve and yields at least one range below, which
        // ApplyPieces needs because it reads the first part unasked.
        if (cuts.empty())
            return false;
        if (hi != cuts.begin())
            keep.push_back({0.0, *(hi - 1)});
        if (hi != cuts.end())
            keep.push_back({*hi, total});
    } else {
        if (cuts.size() < 2)
            return false;
        const auto after = std::upper_bound(cuts.begin(), cuts.end(), picked);
        // Past the last cut the search goes on at the first, and before the first it goes back to
        // the last. With cuts at 2 and 8 on a length of 10, a pick at 5 keeps 8 to 12, through the
        // start, and a pick at 9 or 1 keeps 2 to 8.
        const double hi = after != cuts.end() ? *after : cuts.front();
        const double lo = after != cuts.begin() ? *(after - 1) : cuts.back();
        keep.push_back({hi, lo > hi ? lo : lo + total});
    }
    ApplyPieces(*data.GetObjectFactory(), ent, path, keep, pieces, remove);
    return true;
}

bool Break(CObjectFactory& factory, CEnt& ent, const TCurvePath& path, double at, krt::Ref<CEnt>& second)
{
    second = nullptr;
    const double total = path.Length();
    const double tol = PathTolerance(path);
    std::vector<TRange> keep;
    if (path.closed) {
        at = std::clamp(at, 0.0, total);
        // One full turn that starts and ends at the break. The first range goes to the entity
        // itself, so no piece arises and second stays null.
        keep.push_back({at, at + total});
    } else {
        // Within the tolerance of an end, one of the two parts would have next to no length.
        if (at <= tol || at >= total - tol)
            return false;
        keep.push_back({0.0, at});
        keep.push_back({at, total});
    }
    CEntCollection pieces;
    bool remove = false;
    ApplyPieces(factory, ent, path, keep, pieces, remove);
    if (pieces.GetNoEnts() != 0)
        second = krt::Ref<CEnt>(pieces.GetEnt(0));
    return true;
}

// The length from a circle's or arc's start to an angle of its own system, or -1 outside the arc.
double AngleToLength(const TCurvePath& path, double angle)
{
    const TPathSeg& seg = path.segs.front();
    const double sweep = seg.t1 - seg.t0;
    // Counting from the arc's start spares a special case for arcs across angle zero. For an arc
    // from 1 to 3 radians, an angle of 2 gives half the length, while 0.5 wraps to about 5.78,
    // beyond the sweep of 2, and gives -1.
    const double delta = krt::geom::NormalizeAngle(angle - seg.t0);
    if (delta > sweep)
        return -1.0;
    return path.Length() * delta / sweep;
}

} // namespace

bool TrimLine(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntLine& line, double t,
              CEntCollection& pieces, bool& remove)
{
    TCurvePath path;
    // Set here as well, since a failing BuildPath returns before Trim can do it.
    remove = false;
    return BuildPath(line, path) &&
           Trim(data, edges, ucs, line, path, std::clamp(t, 0.0, 1.0) * path.Length(), pieces, remove);
}

bool TrimCircle(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntCircle& circle,
                double angle, CEntCollection& pieces, bool& remove)
{
    TCurvePath path;
    remove = false;
    // The path is a full turn, so there is no angle outside it to refuse, unlike in TrimArc.
    return BuildPath(circle, path) && Trim(data, edges, ucs, circle, path, AngleToLength(path, angle), pieces, remove);
}

bool TrimArc(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntArc& arc, double angle,
             CEntCollection& pieces, bool& remove)
{
    TCurvePath path;
    remove = false;
    if (!BuildPath(arc, path))
        return false;
    const double at = AngleToLength(path, angle);
    return at >= 0.0 && Trim(data, edges, ucs, arc, path, at, pieces, remove);
}

bool TrimPolyline(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntPolyline2D& polyline,
                  std::uint32_t segment, double t, CEntCollection& pieces, bool& remove)
{
    TCurvePath path;
    remove = false;
    // The order of the conditions matters: LengthAt may only be asked for a segment the built path
    // has.
    return BuildPath(polyline, path) && segment < path.segs.size() &&
           Trim(data, edges, ucs, polyline, path, path.LengthAt(segment, std::clamp(t, 0.0, 1.0)), pieces, remove);
}

bool TrimPolyline(CData& data, const CEntCollection& edges, const krt::geom::CRefSys& ucs, CEntPolyline3D& polyline,
                  std::uint32_t segment, double t, CEntCollection& pieces, bool& remove)
{
    TCurvePath path;
    remove = false;
    return BuildPath(polyline, path) && segment < path.segs.size() &&
           Trim(data, edges, ucs, polyline, path, path.LengthAt(segment, std::clamp(t, 0.0, 1.0)), pieces, remove);
}

bool BreakLine(CObjectFactory& factory, CEntLine& line, double t, krt::Ref<CEnt>& second)
{
    TCurvePath path;
    second = nullptr;
    // Unlike in trimming, a parameter outside the line is refused, not clamped. The ends 0 and 1
    // pass here and are refused by Break.
    return BuildPath(line, path) && t >= 0.0 && t <= 1.0 && Break(factory, line, path, t * path.Length(), second);
}

bool BreakArc(CObjectFactory& factory, CEntArc& arc, double angle, krt::Ref<CEnt>& second)
{
    TCurvePath path;
    second = nullptr;
    if (!BuildPath(arc, path))
        return false;
    const double at = AngleToLength(path, angle);
    return at >= 0.0 && Break(factory, arc, path, at, second);
}

bool BreakPolyline(CObjectFactory& factory, CEntPolyline2D& polyline, std::uint32_t segment, double t,
                   krt::Ref<CEnt>& second)
{
    TCurvePath path;
    second = nullptr;
    // A parameter of 0 or 1 may name an inner vertex, which is a valid break; Break turns down
    // just the ends of an open curve.
    return BuildPath(polyline, path) && segment < path.segs.size() && t >= 0.0 && t <= 1.0 &&
           Break(factory, polyline, path, path.LengthAt(segment, t), second);
}

bool BreakPolyline(CObjectFactory& factory, CEntPolyline3D& polyline, std::uint32_t segment, double t,
                   krt::Ref<CEnt>& second)
{
    TCurvePath path;
    second = nullptr;
    return BuildPath(polyline, path) && segment < path.segs.size() && t >= 0.0 && t <= 1.0 &&
           Break(factory, polyline, path, path.LengthAt(segment, t), second);
}

} // namespace qor
