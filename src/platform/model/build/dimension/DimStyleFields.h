#pragma once

#include "platform/model/tables/CDimStyle.h"

#include <cstdint>
#include <tuple>

namespace qor {

// The fields of a dimension-style record in their order, as one list that overrides walk field by field.
inline constexpr auto kDimStyleFields = std::make_tuple(
    &TDimStyle::dimLineExtension, &TDimStyle::extLineExtension, &TDimStyle::extLineOffset, &TDimStyle::arrowSize,
    &TDimStyle::textHeight, &TDimStyle::textGap, &TDimStyle::valueIncrement, &TDimStyle::linearScale,
    &TDimStyle::prefix, &TDimStyle::suffix, &TDimStyle::textStyle, &TDimStyle::arrowBlock1, &TDimStyle::arrowBlock2,
    &TDimStyle::textVertical, &TDimStyle::textHorizontal, &TDimStyle::fitOption, &TDimStyle::linearFormat,
    &TDimStyle::decimalSeparator, &TDimStyle::linearZeros, &TDimStyle::angularFormat, &TDimStyle::angularZeros,
    &TDimStyle::dimLineColor, &TDimStyle::extLineColor, &TDimStyle::textColor, &TDimStyle::linearPrecision,
    &TDimStyle::angularPrecision, &TDimStyle::suppressDimLine1, &TDimStyle::suppressDimLine2,
    &TDimStyle::suppressExtLine1, &TDimStyle::suppressExtLine2, &TDimStyle::reservedFlag,
    &TDimStyle::textInsideHorizontal, &TDimStyle::textOutsideHorizontal, &TDimStyle::placeTextManually,
    &TDimStyle::alwaysDrawDimLine);

inline constexpr std::size_t kDimStyleFieldCount = std::tuple_size_v<decltype(kDimStyleFields)>;
static_assert(kDimStyleFieldCount <= 64, "one bit per field");

// Calls visit(bit, member) for every field, bit being 1 << the field's position.
template <class Visit>
void ForEachDimStyleField(Visit&& visit)
{
    std::apply(
        [&](auto... members) {
            std::uint64_t bit = 1;
            ((visit(bit, members), bit <<= 1), ...);
        },
        kDimStyleFields);
}

// The bits of the fields in which data differ from base.
inline std::uint64_t DiffDimStyleFields(const TDimStyle& base, const TDimStyle& data)
{
    std::uint64_t bits = 0;
    ForEachDimStyleField([&](std::uint64_t bit, auto member) {
        if (!(base.*member == data.*member))
            bits |= bit;
    });
    return bits;
}

// base with the fields named by bits taken from overrides.
inline TDimStyle MergeDimStyleFields(const TDimStyle& base, const TDimStyle& overrides, std::uint64_t bits)
{
    TDimStyle merged = base;
    ForEachDimStyleField([&](std::uint64_t bit, auto member) {
        if (bits & bit)
            merged.*member = overrides.*member;
    });
    return merged;
}

} // namespace qor
