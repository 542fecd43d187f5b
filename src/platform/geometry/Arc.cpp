/*
 * Computes circles and arcs seen from above: through points, from bulges, tangent to lines, and
 * crossed with other curves. Angles stored in an arc may be any values; the methods that measure
 * or test the range first pass them through CAngleParamModel, which orders them counter-clockwise.
 * Crossings are all handed to ARCELLIPSE_2D in the plane, and Lift then puts the points at the
 * height of the circle or arc that was asked.
 */
#include "platform/geometry/Arc.h"

#include "platform/geometry/Ellipse.h"

#include <algorithm>
#include <cmath>

namespace krt::geom {

namespace {

// The fixed part keeps the tolerance above zero at v = 0; at a full turn it is about 7.3e-12.
constexpr double Tolerance(double v)
{
    return 1e-12 * (v < 0 ? -v : v) + 1e-12;
}

// The centre of the circle through three points, relative to the first; false when they are collinear.
bool CircumCentre(const PNT_2D& p1, const PNT_2D& p2, const PNT_2D& p3, PNT_2D& centre)
{
    if (pntsInLine(p1, p2, p3))
        return false;
    // Working relative to p1 keeps map coordinates out of the squares.
    const VECTOR_2D b = p2 - p1;
    const VECTOR_2D c = p3 - p1;
    const double d = 2.0 * b.Cross(c);
    const double b2 = b.Dot(b);
    const double c2 = c.Dot(c);
    // The centre is where the perpendicular bisectors of b and c meet, solved by Cramer's rule.
    // For (0,0), (2,0), (0,2): d = 8, b2 = c2 = 4, giving (1,1).
    const VECTOR_2D rel{(c.y * b2 - b.y * c2) / d, (b.x * c2 - c.x * b2) / d};
    centre = p1 + rel;
    return true;
}

// Returns the count unchanged so callers can pass it on; `out` needs room for that many points.
int Lift(const PNT_2D* in, int count, double z, PNT_3D* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = PNT_3D(in[i], z);
    return count;
}

} // namespace

CAngleParamModel::CAngleParamModel(double start, double end)
{
    m_start = NormalizeAngle(start);
    // Only a range of about a turn or more can be whole: a sliver just past its start stays a sliver.
    const double sweep = end - start;
    // From 0 to 4π the sweep is a multiple of a turn, so the range is closed and its end is set
    // one turn after the start. Equal angles have sweep 0 and stay an empty range.
    m_closed = std::abs(sweep) > kPi && std::abs(std::remainder(sweep, kTwoPi)) <= Tolerance(sweep);
    if (m_closed) {
        m_end = m_start + kTwoPi;
    } else {
        m_end = NormalizeAngle(end);
        // From 350° to 10° the end becomes 370°, which makes the sweep 20°.
        if (m_end < m_start)
            m_end += kTwoPi;
    }
}

bool CAngleParamModel::IsAngleInArc(double angle) const
{
    if (m_closed)
        return true;
    double a = NormalizeAngle(angle);
    // Brings the angle into the turn that begins at the start: in a range from 350° to 370°, 5° is
    // tested as 365° and found inside.
    if (a < m_start - Tolerance(m_start))
        a += kTwoPi;
    if (a >= m_start - Tolerance(m_start) && a <= m_end + Tolerance(m_end))
        return true;
    // Just below the start, across zero.
    return a - kTwoPi >= m_start - Tolerance(m_start) && a - kTwoPi <= m_end + Tolerance(m_end);
}

bool CIRCLE_3D::Create(const PNT_3D& p1, const PNT_3D& p2, const PNT_3D& p3)
{
    PNT_2D c;
    // The centre goes into a local first, so collinear points leave the circle as it was.
    if (!CircumCentre(p1.xy(), p2.xy(), p3.xy(), c))
        return false;
    centre = PNT_3D(c, p1.z);
    radius = c.dist(p1.xy());
    return true;
}

int CIRCLE_3D::intersect(const LINE_2D& line, PNT_3D out[2]) const
{
    PNT_2D pts[2];
    const int n = ARCELLIPSE_2D::FromCircle(*this).Intersect(line, pts);
    return Lift(pts, n, centre.z, out);
}

int CIRCLE_3D::intersect(const CIRCLE_3D& other, PNT_3D out[2], bool* overlap) const
{
    // The buffer has four places, as a crossing of ellipses can need, while `out` has two:
    // distinct circles meet in at most two points.
    PNT_2D pts[4];
    const int n = ARCELLIPSE_2D::FromCircle(*this).Intersect(ARCELLIPSE_2D::FromCircle(other), pts, overlap);
    return Lift(pts, n, centre.z, out);
}

int CIRCLE_3D::intersect(const ARCELLIPSE_2D& ellipse, PNT_3D out[4], bool* overlap) const
{
    PNT_2D pts[4];
    const int n = ARCELLIPSE_2D::FromCircle(*this).Intersect(ellipse, pts, overlap);
    return Lift(pts, n, centre.z, out);
}

bool ARC_3D::Create(const PNT_3D& p1, const PNT_3D& p2, const PNT_3D& p3)
{
    PNT_2D c;
    if (!CircumCentre(p1.xy(), p2.xy(), p3.xy(), c))
        return false;
    // The sign of the cross product tells the turning sense of the three points. When it is
    // clockwise the ends are swapped, so that the counter-clockwise arc still passes through p2:
    // (-1,0), (0,1), (1,0) is stored from 0 to π.
    const bool counterClockwise = (p2.xy() - p1.xy()).Cross(p3.xy() - p1.xy()) > 0.0;
    centre = PNT_3D(c, p1.z);
    radius = c.dist(p1.xy());
    start = c.angle(counterClockwise ? p1.xy() : p3.xy());
    end = c.angle(counterClockwise ? p3.xy() : p1.xy());
    return true;
}

void ARC_3D::getSafeAngles(double& safeStart, double& safeEnd) const
{
    const CAngleParamModel range(start, end);
    safeStart = range.GetStart();
    safeEnd = range.GetEnd();
}

bool ARC_3D::angle_in_arc(double angle) const
{
    return CAngleParamModel(start, end).IsAngleInArc(angle);
}

void ARC_3D::end_points(PNT_3D& first, PNT_3D& last) const
{
    first = startPnt();
    last = endPnt();
}

PNT_3D ARC_3D::midPnt() const
{
    // Averaging the stored angles directly would fail across zero: 350° and 10° give 180°, but the
    // ordered range gives 360°.
    const CAngleParamModel range(start, end);
    return centre.GetPointAt(range.GetMid(), radius);
}

double ARC_3D::sweep() const
{
    return CAngleParamModel(start, end).GetSweep();
}

int ARC_3D::intersect(const LINE_2D& line, PNT_3D out[2]) const
{
    PNT_2D pts[2];
    const int n = ARCELLIPSE_2D::FromArc(*this).Intersect(line, pts);
    return Lift(pts, n, centre.z, out);
}

int ARC_3D::intersect(const CIRCLE_3D& other, PNT_3D out[2], bool* overlap) const
{
    PNT_2D pts[4];
    const int n = ARCELLIPSE_2D::FromArc(*this).Intersect(ARCELLIPSE_2D::FromCircle(other), pts, overlap);
    return Lift(pts, n, centre.z, out);
}

int ARC_3D::intersect(const ARC_3D& other, PNT_3D out[2], bool* overlap) const
{
    PNT_2D pts[4];
    const int n = ARCELLIPSE_2D::FromArc(*this).Intersect(ARCELLIPSE_2D::FromArc(other), pts, overlap);
    return Lift(pts, n, centre.z, out);
}

int ARC_3D::intersect(const ARCELLIPSE_2D& ellipse, PNT_3D out[4], bool* overlap) const
{
    PNT_2D pts[4];
    const int n = ARCELLIPSE_2D::FromArc(*this).Intersect(ellipse, pts, overlap);
    return Lift(pts, n, centre.z, out);
}

bool createArcFromBulge(const PNT_2D& startPnt, const PNT_2D& endPnt, double bulge, double elevation, ARC_3D& arc)
{
    const VECTOR_2D chord = endPnt - startPnt;
    const double c = chord.Norm();
    // Guards the divisions by c and by the bulge below; the arc is not touched on failure.
    if (bulge == 0.0 || c == 0.0 || !std::isfinite(bulge))
        return false;
    // The centre lies off the chord's midpoint along its left normal by (c / 2) cot(θ / 2), with θ = 4 atan(b):
    // cot(2 atan b) = (1 - b²) / (2 b), whose sign also carries the side for negative bulges and sweeps above π.
    const VECTOR_2D left = chord.Perp() / c;
    // With bulge 1 the offset is 0 and the radius half the chord: a half circle about the
    // midpoint.
    const double offset = 0.5 * c * (1.0 - bulge * bulge) / (2.0 * bulge);
    const PNT_2D mid = startPnt + chord * 0.5;
    const PNT_2D centre = mid + left * offset;
    arc.centre = PNT_3D(centre, elevation);
    arc.radius = 0.5 * c * (1.0 + bulge * bulge) / (2.0 * std::abs(bulge));
    const double a0 = centre.angle(startPnt);
    const double a1 = centre.angle(endPnt);
    arc.start = bulge > 0 ? a0 : a1;
    arc.end = bulge > 0 ? a1 : a0;
    return true;
}

double BulgeOfArc(const ARC_3D& arc)
{
    // The sweep is never negative, so neither is the result: an empty arc gives 0, a half circle
    // 1.
    return std::tan(arc.sweep() / 4.0);
}

int pntTang(const PNT_3D& point, const PNT_3D& centre, double radius, PNT_3D out[2])
{
    const VECTOR_2D w = point.xy() - centre.xy();
    const double d = w.Norm();
    if (radius <= 0.0 || d < radius - Tolerance(radius))
        return 0;
    // Handled before the acos below, so that there radius / d is less than 1. With radius 1 and
    // distance 2, delta is 60°.
    if (d <= radius + Tolerance(radius)) {
        out[0] = PNT_3D(point.xy(), centre.z);
        return 1;
    }
    // The tangent points lie at ±acos(r / d) from the direction towards the point.
    const double base = std::atan2(w.y, w.x);
    const double delta = std::acos(radius / d);
    out[0] = centre.GetPointAt(base + delta, radius);
    out[1] = centre.GetPointAt(base - delta, radius);
    return 2;
}

bool CreateCircle(const PAR_LINE_2D& line1, double t1, const PAR_LINE_2D& line2, double t2, double radius,
                  CIRCLE_3D& circle)
{
    double u1 = 0.0, u2 = 0.0;
    if (radius <= 0.0 || line1.intersect(line2, u1, u2) != kLinesCross)
        return false;
    const PNT_2D corner = line1.calcPt(u1);
    // Each direction is turned to point from the crossing towards the picked parameter; a pick
    // exactly at the crossing counts as forward.
    VECTOR_2D d1 = line1.dir * (t1 >= u1 ? 1.0 : -1.0);
    VECTOR_2D d2 = line2.dir * (t2 >= u2 ? 1.0 : -1.0);
    d1.Normalize();
    d2.Normalize();
    VECTOR_2D bisector = d1 + d2;
    if (!bisector.Normalize())
        return false;
    // Rounding can push the dot product of unit vectors just past 1, where acos would give NaN.
    const double halfAngle = 0.5 * std::acos(std::clamp(d1.Dot(d2), -1.0, 1.0));
    // The centre lies on the bisector at radius / sin(half angle). Between the positive X and Y
    // axes that is √2 times the radius, which puts it at (r, r).
    circle.centre = PNT_3D(corner + bisector * (radius / std::sin(halfAngle)), 0.0);
    circle.radius = radius;
    return true;
}

void GetNextAngle(double& cosA, double& sinA, double cosStep, double sinStep)
{
    // Angle addition formulas. Both results are computed before either is stored, since the sine
    // needs the old cosine; rounding errors add up over many steps.
    const double c = cosA * cosStep - sinA * sinStep;
    const double s = sinA * cosStep + cosA * sinStep;
    cosA = c;
    sinA = s;
}

} // namespace krt::geom
