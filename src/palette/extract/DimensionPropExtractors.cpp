#include "palette/extract/DimensionPropExtractors.h"

#include "core/CQUOR.h"
#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CStyle.h"

#include <type_traits>

using krt::CPolyValue;
using krt::geom::PNT_3D;
using qor::Str;
using qor::TDimStyle;

namespace {

constexpr std::uint32_t kGeometry = qor::right::GeometryRows;

template <class X>
const TDimStyle& Style(const X& x)
{
    return x.Dim().GetDimStyle().GetData();
}

// Writes one field as an override: the whole effective record with that field changed.
template <class X, class Change>
void Override(X& x, Change change)
{
    TDimStyle data = Style(x);
    change(data);
    x.Dim().OverrideDimStyle(x.Doc().GetData()->GetObjectFactory(), data);
}

// A field as a row value: numbers as doubles, codes and colours as integers, flags as yes/no (inverted
// where the field says "suppress"), texts and items as themselves.
template <auto Field, bool Inverted = false>
CPolyValue FieldValue(const TDimStyle& data)
{
    using T = std::remove_cvref_t<decltype(data.*Field)>;
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, krt::String>)
        return CPolyValue(data.*Field);
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return CPolyValue(Inverted ? data.*Field == 0 : data.*Field != 0);
    else if constexpr (std::is_pointer_v<T>)
        return CPolyValue(static_cast<void*>(data.*Field));
    else
        return CPolyValue(static_cast<std::int32_t>(data.*Field));
}

template <auto Field, bool Inverted = false>
void SetField(TDimStyle& data, const CPolyValue& value)
{
    using T = std::remove_cvref_t<decltype(data.*Field)>;
    if constexpr (std::is_same_v<T, double>)
        data.*Field = value.GetDoubleValue();
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        data.*Field = static_cast<std::uint8_t>(value.GetBoolValue() != Inverted);
    else if constexpr (std::is_same_v<T, krt::String>)
        data.*Field = value.GetStringValue();
    else if constexpr (std::is_pointer_v<T>) {
        if (value.GetPointerValue())
            data.*Field = static_cast<T>(value.GetPointerValue());
    } else
        data.*Field = static_cast<T>(value.GetInt32Value());
}

template <class X, auto Field, bool Inverted = false>
constexpr TPropertyRow<X> StyleRow(std::int32_t id, Str label, PropType type, std::uint32_t flags = 0)
{
    return {id,
            label,
            type,
            flags,
            kGeometry,
            [](const X& x) { return FieldValue<Field, Inverted>(Style(x)); },
            [](X& x, const CPolyValue& v) { Override(x, [&](TDimStyle& d) { SetField<Field, Inverted>(d, v); }); }};
}

// An arrow row shows the kind of its block; a kind is turned into its block (made when missing), a block
// chosen by the user comes as the whole pointer and is stored itself.
template <class X, qor::CBlock* TDimStyle::*Arrow>
constexpr TPropertyRow<X> ArrowRow(std::int32_t id, Str label)
{
    return {
        id,
        label,
        PropType::Arrows,
        0,
        kGeometry,
        [](const X& x) { return CPolyValue(static_cast<std::int32_t>(qor::GetDimArrowBlockType(Style(x).*Arrow))); },
        [](X& x, const CPolyValue& v) {
            qor::CBlock* block = nullptr;
            if (v.GetType() == CPolyValue::Pointer)
                block = static_cast<qor::CBlock*>(v.GetPointerValue());
            else if (v.GetInt32Value() >= 0 && v.GetInt32Value() < propvalue::ArrowUser)
                block = qor::VerifyPresentDimArrowBlockType(
                    *x.Doc().GetData(), static_cast<qor::IDimStyle::enumDimArrowType>(v.GetInt32Value()));
            if (block)
                Override(x, [&](TDimStyle& d) { d.*Arrow = block; });
        }};
}

// Both zero-suppression rows write one code that holds the pair.
template <class X, std::uint32_t TDimStyle::*Code, bool Leading>
constexpr TPropertyRow<X> ZeroRow(std::int32_t id, Str label)
{
    return {id,
            label,
            PropType::YesNo,
            0,
            kGeometry,
            [](const X& x) {
                const std::uint32_t code = Style(x).*Code;
                return CPolyValue(Leading ? SuppressesLeadingZeros(code) : SuppressesTrailingZeros(code));
            },
            [](X& x, const CPolyValue& v) {
                Override(x, [&](TDimStyle& d) {
                    const bool leading = Leading ? v.GetBoolValue() : SuppressesLeadingZeros(d.*Code);
                    const bool trailing = Leading ? SuppressesTrailingZeros(d.*Code) : v.GetBoolValue();
                    d.*Code = ZeroSuppressionCode(leading, trailing);
                });
            }};
}

