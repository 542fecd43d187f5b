/*
 * Builds a parallel copy of one entity, either at a distance on the side of a pick or through a
 * given point. In both visitors Offset stores its input in members, clears result and status, and
 * dispatches through Accept, so a visit is meaningful only when reached that way. A visit that
 * returns early reports Nothing unless it has set Impossible first. By distance, lines and
 * polylines are offset to both sides and the pick, judged in the view plane, selects one. Through
 * a point, the radius or signed distance comes from the point itself, so there are no candidates
 * to compare.
 */
#include "commands/modify/offset/CEntOffsetVisitor.h"

#include "commands/modify/ModifyCommon.h"
#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/entities/EntityCreation.h"
#include "view/projector/IProjector.h"

#include <cmath>
#include <limits>

using krt::geom::LINE_2D;
using krt::geom::LINE_3D;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

// The flags a copy keeps of its source: closed and linetype generation, never a fitted curve.
constexpr std::uint32_t kCopyFlags = 0xFC;
// Starting value of the minimum searches and the answer for an empty point list, so a candidate
// that vanished loses to one that still has points.
constexpr double kNoDistance = 1.7e200;

// The extrusion is passed on for circles, arcs and 2D polylines, whose coordinates are given in
// the system it defines. Lines and 3D polylines are built from world points and are created
// without it.
qor::TEntCreation CommonOf(const qor::CEnt& source, bool withExtrusion)
{
    qor::TEntCreation common;
    common.layer = source.GetLayer();
    common.ltype = source.GetLtype();
    common.color = source.GetColor();
    if (withExtrusion)
        common.extrusion = source.GetExtrusion();
    return common;
}

// Runs on an entity that has already been created; the CModifyingEnt scope must be alive while the
// width is set, which is why it is a named local and not a temporary.
void CopyLineWidth(qor::CEnt& copy, const qor::CEnt& source)
{
    const qor::CModifyingEnt scope(copy);
    copy.SetLineWidth(source.GetLineWidth());
}

PNT_2D Project(const IProjector& projector, const PNT_3D& p)
{
    PNT_2D out;
    projector.To2D(p, out);
    return out;
}

// Distance from a point to a segment of the plane.
double SegmentDistance(const PNT_2D& p, const PNT_2D& a, const PNT_2D& b)
{
    PNT_2D foot;
    // A segment of no length has no direction, so it takes t = 0 and is measured to its end point;
    // foot stays unset there and is not read. Beyond the ends the nearer end counts: for a =
    // (0,0), b = (10,0) and p = (13,4), t is 1.3 and the result is 5, the distance to b, not the 4
    // to the extended line.
    const double t = a == b ? 0.0 : krt::geom::pntNearest(LINE_2D(a, b), p, foot);
    if (t <= 0.0)
        return p.dist(a);
    if (t >= 1.0)
        return p.dist(b);
    return p.dist(foot);
}

// A closed polyline's visible vertices end on their first: the offset routines close it themselves.
template <class P>
void DropClosingVertex(std::vector<P>& points, bool closed)
{
    // A, B, C, A becomes A, B, C. The comparison is exact, and a list of two points is left alone
    // even if they coincide.
    if (closed && points.size() > 2 && points.back() == points.front())
        points.pop_back();
}

bool IsClosed(std::uint32_t flags)
{
    return (flags & qor::polyflag::Closed) != 0;
}

} // namespace

// --- by distance

OffsetStatus CEntOffsetVisitor::Offset(const qor::CEnt& ent, double distance, const PNT_2D& pick,
                                       krt::Ref<qor::CEnt>& result)
{
    // Everything a previous call left behind is reset, so one visitor can serve several entities.
    // Without a projector the entity is not visited, because the visits dereference it unchecked;
    // the caller then gets Nothing and a null result.
    m_distance = distance;
    m_pick = pick;
    m_result = nullptr;
    m_status = OffsetStatus::Nothing;
    if (m_view.projector)
        ent.Accept(*this);
    result = m_result;
    return m_status;
}

