/*
 * Turns stored hatch boundaries into loops of exact curves around a base point, and those loops
 * into polygons. MakeOutline builds the loops, drops empty and non-finite ones and measures their
 * extent. For island styles other than Alternate it then flattens them, counts with Contains how
 * many others surround each one and keeps the shallow ones. The extent must be known before
 * flattening, since FlattenLoop takes its chord tolerance from it. Flatten keeps the loops' order,
 * so a polygon and its loop share an index.
 */
#include "platform/model/build/hatch/HatchOutline.h"

#include "platform/model/entities/CHatchType.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace qor::hatch {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Up to this size a bulge counts as straight, since BulgeArc divides by it.
constexpr double kFlatBulge = 1e-12;
// Chords of flattened arcs stay within 2.5e-4 of the radius, and within 1e-5 of the outline's size for
// arcs of large radius (a road curve closing a small parcel).
constexpr double kFlatStep = 0.0447;
constexpr double kFlatToSize = 1e-5;
constexpr std::size_t kMaxChordsPerCurve = 4096;

Vec Rel(const krt::geom::PNT_2D& p, const krt::geom::PNT_2D& base)
{
    return {p.x - base.x, p.y - base.y};
}

// The sweep of an arc from start to end in its sense, in (0, 2 pi]; equal angles make a full turn.
double Sweep(double from, double to)
{
    // fmod keeps the sign of the difference: 350 to 10 degrees gives -340, and one more turn makes
    // it 20.
    double sweep = std::fmod(to - from, kTwoPi);
    if (sweep < 0.0)
        sweep += kTwoPi;
    if (sweep <= 1e-14)
        sweep = kTwoPi;
    return sweep;
}

Curve Segment(Vec a, Vec b)
{
    Curve curve;
    curve.a = a;
    curve.b = b;
    return curve;
}

Curve Conic(Vec c, Vec X, Vec Y, double t0, double t1)
{
    Curve curve;
    curve.conic = true;
    curve.c = c;
    curve.X = X;
    curve.Y = Y;
    curve.t0 = t0;
    curve.t1 = t1;
    return curve;
}

// The arc of a polyline segment from p to q with bulge b (tan of a quarter of the included angle, positive
// counter-clockwise).
Curve BulgeArc(Vec p, Vec q, double bulge)
{
    // The centre lies on the chord's perpendicular bisector. From (0, 0) to (2, 0) with bulge 1
    // the centre is (1, 0), the radius 1, and t runs from pi to 2 pi, below the chord. A negative
    // bulge puts the centre on the other side and makes t fall.
    const Vec chord = q - p;
    const Vec perp{-chord.y, chord.x};
    const Vec centre = p + 0.5 * chord + ((1.0 - bulge * bulge) / (4.0 * bulge)) * perp;
    const Vec radial = p - centre;
    const double r = std::hypot(radial.x, radial.y);
    const double t0 = std::atan2(radial.y, radial.x);
    return Conic(centre, {r, 0.0}, {0.0, r}, t0, t0 + 4.0 * std::atan(bulge));
}

std::optional<krt::geom::PNT_2D> FirstPoint(const THatchBdry& bdry)
{
    if (!bdry.vertices.empty())
        return bdry.vertices.front();
    if (!bdry.edges.empty())
        return bdry.edges.front().start;
    return std::nullopt;
}

