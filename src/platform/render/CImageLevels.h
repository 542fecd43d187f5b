#pragma once

#include "platform/render/RenderTypes.h"

#include <QImage>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <vector>

namespace render {

// A picture and its reduced levels, each half the size of the one before, so that a zoomed-out view samples
// a level near its own resolution instead of skipping source pixels (which would shimmer on every pan).
class CImageLevels
{
public:
    CImageLevels() = default;
    explicit CImageLevels(const QImage& image);

    bool IsNull() const { return m_levels.empty(); }
    int Width() const { return m_levels.empty() ? 0 : m_levels[0].width(); }
    int Height() const { return m_levels.empty() ? 0 : m_levels[0].height(); }
    int LevelCount() const { return static_cast<int>(m_levels.size()); }
    // Level 0 is the picture itself, in premultiplied ARGB.
    const QImage& Level(int level) const { return m_levels[static_cast<std::size_t>(level)]; }
    // The level to sample when one window pixel covers the given number of source pixels.
    int ChooseLevel(double sourcePixelsPerWindowPixel) const;

    // Fills a tile of window pixels, whose upper-left pixel is `topLeft`: each pixel whose centre (at whole
    // window coordinates, as for lines and points) maps (through
    // toImage, window to level-0 picture pixels) into the picture, lies inside the clip polygon (when it has
    // three corners or more) and in the region (when given) samples the level that suits the zoom; the others
    // stay transparent. Answers whether any pixel was filled. A large tile is shared among a few threads.
    bool Resample(QImage& tile, QPoint topLeft, const QTransform& toImage, ImageInterpolation mode,
                  const QPolygonF& clip, const QRegion* region) const;

    // The colour (premultiplied ARGB) at a point of a level in its pixel units: pixel i spans [i, i + 1).
    static QRgb Sample(const QImage& level, double u, double v, ImageInterpolation mode);

private:
    std::vector<QImage> m_levels;
};

} // namespace render
