#include "platform/model/tables/CColors.h"

#include "platform/model/core/ModelTypes.h"

#include <cmath>

namespace qor {

const CColors& CColors::GetInstance()
{
    static const CColors colors;
    return colors;
}

krt::String CColors::operator[](std::int32_t index) const
{
    static constexpr const char* kNamed[] = {"DaBlocco", "Rosso", "Giallo",  "Verde",
                                             "Ciano",    "Blu",   "Magenta", "Bianco"};
    if (index >= 0 && index <= color::White)
        return kNamed[index];
    if (index == color::ByLayer)
        return "DaLayer";
    return krt::String::ValueOf(index);
}

std::uint32_t CColors::GetRgb(std::int32_t index)
{
    // The first nine entries by name, 250 to 255 a grey ramp, the rest the usual hue wheel in ten steps of
    // hue, each in five shades and two saturations.
    static constexpr std::uint32_t kFirst[] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                               0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    auto rgb = [](int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; };
    if (index < 0 || index > 255)
        return kFirst[7];
    if (index <= 9)
        return kFirst[index];
    if (index >= 250) {
        const int grey = 51 + (index - 250) * 41;
        return rgb(grey, grey, grey);
    }
    const int hueStep = (index - 10) / 10; // 0..23: 15 degrees each
    const int variant = (index - 10) % 10; // even full saturation, odd half; shade by pairs
    static constexpr double kShade[] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double value = kShade[variant / 2];
    const double saturation = variant % 2 == 0 ? 1.0 : 0.5;
    const double hue = hueStep * 15.0 / 60.0;
    const int sector = static_cast<int>(hue) % 6;
    const double f = hue - static_cast<int>(hue);
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r = value, g = t, b = p;
    switch (sector) {
    case 1:
        r = q, g = value, b = p;
        break;
    case 2:
        r = p, g = value, b = t;
        break;
    case 3:
        r = p, g = q, b = value;
        break;
    case 4:
        r = t, g = p, b = value;
        break;
    case 5:
        r = value, g = p, b = q;
        break;
    default:
        break;
    }
    return rgb(static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
               static_cast<int>(std::lround(b * 255)));
}

} // namespace qor
