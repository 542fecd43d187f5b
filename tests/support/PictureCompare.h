#pragma once
// Comparing pictures of two rasterisers: what one lights and the other does not, allowing a pixel of shift
// where the two round differently.

#include <QtGui/QImage>

namespace qor::test {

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
