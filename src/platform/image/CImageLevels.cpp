/*
 * Halves a picture step by step into a cached chain of smaller images and picks the one that suits
 * a zoom. A request for a level converts the picture first and then reduces the last cached image
 * until the level exists, so a coarse level also makes the finer ones before it. The sizes that
 * Halved gives drive both the count and the images, which keeps the two in step.
 */
#include "platform/image/CImageLevels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pix {

namespace {

// Rounding up gives an odd last column or row a target pixel of its own: 5 becomes 3, then 2, then
// 1.
int Halved(int size)
{
    return std::max(1, (size + 1) / 2);
}

// Each pixel is the mean of the 2 x 2 pixels it covers, or fewer at an odd right or bottom edge. Premultiplied
// channels average without weighting by alpha.
QImage Reduced(const QImage& src)
{
    QImage dst(Halved(src.width()), Halved(src.height()), QImage::Format_ARGB32_Premultiplied);
    if (dst.isNull())
        return dst;
    for (int y = 0; y < dst.height(); ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, src.height() - 1);
        const QRgb* rows[2] = {reinterpret_cast<const QRgb*>(src.constScanLine(y0)),
                               reinterpret_cast<const QRgb*>(src.constScanLine(y1))};
        const int rowCount = y1 > y0 ? 2 : 1;
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < dst.width(); ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, src.width() - 1);
            const int count = rowCount * (x1 > x0 ? 2 : 1);
            int a = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < rowCount; ++j)
                for (int i = x0; i <= x1; ++i) {
                    const QRgb c = rows[j][i];
                    a += qAlpha(c);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            // Adding half the count rounds to nearest: four values summing to 10 give (10 + 2) / 4
            // = 3.
            const int half = count / 2;
            out[x] = qRgba((r + half) / count, (g + half) / count, (b + half) / count, (a + half) / count);
        }
    }
    return dst;
}

} // namespace

CImageLevels::CImageLevels(QImage picture, bool reduced) : m_picture(std::move(picture)), m_reduced(reduced) {}

void CImageLevels::SetReduced(bool reduced)
{
    m_reduced = reduced;
    if (!reduced && m_levels.size() > 1)
        m_levels.resize(1);
}

int CImageLevels::LevelCount() const
{
    if (m_picture.isNull())
        return 0;
    int count = 1;
    if (m_reduced)
        for (int w = m_picture.width(), h = m_picture.height(); w > 1 || h > 1; w = Halved(w), h = Halved(h))
            ++count;
    return count;
}

const QImage& CImageLevels::Level(int level) const
{
    // A null picture counts no levels, so the index becomes 0 and a null image is cached and
    // returned.
    level = std::clamp(level, 0, std::max(0, LevelCount() - 1));
    if (m_levels.empty())
        m_levels.push_back(m_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    while (static_cast<int>(m_levels.size()) <= level && !m_levels.back().isNull()) {
        QImage next = Reduced(m_levels.back());
        if (next.isNull())
            break; // out of memory: the smallest level made so far stands in
        // Growing a deque at its end leaves references to earlier levels valid, which a vector
        // would not.
        m_levels.push_back(std::move(next));
    }
    return m_levels[static_cast<std::size_t>(std::min(level, static_cast<int>(m_levels.size()) - 1))];
}

int CImageLevels::ChooseLevel(double ratio) const
{
    // Written as a negation so that NaN also gives level 0.
    if (!(ratio > 1.0))
        return 0;
    // Clamped before the conversion: an infinite ratio has no integer logarithm.
    const double coarsest = std::max(0, LevelCount() - 1);
    // Rounds towards the finer level: a ratio of 5 has logarithm 2.32 and gives level 2, whose
    // pixels span 4.
    return static_cast<int>(std::min(std::floor(std::log2(ratio)), coarsest));
}

} // namespace pix
