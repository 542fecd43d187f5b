#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>

namespace qor {

struct TImagePlacement;

// A raster image known to a document: its file and pixel size. The pixels themselves are the image layer's;
// image entities place it in the drawing. An image made here has no pixels: it stands for a file that could
// not be read, keeping its name and size so that a save writes it back unchanged.
class CRasterImage : public krt::IRefCounter
{
public:
    static krt::Ref<CRasterImage> Create(const krt::String& file, std::uint32_t width, std::uint32_t height);

    const krt::String& GetFile() const noexcept { return m_file; }
    std::uint32_t GetWidth() const noexcept { return m_width; }
    std::uint32_t GetHeight() const noexcept { return m_height; }
    bool IsVisible() const noexcept { return m_visible; }
    void SetVisible(bool visible) noexcept { m_visible = visible; }
    void SetFile(const krt::String& file) { m_file = file; }

    // An image entity places the image: from then on that entity draws it (the drawing's own list no longer
    // does) and the image's own placement, which the calibrations work in, follows the entity's.
    void PlaceBy(const TImagePlacement& placement)
    {
        m_placedByEntity = true;
        OnPlaced(placement);
    }
    bool IsPlacedByEntity() const noexcept { return m_placedByEntity; }
    // Whether the pixels were read; an image without them is drawn as its frame.
    virtual bool HasPixels() const noexcept { return false; }

protected:
    // The image layer derives its pixel-holding image from this one.
    ~CRasterImage() override = default;
    // An image without pixels has no placement of its own to follow the entity's.
    virtual void OnPlaced(const TImagePlacement&) {}
    CRasterImage(krt::String file, std::uint32_t width, std::uint32_t height)
        : m_file(std::move(file)), m_width(width), m_height(height)
    {}

private:
    krt::String m_file;
    std::uint32_t m_width;
    std::uint32_t m_height;
    bool m_visible = true;
    bool m_placedByEntity = false;
};

} // namespace qor
