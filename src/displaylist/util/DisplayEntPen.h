// From resolved attributes to the packed word, and from the word to the rendition's pen: a selected entity is
// drawn highlighted, which the rendition shows in its selection colour when that is on.
#pragma once

#include "displaylist/util/EntAttributes.h"

#include <cstdint>

namespace render {
class IRendition;
}

namespace displaylist {

// The word of an entity drawn with these attributes. With a palette, the colour index is stored as the
// palette's RGB value (0x00BBGGRR); without, the index itself (renditions that work with index colours).
std::uint32_t PackResolvedWord(const TResolvedAttributes& attributes, bool selected, const render::IRendition* palette);

// Sets the rendition's pen from the word: its colour (an index when indexColours), line-width code and
// highlight (the selected bit).
void SetDisplayEntPen(render::IRendition& rendition, std::uint32_t word, bool indexColours, bool forcedWidth,
                      std::uint32_t drawState);

} // namespace displaylist
