/*
 * Packs and edits the attribute word by masking, so that no field spills into its neighbours.
 */
#include "displaylist/util/DisplayEntWord.h"

namespace displaylist {

// Colour 0x0000FF with width code 5, visible and marked but not selected, gives 0xC50000FF. A
// width code of 37 would also be stored as 5.
void PackDisplayEntWord(std::uint32_t colour, std::uint8_t lineWeight, bool visible, bool mark, bool selected,
                        std::uint32_t* word)
{
    using namespace DisplayEntBits;
    *word = (colour & kColourMask) | ((lineWeight & kLineWidthMask) << kLineWidthShift) | (selected ? kSelected : 0u) |
            (mark ? kMark : 0u) | (visible ? kVisible : 0u);
}

void SetDisplayEntRGB(std::uint32_t colour, std::uint32_t* word)
{
    *word = (*word & ~DisplayEntBits::kColourMask) | (colour & DisplayEntBits::kColourMask);
}

std::uint32_t SetDisplayEntSelected(bool on, std::uint32_t* word)
{
    if (on)
        *word |= DisplayEntBits::kSelected;
    else
        *word &= ~DisplayEntBits::kSelected;
    return on ? DisplayEntBits::kSelected : 0u;
}

} // namespace displaylist