Loop MakeLoop(const THatchBdry& bdry, const krt::geom::PNT_2D& base)
{
    Loop loop;
    // Vertices win over edges when a boundary has both; FirstPoint makes the same choice.
    if (!bdry.vertices.empty()) {
        const std::size_t n = bdry.vertices.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec p = Rel(bdry.vertices[i], base);
            const Vec q = Rel(bdry.vertices[(i + 1) % n], base);
            // A repeated point, such as a closing copy of the first vertex, would give a segment
            // without length or an arc of radius 0.
            if (p == q)
                continue;
            const double bulge = i < bdry.bulges.size() ? bdry.bulges[i] : 0.0;
            loop.push_back(std::abs(bulge) <= kFlatBulge ? Segment(p, q) : BulgeArc(p, q, bulge));
        }
        return loop;
    }
    for (const THatchEdge& edge : bdry.edges) {
        const Vec c = Rel(edge.center, base);
        switch (edge.kind) {
        case THatchEdge::Kind::Line:
            if (edge.start != edge.end)
                loop.push_back(Segment(Rel(edge.start, base), Rel(edge.end, base)));
            break;
        case THatchEdge::Kind::Arc:
        case THatchEdge::Kind::EllipseArc: {
            Vec X{edge.radius, 0.0};
            Vec Y{0.0, edge.radius};
            if (edge.kind == THatchEdge::Kind::EllipseArc) {
                X = {edge.majorAxis.x, edge.majorAxis.y};
                // Y is the major axis turned a quarter counter-clockwise and scaled, so the edge's
                // angles serve as the ellipse's parameter, not as directions from its centre.
                Y = edge.ratio * Vec{-edge.majorAxis.y, edge.majorAxis.x};
            }
            // A NaN passes this test and stays in the loop, which IsFinite then rejects as a
            // whole.
            if (std::hypot(X.x, X.y) <= 0.0 || std::hypot(Y.x, Y.y) <= 0.0)
                break;
            // Clockwise from 90 to 0 degrees is the sweep from 0 to 90 negated, so t1 becomes 0.
            const double sweep =
                edge.ccw ? Sweep(edge.startAngle, edge.endAngle) : -Sweep(edge.endAngle, edge.startAngle);
            loop.push_back(Conic(c, X, Y, edge.startAngle, edge.startAngle + sweep));
            break;
        }
        }
    }
    return loop;
}

// Boundaries come from files too: a loop with a coordinate that is not a number takes no part.
bool IsFinite(const Loop& loop)
{
    for (const Curve& curve : loop)
        for (double value : {curve.a.x, curve.a.y, curve.b.x, curve.b.y, curve.c.x, curve.c.y, curve.X.x, curve.X.y,
                             curve.Y.x, curve.Y.y, curve.t0, curve.t1})
            if (!std::isfinite(value))
                return false;
    return true;
}

// The larger side of the loops' box; an arc counts its ends and the turning points it passes.
double Extent(const std::vector<Loop>& loops)
{
    double lo[2] = {0.0, 0.0};
    double hi[2] = {0.0, 0.0};
    bool first = true;
    auto take = [&](Vec p) {
        const double v[2] = {p.x, p.y};
        for (int i = 0; i < 2; ++i) {
            lo[i] = first ? v[i] : std::min(lo[i], v[i]);
            hi[i] = first ? v[i] : std::max(hi[i], v[i]);
        }
        first = false;
    };
    for (const Loop& loop : loops)
        for (const Curve& curve : loop) {
            take(curve.Start());
            take(curve.End());
            if (!curve.conic)
                continue;
            const double from = std::min(curve.t0, curve.t1);
            const double to = std::max(curve.t0, curve.t1);
            // x(t) turns at atan2(Y.x, X.x) + m pi, and y(t) likewise. For a half circle from pi
            // to 2 pi, phi for y is pi / 2, m starts at ceil(0.5) = 1, and the lowest point at 3
            // pi / 2 is taken.
            for (const double phi : {std::atan2(curve.Y.x, curve.X.x), std::atan2(curve.Y.y, curve.X.y)})
                for (double m = std::ceil((from - phi) / std::numbers::pi); phi + m * std::numbers::pi < to; m += 1.0)
                    take(curve.At(phi + m * std::numbers::pi));
        }
    return std::max(hi[0] - lo[0], hi[1] - lo[1]);
}

