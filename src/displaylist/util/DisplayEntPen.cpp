/*
 * Turns resolved attributes into a display entity's word, and that word back into pen settings on
 * a rendition.
 */
#include "displaylist/util/DisplayEntPen.h"

#include "displaylist/util/DisplayEntWord.h"
#include "platform/render/IRendition.h"

namespace displaylist {

std::uint32_t PackResolvedWord(const TResolvedAttributes& attributes, bool selected, const render::IRendition* palette)
{
    const std::uint32_t colour = palette ? palette->GetColor(attributes.colour) : attributes.colour;
    std::uint32_t word = 0;
    // Visibility goes into its own bit, so a hidden entity still gets a full word; the mark bit is
    // set for both.
    PackDisplayEntWord(colour, static_cast<std::uint8_t>(attributes.lineWidth), attributes.visible, true, selected,
                       &word);
    return word;
}

void SetDisplayEntPen(render::IRendition& rendition, std::uint32_t word, bool indexColours, bool forcedWidth,
                      std::uint32_t drawState)
{
    const std::uint32_t colour = GetDisplayEntRGB(word);
    const std::uint32_t width = GetDisplayEntLineWeight(word);
    const bool selected = IsDisplayEntSelected(word);
    // The word does not record which kind of colour it holds, so indexColours must be true just
    // for words packed without a palette.
    if (indexColours)
        rendition.SetIndexColor(static_cast<int>(colour), width, selected, forcedWidth, drawState);
    else
        rendition.SetRGBColor(colour, width, selected, forcedWidth, drawState);
}

} // namespace displaylist
