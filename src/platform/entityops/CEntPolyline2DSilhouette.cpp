/*
 * Turns a 2D polyline into runs of world points, bands where it has width and plain chains where
 * it has none. The constructor samples each pair of differing neighbour vertices into positions,
 * directions and widths, picks a starting segment, then walks the segments once, each run taking
 * all neighbours of its kind that follow. The work is done in the polyline's own plane; points go
 * to world coordinates when a run is stored. No segment is made from the last vertex back to the
 * first, so a closing segment has to be in the vertex list already.
 */
#include "platform/entityops/CEntPolyline2DSilhouette.h"

#include "platform/entityops/CurveSampling.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntPolyline2D.h"

#include <algorithm>
#include <cmath>

namespace qor {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_2D;

namespace {

// A point of the centre line with its unit direction of travel and the width there.
struct TSample
{
    PNT_2D pos;
    VECTOR_2D dir;
    double width = 0.0;
};

// A mitre is given up for a bevel when the corner lies further from the vertex than this many half widths.
constexpr double kMitreLimit = 10.0;

// The kind holds for a whole segment: one tapering from 0 to 5 is wide, and its left and right
// points coincide at the start.
struct TSegment
{
    std::vector<TSample> samples;
    bool wide = false;
};

TSegment SampleSegment(const CVertex2D& from, const PNT_2D& to, double startWidth, double endWidth)
{
    TSegment segment;
    segment.wide = std::max(startWidth, endWidth) > 0.0;
    VECTOR_2D chord = to - from.pos;
    TPolyArcTrait arc;
    if (from.bulge == 0.0 || !GetArcTraitOfPoly(from.pos, to, from.bulge, arc)) {
        chord.Normalize();
        segment.samples = {{from.pos, chord, startWidth}, {to, chord, endWidth}};
        return segment;
    }
    // Angles from the centre, turning the way the bulge says: 4 atan(bulge) is the included angle.
    const double sweep = 4.0 * std::atan(from.bulge);
    // A bulge of 1 gives a sweep of pi, a counter-clockwise half circle; -1 gives the same
    // clockwise, and `turn` then flips the tangent so that left stays left of travel.
    const double start = std::atan2(from.pos.y - arc.center.y, from.pos.x - arc.center.x);
    const std::uint32_t pieces = ArcPieces(std::abs(sweep));
    const double turn = sweep > 0.0 ? 1.0 : -1.0;
    for (std::uint32_t i = 0; i <= pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        const double a = start + sweep * t;
        // The ends take the given vertices instead of computed points, so neighbouring segments
        // meet in exactly equal positions.
        const PNT_2D pos = i == 0 ? from.pos : i == pieces ? to : arc.center.GetPointAt(a, arc.radius);
        segment.samples.push_back(
            {pos, VECTOR_2D(-std::sin(a) * turn, std::cos(a) * turn), startWidth + (endWidth - startWidth) * t});
    }
    return segment;
}

VECTOR_2D LeftOf(const VECTOR_2D& dir)
{
    return dir.Perp();
}

PNT_2D Offset(const TSample& s, double side)
{
    return s.pos + LeftOf(s.dir) * (side * s.width * 0.5);
}

// The corner where the offset edges of two samples at one vertex meet, on one side (1 left, -1 right).
bool Mitre(const TSample& a, const TSample& b, double side, PNT_2D& corner)
{
    const double cross = a.dir.Cross(b.dir);
    // The directions have unit length, so this is the sine of the turn; near 0 the edges are
    // parallel and the division below has no usable result.
    if (std::abs(cross) < 1e-12)
        return false;
    const PNT_2D pa = Offset(a, side);
    const PNT_2D pb = Offset(b, side);
    // Travel along X then Y through (0, 0) with width 2: the left edges start from (0, 1) and (-1,
    // 0), s is -1 and the corner is (-1, 1).
    const double s = (pb - pa).Cross(b.dir) / cross;
    corner = pa + a.dir * s;
    // The corner is written even when it is refused for lying too far out; with width 2 the limit
    // is 10 units.
    return corner.dist(a.pos) <= kMitreLimit * 0.5 * std::max(a.width, b.width);
}

// Points go out in pairs, left then right, so even indexes form the left edge and odd ones the
// right; the closing step in the constructor relies on this.
class CRunBuilder
{
public:
    void AddPair(const TSample& s, std::vector<PNT_2D>& out) const
    {
        out.push_back(Offset(s, 1.0));
        out.push_back(Offset(s, -1.0));
    }

