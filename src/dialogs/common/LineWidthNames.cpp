/*
 * Maps line-width codes to names, to hundredths of a millimetre and to screen pixels, and converts
 * the display scale to and from slider positions. To get a drawn thickness, a by-layer or by-block
 * code is first resolved with GetRealLineWidth, then GetLwHundredths replaces the default code and
 * reads the table, and HundredthsMmToPixels converts the result.
 */
#include "dialogs/common/LineWidthNames.h"

#include "platform/model/core/ModelTypes.h"
#include "platform/model/tables/CLayer.h"
#include "resources/strings/Str.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <array>
#include <cmath>

using qor::Str;

namespace {

// A row's position in the table is its code: code 7 is the row with 25 hundredths, or 0.25 mm.
// Inserting or moving a row changes the meaning of the codes after it.
struct LwRow
{
    int hundredths;
    Str name;
};

// The ids of the names are not consecutive: a name is found here, never computed.
constexpr std::array<LwRow, 24> kWidths = {{
    {0, Str::Lw000},   {5, Str::Lw005},   {9, Str::Lw009},   {13, Str::Lw013},  {15, Str::Lw015},  {18, Str::Lw018},
    {20, Str::Lw020},  {25, Str::Lw025},  {30, Str::Lw030},  {35, Str::Lw035},  {40, Str::Lw040},  {50, Str::Lw050},
    {53, Str::Lw053},  {60, Str::Lw060},  {70, Str::Lw070},  {80, Str::Lw080},  {90, Str::Lw090},  {100, Str::Lw100},
    {106, Str::Lw106}, {120, Str::Lw120}, {140, Str::Lw140}, {158, Str::Lw158}, {200, Str::Lw200}, {211, Str::Lw211},
}};

// The highest position, not the count: positions run from 0 to 16.
constexpr int kSliderPositions = 16;
constexpr double kSliderStep = 6.25;

} // namespace

std::uint32_t GetLwStringId(std::uint32_t code)
{
    switch (code) {
    case qor::lwDefault:
        return static_cast<std::uint32_t>(Str::LwDefault);
    case qor::lwByLayer:
        return static_cast<std::uint32_t>(Str::LwByLayer);
    case qor::lwByBlock:
        return static_cast<std::uint32_t>(Str::LwByBlock);
    default:
        return static_cast<std::uint32_t>(code < kWidths.size() ? kWidths[code].name : kWidths[0].name);
    }
}

void GetLwItemName(std::uint32_t code, krt::String& name)
{
    name = qor::LoadStr(static_cast<Str>(GetLwStringId(code)));
}

krt::String GetEnumStringLw(std::uint32_t code)
{
    krt::String name;
    GetLwItemName(code, name);
    return name;
}

// The default code is replaced once only. By layer and by block lie outside the table and give 0,
// so they must be resolved beforehand.
int GetLwHundredths(std::uint32_t code, std::uint32_t defaultCode)
{
    if (code == qor::lwDefault)
        code = defaultCode;
    return code < kWidths.size() ? kWidths[code].hundredths : 0;
}

// An inch is 2540 hundredths of a millimetre. The division truncates: at 96 dpi, 100 gives 3
// pixels and 25 gives 0, so callers set their own minimum. Without a screen 96 dpi is assumed.
int HundredthsMmToPixels(int hundredths)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
    return dpi * hundredths / 2540;
}

std::uint32_t GetRealLineWidth(std::uint32_t code, const qor::CLayer* layer, std::uint32_t blockCode)
{
    if (code == qor::lwByLayer)
        return layer ? static_cast<std::uint32_t>(layer->GetLineWidth()) : code;
    if (code == qor::lwByBlock)
        return blockCode;
    return code;
}

// Truncates, then clamps: 55 gives 0.8 and so 0, 100 gives 8, and 155 gives 16.8 and so 16.
// Position 8 stands for 105, which comes back as 8.8 and so 8 again.
int LwScaleToSliderPos(double scale)
{
    return std::clamp(static_cast<int>(std::trunc((scale - 50.0) / kSliderStep)), 0, kSliderPositions);
}

double SliderPosToLwScale(int position)
{
    return position * kSliderStep + 55.0;
}
