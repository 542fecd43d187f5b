/*
 * Moves pictures between image files and in-memory bitmaps held in a few fixed pixel formats. Load
 * hands its decoded picture to Create, where Canonicalise converts it and yields the depth stored
 * beside the pixels; Allocate goes the other way, from a depth to a format. Saving commits the
 * encoded image first and the world file after it. Qt and system errors are translated to
 * ImageFileError on the way out.
 */
#include "platform/image/CDibImage.h"

#include "platform/kit/Numbers.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace pix {

namespace {

krt::String Reason(krt::String* failure, std::string text)
{
    if (failure)
        *failure = krt::String(text);
    return krt::String(std::move(text));
}

QString ToQt(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

void Failure(ImageFault* failure, const std::filesystem::path& path, ImageFileError code)
{
    if (failure)
        *failure = {code, krt::String(path.string()), 0, {}, {}};
}

ImageFileError ReadCause(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return ImageFileError::NotFound;
    case QImageReader::UnsupportedFormatError:
        return ImageFileError::Unsupported;
    case QImageReader::InvalidDataError:
        return ImageFileError::Damaged;
    default:
        return ImageFileError::ReadError;
    }
}

ImageFileError WriteCause(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ResourceError:
        return ImageFileError::NoSpace;
    case QFileDevice::PermissionsError:
        return ImageFileError::Denied;
    default:
        return ImageFileError::WriteError;
    }
}

ImageFileError WriteCause(std::error_code error)
{
    if (error == std::errc::no_space_on_device)
        return ImageFileError::NoSpace;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system)
        return ImageFileError::Denied;
    return ImageFileError::WriteError;
}

// The bits per pixel of a picture in one of the kept formats, converting the others to the nearest kept one.
int Canonicalise(QImage& image)
{
    // A failed conversion leaves a null image while the depth is still returned, so the caller has
    // to test the image afterwards.
    switch (image.format()) {
    case QImage::Format_Mono:
        return 1;
    case QImage::Format_MonoLSB:
        image = image.convertToFormat(QImage::Format_Mono);
        return 1;
    case QImage::Format_Indexed8:
        // The pixels stay one index a byte either way; a palette of 16 entries gives depth 4, one
        // of 17 gives 8.
        return image.colorCount() <= 16 ? 4 : 8;
    case QImage::Format_Grayscale8:
        image = image.convertToFormat(QImage::Format_Indexed8);
        return 8;
    case QImage::Format_RGB888:
        return 24;
    default:
        if (image.hasAlphaChannel()) {
            image = image.convertToFormat(QImage::Format_ARGB32);
            return 32;
        }
        image = image.convertToFormat(QImage::Format_RGB888);
        return 24;
    }
}

// Depths 4 and 8 share a format, so the depth cannot be recovered from the format alone and is
// handed to the constructor separately.
QImage::Format FormatOf(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return QImage::Format_Mono;
    case 4:
    case 8:
        return QImage::Format_Indexed8;
    case 24:
        return QImage::Format_RGB888;
    case 32:
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Invalid;
    }
}

} // namespace

std::int64_t BitmapBytes(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    // An empty size counts 0 bytes, while a side above 2^31 answers INT64_MAX and so fails the
    // kMaxBytes test.
    if (width <= 0 || height <= 0 || width > (std::int64_t(1) << 31) || height > (std::int64_t(1) << 31))
        return width > 0 && height > 0 ? INT64_MAX : 0;
    const int stored = bitsPerPixel == 4 ? 8 : bitsPerPixel;
    // Rows round up to whole 32-bit words: 5 pixels at depth 4 take 40 bits, (40 + 31) / 32 = 2
    // words, so 8 bytes a row.
    return ((width * stored + 31) / 32) * 4 * height;
}

krt::Ref<CDibImage> CDibImage::Create(QImage image, krt::String* failure)
{
    if (image.isNull()) {
        Reason(failure, "the image is empty");
        return {};
    }
    const int bits = Canonicalise(image);
    if (image.isNull()) {
        Reason(failure, "the image cannot be converted: out of memory");
        return {};
    }
    return krt::Ref<CDibImage>::Adopt(new CDibImage(std::move(image), bits));
}