std::vector<Vec> FlattenLoop(const Loop& loop, double extent)
{
    std::vector<Vec> polygon;
    for (const Curve& curve : loop) {
        if (!curve.conic) {
            // The end is left out, because the next curve brings it as its own start.
            polygon.push_back(curve.a);
            continue;
        }
        const double sweep = curve.t1 - curve.t0;
        double step = kFlatStep;
        const double radius = std::max(std::hypot(curve.X.x, curve.X.y), std::hypot(curve.Y.x, curve.Y.y));
        // A chord of angle s strays about r s^2 / 8 from its arc. A lone circle of radius 50 has
        // extent 100 and sagitta 0.001, hence a step of 0.01265 and 497 chords, where kFlatStep
        // gives 141.
        if (const double sagitta = kFlatToSize * extent; sagitta > 0.0 && sagitta < radius)
            step = std::min(step, 2.0 * std::sqrt(2.0 * sagitta / radius)); // a chord's angle for that sagitta
        const auto chords = static_cast<std::size_t>(
            std::clamp(std::ceil(std::abs(sweep) / step), 1.0, static_cast<double>(kMaxChordsPerCurve)));
        for (std::size_t i = 0; i < chords; ++i)
            polygon.push_back(curve.At(curve.t0 + sweep * static_cast<double>(i) / static_cast<double>(chords)));
    }
    return polygon;
}

// A point of the polygon's outline away from its corners, to test how deep the loop lies.
std::optional<Vec> InnerEdgePoint(const std::vector<Vec>& polygon)
{
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec a = polygon[i];
        const Vec b = polygon[(i + 1) % polygon.size()];
        if (a != b)
            return 0.5 * (a + b);
    }
    return std::nullopt;
}

} // namespace

Vec Curve::At(double t) const
{
    return c + std::cos(t) * X + std::sin(t) * Y;
}

Outline MakeOutline(const CHatchBdryCollection& boundaries, std::uint32_t islandStyle)
{
    Outline outline;
    bool haveBase = false;
    // A boundary whose first point is not finite is passed over, as such a base would spoil the
    // coordinates of all loops.
    for (std::uint32_t i = 0; i < boundaries.GetNoBdrys() && !haveBase; ++i)
        if (const auto first = FirstPoint(boundaries.GetBdry(i));
            first && std::isfinite(first->x) && std::isfinite(first->y)) {
            outline.base = *first;
            haveBase = true;
        }
    for (std::uint32_t i = 0; i < boundaries.GetNoBdrys(); ++i) {
        Loop loop = MakeLoop(boundaries.GetBdry(i), outline.base);
        if (!loop.empty() && IsFinite(loop))
            outline.loops.push_back(std::move(loop));
    }

    outline.extent = Extent(outline.loops);
    const auto style = static_cast<IslandStyle>(islandStyle);
    if (style != IslandStyle::Alternate && outline.loops.size() > 1) {
        const auto polygons = Flatten(outline);
        // A value other than Alternate and OuterOnly acts like Ignore.
        const std::size_t deepest = style == IslandStyle::OuterOnly ? 1 : 0;
        std::vector<Loop> kept;
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            // Three nested loops have depths 0, 1 and 2, so OuterOnly keeps the first two. A loop
            // without a probe, shrunk to a point, is dropped.
            const auto probe = InnerEdgePoint(polygons[i]);
            std::size_t depth = 0;
            for (std::size_t j = 0; probe && j < polygons.size(); ++j)
                if (j != i && Contains(polygons[j], *probe))
                    ++depth;
            if (probe && depth <= deepest)
                kept.push_back(std::move(outline.loops[i]));
        }
        outline.loops = std::move(kept);
    }
    // Measured again because dropping loops can shrink the box that later tolerances follow.
    outline.extent = Extent(outline.loops);
    return outline;
}

std::vector<std::vector<Vec>> Flatten(const Outline& outline)
{
    std::vector<std::vector<Vec>> polygons;
    polygons.reserve(outline.loops.size());
    for (const Loop& loop : outline.loops)
        polygons.push_back(FlattenLoop(loop, outline.extent));
    return polygons;
}

bool Contains(const std::vector<Vec>& polygon, Vec p)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec a = polygon[i];
        const Vec b = polygon[j];
        // Comparing both ends the same way counts a corner level with p once where the outline
        // passes through it, and skips horizontal sides, which would divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

} // namespace qor::hatch
