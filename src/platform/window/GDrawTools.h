#pragma once

// The drawing tools of GDC: a colour as the drawing code stores it, a pen and a brush.

#include <QtGui/QColor>

#include <cstdint>

namespace krt {

// A colour as 0x00BBGGRR: red in the low byte. The form colour tables and settings keep.
class GColor
{
public:
    constexpr GColor() = default;
    constexpr GColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : m_ref(red | (static_cast<std::uint32_t>(green) << 8) | (static_cast<std::uint32_t>(blue) << 16))
    {}
    static constexpr GColor FromRef(std::uint32_t ref) { return GColor(ref & 0xFFFFFF); }
    static constexpr GColor FromRgb(QRgb rgb) { return GColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

    constexpr std::uint32_t Ref() const noexcept { return m_ref; }
    constexpr std::uint8_t Red() const noexcept { return m_ref & 0xFF; }
    constexpr std::uint8_t Green() const noexcept { return (m_ref >> 8) & 0xFF; }
    constexpr std::uint8_t Blue() const noexcept { return (m_ref >> 16) & 0xFF; }
    // The pixel value of a QImage::Format_RGB32 image (opaque).
    constexpr QRgb ToRgb() const noexcept { return 0xFF000000u | (Red() << 16) | (Green() << 8) | Blue(); }
    QColor ToQColor() const { return QColor(Red(), Green(), Blue()); }

    constexpr bool operator==(const GColor&) const = default;

private:
    explicit constexpr GColor(std::uint32_t ref) : m_ref(ref) {}
    std::uint32_t m_ref = 0;
};

// A pen: how lines and outlines are drawn. Width is in device pixels; 0 and 1 are both the thin pen.
class GPen
{
public:
    enum class Style
    {
        Solid,
        Dash,
        Dot,
        DashDot,
        DashDotDot,
        Null
    };

    constexpr GPen() = default;
    constexpr GPen(Style style, int width, GColor colour) : m_style(style), m_width(width), m_colour(colour) {}
    constexpr GPen(GColor colour, int width = 1) : m_width(width), m_colour(colour) {}
    static constexpr GPen None() { return GPen(Style::Null, 0, {}); }

    constexpr Style GetStyle() const noexcept { return m_style; }
    constexpr int Width() const noexcept { return m_width; }
    constexpr GColor Colour() const noexcept { return m_colour; }
    constexpr bool IsNull() const noexcept { return m_style == Style::Null; }
    constexpr bool IsThin() const noexcept { return m_width <= 1; }

private:
    Style m_style = Style::Solid;
    int m_width = 1;
    GColor m_colour;
};

// A brush: how rectangles and polygons are filled. A null brush leaves the inside alone.
class GBrush
{
public:
    constexpr GBrush() = default;
    constexpr GBrush(GColor colour) : m_null(false), m_colour(colour) {}
    static constexpr GBrush None() { return GBrush(); }

    constexpr bool IsNull() const noexcept { return m_null; }
    constexpr GColor Colour() const noexcept { return m_colour; }

private:
    bool m_null = true;
    GColor m_colour;
};

} // namespace krt
