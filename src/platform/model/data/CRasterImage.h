#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>

namespace qor {

// A raster image known to a document: its file and pixel size. The pixels themselves are the image layer's;
// image entities place it in the drawing.
class CRasterImage : public krt::IRefCounter
{
public:
    static krt::Ref<CRasterImage> Create(const krt::String& file, std::uint32_t width, std::uint32_t height);

    const krt::String& GetFile() const noexcept { return m_file; }
    std::uint32_t GetWidth() const noexcept { return m_width; }
    std::uint32_t GetHeight() const noexcept { return m_height; }
    bool IsVisible() const noexcept { return m_visible; }
    void SetVisible(bool visible) noexcept { m_visible = visible; }

private:
    CRasterImage(krt::String file, std::uint32_t width, std::uint32_t height)
        : m_file(std::move(file)), m_width(width), m_height(height)
    {}

    krt::String m_file;
    std::uint32_t m_width;
    std::uint32_t m_height;
    bool m_visible = true;
};

} // namespace qor
