/*
 * Measures placeholder text by counting its code-page characters, one cell each.
 */
#include "view/fonts/CFontFoo.h"

#include "platform/kit/String.h"

namespace view {

void CFontFoo::GetTextExtent(const char* text, bool horizontal, bool, bool, int& width, int& top, int& bottom) const
{
    const auto length = static_cast<int>(krt::String(text).ToCodePage().size());
    if (length == 0) {
        width = top = bottom = 0;
        return;
    }
    top = kCell;
    if (horizontal) {
        width = kCell * length;
        bottom = 0;
    } else {
        width = kCell;
        // The first cell stands on the baseline and later ones hang below it: three characters
        // give 8 - 24 = -16.
        bottom = kCell - kCell * length;
    }
}

} // namespace view