    // Joins the end of one wide segment to the start of the next.
    void Joint(const TSample& a, const TSample& b, std::vector<PNT_2D>& out) const
    {
        // A reversal has a zero cross product too; the dot product tells it from going straight
        // on.
        const bool straight = std::abs(a.dir.Cross(b.dir)) < 1e-12 && a.dir.Dot(b.dir) > 0.0;
        if (straight && a.width == b.width) {
            AddPair(a, out);
            return;
        }
        PNT_2D left;
        PNT_2D right;
        if (!straight && Mitre(a, b, 1.0, left) && Mitre(a, b, -1.0, right)) {
            out.push_back(left);
            out.push_back(right);
            return;
        }
        // Two pairs at one vertex make a bevel at a corner, or a step where straight neighbours
        // differ in width.
        AddPair(a, out);
        AddPair(b, out);
    }
};

} // namespace

CEntPolyline2DSilhouette::CEntPolyline2DSilhouette(const CEntPolyline2D& polyline)
{
    const std::vector<CVertex2D>& vertices = polyline.GetVisVertexes();
    if (vertices.size() < 2)
        return;
    // A single non-zero width switches the constant off for the whole polyline: vertices whose own
    // widths are 0 then give segments without width.
    const bool ownWidths = std::any_of(vertices.begin(), vertices.end(),
                                       [](const CVertex2D& v) { return v.startWidth != 0.0 || v.endWidth != 0.0; });
    const double constant = polyline.GetConstantWidth();

    std::vector<TSegment> segments;
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        // Coincident vertices give no direction to offset from.
        if (vertices[i].pos == vertices[i + 1].pos)
            continue;
        const double w0 = ownWidths ? vertices[i].startWidth : constant;
        const double w1 = ownWidths ? vertices[i].endWidth : constant;
        segments.push_back(SampleSegment(vertices[i], vertices[i + 1].pos, w0, w1));
    }
    if (segments.empty())
        return;

    // A closed polyline starts where the kind of segment changes, so that no run wraps round its end.
    const bool closed = polyline.IsClosed();
    const std::size_t count = segments.size();
    std::size_t first = 0;
    bool ring = closed;
    if (closed) {
        // For wide, thin, thin, wide the first change is at index 1, so the walk goes 1, 2, 3, 0
        // and the two wide segments form one band. If no change is found, `ring` stays true.
        for (std::size_t i = 0; i < count; ++i)
            if (segments[i].wide != segments[(i + count - 1) % count].wide) {
                first = i;
                ring = false;
                break;
            }
    }

    const krt::geom::CEcs ecs(polyline.GetExtrusion());
    const double elevation = polyline.GetElevation();
    const CRunBuilder builder;
    std::size_t k = 0;
    while (k < count) {
        const TSegment& head = segments[(first + k) % count];
        std::vector<PNT_2D> pnts;
        const std::size_t runStart = k;
        if (!head.wide) {
            pnts.push_back(head.samples.front().pos);
            // Sample 0 of each segment repeats the end of the one before, so it is left out.
            for (; k < count && !segments[(first + k) % count].wide; ++k)
                for (std::size_t s = 1; s < segments[(first + k) % count].samples.size(); ++s)
                    pnts.push_back(segments[(first + k) % count].samples[s].pos);
        } else {
            const TSample* previous = nullptr;
            for (; k < count && segments[(first + k) % count].wide; ++k) {
                const std::vector<TSample>& samples = segments[(first + k) % count].samples;
                if (previous)
                    builder.Joint(*previous, samples.front(), pnts);
                else
                    builder.AddPair(samples.front(), pnts);
                // Only inner samples go in here: the first was placed as the start or in a joint,
                // and the last waits until it is known whether another wide segment follows.
                for (std::size_t s = 1; s + 1 < samples.size(); ++s)
                    builder.AddPair(samples[s], pnts);
                previous = &samples.back();
            }
            builder.AddPair(*previous, pnts);
            // The closing vertex of a band all round: the two ends meet in one mitre when they can.
            if (ring && runStart == 0 && k == count) {
                const TSample& last = segments[(first + count - 1) % count].samples.back();
                const TSample& start = segments[first].samples.front();
                PNT_2D left;
                PNT_2D right;
                if (Mitre(last, start, 1.0, left) && Mitre(last, start, -1.0, right)) {
                    // The first and last pairs both lie at the closing vertex, so both take the
                    // mitre. A square band with four mitred corners has 10 points: 0 and 8 become
                    // `left`, 1 and 9 `right`. If either side fails, both pairs stay as they are.
                    pnts[0] = pnts[pnts.size() - 2] = left;
                    pnts[1] = pnts[pnts.size() - 1] = right;
                }
            }
        }
        TSilhouetteRun run;
        run.closed = head.wide;
        run.pnts.reserve(pnts.size());
        for (const PNT_2D& p : pnts)
            run.pnts.push_back(ecs.ToWorld(PNT_3D(p, elevation)));
        m_runs.push_back(std::move(run));
    }
}

} // namespace qor