const krt::geom::CRefSys& CEntOffsetVisitor::GetOffsetPlane() const
{
    // Perpendicular Z axes mean that the UCS plane is seen as a line, where both offsets would
    // fall on top of each other in the view and a pick could not tell them apart. The view's own
    // plane is used then.
    const double dot = m_view.ucs.GetZAxis().Dot(m_view.viewSys.GetZAxis());
    return dot >= -1e-12 && dot <= 1e-12 ? m_view.viewSys : m_view.ucs;
}

double CEntOffsetVisitor::MinPickDistance(const std::vector<PNT_3D>& points) const
{
    if (points.empty())
        return kNoDistance;
    // A single point has no segment, so the loop below would leave kNoDistance; its own distance
    // is returned instead.
    if (points.size() == 1)
        return m_pick.dist(Project(*m_view.projector, points.front()));
    double best = kNoDistance;
    PNT_2D prev = Project(*m_view.projector, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PNT_2D next = Project(*m_view.projector, points[i]);
        best = std::min(best, SegmentDistance(m_pick, prev, next));
        prev = next;
    }
    return best;
}

// Two tests in turn. A pick closer to the source than the offset distance, with its foot within a
// segment, is decided by the side of the nearest such segment. Any other pick goes to the
// candidate that appears nearer to it. All distances to the pick are taken in the view plane, so
// both candidates must arrive as world points.
int CEntOffsetVisitor::FindPickSide(const std::vector<PNT_3D>& source, const std::vector<PNT_3D>& plus,
                                    const std::vector<PNT_3D>& minus, const VECTOR_3D& normal) const
{
    double best = kNoDistance;
    bool found = false;
    bool left = false;
    for (std::size_t i = 0; i + 1 < source.size(); ++i) {
        const LINE_2D seg(Project(*m_view.projector, source[i]), Project(*m_view.projector, source[i + 1]));
        // A segment along the viewing direction projects to one point and has no left or right
        // side.
        if (seg.p1 == seg.p2)
            continue;
        PNT_2D foot;
        const double t = krt::geom::pntNearest(seg, m_pick, foot);
        const double d = m_pick.dist(foot);
        // The strict comparison keeps the first of two equally near segments, as when the foot
        // falls on a shared corner.
        if (t >= 0.0 && t <= 1.0 && d < best && d < m_distance) {
            best = d;
            found = true;
            left = seg.ptLeftSide(m_pick);
        }
    }
    if (found) {
        // Left and right are the view's; the offset's sign holds in the plane, which may be seen from behind.
        const bool fromBehind = normal.Dot(m_view.viewSys.GetZAxis()) > 0.0;
        return left != fromBehind ? -1 : 1;
    }
    // On a tie the positive side wins, also when both candidates are empty; the caller has to
    // check the size of what it keeps.
    return MinPickDistance(plus) <= MinPickDistance(minus) ? 1 : -1;
}

