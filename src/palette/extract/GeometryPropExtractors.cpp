/*
 * Builds the property rows of points, lines, circles, arcs and ellipses, pairing each hand-written
 * row's id, label, type and rights with a getter and, where it can be edited, a setter. Small free
 * functions read and write the entity, constexpr tables collect them, and Rows() hands a table out
 * as a span. No derived value is stored: length, area, slope and the like are computed from the
 * entity on reading and solved back to its own data on writing, so one edit can change what
 * several rows show. The line computations in lineprop work on plain points and never touch an
 * entity; the row setters write their results back.
 */
#include "palette/extract/GeometryPropExtractors.h"

#include "dialogs/common/EntityRules.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/model/core/ModelTypes.h"

#include <cmath>
#include <numbers>

using krt::CPolyValue;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using qor::Str;

namespace {

constexpr std::uint32_t kGeometry = qor::right::GeometryRows;
// The normal rows carry both right bits, the geometry one and their own.
constexpr std::uint32_t kNormal = qor::right::GeometryRows | qor::right::NormalRows;
constexpr std::uint32_t kPick = PROPF_PICK_BUTTON;
// Stands for "no value" where a quotient is undefined: the slope of a vertical line, the ratio of
// an ellipse whose first radius is 0. It is a finite number, so std::isfinite does not single it
// out.
constexpr double kNoValue = 1.7e200;

bool Same(double a, double b)
{
    return SameValue(a, b);
}

// --- point

using P = CQUOREntPntPropExtractor;
// Getters and setters like these two are passed to the row builders as template arguments, so
// their signatures must keep this shape: the extractor by const reference when reading, by plain
// reference when writing.
PNT_3D Position(const P& x)
{
    return x.Entity().GetPnt();
}
void SetPosition(P& x, const PNT_3D& point)
{
    x.Entity().SetPnt(point);
}
constexpr auto kPointRows =
    PointRows<P, Position, SetPosition>(0x1000038, Str::PropPosX, Str::PropPosY, Str::PropPosZ, kPick, kGeometry);

// --- line

using L = CQUOREntLinePropExtractor;
PNT_3D Start(const L& x)
{
    return x.Entity().GetStartPnt();
}
PNT_3D End(const L& x)
{
    return x.Entity().GetEndPnt();
}
void SetStart(L& x, const PNT_3D& point)
{
    x.Entity().SetStartPnt(point);
}
void SetEnd(L& x, const PNT_3D& point)
{
    x.Entity().SetEndPnt(point);
}
// The difference travels in the UCS as a vector; the setter takes it back to world.
PNT_3D UcsDelta(const L& x)
{
    // Converted as a vector, not as a point, so the axes of the UCS turn the difference but its
    // origin does not shift it.
    return x.Ucs().VectorToRefSys(VECTOR_3D(End(x) - Start(x)));
}
template <int Axis>
CPolyValue DeltaComponent(const L& x)
{
    PNT_3D delta = UcsDelta(x);
    return CPolyValue(CQUORPropExtractor::Component(delta, Axis));
}
// The start stays where it is and only the end moves, in the setter for the whole difference as in
// those for its components.
void SetUcsDelta(L& x, const PNT_3D& delta)
{
    const VECTOR_3D world = x.Ucs().VectorToWorld(VECTOR_3D(delta));
    SetEnd(x, Start(x) + world);
}
// Reads all three components, replaces one and writes them back together, because one UCS axis can
// affect several world coordinates. With a difference of (3, 4, 0), setting axis 1 to 10 gives (3,
// 10, 0), and the end becomes the start plus that vector turned to world.
template <int Axis>
void SetDeltaComponent(L& x, const CPolyValue& value)
{
    PNT_3D delta = UcsDelta(x);
    CQUORPropExtractor::Component(delta, Axis) = value.GetDoubleValue();
    SetUcsDelta(x, delta);
}
// Shared by the length, angle, plan length and slope rows: the new end comes from lineprop, and
// the start is passed along unchanged because SetLine takes both points.
void SetNewEnd(L& x, const PNT_3D& end)
{
    x.Entity().SetLine(Start(x), end);
}

// Each point takes an id of its own and the next three for its components, as the difference rows
// show with 0x1000009 to 0x100000C; this is why the bases of start, end and difference are four
// apart. The array size must follow the number of rows written out: one row too many does not
// compile, while one too few leaves an empty row at the end without any error.
constexpr auto kLineRows = ConcatRows(
    PointRows<L, Start, SetStart>(0x1000001, Str::PropStartX, Str::PropStartY, Str::PropStartZ, kPick, kGeometry),
    PointRows<L, End, SetEnd>(0x1000005, Str::PropEndX, Str::PropEndY, Str::PropEndZ, kPick, kGeometry),
    std::array<TPropertyRow<L>, 8>{{
        {0x1000009, kUnlisted, PropType::Dist, 0, kGeometry,
         [](const L& x) { return CQUORPropExtractor::PointValue(UcsDelta(x)); },
         [](L& x, const CPolyValue& v) {
             // A value that holds no point leaves the line as it is.
             if (const auto delta = CQUORPropExtractor::PointOf(v))
                 SetUcsDelta(x, *delta);
         }},
        {0x100000A, Str::PropDeltaX, PropType::Dist, PROPF_COORD_X, kGeometry, DeltaComponent<0>, SetDeltaComponent<0>},
        {0x100000B, Str::PropDeltaY, PropType::Dist, PROPF_COORD_Y, kGeometry, DeltaComponent<1>, SetDeltaComponent<1>},
        {0x100000C, Str::PropDeltaZ, PropType::Dist, PROPF_COORD_Z, kGeometry, DeltaComponent<2>, SetDeltaComponent<2>},
        {0x1001002, Str::PropLength, PropType::DistPositive, 0, kGeometry,
         [](const L& x) { return CPolyValue(Start(x).dist(End(x))); },
         [](L& x, const CPolyValue& v) { SetNewEnd(x, lineprop::WithLength(Start(x), End(x), v.GetDoubleValue())); }},
        {0x1001003, Str::PropAngle, PropType::Angle, 0, kGeometry,
         [](const L& x) {
             // A vertical or zero-length line has no direction in plan, so its angle reads as 0.
             return CPolyValue(lineprop::Coincide(Start(x), End(x), true) ? 0.0 : Start(x).angle(End(x)));
         },
         [](L& x, const CPolyValue& v) { SetNewEnd(x, lineprop::WithAngle(Start(x), End(x), v.GetDoubleValue())); }},
        {0x1001008, Str::PropPlanLength, PropType::DistPositive, 0, kGeometry,
         [](const L& x) { return CPolyValue(Start(x).dist2D(End(x))); },
         [](L& x, const CPolyValue& v) {
             // WithPlanLength would return the same end for such a line; testing here as well
             // avoids writing the entity at all.
             if (!lineprop::Coincide(Start(x), End(x), true))
                 SetNewEnd(x, lineprop::WithPlanLength(Start(x), End(x), v.GetDoubleValue()));
         }},
        {0x1001009, Str::PropSlope, PropType::Dist, 0, kGeometry,
         [](const L& x) { return CPolyValue(lineprop::Slope(Start(x), End(x))); },
         [](L& x, const CPolyValue& v) {
             // The same limit as in Slope and WithSlope, so a line whose slope row shows no value
             // also takes no new slope.
             if (Start(x).dist2D(End(x)) > 1e-12)
                 SetNewEnd(x, lineprop::WithSlope(Start(x), End(x), v.GetDoubleValue()));
         }},
    }});

// --- circle

using C = CQUOREntCirclePropExtractor;
PNT_3D CircleCentre(const C& x)
{
    return x.Entity().GetEcs().ToWorld(x.Entity().GetCenter());
}
void SetCircleCentre(C& x, const PNT_3D& world)
{
    x.Entity().SetCenter(x.Entity().GetEcs().ToRefSys(world));
}
// Shared by circles and arcs. The normal rows are built without a setter.
template <class X>
VECTOR_3D Normal(const X& x)
{
    return x.Entity().GetExtrusion();
}
double Radius(const C& x)
{
    return x.Entity().GetRadius();
}
void SetRadius(C& x, double radius)
{
    x.Entity().SetRadius(radius);
}

// All four size rows rest on the one stored radius. A radius of 5 reads as diameter 10,
// circumference 31.416 and area 78.54; setting the area to 314.16 gives sqrt(314.16 / pi) = 10 as
// the new radius, and the other rows follow.
constexpr auto kCircleRows =
    ConcatRows(PointRows<C, CircleCentre, SetCircleCentre>(0x1000024, Str::PropCenterX, Str::PropCenterY,
                                                           Str::PropCenterZ, kPick, kGeometry),
               std::array<TPropertyRow<C>, 4>{{
                   {0x1000050, Str::PropRadius, PropType::DistPositive, 0, kGeometry,
                    [](const C& x) { return CPolyValue(Radius(x)); },
                    [](C& x, const CPolyValue& v) { SetRadius(x, v.GetDoubleValue()); }},
                   {0x1000051, Str::PropDiameter, PropType::DistPositive, 0, kGeometry,
                    [](const C& x) { return CPolyValue(2.0 * Radius(x)); },
                    [](C& x, const CPolyValue& v) { SetRadius(x, v.GetDoubleValue() * 0.5); }},
                   {0x1001000, Str::PropCircumference, PropType::DistPositive, 0, kGeometry,
                    [](const C& x) { return CPolyValue(2.0 * std::numbers::pi * Radius(x)); },
                    [](C& x, const CPolyValue& v) { SetRadius(x, v.GetDoubleValue() / (2.0 * std::numbers::pi)); }},
                   {0x1001001, Str::PropArea, PropType::DistPositive, 0, kGeometry,
                    [](const C& x) { return CPolyValue(std::numbers::pi * Radius(x) * Radius(x)); },
                    [](C& x, const CPolyValue& v) { SetRadius(x, std::sqrt(v.GetDoubleValue() / std::numbers::pi)); }},
               }},
               VectorRows<C, Normal<C>>(0x1001004, Str::PropNormalX, Str::PropNormalY, Str::PropNormalZ, kNormal));

// --- arc

using A = CQUOREntArcPropExtractor;
const krt::geom::CEcs ArcEcs(const A& x)
{
    return x.Entity().GetEcs();
}
PNT_3D ArcCentre(const A& x)
{
    return ArcEcs(x).ToWorld(x.Entity().GetCenter());
}
PNT_3D ArcStart(const A& x)
{
    return ArcEcs(x).ToWorld(x.Entity().GetStartPnt());
}
PNT_3D ArcEnd(const A& x)
{
    return ArcEcs(x).ToWorld(x.Entity().GetEndPnt());
}
// The centre is expected in the arc's own system, not in world. Every arc setter comes through
// here and hands over all four values, so it must first read back those it does not change.
void SetArc(A& x, const PNT_3D& centre, double radius, double start, double end)
{
    x.Entity().SetArc(centre, radius, start, end);
}
void SetArcCentre(A& x, const PNT_3D& world)
{
    const qor::CEntArc& arc = x.Entity();
    SetArc(x, ArcEcs(x).ToRefSys(world), arc.GetRadius(), arc.GetStartAngle(), arc.GetEndAngle());
}
// The swept angle e - s of the arc.
double Sweep(const A& x)
{
    // Subtracting the stored angles directly would fail for an arc that runs past zero: from
    // 3*pi/2 to pi/2 it gives -pi. The pair from getSafeAngles is subtracted instead. The result
    // is in radians, which the length and area rows rely on when they multiply it by the radius.
    const qor::CEntArc& arc = x.Entity();
    double start = 0.0;
    double end = 0.0;
    krt::geom::ARC_3D(arc.GetCenter(), arc.GetRadius(), arc.GetStartAngle(), arc.GetEndAngle())
        .getSafeAngles(start, end);
    return end - start;
}

// Start and end points are read-only; the arc is changed through its centre, radius and two
// angles, while total angle, area and length only follow from these.
constexpr auto kArcRows = ConcatRows(ReadOnlyPointRows<A, ArcStart>(0x1000020, Str::PropArcStartX, Str::PropArcStartY,
                                                                    Str::PropArcStartZ, kGeometry),
                                     PointRows<A, ArcCentre, SetArcCentre>(0x1000024, Str::PropCenterX,
                                                                           Str::PropCenterY, Str::PropCenterZ, kPick,
                                                                           kGeometry),
                                     ReadOnlyPointRows<A, ArcEnd>(0x1000028, Str::PropArcEndX, Str::PropArcEndY,
                                                                  Str::PropArcEndZ, kGeometry),
                                     std::array<TPropertyRow<A>, 6>{{
                                         {0x1000050, Str::PropRadius, PropType::DistPositive, 0, kGeometry,
                                          [](const A& x) { return CPolyValue(x.Entity().GetRadius()); },
                                          [](A& x, const CPolyValue& v) {
                                              const qor::CEntArc& arc = x.Entity();
                                              SetArc(x, arc.GetCenter(), v.GetDoubleValue(), arc.GetStartAngle(),
                                                     arc.GetEndAngle());
                                          }},
                                         {0x1000060, Str::PropStartAngle, PropType::Angle, 0, kGeometry,
                                          [](const A& x) { return CPolyValue(x.Entity().GetStartAngle()); },
                                          [](A& x, const CPolyValue& v) {
                                              const qor::CEntArc& arc = x.Entity();
                                              SetArc(x, arc.GetCenter(), arc.GetRadius(), v.GetDoubleValue(),
                                                     arc.GetEndAngle());
                                          }},
                                         {0x1000061, Str::PropEndAngle, PropType::Angle, 0, kGeometry,
                                          [](const A& x) { return CPolyValue(x.Entity().GetEndAngle()); },
                                          [](A& x, const CPolyValue& v) {
                                              const qor::CEntArc& arc = x.Entity();
                                              SetArc(x, arc.GetCenter(), arc.GetRadius(), arc.GetStartAngle(),
                                                     v.GetDoubleValue());
                                          }},
                                         {0x1000062, Str::PropTotalAngle, PropType::LenAngle, PROPF_READONLY, kGeometry,
                                          [](const A& x) { return CPolyValue(Sweep(x)); }},
                                         {0x1001001, Str::PropArea, PropType::DistPositive, PROPF_READONLY, kGeometry,
                                          [](const A& x) {
                                              // The area of the sector between the two radii, not
                                              // of the piece cut off by the chord. With radius 2
                                              // and a sweep of pi/2 it is pi/4 * 4 = 3.1416.
                                              const double r = x.Entity().GetRadius();
                                              return CPolyValue(Sweep(x) / 2.0 * r * r);
                                          }},
                                         {0x1001002, Str::PropLength, PropType::DistPositive, PROPF_READONLY, kGeometry,
                                          [](const A& x) { return CPolyValue(Sweep(x) * x.Entity().GetRadius()); }},
                                     }},
                                     VectorRows<A, Normal<A>>(0x1001004, Str::PropNormalX, Str::PropNormalY,
                                                              Str::PropNormalZ, kNormal));

// --- ellipse

using El = CQUOREntEllipsePropExtractor;
const qor::CEntEllipse::Values& Values(const El& x)
{
    return x.Entity().GetEllipse();
}
void SetValues(El& x, const qor::CEntEllipse::Values& values)
{
    x.Entity().SetEllipse(values);
}
// The ellipse in the plane of its own system. The height of the centre is lost here, so
// EllipsePoint adds it again before going to world.
krt::geom::ELLIPSE_2D Ellipse2D(const El& x)
{
    const auto& v = Values(x);
    return {v.center.xy(), v.radius1, v.radius2, v.rotation};
}
PNT_3D EllipsePoint(const El& x, double param)
{
    const krt::geom::PNT_2D point = Ellipse2D(x).CalcPnt(param);
    return x.Entity().GetEcs().ToWorld(PNT_3D(point.x, point.y, Values(x).center.z));
}
PNT_3D EllipseStart(const El& x)
{
    return EllipsePoint(x, Values(x).startParam);
}
PNT_3D EllipseEnd(const El& x)
{
    return EllipsePoint(x, Values(x).endParam);
}
PNT_3D EllipseCentre(const El& x)
{
    return x.Entity().GetEcs().ToWorld(Values(x).center);
}
void SetEllipseCentre(El& x, const PNT_3D& world)
{
    // A copy, as auto drops the reference: the entity changes only when SetValues hands the whole
    // set back, which keeps the other fields as they were.
    auto values = Values(x);
    values.center = x.Entity().GetEcs().ToRefSys(world);
    SetValues(x, values);
}
// The major axis lies along the larger radius; the minor axis across it.
VECTOR_3D AxisVector(const El& x, bool major)
{
    const auto& v = Values(x);
    // With equal radii the first one counts as the major. With radius1 = 2, radius2 = 5 and
    // rotation 0, u is pi/2, so the major axis is (0, 5, 0) and the minor axis (-2, 0, 0) before
    // the turn to world. Each vector is as long as its radius, not the full axis. Only these
    // vectors swap; the radius rows show radius1 and radius2 as stored.
    const bool secondLarger = v.radius2 > v.radius1;
    const double u = v.rotation + (secondLarger ? std::numbers::pi / 2.0 : 0.0);
    const double majorLength = secondLarger ? v.radius2 : v.radius1;
    const double minorLength = secondLarger ? v.radius1 : v.radius2;
    const VECTOR_3D local = major ? VECTOR_3D(std::cos(u) * majorLength, std::sin(u) * majorLength, 0.0)
                                  : VECTOR_3D(-std::sin(u) * minorLength, std::cos(u) * minorLength, 0.0);
    return x.Entity().GetEcs().VectorToWorld(local);
}
VECTOR_3D MajorAxis(const El& x)
{
    return AxisVector(x, true);
}
VECTOR_3D MinorAxis(const El& x)
{
    return AxisVector(x, false);
}
// The field is a template argument, so one getter and one setter serve both radii and both
// parameters.
template <double qor::CEntEllipse::Values::*Field>
CPolyValue EllipseField(const El& x)
{
    return CPolyValue(Values(x).*Field);
}
template <double qor::CEntEllipse::Values::*Field>
void SetEllipseField(El& x, const CPolyValue& value)
{
    auto values = Values(x);
    values.*Field = value.GetDoubleValue();
    SetValues(x, values);
}
// A first radius of 0 has no ratio: the row shows no value and a change of ratio or area writes nothing.
void SetSecondRadius(El& x, double radius)
{
    // Callers rule out a first radius of 0, but a tiny one can still overflow: an area of 1 over
    // pi * 1e-310 is infinite. Such a result, or NaN, must not reach the entity.
    if (!std::isfinite(radius))
        return;
    auto values = Values(x);
    values.radius2 = radius;
    SetValues(x, values);
}

using V = qor::CEntEllipse::Values;
// Ratio and area are both solved for the second radius while the first stays. With radii 4 and 2
// the ratio is 0.5 and the area 25.13; a ratio of 0.25 or an area of 12.566 each set the second
// radius to 1. The axis rows have no setter.
constexpr auto kEllipseRows = ConcatRows(
    ReadOnlyPointRows<El, EllipseStart>(0x1000020, Str::PropArcStartX, Str::PropArcStartY, Str::PropArcStartZ,
                                        kGeometry),
    PointRows<El, EllipseCentre, SetEllipseCentre>(0x1000024, Str::PropCenterX, Str::PropCenterY, Str::PropCenterZ,
                                                   kPick, kGeometry),
    ReadOnlyPointRows<El, EllipseEnd>(0x1000028, Str::PropArcEndX, Str::PropArcEndY, Str::PropArcEndZ, kGeometry),
    std::array<TPropertyRow<El>, 5>{{
        {0x1000052, Str::PropMajorRadius, PropType::DistPositive, 0, kGeometry, EllipseField<&V::radius1>,
         SetEllipseField<&V::radius1>},
        {0x1000053, Str::PropMinorRadius, PropType::DistPositive, 0, kGeometry, EllipseField<&V::radius2>,
         SetEllipseField<&V::radius2>},
        {0x1000054, Str::PropRadiusRatio, PropType::DistPositive, 0, kGeometry,
         [](const El& x) {
             const auto& v = Values(x);
             return CPolyValue(v.radius1 != 0.0 ? v.radius2 / v.radius1 : kNoValue);
         },
         [](El& x, const CPolyValue& v) {
             if (Values(x).radius1 != 0.0)
                 SetSecondRadius(x, Values(x).radius1 * v.GetDoubleValue());
         }},
        {0x1000060, Str::PropStartAngle, PropType::Angle, 0, kGeometry, EllipseField<&V::startParam>,
         SetEllipseField<&V::startParam>},
        {0x1000061, Str::PropEndAngle, PropType::Angle, 0, kGeometry, EllipseField<&V::endParam>,
         SetEllipseField<&V::endParam>},
    }},
    VectorRows<El, MajorAxis>(0x1000070, Str::PropMajorAxisX, Str::PropMajorAxisY, Str::PropMajorAxisZ, kGeometry),
    VectorRows<El, MinorAxis>(0x1000074, Str::PropMinorAxisX, Str::PropMinorAxisY, Str::PropMinorAxisZ, kGeometry),
    std::array<TPropertyRow<El>, 1>{{
        {0x1001001, Str::PropArea, PropType::DistPositive, 0, kGeometry,
         [](const El& x) { return CPolyValue(std::numbers::pi * Values(x).radius1 * Values(x).radius2); },
         [](El& x, const CPolyValue& v) {
             if (Values(x).radius1 != 0.0)
                 SetSecondRadius(x, v.GetDoubleValue() / (std::numbers::pi * Values(x).radius1));
         }},
    }});

} // namespace

