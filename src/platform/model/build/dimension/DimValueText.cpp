// The text of a measured value: numbers are written with to_chars, so the decimal mark never depends on
// the locale, and the style's separator, zero suppression, prefix and suffix are applied to that text.
#include "platform/model/build/DimensionBuilder.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

namespace qor {
namespace {

constexpr std::uint16_t kMaxPrecision = 8;

// The two halves of a zero-suppression code; codes beyond 3 suppress nothing.
struct ZeroSuppression
{
    bool leading = false;
    bool trailing = false;
};

ZeroSuppression ReadZeros(std::uint32_t code)
{
    switch (code) {
    case 0:
        return {true, true};
    case 2:
        return {false, true};
    case 3:
        return {true, false};
    default:
        return {};
    }
}

// A double holds 15 significant decimal digits faithfully: read at that many, it is the value the user entered
// (2.675, not 2.67499999999999982) or the exact ratio a computation meant (2.5, not 2.4999999999999996).
constexpr int kFaithfulDigits = 15;

// Rounds half away from zero, as a draughtsman reads a value (12.5 -> 13, 0.125 -> 0.13): to `decimals`
// places, or with scientific to `decimals` places of the mantissa, on the value as a decimal number.
double RoundHalfAway(double value, int decimals, bool scientific = false)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kFaithfulDigits - 1);
    const std::string_view text(buffer, written.ptr); // "-d.dddddddddddddde+XX"
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    int exponent = 0;
    const char* exponentText = text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0);
    std::from_chars(exponentText, text.data() + text.size(), exponent);
    const int keep = scientific ? 1 + decimals : exponent + 1 + decimals;
    if (keep >= kFaithfulDigits)
        return value;
    if (keep < 0)
        return std::copysign(0.0, value);
    std::uint64_t kept = 0;
    for (int i = 0; i < keep; ++i)
        kept = kept * 10 + static_cast<std::uint64_t>(digits[static_cast<std::size_t>(i)] - '0');
    if (digits[static_cast<std::size_t>(keep)] >= '5')
        ++kept;
    // kept units of the last place shown, written as a decimal and read back: the double nearest to it.
    const std::string rounded =
        (negative ? "-" : "") + std::to_string(kept) + "e" + std::to_string(exponent + 1 - keep);
    double result = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return result;
}

