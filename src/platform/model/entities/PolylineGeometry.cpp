// The bulge arithmetic of polyline segments.
#include "platform/model/entities/CEntPolyline2D.h"

#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Moves atan2's result from -pi to pi into one turn counted from 0, so the difference of two such
// angles needs at most one added turn to become positive.
double AngleOf(double x, double y)
{
    const double angle = std::atan2(y, x);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

} // namespace

// Returns false and leaves arc untouched for a segment without an arc: a bulge of practically zero
// or not finite, or coincident ends. For (0, 0) to (2, 0) with bulge 1 the offset is 0, giving
// centre (1, 0), radius 1 and angles pi to 2 pi, the half circle below the chord.
bool GetArcTraitOfPoly(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end, double bulge, TPolyArcTrait& arc)
{
    const double cx = end.x - start.x;
    const double cy = end.y - start.y;
    const double chord = std::hypot(cx, cy);
    if (std::abs(bulge) <= 1e-12 || chord <= 0.0 || !std::isfinite(bulge))
        return false;
    // The centre lies on the chord's bisector, to the left for a counter-clockwise arc (positive bulge).
    const double offset = chord * (1.0 - bulge * bulge) / (4.0 * bulge);
    // The unit normal to the left of the chord. Beyond a half circle, where the bulge exceeds 1 in
    // size, the offset changes sign and the centre moves to the chord's other side.
    const double nx = -cy / chord;
    const double ny = cx / chord;
    arc.center = {(start.x + end.x) / 2.0 + nx * offset, (start.y + end.y) / 2.0 + ny * offset};
    arc.radius = std::abs(chord * (1.0 + bulge * bulge) / (4.0 * bulge));
    const double a0 = AngleOf(start.x - arc.center.x, start.y - arc.center.y);
    const double a1 = AngleOf(end.x - arc.center.x, end.y - arc.center.y);
    // Always counter-clockwise: a clockwise segment runs from its end to its start.
    arc.startAngle = bulge > 0.0 ? a0 : a1;
    arc.endAngle = bulge > 0.0 ? a1 : a0;
    // The end angle may therefore exceed a full turn; GetArcPnts relies on end minus start not
    // being negative.
    if (arc.endAngle < arc.startAngle)
        arc.endAngle += kTwoPi;
    return true;
}

double GetBulgeOfArcToAddPoly(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end,
                              const krt::geom::PNT_2D& center, bool ccw)
{
    double sweep = AngleOf(end.x - center.x, end.y - center.y) - AngleOf(start.x - center.x, start.y - center.y);
    if (sweep < 0.0)
        sweep += kTwoPi;
    // A clockwise arc covers the rest of the turn. From (1, 0) to (0, 1) about the origin the
    // sweep is pi / 2, so the bulge is tan(pi / 8), about 0.414, or clockwise -tan(3 pi / 8),
    // about -2.414.
    return ccw ? std::tan(sweep / 4.0) : -std::tan((kTwoPi - sweep) / 4.0);
}

bool GetDxDyOfPolyTrait(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end, double bulge, double& dx,
                        double& dy)
{
    const double cx = end.x - start.x;
    const double cy = end.y - start.y;
    const double chord = std::hypot(cx, cy);
    if (chord <= 0.0)
        return false;
    // At the end of an arc the tangent is the chord turned by half the included angle.
    const double half = 2.0 * std::atan(bulge);
    // Dividing by the chord makes the direction a unit vector. With bulge 1 from (0, 0) to (2, 0),
    // half is pi / 2 and the arc arrives heading (0, 1).
    dx = (cx * std::cos(half) - cy * std::sin(half)) / chord;
    dy = (cx * std::sin(half) + cy * std::cos(half)) / chord;
    return true;
}

bool GetArcAndBulgeOfPolyTrait(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end, double dx, double dy,
                               TPolyArcTrait& arc, double& bulge)
{
    const double cx = end.x - start.x;
    const double cy = end.y - start.y;
    const double norm = std::hypot(dx, dy);
    const double chord = std::hypot(cx, cy);
    if (norm <= 0.0 || chord <= 0.0)
        return false;
    // The chord makes half the included angle with the start tangent.
    const double half = std::atan2(dx * cy - dy * cx, dx * cx + dy * cy);
    // The sine vanishes when the tangent runs along the chord, which is a straight segment, and
    // when it points directly away from the end, which no finite arc satisfies.
    if (std::abs(std::sin(half)) <= 1e-12)
        return false;
    bulge = std::tan(half / 2.0);
    return GetArcTraitOfPoly(start, end, bulge, arc);
}

std::vector<krt::geom::PNT_2D> GetArcPnts(const TPolyArcTrait& arc, std::uint32_t n, bool reversed)
{
    std::vector<krt::geom::PNT_2D> pnts;
    if (n == 0)
        return pnts;
    pnts.reserve(n);
    const double sweep = arc.endAngle - arc.startAngle;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Both ends are included, so n points make n - 1 steps; a single point would divide by
        // zero and is placed at the first end instead.
        const double t = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
        // Angles are stored counter-clockwise, so a clockwise segment needs reversed to get its
        // points from its own start to its end.
        const double angle = reversed ? arc.endAngle - sweep * t : arc.startAngle + sweep * t;
        pnts.push_back({arc.center.x + arc.radius * std::cos(angle), arc.center.y + arc.radius * std::sin(angle)});
    }
    return pnts;
}

} // namespace qor