namespace lineprop {

// The plan test ignores Z, so the ends of a vertical line coincide in plan but not in space.
// Callers use it before dividing by a distance or asking for a direction.
bool Coincide(const PNT_3D& a, const PNT_3D& b, bool plan)
{
    return Same(a.x, b.x) && Same(a.y, b.y) && (plan || Same(a.z, b.z));
}

PNT_3D WithLength(const PNT_3D& start, const PNT_3D& end, double length)
{
    // Without a direction there is nothing to stretch, and the division below would be by zero.
    // Setting a length of 0 puts the end on the start, and from then on this branch keeps it
    // there.
    if (Coincide(start, end, false))
        return end;
    const double current = start.dist(end);
    // From (0, 0, 0) to (3, 4, 0) the current length is 5; a new length of 10 doubles the
    // difference and gives (6, 8, 0).
    return start + (end - start) * (length / current);
}

PNT_3D WithAngle(const PNT_3D& start, const PNT_3D& end, double angle)
{
    if (Coincide(start, end, true))
        return end;
    const double plan = start.dist2D(end);
    // Keeps the plan length and gives the end the Z of the start, so the result is level: (0, 0,
    // 0) to (3, 4, 7) at angle 0 becomes (5, 0, 0). The angle is in radians from world X.
    return {start.x + plan * std::cos(angle), start.y + plan * std::sin(angle), start.z};
}

PNT_3D WithPlanLength(const PNT_3D& start, const PNT_3D& end, double length)
{
    if (Coincide(start, end, true))
        return end;
    // Scales the length in space by the ratio of the plan lengths, which keeps direction and
    // slope. From (0, 0, 0) to (3, 4, 5) the plan length is 5; setting 10 doubles everything to
    // (6, 8, 10).
    return WithLength(start, end, start.dist(end) * length / start.dist2D(end));
}

PNT_3D WithSlope(const PNT_3D& start, const PNT_3D& end, double percent)
{
    const double plan = start.dist2D(end);
    if (plan <= 1e-12)
        return end;
    // Only Z changes, so plan length and angle stay. From (0, 0, 0) to (3, 4, 0), 50 percent of
    // the plan length 5 gives a Z of 2.5, which Slope reads back as 50.
    return {end.x, end.y, start.z + percent / 100.0 * plan};
}

double Slope(const PNT_3D& start, const PNT_3D& end)
{
    const double plan = start.dist2D(end);
    // Negative when the line falls from start to end: (0, 0, 0) to (3, 4, -5) gives -100.
    return plan <= 1e-12 ? kNoValue : (end.z - start.z) * 100.0 / plan;
}

} // namespace lineprop

// The one-letter alias from above names the extractor class, so this defines its static member.
// The span refers to a table at namespace scope and stays valid for the whole run; the same holds
// for the four below.
std::span<const TPropertyRow<P>> P::Rows()
{
    return kPointRows;
}
std::span<const TPropertyRow<L>> L::Rows()
{
    return kLineRows;
}
std::span<const TPropertyRow<C>> C::Rows()
{
    return kCircleRows;
}
std::span<const TPropertyRow<A>> A::Rows()
{
    return kArcRows;
}
std::span<const TPropertyRow<El>> El::Rows()
{
    return kEllipseRows;
}
