#include "platform/geometry/RefSys.h"

#include <cmath>

namespace krt::geom {

PNT_3D CRefSys::ToRefSys(const PNT_3D& world) const
{
    // Subtracting the origin first keeps map coordinates exact to the last digit the frame can hold.
    const VECTOR_3D d = world - m_origin;
    return {d.Dot(m_x), d.Dot(m_y), d.Dot(m_z)};
}

PNT_3D CRefSys::ToWorld(const PNT_3D& local) const
{
    return m_origin + VectorToWorld(VECTOR_3D(local));
}

VECTOR_3D CRefSys::VectorToRefSys(const VECTOR_3D& world) const
{
    return {world.Dot(m_x), world.Dot(m_y), world.Dot(m_z)};
}

VECTOR_3D CRefSys::VectorToWorld(const VECTOR_3D& local) const
{
    return m_x * local.x + m_y * local.y + m_z * local.z;
}

double CRefSys::GetRefSysZ(const PNT_3D& world) const
{
    return (world - m_origin).Dot(m_z);
}

VECTOR_3D CRefSys::GetDirAtAngle(double angle) const
{
    return m_x * std::cos(angle) + m_y * std::sin(angle);
}

Matrix44 CRefSys::GetToWorldMatrix() const
{
    return Matrix44::FromAxes(m_x, m_y, m_z, m_origin);
}

Matrix44 CRefSys::GetToRefSysMatrix() const
{
    // The axes are orthonormal: the inverse's linear part is the transpose.
    Matrix44 r;
    const VECTOR_3D axes[3] = {m_x, m_y, m_z};
    const VECTOR_3D o(m_origin);
    for (int c = 0; c < 3; ++c) {
        r.m[0][c] = axes[c].x;
        r.m[1][c] = axes[c].y;
        r.m[2][c] = axes[c].z;
        r.m[3][c] = -o.Dot(axes[c]);
    }
    return r;
}

namespace {

// Turns a towards b by the angle: both stay unit and perpendicular.
void TurnPair(VECTOR_3D& a, VECTOR_3D& b, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const VECTOR_3D na = a * c + b * s;
    const VECTOR_3D nb = b * c - a * s;
    a = na.Normalized();
    b = nb.Normalized();
}

} // namespace

// About X: the Y axis turns towards Z in a right-handed frame. The turn is made in world terms about the axis, so
// in a left-handed frame the pair turns the other way round to keep the rotation counter-clockwise about X.
void CRefSys::RotateRefX(double angle)
{
    TurnPair(m_y, m_z, IsRightHanded() ? angle : -angle);
}

void CRefSys::RotateRefY(double angle)
{
    TurnPair(m_z, m_x, IsRightHanded() ? angle : -angle);
}

void CRefSys::RotateRefZ(double angle)
{
    TurnPair(m_x, m_y, IsRightHanded() ? angle : -angle);
}

void CRefSys::Pan(double dx, double dy)
{
    m_origin = m_origin + m_x * dx + m_y * dy;
}

bool CRefSys::HasWorldAxes() const
{
    return m_x == VECTOR_3D::VctXAxis && m_y == VECTOR_3D::VctYAxis &&
           (m_z == VECTOR_3D::VctZAxis || m_z == -VECTOR_3D::VctZAxis);
}

bool CRefSys::Build(const PNT_3D& origin, const VECTOR_3D& xDir, const VECTOR_3D& yDir, bool rightHanded)
{
    VECTOR_3D x = xDir;
    if (!x.Normalize())
        return false;
    VECTOR_3D z = x.Cross(yDir);
    // Parallel directions leave no plane; the test is relative to the second direction's length.
    if (!(z.Norm() > 1e-12 * yDir.Norm()) || !z.Normalize())
        return false;
    const VECTOR_3D y = z.Cross(x).Normalized();
    m_origin = origin;
    m_x = x;
    m_y = y;
    m_z = rightHanded ? z : -z;
    return true;
}

VECTOR_3D ArbitraryXAxis(const VECTOR_3D& n)
{
    constexpr double kLimit = 1.0 / 64.0;
    const VECTOR_3D base =
        (std::abs(n.x) < kLimit && std::abs(n.y) < kLimit) ? VECTOR_3D::VctYAxis : VECTOR_3D::VctZAxis;
    return base.Cross(n).Normalized();
}

CEcs::CEcs(const VECTOR_3D& normal)
{
    VECTOR_3D n = normal;
    if (!n.Normalize())
        return;
    if (n == VECTOR_3D::VctZAxis)
        return;
    const VECTOR_3D x = ArbitraryXAxis(n);
    m_x = x;
    m_y = n.Cross(x).Normalized();
    m_z = n;
}

bool CalcRefSys(const VECTOR_3D& zDir, VECTOR_3D& x, VECTOR_3D& y, VECTOR_3D& z)
{
    VECTOR_3D n = zDir;
    if (!n.Normalize())
        return false;
    const CEcs ecs(n);
    x = ecs.GetXAxis();
    y = ecs.GetYAxis();
    z = ecs.GetZAxis();
    return true;
}

double ComputeAngle(const VECTOR_3D& xAxis, const VECTOR_3D& yAxis, const VECTOR_3D& v)
{
    const double u = v.Dot(xAxis);
    const double w = v.Dot(yAxis);
    if (u == 0.0 && w == 0.0)
        return 0.0;
    return NormalizeAngle(std::atan2(w, u));
}

double ComputeAngle(const CRefSys& sys, const VECTOR_3D& v)
{
    return ComputeAngle(sys.GetXAxis(), sys.GetYAxis(), v);
}

} // namespace krt::geom
