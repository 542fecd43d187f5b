/*
 * Measures how near an entity, as the view shows it, lies to the pick point. A visit starts from a
 * miss, breaks its entity into points, segments, sampled curves or areas, takes them to view
 * coordinates through the top of the view stack, and leaves a distance in m_distance and the part
 * hit in m_code. Entity systems and block cells are pushed for the time their geometry is tested
 * and must be popped again. A block reference sends its parts through this same visitor and
 * reports the hits to the strategy as it goes.
 */
#include "view/picker/C3DEntPicker.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/Polygon.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "select/pick/IEntPickerStrategy.h"
#include "select/pick/PickerView.h"
#include "view/projector/C3DProjector.h"
#include "view/projector/IProjector.h"

#include <cmath>

using krt::geom::kPi;
using krt::geom::kTwoPi;
using krt::geom::LINE_2D;
using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

// Chords in a sampled curve. InCurveWindow and the visits that divide a sweep rely on it, and the
// circle's fixed step of kPi / 32 makes a whole turn over just this many, so it has to change
// along with it.
constexpr std::uint32_t kSegments = 64;

// The lines may meet beyond the segments, so both parameters must lie in 0 to 1, ends included: a
// meeting at t1 = 1.5 is past the end of a and does not count.
bool SegmentsCross(const LINE_2D& a, const LINE_2D& b)
{
    double t1 = 0, t2 = 0;
    return a.intersect(b, t1, t2) == krt::geom::kLinesCross && t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1;
}

// Pushes an entity's own system for the scope when its extrusion is not the world Z axis.
template <class Picker>
class CEcsScope
{
public:
    // The decision is kept in m_pushed so that the destructor pops exactly when the constructor
    // pushed. An extrusion of (0, 0, 1) pushes nothing, while (0, 0, -1) pushes the mirrored
    // system.
    CEcsScope(Picker& picker, const qor::CEnt& ent, void (Picker::*push)(const Matrix44&), void (Picker::*pop)())
        : m_picker(picker), m_pop(pop), m_pushed(ent.HasExtrusion() && ent.GetExtrusion().z < 1.0)
    {
        if (m_pushed)
            (picker.*push)(ent.GetEcs().GetToWorldMatrix());
    }
    ~CEcsScope()
    {
        if (m_pushed)
            (m_picker.*m_pop)();
    }
    CEcsScope(const CEcsScope&) = delete;
    CEcsScope& operator=(const CEcsScope&) = delete;

private:
    Picker& m_picker;
    void (Picker::*m_pop)();
    bool m_pushed;
};

} // namespace

C3DEntPicker::C3DEntPicker(const CQUORView* view, IEntPickerStrategy* strategy, qor::enumSelectLayersLockedStatus mode,
                           const krt::geom::CProjSys& proj)
    : IEntPicker(view, strategy, mode), m_proj(proj)
{
    // The bottom entries serve geometry given in world coordinates: the projection's matrix to the
    // view, and the identity to the world. Pop leaves them in place.
    m_viewStack.push_back(proj.GetToRefSysMatrix());
    m_modelStack.push_back(Matrix44::Identity());
}

// The new matrix stands on the left, so it is applied first: a point goes from its own system to
// the parent's and from there on to the view or the world. The two stacks must stay the same
// height, because hits are tested with one and reported with the other.
void C3DEntPicker::Push(const Matrix44& toParent)
{
    m_viewStack.push_back(toParent * ToView());
    m_modelStack.push_back(toParent * ToWorld());
}

void C3DEntPicker::Pop()
{
    if (m_viewStack.size() > 1) {
        m_viewStack.pop_back();
        m_modelStack.pop_back();
    }
}

void C3DEntPicker::Candidate(double distance, std::uint32_t index)
{
    // Strictly nearer, so of two equal distances the first one tested keeps its index, and a kMiss
    // result changes nothing after SetMiss. The order in which callers test edges therefore
    // decides the index at a shared corner.
    if (distance < m_distance) {
        m_distance = distance;
        m_code = index;
    }
}

