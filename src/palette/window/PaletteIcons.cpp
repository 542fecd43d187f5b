/*
 * Paints small button pictures in code on a transparent 16 by 16 pixmap. Each public function
 * hands a drawing lambda to one helper, which sets antialiasing and a thin dark pen before calling
 * it, so a lambda sets only what differs.
 */
#include "palette/window/PaletteIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

namespace {

constexpr int kSize = 16;

template <class Draw>
QPixmap Picture(Draw draw)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(32, 32, 32), 1.2));
    draw(painter);
    return pixmap;
}

// The tip is at (x, y) and the shape reaches 7 to the right and 10.5 down: from (7, 5) it ends at
// 14 and 15.5, still inside the pixmap.
void Arrow(QPainter& painter, double x, double y)
{
    const QPolygonF arrow({{x, y},
                           {x, y + 9},
                           {x + 2.5, y + 6.5},
                           {x + 4.5, y + 10.5},
                           {x + 6, y + 9.8},
                           {x + 4, y + 6},
                           {x + 7, y + 6}});
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
}

} // namespace

namespace PaletteIcons {

QPixmap QuickSelect()
{
    return Picture([](QPainter& p) {
        p.setBrush(QColor(240, 200, 60));
        p.drawPolygon(QPolygonF({{2, 3}, {14, 3}, {9.5, 8.5}, {9.5, 13.5}, {6.5, 12}, {6.5, 8.5}}));
    });
}

QPixmap PickObjects()
{
    return Picture([](QPainter& p) {
        p.setPen(QPen(QColor(0, 90, 200), 1.0, Qt::DashLine));
        p.drawRect(QRectF(1.5, 1.5, 9, 9));
        // Arrow sets a brush but no pen, so the dashed blue one would otherwise outline it too.
        p.setPen(QPen(QColor(32, 32, 32), 1.0));
        Arrow(p, 7, 5);
    });
}

QPixmap PickMode(bool deselectOnPick)
{
    return Picture([deselectOnPick](QPainter& p) {
        p.drawRect(QRectF(1.5, 1.5, 8, 8));
        p.setPen(QPen(QColor(0, 120, 0), 2.0));
        p.drawLine(QPointF(9, 12.5), QPointF(15, 12.5));
        // The horizontal stroke alone reads as a minus; this one makes it a plus.
        if (!deselectOnPick)
            p.drawLine(QPointF(12, 9.5), QPointF(12, 15.5));
    });
}

QPixmap Dots()
{
    return Picture([](QPainter& p) {
        p.setBrush(QColor(32, 32, 32));
        for (const double x : {3.5, 8.0, 12.5})
            p.drawEllipse(QPointF(x, 11), 1.1, 1.1);
    });
}

QPixmap PickArrow()
{
    return Picture([](QPainter& p) { Arrow(p, 4, 2); });
}

} // namespace PaletteIcons