// Shared by circles and arcs. The centre is expected in the entity's own system and goes into the
// copy unconverted, because the copy receives the same extrusion; the world positions serve only
// the inside test.
void CEntOffsetVisitor::Circular(const qor::CEnt& ent, const PNT_3D& centre, double r, const double* angles)
{
    // The pick is inside when it lies within the circle as the view shows it (an ellipse); an arc is judged by
    // its whole circle.
    const krt::geom::CEcs ecs(ent.GetExtrusion());
    const PNT_3D world = ecs.ToWorld(centre);
    const PNT_2D c = Project(*m_view.projector, world);
    const PNT_2D u = Project(*m_view.projector, world + ecs.GetXAxis() * r);
    const PNT_2D v = Project(*m_view.projector, world + ecs.GetYAxis() * r);
    const double ux = u.x - c.x, uy = u.y - c.y, vx = v.x - c.x, vy = v.y - c.y;
    // Solves pick - c = qx * u + qy * v, which turns the ellipse back into a unit circle. With u =
    // (10,0), v = (0,5) and the pick at (0,4) from the centre, det is 50, qy = 0.8 and the pick is
    // inside; at (0,6), qy = 1.2 puts it outside although 6 is less than the radius 10. Seen
    // edge-on, det is 0, there is no inside, and the radius grows.
    const double det = ux * vy - vx * uy;
    bool inside = false;
    if (det != 0.0) {
        const double dx = m_pick.x - c.x, dy = m_pick.y - c.y;
        const double qx = (vy * dx - vx * dy) / det;
        const double qy = (-uy * dx + ux * dy) / det;
        inside = qx * qx + qy * qy <= 1.0;
    }
    // With r = 10 and a distance of 3 the copy has radius 7 or 13. An inside pick with a distance
    // of 10 or more leaves no circle and is reported as Impossible.
    const double radius = inside ? r - m_distance : r + m_distance;
    if (radius <= 0.0) {
        m_status = OffsetStatus::Impossible;
        return;
    }
    qor::CObjectFactory& factory = *m_data.GetObjectFactory();
    krt::Ref<qor::CEnt> made;
    if (angles)
        made = qor::CreateEntArc(factory, CommonOf(ent, true), {centre, radius, angles[0], angles[1]});
    else
        made = qor::CreateEntCircle(factory, CommonOf(ent, true), {centre, radius});
    // A failed creation leaves the status at Nothing, as in the other visits.
    if (!made)
        return;
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}

void CEntOffsetVisitor::visit(const qor::CEntCircle& ent)
{
    Circular(ent, ent.GetCenter(), ent.GetRadius(), nullptr);
}

void CEntOffsetVisitor::visit(const qor::CEntArc& ent)
{
    // The angles are reused as they are: the copy is concentric and spans the same sweep, so only
    // its length changes.
    const double angles[2] = {ent.GetStartAngle(), ent.GetEndAngle()};
    Circular(ent, ent.GetCenter(), ent.GetRadius(), angles);
}

void CEntOffsetVisitor::visit(const qor::CEntLine& ent)
{
    const krt::geom::CRefSys& plane = GetOffsetPlane();
    const LINE_3D source(ent.GetStartPnt(), ent.GetEndPnt());
    LINE_3D plus;
    LINE_3D minus;
    krt::geom::OffsetLine(plane, source, m_distance, plus);
    krt::geom::OffsetLine(plane, source, -m_distance, minus);
    // Measures a candidate as it appears in the view, from the pick to the foot that pntNearest
    // finds on it.
    auto distance = [&](const LINE_3D& line) {
        LINE_2D seen;
        m_view.projector->To2D(line, seen);
        PNT_2D foot;
        krt::geom::pntNearest(seen, m_pick, foot);
        return m_pick.dist(foot);
    };
    // At equal distances the negative side is kept, whereas FindPickSide prefers the positive one.
    const LINE_3D& kept = distance(minus) > distance(plus) ? plus : minus;
    krt::Ref<qor::CEnt> made = qor::CreateEntLine(*m_data.GetObjectFactory(), CommonOf(ent, false), kept);
    if (!made)
        return;
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}

