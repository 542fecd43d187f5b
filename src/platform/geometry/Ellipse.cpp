#include "platform/geometry/Ellipse.h"

#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Solvers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace krt::geom {

PNT_2D ELLIPSE_2D::CalcPnt(double t) const
{
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double u = a * std::cos(t), v = b * std::sin(t);
    return {centre.x + u * c - v * s, centre.y + u * s + v * c};
}

PNT_2D ELLIPSE_2D::ToAxes(const PNT_2D& p) const
{
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {dx * c + dy * s, dy * c - dx * s};
}

double ELLIPSE_2D::GetAngle(const PNT_2D& p) const
{
    const PNT_2D q = ToAxes(p);
    const double u = a != 0.0 ? q.x / a : q.x;
    const double v = b != 0.0 ? q.y / b : q.y;
    if (u == 0.0 && v == 0.0)
        return 0.0;
    return NormalizeAngle(std::atan2(v, u));
}

VECTOR_2D ELLIPSE_2D::Tangent(double t) const
{
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double du = -a * std::sin(t), dv = b * std::cos(t);
    VECTOR_2D d{du * c - dv * s, du * s + dv * c};
    d.Normalize();
    return d;
}

namespace {

// A segment parameter counts from a little before its start to a little after its end.
constexpr double kSegmentSlack = 1e-12;

bool IsCircle(const ARCELLIPSE_2D& e)
{
    return e.a == e.b;
}

bool Proper(const ELLIPSE_2D& e)
{
    return e.a > 0.0 && e.b > 0.0 && std::isfinite(e.a) && std::isfinite(e.b);
}

// Whether two elliptical arcs of one curve share more than isolated points.
bool RangesOverlap(const ARCELLIPSE_2D& first, const ARCELLIPSE_2D& second)
{
    const CAngleParamModel r1 = first.params();
    const CAngleParamModel r2 = second.params();
    // Compare angles on the common curve through points, since the two may use other rotations.
    auto on2 = [&](double t) { return r2.IsAngleInArc(second.GetAngle(first.CalcPnt(t))); };
    auto on1 = [&](double t) { return r1.IsAngleInArc(first.GetAngle(second.CalcPnt(t))); };
    return on2(r1.GetStart()) || on2(r1.GetEnd()) || on2(r1.GetMid()) || on1(r2.GetStart()) || on1(r2.GetMid());
}

// Circle with circle, straight from the radical line: the quartic route loses digits on near-tangent circles.
// The rounding that points near these carry: a few units in the last place of the largest coordinate (some 4e-9
// at a northing of 5,000,000). Tangency is decided within it, since a tangent built from rounded points may miss
// or cut by that much.
double PointRounding(std::initializer_list<PNT_2D> points)
{
    double magnitude = 0.0;
    for (const PNT_2D& p : points)
        magnitude = std::max({magnitude, std::abs(p.x), std::abs(p.y)});
    return 8.0 * std::numeric_limits<double>::epsilon() * magnitude;
}

int CircleCircle(const ARCELLIPSE_2D& c1, const ARCELLIPSE_2D& c2, PNT_2D out[4], bool* overlap)
{
    const VECTOR_2D w = c2.centre - c1.centre;
    const double d = w.Norm();
    const double r1 = c1.a, r2 = c2.a;
    if (d == 0.0) {
        if (overlap)
            *overlap = r1 == r2 && RangesOverlap(c1, c2);
        return 0;
    }
    const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    double h2 = r1 * r1 - along * along;
    const double rmax = std::max(r1, r2);
    const double tol = std::max(1e-12 * rmax * rmax, 4.0 * rmax * PointRounding({c1.centre, c2.centre}));
    if (h2 < -tol)
        return 0;
    const VECTOR_2D u = w / d;
    const PNT_2D foot = c1.centre + u * along;
    PNT_2D candidates[2];
    int n = 0;
    if (h2 <= tol) {
        candidates[n++] = foot;
    } else {
        const double h = std::sqrt(h2);
        candidates[n++] = foot + u.Perp() * h;
        candidates[n++] = foot - u.Perp() * h;
    }
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (c1.IsParamInArc(c1.centre.angle(candidates[i])) && c2.IsParamInArc(c2.centre.angle(candidates[i])))
            out[count++] = candidates[i];
    return count;
}

} // namespace

