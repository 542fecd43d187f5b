/*
 * Derives the outline colour and limits the disc size whenever a cursor description is set.
 */
#include "core/CMouseCursorInfo.h"

#include <algorithm>

void CMouseCursorInfo::SetColor(krt::GColor colour) noexcept
{
    m_colour = colour;
    // The brightest component decides, not the average: pure red (255, 0, 0) gets black, while
    // grey (191, 191, 191) gets white.
    const int brightest = std::max({colour.Red(), colour.Green(), colour.Blue()});
    m_alterColour = brightest < 192 ? krt::GColor(255, 255, 255) : krt::GColor(0, 0, 0);
}

void CMouseCursorInfo::Set(std::uint32_t format, krt::GColor colour, krt::GColor /*alterColour*/, std::uint32_t size,
                           std::uint32_t searchSize, std::uint32_t aperture, std::uint32_t penWeight,
                           bool allScreen) noexcept
{
    m_format = format;
    SetColor(colour);
    // A disc of size 50 becomes 30; a cross-hair keeps 50.
    m_size = format == kCrossHair ? size : std::min(size, kMaxDiscSize);
    m_searchSize = searchSize;
    m_aperture = aperture;
    m_penWeight = penWeight;
    m_allScreen = allScreen;
}
