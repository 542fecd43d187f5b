/*
 * Paints the arrowhead pictures for the lists: DimArrowIcon fills a small pixmap with white, sets
 * a thin antialiased black pen and lets Paint draw the two fixed lines and then the shape of the
 * given type. The helpers for the shapes share one anchor, the point (kTip, kMid), and use
 * whatever pen the painter has. The lines come first, so a filled shape covers the part beneath
 * it. Nothing is cached: each call paints a new icon, and a QGuiApplication must exist by then, as
 * for any QPixmap.
 */
#include "dialogs/dimstyle/DimArrowIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 12;
constexpr double kTip = 19.5; // where the arrowhead meets the extension line
constexpr double kMid = kHeight / 2.0;

using Type = qor::IDimStyle::enumDimArrowType;

// fill: black, white (hiding the dimension line inside) or none.
void Triangle(QPainter& p, double back, double half, Qt::GlobalColor fill)
{
    // With back 8 and half 3 the corners are (19.5, 6), (11.5, 3) and (11.5, 9).
    const QPolygonF shape({QPointF(kTip, kMid), QPointF(kTip - back, kMid - half), QPointF(kTip - back, kMid + half)});
    p.setBrush(fill == Qt::transparent ? QBrush(Qt::NoBrush) : QBrush(fill));
    p.drawPolygon(shape);
}

// A polyline, unlike a polygon, leaves the back open. Equal back and half give a right angle (4
// and 4); 8 and 2 give about 28 degrees.
void Open(QPainter& p, double back, double half)
{
    p.drawPolyline(
        QPolygonF({QPointF(kTip - back, kMid - half), QPointF(kTip, kMid), QPointF(kTip - back, kMid + half)}));
}

// Centred on the tip, so half of the dot lies beyond it: radius 3 reaches x 22.5 of the 24.
void Dot(QPainter& p, double radius, bool filled)
{
    p.setBrush(filled ? QBrush(Qt::black) : Qt::NoBrush);
    p.drawEllipse(QPointF(kTip, kMid), radius, radius);
}

void Paint(QPainter& p, Type type)
{
    // The dimension line, left of the tip; the extension line at the tip.
    p.drawLine(QPointF(1, kMid), QPointF(kTip, kMid));
    p.drawLine(QPointF(kTip + 0.5, 1), QPointF(kTip + 0.5, kHeight - 1));
    switch (type) {
    case qor::IDimStyle::arrowClosedFilled:
        Triangle(p, 8, 3, Qt::black);
        break;
    case qor::IDimStyle::arrowClosedBlank:
        Triangle(p, 8, 3, Qt::white);
        break;
    case qor::IDimStyle::arrowClosed:
        Triangle(p, 8, 3, Qt::transparent);
        break;
    case qor::IDimStyle::arrowDot:
        Dot(p, 2.5, true);
        break;
    case qor::IDimStyle::arrowArchTick:
        // The same stroke as the oblique one below, set apart only by the thicker pen.
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(kTip - 3, kMid + 3), QPointF(kTip + 3, kMid - 3));
        break;
    case qor::IDimStyle::arrowOblique:
        p.drawLine(QPointF(kTip - 3, kMid + 3), QPointF(kTip + 3, kMid - 3));
        break;
    case qor::IDimStyle::arrowOpen:
        Open(p, 8, 3);
        break;
    case qor::IDimStyle::arrowOriginIndicator:
        Dot(p, 3, false);
        break;
    case qor::IDimStyle::arrowOriginIndicator2:
        Dot(p, 3, false);
        Dot(p, 1.5, false);
        break;
    case qor::IDimStyle::arrowOpen90:
        Open(p, 4, 4);
        break;
    case qor::IDimStyle::arrowOpen30:
        Open(p, 8, 2);
        break;
    case qor::IDimStyle::arrowDotSmall:
        Dot(p, 1.2, true);
        break;
    case qor::IDimStyle::arrowDotBlank:
        Dot(p, 2.5, false);
        break;
    case qor::IDimStyle::arrowDotSmallBlank:
        Dot(p, 1.5, false);
        break;
    case qor::IDimStyle::arrowBox:
    case qor::IDimStyle::arrowBoxFilled:
        p.setBrush(type == qor::IDimStyle::arrowBoxFilled ? QBrush(Qt::black) : Qt::NoBrush);
        p.drawRect(QRectF(kTip - 2.5, kMid - 2.5, 5, 5));
        break;
    case qor::IDimStyle::arrowDatumTriangle:
    case qor::IDimStyle::arrowDatumTriangleFilled: {
        // Turned round: the base stands at the tip, from y 2 to 10, and the point lies back at x
        // 13.5.
        const QPolygonF shape({QPointF(kTip, kMid - 4), QPointF(kTip, kMid + 4), QPointF(kTip - 6, kMid)});
        p.setBrush(type == qor::IDimStyle::arrowDatumTriangleFilled ? QBrush(Qt::black) : Qt::NoBrush);
        p.drawPolygon(shape);
        break;
    }
    case qor::IDimStyle::arrowIntegral: {
        // An S from (16.5, 10) to (22.5, 2); its middle passes exactly through the tip.
        QPainterPath path(QPointF(kTip - 3, kMid + 4));
        path.cubicTo(QPointF(kTip, kMid + 4), QPointF(kTip, kMid - 4), QPointF(kTip + 3, kMid - 4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    default:
        break; // none: the bare line
    }
}

} // namespace

QSize DimArrowIconSize()
{
    return {kWidth, kHeight};
}

QIcon DimArrowIcon(Type type)
{
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    Paint(painter, type);
    // Ended before the pixmap is copied into the icon, so that no painter is active on it then.
    painter.end();
    return QIcon(picture);
}
