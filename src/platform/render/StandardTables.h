// The standard drawing tables every view and exchange file shares: the 256-entry index colour palette and
// the 33 standard linetypes, whose index travels with each linetype drawing request.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace render {

// Colour indices that are not palette entries: an entity's colour taken from its block or its layer.
constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;

// 0x00BBGGRR of each palette index 1..255: 1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 white
// (drawn black on a light background), 8 and 9 greys, 10..249 a wheel of 24 hues 15 degrees apart with ten
// shades each (five brightnesses, each full and half saturated), 250..255 greys from dark to white.
// Entry 0 (by block) holds black and is no colour of its own.
extern const std::array<std::uint32_t, 256> kStandardColours;

// The RGB value of a palette index; 0 (black) for by-block, by-layer and any index outside 1..255.
std::uint32_t StandardColour(int index);

// A standard linetype: dash lengths in drawing units, positive drawn, negative skipped, 0 a dot.
struct StandardLinetype
{
    std::string_view name;
    std::string_view description;
    std::span<const double> pattern;
};

// In the order of the standard linetype index: entry i has index i + 1; index 0 means not standard.
extern const std::array<StandardLinetype, 33> kStandardLinetypes;

// The dash pattern of a standard linetype index (1..33); empty (solid) for 0 and any other index.
std::span<const double> StandardLinetypePattern(std::uint32_t stdIndex);

// The standard linetype index of a name, compared ignoring ASCII case; 0 when the name is not standard.
std::uint32_t GetStdLtypeIndex(std::string_view name);

} // namespace render
