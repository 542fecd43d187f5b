/*
 * Projects world points into the view plane and, the other way round, finds the parameter on a
 * segment, circle or ellipse that answers a view-plane point. In perspective a segment is clipped
 * to the front plane before it is solved. Circles and ellipses become x = ax cos t + bx sin t +
 * ox, and likewise y; SolveQuadTrig finds the angles where the distance is stationary and
 * TProjectedCurve picks the nearest. The projector holds a pointer to the projection system, not a
 * copy, so a change to that object shows in the next answer.
 */
#include "view/projector/C3DProjector.h"

#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Solvers.h"

#include <cmath>

namespace {

using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// Squared distance from p of a projected curve point (X cos t + Y sin t + O) with the two rows given.
struct TProjectedCurve
{
    double ax, bx, ox; // x = ax cos t + bx sin t + ox
    double ay, by, oy;

    PNT_2D At(double t) const
    {
        const double c = std::cos(t);
        const double s = std::sin(t);
        return {ax * c + bx * s + ox, ay * c + by * s + oy};
    }
    // The root whose point is nearest p (a later root only when strictly nearer).
    double Nearest(const double* roots, int count, const PNT_2D& p) const
    {
        // Reads roots[0] unconditionally, so count must be at least 1; both callers deal with an
        // empty result first.
        double best = roots[0];
        double bestDistance = At(best).dist(p);
        for (int i = 1; i < count; ++i)
            if (const double d = At(roots[i]).dist(p); d < bestDistance) {
                best = roots[i];
                bestDistance = d;
            }
        return best;
    }
};

// The model transform taken to view coordinates, about the curve's centre.
Matrix44 CurveToView(const Matrix44& toWorld, const PNT_3D& centre, const krt::geom::CProjSys& proj)
{
    // Points are row vectors, so the leftmost matrix acts first. In the product, rows 0 and 1 are
    // the images of the curve's own X and Y axes and row 3 is the image of its centre.
    return Matrix44::Translation({centre.x, centre.y, centre.z}) * toWorld * proj.GetToRefSysMatrix();
}

} // namespace

bool IProjector::To2D(const krt::geom::LINE_3D& line, krt::geom::LINE_2D& out) const
{
    // Virtual dispatch takes this to the derived two-point overload. The To2D overloads of
    // C3DProjector hide this one, so it is called through IProjector.
    return To2D(line.p1, line.p2, out);
}

bool C3DProjector::To2D(const PNT_3D& a, const PNT_3D& b, krt::geom::LINE_2D& out) const
{
    // Projected into a local first, so out keeps its old value when either end fails.
    krt::geom::LINE_2D projected;
    if (!m_projSys->ProjectToPlane(a, projected.p1) || !m_projSys->ProjectToPlane(b, projected.p2))
        return false;
    out = projected;
    return true;
}

bool C3DProjector::To2D(const PNT_3D& point, PNT_2D& out) const
{
    return m_projSys->ProjectToPlane(point, out);
}

bool C3DProjector::To2D(double x, double y, double z, PNT_2D& out) const
{
    return m_projSys->ProjectToPlane({x, y, z}, out);
}

bool ClipSegmentToFrontPlane(const Matrix44& toView, const PNT_3D& p0, const PNT_3D& p1, double front,
                             krt::geom::LINE_3D& out)
{
    PNT_3D q0 = toView.Transform(p0);
    PNT_3D q1 = toView.Transform(p1);
    // A point exactly on the plane counts as visible. Past this test at most one end is in front,
    // so the divisors below cannot be zero.
    if (q0.z < front && q1.z < front)
        return false;
    if (q0.z < front) {
        // With front = -5, q0.z = -10 and q1.z = 0, t is 5 / 10 = 0.5 and q0 moves to the middle.
        // Its z is set to front itself rather than interpolated, so rounding cannot leave it in
        // front of the plane.
        const double t = (front - q0.z) / (q1.z - q0.z);
        q0 = {q0.x + t * (q1.x - q0.x), q0.y + t * (q1.y - q0.y), front};
    } else if (q1.z < front) {
        const double t = (front - q0.z) / (q1.z - q0.z);
        q1 = {q0.x + t * (q1.x - q0.x), q0.y + t * (q1.y - q0.y), front};
    }
    out = {q0, q1};
    return true;
}

