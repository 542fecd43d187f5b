/*
 * Fills a tile by walking its pixels, mapping each one back into the picture and filtering the
 * source pixels around that spot. ResampleTile picks one picture level for the whole tile, then
 * bands of rows call SampleLevel, which reads through PixelAt and rounds through Pack. The bands
 * share the level read-only and write separate rows, so only the "any pixel drawn" flag has to be
 * atomic.
 */
#include "platform/render/ImageResampling.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace render {

namespace {
// Coordinates outside the image take the nearest edge pixel, so filters may reach over the border.
// The image must be non-empty, as the clamp needs a valid range, and hold 32-bit pixels.
QRgb PixelAt(const QImage& img, int x, int y)
{
    x = std::clamp(x, 0, img.width() - 1);
    y = std::clamp(y, 0, img.height() - 1);
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

// Catmull-Rom weights.
void CubicWeights(double t, double w[4])
{
    // The weights belong to the samples at -1, 0, 1 and 2, with t in [0, 1), and sum to 1. At t =
    // 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    const double t2 = t * t;
    const double t3 = t2 * t;
    w[0] = 0.5 * (-t3 + 2 * t2 - t);
    w[1] = 0.5 * (3 * t3 - 5 * t2 + 2);
    w[2] = 0.5 * (-3 * t3 + 4 * t2 + t);
    w[3] = 0.5 * (t3 - t2);
}

// Bicubic weights can be negative, so sums may fall below 0 or above 255. Alpha is clamped first
// because it is the upper limit for the colours.
QRgb Pack(double a, double r, double g, double b)
{
    const int ia = std::clamp(static_cast<int>(std::lround(a)), 0, 255);
    // Premultiplied: no channel may exceed alpha.
    auto ch = [ia](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, ia); };
    return qRgba(ch(r), ch(g), ch(b), ia);
}
} // namespace

QRgb SampleLevel(const QImage& img, double u, double v, pix::enumInterpMode mode)
{
    switch (mode) {
    case pix::enumInterpMode::Nearest:
        return PixelAt(img, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    case pix::enumInterpMode::Bilinear: {
        // Pixel centres lie at half units, hence the shift. For u = 2.25, x is 1.75, so pixel 1
        // weighs 0.25 and pixel 2 weighs 0.75.
        const double x = u - 0.5, y = v - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        double acc[4] = {0, 0, 0, 0};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                const QRgb c = PixelAt(img, x0 + i, y0 + j);
                acc[0] += w * qAlpha(c);
                acc[1] += w * qRed(c);
                acc[2] += w * qGreen(c);
                acc[3] += w * qBlue(c);
            }
        return Pack(acc[0], acc[1], acc[2], acc[3]);
    }
    case pix::enumInterpMode::Bicubic: {
        const double x = u - 0.5, y = v - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        double wx[4], wy[4];
        CubicWeights(x - x0, wx);
        CubicWeights(y - y0, wy);
        double acc[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const double w = wx[i] * wy[j];
                // The four columns and rows start one before the base pixel, matching the order of
                // the weights.
                const QRgb c = PixelAt(img, x0 - 1 + i, y0 - 1 + j);
                acc[0] += w * qAlpha(c);
                acc[1] += w * qRed(c);
                acc[2] += w * qGreen(c);
                acc[3] += w * qBlue(c);
            }
        return Pack(acc[0], acc[1], acc[2], acc[3]);
    }
    }
    return 0;
}

bool ResampleTile(const pix::CImageLevels& levels, QImage& tile, QPoint topLeft, const QTransform& toImage,
                  pix::enumInterpMode mode, const QPolygonF& clip, const QRegion* region)
{
    if (levels.IsNull() || tile.isNull())
        return false;
    const int W = levels.Width(), H = levels.Height();
    const int w = tile.width(), h = tile.height();
    const double x0 = topLeft.x(), y0 = topLeft.y();
    // Source pixels per window pixel at the centre of the tile.
    const QPointF mid(x0 + w * 0.5, y0 + h * 0.5);
    // The root of the area one window pixel covers in the picture: steps of 3 by 12 source pixels
    // give a ratio of 6, whatever the rotation.
    const QPointF m0 = toImage.map(mid), mx = toImage.map(mid + QPointF(1, 0)), my = toImage.map(mid + QPointF(0, 1));
    const double ratio =
        std::sqrt(std::abs((mx.x() - m0.x()) * (my.y() - m0.y()) - (mx.y() - m0.y()) * (my.x() - m0.x())));
    // Made here, on the calling thread, before any worker reads it.
    const QImage& level = levels.Level(levels.ChooseLevel(ratio));
    if (level.isNull())
        return false;
    // The mapping yields level-0 coordinates; these factors, taken from the level's real size,
    // convert them to its own pixels.
    const double ku = static_cast<double>(level.width()) / W, kv = static_cast<double>(level.height()) / H;

    tile.fill(Qt::transparent);
    uchar* const bits = tile.bits(); // detached once: the threads must not call the detaching accessors
    const qsizetype stride = tile.bytesPerLine();
    const bool clipped = clip.size() >= 3;
    std::atomic<bool> any = false;
    auto rows = [&](int from, int to) {
        bool drew = false;
        for (int j = from; j < to; ++j) {
            auto* row = reinterpret_cast<QRgb*>(bits + j * stride);
            for (int i = 0; i < w; ++i) {
                const QPointF centre(x0 + i, y0 + j);
                const QPointF uv = toImage.map(centre);
                // Written as a negated test so that NaN coordinates are rejected too.
                if (!(uv.x() >= 0.0 && uv.x() < W && uv.y() >= 0.0 && uv.y() < H))
                    continue;
                if (clipped && !clip.containsPoint(centre, Qt::OddEvenFill))
                    continue;
                if (region && !region->contains(QPoint(topLeft.x() + i, topLeft.y() + j)))
                    continue;
                row[i] = SampleLevel(level, uv.x() * ku, uv.y() * kv, mode);
                drew = true;
            }
        }
        if (drew)
            any = true;
    };
    const std::int64_t pixels = static_cast<std::int64_t>(w) * h;
    // Below 131072 pixels the calling thread does all the work. hardware_concurrency may answer 0,
    // which the clamp raises to 1.
    const int threads =
        pixels < (1 << 17) ? 1 : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (threads == 1) {
        rows(0, h);
    } else {
        std::vector<std::thread> pool;
        // Rounded up so that no row is left over. With 10 rows and 8 threads the step is 2: five
        // bands do the work and the remaining three are empty and skipped.
        const int step = (h + threads - 1) / threads;
        for (int t = 0; t < threads; ++t) {
            const int from = t * step, to = std::min(h, from + step);
            if (from < to)
                pool.emplace_back(rows, from, to);
        }
        // The workers use this function's locals by reference, so they must all end before the
        // flag is read and the function returns.
        for (std::thread& t : pool)
            t.join();
    }
    return any;
}

} // namespace render
