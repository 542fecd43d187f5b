/*
 * Property rows for entities edited vertex by vertex: 2D and 3D polylines, 3D faces, solids and
 * polygons. A selector row sets the extractor's current vertex, and the coordinate rows after it
 * read and write that vertex, so a change of selection changes what they show. 2D polylines add
 * road data, which is not stored in the polyline's rows but asked of its user type through numeric
 * codes. Their Exchange therefore takes three steps: the constant table, the profile code with its
 * list, and the profile description. The arc formulas at the end supply the polyline's length and
 * area.
 */
#include "palette/extract/VertexPropExtractors.h"

#include "core/api/DocumentApi.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <cmath>
#include <limits>
#include <numbers>

using krt::CPolyValue;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using qor::Str;

namespace {

constexpr std::uint32_t kGeometry = qor::right::GeometryRows;
// Rows that change width, closure or linetype generation name both rights, while the coordinate
// rows name the geometry right alone.
constexpr std::uint32_t kModify = qor::right::GeometryRows | qor::right::Modify;
constexpr std::uint32_t kSelectorFlags = PROPF_VERTEX_SELECTOR | PROPF_VERTEX_GROUP | PROPF_RANGE;
// Bulges up to this size count as straight. The arc's angle is then at most 4e-12, and arc and
// chord differ by less than a double can hold.
constexpr double kStraight = 1e-12;

template <class X>
bool Single(const X& x)
{
    // Wraps the member in a free function, so that its address can serve as a row's test of
    // whether it is offered.
    return x.IsSingle();
}

// The selector row: shows current vertex + 1, takes 1 to the count, limits typed values to that range.
template <class X>
constexpr TPropertyRow<X> SelectorRow(std::int32_t id, Str label, std::uint32_t right, bool (*offered)(const X&))
{
    // The user counts from 1, the extractor from 0. With five vertices and index 2 current the row
    // shows 3; entering 5 selects index 4.
    return {id,
            label,
            PropType::Int32,
            kSelectorFlags,
            right,
            [](const X& x) { return CPolyValue(static_cast<std::int32_t>(x.Vertex() + 1)); },
            [](X& x, const CPolyValue& v) {
                const std::int32_t chosen = v.GetInt32Value();
                // The lower bound is tested first, so the conversion to unsigned never sees a
                // negative number. Zero, negative numbers and numbers past the last vertex leave
                // the selection alone, and with no vertices nothing is accepted.
                if (chosen >= 1 && static_cast<std::uint32_t>(chosen) <= x.VertexCount())
                    x.SetVertex(static_cast<std::uint32_t>(chosen - 1));
            },
            offered,
            [](const X& x) {
                return CPolyValue(std::vector<std::int32_t>{1, static_cast<std::int32_t>(x.VertexCount())});
            }};
}

// The rows of the current vertex: the whole vertex (selector id + 1, world) and its components in the UCS.
template <class X, PNT_3D (*Get)(const X&), void (*Set)(X&, const PNT_3D&)>
constexpr std::array<TPropertyRow<X>, 4> VertexRows(std::int32_t id, std::array<Str, 3> labels, std::uint32_t flags,
                                                    std::uint32_t right, bool (*offered)(const X&))
{
    // PointRows makes the whole point and its three components but leaves the offering test to be
    // set here. The result is copied into the entity's constant table, so the loop runs while that
    // table is built.
    auto rows = PointRows<X, Get, Set>(id, labels[0], labels[1], labels[2], flags | PROPF_VERTEX_GROUP, right);
    for (TPropertyRow<X>& row : rows)
        row.offered = offered;
    return rows;
}

// --- 2D polyline

using P2 = CQUOREntPolyline2DPropExtractor;

PNT_3D VertexOf2D(const P2& x)
{
    const qor::CEntPolyline2D& polyline = x.Entity();
    // A polyline without vertices has no current one to read, so the origin is returned in its
    // place.
    if (x.VertexCount() == 0)
        return {};
    const PNT_2D pos = polyline.GetCtrlPntPos(x.Vertex());
    // The vertex has only X and Y; the elevation supplies the third coordinate before the point is
    // taken to the world.
    return polyline.GetEcs().ToWorld(PNT_3D(pos.x, pos.y, polyline.GetElevation()));
}
// Only X and Y of the polyline's own system are written: the elevation never changes here.
void SetVertexOf2D(P2& x, const PNT_3D& world)
{
    if (x.VertexCount() == 0)
        return;
    qor::CEntPolyline2D& polyline = x.Entity();
    const PNT_3D local = polyline.GetEcs().ToRefSys(world);
    // The vertex is fetched whole and only its position replaced, so its widths and bulge survive
    // a move.
    qor::CVertex2D vertex = polyline.GetCtrlPnt(x.Vertex());
    vertex.pos = PNT_2D(local.x, local.y);
    polyline.DoSetCtrlPnt(x.Vertex(), vertex);
}
template <double qor::CVertex2D::*Width>
constexpr TPropertyRow<P2> SegmentWidthRow(std::int32_t id, Str label)
{
    return {id,
            label,
            PropType::DistNonNegative,
            PROPF_VERTEX_GROUP,
            kModify,
            [](const P2& x) {
                // Without vertices the row answers with an empty value, not with 0, which would
                // look like a real width.
                return x.VertexCount() ? CPolyValue(x.Entity().GetCtrlPnt(x.Vertex()).*Width) : CPolyValue();
            },
            [](P2& x, const CPolyValue& v) {
                if (x.VertexCount() == 0)
                    return;
                // Both widths and the bulge share one vertex record, so the record is copied, one
                // member changed and the whole written back.
                qor::CVertex2D vertex = x.Entity().GetCtrlPnt(x.Vertex());
                vertex.*Width = v.GetDoubleValue();
                x.Entity().DoSetCtrlPnt(x.Vertex(), vertex);
            },
            Single<P2>};
}
double GlobalWidth(const qor::CEntPolyline2D& polyline)
{
    // Differing widths have no common value to show; the largest double is returned as a mark for
    // that case, so callers must not calculate with it.
    if (!polyline.IsWidthConstant())
        return std::numeric_limits<double>::max();
    // The width may sit in the vertices or in the polyline's constant width. The first vertex
    // decides unless its width is 0: a vertex width of 0 with a constant width of 0.5 reads as
    // 0.5.
    const double width = polyline.GetNoCtrlPnts() ? polyline.GetCtrlPnt(0).startWidth : 0.0;
    return width != 0.0 ? width : polyline.GetConstantWidth();
}
void SetGlobalWidth(qor::CEntPolyline2D& polyline, double width)
{
    // One guard spans both writes, the vertices and the constant width.
    const qor::CModifyingEnt change(polyline);
    std::vector<qor::CVertex2D> vertices = polyline.GetCtrlPnts();
    for (qor::CVertex2D& vertex : vertices)
        vertex.startWidth = vertex.endWidth = width;
    polyline.SetCtrlPnts(std::move(vertices));
    // Needed because GlobalWidth falls back to this value. If a polyline had a constant width of
    // 0.5 and only its vertices were set to 0, the row would go on showing 0.5.
    polyline.SetConstantWidth(width);
}

// The road rows: a query fills the record's value, a change code hands it over.
template <class T>
T Query(const P2& x, std::uint32_t code)
{
    // The record starts with an empty value, so a code the user type leaves unanswered yields 0,
    // false or an empty string. The code is a plain number that tells the compiler nothing about
    // T, so the caller must pair them correctly.
    TUserTypeRecord<T> record{x.GetEnt(), T{}};
    x.GetUserType()->ExchangeValue(code, &record);
    return record.value;
}
template <class T>
void Change(const P2& x, std::uint32_t code, T value)
{
    // The same kind of record carries the value the other way; no result comes back, so a caller
    // cannot tell here whether the change was taken.
    TUserTypeRecord<T> record{x.GetEnt(), std::move(value)};
    x.GetUserType()->ExchangeValue(code, &record);
}
template <std::uint32_t Code>
CPolyValue RoadValue(const P2& x)
{
    return CPolyValue(Query<double>(x, Code));
}
template <std::uint32_t Code>
void SetRoadValue(P2& x, const CPolyValue& v)
{
    Change<double>(x, Code, v.GetDoubleValue());
}
template <std::uint32_t EditableCode>
std::uint32_t ReadOnlyUnless(const P2& x)
{
    // Whether a road value can be edited depends on the element, so the flag is asked for at run
    // time. An unanswered query is false and makes the row read-only.
    return Query<bool>(x, EditableCode) ? 0u : PROPF_READONLY;
}
template <std::uint32_t Code>
constexpr TPropertyRow<P2> RoadRow(std::int32_t id, Str label, std::uint32_t right)
{
    return {id, label, PropType::DistPositive, PROPF_READONLY, right, RoadValue<Code>, nullptr, Single<P2>};
}
template <std::uint32_t Code, std::uint32_t SetCode, std::uint32_t EditableCode>
constexpr TPropertyRow<P2> EditableRoadRow(std::int32_t id, Str label, std::uint32_t right)
{
    // The fixed flags are 0 and the last entry supplies the read-only bit. Reading, writing and
    // the question whether writing is allowed have three separate codes, which must belong to the
    // same quantity.
    return {id,         label,   PropType::DistPositive,      0, right, RoadValue<Code>, SetRoadValue<SetCode>,
            Single<P2>, nullptr, ReadOnlyUnless<EditableCode>};
}

using qor::right::AlignmentElement;
using qor::right::Clothoid;
using qor::right::ClothoidContinuity;
using qor::right::Curve;
using qor::right::VerticalProfile;
namespace rc = roadcode;

// The vertex rows are written out here, not made by VertexRows, because a 2D vertex has no Z row
// of its own. The component flags still lead to the whole point: 0x1000033 less 2 is 0x1000031.
// Rows without the Single test, such as width, elevation, area and length, do not depend on a
// current vertex.
constexpr auto kPolyline2DRows = ConcatRows(
    std::array<TPropertyRow<P2>, 1>{{SelectorRow<P2>(0x1000030, Str::PropVertex, kGeometry, Single<P2>)}},
    std::array<TPropertyRow<P2>, 3>{{
        {0x1000031, kUnlisted, PropType::Dist, 0, kGeometry, WorldPointValue<P2, VertexOf2D>,
         SetWorldPoint<P2, SetVertexOf2D>, Single<P2>},
        {0x1000032, Str::PropVertexX, PropType::Dist, PROPF_PICK_BUTTON | PROPF_VERTEX_GROUP | PROPF_COORD_X, kGeometry,
         UcsComponent<P2, VertexOf2D, 0>, SetUcsComponent<P2, VertexOf2D, SetVertexOf2D, 0>, Single<P2>},
        {0x1000033, Str::PropVertexY, PropType::Dist, PROPF_PICK_BUTTON | PROPF_VERTEX_GROUP | PROPF_COORD_Y, kGeometry,
         UcsComponent<P2, VertexOf2D, 1>, SetUcsComponent<P2, VertexOf2D, SetVertexOf2D, 1>, Single<P2>},
    }},
    std::array<TPropertyRow<P2>, 7>{{
        SegmentWidthRow<&qor::CVertex2D::startWidth>(0x1000035, Str::PropSegStartWidth),
        SegmentWidthRow<&qor::CVertex2D::endWidth>(0x1000036, Str::PropSegEndWidth),
        {0x1000037, Str::PropGlobalWidth, PropType::DistNonNegative, 0, kModify,
         [](const P2& x) { return CPolyValue(GlobalWidth(x.Entity())); },
         [](P2& x, const CPolyValue& v) { SetGlobalWidth(x.Entity(), v.GetDoubleValue()); }},
        {0x1000038, Str::PropElevation, PropType::Dist, 0, kGeometry,
         [](const P2& x) { return CPolyValue(x.Entity().GetElevation()); },
         [](P2& x, const CPolyValue& v) {
             // Entering the elevation the polyline already has causes no write to the entity.
             if (v.GetDoubleValue() != x.Entity().GetElevation())
                 x.Entity().SetElevation(v.GetDoubleValue());
         }},
        {0x1001001, Str::PropArea, PropType::Dist, PROPF_READONLY, kGeometry,
         [](const P2& x) { return CPolyValue(Polyline2DArea(x.Entity())); }},
        {0x1001002, Str::PropLength, PropType::Dist, PROPF_READONLY, kGeometry,
         [](const P2& x) { return CPolyValue(Polyline2DLength(x.Entity())); }},
        {0x1800001, Str::PropClosed, PropType::YesNo, 0, kModify,
         [](const P2& x) { return CPolyValue(x.Entity().IsClosed()); },
         [](P2& x, const CPolyValue& v) { x.Entity().Close(v.GetBoolValue()); }},
    }},
    std::array<TPropertyRow<P2>, 1>{{
        {0x1800002, Str::PropLtGen, PropType::DisabledEnabled, 0, kModify,
         [](const P2& x) { return CPolyValue(x.Entity().IsLtGen()); },
         [](P2& x, const CPolyValue& v) { x.Entity().SetLtGen(v.GetBoolValue()); }},
    }},
    std::array<TPropertyRow<P2>, 18>{{
        RoadRow<rc::Chainage>(0x3000001, Str::PropChainage, AlignmentElement),
        RoadRow<rc::Length>(0x3000002, Str::PropElemLength, AlignmentElement),
        RoadRow<rc::Azimuth>(0x3000003, Str::PropAzimuth, AlignmentElement),
        RoadRow<rc::StartX>(0x3000004, Str::PropElemStartX, AlignmentElement),
        RoadRow<rc::StartY>(0x3000005, Str::PropElemStartY, AlignmentElement),
        RoadRow<rc::EndX>(0x3000006, Str::PropElemEndX, AlignmentElement),
        RoadRow<rc::EndY>(0x3000007, Str::PropElemEndY, AlignmentElement),
        EditableRoadRow<rc::CurveRadius, rc::SetCurveRadius, rc::CurveRadiusEditable>(0x3400001, Str::PropCurveRadius,
                                                                                      Curve),
        RoadRow<rc::CurveAngle>(0x3400002, Str::PropCurveAngle, Curve),
        RoadRow<rc::CurveCenterX>(0x3400003, Str::PropCurveCenterX, Curve),
        RoadRow<rc::CurveCenterY>(0x3400004, Str::PropCurveCenterY, Curve),
        EditableRoadRow<rc::ClothoidA, rc::SetClothoidA, rc::ClothoidEditable>(0x3800001, Str::PropClothoidA, Clothoid),
        EditableRoadRow<rc::ClothoidN, rc::SetClothoidN, rc::ClothoidEditable>(0x3800002, Str::PropClothoidN, Clothoid),
        RoadRow<rc::ClothoidRadius>(0x3800003, Str::PropClothoidRadius, Clothoid),
        RoadRow<rc::ContA>(0x3C00001, Str::PropContA, ClothoidContinuity),
        RoadRow<rc::ContN>(0x3C00002, Str::PropContN, ClothoidContinuity),
        RoadRow<rc::ContStartRadius>(0x3C00003, Str::PropContStartRadius, ClothoidContinuity),
        RoadRow<rc::ContEndRadius>(0x3C00004, Str::PropContEndRadius, ClothoidContinuity),
    }});

// The profile's description follows its code, whose list is made when the rows are listed.
constexpr TPropertyRow<P2> kProfileRows[] = {
    {0x4000002, Str::PropProfileDesc, PropType::String, PROPF_READONLY, VerticalProfile,
     [](const P2& x) { return CPolyValue(Query<krt::String>(x, rc::ProfileDesc)); }, nullptr, Single<P2>},
};

// --- 3D polyline

using P3 = CQUOREntPolyline3DPropExtractor;
PNT_3D VertexOf3D(const P3& x)
{
    // Without vertices the origin is shown, and the setter below does nothing.
    return x.VertexCount() ? x.Entity().GetCtrlPntPos(x.Vertex()) : PNT_3D();
}
void SetVertexOf3D(P3& x, const PNT_3D& point)
{
    if (x.VertexCount())
        x.Entity().DoSetCtrlPnt(x.Vertex(), qor::CVertex3D::Create(point));
}
double PlanLength(const qor::CEntPolyline3D& polyline)
{
    double length = 0.0;
    // Distances are taken in plan, so heights do not count: from (0, 0, 0) to (3, 4, 12) adds 5,
    // not 13. Starting at 1 makes a polyline with no vertex or a single one come out as 0.
    for (std::uint32_t i = 1; i < polyline.GetNoVisibleVertex(); ++i)
        length += polyline.GetVertexPos(i - 1).dist2D(polyline.GetVertexPos(i));
    return length;
}

constexpr auto kPolyline3DRows = ConcatRows(
    std::array<TPropertyRow<P3>, 1>{{SelectorRow<P3>(0x1000030, Str::PropVertex, kGeometry, Single<P3>)}},
    VertexRows<P3, VertexOf3D, SetVertexOf3D>(0x1000031, {Str::PropVertexX, Str::PropVertexY, Str::PropVertexZ},
                                              PROPF_PICK_BUTTON, kGeometry, Single<P3>),
    std::array<TPropertyRow<P3>, 4>{{
        {0x1000037, Str::PropGlobalWidth, PropType::DistNonNegative, 0, kModify,
         [](const P3& x) { return CPolyValue(x.Entity().GetWidth()); },
         [](P3& x, const CPolyValue& v) { x.Entity().DoSetWidth(v.GetDoubleValue()); }},
        {0x1001002, Str::PropLength, PropType::Dist, PROPF_READONLY, kGeometry,
         [](const P3& x) { return CPolyValue(PlanLength(x.Entity())); }},
        {0x1800001, Str::PropClosed, PropType::YesNo, 0, kModify,
         [](const P3& x) { return CPolyValue(x.Entity().IsClosed()); },
         [](P3& x, const CPolyValue& v) { x.Entity().Close(v.GetBoolValue()); }},
        {0x1800002, Str::PropLtGen, PropType::DisabledEnabled, 0, kModify,
         [](const P3& x) { return CPolyValue(x.Entity().IsLtGen()); },
         [](P3& x, const CPolyValue& v) { x.Entity().SetLtGen(v.GetBoolValue()); }},
    }});

// --- 3D face

using F3 = CQUOREnt3DFacePropExtractor;
PNT_3D Corner(const F3& x)
{
    return x.Entity().GetVertexPos(x.Vertex());
}
void SetCorner(F3& x, const PNT_3D& point)
{
    x.Entity().SetVertexPos(x.Vertex(), point);
}
template <std::uint32_t Edge>
constexpr TPropertyRow<F3> EdgeRow(std::int32_t id, Str label)
{
    return {id,
            label,
            PropType::HiddenVisible,
            0,
            kGeometry,
            [](const F3& x) { return CPolyValue(x.Entity().IsEdgeVisible(Edge)); },
            [](F3& x, const CPolyValue& v) {
                // A set bit means a hidden edge, the opposite of the value shown, so making an
                // edge visible clears its bit. With flags 5, showing edge 0 gives 4 and hiding
                // edge 1 gives 7; the remaining bits are kept.
                const std::uint32_t flags = x.Entity().GetFlags();
                x.Entity().SetFlags(v.GetBoolValue() ? flags & ~(1u << Edge) : flags | (1u << Edge));
            }};
}

constexpr auto kFaceRows = ConcatRows(
    std::array<TPropertyRow<F3>, 1>{{SelectorRow<F3>(0x1001010, Str::PropFaceVertex, kGeometry, Single<F3>)}},
    VertexRows<F3, Corner, SetCorner>(0x1001011, {Str::PropFaceVertexX, Str::PropFaceVertexY, Str::PropFaceVertexZ}, 0,
                                      kGeometry, Single<F3>),
    std::array<TPropertyRow<F3>, 4>{{
        EdgeRow<0>(0x1001015, Str::PropEdge1),
        EdgeRow<1>(0x1001016, Str::PropEdge2),
        EdgeRow<2>(0x1001017, Str::PropEdge3),
        EdgeRow<3>(0x1001018, Str::PropEdge4),
    }});

// --- solid: corners are 2D points of its own system at its elevation

using S = CQUOREntSolidPropExtractor;
PNT_3D SolidCorner(const S& x)
{
    const PNT_2D corner = x.Entity().GetCorner(x.Vertex());
    return x.Entity().GetEcs().ToWorld(PNT_3D(corner.x, corner.y, x.Entity().GetElevation()));
}
void SetSolidCorner(S& x, const PNT_3D& world)
{
    // The point is brought into the solid's own system and its third coordinate dropped, so moving
    // a corner never alters the elevation. That has its own row and applies to the whole solid,
    // not to the current corner.
    const PNT_3D local = x.Entity().GetEcs().ToRefSys(world);
    x.Entity().SetVertexPos(x.Vertex(), PNT_2D(local.x, local.y));
}

constexpr auto kSolidRows =
    ConcatRows(std::array<TPropertyRow<S>, 1>{{SelectorRow<S>(0x1001020, Str::PropSolidVertex, kGeometry, Single<S>)}},
               std::array<TPropertyRow<S>, 4>{{
                   {0x1001021, kUnlisted, PropType::Dist, 0, kGeometry, WorldPointValue<S, SolidCorner>,
                    SetWorldPoint<S, SetSolidCorner>, Single<S>},
                   {0x1001022, Str::PropSolidVertexX, PropType::Dist, PROPF_VERTEX_GROUP | PROPF_COORD_X, kGeometry,
                    UcsComponent<S, SolidCorner, 0>, SetUcsComponent<S, SolidCorner, SetSolidCorner, 0>, Single<S>},
                   {0x1001023, Str::PropSolidVertexY, PropType::Dist, PROPF_VERTEX_GROUP | PROPF_COORD_Y, kGeometry,
                    UcsComponent<S, SolidCorner, 1>, SetUcsComponent<S, SolidCorner, SetSolidCorner, 1>, Single<S>},
                   {0x1001024, Str::PropSolidElevation, PropType::Dist, PROPF_VERTEX_GROUP, kGeometry,
                    [](const S& x) { return CPolyValue(x.Entity().GetElevation()); },
                    [](S& x, const CPolyValue& v) { x.Entity().SetElevation(v.GetDoubleValue()); }, Single<S>},
               }});

// --- polygon: closed, so its length includes the side back to the first point

using Pg = CQUOREntPolygonPropExtractor;
PNT_3D PolygonVertex(const Pg& x)
{
    return x.VertexCount() ? x.Entity().GetCtrlPntPos(x.Vertex()) : PNT_3D();
}
void SetPolygonVertex(Pg& x, const PNT_3D& point)
{
    if (x.VertexCount())
        x.Entity().DoSetCtrlPnt(x.Vertex(), point);
}
double PolygonLength(const qor::CEntPolygon& polygon)
{
    const std::uint32_t n = polygon.GetNoCtrlPnts();
    // Fewer than two points enclose no side, so the length is 0.
    if (n < 2)
        return 0.0;
    double length = 0.0;
    // The remainder leads the last point back to index 0. A triangle with sides 3, 4 and 5 gives
    // 12; two points 5 apart give 10, as the way back counts too. Distances are in plan, as for
    // the 3D polyline.
    for (std::uint32_t i = 0; i < n; ++i)
        length += polygon.GetCtrlPntPos(i).dist2D(polygon.GetCtrlPntPos((i + 1) % n));
    return length;
}

constexpr auto kPolygonRows =
    ConcatRows(std::array<TPropertyRow<Pg>, 1>{{SelectorRow<Pg>(0x1000030, Str::PropVertex, 0, Single<Pg>)}},
               VertexRows<Pg, PolygonVertex, SetPolygonVertex>(
                   0x1000031, {Str::PropVertexX, Str::PropVertexY, Str::PropVertexZ}, PROPF_PICK_BUTTON, 0, Single<Pg>),
               std::array<TPropertyRow<Pg>, 1>{{
                   {0x1001002, Str::PropLength, PropType::Dist, PROPF_READONLY, 0,
                    [](const Pg& x) { return CPolyValue(PolygonLength(x.Entity())); }},
               }});

// The road code list is made when the rows are listed, so it is not a table row of its own.
void ExchangeProfileCode(P2& x, krt::CPropertyExchange& exchange)
{
    constexpr std::int32_t kCodeId = 0x4000001;
    // A listing request is not aimed at one id, so the id is compared only in the other modes.
    // Several entities, or a user type without the profile right, get no row and no answer.
    if (!x.IsSingle() || !x.Can(VerticalProfile) || (exchange.mode != krt::AddToTable && exchange.id != kCodeId))
        return;
    switch (exchange.mode) {
    case krt::AddToTable: {
        // The table entry keeps the address of this list, so it must be the reference returned by
        // the type set and not a local copy, which would be gone when the function returns.
        auto& codes = x.Types().AddComboStrings(Query<std::vector<krt::String>>(x, rc::ProfileCodes));
        const std::uint32_t flags = Query<bool>(x, rc::ProfileEditable) ? 0u : PROPF_READONLY;
        if (exchange.table)
            exchange.table->push_back({kCodeId, static_cast<std::uint32_t>(Str::PropProfileCode), &codes, flags});
        break;
    }
    case krt::GetValue:
        // The value is a bare pointer, and the string from Query is a temporary. Pooling it in the
        // type set gives an address that outlasts this call.
        exchange.value = CPolyValue(
            const_cast<void*>(static_cast<const void*>(&x.Types().PoolString(Query<krt::String>(x, rc::ProfileCode)))));
        break;
    case krt::SetValue:
        // The new code arrives as a pointer to a string as well; a null pointer changes nothing.
        if (const auto* code = static_cast<const krt::String*>(exchange.value.GetPointerValue()))
            Change<krt::String>(x, rc::SetProfileCode, *code);
        break;
    case krt::GetRange:
        break;
    }
}

} // namespace