int ARCELLIPSE_2D::Intersect(const LINE_2D& line, PNT_2D out[2]) const
{
    if (!Proper(*this))
        return 0;
    // In the ellipse's axes X(t) = (a cos t, b sin t); the line's normal n gives n.x a cos t + n.y b sin t = n.p.
    const PNT_2D p = ToAxes(line.p1);
    const PNT_2D q = ToAxes(line.p2);
    const VECTOR_2D d = q - p;
    const double len2 = d.Dot(d);
    if (len2 == 0.0)
        return 0;
    const VECTOR_2D n = d.Perp();
    const VECTOR_2D pv(p);
    // A line that misses or cuts by no more than the rounding of the points touches.
    const double A = n.x * a, B = n.y * b, R = std::hypot(A, B);
    double C = -n.Dot(pv);
    if (std::abs(std::abs(C) - R) <= n.Norm() * PointRounding({centre, line.p1, line.p2}))
        C = C > 0.0 ? R : -R;
    double roots[2];
    const int found = krt::SolveLinTrig(A, B, C, roots);
    int count = 0;
    for (int i = 0; i < found; ++i) {
        const PNT_2D x{a * std::cos(roots[i]), b * std::sin(roots[i])};
        const double s = (x - p).Dot(d) / len2;
        if (s >= -kSegmentSlack && s <= 1.0 + kSegmentSlack && IsParamInArc(roots[i]))
            out[count++] = CalcPnt(roots[i]);
    }
    return count;
}

int ARCELLIPSE_2D::Intersect(const ARCELLIPSE_2D& other, PNT_2D out[4], bool* overlap) const
{
    if (overlap)
        *overlap = false;
    if (!Proper(*this) || !Proper(other))
        return 0;
    if (IsCircle(*this) && IsCircle(other))
        return CircleCircle(*this, other, out, overlap);
    // This curve's points X(t) = (a cos t, b sin t) in its own axes, carried into the other's axes, must satisfy
    // qx² / a2² + qy² / b2² = 1: a quadratic trigonometric equation in t.
    const double phi = other.rotation - rotation;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const PNT_2D h = ToAxes(other.centre);
    const double A1 = cp * a, B1 = sp * b, C1 = -(cp * h.x + sp * h.y);
    const double A2 = -sp * a, B2 = cp * b, C2 = sp * h.x - cp * h.y;
    const double ia = 1.0 / (other.a * other.a), ib = 1.0 / (other.b * other.b);
    double roots[4];
    const int found = krt::SolveQuadTrig(A1 * A1 * ia + A2 * A2 * ib, B1 * B1 * ia + B2 * B2 * ib,
                                         2.0 * (A1 * B1 * ia + A2 * B2 * ib), 2.0 * (A1 * C1 * ia + A2 * C2 * ib),
                                         2.0 * (B1 * C1 * ia + B2 * C2 * ib), C1 * C1 * ia + C2 * C2 * ib - 1.0, roots);
    if (found == kEveryAngle) {
        if (overlap)
            *overlap = RangesOverlap(*this, other);
        return 0;
    }
    int count = 0;
    for (int i = 0; i < found; ++i) {
        const PNT_2D x = CalcPnt(roots[i]);
        if (IsParamInArc(roots[i]) && other.IsParamInArc(other.GetAngle(x)))
            out[count++] = x;
    }
    return count;
}

namespace {

// The projected circle as centre and conjugate semi-diameters p (image of the entity X radius) and q (of Y), and
// the circle angle theta0 at which p cos + q sin is a semi-axis.
struct ProjectedCircle
{
    PNT_2D centre;
    VECTOR_2D p, q;
    double theta0 = 0.0;
};

bool Project(const CIRCLE_3D& circle, const CRefSys& entitySys, const CProjSys& view, ProjectedCircle& out)
{
    if (!(circle.radius > 0.0))
        return false;
    const PNT_3D c = view.ToRefSys(entitySys.ToWorld(circle.centre));
    const VECTOR_3D u = view.VectorToRefSys(entitySys.GetXAxis()) * circle.radius;
    const VECTOR_3D v = view.VectorToRefSys(entitySys.GetYAxis()) * circle.radius;
    out.centre = c.xy();
    out.p = {u.x, u.y};
    out.q = {v.x, v.y};
    if (std::abs(out.p.Cross(out.q)) <= 1e-12 * circle.radius * circle.radius)
        return false;
    // |p cos θ + q sin θ|² is extremal where tan 2θ = 2 p.q / (p.p - q.q).
    out.theta0 = 0.5 * std::atan2(2.0 * out.p.Dot(out.q), out.p.Dot(out.p) - out.q.Dot(out.q));
    return true;
}

} // namespace

bool ProjectModel(const CIRCLE_3D& circle, const CRefSys& entitySys, const CProjSys& view, ELLIPSE_2D& out)
{
    ProjectedCircle pc;
    if (!Project(circle, entitySys, view, pc))
        return false;
    const double c = std::cos(pc.theta0), s = std::sin(pc.theta0);
    const VECTOR_2D e1 = pc.p * c + pc.q * s;
    const VECTOR_2D e2 = pc.q * c - pc.p * s;
    out.centre = pc.centre;
    out.a = e1.Norm();
    out.rotation = NormalizeAngle(std::atan2(e1.y, e1.x));
    out.b = e2.Dot(e1.Perp()) / out.a;
    return true;
}

double GetUnprojectedModelAngleParam(const CIRCLE_3D& circle, const CRefSys& entitySys, const CProjSys& view, double t)
{
    ProjectedCircle pc;
    if (!Project(circle, entitySys, view, pc))
        return NormalizeAngle(t);
    return NormalizeAngle(pc.theta0 + t);
}

} // namespace krt::geom