std::string ToFixed(double value, int decimals)
{
    // Room for the largest double written out in full, with the most decimals a style asks for.
    char buffer[std::numeric_limits<double>::max_exponent10 + kMaxPrecision + 8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

std::string ToScientific(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// Drops the minus sign of a text whose digits are all zero ("-0.00" is never shown).
void DropNegativeZero(std::string& text)
{
    if (text.empty() || text.front() != '-')
        return;
    const std::size_t end = text.find('E');
    for (std::size_t i = 1; i < std::min(end, text.size()); ++i)
        if (text[i] >= '1' && text[i] <= '9')
            return;
    text.erase(0, 1);
}

// Zero suppression on a plain decimal number ("-0.500"): the zero before the mark, the zeros after the last
// significant decimal, and the mark itself when no decimal is left. A number left without digits reads "0".
std::string SuppressZeros(std::string number, ZeroSuppression zeros)
{
    const std::size_t mark = number.find('.');
    if (zeros.trailing && mark != std::string::npos) {
        std::size_t last = number.find_last_not_of('0');
        if (last == mark)
            --last;
        number.erase(last + 1);
    }
    if (zeros.leading) {
        const std::size_t first = number.front() == '-' ? 1 : 0;
        if (number.size() > first + 1 && number[first] == '0' && number[first + 1] == '.')
            number.erase(first, 1);
    }
    if (number.empty() || number == "-" || number == "." || number == "-.")
        return "0";
    return number;
}

std::string ApplySeparator(std::string text, std::uint32_t separator)
{
    const char mark = separator == 0 ? ',' : separator == 2 ? ' ' : '.';
    for (char& c : text)
        if (c == '.')
            c = mark;
    return text;
}

// A decimal number with its zero suppression; scientific numbers suppress in the mantissa only.
std::string FormatNumber(double value, int decimals, bool scientific, ZeroSuppression zeros)
{
    const double rounded = RoundHalfAway(value, decimals, scientific);
    std::string text = scientific ? ToScientific(rounded, decimals) : ToFixed(rounded, decimals);
    DropNegativeZero(text);
    const std::size_t exponent = text.find('E');
    if (exponent == std::string::npos)
        return SuppressZeros(text, zeros);
    return SuppressZeros(text.substr(0, exponent), zeros) + text.substr(exponent);
}

int Decimals(std::uint16_t precision)
{
    return static_cast<int>(std::min(precision, kMaxPrecision));
}

// Prefix and suffix belong to linear values (a unit such as " m"); the decimal mark is the document's for both.
krt::String DecorateLinear(const std::string& value, const TDimStyle& style)
{
    return krt::String(style.prefix.str() + ApplySeparator(value, style.decimalSeparator) + style.suffix.str());
}

// Degrees, minutes and seconds: precision 0 degrees only, 1 and 2 with minutes, 3 and 4 with seconds, 5 to 8
// seconds with 1 to 4 decimals. The last field is rounded, and carries into the ones before it.
std::string FormatDms(double degrees, std::uint16_t precision, ZeroSuppression zeros)
{
    const bool negative = degrees < 0.0;
    const double value = std::fabs(degrees);
    const int p = Decimals(precision);
    std::string text;
    if (p == 0) {
        text = ToFixed(RoundHalfAway(value, 0), 0) + "°";
    } else if (p <= 2) {
        const double totalMinutes = RoundHalfAway(value * 60.0, 0);
        const double d = std::floor(totalMinutes / 60.0);
        const int m = static_cast<int>(totalMinutes - d * 60.0);
        text = ToFixed(d, 0) + "°" + (m < 10 ? "0" : "") + std::to_string(m) + "'";
    } else {
        const int secondDecimals = p <= 4 ? 0 : p - 4;
        const double scale = std::pow(10.0, secondDecimals);
        const double totalUnits = RoundHalfAway(value * 3600.0 * scale, 0); // in units of the last decimal of a second
        const double unitsPerDegree = 3600.0 * scale;
        const double d = std::floor(totalUnits / unitsPerDegree);
        const double rest = totalUnits - d * unitsPerDegree;
        const int m = static_cast<int>(std::floor(rest / (60.0 * scale)));
        const double s = (rest - m * 60.0 * scale) / scale;
        std::string seconds = SuppressZeros(ToFixed(s, secondDecimals), {false, zeros.trailing});
        if (s < 10.0)
            seconds.insert(0, "0");
        text = ToFixed(d, 0) + "°" + (m < 10 ? "0" : "") + std::to_string(m) + "'" + seconds + "\"";
    }
    const bool allZero = text.find_first_of("123456789") == std::string::npos;
    return negative && !allZero ? "-" + text : text;
}

} // namespace

krt::String FormatDimLinearValue(double value, const TDimStyle& style)
{
    double shown = value * style.linearScale;
    if (style.valueIncrement > 0.0)
        shown = RoundHalfAway(shown / style.valueIncrement, 0) * style.valueIncrement;
    const bool scientific = style.linearFormat == 0;
    return DecorateLinear(
        FormatNumber(shown, Decimals(style.linearPrecision), scientific, ReadZeros(style.linearZeros)), style);
}

krt::String FormatDimAngularValue(double radians, const TDimStyle& style)
{
    const ZeroSuppression zeros = ReadZeros(style.angularZeros);
    const int decimals = Decimals(style.angularPrecision);
    const double degrees = radians * 180.0 / std::numbers::pi;
    std::string text;
    switch (style.angularFormat) {
    case 1:
        text = FormatDms(degrees, style.angularPrecision, zeros);
        break;
    case 2:
        text = FormatNumber(radians * 200.0 / std::numbers::pi, decimals, false, zeros) + "g";
        break;
    case 3:
        text = FormatNumber(radians, decimals, false, zeros) + "r";
        break;
    default:
        text = FormatNumber(degrees, decimals, false, zeros) + "°";
        break;
    }
    return krt::String(ApplySeparator(text, style.decimalSeparator));
}

} // namespace qor
