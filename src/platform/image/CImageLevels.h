#pragma once

#include <QImage>

#include <deque>

namespace pix {

// A picture and its reduced levels, each half the size of the one before (rounded up) down to a single pixel,
// so that a zoomed-out view samples a level near its own resolution instead of skipping source pixels (which
// would shimmer on every pan). Levels are made when first asked for, in premultiplied ARGB, level 0 included:
// the picture itself stays in its own format for whoever keeps it. Without reduction only level 0 exists.
class CImageLevels
{
public:
    CImageLevels() = default;
    explicit CImageLevels(QImage picture, bool reduced = true);

    bool IsNull() const noexcept { return m_picture.isNull(); }
    int Width() const noexcept { return m_picture.width(); }
    int Height() const noexcept { return m_picture.height(); }
    const QImage& Picture() const noexcept { return m_picture; }

    // Turning reduction off drops the reduced levels made so far; level 0 is kept.
    void SetReduced(bool reduced);
    bool IsReduced() const noexcept { return m_reduced; }

    int LevelCount() const;
    // The level (clamped to those there are), made now when it is not yet. When memory runs out the smallest
    // level made so far stands in, the nearest there is. References stay valid until the levels are dropped.
    const QImage& Level(int level) const;
    // The level to sample when one window pixel covers the given number of picture pixels.
    int ChooseLevel(double picturePixelsPerWindowPixel) const;

private:
    QImage m_picture;
    bool m_reduced = true;
    // Levels 0, 1, ... made so far: a cache behind the const accessors, filled on the GUI thread only (the
    // renderer's worker threads read a level that is already made).
    mutable std::deque<QImage> m_levels;
};

} // namespace pix
