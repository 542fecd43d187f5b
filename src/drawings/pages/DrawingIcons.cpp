/*
 * Paints the drawings page's list and toolbar images in code, a new icon at each call. CellIcon
 * and ToolIcon choose a drawing routine by enumerator and hand it to Paint, which lends it a
 * transparent, antialiased canvas and turns the result into an icon. The small shape routines are
 * shared between icons, and Mixed joins two of them into one picture by clipping.
 */
#include "drawings/pages/DrawingIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <functional>

namespace drawingicons {
namespace {

// The shapes below use fixed coordinates meant for a side of 16, so changing this value alone
// would crop them or leave a margin.
constexpr int kSize = 16;
const QColor kInk(50, 50, 50);
const QColor kLamp(250, 205, 40);
const QColor kLampOff(150, 150, 150);
const QColor kLock(200, 150, 40);
const QColor kMixed(120, 120, 120);

QIcon Paint(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p);
    // Painting ends before the icon takes the pixmap, so the pixmap is not shared while a painter
    // is still active on it.
    p.end();
    return QIcon(pixmap);
}

// A bulb: on lit, off grey.
void Bulb(QPainter& p, const QColor& glass)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(glass);
    p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(5.5, 10.5, 5, 3));
    p.drawLine(QPointF(6.5, 14.5), QPointF(9.5, 14.5));
}

// A padlock, its shackle closed or open.
void Padlock(QPainter& p, const QColor& body, bool closed)
{
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // The shackle is 6 wide, so its right leg stands at 5 + 6 = 11 when closed and 8 + 6 = 14 when
    // open.
    const qreal right = closed ? 11 : 14;
    shackle.moveTo(closed ? 5 : 8, 8);
    shackle.lineTo(closed ? 5 : 8, 5);
    // Starts at the left end (180 degrees) and sweeps clockwise over the top to the right end.
    shackle.arcTo(QRectF(closed ? 5 : 8, 2, 6, 6), 180, -180);
    // An open right leg stops at y 6, above the body's top at 7.5 and outside its right edge at
    // 12.5, so it hangs free.
    shackle.lineTo(right, closed ? 8 : 6);
    p.drawPath(shackle);
    p.setPen(QPen(kInk, 1));
    // The body is painted after the shackle and covers the leg ends that reach down to y 8.
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3.5, 7.5, 9, 7), 1, 1);
}

// A palette swatch: coloured or hollow.
void Swatch(QPainter& p, bool on)
{
    p.setPen(QPen(kInk, 1));
    const QRectF box(2.5, 2.5, 11, 11);
    if (on) {
        p.fillRect(QRectF(3, 3, 5, 5), QColor(220, 60, 60));
        p.fillRect(QRectF(8, 3, 5, 5), QColor(60, 170, 60));
        p.fillRect(QRectF(3, 8, 5, 5), QColor(60, 90, 220));
        p.fillRect(QRectF(8, 8, 5, 5), QColor(240, 210, 50));
    }
    // Without a brush the frame leaves the four squares visible; it is drawn after them so that
    // its outline stays on top.
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    if (!on)
        p.drawLine(QPointF(3, 13), QPointF(13, 3));
}

// Half of each state: mixed values of a type's drawings.
void Mixed(QPainter& p, const std::function<void(QPainter&)>& first, const std::function<void(QPainter&)>& second)
{
    // Both routines paint the whole picture, but the clip lets through x 0 to 8 of the first and 8
    // to 16 of the second. The second clip replaces the first. Pen and brush carry over between
    // them, so each routine must set its own.
    p.save();
    p.setClipRect(0, 0, kSize / 2, kSize);
    first(p);
    p.setClipRect(kSize / 2, 0, kSize / 2, kSize);
    second(p);
    p.restore();
}

// Stacked sheets, the picture of a drawing.
void Sheets(QPainter& p)
{
    // The lower sheet comes first, because the upper one overlaps it between y 7.5 and 9.5.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 220, 245));
    p.drawPolygon(QPolygonF({{1.5, 10.5}, {8, 13.5}, {14.5, 10.5}, {8, 7.5}}));
    p.setBrush(QColor(130, 175, 230));
    p.drawPolygon(QPolygonF({{1.5, 6.5}, {8, 9.5}, {14.5, 6.5}, {8, 3.5}}));
}

