#pragma once

#include "platform/window/GDrawTools.h"

#include <cstdint>

// How the views draw their own cursor: the shape family, its colours and sizes in pixels. The alternate colour
// is always derived from the main one, so that the outline of the disc shapes stays visible.
class CMouseCursorInfo
{
public:
    // Formats: 1 the cross-hair, 2 to 6 the disc shapes; other values draw nothing.
    static constexpr std::uint32_t kCrossHair = 1;
    static constexpr std::uint32_t kLastFormat = 6;
    // The largest size of the disc shapes.
    static constexpr std::uint32_t kMaxDiscSize = 30;

    CMouseCursorInfo() = default;

    std::uint32_t GetFormat() const noexcept { return m_format; }
    krt::GColor GetColor() const noexcept { return m_colour; }
    krt::GColor GetAlterColor() const noexcept { return m_alterColour; }
    std::uint32_t GetSize() const noexcept { return m_size; }
    std::uint32_t GetSearchSize() const noexcept { return m_searchSize; }
    std::uint32_t GetAperture() const noexcept { return m_aperture; }
    std::uint32_t GetPenWeight() const noexcept { return m_penWeight; }
    bool IsAllScreen() const noexcept { return m_allScreen; }

    void SetFormat(std::uint32_t format) noexcept { m_format = format; }
    // Also derives the alternate colour: white under a dark colour (brightest component below 192), else black.
    void SetColor(krt::GColor colour) noexcept;
    // Every field; the size is limited to kMaxDiscSize unless the format is the cross-hair, and the alternate
    // colour given is replaced by the derived one.
    void Set(std::uint32_t format, krt::GColor colour, krt::GColor alterColour, std::uint32_t size,
             std::uint32_t searchSize, std::uint32_t aperture, std::uint32_t penWeight, bool allScreen) noexcept;

    bool operator==(const CMouseCursorInfo&) const = default;

private:
    std::uint32_t m_format = kCrossHair;
    krt::GColor m_colour{255, 255, 255};
    krt::GColor m_alterColour{255, 255, 255};
    std::uint32_t m_size = 20;
    std::uint32_t m_searchSize = 4;
    std::uint32_t m_aperture = 10;
    std::uint32_t m_penWeight = 1;
    bool m_allScreen = false;
};
