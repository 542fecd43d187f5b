#pragma once

#include <cstdint>

// Row flags of the extractors' rows. The low byte names the component of a point or vector a row shows (the
// id of the whole point is the row id minus that number) or the hatch button; the other bits say how the
// row behaves. The palette adds its editor bits (28 to 30) itself.
constexpr std::uint32_t PROPF_COORD_X = 1;
constexpr std::uint32_t PROPF_COORD_Y = 2;
constexpr std::uint32_t PROPF_COORD_Z = 3;
constexpr std::uint32_t PROPF_HATCH_BUTTON = 10;
constexpr std::uint32_t PROPF_LOW_BYTE = 0xFF;
constexpr std::uint32_t PROPF_TABLE_ITEM = 0x10000;
constexpr std::uint32_t PROPF_READONLY = 0x100000;
constexpr std::uint32_t PROPF_VERTEX_GROUP = 0x200000;
constexpr std::uint32_t PROPF_RANGE = 0x400000;
constexpr std::uint32_t PROPF_HATCH_PATTERN = 0x800000;
constexpr std::uint32_t PROPF_PICK_BUTTON = 0x1000000;
constexpr std::uint32_t PROPF_VERTEX_SELECTOR = 0x2000000;
// The bits that rows of several extractors pool (read-only, range, vertex group, ...).
constexpr std::uint32_t PROPF_SHARED_MASK = 0xFF0000;

// A property id: bits 31 to 22 the section, bit 21 a name kept by the id maker, bits 20 to 0 the row.
constexpr std::int32_t PropSection(std::int32_t id) noexcept
{
    return id >> 22;
}
constexpr bool IsNamedPropId(std::int32_t id) noexcept
{
    return (static_cast<std::uint32_t>(id) & 0x200000u) != 0;
}