CQUOREntPolyline2DPropExtractor::CQUOREntPolyline2DPropExtractor(CQUOR* document, CQUORPropertyTypes* types,
                                                                 qor::CEnt* ent, bool singleEntity)
    : TVertexPropExtractor(document, types, ent, singleEntity)
{
    // Several selected entities can still count as one here. Only polylines whose user type grants
    // the alignment or profile right go on to the group test; the rest keep the value given by the
    // caller.
    if (m_single || !ent || !(Can(AlignmentElement) || Can(VerticalProfile)))
        return;
    const qor::CEntGroup* group = ent->GetGroup();
    qor::CEntCollection::Walk walk(GetSelectedEntCollection(*document));
    // One selected entity from another group is enough to leave the extractor in its multiple
    // state. The polyline itself is skipped, so only its companions decide.
    while (const qor::CEnt* other = walk.GetNext())
        if (other != ent && other->GetGroup() != group)
            return;
    // Reached when no companion lies outside the group. The rows tested with Single, including the
    // selector and the road rows, are offered from then on.
    m_single = true;
}

void CQUOREntPolyline2DPropExtractor::Exchange(krt::CPropertyExchange& exchange)
{
    // The order sets the listing: the code row 0x4000001 is added between the table rows and the
    // description 0x4000002.
    TVertexPropExtractor::Exchange(exchange);
    ExchangeProfileCode(*this, exchange);
    AnswerRows(*this, exchange, std::span<const TPropertyRow<P2>>(kProfileRows));
}

