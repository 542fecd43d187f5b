/*
 * Draws a known grid of marks into a scan and measures how far a mark sits from where an image's
 * placement expects it. Drawing and searching share one convention, whole coordinates at pixel
 * centres, so a disc drawn for (10, 20) is also found there. MarkOffset joins placement and
 * search.
 */
#include "SyntheticMap.h"

#include <QtGui/QPainter>

#include <cmath>

namespace qor::test {

using krt::geom::PNT_2D;

QImage DrawScan(const Warp& warp, int width, int height)
{
    QImage scan(width, height, QImage::Format_RGB888);
    scan.fill(Qt::white);
    QPainter painter(&scan);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const PNT_2D& node : Nodes()) {
        const PNT_2D p = warp(node);
        painter.drawEllipse(QPointF(p.x + 0.5, p.y + 0.5), 3.0, 3.0); // pixel centres are at half pixels for Qt
    }
    return scan;
}

bool FindMark(const QImage& image, const PNT_2D& near, int radius, PNT_2D& centre)
{
    double sx = 0.0, sy = 0.0, sw = 0.0;
    const int cx = static_cast<int>(std::lround(near.x)), cy = static_cast<int>(std::lround(near.y));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                continue;
            const double darkness = 255.0 - qGray(image.pixel(x, y));
            // Near-white pixels, grey 224 and up, are left out so that a faint background cannot
            // pull the darkness-weighted mean off the mark.
            if (darkness < 32.0)
                continue;
            sx += darkness * x;
            sy += darkness * y;
            sw += darkness;
        }
    if (sw == 0.0)
        return false;
    centre = PNT_2D(sx / sw, sy / sw);
    return true;
}

PNT_2D MarkOffset(const CQUORImage& image, const PNT_2D& map)
{
    const krt::geom::PNT_3D plane = image.GetRefSys().ToRefSys(krt::geom::PNT_3D(map.x, map.y, 0.0));
    PNT_2D expected;
    // The huge offset fails any pixel tolerance, so a caller needs no separate error check.
    if (!image.GetImage() || !image.Plane2Pixel(plane.x, plane.y, expected.x, expected.y))
        return PNT_2D(1e9, 1e9);
    PNT_2D found;
    if (!FindMark(image.GetImage()->GetQImage(), expected, 7, found))
        return PNT_2D(1e9, 1e9);
    return PNT_2D(found.x - expected.x, found.y - expected.y);
}

} // namespace qor::test