double C3DEntPicker::HitTestPoint(const PNT_3D& point) const
{
    const PNT_3D v = ToView().Transform(point);
    PNT_2D seen = v.xy();
    if (m_proj.IsPerspective()) {
        // Tested before the divide: a point in front of the front plane is a miss, whatever its x
        // and y.
        if (v.z < m_proj.GetFrontPlane())
            return kMiss;
        // Depth scales a point towards the axis, and the plane z = 0 keeps its size. With d = 100,
        // a point at x = 10 is seen at 10 * 100 / 100 = 10 for z = 0 and at 10 * 100 / 200 = 5 for
        // z = 100.
        const double d = m_proj.GetTargetDistance();
        seen = {v.x * d / (v.z + d), v.y * d / (v.z + d)};
    }
    return m_aperture.inside(seen) ? m_pickPoint.dist(seen) : kMiss;
}

// Returns false, with out left unset, when nothing of the segment remains behind the front plane;
// a caller has to skip the segment then. A parallel view does not clip and always succeeds.
bool C3DEntPicker::ProjectSegmentToView(const PNT_3D& a, const PNT_3D& b, LINE_2D& out) const
{
    if (!m_proj.IsPerspective()) {
        out = {ToView().Transform(a).xy(), ToView().Transform(b).xy()};
        return true;
    }
    // The view stack maps the entity to view coordinates; the clip wants a map from the points given.
    krt::geom::LINE_3D clipped;
    if (!ClipSegmentToFrontPlane(ToView(), a, b, m_proj.GetFrontPlane(), clipped))
        return false;
    const double d = m_proj.GetTargetDistance();
    const auto divide = [d](const PNT_3D& v) { return PNT_2D(v.x * d / (v.z + d), v.y * d / (v.z + d)); };
    out = {divide(clipped.p1), divide(clipped.p2)};
    return true;
}

double C3DEntPicker::HitTestSegment2D(const LINE_2D& segment) const
{
    // A cheap rejection first: most of the work below is needed just for segments closer than the
    // outer radius. The negated comparison also turns a NaN distance into a miss.
    const double d = std::abs(segment.dist(m_pickPoint));
    if (!(d < m_outerRadius))
        return kMiss;
    if (m_aperture.inside(segment.p1) || m_aperture.inside(segment.p2))
        return d;
    // A long segment can run right through the aperture with both ends outside it; it then crosses
    // one of the four sides.
    for (const LINE_2D* edge : {&m_top, &m_bottom, &m_left, &m_right})
        if (SegmentsCross(segment, *edge))
            return d;
    return kMiss;
}

double C3DEntPicker::HitTestSegment(const PNT_3D& a, const PNT_3D& b) const
{
    LINE_2D seen;
    return ProjectSegmentToView(a, b, seen) ? HitTestSegment2D(seen) : kMiss;
}

void C3DEntPicker::TestWalledSegment(const PNT_3D& a, const PNT_3D& b, const VECTOR_3D& wall, bool walls,
                                     std::uint32_t index)
{
    // Tests the base, the top and the upright at b, but not the one at a. Along a chain that
    // upright was tested with the segment before, and the caller tests the very first one itself.
    Candidate(HitTestSegment(a, b), index);
    if (walls) {
        Candidate(HitTestSegment(a + wall, b + wall), index);
        Candidate(HitTestSegment(b, b + wall), index);
    }
}

// Walks 64 chords over 65 points. Each angle is computed from the start rather than added up, so
// rounding does not build along the curve. The wall stands along Z of the system on top of the
// stack, so the entity's own system must already be pushed.
template <class CurvePoint>
void C3DEntPicker::SampleCurve(CurvePoint point, double start, double step, double thickness, std::uint32_t index)
{
    const VECTOR_3D wall(0, 0, thickness);
    PNT_3D previous = point(start);
    if (thickness != 0)
        Candidate(HitTestSegment(previous, previous + wall), index);
    for (std::uint32_t i = 1; i <= kSegments; ++i) {
        const PNT_3D next = point(start + step * i);
        TestWalledSegment(previous, next, wall, thickness != 0, index);
        previous = next;
    }
}

