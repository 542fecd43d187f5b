#pragma once
#include "platform/kit/Ref.h"
#include "view/IMark.h"

#include <cstdint>

class CQUORView;

// The direction arrows of the polylines in sight, at the end of each segment (of every fifth one for a
// fitted or spline polyline), in the document's polyline-direction colour, arrowSize pixels long.
class CPolyDirMark final : public IMark
{
public:
    static krt::Ref<CPolyDirMark> Create(std::uint32_t arrowSize);
    std::uint32_t GetArrowSize() const noexcept { return m_size; }
    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    explicit CPolyDirMark(std::uint32_t arrowSize) : m_size(arrowSize) {}

    std::uint32_t m_size;
};
