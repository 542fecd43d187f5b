#pragma once

#include "platform/image/CImageGeoReference.h"
#include "platform/kit/Fault.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <QImage>

#include <cstdint>
#include <filesystem>

namespace pix {

// Why an image file was not read or written; whether it was a read or a write is the caller's to know.
enum class ImageFileError : std::uint8_t
{
    NotFound,
    Unsupported, // no reader or writer for the format, or not a picture in it
    Damaged,
    ReadError,
    TooLarge,
    NoMemory,
    NoSpace,
    Denied,
    WriteError,
};

// An image file, or the world file beside it, that was not read or written.
using ImageFault = krt::Fault<ImageFileError>;

// A bitmap in one of the depths the calibrations know: 1 bit (two colours), 4 bits (up to 16 colours, kept one
// index a byte), 8 bits (palette), 24 bits (RGB) and 32 bits (RGBA). Shared by reference; its pixels are Qt's.
class CDibImage : public krt::IRefCounter
{
public:
    // Refuses (null, with the reason) a picture in no depth above or one that is null.
    static krt::Ref<CDibImage> Create(QImage image, krt::String* failure = nullptr);
    // A new blank bitmap, or null when it is too large to allocate.
    static krt::Ref<CDibImage> Allocate(std::int64_t width, std::int64_t height, int bitsPerPixel,
                                        krt::String* failure = nullptr);
    // Reads an image file (TIFF, PNG, JPEG, BMP, ...) and the world file beside it. An unreadable file, or one too
    // large to allocate, gives null and the fault.
    static krt::Ref<CDibImage> Load(const std::filesystem::path& path, ImageFault* failure = nullptr);

    std::uint32_t GetWidth() const noexcept { return static_cast<std::uint32_t>(m_image.width()); }
    std::uint32_t GetHeight() const noexcept { return static_cast<std::uint32_t>(m_image.height()); }
    int GetBitsPerPixel() const noexcept { return m_bitsPerPixel; }
    const QImage& GetQImage() const noexcept { return m_image; }
    QImage& GetQImage() noexcept { return m_image; }
    const CImageGeoReference& GetGeoReference() const noexcept { return m_geoReference; }
    void SetGeoReference(const CImageGeoReference& reference) { m_geoReference = reference; }

    // Writes the image whole or not at all (a temporary file beside the target, then renamed), in the format of
    // the path's suffix (TIFF when it has none), and, when the reference is valid, its world file the same way.
    // A failure leaves the old files as they were and says why, naming the file that was not written.
    bool SaveImageFile(const std::filesystem::path& path, const CImageGeoReference& reference,
                       ImageFault* failure = nullptr) const;

    // The largest bitmap the layer allocates, in bytes.
    static constexpr std::int64_t kMaxBytes = std::int64_t(8) << 30;

private:
    CDibImage(QImage image, int bitsPerPixel) : m_image(std::move(image)), m_bitsPerPixel(bitsPerPixel) {}

    QImage m_image;
    int m_bitsPerPixel;
    CImageGeoReference m_geoReference;
};

// The bytes of a bitmap of that size and depth, rows padded to 32 bits (4-bit pixels take a byte each), in 64 bits:
// the figure the new-image question shows and the allocation limit is checked against.
std::int64_t BitmapBytes(std::int64_t width, std::int64_t height, int bitsPerPixel);

// The file-type filter of the save dialog, TIFF first.
krt::String GetImageFilterForSave();

} // namespace pix
