/*
 * Converts an image's pixel-to-world transform to and from the six-line text of a world file.
 * FormatWorldFile and ParseWorldFile must agree on the line order and on the sign of the fourth
 * line, which is the negated pixelSizeY. ReadWorldFile derives the name from the image's path,
 * reads the text and leaves the checking to ParseWorldFile.
 */
#include "platform/image/CImageGeoReference.h"

#include <array>
#include <charconv>
#include <cmath>

namespace pix {

CImageGeoReference CImageGeoReference::Upright(double pixelSize, const krt::geom::PNT_2D& origin)
{
    CImageGeoReference reference;
    reference.valid = true;
    reference.pixelSizeX = pixelSize;
    reference.pixelSizeY = pixelSize;
    reference.origin = origin;
    return reference;
}

krt::geom::PNT_2D CImageGeoReference::PixelToWorld(double col, double row) const
{
    // The row term is subtracted because pixelSizeY holds -E. With Upright(0.5, {1000, 2000}),
    // column 10 and row 4 give (1005, 1998).
    return {pixelSizeX * col + rotationX * row + origin.x, rotationY * col - pixelSizeY * row + origin.y};
}

std::filesystem::path WorldFilePath(const std::filesystem::path& image)
{
    std::string suffix = image.extension().string();
    std::filesystem::path result = image;
    // The suffix includes its dot, so a size below 2 means there is no letter to build from.
    // Longer suffixes shrink: ".tiff" gives ".tfw".
    if (suffix.size() < 2)
        return result.replace_extension(".wld");
    return result.replace_extension(std::string{'.', suffix[1], suffix.back(), 'w'});
}

std::string FormatWorldFile(const CImageGeoReference& reference)
{
    const double values[6] = {reference.pixelSizeX,  reference.rotationY, reference.rotationX,
                              -reference.pixelSizeY, reference.origin.x,  reference.origin.y};
    std::string text;
    for (double value : values) {
        std::array<char, 40> buffer{};
        // to_chars ignores the locale and writes the shortest text that reads back as the same
        // double. The comparison turns a negative zero, as from negating a zero pixelSizeY, into
        // plain 0.
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value == 0.0 ? 0.0 : value);
        text.append(buffer.data(), end.ptr);
        text += "\r\n";
    }
    return text;
}

std::optional<CImageGeoReference> ParseWorldFile(std::string_view text, krt::String* failure)
{
    const auto refuse = [failure](std::string reason) -> std::optional<CImageGeoReference> {
        if (failure)
            *failure = krt::String(std::move(reason));
        return std::nullopt;
    };
    double values[6];
    std::size_t pos = 0;
    for (int line = 0; line < 6; ++line) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        // After a last line without a newline, pos is one past the end; the clamp then gives an
        // empty row, which is refused below, instead of an out-of-range substr.
        std::string_view row = text.substr(std::min(pos, text.size()), end - std::min(pos, text.size()));
        while (!row.empty() && std::isspace(static_cast<unsigned char>(row.front())))
            row.remove_prefix(1);
        while (!row.empty() && std::isspace(static_cast<unsigned char>(row.back())))
            row.remove_suffix(1);
        // from_chars does not accept a leading plus.
        if (!row.empty() && row.front() == '+')
            row.remove_prefix(1);
        const auto result = std::from_chars(row.data(), row.data() + row.size(), values[line]);
        // from_chars also reads "inf" and "nan", hence the isfinite test; it comes last because a
        // failed parse leaves the value unset.
        if (row.empty() || result.ec != std::errc() || result.ptr != row.data() + row.size() ||
            !std::isfinite(values[line]))
            return refuse("world file line " + std::to_string(line + 1) + ": not a number");
        pos = end + 1;
    }
    CImageGeoReference reference;
    reference.valid = true;
    reference.pixelSizeX = values[0];
    reference.rotationY = values[1];
    reference.rotationX = values[2];
    reference.pixelSizeY = -values[3];
    reference.origin = {values[4], values[5]};
    if (values[0] * values[3] - values[1] * values[2] == 0.0)
        return refuse("world file: the pixel axes are degenerate");
    return reference;
}

std::optional<CImageGeoReference> ReadWorldFile(const std::filesystem::path& image, krt::String* failure)
{
    const std::filesystem::path path = WorldFilePath(image);
    // Only a plain file is read: the name comes from the image's, which a drawing file may have given.
    std::error_code error;
    // A missing file returns nothing and leaves failure untouched, unlike an unreadable or
    // malformed one.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    krt::FileResult read;
    const auto text = krt::ReadWholeFile(path, &read, 4096);
    if (!text) {
        if (failure)
            *failure = read.reason;
        return std::nullopt;
    }
    return ParseWorldFile(*text, failure);
}

} // namespace pix
