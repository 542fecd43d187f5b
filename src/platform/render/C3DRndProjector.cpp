/*
 * Carries points from model space through view space to the projection plane. The view system and
 * the current model matrix are combined into one cached matrix, which has to be rebuilt whenever
 * either changes. Perspective division is a separate, later step, so segments are cut in view
 * coordinates before they are divided.
 */
#include "platform/render/C3DRndProjector.h"

#include <algorithm>

namespace render {

using krt::geom::Matrix44;
using krt::geom::PNT_3D;

void C3DRndProjector::Set(const C3DRndProjector& other)
{
    // The cached product is copied along with its factors, so no Update is needed.
    m_projSys = other.m_projSys;
    m_model = other.m_model;
    m_stack = other.m_stack;
    m_projection = other.m_projection;
}

void C3DRndProjector::SetProjSys(const krt::geom::CProjSys& sys)
{
    m_projSys = sys;
    Update();
}

void C3DRndProjector::SetViewSys(const PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                                 const krt::geom::VECTOR_3D& yAxis, bool perspective, double targetDistance,
                                 double frontPlane, double backPlane)
{
    krt::geom::CProjSys sys(origin, xAxis, yAxis, perspective, targetDistance, frontPlane, backPlane);
    SetProjSys(sys);
}

void C3DRndProjector::PushMatrix(const Matrix44& model)
{
    m_stack.push_back(m_model);
    // With row vectors the left factor applies first: a nested insert's matrix acts on the point
    // before the enclosing one.
    m_model = model * m_model;
    Update();
}

void C3DRndProjector::PopMatrix()
{
    // A pop without a matching push leaves the matrices as they are.
    if (m_stack.empty())
        return;
    m_model = m_stack.back();
    m_stack.pop_back();
    Update();
}

void C3DRndProjector::Update()
{
    m_projection = m_model * m_projSys.GetToRefSysMatrix();
}

double C3DRndProjector::NearestShownDepth(const krt::geom::CProjSys& sys)
{
    // The eye lies at depth -d, where the divisor d + z is zero. The tiny margin keeps the limit
    // just in front of it: with d = 100 and a front plane at -20 the limit is -20, and with one at
    // -150 it is just above -100.
    return std::max(sys.GetFrontPlane(), -sys.GetTargetDistance() * (1.0 - 1e-9));
}

bool C3DRndProjector::ViewToPlane(const PNT_3D& v, PNT_3D& out) const
{
    if (!m_projSys.IsPerspective()) {
        out = v;
        return true;
    }
    const double d = m_projSys.GetTargetDistance();
    // Written as a negated test so that a NaN depth is refused as well.
    if (v.z < m_projSys.GetFrontPlane() || !(d + v.z > 0.0))
        return false;
    // With d = 100, a point at depth -50 is enlarged by 2 and one at depth 100 is halved.
    const double k = d / (d + v.z);
    out = {v.x * k, v.y * k, v.z};
    return true;
}

bool C3DRndProjector::ProjectPoint3D(const PNT_3D& world, PNT_3D& out) const
{
    return ViewToPlane(ToView(world), out);
}

bool C3DRndProjector::ProjectLine3DTo2D(const PNT_3D& a, const PNT_3D& b, PNT_3D& outA, PNT_3D& outB, double* tA,
                                        double* tB) const
{
    PNT_3D p = ToView(a);
    PNT_3D q = ToView(b);
    double t0 = 0.0;
    double t1 = 1.0;
    if (m_projSys.IsPerspective()) {
        const double d = m_projSys.GetTargetDistance();
        const double limit = NearestShownDepth(m_projSys);
        if (p.z < limit && q.z < limit)
            return false;
        const PNT_3D p0 = p;
        // Divided by only when exactly one end is beyond the limit, so the depths differ and it is
        // not zero.
        const double dz = q.z - p0.z;
        auto at = [&](double t) { return PNT_3D{p0.x + t * (q.x - p0.x), p0.y + t * (q.y - p0.y), limit}; };
        if (p.z < limit) {
            // With the limit at -20 and depths -60 and 20, t0 is 40 / 80 = 0.5. The fraction is
            // taken before the division by depth, which would distort it.
            t0 = (limit - p0.z) / dz;
            p = at(t0);
        } else if (q.z < limit) {
            t1 = (limit - p0.z) / dz;
            q = at(t1);
        }
        const double kp = d / (d + p.z);
        const double kq = d / (d + q.z);
        p = {p.x * kp, p.y * kp, p.z};
        q = {q.x * kq, q.y * kq, q.z};
    }
    outA = p;
    outB = q;
    if (tA)
        *tA = t0;
    if (tB)
        *tB = t1;
    return true;
}

} // namespace render