using D = CQUOREntDimensionPropExtractor;

// The text point is kept in the dimension's own system; its rows are read-only.
PNT_3D TextPoint(const D& x)
{
    return x.Dim().GetEcs().ToWorld(x.Dim().GetTextPnt());
}

constexpr auto kDimensionRows = ConcatRows(
    std::array<TPropertyRow<D>, 20>{{
        {0x1800010, Str::PropDimStyle, PropType::DimStyle, PROPF_TABLE_ITEM, kGeometry,
         [](const D& x) { return CPolyValue(static_cast<void*>(x.Dim().GetBaseDimStyle())); },
         [](D& x, const CPolyValue& v) {
             if (auto* style = static_cast<qor::CDimStyle*>(v.GetPointerValue()))
                 x.Dim().SetBaseDimStyle(x.Doc().GetData()->GetObjectFactory(), style);
         }},
        ArrowRow<D, &TDimStyle::arrowBlock1>(0x2000001, Str::PropArrow1),
        ArrowRow<D, &TDimStyle::arrowBlock2>(0x2000002, Str::PropArrow2),
        StyleRow<D, &TDimStyle::arrowSize>(0x2000003, Str::PropArrowSize, PropType::DistNonNegative),
        StyleRow<D, &TDimStyle::suppressDimLine1, true>(0x2000006, Str::PropDimLine1, PropType::OffOn),
        StyleRow<D, &TDimStyle::suppressDimLine2, true>(0x2000007, Str::PropDimLine2, PropType::OffOn),
        StyleRow<D, &TDimStyle::dimLineColor>(0x2000008, Str::PropDimLineColor, PropType::Colors),
        StyleRow<D, &TDimStyle::dimLineExtension>(0x2000009, Str::PropDimLineExt, PropType::DistNonNegative),
        StyleRow<D, &TDimStyle::suppressExtLine1, true>(0x200000A, Str::PropExtLine1, PropType::OffOn),
        StyleRow<D, &TDimStyle::suppressExtLine2, true>(0x200000B, Str::PropExtLine2, PropType::OffOn),
        StyleRow<D, &TDimStyle::extLineColor>(0x200000C, Str::PropExtLineColor, PropType::Colors),
        StyleRow<D, &TDimStyle::extLineExtension>(0x200000D, Str::PropExtLineExt, PropType::DistNonNegative),
        StyleRow<D, &TDimStyle::extLineOffset>(0x200000E, Str::PropExtLineOffset, PropType::DistNonNegative),
        StyleRow<D, &TDimStyle::textColor>(0x2400001, Str::PropDimTextColor, PropType::Colors),
        StyleRow<D, &TDimStyle::textHeight>(0x2400002, Str::PropDimTextHeight, PropType::DistPositive),
        StyleRow<D, &TDimStyle::textGap>(0x2400003, Str::PropDimTextGap, PropType::Dist),
        StyleRow<D, &TDimStyle::textOutsideHorizontal, true>(0x2400004, Str::PropDimTextOutsideAlign, PropType::OffOn),
        StyleRow<D, &TDimStyle::textHorizontal>(0x2400005, Str::PropDimTextHorz, PropType::DimTextHorzPos),
        StyleRow<D, &TDimStyle::textVertical>(0x2400006, Str::PropDimTextVert, PropType::DimTextVertPos),
        StyleRow<D, &TDimStyle::textStyle>(0x2400007, Str::PropDimTextStyle, PropType::Style, PROPF_TABLE_ITEM),
    }},
    std::array<TPropertyRow<D>, 3>{{
        {0x2400008, kUnlisted, PropType::Dist, PROPF_READONLY, kGeometry, WorldPointValue<D, TextPoint>},
        {0x2400009, Str::PropDimTextX, PropType::Dist, PROPF_READONLY | PROPF_COORD_X, kGeometry,
         UcsComponent<D, TextPoint, 0>},
        {0x240000A, Str::PropDimTextY, PropType::Dist, PROPF_READONLY | PROPF_COORD_Y, kGeometry,
         UcsComponent<D, TextPoint, 1>},
    }},
    std::array<TPropertyRow<D>, 8>{{
        {0x240000B, Str::PropDimTextRotation, PropType::Angle, PROPF_READONLY, kGeometry,
         [](const D& x) { return CPolyValue(x.Dim().GetTextRotation()); }},
        {0x240000C, Str::PropDimMeasure, PropType::DistPositive, PROPF_READONLY, kGeometry,
         [](const D& x) { return CPolyValue(x.Dim().GetMeasurement()); }},
        {0x240000D, Str::PropDimTextOverride, PropType::String, 0, kGeometry,
         [](const D& x) { return CPolyValue(x.Dim().GetTextEntered()); },
         [](D& x, const CPolyValue& v) {
             x.Dim().SetTextEntered(x.Doc().GetData()->GetObjectFactory(), v.GetStringValue());
         }},
        StyleRow<D, &TDimStyle::alwaysDrawDimLine>(0x2800001, Str::PropDimForceLine, PropType::OffOn),
        StyleRow<D, &TDimStyle::fitOption>(0x2800002, Str::PropDimFit, PropType::DimFit),
        StyleRow<D, &TDimStyle::decimalSeparator>(0x2C00002, Str::PropDimDecSep, PropType::DecimalSeparator),
        StyleRow<D, &TDimStyle::prefix>(0x2C00003, Str::PropDimPrefix, PropType::String),
        StyleRow<D, &TDimStyle::suffix>(0x2C00004, Str::PropDimSuffix, PropType::String),
    }});