// The offset is computed on the polyline's own 2D coordinates, so neither the UCS nor
// GetOffsetPlane plays a part. World points are made only to compare with the pick.
void CEntOffsetVisitor::visit(const qor::CEntPolyline2D& ent)
{
    const bool closed = IsClosed(ent.GetFlags());
    std::vector<PNT_2D> vertices;
    for (const qor::CVertex2D& v : ent.GetVisVertexes())
        vertices.push_back(v.pos);
    DropClosingVertex(vertices, closed);
    if (vertices.size() < 2)
        return;
    const int n = static_cast<int>(vertices.size());
    // The buffers hold one point more than the source and are then cut to the count that
    // CalcParalLine returns; that count may be too small to form a polyline, which is checked once
    // a side is chosen.
    std::vector<PNT_2D> plus(vertices.size() + 1);
    std::vector<PNT_2D> minus(vertices.size() + 1);
    plus.resize(
        static_cast<std::size_t>(krt::geom::CalcParalLine(vertices.data(), n, m_distance, closed, plus.data())));
    minus.resize(
        static_cast<std::size_t>(krt::geom::CalcParalLine(vertices.data(), n, -m_distance, closed, minus.data())));
    const qor::CEntPolyline2DWorldConverter world(ent);
    auto toWorld = [&](const std::vector<PNT_2D>& pts) {
        std::vector<PNT_3D> out;
        out.reserve(pts.size());
        for (const PNT_2D& p : pts)
            out.push_back(world.GetWorldPos(p));
        return out;
    };
    std::vector<PNT_3D> source = toWorld(vertices);
    // Repeats the first vertex so that the closing segment takes part in the side test: a square's
    // four vertices become five points and thus four segments.
    if (closed)
        source.push_back(source.front());
    // The choice is made on world copies, but kept refers to the 2D list, whose coordinates fit
    // the new entity together with the source's extrusion and elevation.
    std::vector<PNT_2D>& kept =
        FindPickSide(source, toWorld(plus), toWorld(minus), ent.GetExtrusion()) > 0 ? plus : minus;
    DropClosingVertex(kept, closed);
    if (kept.size() < 2)
        return; // the parallel vanished: nothing to make
    krt::Ref<qor::CEntPolyline2D> made = qor::CreateEntPolyline2D(*m_data.GetObjectFactory(), CommonOf(ent, true),
                                                                  ent.GetElevation(), (ent.GetFlags() & kCopyFlags));
    if (!made)
        return;
    std::vector<qor::CVertex2D> out;
    out.reserve(kept.size());
    for (const PNT_2D& p : kept)
        out.push_back(qor::CVertex2D::Create(p));
    made->AddCtrlPnts(out);
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}

// Follows the same steps as the 2D polyline, but the vertices are already world points. The offset
// therefore needs an explicit plane, and that plane's Z axis must also be the normal given to
// FindPickSide, or the sign would be read for the wrong plane.
void CEntOffsetVisitor::visit(const qor::CEntPolyline3D& ent)
{
    const bool closed = IsClosed(ent.GetFlags());
    std::vector<PNT_3D> vertices;
    for (std::uint32_t i = 0; i < ent.GetNoVisibleVertex(); ++i)
        vertices.push_back(ent.GetVertex(i));
    DropClosingVertex(vertices, closed);
    if (vertices.size() < 2)
        return;
    const krt::geom::CRefSys& plane = GetOffsetPlane();
    const int n = static_cast<int>(vertices.size());
    std::vector<PNT_3D> plus(vertices.size() + 1);
    std::vector<PNT_3D> minus(vertices.size() + 1);
    plus.resize(static_cast<std::size_t>(
        krt::geom::OffsetPolylineLine(plane, n, vertices.data(), closed, m_distance, plus.data())));
    minus.resize(static_cast<std::size_t>(
        krt::geom::OffsetPolylineLine(plane, n, vertices.data(), closed, -m_distance, minus.data())));
    std::vector<PNT_3D> source = vertices;
    if (closed)
        source.push_back(source.front());
    std::vector<PNT_3D>& kept = FindPickSide(source, plus, minus, plane.GetZAxis()) > 0 ? plus : minus;
    DropClosingVertex(kept, closed);
    if (kept.size() < 2)
        return;
    krt::Ref<qor::CEntPolyline3D> made =
        qor::CreateEntPolyline3D(*m_data.GetObjectFactory(), CommonOf(ent, false), ent.GetFlags() & kCopyFlags);
    if (!made)
        return;
    std::vector<qor::CVertex3D> out;
    out.reserve(kept.size());
    for (const PNT_3D& p : kept)
        out.push_back(qor::CVertex3D::Create(p));
    made->AddCtrlPnts(out);
    made->DoSetWidth(ent.GetWidth());
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}

