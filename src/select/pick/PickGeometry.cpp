/*
 * Projects points, finds where a polyline comes closest to a pick point, and samples polylines
 * into world points. Both CalcNearestLine forms run the same loop: measure a candidate point on
 * each segment, then offer it to a CNearestSegment that keeps the best so far. The 2D form also
 * converts its vertices to world and, on bulged segments, trades the chord's candidate for the
 * arc's. Distances are compared after projection, so nearness is judged in the view plane and not
 * in space.
 */
#include "select/pick/PickGeometry.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/ProjSys.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/PolylineTypes.h"
#include "select/snap/FeaturePointVisitors.h"
#include "view/projector/IProjector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The nearest of the visible segments, each measured by its own rule; the first of equally near ones wins.
class CNearestSegment
{
public:
    CNearestSegment(const IProjector& projector, const PNT_2D& pick) : m_projector(projector), m_pick(pick) {}

    // The chord's point nearest the pick point, its parameter clamped to the segment; false when the projector
    // cannot answer.
    bool MeasureChord(const krt::geom::LINE_3D& line, double& u, PNT_2D& seen) const
    {
        if (!m_projector.GetParam(line, m_pick, u))
            return false;
        // The parameter belongs to the endless line; a value of 1.3 becomes 1, so the distance is
        // taken to the second vertex and not to a point beyond it.
        u = std::clamp(u, 0.0, 1.0);
        return m_projector.to2D(line.calcPt(u), seen);
    }

    void Offer(std::uint32_t segment, double u, const PNT_2D& seen)
    {
        const double d = m_pick.dist(seen);
        // Strictly less keeps the earlier segment on a tie: a pick nearest to the joint of
        // segments 0 and 1 yields segment 0 with parameter 1. A NaN distance never wins.
        if (d < m_best) {
            m_best = d;
            m_segment = segment;
            m_t = u;
        }
    }

    const IProjector& m_projector;
    const PNT_2D m_pick;
    double m_best = kInfinity;
    std::uint32_t m_segment = 0;
    // Stays infinite until an offer wins; CalcNearestLine reads that as nothing measured.
    double m_t = kInfinity;
};

// On a bulged segment, the arc's point nearest the pick point: the angle is limited to the arc (the nearer end)
// and the point taken to world before it is projected, so the parameter (the fraction of the sweep from the
// segment's first vertex) stays within 0 to 1. False when the projector cannot answer for the arc.
bool MeasureArc(const qor::CEntPolyline2D& poly, const krt::geom::CEcs& ecs, std::uint32_t i, double bulge,
                const IProjector& projector, const PNT_2D& pick, double& u, PNT_2D& seen)
{
    qor::TPolyArcTrait arc;
    if (!qor::GetArcTraitOfPoly(poly.GetVisVertex(i).pos, poly.GetVisVertex(i + 1).pos, bulge, arc))
        return false;
    const double z = poly.GetElevation();
    // The circle lies in the polyline's own coordinate system at its elevation, hence the matrix
    // passed to GetParam and the ToWorld call before projecting.
    const krt::geom::CIRCLE_3D circle({arc.center.x, arc.center.y, z}, arc.radius);
    double angle = 0;
    if (!projector.GetParam(ecs.GetToWorldMatrix(), circle, pick, angle))
        return false;
    const double s = arc.startAngle;
    const double e = arc.endAngle;
    angle = ClampAngleToArc(angle, s, e);
    if (!projector.to2D(ecs.ToWorld(circle.getPntAngle(angle)), seen))
        return false;
    // The arc's angles ascend whichever way the segment runs, so a negative bulge reverses the
    // fraction. With a sweep from 0 to 90 degrees and an angle of 22.5, the fraction is 0.25: the
    // parameter is 0.25 for a positive bulge and 0.75 for a negative one. An empty sweep gives 0
    // instead of a division by zero.
    const double fraction = e > s ? (angle - s) / (e - s) : 0.0;
    u = bulge > 0 ? fraction : 1.0 - fraction;
    return true;
}

} // namespace

bool Project(const krt::geom::CProjSys& system, const PNT_3D& point, PNT_2D& out)
{
    const PNT_3D view = system.GetToRefSysMatrix().Transform(point);
    if (!system.IsPerspective()) {
        out = view.xy();
        return true;
    }
    // On failure the output point is left untouched.
    if (view.z < system.GetFrontPlane())
        return false;
    const double d = system.GetTargetDistance();
    // Scales by distance: with d = 100, a point at view.z = 0 keeps its coordinates, while one at
    // view.z = 100 has them halved.
    out = {view.x * d / (d + view.z), view.y * d / (d + view.z)};
    return true;
}

