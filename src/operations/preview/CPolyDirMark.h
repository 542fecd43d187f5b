#pragma once
#include "platform/kit/Ref.h"
#include "view/IMark.h"

#include <cstdint>

class CQUORView;

// The mark that draws the direction arrows of the selected polylines in the palette colour, with the arrow size.
class CPolyDirMark : public IMark
{
public:
    static krt::Ref<CPolyDirMark> Create(std::uint32_t colourIndex, std::uint32_t arrowSize);
    std::uint32_t GetColourIndex() const noexcept { return m_colour; }
    std::uint32_t GetArrowSize() const noexcept { return m_size; }
    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    CPolyDirMark(std::uint32_t colourIndex, std::uint32_t arrowSize) : m_colour(colourIndex), m_size(arrowSize) {}

    std::uint32_t m_colour;
    std::uint32_t m_size;
};
