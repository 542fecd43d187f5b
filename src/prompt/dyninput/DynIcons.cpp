/*
 * Draws the small pictures of the dynamic input pixel by pixel from letter tables, so that a
 * picture can be changed by editing its rows of text.
 */
#include "prompt/dyninput/DynIcons.h"

#include "platform/window/GDC.h"

#include <array>
#include <string_view>

namespace {

using Picture = std::array<std::string_view, kLockIconSize>;

// One letter a pixel: '.' leaves the background, the others pick a colour.
constexpr Picture kLock = {
    "...kkkkk...", "..k.....k..", "..k.....k..", "..k.....k..", ".kkkkkkkkk.", ".kyyyyyyyk.",
    ".kyyykyyyk.", ".kyyykyyyk.", ".kyyyyyyyk.", ".kkkkkkkkk.", "...........",
};
constexpr Picture kOptions = {
    "kkkkkkkkkkk", "k.........k", "k.........k", "k.kkkkkkk.k", "k..kkkkk..k", "k...kkk...k",
    "k....k....k", "k.........k", "k.........k", "k.........k", "kkkkkkkkkkk",
};
constexpr Picture kMessage = {
    ".....k.....", "....kyk....", "....kyk....", "...kykyk...", "...kykyk...", "..kyykyyk..",
    "..kyykyyk..", ".kyyyyyyyk.", ".kyyykyyyk.", "kyyyyyyyyyk", "kkkkkkkkkkk",
};

// Any letter other than 'y' comes out black, so a new colour needs its own case here.
krt::GColor ColourOf(char c)
{
    return c == 'y' ? krt::GColor(255, 204, 0) : krt::GColor(0, 0, 0);
}

} // namespace

// x and y are the picture's top left corner. The loops index every row up to kLockIconSize without
// a length test, so each string must hold 11 characters.
void DrawIcon(krt::GDC& dc, DynIcon icon, int x, int y)
{
    const Picture& picture = icon == DynIcon::Lock ? kLock : icon == DynIcon::Options ? kOptions : kMessage;
    for (int row = 0; row < kLockIconSize; ++row)
        for (int column = 0; column < kLockIconSize; ++column)
            if (const char c = picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; c != '.')
                dc.SetPixel(QPoint(x + column, y + row), ColourOf(c));
}