double BulgeSegmentArea(const PNT_2D& start, const PNT_2D& end, double bulge)
{
    const double chord = start.dist(end);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle.
    const double theta = 4.0 * std::atan(std::abs(bulge));
    // Both cases have no area and would otherwise lead to a division of 0 by 0 or to a pointless
    // calculation.
    if (chord == 0.0 || theta == 0.0)
        return 0.0;
    // r^2 (theta - sin theta) / 2 with r = c / (2 sin(theta / 2)); a series where theta - sin theta cancels.
    const double t2 = theta * theta;
    // For small angles theta and its sine agree in most digits and their difference would be
    // mainly rounding error. The series starts with theta cubed over 6 and needs no such
    // subtraction.
    const double thetaMinusSin =
        theta < 1e-2 ? theta * t2 / 6.0 * (1.0 - t2 / 20.0 * (1.0 - t2 / 42.0)) : theta - std::sin(theta);
    const double half = std::sin(theta / 2.0);
    // Putting the radius into the area formula leaves the 8 below the line. A bulge of 1 on a
    // chord of 2 has theta = pi and half = 1, so the area is 4 pi / 8 = pi/2, half a disc of
    // radius 1.
    const double area = chord * chord * thetaMinusSin / (8.0 * half * half);
    // The sign follows the arc's direction, positive for counterclockwise, and Polyline2DArea
    // relies on it when it adds the pieces.
    return bulge > 0.0 ? area : -area;
}