// --- through a point

OffsetStatus CEntOffset3DVisitor::Offset(const qor::CEnt& ent, const PNT_3D& through, krt::Ref<qor::CEnt>& result)
{
    // The view's projector is not used on this path; the visits work from the UCS or from the
    // entity's own system.
    m_through = through;
    m_result = nullptr;
    m_status = OffsetStatus::Nothing;
    ent.Accept(*this);
    result = m_result;
    return m_status;
}

namespace {

// A radius too small to tell from the centre's own rounding is none.
bool IsNoRadius(double radius, const PNT_3D& centre)
{
    // The tolerance grows with the centre's coordinates, as the rounding of a difference does:
    // about 1e-12 at the origin, about 1e-6 for a centre at (500000, 500000).
    return radius <= (std::abs(centre.x) + std::abs(centre.y)) * 1e-12 + 1e-12;
}

} // namespace

void CEntOffset3DVisitor::visit(const qor::CEntCircle& ent)
{
    const krt::geom::CEcs ecs(ent.GetExtrusion());
    const PNT_3D p = ecs.ToRefSys(m_through);
    // The centre takes the point's height along the extrusion, so the copy moves into the point's
    // plane. A centre at (2,3,0) and a point at (5,7,9) in the entity's system give radius 5
    // around (2,3,9).
    const PNT_3D centre(ent.GetCenter().x, ent.GetCenter().y, p.z);
    const double radius = centre.dist2D(p);
    if (IsNoRadius(radius, centre)) {
        m_status = OffsetStatus::Impossible; // a circle through its own centre has no size
        return;
    }
    krt::Ref<qor::CEnt> made = qor::CreateEntCircle(*m_data.GetObjectFactory(), CommonOf(ent, true), {centre, radius});
    if (!made)
        return;
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}

void CEntOffset3DVisitor::visit(const qor::CEntArc& ent)
{
    const krt::geom::CEcs ecs(ent.GetExtrusion());
    const PNT_3D p = ecs.ToRefSys(m_through);
    const PNT_3D centre(ent.GetCenter().x, ent.GetCenter().y, p.z);
    const double radius = centre.dist2D(p);
    const krt::geom::ARC_3D source(ent.GetCenter(), ent.GetRadius(), ent.GetStartAngle(), ent.GetEndAngle());
    // The copy keeps the source's sweep, so it can reach the point only if the direction from the
    // centre to the point lies within that sweep. For a quarter arc between +X and +Y, a point on
    // the -X side is Impossible.
    if (IsNoRadius(radius, centre) || !source.angle_in_arc(centre.angle(p))) {
        m_status = OffsetStatus::Impossible;
        return;
    }
    krt::Ref<qor::CEnt> made = qor::CreateEntArc(*m_data.GetObjectFactory(), CommonOf(ent, true),
                                                 {centre, radius, ent.GetStartAngle(), ent.GetEndAngle()});
    if (!made)
        return;
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}