krt::Ref<CDibImage> CDibImage::Allocate(std::int64_t width, std::int64_t height, int bitsPerPixel, krt::String* failure)
{
    const QImage::Format format = FormatOf(bitsPerPixel);
    if (format == QImage::Format_Invalid || width <= 0 || height <= 0) {
        Reason(failure, "invalid image size or depth");
        return {};
    }
    // The side tests run first: at 2^28 by 2^28 and 32 bits the product is 2^58, which fits 64
    // bits, and both sides fit the int casts below.
    if (width > (1 << 28) || height > (1 << 28) || BitmapBytes(width, height, bitsPerPixel) > kMaxBytes) {
        Reason(failure,
               "the image is too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        return {};
    }
    QImage image;
    try {
        image = QImage(static_cast<int>(width), static_cast<int>(height), format);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull()) {
        Reason(failure, "not enough memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        return {};
    }
    return krt::Ref<CDibImage>::Adopt(new CDibImage(std::move(image), bitsPerPixel));
}

krt::Ref<CDibImage> CDibImage::Load(const std::filesystem::path& path, ImageFault* failure)
{
    QImageReader reader(ToQt(path));
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // The size is judged at 32 bits a pixel whatever the file's depth: 50000 x 50000 makes
    // 10,000,000,000 bytes, above the 8,589,934,592 allowed. When the reader cannot tell the size
    // in advance, this test is skipped.
    if (size.isValid() && BitmapBytes(size.width(), size.height(), 32) > kMaxBytes) {
        Failure(failure, path, ImageFileError::TooLarge);
        return {};
    }
    // Qt takes this limit in megabytes, hence the shift by 20: 8 GiB becomes 8192.
    reader.setAllocationLimit(static_cast<int>(kMaxBytes >> 20));
    QImage image;
    try {
        image = reader.read();
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull()) {
        Failure(failure, path, ReadCause(reader.error()));
        return {};
    }
    krt::Ref<CDibImage> result = Create(std::move(image));
    // The picture is known not to be null here, so Create can fail only in converting it, which is
    // reported as lack of memory.
    if (!result)
        Failure(failure, path, ImageFileError::NoMemory);
    if (result) {
        // A missing or unusable world file does not fail the load; the reference then keeps its
        // default, which is not valid.
        krt::String ignored;
        if (auto reference = ReadWorldFile(path, &ignored))
            result->m_geoReference = *reference;
    }
    return result;
}

bool CDibImage::SaveImageFile(const std::filesystem::path& path, const CImageGeoReference& reference,
                              ImageFault* failure) const
{
    std::filesystem::path target = path;
    if (target.extension().empty())
        target += ".tif";
    QSaveFile file(ToQt(target));
    if (!file.open(QIODevice::WriteOnly)) {
        Failure(failure, target, WriteCause(file.error()));
        return false;
    }
    // The writer's format is the suffix without its dot; substr(1) relies on the default suffix
    // added above.
    QImageWriter writer(&file, target.extension().string().substr(1).c_str());
    if (writer.format() == "tif" || writer.format() == "tiff")
        writer.setCompression(1); // lossless LZW
    if (!writer.write(m_image)) {
        file.cancelWriting();
        Failure(failure, target,
                writer.error() == QImageWriter::UnsupportedFormatError ? ImageFileError::Unsupported
                                                                       : WriteCause(file.error()));
        return false;
    }
    if (!file.commit()) {
        Failure(failure, target, WriteCause(file.error()));
        return false;
    }
    // The world file's name follows the target with its added suffix: map gives map.tif and
    // map.tfw. The reference written is the argument, not m_geoReference.
    if (reference.valid) {
        const krt::FileResult world = krt::WriteFileAtomically(WorldFilePath(target), FormatWorldFile(reference));
        if (!world) {
            Failure(failure, WorldFilePath(target), WriteCause(world.error));
            return false;
        }
    }
    return true;
}

krt::String GetImageFilterForSave()
{
    // Qt's file dialogs split the filters at the double semicolons.
    return "TIFF (*.tif *.tiff);;PNG (*.png);;JPEG (*.jpg *.jpeg);;BMP (*.bmp)";
}

} // namespace pix
