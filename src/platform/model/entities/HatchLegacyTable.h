#pragma once

#include "platform/model/entities/CHatchType.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace qor {

// One built-in legacy hatch type: its number (-1 solid, 0 to 67), the string id that names it and its
// icon, its Italian name, and its pattern.
struct TLegacyHatchRow
{
    std::int32_t number;
    std::uint32_t stringId;
    std::string_view name;
};

// The 69 legacy types in number order.
std::span<const TLegacyHatchRow> GetLegacyHatchRows();

// The string id of a legacy type, or 0 when the number is not one.
std::uint32_t GetLegacyHatchStringId(std::int32_t number);
// The legacy type named by a string id, or -1 when the id names none (the search runs in number order).
std::int32_t GetLegacyHatchNumber(std::uint32_t stringId);
// The tab of the pattern chooser a string id belongs to: 0 others, 1 ISO, 2 ANSI, 3 AEC.
constexpr std::uint32_t GetLegacyHatchTab(std::uint32_t stringId) noexcept
{
    return stringId / 100 - 1;
}

// The text of the shipped pattern file, which holds the lines of legacy types 0 to 67 by name.
std::string_view GetShippedHatchPatternText() noexcept;

// The pattern of a legacy type (a solid fill for -1); the number must be one of the table.
CHatchType MakeLegacyHatchType(std::int32_t number);

} // namespace qor