void CEntOffset3DVisitor::visit(const qor::CEntLine& ent)
{
    const krt::geom::CRefSys& ucs = m_view.ucs;
    const PNT_3D a = ucs.ToRefSys(ent.GetStartPnt());
    const PNT_3D b = ucs.ToRefSys(ent.GetEndPnt());
    const PNT_3D p = ucs.ToRefSys(m_through);
    const krt::geom::PAR_LINE_2D line = krt::geom::PAR_LINE_2D::create(a.xy(), b.xy());
    double t = line.calcParam(p.xy());
    // The copy is as long as the source in plan, so a point whose foot falls beyond either end
    // cannot lie on it. The small margins admit rounding at the ends, and the clamp below then
    // pulls such a t back to exactly 0 or 1.
    if (t < -1e-12 || t > 1.0 + 2e-12) {
        m_status = OffsetStatus::Impossible;
        return;
    }
    if (t <= 1e-12)
        t = 0.0;
    else if (t >= 1.0 - 2e-12)
        t = 1.0;
    // The shift is made in plan only; the end heights are put back from the source and then raised
    // together, which keeps the slope. With heights 0 and 10, t = 0.5 and a point at height 7, dz
    // is 2 and the copy runs from 2 to 12.
    const krt::geom::PAR_LINE_2D moved = krt::geom::TranslateLine(line, line.dist(p.xy()));
    PNT_3D a2(moved.origin.x, moved.origin.y, a.z);
    PNT_3D b2(moved.endPt().x, moved.endPt().y, b.z);
    const double dz = p.z - (a2.z + (b2.z - a2.z) * t);
    a2.z += dz;
    b2.z += dz;
    krt::Ref<qor::CEnt> made =
        qor::CreateEntLine(*m_data.GetObjectFactory(), CommonOf(ent, false), {ucs.ToWorld(a2), ucs.ToWorld(b2)});
    if (!made)
        return;
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}

void CEntOffset3DVisitor::visit(const qor::CEntPolyline2D& ent)
{
    // The vertices go to world first: the polyline's own system may be tilted or seen from below.
    const qor::CEntPolyline2DWorldConverter world(ent);
    std::vector<PNT_3D> points;
    for (std::uint32_t i = 0; i < ent.GetNoVisibleVertex(); ++i)
        points.push_back(world.GetVisVertexWorldPos(i));
    // The copy is a 3D polyline with a single width. A constant width is taken from the first
    // control point if it is not zero there, otherwise from the polyline itself; a varying width
    // becomes 0.
    const double width = ent.IsWidthConstant() ? (ent.GetNoCtrlPnts() != 0 && ent.GetCtrlPnt(0).startWidth != 0.0
                                                      ? ent.GetCtrlPnt(0).startWidth
                                                      : ent.GetConstantWidth())
                                               : 0.0;
    Polyline(ent, points, IsClosed(ent.GetFlags()), width, ent.GetFlags());
}

void CEntOffset3DVisitor::visit(const qor::CEntPolyline3D& ent)
{
    std::vector<PNT_3D> points;
    for (std::uint32_t i = 0; i < ent.GetNoVisibleVertex(); ++i)
        points.push_back(ent.GetVertex(i));
    Polyline(ent, points, IsClosed(ent.GetFlags()), ent.GetWidth(), ent.GetFlags());
}

