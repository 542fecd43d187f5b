/*
 * Looks up the physical width of a line-width code.
 */
#include "platform/render/RenderTypes.h"

namespace render {

std::int32_t LineWidthHundredths(std::uint32_t code)
{
    // Code 7 gives 25, or 0.25 mm; 29 gives 0.
    static constexpr std::int32_t kWidths[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return code < 24 ? kWidths[code] : 0;
}

} // namespace render
