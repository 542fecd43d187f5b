#pragma once

#include "platform/kit/String.h"

namespace krt {

// Formats values for fields and lists: fixed-point with a given number of decimals, right-aligned in a width
// with a fill character. The decimal mark is a point; a value that rounds to zero has no minus sign.
class CAValueConverter
{
public:
    explicit CAValueConverter(int precision = 6, int width = 0, char fill = ' ')
        : m_precision(precision), m_width(width), m_fill(fill)
    {}

    String ToString(double value) const { return ToString(value, m_precision, m_width, m_fill); }
    static String ToString(double value, int precision, int width = 0, char fill = ' ');

    int GetPrecision() const noexcept { return m_precision; }
    void SetPrecision(int precision) noexcept { m_precision = precision; }

private:
    int m_precision;
    int m_width;
    char m_fill;
};

} // namespace krt
