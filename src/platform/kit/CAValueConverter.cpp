/*
 * Turns a number into text, left-padded to a minimum width.
 */
#include "platform/kit/CAValueConverter.h"

#include "platform/kit/Numbers.h"

namespace krt {

String CAValueConverter::ToString(double value, int precision, int width, char fill)
{
    String text = StringDaDouble(value, 0, precision);
    // Fill precedes any sign: with '0', -1.5 in width 6 becomes 00-1.5.
    if (width > 0 && text.Length() < static_cast<std::size_t>(width))
        text = String(std::string(static_cast<std::size_t>(width) - text.Length(), fill)) + text;
    return text;
}

} // namespace krt