void Arrow(QPainter& p, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 110, 200));
    // Up has its tip at y 2 and its shaft from 8 to 13; down has its tip at 14 and its shaft from
    // 3 to 8. Both meet the head at the base, y 8.
    const qreal tip = up ? 2 : 14, base = 8;
    p.drawPolygon(QPolygonF({{8, tip}, {2, base}, {14, base}}));
    p.drawRect(QRectF(5.5, up ? 8 : 3, 5, 5));
}

} // namespace

QIcon CellIcon(Cell cell)
{
    switch (cell) {
    case Cell::None:
        return QIcon();
    case Cell::On:
        return Paint([](QPainter& p) { Bulb(p, kLamp); });
    case Cell::Off:
        return Paint([](QPainter& p) { Bulb(p, kLampOff); });
    case Cell::Unlocked:
        return Paint([](QPainter& p) { Padlock(p, QColor(230, 230, 230), false); });
    case Cell::Locked:
        return Paint([](QPainter& p) { Padlock(p, kLock, true); });
    case Cell::NoTypeIcon:
        return Paint(Sheets);
    case Cell::Current:
        return Paint([](QPainter& p) {
            p.setPen(QPen(QColor(30, 140, 50), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
        });
    case Cell::OnMixed:
        return Paint([](QPainter& p) {
            Mixed(
                p, [](QPainter& q) { Bulb(q, kLamp); }, [](QPainter& q) { Bulb(q, kLampOff); });
        });
    case Cell::LockedMixed:
        // Both halves use the closed shackle and differ in body colour only; an open one stands 3
        // units further right and would not join at the middle.
        return Paint([](QPainter& p) {
            Mixed(
                p, [](QPainter& q) { Padlock(q, kLock, true); },
                [](QPainter& q) { Padlock(q, QColor(230, 230, 230), true); });
        });
    case Cell::ColorOn:
        return Paint([](QPainter& p) { Swatch(p, true); });
    case Cell::ColorOff:
        return Paint([](QPainter& p) { Swatch(p, false); });
    case Cell::ColorOnMixed:
        return Paint([](QPainter& p) {
            Mixed(
                p, [](QPainter& q) { Swatch(q, true); }, [](QPainter& q) { Swatch(q, false); });
        });
    case Cell::ColorMixed:
        return Paint([](QPainter& p) {
            const QColor colours[] = {QColor(220, 60, 60), QColor(60, 170, 60), QColor(60, 90, 220)};
            p.setPen(QPen(kMixed, 1));
            for (int i = 0; i < 3; ++i) {
                p.setBrush(colours[i]);
                // The bars start at x 1.5, 6 and 10.5, each 4 wide, which leaves a gap of half a
                // unit.
                p.drawRect(QRectF(1.5 + i * 4.5, 4.5, 4, 7));
            }
        });
    }
    // Reached only by a value that is no enumerator, which gets an empty icon like None.
    return QIcon();
}

QIcon ToolIcon(Tool tool)
{
    switch (tool) {
    case Tool::New:
        return Paint([](QPainter& p) {
            Sheets(p);
            p.setPen(QPen(QColor(30, 140, 50), 2));
            p.drawLine(QPointF(12, 0.5), QPointF(12, 6.5));
            p.drawLine(QPointF(9, 3.5), QPointF(15, 3.5));
        });
    case Tool::Delete:
        return Paint([](QPainter& p) {
            p.setPen(QPen(QColor(200, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        });
    case Tool::TreeView:
        return Paint([](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(3.5, 4), QPointF(3.5, 12.5));
            p.drawLine(QPointF(3.5, 8.5), QPointF(7, 8.5));
            p.drawLine(QPointF(3.5, 12.5), QPointF(7, 12.5));
            // The boxes follow the connecting lines, so the first box covers the top of the trunk.
            p.setBrush(QColor(130, 175, 230));
            p.drawRect(QRectF(1.5, 1.5, 5, 3));
            p.drawRect(QRectF(7.5, 7, 7, 3));
            p.drawRect(QRectF(7.5, 11, 7, 3));
        });
    case Tool::ListView:
        return Paint([](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(130, 175, 230));
            for (int row = 0; row < 3; ++row)
                p.drawRect(QRectF(1.5, 2.5 + row * 4, 13, 3));
        });
    case Tool::MoveUp:
        return Paint([](QPainter& p) { Arrow(p, true); });
    case Tool::MoveDown:
        return Paint([](QPainter& p) { Arrow(p, false); });
    }
    return QIcon();
}

} // namespace drawingicons
