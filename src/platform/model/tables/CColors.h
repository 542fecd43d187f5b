#pragma once

#include "platform/kit/String.h"

#include <cstdint>

namespace qor {

// The display names of the colour indices: "DaBlocco" (0), the seven named colours, numbers for the rest of
// the palette, "DaLayer" (256).
class CColors
{
public:
    static const CColors& GetInstance();
    krt::String operator[](std::int32_t index) const;
    // The palette's RGB (0x00BBGGRR) of an index 1 to 255.
    static std::uint32_t GetRgb(std::int32_t index);

private:
    CColors() = default;
};

} // namespace qor