namespace {

// The window of a curve's nearest angle: one step beyond the 64 of the sampled curve, either way round.
bool InCurveWindow(double& angle, double start, double step)
{
    // Angles are compared unrolled from the start, and the caller gets the unrolled value back.
    // With start 350 degrees and a step of 1, an angle of 10 becomes 370 and lies within 350 + 65
    // = 415, but 340 becomes 700 and is refused. A negative step unrolls downwards: from 10, an
    // angle of 350 becomes -10, within 10 - 65 = -55.
    start = krt::geom::NormalizeAngle(start);
    angle = krt::geom::NormalizeAngle(angle);
    if (step >= 0) {
        if (angle < start)
            angle += kTwoPi;
        return angle <= start + (kSegments + 1) * step;
    }
    if (angle > start)
        angle -= kTwoPi;
    return angle >= start + (kSegments + 1) * step;
}

} // namespace

void C3DEntPicker::HitTestArc(const PNT_3D& centre, double radius, double start, double step, double thickness)
{
    const auto at = [&](double a) {
        return PNT_3D(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
    };
    // In a parallel view one point, the curve's nearest to the pick point, tells; without a hit there (the
    // nearest angle just off the sweep, a window crossing the curve) or with walls the chords decide.
    if (!m_proj.IsPerspective() && thickness == 0 && m_projector) {
        double angle = 0;
        // The curve is handed over in its own coordinates together with the model matrix, so the
        // angle that comes back can be put straight into the point function above.
        if (m_projector->GetParam(ToWorld(), krt::geom::CIRCLE_3D(centre, radius), m_pickPoint, angle) &&
            InCurveWindow(angle, start, step)) {
            const double d = HitTestPoint(at(angle));
            if (d < kMiss) {
                // Passing m_code back as the index leaves it as the visit set it.
                Candidate(d, m_code);
                return;
            }
        }
    }
    SampleCurve(at, start, step, thickness, m_code);
}

void C3DEntPicker::HitTestEllipseArc(const krt::geom::ELLIPSE_3D& ellipse, double start, double step, double thickness)
{
    // The parameter runs along the ellipse's own equation, so sampling at equal steps and the
    // nearest parameter share one measure.
    const auto at = [&](double t) { return ellipse.CalcPnt(t); };
    if (!m_proj.IsPerspective() && thickness == 0 && m_projector) {
        double param = 0;
        if (m_projector->GetParam(ToWorld(), ellipse, m_pickPoint, param) && InCurveWindow(param, start, step)) {
            const double d = HitTestPoint(at(param));
            if (d < kMiss) {
                Candidate(d, m_code);
                return;
            }
        }
    }
    SampleCurve(at, start, step, thickness, m_code);
}

bool C3DEntPicker::IsPickInside(const std::vector<PNT_3D>& corners) const
{
    // The outline as the view shows it: edges clipped at the front plane and divided like the edges themselves.
    std::vector<PNT_2D> outline;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        LINE_2D seen;
        if (!ProjectSegmentToView(corners[i], corners[(i + 1) % corners.size()], seen))
            continue;
        // Neighbouring edges share a corner, so a point equal to the last one is dropped. An
        // unclipped square gives corners 0, 1, 2, 3 and 0 again. Where clipping removes a corner,
        // the two cut ends follow each other and close the gap with a straight line.
        for (const PNT_2D& p : {seen.p1, seen.p2})
            if (outline.empty() || !(outline.back() == p))
                outline.push_back(p);
    }
    return outline.size() >= 3 &&
           krt::geom::IsPntInsidePolygon(outline.data(), static_cast<int>(outline.size()), m_pickPoint);
}

bool C3DEntPicker::IsPickInsideBox(const krt::geom::RECT_3D& box) const
{
    if (!box.validRegion())
        return false;
    PNT_3D corners[8];
    box.corners(corners);
    // The test is against the upright rectangle round the projected corners, which can be larger
    // than the box's outline. Corners in front of the front plane are left out rather than
    // clipped, and with all eight out the region stays invalid and the result is false.
    krt::geom::RECT_2D region;
    for (const PNT_3D& corner : corners) {
        const PNT_3D v = ToView().Transform(corner);
        if (!m_proj.IsPerspective()) {
            region.updateRegion(v.xy());
        } else if (!(v.z < m_proj.GetFrontPlane())) {
            const double d = m_proj.GetTargetDistance();
            region.updateRegion(PNT_2D(v.x * d / (v.z + d), v.y * d / (v.z + d)));
        }
    }
    return region.validRegion() && region.inside(m_pickPoint);
}