using LA = CQUOREntDimensionLinearAndAlignedPropExtractor;
constexpr TPropertyRow<LA> kLinearRows[] = {
    StyleRow<LA, &TDimStyle::valueIncrement>(0x2C00005, Str::PropDimRound, PropType::DistNonNegative),
    StyleRow<LA, &TDimStyle::linearScale>(0x2C00006, Str::PropDimLinScale, PropType::DistPositive),
    StyleRow<LA, &TDimStyle::linearFormat>(0x2C00007, Str::PropDimUnit, PropType::UnitFormat),
    ZeroRow<LA, &TDimStyle::linearZeros, true>(0x2C00008, Str::PropDimZeroLead),
    ZeroRow<LA, &TDimStyle::linearZeros, false>(0x2C00009, Str::PropDimZeroTrail),
    StyleRow<LA, &TDimStyle::linearPrecision>(0x2C0000A, Str::PropDimPrecision, PropType::Precision),
};

using AN = CQUOREntDimensionAngularPropExtractor;
constexpr TPropertyRow<AN> kAngularRows[] = {
    ZeroRow<AN, &TDimStyle::angularZeros, true>(0x2C00008, Str::PropDimZeroLead),
    ZeroRow<AN, &TDimStyle::angularZeros, false>(0x2C00009, Str::PropDimZeroTrail),
    StyleRow<AN, &TDimStyle::angularPrecision>(0x2C0000B, Str::PropDimAnglePrecision, PropType::AnglePrecision),
    StyleRow<AN, &TDimStyle::angularFormat>(0x2C0000C, Str::PropDimAngleFormat, PropType::AngleUnitFormat),
};

} // namespace

bool SuppressesLeadingZeros(std::uint32_t code)
{
    return code == 0 || code == 3;
}

bool SuppressesTrailingZeros(std::uint32_t code)
{
    return code == 0 || code == 2;
}

std::uint32_t ZeroSuppressionCode(bool leading, bool trailing)
{
    if (leading)
        return trailing ? 0 : 3;
    return trailing ? 2 : 1;
}

void CQUOREntDimensionPropExtractor::Exchange(krt::CPropertyExchange& exchange)
{
    if (!m_ent)
        return;
    const TDimStyle& data = Style(*this);
    m_types->typePrecision.SetFormat(data.linearFormat);
    m_types->typeAnglePrecision.SetFormat(data.angularFormat);
    CQUOREntPropExtractor::Exchange(exchange);
    AnswerRows(*this, exchange, Rows());
}

std::span<const TPropertyRow<D>> D::Rows()
{
    return kDimensionRows;
}
std::span<const TPropertyRow<LA>> LA::Rows()
{
    return kLinearRows;
}
std::span<const TPropertyRow<AN>> AN::Rows()
{
    return kAngularRows;
}