bool CalcNearestLine(const qor::CEntPolyline2D* poly, const IProjector* projector, const PNT_2D& pick,
                     std::uint32_t& segment, double& t)
{
    // Set before the checks, so every failure leaves segment 0 and an infinite parameter.
    segment = 0;
    t = kInfinity;
    if (!poly || !projector || poly->GetNoVisibleVertex() < 2)
        return false;
    // With a CurveMask flag set, stored bulges are ignored and segments count as straight chords.
    const bool bulges = (poly->GetFlags() & qor::polyflag::CurveMask) == 0;
    const qor::CEntPolyline2DWorldConverter world(*poly);
    const krt::geom::CEcs ecs(poly->GetExtrusion());
    CNearestSegment nearest(*projector, pick);
    for (std::uint32_t i = 0; i + 1 < poly->GetNoVisibleVertex(); ++i) {
        krt::geom::LINE_3D line;
        world.GetWorldLine(i, line.p1, line.p2);
        double u = 0;
        PNT_2D seen;
        // The chord is measured first, even for a bulged segment; if that fails, the whole segment
        // is passed over.
        if (!nearest.MeasureChord(line, u, seen))
            continue;
        const double bulge = bulges ? poly->GetVisVertex(i).bulge : 0.0;
        if (bulge != 0.0) {
            double arcU = 0;
            PNT_2D arcSeen;
            // The arc gets its own variables because MeasureArc may fail after writing one of
            // them; the chord's result then stands.
            if (MeasureArc(*poly, ecs, i, bulge, *projector, pick, arcU, arcSeen)) {
                u = arcU;
                seen = arcSeen;
            }
        }
        nearest.Offer(i, u, seen);
    }
    segment = nearest.m_segment;
    t = nearest.m_t;
    return t != kInfinity;
}

bool CalcNearestLine(const qor::CEntPolyline3D* poly, const IProjector* projector, const PNT_2D& pick,
                     std::uint32_t& segment, double& t)
{
    segment = 0;
    t = kInfinity;
    if (!poly || !projector || poly->GetNoVisibleVertex() < 2)
        return false;
    CNearestSegment nearest(*projector, pick);
    for (std::uint32_t i = 0; i + 1 < poly->GetNoVisibleVertex(); ++i) {
        // Vertex positions are used as they are, with neither conversion nor bulges.
        const krt::geom::LINE_3D line(poly->GetVertexPos(i), poly->GetVertexPos(i + 1));
        double u = 0;
        PNT_2D seen;
        if (nearest.MeasureChord(line, u, seen))
            nearest.Offer(i, u, seen);
    }
    segment = nearest.m_segment;
    t = nearest.m_t;
    return t != kInfinity;
}

bool GetPolyVertexSampled(const qor::CEnt* ent, double chord, int maxPerArc, std::vector<PNT_3D>& out)
{
    if (!ent)
        return false;
    if (ent->GetType() == qor::EntType::Polyline3D) {
        const auto& poly = static_cast<const qor::CEntPolyline3D&>(*ent);
        out.resize(poly.GetNoVisibleVertex());
        for (std::uint32_t i = 0; i < poly.GetNoVisibleVertex(); ++i)
            out[i] = poly.GetVertexPos(i);
        return true;
    }
    if (ent->GetType() != qor::EntType::Polyline2D)
        return false;
    const auto& poly = static_cast<const qor::CEntPolyline2D&>(*ent);
    const qor::CEntPolyline2DWorldConverter world(poly);
    const std::uint32_t n = poly.GetNoVisibleVertex();
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each pass emits a segment's first vertex and then its arc points; the second vertex
        // comes with the next pass.
        out.push_back(world.GetVisVertexWorldPos(i));
        const double bulge = poly.GetVisVertex(i).bulge;
        qor::TPolyArcTrait arc;
        // The last vertex starts no segment, so its bulge is ignored; testing this before the arc
        // call keeps i + 1 in range.
        if (std::abs(bulge) <= 1e-12 || i + 1 == n ||
            !qor::GetArcTraitOfPoly(poly.GetVisVertex(i).pos, poly.GetVisVertex(i + 1).pos, bulge, arc))
            continue;
        // A quarter circle of radius 10 with chord 2 gives 15.7 / 2 = 7.85, cut to 7 points, or 5
        // if maxPerArc is 5. A chord of 0 or less adds none, and a negative maxPerArc counts as 0
        // to keep the clamp's bounds in order.
        const double perChord = chord > 0 ? (arc.endAngle - arc.startAngle) * arc.radius / chord : 0.0;
        const auto k =
            static_cast<std::uint32_t>(std::clamp(perChord, 0.0, static_cast<double>(std::max(maxPerArc, 0))));
        // The k points strictly between the segment's two vertices, in the polyline's direction, taken to world.
        const std::vector<PNT_2D> points = qor::GetArcPnts(arc, k + 2, bulge < 0);
        // Skips the first and last points, which are the segment's own vertices.
        for (std::uint32_t j = 1; j + 1 < points.size(); ++j)
            out.push_back(world.GetWorldPos(points[j]));
    }
    return true;
}