void C3DEntPicker::TestEdges(const std::vector<PNT_3D>& corners, const VECTOR_3D& wall, bool walls, bool closedFromLast)
{
    const std::size_t n = corners.size();
    if (n < 2)
        return;
    if (closedFromLast) {
        // The closing edge first (its index that of its first corner), then each in order.
        for (std::size_t i = 0; i < n; ++i) {
            // With four corners the edges come in the order 3-0, 0-1, 1-2, 2-3 with indices 3, 0,
            // 1, 2. As ties keep the first, a pick exactly on corner 0 gives 3 and one on corner 1
            // gives 0.
            const std::size_t from = (i + n - 1) % n;
            TestWalledSegment(corners[from], corners[i], wall, walls, static_cast<std::uint32_t>(from));
        }
        return;
    }
    // An open chain has no segment ending at its first corner, so the upright there is tested on
    // its own.
    if (walls)
        Candidate(HitTestSegment(corners[0], corners[0] + wall), 0);
    for (std::size_t i = 1; i < n; ++i)
        TestWalledSegment(corners[i - 1], corners[i], wall, walls, static_cast<std::uint32_t>(i - 1));
}

// --- simple kinds

void C3DEntPicker::visit(const qor::CEntPnt& ent)
{
    SetMiss();
    m_code = kNoCode;
    // A thickness turns the point into a segment along the extrusion. The offset is added in the
    // current system, so no entity system is pushed here, nor for a line.
    const double t = ent.GetThickness();
    if (t == 0)
        Candidate(HitTestPoint(ent.GetPnt()), m_code);
    else
        Candidate(HitTestSegment(ent.GetPnt(), ent.GetPnt() + ent.GetExtrusion() * t), m_code);
}

void C3DEntPicker::visit(const qor::CEntLine& ent)
{
    SetMiss();
    m_code = kNoCode;
    const double t = ent.GetThickness();
    const VECTOR_3D wall = ent.GetExtrusion() * t;
    Candidate(HitTestSegment(ent.GetStartPnt(), ent.GetEndPnt()), m_code);
    if (t != 0) {
        Candidate(HitTestSegment(ent.GetStartPnt() + wall, ent.GetEndPnt() + wall), m_code);
        Candidate(HitTestSegment(ent.GetStartPnt(), ent.GetStartPnt() + wall), m_code);
        Candidate(HitTestSegment(ent.GetEndPnt(), ent.GetEndPnt() + wall), m_code);
    }
}

void C3DEntPicker::visit(const qor::CEntCircle& ent)
{
    SetMiss();
    m_code = kNoCode;
    const CEcsScope<C3DEntPicker> ecs(*this, ent, &C3DEntPicker::Push, &C3DEntPicker::Pop);
    // 64 steps of kPi / 32 make the whole turn, and with start 0 InCurveWindow lets every angle
    // through.
    HitTestArc(ent.GetCenter(), ent.GetRadius(), 0, kPi / 32, ent.GetThickness());
}

void C3DEntPicker::visit(const qor::CEntArc& ent)
{
    SetMiss();
    m_code = kNoCode;
    const CEcsScope<C3DEntPicker> ecs(*this, ent, &C3DEntPicker::Push, &C3DEntPicker::Pop);
    // The arc as it is drawn: a whole turn within a rounding is the circle, equal angles a point.
    const krt::geom::CAngleParamModel range(ent.GetStartAngle(), ent.GetEndAngle());
    HitTestArc(ent.GetCenter(), ent.GetRadius(), range.GetStart(), range.GetSweep() / kSegments, ent.GetThickness());
}