double Polyline2DLength(const qor::CEntPolyline2D& polyline)
{
    const std::uint32_t n = polyline.GetNoVisibleVertex();
    double length = 0.0;
    for (std::uint32_t i = 1; i < n; ++i) {
        // The bulge of a segment is kept in the vertex where it starts, so the last visible vertex
        // contributes only its position.
        const qor::CVertex2D& from = polyline.GetVisVertex(i - 1);
        const PNT_2D to = polyline.GetVisVertex(i).pos;
        const double chord = from.pos.dist(to);
        // Straight segments add their chord. They must not reach the arc formula, where an angle
        // of 0 would divide 0 by 0.
        if (std::abs(from.bulge) <= kStraight || chord == 0.0) {
            length += chord;
            continue;
        }
        const double theta = 4.0 * std::atan(std::abs(from.bulge));
        // Angle times radius, with the radius taken from the chord: a bulge of 1 on a chord of 2
        // adds pi.
        length += theta * chord / (2.0 * std::sin(theta / 2.0));
    }
    return length;
}

double Polyline2DArea(const qor::CEntPolyline2D& polyline)
{
    const std::uint32_t n = polyline.GetNoVisibleVertex();
    if (n < 3)
        return 0.0;
    double shoelace = 0.0;
    double segments = 0.0;
    for (std::uint32_t i = 1; i < n; ++i) {
        const qor::CVertex2D& from = polyline.GetVisVertex(i - 1);
        const PNT_2D to = polyline.GetVisVertex(i).pos;
        // Signed area between the segment and the X axis, positive in total for a counterclockwise
        // outline. For (0, 0), (2, 0), (2, 1) the two segments add 0 each, and the closing term
        // below adds (2 - 0) * (0 + 1) * 0.5 = 1, the area of the triangle.
        shoelace += (from.pos.x - to.x) * (to.y + from.pos.y) * 0.5;
        if (std::abs(from.bulge) > kStraight)
            segments += BulgeSegmentArea(from.pos, to, from.bulge);
    }
    // An open polyline is measured as if a straight line joined its ends. For a closed one no such
    // term is added; the loop is taken to have covered the way back already.
    if (!polyline.IsClosed()) {
        const PNT_2D first = polyline.GetVisVertex(0).pos;
        const PNT_2D last = polyline.GetVisVertex(n - 1).pos;
        shoelace += (last.x - first.x) * (first.y + last.y) * 0.5;
    }
    // The absolute value comes last, because arcs bulging outward must add and arcs bulging inward
    // subtract. Taking it earlier, on either sum, would lose that relation; here it only removes
    // the outline's direction.
    return std::abs(shoelace + segments);
}

std::span<const TPropertyRow<P2>> P2::Rows()
{
    return kPolyline2DRows;
}
std::span<const TPropertyRow<P3>> P3::Rows()
{
    return kPolyline3DRows;
}
std::span<const TPropertyRow<F3>> F3::Rows()
{
    return kFaceRows;
}
std::span<const TPropertyRow<S>> S::Rows()
{
    return kSolidRows;
}
std::span<const TPropertyRow<Pg>> Pg::Rows()
{
    return kPolygonRows;
}
