#pragma once

#include "platform/kit/String.h"

#include <cstdint>

namespace qor {
class CLayer;
}

// The names and widths of the line-width codes: 0 to 23 real widths, 29 the default, 30 by layer, 31 by block.

// The string id of a code's name; any code outside the table has the name of code 0.
std::uint32_t GetLwStringId(std::uint32_t code);
void GetLwItemName(std::uint32_t code, krt::String& name);
krt::String GetEnumStringLw(std::uint32_t code);
// The width in hundredths of a millimetre, the default code standing for 29; 0 for a code without a width.
int GetLwHundredths(std::uint32_t code, std::uint32_t defaultCode);
// Hundredths of a millimetre in screen pixels at the screen's horizontal resolution.
int HundredthsMmToPixels(int hundredths);
// By layer gives the layer's code, by block the block code given; any other code stays.
std::uint32_t GetRealLineWidth(std::uint32_t code, const qor::CLayer* layer, std::uint32_t blockCode);

// The display-scale slider of the line-width settings: 17 positions over 55 % to 155 %.
int LwScaleToSliderPos(double scale);
double SliderPosToLwScale(int position);