void C3DEntPicker::visit(const qor::CEntEllipse& ent)
{
    SetMiss();
    m_code = kNoCode;
    const CEcsScope<C3DEntPicker> ecs(*this, ent, &C3DEntPicker::Push, &C3DEntPicker::Pop);
    const qor::CEntEllipse::Values& v = ent.GetEllipse();
    const krt::geom::CAngleParamModel range = ent.GetParamRange();
    HitTestEllipseArc({v.center, v.radius1, v.radius2, v.rotation}, range.GetStart(), range.GetSweep() / kSegments,
                      ent.GetThickness());
}

void C3DEntPicker::visit(const qor::CEntPolyline2D& ent)
{
    SetMiss();
    m_code = kNoCode;
    const std::uint32_t n = ent.GetNoVisibleVertex();
    if (n < 2)
        return;
    const CEcsScope<C3DEntPicker> ecs(*this, ent, &C3DEntPicker::Push, &C3DEntPicker::Pop);
    // With a thickness the walls stand along Z of the polyline's own system; its arcs are followed with walls
    // too, as they are drawn, so that a thick arc is picked where it shows and not along its chord.
    const double t = ent.GetThickness();
    const VECTOR_3D wall(0, 0, t);
    // The upright at the first vertex; those at the later vertices are tested at the end of the
    // segment that leads to them.
    if (t != 0)
        Candidate(HitTestSegment(ent.GetVertex3DPos(0), ent.GetVertex3DPos(0) + wall), 0);
    for (std::uint32_t i = 1; i < n; ++i) {
        const qor::CVertex2D& from = ent.GetVisVertex(i - 1);
        qor::TPolyArcTrait arc;
        // A bulge this close to zero is a straight segment, and so is one from which no arc can be
        // made.
        if (std::abs(from.bulge) <= 1e-12 ||
            !qor::GetArcTraitOfPoly(from.pos, ent.GetVisVertex(i).pos, from.bulge, arc)) {
            TestWalledSegment(ent.GetVertex3DPos(i - 1), ent.GetVertex3DPos(i), wall, t != 0, i - 1);
            continue;
        }
        // Along the arc from the segment's first vertex; an end angle below the start goes one turn on, so an
        // arc across angle 0 is never sampled along the rest of its circle.
        double s = arc.startAngle;
        double e = arc.endAngle;
        if (e < s)
            e += kTwoPi;
        // The sign of the bulge tells which way the segment runs along its arc. For an arc from
        // 350 to 10 degrees, e becomes 370: a positive bulge is sampled from 350 up to 370, a
        // negative one from 370 down to 350, in steps of 20 / 64 degrees either way.
        const double fromAngle = from.bulge > 0 ? s : e;
        const double toAngle = from.bulge > 0 ? e : s;
        const double z = ent.GetElevation();
        const auto at = [&](double a) {
            return PNT_3D(arc.center.x + arc.radius * std::cos(a), arc.center.y + arc.radius * std::sin(a), z);
        };
        SampleCurve(at, fromAngle, (toAngle - fromAngle) / kSegments, t, i - 1);
    }
}

void C3DEntPicker::visit(const qor::CEntPolyline3D& ent)
{
    SetMiss();
    m_code = kNoCode;
    const std::uint32_t n = ent.GetNoVisibleVertex();
    if (n < 2)
        return;
    std::vector<PNT_3D> vertices;
    for (std::uint32_t i = 0; i < n; ++i)
        vertices.push_back(ent.GetVertexPos(i));
    const double t = ent.GetThickness();
    TestEdges(vertices, ent.GetExtrusion() * t, t != 0, false);
}

void C3DEntPicker::visit(const qor::CEntPolygon& ent)
{
    SetMiss();
    m_code = kNoCode;
    if (ent.GetNoCtrlPntsDistinct() < 2)
        return;
    const std::vector<PNT_3D>& corners = ent.GetCtrlPnts();
    const double t = ent.GetThickness();
    TestEdges(corners, ent.GetExtrusion() * t, t != 0, true);
    // The area is tried after the edges have missed, because its distance of 0 would beat an
    // edge's and lose the edge index.
    if (m_distance == kMiss && IsPickInside(corners))
        Candidate(0, kNoCode);
}

