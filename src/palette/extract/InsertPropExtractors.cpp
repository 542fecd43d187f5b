/*
 * Lists, reads and writes the properties of block inserts and fixed inserts. Position, scales,
 * pixel size and rotation come from constant row tables, while the block's name and the attributes
 * are answered by ExchangeBlockRows, because the attributes differ from one insert to the next.
 * The shared constructor gathers the attribute rows once; after that an exchange goes through the
 * table rows first and the block rows second. Attribute rows hold a position, not a pointer, and
 * the position is checked again on each use.
 */
#include "palette/extract/InsertPropExtractors.h"

#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"

#include <algorithm>

using krt::CPolyValue;
using krt::geom::PNT_3D;
using qor::Str;

namespace {

constexpr std::uint32_t kGeometry = qor::right::GeometryRows;

// The insertion point is kept in the insert's own system.
template <class X>
PNT_3D InsertPoint(const X& x)
{
    return x.Entity().GetEcs().ToWorld(x.Entity().GetInsertPnt());
}
template <class X>
void SetInsertPoint(X& x, const PNT_3D& world)
{
    // Exact counterpart of InsertPoint: the incoming point is in world coordinates, and a point
    // read and written back must land on the same stored value.
    x.Entity().SetInsertPnt(x.Entity().GetEcs().ToRefSys(world));
}
template <class X>
void SetPlacement(X& x, void (*change)(qor::TInsertPlacement&, double), double value)
{
    // The placement is read whole, changed in one field and written back whole, so the other
    // scales and the rotation survive. The change is a plain function pointer, which is why the
    // new value travels as an argument and not as a capture.
    qor::TInsertPlacement placement = x.Entity().GetPlacementValues();
    change(placement, value);
    x.Entity().SetPlacementValues(placement);
}
template <class X>
constexpr TPropertyRow<X> RotationRow()
{
    return {0x1000045,
            Str::PropInsRotation,
            PropType::Angle,
            0,
            kGeometry,
            [](const X& x) { return CPolyValue(x.Entity().GetPlacementValues().rotation); },
            [](X& x, const CPolyValue& v) {
                SetPlacement(
                    x, [](qor::TInsertPlacement& p, double a) { p.rotation = a; }, v.GetDoubleValue());
            }};
}
// A scale of 0 would collapse the insert; a negative one mirrors it.
template <class X, double qor::TInsertPlacement::*Scale>
constexpr TPropertyRow<X> ScaleRow(std::int32_t id, Str label, std::uint32_t axis)
{
    // The scale field is a template argument, so the lambdas reach it without a capture and one
    // function serves three axes.
    return {id,
            label,
            PropType::DistNonZero,
            axis,
            kGeometry,
            [](const X& x) { return CPolyValue(x.Entity().GetPlacementValues().*Scale); },
            [](X& x, const CPolyValue& v) {
                SetPlacement(
                    x, [](qor::TInsertPlacement& p, double s) { p.*Scale = s; }, v.GetDoubleValue());
            }};
}

using I = CQUOREntInsertPropExtractor;
using F = CQUOREntFixedInsertPropExtractor;
using TP = qor::TInsertPlacement;

// The unlisted row carries the three scales as one point, and the axis rows refer to it by number:
// 0x1000042 with PROPF_COORD_Y, which is 2, leads back to 0x1000040. Changing an id or its axis
// flag alone breaks that link.
constexpr auto kInsertRows =
    ConcatRows(PointRows<I, InsertPoint<I>, SetInsertPoint<I>>(0x1000038, Str::PropPosX, Str::PropPosY, Str::PropPosZ,
                                                               PROPF_PICK_BUTTON, kGeometry),
               std::array<TPropertyRow<I>, 5>{{
                   {0x1000040, kUnlisted, PropType::Dist, 0, kGeometry,
                    [](const I& x) {
                        const TP& p = x.Entity().GetPlacementValues();
                        return CQUORPropExtractor::PointValue(PNT_3D(p.scaleX, p.scaleY, p.scaleZ));
                    },
                    [](I& x, const CPolyValue& v) {
                        // A value that holds no point leaves the insert untouched. Otherwise the
                        // three scales go in with a single write and the rotation is kept.
                        if (const auto scales = CQUORPropExtractor::PointOf(v)) {
                            TP p = x.Entity().GetPlacementValues();
                            p.scaleX = scales->x;
                            p.scaleY = scales->y;
                            p.scaleZ = scales->z;
                            x.Entity().SetPlacementValues(p);
                        }
                    }},
                   ScaleRow<I, &TP::scaleX>(0x1000041, Str::PropScaleX, PROPF_COORD_X),
                   ScaleRow<I, &TP::scaleY>(0x1000042, Str::PropScaleY, PROPF_COORD_Y),
                   ScaleRow<I, &TP::scaleZ>(0x1000043, Str::PropScaleZ, PROPF_COORD_Z),
                   RotationRow<I>(),
               }});

// The pixel count is the symbol's width in pixels; its height keeps the proportion, which a count of 0 would
// lose for good (the row's type takes only positive counts).
void SetPixels(F& x, double pixels)
{
    qor::CEntFixedInsert& insert = x.Entity();
    // A symbol of 32 by 16 has the ratio 0.5, so 64 pixels make it 64 by 32. With a width of 0 no
    // ratio can be formed and the symbol becomes square.
    const double ratio = insert.GetSizeX() != 0.0 ? insert.GetSizeY() / insert.GetSizeX() : 1.0;
    insert.SetSize(pixels, pixels * ratio);
}

constexpr auto kFixedInsertRows =
    ConcatRows(PointRows<F, InsertPoint<F>, SetInsertPoint<F>>(0x1000038, Str::PropPosX, Str::PropPosY, Str::PropPosZ,
                                                               PROPF_PICK_BUTTON, kGeometry),
               std::array<TPropertyRow<F>, 2>{{
                   {0x1000044, Str::PropPixels, PropType::DistPositive, 0, kGeometry,
                    [](const F& x) { return CPolyValue(x.Entity().GetSizeX()); },
                    [](F& x, const CPolyValue& v) { SetPixels(x, v.GetDoubleValue()); }},
                   RotationRow<F>(),
               }});

} // namespace

