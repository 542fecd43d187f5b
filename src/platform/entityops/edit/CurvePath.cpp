/*
 * Turns entities into paths of straight and circular segments in world space, measures positions
 * along them, and intersects their projections on a plane. A caller builds the paths, projects two
 * segments about one shared origin and passes them to Intersect, whose hits carry raw parameters
 * on the unbounded line or the whole conic. SegParam and OnSegment then relate such a hit to the
 * bounded segment. Because projection keeps the parameters, a value found in the plane can be used
 * on the segment in space.
 */
#include "platform/entityops/edit/CurvePath.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEnt3DFace.h"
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
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_2D;
using krt::geom::VECTOR_3D;

namespace {

// Parameters this close to a bounded segment's ends still lie on it.
constexpr double kParamTolerance = 1e-9;
// Samples per turn when two conics that are not both circles are intersected numerically.
constexpr int kConicSamples = 720;

double Cross(const VECTOR_2D& a, const VECTOR_2D& b)
{
    return a.x * b.y - a.y * b.x;
}

double Dot(const VECTOR_2D& a, const VECTOR_2D& b)
{
    return a.x * b.x + a.y * b.y;
}

// A circle seen at a slant is an ellipse, so u and v need be neither equal in length nor
// perpendicular. The angle 0 gives c + u and a quarter turn gives c + v.
PNT_2D ConicAt(const TSeg2D& seg, double t)
{
    return {seg.c.x + seg.u.x * std::cos(t) + seg.v.x * std::sin(t),
            seg.c.y + seg.u.y * std::cos(t) + seg.v.y * std::sin(t)};
}

// The conic's own coordinates of a point (cos t, sin t on the conic); false when the conic is seen edge-on.
bool ConicLocal(const TSeg2D& seg, const PNT_2D& p, VECTOR_2D& q)
{
    // Solves p - c = u * q.x + v * q.y. With u = (2, 0), v = (0, 1) and p - c = (2, 0) the result
    // is (1, 0); points on the conic have a q of length 1.
    const double det = Cross(seg.u, seg.v);
    // The bound grows with both axes, so the answer does not depend on the conic's size. A zero
    // axis also ends here, before the division, and q is left unset.
    if (std::abs(det) <= 1e-12 * std::hypot(seg.u.x, seg.u.y) * std::hypot(seg.v.x, seg.v.y))
        return false;
    const double dx = p.x - seg.c.x;
    const double dy = p.y - seg.c.y;
    q = VECTOR_2D((seg.v.y * dx - seg.v.x * dy) / det, (-seg.u.y * dx + seg.u.x * dy) / det);
    return true;
}

double ConicAngle(const TSeg2D& seg, const PNT_2D& p)
{
    VECTOR_2D q;
    // The answer is ignored, so callers must have ruled out an edge-on conic, as IsCircle and the
    // probes in ConicConic do.
    ConicLocal(seg, p, q);
    return krt::geom::NormalizeAngle(std::atan2(q.y, q.x));
}

bool IsCircle(const TSeg2D& seg)
{
    const double ru = std::hypot(seg.u.x, seg.u.y);
    const double rv = std::hypot(seg.v.x, seg.v.y);
    // Both tests are relative to the radius. A circle seen at a slant fails them and goes to the
    // numeric search.
    return std::abs(ru - rv) <= 1e-12 * ru && std::abs(Dot(seg.u, seg.v)) <= 1e-12 * ru * rv;
}

void LineLine(const TSeg2D& a, const TSeg2D& b, std::vector<THit>& hits)
{
    const double cross = Cross(a.d, b.d);
    const double la = std::hypot(a.d.x, a.d.y);
    const double lb = std::hypot(b.d.x, b.d.y);
    if (std::abs(cross) <= 1e-13 * la * lb)
        return; // parallel or overlapping: no single crossing
    const VECTOR_2D w(b.a.x - a.a.x, b.a.y - a.a.y);
    // The hit solves a.a + s * a.d = b.a + t * b.d. A line from (0, 0) along (2, 0) and one from
    // (1, -1) along (0, 4) have a cross product of 8, giving s = 4/8 = 0.5 and t = 2/8 = 0.25.
    hits.push_back({Cross(w, b.d) / cross, Cross(w, a.d) / cross});
}

// The crossings of the infinite line with the whole conic: s on the line, the angle on the conic.
void LineConic(const TSeg2D& line, const TSeg2D& conic, std::vector<THit>& hits, bool lineFirst)
{
    VECTOR_2D q0;
    VECTOR_2D q1;
    if (!ConicLocal(conic, line.a, q0))
        return;
    const PNT_2D end(line.a.x + line.d.x, line.a.y + line.d.y);
    VECTOR_2D qe;
    ConicLocal(conic, end, qe);
    // In the conic's own coordinates the conic is the unit circle, and the change of coordinates
    // keeps fractions along the line. The roots of |q0 + s * q1| = 1 are therefore parameters of
    // the original line.
    q1 = VECTOR_2D(qe.x - q0.x, qe.y - q0.y);
    const double A = Dot(q1, q1);
    const double B = 2.0 * Dot(q0, q1);
    const double C = Dot(q0, q0) - 1.0;
    // The line has no length in the projection, for instance when it is seen end-on.
    if (A <= 0.0)
        return;
    const double disc = B * B - 4.0 * A * C;
    // A line that touches the conic within rounding meets it once.
    const double touch = 1e-12 * (B * B + std::abs(4.0 * A * C));
    std::vector<double> roots;
    if (disc < -touch)
        return;
    if (disc <= touch) {
        roots.push_back(-B / (2.0 * A));
    } else {
        const double sq = std::sqrt(disc);
        // The sign is chosen so that -B and the root add up instead of cancelling, and the second
        // solution follows from the product C / A. For A = 1, B = -3, C = 2 this gives 2 and then
        // 2 / 2 = 1.
        const double r1 = (-B - (B < 0 ? -sq : sq)) / (2.0 * A);
        roots.push_back(r1);
        roots.push_back(r1 != 0.0 ? C / (A * r1) : -B / A);
    }
    for (const double s : roots) {
        const VECTOR_2D q(q0.x + q1.x * s, q0.y + q1.y * s);
        const double t = krt::geom::NormalizeAngle(std::atan2(q.y, q.x));
        // The first value of a hit belongs to the first segment given to Intersect, even when that
        // is the conic.
        hits.push_back(lineFirst ? THit{s, t} : THit{t, s});
    }
}

void CircleCircle(const TSeg2D& a, const TSeg2D& b, std::vector<THit>& hits)
{
    const double ra = std::hypot(a.u.x, a.u.y);
    const double rb = std::hypot(b.u.x, b.u.y);
    const double dx = b.c.x - a.c.x;
    const double dy = b.c.y - a.c.y;
    const double d = std::hypot(dx, dy);
    if (d <= 1e-12 * (ra + rb))
        return; // concentric: no crossing, or the same circle
    // The distance from a's centre, along the line of centres, to the chord through both
    // crossings. Two circles of radius 5 whose centres are 6 apart give x = 3 and h2 = 16, so the
    // crossings lie 4 to either side.
    const double x = (d * d + ra * ra - rb * rb) / (2.0 * d);
    double h2 = ra * ra - x * x;
    const double touch = 1e-12 * ra * ra;
    // The circles lie apart or one lies inside the other. Within the touch bound they count as
    // meeting once, at the foot point.
    if (h2 < -touch)
        return;
    std::vector<PNT_2D> pts;
    const double ex = dx / d;
    const double ey = dy / d;
    const PNT_2D foot(a.c.x + ex * x, a.c.y + ey * x);
    if (h2 <= touch) {
        pts.push_back(foot);
    } else {
        const double h = std::sqrt(h2);
        pts.emplace_back(foot.x - ey * h, foot.y + ex * h);
        pts.emplace_back(foot.x + ey * h, foot.y - ex * h);
    }
    for (const PNT_2D& p : pts)
        hits.push_back({ConicAngle(a, p), ConicAngle(b, p)});
}

// Two conics, one of them not a circle: sign changes of the second's implicit equation along the first.
void ConicConic(const TSeg2D& a, const TSeg2D& b, std::vector<THit>& hits)
{
    VECTOR_2D probe;
    // Just the answers matter here: once both conics have passed, the later coordinate calls can
    // ignore theirs.
    if (!ConicLocal(b, a.c, probe) || !ConicLocal(a, b.c, probe))
        return;
    // Negative inside the second conic, zero on it and positive outside.
    auto f = [&](double t) {
        VECTOR_2D q;
        ConicLocal(b, ConicAt(a, t), q);
        return Dot(q, q) - 1.0;
    };
    // The samples lie half a degree apart, and a crossing shows as a change of sign between two
    // neighbours.
    const double step = kTwoPi / kConicSamples;
    double t0 = 0.0;
    double f0 = f(t0);
    for (int i = 1; i <= kConicSamples; ++i) {
        const double t1 = step * i;
        const double f1 = f(t1);
        if (f0 == 0.0 || (f0 < 0.0) != (f1 < 0.0)) {
            double lo = t0;
            double hi = t1;
            double flo = f0;
            // Bisection: lo keeps the sign of flo and hi the other one. The loop ends early when
            // lo lies exactly on the conic, and 80 halvings of half a degree otherwise go beyond
            // what a double can resolve.
            for (int k = 0; k < 80 && flo != 0.0; ++k) {
                const double mid = 0.5 * (lo + hi);
                const double fm = f(mid);
                if ((fm < 0.0) == (flo < 0.0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            const double t = krt::geom::NormalizeAngle(lo);
            hits.push_back({t, ConicAngle(b, ConicAt(a, t))});
        }
        t0 = t1;
        f0 = f1;
    }
}

} // namespace

TPathSeg TPathSeg::Line(const PNT_3D& a, const PNT_3D& b)
{
    TPathSeg seg;
    seg.a = a;
    seg.b = b;
    return seg;
}

TPathSeg TPathSeg::Arc(const PNT_3D& c, const VECTOR_3D& u, const VECTOR_3D& v, double t0, double t1)
{
    TPathSeg seg;
    seg.arc = true;
    seg.c = c;
    seg.u = u;
    seg.v = v;
    seg.t0 = t0;
    seg.t1 = t1;
    // The ends come from At, so the arc flag, the axes and the angles must be set first; without
    // the flag At would take the straight branch.
    seg.a = seg.At(0.0);
    seg.b = seg.At(1.0);
    return seg;
}

// The fraction is not clamped. Values below 0 or above 1 give points on the extension, which is
// how a lengthened line gets its new end.
PNT_3D TPathSeg::At(double s) const
{
    if (!arc)
        return a + (b - a) * s;
    const double t = t0 + (t1 - t0) * s;
    return c + u * std::cos(t) + v * std::sin(t);
}

double TPathSeg::Length() const
{
    if (!arc)
        return a.dist(b);
    // Angle times radius, which holds because BuildKind gives u and v the same length. The
    // absolute value is needed for clockwise arcs, where t1 is less than t0.
    return std::abs(t1 - t0) * u.Norm();
}

double TCurvePath::Length() const
{
    double sum = 0.0;
    for (const TPathSeg& seg : segs)
        sum += seg.Length();
    return sum;
}

void TCurvePath::Locate(double length, std::uint32_t& index, double& s) const
{
    index = 0;
    s = 0.0;
    if (segs.empty())
        return;
    double from = 0.0;
    for (std::uint32_t i = 0; i < segs.size(); ++i) {
        const double len = segs[i].Length();
        // With segments of length 3 and 4, a length of 5 gives index 1 and s = 0.5. A length
        // exactly at a joint belongs to the earlier segment, one past the end gives s = 1 on the
        // last segment, and a negative one gives the start.
        if (length <= from + len || i + 1 == segs.size()) {
            index = i;
            s = len > 0.0 ? std::clamp((length - from) / len, 0.0, 1.0) : 0.0;
            return;
        }
        from += len;
    }
}

double TCurvePath::LengthAt(std::uint32_t index, double s) const
{
    // The reverse of Locate: index 1 with s = 0.5 on segments of length 3 and 4 gives 5. An index
    // past the end gives the whole length.
    double from = 0.0;
    for (std::uint32_t i = 0; i < index && i < segs.size(); ++i)
        from += segs[i].Length();
    return index < segs.size() ? from + segs[index].Length() * s : from;
}

namespace {

void AddArc(TCurvePath& path, const krt::geom::CRefSys& ecs, const PNT_3D& centre, double radius, double t0, double t1)
{
    // The centre is a point and is converted to world, while the axes are directions scaled to the
    // radius, so angles count from the entity's own x axis.
    path.segs.push_back(TPathSeg::Arc(ecs.ToWorld(centre), ecs.GetXAxis() * radius, ecs.GetYAxis() * radius, t0, t1));
}

// A visitor would be longer: the five curve kinds and the 3D face are all there is.
bool BuildKind(const CEnt& ent, TCurvePath& path)
{
    switch (ent.GetType()) {
    case EntType::Line: {
        const auto& line = static_cast<const CEntLine&>(ent);
        path.segs.push_back(TPathSeg::Line(line.GetStartPnt(), line.GetEndPnt()));
        return true;
    }
    case EntType::Circle: {
        const auto& circle = static_cast<const CEntCircle&>(ent);
        AddArc(path, ent.GetEcs(), circle.GetCenter(), circle.GetRadius(), 0.0, kTwoPi);
        path.closed = true;
        return true;
    }
    case EntType::Arc: {
        const auto& arc = static_cast<const CEntArc&>(ent);
        // Read as it is drawn: equal angles are a point and give no path, a whole turn is the circle.
        const krt::geom::CAngleParamModel range(arc.GetStartAngle(), arc.GetEndAngle());
        AddArc(path, ent.GetEcs(), arc.GetCenter(), arc.GetRadius(), range.GetStart(), range.GetEnd());
        return true;
    }
    case EntType::Polyline2D: {
        const auto& poly = static_cast<const CEntPolyline2D&>(ent);
        const CEntPolyline2DWorldConverter world(poly);
        const krt::geom::CEcs ecs = ent.GetEcs();
        const std::uint32_t n = poly.GetNoVisibleVertex();
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            const CVertex2D& from = poly.GetVisVertex(i);
            const CVertex2D& to = poly.GetVisVertex(i + 1);
            TPolyArcTrait trait;
            if (GetArcTraitOfPoly(from.pos, to.pos, from.bulge, trait)) {
                // The sweep is four times the arc tangent of the bulge: a bulge of 1 is a half
                // turn counter-clockwise and -1 a half turn clockwise. The end angle may leave the
                // range of one turn, so later code works with differences or normalizes.
                const double t0 = std::atan2(from.pos.y - trait.center.y, from.pos.x - trait.center.x);
                const PNT_3D centre = world.GetWorldPos(trait.center);
                path.segs.push_back(TPathSeg::Arc(centre, ecs.GetXAxis() * trait.radius, ecs.GetYAxis() * trait.radius,
                                                  t0, t0 + 4.0 * std::atan(from.bulge)));
            } else {
                path.segs.push_back(TPathSeg::Line(world.GetVisVertexWorldPos(i), world.GetVisVertexWorldPos(i + 1)));
            }
        }
        path.closed = poly.IsClosed();
        return true;
    }
    case EntType::Polyline3D: {
        const auto& poly = static_cast<const CEntPolyline3D&>(ent);
        for (std::uint32_t i = 0; i + 1 < poly.GetNoVisibleVertex(); ++i)
            path.segs.push_back(TPathSeg::Line(poly.GetVertex(i), poly.GetVertex(i + 1)));
        path.closed = poly.IsClosed();
        return true;
    }
    case EntType::Face3D: {
        const auto& face = static_cast<const CEnt3DFace&>(ent);
        // A face whose last two corners coincide gives the three sides of a triangle.
        for (std::uint32_t i = 0; i < 4; ++i) {
            const PNT_3D& a = face.GetVertexPos(i);
            const PNT_3D& b = face.GetVertexPos((i + 1) % 4);
            if (!(a == b))
                path.segs.push_back(TPathSeg::Line(a, b));
        }
        path.closed = true;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool BuildPath(const CEnt& ent, TCurvePath& path)
{
    // Emptied first, so a caller may reuse one path for several entities. After a false answer the
    // path can still hold segments without length, so the answer has to be checked.
    path = TCurvePath();
    return BuildKind(ent, path) && !path.segs.empty() && path.Length() > 0.0;
}

std::vector<TPathSeg> BuildBoundaries(const CEntCollection& ents, const CEnt* excluded)
{
    std::vector<TPathSeg> segs;
    CEntCollection::Walk walk(ents);
    while (const CEnt* ent = walk.GetNext()) {
        TCurvePath path;
        // The path as a whole has length, but single segments between equal vertices may not, and
        // those are left out.
        if (ent != excluded && BuildPath(*ent, path))
            for (const TPathSeg& seg : path.segs)
                if (seg.Length() > 0.0)
                    segs.push_back(seg);
    }
    return segs;
}

TSeg2D Project(const TPathSeg& seg, const krt::geom::CRefSys& ucs, const PNT_3D& origin)
{
    TSeg2D out;
    // Taking the origin away keeps the plane coordinates small, so products in the intersections
    // lose fewer digits. Both segments of a pair need the same origin, or they would be shifted
    // against each other.
    const PNT_3D o = ucs.ToRefSys(origin);
    auto local = [&](const PNT_3D& p) {
        const PNT_3D q = ucs.ToRefSys(p);
        return PNT_2D(q.x - o.x, q.y - o.y);
    };
    if (!seg.arc) {
        out.a = local(seg.a);
        const PNT_2D b = local(seg.b);
        // The direction keeps its full length, so a parameter of 1 is the segment's end.
        out.d = VECTOR_2D(b.x - out.a.x, b.y - out.a.y);
        return out;
    }
    out.arc = true;
    out.c = local(seg.c);
    // Axes are converted as directions, without the shift of the origin. Dropping their height
    // turns a slanted circle into the ellipse it is seen as, while t0 and t1 stay valid.
    const VECTOR_3D u = ucs.VectorToRefSys(seg.u);
    const VECTOR_3D v = ucs.VectorToRefSys(seg.v);
    out.u = VECTOR_2D(u.x, u.y);
    out.v = VECTOR_2D(v.x, v.y);
    out.t0 = seg.t0;
    out.t1 = seg.t1;
    return out;
}

double ArcParam(const TSeg2D& arc, double angle)
{
    const double sweep = arc.t1 - arc.t0;
    if (sweep == 0.0)
        return 0.0;
    // The angle travelled from the start in the arc's own sense. On an arc from 0 to 90 degrees,
    // 350 is more than 225, the middle of the gap, and becomes -10, a parameter of about -0.11;
    // 180 stays as it is and gives 2.
    double delta = krt::geom::NormalizeAngle(sweep > 0.0 ? angle - arc.t0 : arc.t0 - angle);
    const double size = std::abs(sweep);
    // An angle a little before the start is a small negative parameter, not almost a whole turn.
    if (delta > size && delta > kTwoPi - (kTwoPi - size) * 0.5)
        delta -= kTwoPi;
    return delta / size;
}

double SegParam(const TSeg2D& seg, double raw)
{
    return seg.arc ? ArcParam(seg, raw) : raw;
}

bool OnSegment(const TSeg2D& seg, double raw)
{
    const double s = SegParam(seg, raw);
    // The tolerance is a fraction of the segment, not a length, and lets a boundary be met exactly
    // at its end in spite of rounding.
    return s >= -kParamTolerance && s <= 1.0 + kParamTolerance;
}

void Intersect(const TSeg2D& first, const TSeg2D& second, std::vector<THit>& hits)
{
    // Hits are appended, so a caller that reuses the vector clears it between pairs. Two circles
    // have an exact solution; the numeric search is kept for pairs with a slanted conic.
    if (!first.arc && !second.arc)
        LineLine(first, second, hits);
    else if (!first.arc)
        LineConic(first, second, hits, true);
    else if (!second.arc)
        LineConic(second, first, hits, false);
    else if (IsCircle(first) && IsCircle(second))
        CircleCircle(first, second, hits);
    else
        ConicConic(first, second, hits);
}

} // namespace qor