void C3DEntPicker::visit(const qor::CEntSolid& ent)
{
    SetMiss();
    m_code = kNoCode;
    const CEcsScope<C3DEntPicker> ecs(*this, ent, &C3DEntPicker::Push, &C3DEntPicker::Pop);
    std::vector<PNT_3D> corners;
    for (std::uint32_t i = 0; i < (ent.IsTriangular() ? 3u : 4u); ++i)
        corners.push_back(ent.GetVertexPos(i));
    const double t = ent.GetThickness();
    if (ent.IsTriangular())
        corners.push_back(ent.GetVertexPos(3));
    // Edges 3-0, 0-1, 1-2 and 2-3, each with walls at its first corner; a triangle's 2-3 has no length.
    const VECTOR_3D wall(0, 0, t);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t from = (i + 3) % 4;
        Candidate(HitTestSegment(corners[from], corners[i]), from);
        if (t != 0) {
            Candidate(HitTestSegment(corners[from] + wall, corners[i] + wall), from);
            Candidate(HitTestSegment(corners[from], corners[from] + wall), from);
        }
    }
    // A solid is drawn filled (and so is a hatch of solid fill, made of solids): like a polygon, it is picked
    // anywhere on its area, its base or its top.
    if (m_distance != kMiss)
        return;
    // The repeated corner served the edge loop; the area test takes the three real corners.
    if (ent.IsTriangular())
        corners.pop_back();
    std::vector<PNT_3D> top;
    if (t != 0)
        for (const PNT_3D& corner : corners)
            top.push_back(corner + wall);
    if (IsPickInside(corners) || (!top.empty() && IsPickInside(top)))
        Candidate(0, kNoCode);
}

void C3DEntPicker::visit(const qor::CEnt3DFace& ent)
{
    SetMiss();
    m_code = kNoCode;
    // Invisible-edge flags: 8 hides 3-0, 1 hides 0-1, 2 hides 1-2, 4 hides 2-3.
    constexpr std::uint32_t kHidden[4] = {1, 2, 4, 8};
    const std::uint32_t flags = ent.GetFlags() & 0xF;
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t from = (i + 3) % 4;
        // The flag belongs to the edge's first corner. With flags 5 = 1 + 4, edges 0-1 and 2-3 are
        // skipped, leaving 3-0 with code 3 and 1-2 with code 1. The inside of a face is not
        // tested.
        if (!(flags & kHidden[from]))
            Candidate(HitTestSegment(ent.GetVertexPos(from), ent.GetVertexPos(i)), from);
    }
}

void C3DEntPicker::visit(const qor::CEntImage& ent)
{
    SetMiss();
    m_code = kNoCode;
    PNT_3D corners[4];
    qor::GetImageWorldBdry(ent, corners);
    const std::vector<PNT_3D> outline(corners, corners + 4);
    // A picture has no thickness, so the wall vector is empty and unused; the code of a border hit
    // is the first corner of the side.
    TestEdges(outline, {}, false, true);
    if (m_distance == kMiss && IsPickInside(outline))
        Candidate(0, kNoCode);
}

void C3DEntPicker::visit(const qor::CEntPntCld& ent)
{
    SetMiss();
    m_code = kNoCode;
    // The points themselves are not tested: a pick anywhere in the rectangle round the projected
    // box counts as a hit at distance 0.
    if (m_view && ent.GetPntCld() && IsPickInsideBox(ent.GetPntCld()->GetBdry()))
        Candidate(0, kNoCode);
}

void C3DEntPicker::visit(const qor::CEntTris& ent)
{
    SetMiss();
    m_code = kNoCode;
    const qor::CTris& tris = ent.GetTris();
    if (!m_view || tris.GetNoTriangles() == 0)
        return;
    // The box is gathered from all vertices at each visit, so the cost grows with the mesh; the
    // triangles are not tested one by one.
    krt::geom::RECT_3D box;
    for (std::uint32_t i = 0; i < tris.GetNoVertices(); ++i)
        box.updateRegion(tris.GetVertex(i));
    if (IsPickInsideBox(box))
        Candidate(0, kNoCode);
}

