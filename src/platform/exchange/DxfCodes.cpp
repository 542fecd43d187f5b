/*
 * Converts line weights, colours and dimension variables between the model's values and the codes
 * DXF uses. The functions work from constant tables and keep no state between calls, so they need
 * no order. Dimension variables go through one table of rows: DimVarRows hands it out, and
 * DimVarValue and SetDimVarValue use a row's kind to pick the style field and its coding. Nothing
 * here reports an error: an unknown code gets a fixed fallback, and a number that is not finite is
 * ignored when set.
 */
#include "platform/exchange/DxfCodes.h"

#include "platform/model/tables/CColors.h"

#include <cmath>
#include <limits>

namespace qor::dxf {

enumLineWidth LineWidthOfWeight(std::int64_t weight) noexcept
{
    switch (weight) {
    case -1:
        return lwByLayer;
    case -2:
        return lwByBlock;
    case -3:
        return lwDefault;
    default:
        break;
    }
    // Widths between the standard ones go to the nearest below, as the standard list is what lines show.
    enumLineWidth best = lwDefault;
    // The table must stay in rising order, since the last entry not above the weight wins: 27
    // stops at 25, width code 7, and 300 gets the last code, 23.
    for (std::size_t i = 0; i < std::size(kLineWeights); ++i)
        if (kLineWeights[i] <= weight)
            best = static_cast<enumLineWidth>(i);
    // The table begins at 0, so a negative weight other than the three above matches no entry and
    // gets the default.
    return weight < 0 ? lwDefault : best;
}

std::int16_t WeightOfLineWidth(enumLineWidth width) noexcept
{
    if (width == lwByLayer)
        return -1;
    if (width == lwByBlock)
        return -2;
    // As an unsigned number a negative code becomes huge, so this one comparison guards both ends
    // of the table.
    if (static_cast<std::size_t>(width) < std::size(kLineWeights))
        return kLineWeights[width];
    return -3;
}

// Goes through the whole palette by squared distance, at most 3 * 255 * 255 = 195075. Only a
// smaller distance replaces the best one, so of two equally near colours the lower index is
// returned.
std::int16_t NearestColorIndex(std::uint32_t rgb)
{
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    std::int16_t best = 7;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::int16_t i = 1; i <= 255; ++i) {
        const std::uint32_t bgr = CColors::GetRgb(i); // 0x00BBGGRR
        const long dr = r - static_cast<int>(bgr & 0xFF), dg = g - static_cast<int>((bgr >> 8) & 0xFF),
                   db = b - static_cast<int>((bgr >> 16) & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

namespace {

using K = DimVarRow::Kind;
// A row must fill the pointer its kind reads, as the conversions follow it without a null check:
// dbl for Double, u16 for UInt16, u8 for UInt8 and u32 for the other kinds.
const DimVarRow kRows[] = {
    {"DIMASZ", 41, K::Double, &TDimStyle::arrowSize},
    {"DIMEXO", 42, K::Double, &TDimStyle::extLineOffset},
    {"DIMEXE", 44, K::Double, &TDimStyle::extLineExtension},
    {"DIMRND", 45, K::Double, &TDimStyle::valueIncrement},
    {"DIMDLE", 46, K::Double, &TDimStyle::dimLineExtension},
    {"DIMTXT", 140, K::Double, &TDimStyle::textHeight},
    {"DIMLFAC", 144, K::Double, &TDimStyle::linearScale},
    {"DIMGAP", 147, K::Double, &TDimStyle::textGap},
    {"DIMTIH", 73, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::textInsideHorizontal},
    {"DIMTOH", 74, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::textOutsideHorizontal},
    {"DIMSE1", 75, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::suppressExtLine1},
    {"DIMSE2", 76, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::suppressExtLine2},
    {"DIMTAD", 77, K::UInt32, nullptr, &TDimStyle::textVertical},
    {"DIMZIN", 78, K::Zeros, nullptr, &TDimStyle::linearZeros},
    {"DIMAZIN", 79, K::Zeros, nullptr, &TDimStyle::angularZeros, nullptr, nullptr, true},
    {"DIMTOFL", 172, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::alwaysDrawDimLine},
    {"DIMCLRD", 176, K::UInt16, nullptr, nullptr, &TDimStyle::dimLineColor},
    {"DIMCLRE", 177, K::UInt16, nullptr, nullptr, &TDimStyle::extLineColor},
    {"DIMCLRT", 178, K::UInt16, nullptr, nullptr, &TDimStyle::textColor},
    {"DIMADEC", 179, K::UInt16, nullptr, nullptr, &TDimStyle::angularPrecision, nullptr, true},
    {"DIMDEC", 271, K::UInt16, nullptr, nullptr, &TDimStyle::linearPrecision, nullptr, true},
    {"DIMAUNIT", 275, K::UInt32, nullptr, &TDimStyle::angularFormat, nullptr, nullptr, true},
    {"DIMLUNIT", 277, K::LinearFmt, nullptr, &TDimStyle::linearFormat, nullptr, nullptr, true},
    {"DIMDSEP", 278, K::Separator, nullptr, &TDimStyle::decimalSeparator, nullptr, nullptr, true},
    {"DIMJUST", 280, K::UInt32, nullptr, &TDimStyle::textHorizontal, nullptr, nullptr, true},
    {"DIMSD1", 281, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::suppressDimLine1, true},
    {"DIMSD2", 282, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::suppressDimLine2, true},
    {"DIMUPT", 288, K::UInt8, nullptr, nullptr, nullptr, &TDimStyle::placeTextManually, true},
    {"DIMATFIT", 289, K::UInt32, nullptr, &TDimStyle::fitOption, nullptr, nullptr, true},
};

// Our zero suppression (0 both, 1 none, 2 trailing, 3 leading) against DXF's bits (4 leading, 8 trailing).
constexpr int kZerosToDxf[] = {12, 0, 8, 4};

} // namespace

std::span<const DimVarRow> DimVarRows()
{
    return kRows;
}

double DimVarValue(const DimVarRow& row, const TDimStyle& style)
{
    switch (row.kind) {
    case K::Double:
        return style.*row.dbl;
    case K::UInt32:
        return style.*row.u32;
    case K::UInt16:
        return style.*row.u16;
    case K::UInt8:
        return style.*row.u8;
    case K::Zeros:
        // The mask keeps the index inside the four entries: 3 gives 4, and a stray 5 is taken as 1
        // and gives 0.
        return kZerosToDxf[style.*row.u32 & 3];
    case K::Separator: {
        constexpr int chars[] = {',', '.', ' '};
        // A stored code above 2 is written as a point.
        return chars[style.*row.u32 < 3 ? style.*row.u32 : 1];
    }
    case K::LinearFmt:
        return style.*row.u32 == 0 ? 1 : 2;
    }
    return 0.0;
}

void SetDimVarValue(const DimVarRow& row, TDimStyle& style, double value)
{
    if (!std::isfinite(value))
        return;
    // Bounding the value first keeps the conversion to an integer defined and lets the result fit
    // 16 bits. Fractions are cut off: 2.9 becomes 2, and -1 becomes 0.
    const double clamped = std::fmin(std::fmax(value, 0.0), 65535.0);
    const auto n = static_cast<std::uint32_t>(clamped);
    switch (row.kind) {
    case K::Double:
        // Takes the value as it came, not the clamped one, so negative and large numbers are kept.
        style.*row.dbl = value;
        break;
    case K::UInt32:
        style.*row.u32 = n;
        break;
    case K::UInt16:
        style.*row.u16 = static_cast<std::uint16_t>(n);
        break;
    case K::UInt8:
        style.*row.u8 = static_cast<std::uint8_t>(n > 255 ? 255 : n);
        break;
    case K::Zeros: {
        const bool leading = (n & 4) != 0, trailing = (n & 8) != 0;
        // Only bits 4 and 8 count. 12 has both and gives 0, 8 gives 2, 4 gives 3, and 3 has
        // neither and gives 1.
        style.*row.u32 = leading && trailing ? 0 : trailing ? 2 : leading ? 3 : 1;
        break;
    }
    case K::Separator:
        style.*row.u32 = n == ',' ? 0 : n == ' ' ? 2 : 1;
        break;
    case K::LinearFmt:
        // Any format but 1 becomes 1 here, so a 4 from a file is written back as 2.
        style.*row.u32 = n == 1 ? 0 : 1;
        break;
    }
}

} // namespace qor::dxf
