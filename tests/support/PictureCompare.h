#pragma once
// Comparing pictures: pixel by pixel, where two must be the same picture, and, for pictures of two rasterisers,
// what one lights and the other does not, allowing a pixel of shift where the two round differently.

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

namespace qor::test {

// The first pixel, row by row, at which two pictures differ, with its colour in each, as premultiplied ARGB:
// none where that picture has no such pixel (the two are not of one size).
struct TPixelDifference
{
    int x = 0, y = 0;
    std::optional<QRgb> first, second;

    std::string Describe() const
    {
        const auto colour = [](const std::optional<QRgb>& c) {
            std::ostringstream text;
            if (c)
                text << std::hex << std::setw(8) << std::setfill('0') << *c;
            else
                text << "none";
            return text.str();
        };
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " (" + colour(first) + " against " +
               colour(second) + ")";
    }
};

// Where two pictures first differ in their pixels, or none when every pixel is the same. Pixels alone are
// compared, both pictures read in one format, premultiplied ARGB, in which two pixels are equal exactly when
// they paint alike: a format, a colour table, a resolution or a text of its own makes no difference, as it
// does to QImage's equality.
inline std::optional<TPixelDifference> FirstDifferentPixel(const QImage& a, const QImage& b)
{
    constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
    const QImage first = a.isNull() ? QImage() : a.convertToFormat(kFormat);
    const QImage second = b.isNull() ? QImage() : b.convertToFormat(kFormat);
    const auto at = [](const QImage& image, int x, int y) -> std::optional<QRgb> {
        if (x >= image.width() || y >= image.height())
            return std::nullopt;
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    };
    const auto difference = [&](int x, int y) { return TPixelDifference{x, y, at(first, x, y), at(second, x, y)}; };
    const int width = std::min(first.width(), second.width());
    const int height = std::min(first.height(), second.height());
    for (int y = 0; y < height; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        if (std::memcmp(p, q, static_cast<std::size_t>(width) * sizeof(QRgb)) != 0)
            return difference(static_cast<int>(std::mismatch(p, p + width, q).first - p), y);
        // The row goes on in one picture only.
        if (first.width() != second.width())
            return difference(width, y);
    }
    // Rows that one picture has and the other has not.
    if (std::max(first.height(), second.height()) > height &&
        (first.height() > height ? first.width() : second.width()) > 0)
        return difference(0, height);
    return std::nullopt;
}

// For an expectation: the same pixels, else where they first differ.
inline testing::AssertionResult SamePixels(const QImage& a, const QImage& b)
{
    if (const std::optional<TPixelDifference> difference = FirstDifferentPixel(a, b))
        return testing::AssertionFailure() << "the pictures differ, first at " << difference->Describe();
    return testing::AssertionSuccess();
}

// Pixels of either picture that are not the background's colour and have no pixel of their colour within one
// pixel in the other picture.
inline int Unmatched(const QImage& a, const QImage& b, QRgb background)
{
    const auto near = [](const QImage& img, int x, int y, QRgb c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.rect().contains(x + dx, y + dy) && img.pixel(x + dx, y + dy) == c)
                    return true;
        return false;
    };
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != background && !near(b, x, y, a.pixel(x, y)))
                ++n;
            if (b.pixel(x, y) != background && !near(a, x, y, b.pixel(x, y)))
                ++n;
        }
    return n;
}

} // namespace qor::test
