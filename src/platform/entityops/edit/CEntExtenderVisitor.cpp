/*
 * Moves one end of an open curve out to the nearest boundary, seen in the plane of the user
 * coordinate system. The constructor cuts the boundaries into segments once; Extend then takes the
 * first or last segment of the curve, lets Reach find the nearest meeting beyond the moving end,
 * and writes the new end back in the form the entity's kind needs. Nothing is written before Reach
 * has succeeded, so a failed call leaves the entity as it was.
 */
#include "platform/entityops/edit/CEntExtenderVisitor.h"

#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <cmath>
#include <limits>

namespace qor {

using krt::geom::kTwoPi;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

namespace {

// Parameters and angles closer than this to the moving end do not count: the end already lies there.
constexpr double kReachTolerance = 1e-9;

} // namespace

CEntExtenderVisitor::CEntExtenderVisitor(const CEntCollection& boundaries, const krt::geom::CRefSys& ucs) : m_ucs(ucs)
{
    // The segments are copied here, so a boundary entity that is changed later still counts in its
    // earlier shape. The owner pointer is merely compared in Reach and not followed.
    CEntCollection::Walk walk(boundaries);
    while (const CEnt* ent = walk.GetNext()) {
        TCurvePath path;
        if (BuildPath(*ent, path))
            for (const TPathSeg& seg : path.segs)
                if (seg.Length() > 0.0)
                    m_boundaries.push_back({ent, seg});
    }
}

bool CEntExtenderVisitor::Reach(const TPathSeg& seg, const CEnt& ent, bool start, double& to) const
{
    // The moving end becomes the origin of the projection, which keeps the coordinates near it
    // small and their rounding fine even for drawings far from zero.
    const PNT_3D origin = start ? seg.a : seg.b;
    const TSeg2D own = Project(seg, m_ucs, origin);
    const double sweep = seg.t1 - seg.t0;
    const double sense = sweep < 0.0 ? -1.0 : 1.0;
    // How far beyond the moving end each meeting lies: a parameter beyond the line's end, or the angle
    // travelled on from the arc's end through the gap it leaves open.
    double best = std::numeric_limits<double>::infinity();
    std::vector<THit> hits;
    for (const TBoundary& boundary : m_boundaries) {
        if (boundary.owner == &ent)
            continue;
        const TSeg2D other = Project(boundary.seg, m_ucs, origin);
        hits.clear();
        Intersect(own, other, hits);
        for (const THit& hit : hits) {
            // The curve is taken beyond its ends, but the boundary is not: a meeting with the
            // boundary's own extension does not count.
            if (!OnSegment(other, hit.second))
                continue;
            double beyond;
            // For a line from s = 0 to 1, a meeting at 1.25 lies 0.25 beyond the end and one at
            // -0.25 lies 0.25 beyond the start. For an arc from 0 to 90 degrees, a meeting at 120
            // lies 30 degrees beyond the end and 240 beyond the start.
            if (!seg.arc)
                beyond = start ? -hit.first : hit.first - 1.0;
            else
                beyond = krt::geom::NormalizeAngle(start ? sense * (seg.t0 - hit.first) : sense * (hit.first - seg.t1));
            if (seg.arc && beyond >= kTwoPi - std::abs(sweep) - kReachTolerance)
                continue; // the arc would run over itself
            if (beyond > kReachTolerance && beyond < best)
                best = beyond;
        }
    }
    if (!std::isfinite(best))
        return false;
    // The arc's result is not normalized, because Extend subtracts the other end angle from it to
    // get the new sweep.
    if (!seg.arc)
        to = start ? -best : 1.0 + best;
    else
        to = start ? seg.t0 - sense * best : seg.t1 + sense * best;
    return true;
}

bool CEntExtenderVisitor::Extend(CEnt& ent, bool start) const
{
    TCurvePath path;
    if (!BuildPath(ent, path) || path.closed)
        return false;
    const TPathSeg& seg = start ? path.segs.front() : path.segs.back();
    double to = 0.0;
    switch (ent.GetType()) {
    case EntType::Line: {
        if (!Reach(seg, ent, start, to))
            return false;
        auto& line = static_cast<CEntLine&>(ent);
        if (start)
            line.SetStartPnt(seg.At(to));
        else
            line.SetEndPnt(seg.At(to));
        return true;
    }
    case EntType::Arc: {
        if (!Reach(seg, ent, start, to))
            return false;
        auto& arc = static_cast<CEntArc&>(ent);
        const double a0 = start ? krt::geom::NormalizeAngle(to) : arc.GetStartAngle();
        const double a1 = start ? arc.GetEndAngle() : krt::geom::NormalizeAngle(to);
        arc.SetArc(arc.GetCenter(), arc.GetRadius(), a0, a1);
        return true;
    }
    case EntType::Polyline2D: {
        auto& poly = static_cast<CEntPolyline2D&>(ent);
        // On a fitted polyline the control points are not the drawn vertices, so the end segment
        // found in the path would not match the control points edited below.
        if (poly.GetCurve() != PolyCurve::None || !Reach(seg, ent, start, to))
            return false;
        std::vector<CVertex2D> ctrl = poly.GetCtrlPnts();
        CVertex2D& moving = start ? ctrl.front() : ctrl.back();
        // Moving the end still changes the bulge of the vertex before it, since a bulge belongs to
        // the start of its segment.
        CVertex2D& segStart = start ? ctrl.front() : ctrl[ctrl.size() - 2];
        if (!seg.arc) {
            const PNT_3D local = CEntPolyline2DWorldConverter(poly).GetModelPos(seg.At(to));
            moving.pos = PNT_2D(local.x, local.y);
        } else {
            TPolyArcTrait trait;
            // The circle has to be worked out before moving.pos is overwritten, as it follows from
            // both old ends and the old bulge.
            GetArcTraitOfPoly(segStart.pos, ctrl[start ? 1 : ctrl.size() - 1].pos, segStart.bulge, trait);
            const double newSweep = start ? seg.t1 - to : to - seg.t0;
            moving.pos = trait.center.GetPointAt(to, trait.radius);
            // The bulge is the tangent of a quarter of the sweep: an arc lengthened from 90 to 180
            // degrees goes from about 0.414 to 1. A clockwise sweep is negative and keeps its
            // sign.
            segStart.bulge = std::tan(newSweep / 4.0);
        }
        poly.SetCtrlPnts(std::move(ctrl));
        return true;
    }
    case EntType::Polyline3D: {
        auto& poly = static_cast<CEntPolyline3D&>(ent);
        if (poly.GetCurve() != PolyCurve::None || !Reach(seg, ent, start, to))
            return false;
        std::vector<CVertex3D> ctrl = poly.GetCtrlPnts();
        (start ? ctrl.front() : ctrl.back()).pos = seg.At(to);
        poly.SetCtrlPnts(std::move(ctrl));
        return true;
    }
    default:
        return false;
    }
}

} // namespace qor