void C3DEntPicker::visit(const qor::CEntText& ent)
{
    VisitText(ent);
}

// --- texts

void C3DEntPicker::VisitText(const qor::CEnt& ent)
{
    SetMiss();
    const CEcsScope<C3DEntPicker> ecs(*this, ent, &C3DEntPicker::Push, &C3DEntPicker::Pop);
    TestText(ent);
}

void C3DEntPicker::TestText(const qor::CEnt& ent)
{
    // The cast is unchecked: callers must pass an entity derived from CEntTextBase.
    const qor::TEXT_3D& text = static_cast<const qor::CEntTextBase&>(ent).GetText();
    double x[4], y[4];
    text.GetExtremes(x, y);
    const double z = text.GetBasePoint().z;
    const PNT_3D corners[4] = {{x[0], y[0], z}, {x[1], y[1], z}, {x[2], y[2], z}, {x[3], y[3], z}};
    std::vector<PNT_2D> outline;
    PNT_2D centre;
    if (m_proj.IsPerspective()) {
        for (int i = 0; i < 4; ++i) {
            LINE_2D seen;
            if (!ProjectSegmentToView(corners[i], corners[(i + 1) % 4], seen))
                continue;
            for (const PNT_2D& p : {seen.p1, seen.p2})
                if (outline.empty() || !(outline.back() == p))
                    outline.push_back(p);
        }
        // The last edge ends where the first began; the repeated point would count twice in the
        // centre and add an edge without length.
        if (outline.size() > 1 && outline.back() == outline.front())
            outline.pop_back();
        for (const PNT_2D& p : outline)
            centre = centre + p;
        if (!outline.empty())
            centre = centre / static_cast<double>(outline.size());
    } else {
        for (const PNT_3D& c : corners)
            outline.push_back(ToView().Transform(c).xy());
        // Corners 0 and 2 are opposite, so their midpoint is the centre of the box, also when it
        // is rotated or slanted.
        centre = {(outline[0].x + outline[2].x) / 2, (outline[0].y + outline[2].y) / 2};
    }
    // A box without extent, as a text with nothing to show gives, is tested as a single point.
    if (corners[0] == corners[2]) {
        if (!outline.empty() && m_aperture.inside(outline.front()))
            Candidate(m_pickPoint.dist(outline.front()), m_code);
        return;
    }
    if (outline.size() < 2)
        return;
    int left = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const LINE_2D edge(outline[(i + outline.size() - 1) % outline.size()], outline[i]);
        if (HitTestSegment2D(edge) < kMiss) {
            // The distance reported is the one to the centre, not to the edge hit, so among
            // overlapping texts the one whose centre is nearest wins. It can be larger than the
            // aperture.
            Candidate(m_pickPoint.dist(centre), m_code);
            return;
        }
        left += edge.ptLeftSide(m_pickPoint) ? 1 : 0;
    }
    // For a convex outline the pick point is inside when it lies on the same side of all edges.
    // Both counts are accepted because a mirrored view reverses the turn: of four edges, 0 or 4 on
    // the left is inside, while a point just beyond one edge gives 1 or 3.
    if (left == 0 || left == static_cast<int>(outline.size()))
        Candidate(m_pickPoint.dist(centre), m_code);
}

// --- block references

bool C3DEntPicker::PassesDrawingFilter(const qor::CEnt& ent) const
{
    const qor::CDrawing* drawing = ent.GetDrawing();
    // The masked flags must equal 1, not merely contain it: if the mask also holds bit 4, a
    // drawing with both bits set gives 5 and is refused. An entity without a drawing passes.
    return !drawing || (drawing->GetFlags() & m_lockTest.drawingMask) == 1;
}