bool C3DProjector::GetParam(const krt::geom::LINE_3D& line, const PNT_2D& point, double& t) const
{
    const krt::geom::CProjSys& proj = *m_projSys;
    if (!proj.IsPerspective()) {
        krt::geom::LINE_2D projected;
        if (!To2D(line.p1, line.p2, projected))
            return false;
        // The equality test avoids a projected line of no length, which has no foot to calculate.
        t = projected.p1 == projected.p2 ? 0.0 : projected.calcParam(point);
        return true;
    }
    krt::geom::LINE_3D clipped;
    if (!ClipSegmentToFrontPlane(proj.GetToRefSysMatrix(), line.p1, line.p2, proj.GetFrontPlane(), clipped))
        return false;
    const PNT_3D& q0 = clipped.p1;
    const double dx = clipped.p2.x - q0.x;
    const double dy = clipped.p2.y - q0.y;
    const double dz = clipped.p2.z - q0.z;
    const double d = proj.GetTargetDistance();
    // A view point (x, y, z) appears at x * d / (z + d). Putting q0 + s * (dx, dy, dz) into that
    // gives one linear equation in s for each axis, and a and b are the factors of s.
    const double a = point.x * dz - dx * d;
    const double b = point.y * dz - dy * d;
    const double norm = a * a + b * b;
    // Both factors vanish when the segment has no length or runs along the sight line through the
    // point; s is then undetermined.
    if (norm == 0.0)
        return false;
    // The least-squares solution of the two perspective equations along the clipped segment.
    const double s = ((d * q0.x - point.x * (q0.z + d)) * a + (d * q0.y - point.y * (q0.z + d)) * b) / norm;
    // s counts along the clipped piece, so the point goes back to world and is measured again on
    // the whole line. t is written even when the limit below makes the answer false.
    const PNT_3D world = proj.ToWorld({q0.x + s * dx, q0.y + s * dy, q0.z + s * dz});
    t = krt::geom::PAR_LINE_3D::create(line).calcParam(world);
    return t < 2.0;
}

bool C3DProjector::GetParam(const Matrix44& toWorld, const krt::geom::CIRCLE_3D& circle, const PNT_2D& point,
                            double& angle) const
{
    const krt::geom::CProjSys& proj = *m_projSys;
    // The curve is read from matrix entries without a division by depth, which describes only a
    // parallel projection.
    if (proj.IsPerspective())
        return false;
    const Matrix44 m = CurveToView(toWorld, circle.centre, proj);
    const double r = circle.radius;
    const TProjectedCurve curve{r * m[0][0], r * m[1][0], m[3][0], r * m[0][1], r * m[1][1], m[3][1]};
    const double ux = m[3][0] - point.x;
    const double uy = m[3][1] - point.y;
    double roots[4];
    int count = 0;
    if (r != 0.0) {
        // Half the derivative of the squared distance, divided by the radius, set to zero: the
        // arguments are the factors of cos², sin², sin cos, cos and sin, then the constant. The
        // radius test above keeps that division valid.
        const double k = r * (m[1][1] * m[0][1] + m[1][0] * m[0][0]);
        count = krt::SolveQuadTrig(k, -k,
                                   r * (m[1][0] * m[1][0] - m[0][0] * m[0][0] + m[1][1] * m[1][1] - m[0][1] * m[0][1]),
                                   uy * m[1][1] + ux * m[1][0], -(uy * m[0][1] + ux * m[0][0]), 0.0, roots);
    }
    if (count <= 0) {
        // Every angle is as near (a point-like circle): the circle's own direction towards the point.
        const double det = curve.ax * curve.by - curve.bx * curve.ay;
        if (det != 0.0) {
            // Cramer's rule for the cos and sin that would bring the curve onto the point. Only
            // their ratio and signs matter to atan2, so they need not lie on the unit circle.
            const double c = (curve.by * -ux - curve.bx * -uy) / det;
            const double s = (curve.ax * -uy - curve.ay * -ux) / det;
            angle = std::atan2(s, c);
        } else {
            angle = 0.0;
        }
        return true;
    }
    angle = curve.Nearest(roots, count, point);
    return true;
}

bool C3DProjector::GetParam(const Matrix44& toWorld, const krt::geom::ELLIPSE_3D& ellipse, const PNT_2D& point,
                            double& param) const
{
    const krt::geom::CProjSys& proj = *m_projSys;
    if (proj.IsPerspective())
        return false;
    const Matrix44 m = CurveToView(toWorld, ellipse.centre, proj);
    const double cf = std::cos(ellipse.rotation);
    const double sf = std::sin(ellipse.rotation);
    const double a = ellipse.a;
    const double b = ellipse.b;
    // P and R are the view x and y of the half-axis a, turned by the rotation; Q and S are those
    // of the half-axis b. The result is therefore the ellipse parameter and not a polar angle:
    // with a = 2, b = 1 and no rotation, parameter 45° is the point (1.41, 0.71), seen from the
    // centre at about 26.6°.
    const double P = m[1][0] * a * sf + m[0][0] * a * cf;
    const double Q = m[1][0] * b * cf - m[0][0] * b * sf;
    const double R = m[1][1] * a * sf + m[0][1] * a * cf;
    const double S = m[1][1] * b * cf - m[0][1] * b * sf;
    const double ux = m[3][0] - point.x;
    const double uy = m[3][1] - point.y;
    const double k = S * R + Q * P;
    double roots[4];
    const int count =
        krt::SolveQuadTrig(k, -k, Q * Q - P * P + S * S - R * R, ux * Q + uy * S, -(ux * P + uy * R), 0.0, roots);
    // Unlike the circle there is no substitute direction: without a root the query fails and param
    // is left alone.
    if (count <= 0)
        return false;
    const TProjectedCurve curve{P, Q, m[3][0], R, S, m[3][1]};
    param = curve.Nearest(roots, count, point);
    return true;
}
