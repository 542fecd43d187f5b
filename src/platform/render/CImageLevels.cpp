/*
 * Builds a chain of halved copies of a picture and draws a tile of window pixels from the one copy
 * nearest below the zoom. The constructor fills the chain once; the methods here then only read
 * it, which is what lets Resample run its rows on several threads without locks. Resample measures
 * the zoom, has ChooseLevel pick a level, maps each window pixel back to level-0 coordinates,
 * scales those to the level and passes them to Sample. Filtering works on premultiplied channels
 * throughout, so transparent pixels add no colour of their own.
 */
#include "platform/render/CImageLevels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace render {

CImageLevels::CImageLevels(const QImage& image)
{
    if (image.isNull())
        return;
    // The casts to QRgb further down rely on this 32-bit layout.
    m_levels.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Each side halves rounding down but stops at 1, so a 5 x 3 picture gives 2 x 1 and then 1 x
    // 1, which ends the loop.
    while (m_levels.back().width() > 1 || m_levels.back().height() > 1) {
        // Refers into m_levels, so it must not be used once push_back below may have moved the
        // elements.
        const QImage& src = m_levels.back();
        const int w = std::max(1, src.width() / 2);
        const int h = std::max(1, src.height() / 2);
        QImage dst(w, h, QImage::Format_ARGB32_Premultiplied);
        // Box filter over the 2 x 2 source pixels of each pixel (fewer at an odd edge).
        for (int y = 0; y < h; ++y) {
            auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
            // The clamp matters when a side is already 1: its single row is then read twice, and
            // the sum still holds four samples.
            const int y0 = std::min(2 * y, src.height() - 1);
            const int y1 = std::min(2 * y + 1, src.height() - 1);
            const auto* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
            const auto* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(y1));
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, src.width() - 1);
                const int x1 = std::min(2 * x + 1, src.width() - 1);
                const QRgb p[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
                int a = 0, r = 0, g = 0, b = 0;
                for (QRgb c : p) {
                    a += qAlpha(c);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
                // Adding 2 rounds to nearest: alphas 255, 255, 0, 0 sum to 510 and give 128. All
                // channels round alike, so none can exceed alpha.
                out[x] = qRgba((r + 2) / 4, (g + 2) / 4, (b + 2) / 4, (a + 2) / 4);
            }
        }
        m_levels.push_back(std::move(dst));
    }
}

int CImageLevels::ChooseLevel(double ratio) const
{
    // Written as a negation so that a NaN ratio also ends at level 0.
    if (m_levels.empty() || !(ratio > 1.0))
        return 0;
    // Rounding down prefers the finer level: ratio 5 has log2 of about 2.32, hence level 2,
    // reduced by 4.
    const int level = static_cast<int>(std::floor(std::log2(ratio)));
    return std::clamp(level, 0, LevelCount() - 1);
}

namespace {
QRgb PixelAt(const QImage& img, int x, int y)
{
    // Coordinates outside repeat the edge pixel, so the filters may reach past the border.
    x = std::clamp(x, 0, img.width() - 1);
    y = std::clamp(y, 0, img.height() - 1);
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

// Catmull-Rom weights.
void CubicWeights(double t, double w[4])
{
    // For t in [0, 1) between the second and third of four neighbours. The weights sum to 1, and
    // the outer ones can be negative: t = 0.5 gives -0.0625, 0.5625, 0.5625, -0.0625.
    const double t2 = t * t;
    const double t3 = t2 * t;
    w[0] = 0.5 * (-t3 + 2 * t2 - t);
    w[1] = 0.5 * (3 * t3 - 5 * t2 + 2);
    w[2] = 0.5 * (-3 * t3 + 4 * t2 + t);
    w[3] = 0.5 * (t3 - t2);
}

QRgb Pack(double a, double r, double g, double b)
{
    // Alpha is settled first because it caps the rest; bicubic overshoot such as alpha 128.4 with
    // red 140 becomes 128 and 128.
    const int ia = std::clamp(static_cast<int>(std::lround(a)), 0, 255);
    // Premultiplied: no channel may exceed alpha.
    auto ch = [ia](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, ia); };
    return qRgba(ch(r), ch(g), ch(b), ia);
}
} // namespace

QRgb CImageLevels::Sample(const QImage& img, double u, double v, ImageInterpolation mode)
{
    switch (mode) {
    case ImageInterpolation::Nearest:
        return PixelAt(img, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    case ImageInterpolation::Bilinear: {
        // Pixel centres lie at halves, so u = 2.5 gives pixel 2 alone. With u = 0.2, x is -0.3:
        // floor gives -1 and fx 0.7, where truncation would give 0 and a negative weight.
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
    case ImageInterpolation::Bicubic: {
        const double x = u - 0.5, y = v - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        double wx[4], wy[4];
        CubicWeights(x - x0, wx);
        CubicWeights(y - y0, wy);
        double acc[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const double w = wx[i] * wy[j];
                // The four taps run from x0 - 1 to x0 + 2, matching the order of the weights.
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

bool CImageLevels::Resample(QImage& tile, QPoint topLeft, const QTransform& toImage, ImageInterpolation mode,
                            const QPolygonF& clip, const QRegion* region) const
{
    if (m_levels.empty() || tile.isNull())
        return false;
    const int W = Width(), H = Height();
    const int w = tile.width(), h = tile.height();
    const double x0 = topLeft.x(), y0 = topLeft.y();
    // Source pixels per window pixel at the centre of the tile.
    const QPointF mid(x0 + w * 0.5, y0 + h * 0.5);
    const QPointF m0 = toImage.map(mid), mx = toImage.map(mid + QPointF(1, 0)), my = toImage.map(mid + QPointF(0, 1));
    // The root of the area that one window pixel covers in the picture: a stretch of 4 across and
    // 1 down gives 2, hence level 1.
    const double ratio =
        std::sqrt(std::abs((mx.x() - m0.x()) * (my.y() - m0.y()) - (mx.y() - m0.y()) * (my.x() - m0.x())));
    const QImage& level = Level(ChooseLevel(ratio));
    // Taken from the real sizes, since halving rounds down: a width of 5 reduced to 2 needs 0.4,
    // not 0.5.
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
                // Half-open like the pixels themselves; the negated test also turns away NaN.
                if (!(uv.x() >= 0.0 && uv.x() < W && uv.y() >= 0.0 && uv.y() < H))
                    continue;
                if (clipped && !clip.containsPoint(centre, Qt::OddEvenFill))
                    continue;
                if (region && !region->contains(QPoint(topLeft.x() + i, topLeft.y() + j)))
                    continue;
                row[i] = Sample(level, uv.x() * ku, uv.y() * kv, mode);
                drew = true;
            }
        }
        // Each worker touches the shared flag at most once, after its rows.
        if (drew)
            any = true;
    };
    const std::int64_t pixels = static_cast<std::int64_t>(w) * h;
    // hardware_concurrency may return 0, which the clamp turns into 1.
    const int threads =
        pixels < (1 << 17) ? 1 : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (threads == 1) {
        rows(0, h);
    } else {
        std::vector<std::thread> pool;
        // Rounded up so that no row is left over; 10 rows on 8 threads give steps of 2, and the
        // last three threads are not started.
        const int step = (h + threads - 1) / threads;
        for (int t = 0; t < threads; ++t) {
            const int from = t * step, to = std::min(h, from + step);
            if (from < to)
                pool.emplace_back(rows, from, to);
        }
        // The workers hold references to locals of this call, so they must end before it returns.
        for (std::thread& t : pool)
            t.join();
    }
    return any;
}

} // namespace render