void C3DEntPicker::VisitComplexEnt(const qor::CEnt& ent)
{
    SetMiss();
    const qor::IBlockQuery* query = ent.GetBlockQuery();
    const qor::CBlock* block = query ? query->GetBlock() : nullptr;
    if (!block || !m_strategy || !PassesDrawingFilter(ent))
        return;
    // Holds the distance of the latest hit, not the nearest; choosing among the hits is left to
    // the strategy, which is told of each one. It stays kMiss when nothing was hit.
    double lastReported = kMiss;
    const double pixelSize = PixelSizeOf(m_view);
    const auto onLayer0 = [](const qor::CLayer* layer) { return layer != nullptr && layer->IsLayer0(); };
    // Parts on layer 0 take the layer of the insert that holds them; one itself on layer 0 passes on the layer
    // of the insert that holds it, out to the first that has a layer of its own.
    const qor::CLayer* insertLayer = ent.GetLayer();
    // Goes from the innermost insert outwards. A part on layer 0, in an insert on layer 0, in an
    // insert on layer A is judged by the flags of A.
    for (std::uint32_t i = m_inserts.GetNoInsert(); onLayer0(insertLayer) && i-- > 0;)
        insertLayer = m_inserts.GetInsert(i)->GetLayer();
    const auto layerPasses = [&](const qor::CEnt& part) {
        const qor::CLayer* layer = onLayer0(part.GetLayer()) && insertLayer ? insertLayer : part.GetLayer();
        return layer && (layer->GetFlags() & m_lockTest.layerMask) == m_lockTest.layerWanted;
    };
    const auto report = [&](const qor::CEnt& part, std::uint32_t code) {
        // A part that is itself a block reference is not reported, since its own parts already
        // were, with the longer insert stack. Its distance is still kept, so the references around
        // it also end as hit.
        if (m_distance < kMiss && !part.GetBlockQuery()) {
            m_strategy->OnEntHit(m_inserts, ToWorld(), &part, code, m_distance);
            lastReported = m_distance;
        } else if (m_distance < kMiss) {
            lastReported = m_distance; // a nested reference whose parts were reported
        }
    };
    // Other entities with a block query have no attributes to walk, and the cast would be wrong
    // for them.
    const auto* insert = ent.GetType() == qor::EntType::Insert || ent.GetType() == qor::EntType::FixedInsert
                             ? static_cast<const qor::CEntBlockInsert*>(&ent)
                             : nullptr;
    for (std::uint32_t cell = 0; cell < query->GetNoCells(); ++cell) {
        const Matrix44 cellMatrix = query->GetCellMatrix(cell, pixelSize);
        qor::CEntInsertStack inside(m_inserts, const_cast<qor::CEnt*>(&ent), cellMatrix);
        // The same matrix goes to the insert stack and to the matrix stacks, so what the strategy
        // is told agrees with where the part was tested. In an array of 3 by 2 cells each part is
        // tested six times and can be reported for several cells.
        Push(cellMatrix);
        for (const qor::CEnt* part = block->GetEntTable().GetFirst(); part; part = qor::CEntTable::GetNext(part)) {
            if (part->GetType() == qor::EntType::Attdef || !PassesDrawingFilter(*part) || !layerPasses(*part) ||
                !m_strategy->AcceptEnt(m_inserts, part))
                continue;
            // Each part starts from a miss, so that the hit of an earlier part is not reported
            // again for this one.
            SetMiss();
            // A nested reference comes back into this method here, with its own cells pushed on
            // top of this one.
            part->Accept(*this);
            report(*part, m_code);
        }
        Pop();
    }
    // The attributes stand as they are drawn: once under the insert's placement, not per cell.
    if (insert && insert->GetNoAttribs() > 0) {
        const Matrix44 placement = query->GetPlacement(pixelSize);
        qor::CEntInsertStack inside(m_inserts, const_cast<qor::CEnt*>(&ent), placement);
        Push(placement);
        for (std::uint32_t i = 0; i < insert->GetNoAttribs(); ++i) {
            const qor::CEntAttrib* attrib = insert->GetAttrib(i);
            if (!attrib || attrib->IsInvisible() || !PassesDrawingFilter(*attrib) || !layerPasses(*attrib) ||
                !m_strategy->AcceptEnt(m_inserts, attrib))
                continue;
            SetMiss();
            attrib->Accept(*this);
            report(*attrib, 0);
        }
        Pop();
    }
    // The parts have overwritten m_distance, and a miss by the last of them would hide earlier
    // hits; the value put back tells the caller whether anything was reported.
    m_distance = lastReported;
}
