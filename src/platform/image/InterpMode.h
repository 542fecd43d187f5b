#pragma once

#include <cstdint>

namespace pix {

// How pixels are sampled when an image is drawn, by the values of the "Images" "InterpMode" setting (which
// reads 2 as 1).
enum class enumInterpMode : std::uint8_t
{
    Nearest = 0,
    Bilinear = 1,
    Bicubic = 3,
};

} // namespace pix