CQUOREntInsertBasePropExtractor::CQUOREntInsertBasePropExtractor(CQUOR* document, CQUORPropertyTypes* types,
                                                                 qor::CEnt* insert)
    : CQUOREntPropExtractor(document, types, insert)
{
    // Insert() dereferences the entity, so this test must come before the walk; without an insert
    // the attribute list stays empty.
    if (!insert)
        return;
    qor::CAttribIterator walk(Insert());
    std::uint32_t position = 0;
    while (const qor::CEntAttrib* attrib = walk.GetNext()) {
        const std::int32_t id = types->idMaker.FindPropertyId(attrib->GetTag(), static_cast<std::int32_t>(position));
        if (id != 0)
            m_attribs.push_back({position, id});
        // Attributes without an id are counted too, since the position is later the index for
        // GetAttrib. If the second of three attributes has no id, the list holds positions 0 and
        // 2.
        ++position;
    }
    // Sorting makes the attribute rows appear by ascending id, not in the insert's own order; the
    // stored position still leads back to the right attribute.
    std::sort(m_attribs.begin(), m_attribs.end(), [](const TAttribRow& a, const TAttribRow& b) { return a.id < b.id; });
}

void CQUOREntInsertBasePropExtractor::ExchangeBlockRows(krt::CPropertyExchange& exchange)
{
    constexpr std::int32_t kNameId = 0x1800003;
    // Listing and range requests end inside the switch. Reading the name is answered there as
    // well; any other read or write goes on to the attribute search below.
    switch (exchange.mode) {
    case krt::AddToTable:
        DoAddPropertyToTable(exchange, kNameId, static_cast<std::uint32_t>(Str::PropBlockName), &m_types->typeString,
                             PROPF_READONLY);
        for (const TAttribRow& row : m_attribs)
            DoAddPropertyToTable(exchange, row.id, 0xFFFFFFFFu, &m_types->typeString, 0);
        return;
    case krt::GetValue:
        if (exchange.id == kNameId) {
            // An insert without a block shows an empty name.
            const qor::CBlock* block = Insert().GetBlock();
            exchange.value = CPolyValue(block ? block->GetName() : krt::String());
            return;
        }
        break;
    case krt::SetValue:
        break;
    case krt::GetRange:
        return;
    }
    const auto row =
        std::find_if(m_attribs.begin(), m_attribs.end(), [&](const TAttribRow& r) { return r.id == exchange.id; });
    // Exchanges meant for the table rows come through here too, so an unknown id must leave the
    // value as it is, or it would wipe out an answer already given. The position test covers an
    // insert that has lost attributes since the list was made.
    if (row == m_attribs.end() || row->position >= Insert().GetNoAttribs())
        return;
    qor::CEntAttrib& attrib = *Insert().GetAttrib(row->position);
    if (exchange.mode == krt::GetValue) {
        exchange.value = CPolyValue(attrib.GetText().GetText());
        return;
    }
    // Only the value changes: the attribute keeps its tag and flags.
    qor::TEXT_3D text = attrib.GetText();
    // The text record is a copy, so the new string reaches the attribute only through DoSetText.
    text.Context().SetText(exchange.value.GetStringValue());
    attrib.DoSetText(text);
}

void CQUOREntInsertPropExtractor::Exchange(krt::CPropertyExchange& exchange)
{
    // The table rows run first, so in a listing the block's name and attributes follow the
    // geometry.
    TEntKindPropExtractor::Exchange(exchange);
    ExchangeBlockRows(exchange);
}

void CQUOREntFixedInsertPropExtractor::Exchange(krt::CPropertyExchange& exchange)
{
    TEntKindPropExtractor::Exchange(exchange);
    ExchangeBlockRows(exchange);
}

std::span<const TPropertyRow<I>> I::Rows()
{
    return kInsertRows;
}
std::span<const TPropertyRow<F>> F::Rows()
{
    return kFixedInsertRows;
}
