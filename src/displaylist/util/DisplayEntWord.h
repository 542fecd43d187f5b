// The packed word every display entity carries (colour, line-width code, selected, mark, visible), so that a
// redraw reads its attributes without asking the model.
#pragma once

#include <cstdint>

namespace displaylist {

namespace DisplayEntBits {
inline constexpr std::uint32_t kColourMask = 0x00FFFFFFu;
inline constexpr unsigned kLineWidthShift = 24;
inline constexpr std::uint32_t kLineWidthMask = 31u;
inline constexpr std::uint32_t kSelected = 1u << 29;
inline constexpr std::uint32_t kMark = 1u << 30;
inline constexpr std::uint32_t kVisible = 1u << 31;
} // namespace DisplayEntBits

// Builds the word: colour in bits 0..23 (an RGB value, red lowest, or a colour index), the line-width code in
// 24..28, then selected, mark and visible. Wider values keep only their low bits.
void PackDisplayEntWord(std::uint32_t colour, std::uint8_t lineWeight, bool visible, bool mark, bool selected,
                        std::uint32_t* word);

constexpr std::uint32_t GetDisplayEntRGB(std::uint32_t word)
{
    return word & DisplayEntBits::kColourMask;
}
constexpr std::uint8_t GetDisplayEntLineWeight(std::uint32_t word)
{
    return static_cast<std::uint8_t>((word >> DisplayEntBits::kLineWidthShift) & DisplayEntBits::kLineWidthMask);
}
constexpr bool IsDisplayEntVisible(std::uint32_t word)
{
    return (word & DisplayEntBits::kVisible) != 0;
}
constexpr bool IsDisplayEntSelected(std::uint32_t word)
{
    return (word & DisplayEntBits::kSelected) != 0;
}

// Replaces the colour bits; the others stay.
void SetDisplayEntRGB(std::uint32_t colour, std::uint32_t* word);
// Sets or clears the selected bit; answers the bit's value as set (0 when cleared).
std::uint32_t SetDisplayEntSelected(bool on, std::uint32_t* word);

} // namespace displaylist