// Finds the signed plan distance from the source to the point, offsets the source by it, then
// lifts the result to the point's height. The working list serves only to find the distance; the
// offset itself starts from the world vertices.
void CEntOffset3DVisitor::Polyline(const qor::CEnt& ent, const std::vector<PNT_3D>& worldIn, bool closed, double width,
                                   std::uint32_t flags)
{
    std::vector<PNT_3D> world = worldIn;
    DropClosingVertex(world, closed);
    if (world.size() < 2)
        return;
    const krt::geom::CRefSys& ucs = m_view.ucs;
    // The working list in the UCS: vertices that repeat the last one in plan are left out.
    std::vector<PNT_3D> work;
    for (const PNT_3D& w : world) {
        const PNT_3D p = ucs.ToRefSys(w);
        // Two vertices above each other in the UCS form a segment without direction in plan, for
        // which neither a parameter nor a side could be computed.
        if (work.empty() || !modify::IsEqualXY(p, work.back()))
            work.push_back(p);
    }
    // The closing segment is added only from three distinct vertices on; with two it would just
    // run back over the first segment.
    if (closed && work.size() > 2)
        work.push_back(work.front());
    const std::size_t k = work.size();
    if (k < 2)
        return;
    const PNT_3D p = ucs.ToRefSys(m_through);
    const PNT_2D p2 = p.xy();
    double best = 1e300;
    double s = 0.0;
    bool found = false;
    double nearestVertex = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < k; ++i) {
        const krt::geom::PAR_LINE_2D seg = krt::geom::PAR_LINE_2D::create(work[i].xy(), work[i + 1].xy());
        const double t = seg.calcParam(p2);
        if (t >= -1e-12 && t <= 1.0 + 2e-12) {
            const double d = seg.dist(p2);
            if (std::abs(d) < best) {
                best = std::abs(d);
                // The sign of the distance carries the side on to OffsetPolylineLine, so
                // PAR_LINE_2D and that routine must agree on which side is positive; best holds
                // only the magnitude.
                s = d;
                found = true;
            }
        }
        nearestVertex = std::min(nearestVertex, p2.dist(work[i + 1].xy()));
    }
    if (!found) {
        // At the vertex nearest to the point, the adjoining segment whose extension passes closest to it.
        double bestScore = 1e300;
        for (std::size_t i = 0; i + 1 < k; ++i) {
            const krt::geom::PAR_LINE_2D seg = krt::geom::PAR_LINE_2D::create(work[i].xy(), work[i + 1].xy());
            const double t = seg.calcParam(p2);
            // Reached when the point is not abreast of any segment, typically outside a corner. An
            // open polyline offers only its inner corners: the first segment is not extended
            // backwards, nor the last one forwards.
            const bool considered = closed || (t > 1.0 && i + 2 < k) || (t < 0.0 && i != 0);
            if (!considered)
                continue;
            const PNT_2D vertex = t <= 0.5 ? work[i].xy() : work[i + 1].xy();
            // Exact comparison works here because nearestVertex came from the same calculation on
            // the same coordinates.
            if (p2.dist(vertex) != nearestVertex)
                continue;
            // For the corner (-10,0), (0,0), (0,-10) and the point (3,1), the first segment scores
            // 3 and the second 1, so the second sets the distance, 3. The copy's corner then lies
            // at (3,3) and its downward leg passes through the point; the first segment's
            // distance, 1, would put the corner at (1,1) and miss it.
            const double score = seg.calcPt(t).dist(vertex);
            if (score < bestScore) {
                bestScore = score;
                s = seg.dist(p2);
                found = true;
            }
        }
    }
    if (!found)
        return;
    std::vector<PNT_3D> out(world.size() + 1);
    out.resize(static_cast<std::size_t>(
        krt::geom::OffsetPolylineLine(ucs, static_cast<int>(world.size()), world.data(), closed, s, out.data())));
    if (out.size() < 2)
        return; // the parallel vanished: nothing to make
    // Raise the copy so that it passes through the point's height on its nearest segment.
    double nearest = 1e300;
    double dz = 0.0;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const PNT_3D a = ucs.ToRefSys(out[i]);
        const PNT_3D b = ucs.ToRefSys(out[i + 1]);
        const krt::geom::PAR_LINE_2D seg = krt::geom::PAR_LINE_2D::create(a.xy(), b.xy());
        const double d = std::abs(seg.dist(p2));
        if (d < nearest) {
            nearest = d;
            const double t = seg.calcParam(p2);
            // One height difference is applied to the whole copy along the UCS Z axis, so the
            // slopes between its vertices stay as they were.
            dz = p.z - krt::geom::PAR_LINE_3D::create(a, b).calcPt(t).z;
        }
    }
    // Done only after the height search, so that a closing segment present in the list is
    // considered there too.
    DropClosingVertex(out, closed);
    krt::Ref<qor::CEntPolyline3D> made =
        qor::CreateEntPolyline3D(*m_data.GetObjectFactory(), CommonOf(ent, false), flags & kCopyFlags);
    if (!made)
        return;
    std::vector<qor::CVertex3D> vertices;
    vertices.reserve(out.size());
    for (const PNT_3D& q : out)
        vertices.push_back(qor::CVertex3D::Create(q + ucs.GetZAxis() * dz));
    made->AddCtrlPnts(vertices);
    made->DoSetWidth(width);
    CopyLineWidth(*made, ent);
    m_result = made;
    m_status = OffsetStatus::Made;
}
