/*
 * Holds the palette and linetype data and answers range-checked lookups into them. MakePalette
 * works out the 256 colours during compilation from ten fixed colours, a hue wheel computed by
 * WheelColour and a grey ramp. A linetype is found in two steps: GetStdLtypeIndex turns a name
 * into a one-based index, and StandardLinetypePattern turns that index into a view of one of the
 * dash arrays below. The tables are constant, so no lookup depends on an earlier call.
 */
#include "platform/render/StandardTables.h"

#include <algorithm>

namespace render {
namespace {

// Packs red into the lowest byte and blue into the third, so Rgb(255, 0, 0) is 0x0000FF. Each
// channel must lie in 0..255, because a larger one would spill into its neighbour.
constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

// One entry of the hue wheel: index 10 + 10 hue + shade. Even shades are fully saturated, odd ones half;
// shade / 2 picks the brightness. Each channel is the truncated value of brightness times its share.
constexpr std::uint32_t WheelColour(int hue, int shade)
{
    constexpr double kBrightness[] = {1.0, 0.65, 0.5, 0.3, 0.15};
    // Integer division pairs the shades: 2 and 3 both take brightness 0.65 and start from 165.75.
    const double value = 255 * kBrightness[shade / 2];
    const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
    // Holds for hue 0..23; a hue of 24 would give sector 6, past the last row of shares.
    const int sector = hue / 4;       // 60 degrees each: red, yellow, green, cyan, blue, magenta
    const double f = (hue % 4) / 4.0; // position inside the sector
    const double full = 1, rising = f, falling = 1 - f, none = 0;
    // In each sector one channel is full, one is absent and the third moves with f. Neighbouring
    // rows meet: as f nears 1, row 0 approaches (1, 1, 0), which is where row 1 starts at f = 0,
    // so the wheel has no jump between sectors.
    const double shares[6][3] = {{full, rising, none},  {falling, full, none}, {none, full, rising},
                                 {none, falling, full}, {rising, none, full},  {full, none, falling}};
    int channel[3] = {};
    // Lower saturation lifts every share towards 1, which pales the colour without dimming its
    // strongest channel. Index 20 is hue 1, shade 0: shares 1, 0.25, 0 give 255, 63, 0. Index 11
    // is hue 0, shade 1: shares 1, 0, 0 give 255, 127, 127.
    for (int c = 0; c < 3; ++c)
        channel[c] = static_cast<int>(value * (1 - saturation + saturation * shares[sector][c]));
    return Rgb(channel[0], channel[1], channel[2]);
}

constexpr std::array<std::uint32_t, 256> MakePalette()
{
    std::array<std::uint32_t, 256> palette{};
    const std::uint32_t fixed[] = {Rgb(0, 0, 0),       Rgb(255, 0, 0),    Rgb(255, 255, 0), Rgb(0, 255, 0),
                                   Rgb(0, 255, 255),   Rgb(0, 0, 255),    Rgb(255, 0, 255), Rgb(255, 255, 255),
                                   Rgb(128, 128, 128), Rgb(192, 192, 192)};
    std::copy(std::begin(fixed), std::end(fixed), palette.begin());
    // The wheel starts at a multiple of ten, so index % 10 is the shade itself: 137 is hue 12,
    // shade 7.
    for (int index = 10; index < 250; ++index)
        palette[index] = WheelColour((index - 10) / 10, index % 10);
    for (int step = 0; step < 6; ++step) {
        // Truncation gives 51, 91, 132, 173, 214, 255. The tiny addend keeps a product that should
        // be whole, such as the last one, from dropping to 254 through floating-point rounding.
        const int grey = static_cast<int>(255 * (0.2 + 0.16 * step) + 1e-9);
        palette[250 + step] = Rgb(grey, grey, grey);
    }
    return palette;
}

// The linetype table holds spans onto these arrays, not copies, so they need static storage. In
// this ISO group a dot is a short drawn dash of 0.5, not a zero length.
constexpr double kIsoDash[] = {12, -3};
constexpr double kIsoDashSpace[] = {12, -18};
constexpr double kIsoLongDashDot[] = {24, -3, 0.5, -3};
constexpr double kIsoLongDashTwoDots[] = {24, -3, 0.5, -3, 0.5, -3};
constexpr double kIsoLongDashThreeDots[] = {24, -3, 0.5, -3, 0.5, -3, 0.5, -3};
constexpr double kIsoDot[] = {0.5, -3};
constexpr double kIsoLongDashShortDash[] = {24, -3, 6, -3};
constexpr double kIsoLongDashTwoShortDashes[] = {24, -3, 6, -3, 6, -3};
constexpr double kIsoDashDot[] = {12, -3, 0.5, -3};
// A pattern repeats after the sum of its absolute lengths, here 1.75. From this group on a dot is
// a true 0, and the variants ending in 2 and X2 halve and double the base pattern, except for the
// long dash of kCenter2.
constexpr double kBorder[] = {0.5, -0.25, 0.5, -0.25, 0, -0.25};
constexpr double kBorder2[] = {0.25, -0.125, 0.25, -0.125, 0, -0.125};
constexpr double kBorderX2[] = {1.0, -0.5, 1.0, -0.5, 0, -0.5};
constexpr double kCenter[] = {1.25, -0.25, 0.25, -0.25};
// The long dash is 0.75, where half of kCenter's would be 0.625; the other three lengths are exact
// halves.
constexpr double kCenter2[] = {0.75, -0.125, 0.125, -0.125};
constexpr double kCenterX2[] = {2.5, -0.5, 0.5, -0.5};
constexpr double kDashDot[] = {0.5, -0.25, 0, -0.25};
constexpr double kDashDot2[] = {0.25, -0.125, 0, -0.125};
constexpr double kDashDotX2[] = {1.0, -0.5, 0, -0.5};
constexpr double kDashed[] = {0.5, -0.25};
constexpr double kDashed2[] = {0.25, -0.125};
constexpr double kDashedX2[] = {1.0, -0.5};
constexpr double kDivide[] = {0.5, -0.25, 0, -0.25, 0, -0.25};
constexpr double kDivide2[] = {0.25, -0.125, 0, -0.125, 0, -0.125};
constexpr double kDivideX2[] = {1.0, -0.5, 0, -0.5, 0, -0.5};
constexpr double kDot[] = {0, -0.25};
constexpr double kDot2[] = {0, -0.125};
constexpr double kDotX2[] = {0, -0.5};
constexpr double kHidden[] = {0.25, -0.125};
constexpr double kHidden2[] = {0.125, -0.0625};
constexpr double kHiddenX2[] = {0.5, -0.25};
constexpr double kPhantom[] = {1.25, -0.25, 0.25, -0.25, 0.25, -0.25};
constexpr double kPhantom2[] = {0.625, -0.125, 0.125, -0.125, 0.125, -0.125};
constexpr double kPhantomX2[] = {2.5, -0.5, 0.5, -0.5, 0.5, -0.5};

// Folds A to Z only, independent of the locale, so any other byte must match exactly. Lengths must
// agree too, so DASHED does not match DASHED2.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

// constinit makes the compiler reject any run-time initialisation, so code that runs during static
// initialisation elsewhere can already read the table.
constinit const std::array<std::uint32_t, 256> kStandardColours = MakePalette();

std::uint32_t StandardColour(int index)
{
    // The test also keeps 256, by layer, from reading one past the end of the array.
    return index >= 1 && index <= 255 ? kStandardColours[index] : 0;
}

// ISO patterns are in millimetres for a 1 mm pen; the others in drawing units of the usual half-unit scale.
constinit const std::array<StandardLinetype, 33> kStandardLinetypes = {{
    {"ACAD_ISO02W100", "ISO tratteggio __ __ __ __ __ __ __ __ __ __ __ __ __", kIsoDash},
    {"ACAD_ISO03W100", "ISO tratteggio spaziato __    __    __    __    __    __", kIsoDashSpace},
    {"ACAD_ISO04W100", "ISO tratto lungo punto ____ . ____ . ____ . ____ . ____", kIsoLongDashDot},
    {"ACAD_ISO05W100", "ISO tratto lungo due punti ____ .. ____ .. ____ .. ____", kIsoLongDashTwoDots},
    {"ACAD_ISO06W100", "ISO tratto lungo tre punti ____ ... ____ ... ____ ... ____", kIsoLongDashThreeDots},
    {"ACAD_ISO07W100", "ISO punti . . . . . . . . . . . . . . . . . . . . . . . .", kIsoDot},
    {"ACAD_ISO08W100", "ISO tratto lungo tratto corto ____ __ ____ __ ____ __ ____", kIsoLongDashShortDash},
    {"ACAD_ISO09W100", "ISO tratto lungo due tratti corti ____ __ __ ____ __ __ ____", kIsoLongDashTwoShortDashes},
    {"ACAD_ISO10W100", "ISO tratto punto __ . __ . __ . __ . __ . __ . __ . __", kIsoDashDot},
    {"BORDER", "Bordo __ __ . __ __ . __ __ . __ __ . __ __ .", kBorder},
    {"BORDER2", "Bordo (.5x) __.__.__.__.__.__.__.__.__.__.__.", kBorder2},
    {"BORDERX2", "Bordo (2x) ____  ____  .  ____  ____  .  ___", kBorderX2},
    {"CENTER", "Asse ____ _ ____ _ ____ _ ____ _ ____ _ ____", kCenter},
    {"CENTER2", "Asse (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___", kCenter2},
    {"CENTERX2", "Asse (2x) ________  __  ________  __  _____", kCenterX2},
    {"DASHDOT", "Tratto punto __ . __ . __ . __ . __ . __ . __", kDashDot},
    {"DASHDOT2", "Tratto punto (.5x) _._._._._._._._._._._._._._.", kDashDot2},
    {"DASHDOTX2", "Tratto punto (2x) ____  .  ____  .  ____  .  ___", kDashDotX2},
    {"DASHED", "Tratteggio __ __ __ __ __ __ __ __ __ __ __ __ __ _", kDashed},
    {"DASHED2", "Tratteggio (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", kDashed2},
    {"DASHEDX2", "Tratteggio (2x) ____  ____  ____  ____  ____  ___", kDashedX2},
    {"DIVIDE", "Divisione ____ . . ____ . . ____ . . ____ . . ____", kDivide},
    {"DIVIDE2", "Divisione (.5x) __..__..__..__..__..__..__..__.._", kDivide2},
    {"DIVIDEX2", "Divisione (2x) ________  .  .  ________  .  .  _", kDivideX2},
    {"DOT", "Punti . . . . . . . . . . . . . . . . . . . . . . . .", kDot},
    {"DOT2", "Punti (.5x) ........................................", kDot2},
    {"DOTX2", "Punti (2x) .    .    .    .    .    .    .    .", kDotX2},
    {"HIDDEN", "Nascosta __ __ __ __ __ __ __ __ __ __ __ __ __ __", kHidden},
    {"HIDDEN2", "Nascosta (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", kHidden2},
    {"HIDDENX2", "Nascosta (2x) ____ ____ ____ ____ ____ ____ ____", kHiddenX2},
    {"PHANTOM", "Fantasma ______  __  __  ______  __  __  ______", kPhantom},
    {"PHANTOM2", "Fantasma (.5x) ___ _ _ ___ _ _ ___ _ _ ___ _ _ ___", kPhantom2},
    {"PHANTOMX2", "Fantasma (2x) ____________    ____    ____    ____", kPhantomX2},
}};

// The position in the table is the index, so reordering or inserting entries changes what existing
// indices mean. For example "center" matches entry 12 and returns 13. A name that is not listed
// returns 0, which StandardLinetypePattern in turn answers with an empty pattern.
std::uint32_t GetStdLtypeIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kStandardLinetypes.size(); ++i)
        if (EqualsIgnoringCase(name, kStandardLinetypes[i].name))
            return static_cast<std::uint32_t>(i + 1);
    return 0;
}

std::span<const double> StandardLinetypePattern(std::uint32_t stdIndex)
{
    // Index 0 must be caught before the subtraction below, which would wrap around in unsigned
    // arithmetic.
    if (stdIndex < 1 || stdIndex > kStandardLinetypes.size())
        return {};
    return kStandardLinetypes[stdIndex - 1].pattern;
}

} // namespace render
