#pragma once

#include "platform/image/CImageLevels.h"
#include "platform/image/InterpMode.h"

#include <QImage>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

namespace render {

// Fills a tile of window pixels, whose upper-left pixel is `topLeft`: each pixel whose centre (at whole window
// coordinates, as for lines and points) maps (through toImage, window to level-0 picture pixels) into the
// picture, lies inside the clip polygon (when it has three corners or more) and in the region (when given)
// samples the level that suits the zoom; the others stay transparent. Answers whether any pixel was filled.
// A large tile is shared among a few threads.
bool ResampleTile(const pix::CImageLevels& levels, QImage& tile, QPoint topLeft, const QTransform& toImage,
                  pix::enumInterpMode mode, const QPolygonF& clip, const QRegion* region);

// The colour (premultiplied ARGB) at a point of a premultiplied level in its pixel units: pixel i spans
// [i, i + 1).
QRgb SampleLevel(const QImage& level, double u, double v, pix::enumInterpMode mode);

} // namespace render
