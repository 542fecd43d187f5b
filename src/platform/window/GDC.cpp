/*
 * Draws lines, shapes, text and image copies into the 32-bit pixels of a QImage, which is either a
 * surface's buffer or the caller's own image. Thin lines, rectangles and fills are computed pixel
 * by pixel, while wide lines, polygons, ellipses and text go through QPainter into a mask first.
 * Apart from CopyFrom, drawing ends in Put, which applies the raster operation and relies on its
 * callers to clip to Bounds(). Changed areas gather in m_touched, and the destructor reports their
 * union to the surface in one call.
 */
#include "platform/window/GDC.h"

#include "platform/window/GSurface.h"
#include "platform/window/GWnd.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

namespace krt {
namespace {

// Dash patterns of thin pens, in pixels: on, off, on, off, ...
struct DashPattern
{
    // Entries from `count` on are zero and are not read.
    std::array<int, 6> runs;
    int count;
};

// The value of GPen::Style is the row index, so a new or moved style needs its row at the same
// place, and a period that divides kPatternCycle.
constexpr DashPattern kDashPatterns[] = {
    {{1}, 1},                // Solid
    {{18, 6}, 2},            // Dash
    {{3, 3}, 2},             // Dot
    {{9, 6, 3, 6}, 4},       // DashDot
    {{9, 3, 3, 3, 3, 3}, 6}, // DashDotDot
    {{0, 1}, 2},             // Null
};

const DashPattern& PatternOf(GPen::Style style)
{
    return kDashPatterns[static_cast<int>(style)];
}

// Every pattern's period divides this, so a line's step count can be kept modulo it.
constexpr std::int64_t kPatternCycle = 24;

// Whether the pixel at this step of a pattern is drawn.
bool PatternOn(const DashPattern& pattern, int step)
{
    int period = 0;
    for (int i = 0; i < pattern.count; ++i)
        period += pattern.runs[static_cast<std::size_t>(i)];
    // Runs are subtracted until the position falls below zero; even runs are on. DashDot at step
    // 16 gives 16-9=7, 7-6=1, 1-3=-2, which ends in run 2, so the pixel is drawn. The Null row has
    // an empty first run and always ends in run 1, off.
    int position = step % period;
    for (int i = 0; i < pattern.count; ++i) {
        position -= pattern.runs[static_cast<std::size_t>(i)];
        if (position < 0)
            return i % 2 == 0;
    }
    return false;
}

Qt::PenStyle QtStyleOf(GPen::Style style)
{
    switch (style) {
    case GPen::Style::Solid:
        return Qt::SolidLine;
    case GPen::Style::Dash:
        return Qt::DashLine;
    case GPen::Style::Dot:
        return Qt::DotLine;
    case GPen::Style::DashDot:
        return Qt::DashDotLine;
    case GPen::Style::DashDotDot:
        return Qt::DashDotDotLine;
    case GPen::Style::Null:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

// The minor-axis offset of step i of a line of `steps` steps that moves `minor` along its minor axis: the
// nearest pixel, halves rounded up. Products of two coordinates near 2^32 need 128 bits.
std::int64_t MidpointStep(std::int64_t i, std::int64_t minor, std::int64_t steps)
{
    using Wide = __int128;
    // Adding `steps` before dividing by twice `steps` does the rounding: with minor 1 and steps 2,
    // step 1 gives (2+2)/4 = 1, and with steps 3 it gives (2+3)/6 = 0. `steps` must not be zero.
    return static_cast<std::int64_t>((Wide{2} * i * minor + steps) / (Wide{2} * steps));
}

// Roles of the pixels of a shape mask: what colour a covered pixel takes.
constexpr QRgb kMaskEmpty = 0xFF000000, kMaskFill = 0xFF000001, kMaskStroke = 0xFF000002;

QImage& ImageOf(GSurface& surface, GDC::Target target)
{
    return target == GDC::Target::Back ? surface.Back() : surface.Front();
}

} // namespace

GDC::GDC(GWnd& window, Target target) : GDC(window.Surface(), target) {}

// The image is held by pointer, so the surface has to outlive the context.
GDC::GDC(GSurface& surface, Target target) : m_image(&ImageOf(surface, target)), m_surface(&surface)
{
    if (target == Target::Back)
        m_surface = nullptr; // the back buffer reaches the screen only when presented
}

GDC::GDC(QImage& image) : m_image(&image)
{
    // Put and CopyFrom address scan lines as QRgb, so an image of another format is converted in
    // place, and the caller's image keeps the new format.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_RGB32);
}

GDC::~GDC()
{
    // m_surface is null for the back buffer, whose drawing is therefore not reported from here.
    if (m_surface && !m_touched.isEmpty())
        m_surface->Damage(m_touched);
}

void GDC::Damage(const QRect& deviceRect)
{
    // Limited by the image and not by the clip: this records an area as changed without drawing in
    // it.
    Touch(deviceRect.intersected(m_image->rect()));
}

void GDC::SetClipRect(const QRect& rect)
{
    // A null rectangle takes the clip away, see Bounds().
    m_clip = rect;
}

GDC::State GDC::SaveState() const
{
    // The current position and the dash phase are not part of the state.
    return {m_op, m_pen, m_brush, m_font, m_textColour, m_bkColour, m_bkMode, m_clip};
}

void GDC::RestoreState(const State& state)
{
    m_op = state.op;
    // Going through SelectPen also restarts the dash pattern, so a line drawn after a restore
    // begins with a fresh dash.
    SelectPen(state.pen);
    m_brush = state.brush;
    m_font = state.font;
    m_textColour = state.textColour;
    m_bkColour = state.bkColour;
    m_bkMode = state.bkMode;
    m_clip = state.clip;
}

GDC::RasterOp GDC::SetROP2(RasterOp op)
{
    // Like the other setters, this hands back the previous value so that the caller can put it
    // back later.
    return std::exchange(m_op, op);
}

GPen GDC::SelectPen(const GPen& pen)
{
    // A newly selected pen starts its pattern at the first run; without this it would go on at the
    // phase the last pen's lines had reached.
    m_patternStep = 0;
    return std::exchange(m_pen, pen);
}

GBrush GDC::SelectBrush(const GBrush& brush)
{
    return std::exchange(m_brush, brush);
}

QFont GDC::SelectFont(const QFont& font)
{
    return std::exchange(m_font, font);
}

GColor GDC::SetTextColor(GColor colour)
{
    return std::exchange(m_textColour, colour);
}

GColor GDC::SetBkColor(GColor colour)
{
    return std::exchange(m_bkColour, colour);
}

GDC::BkMode GDC::SetBkMode(BkMode mode)
{
    return std::exchange(m_bkMode, mode);
}

QRect GDC::Bounds() const noexcept
{
    return m_clip.isNull() ? m_image->rect() : m_image->rect().intersected(m_clip);
}

void GDC::Touch(const QRect& rect) noexcept
{
    if (!rect.isEmpty())
        m_touched = m_touched.united(rect);
}

void GDC::Put(int x, int y, QRgb colour) noexcept
{
    // No bounds check here: x and y must already lie in Bounds(), or memory outside the image is
    // written. The caller also has to Touch what it changed.
    QRgb& pixel = reinterpret_cast<QRgb*>(m_image->scanLine(y))[x];
    switch (m_op) {
    case RasterOp::Copy:
        pixel = colour;
        break;
    case RasterOp::Xor:
        // The mask leaves the alpha byte alone. Drawing the same colour twice restores the pixel,
        // which is why the shapes take care to visit each pixel once.
        pixel ^= colour & 0x00FFFFFF;
        break;
    case RasterOp::Not:
        // The colour argument plays no part: red, green and blue are inverted.
        pixel ^= 0x00FFFFFF;
        break;
    }
}

void GDC::Span(int y, int x0, int x1, QRgb colour) noexcept
{
    // Both ends are inclusive. Clipping happens here, so callers may pass coordinates outside the
    // image, and a reversed range draws nothing.
    const QRect bounds = Bounds();
    if (y < bounds.top() || y > bounds.bottom())
        return;
    x0 = std::max(x0, bounds.left());
    x1 = std::min(x1, bounds.right());
    for (int x = x0; x <= x1; ++x)
        Put(x, y, colour);
    if (x0 <= x1)
        Touch(QRect(QPoint(x0, y), QPoint(x1, y)));
}

// A thin line from a to b without b, each pixel computed on its own (the midpoint rule along the major axis),
// so that clipping never moves a pixel and the walk covers only the visible steps, however far the ends lie.
void GDC::ThinLine(QPoint a, QPoint b)
{
    // Widened before subtracting, as the difference of two int coordinates can overflow an int.
    const std::int64_t dx = std::int64_t{b.x()} - a.x(), dy = std::int64_t{b.y()} - a.y();
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const std::int64_t steps = std::max(adx, ady);
    const std::int64_t start = m_patternStep;
    // The phase advances by the full length, whether or not anything is visible, so that the
    // dashes of connected lines run on across their corners and do not shift with the clip.
    m_patternStep = static_cast<int>((start + steps) % kPatternCycle);
    if (steps == 0 || m_pen.IsNull())
        return;
    const QRect bounds = Bounds();
    const bool xMajor = adx >= ady;
    const std::int64_t major0 = xMajor ? a.x() : a.y(), minor0 = xMajor ? a.y() : a.x();
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1, minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t minorLength = xMajor ? ady : adx;
    const std::int64_t low = xMajor ? bounds.left() : bounds.top(), high = xMajor ? bounds.right() : bounds.bottom();
    // Steps whose major coordinate lies within the bounds.
    std::int64_t first = majorSign > 0 ? low - major0 : major0 - high;
    std::int64_t last = majorSign > 0 ? high - major0 : major0 - low;
    // Example: a line from x 10 down to x 0 with bounds 0 to 4 has first = 10-4 = 6 and last =
    // 10-0 = 10. The limit steps-1 = 9 then leaves out the end pixel, so x runs from 4 to 1.
    // Leaving out the end keeps a joint of two lines from being drawn twice, which under Xor would
    // erase it.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, steps - 1);
    const DashPattern& pattern = PatternOf(m_pen.GetStyle());
    const bool solid = m_pen.GetStyle() == GPen::Style::Solid;
    const QRgb colour = m_pen.Colour().ToRgb();
    // Starts as an inverted box, so that left > right still holds below if no pixel was drawn.
    int left = bounds.right() + 1, right = bounds.left() - 1, top = bounds.bottom() + 1, bottom = bounds.top() - 1;
    for (std::int64_t i = first; i <= last; ++i) {
        // `i` counts from the true start of the line, not from the clipped one, so clipping leaves
        // the dashes in place.
        if (!solid && !PatternOn(pattern, static_cast<int>((start + i) % kPatternCycle)))
            continue;
        const std::int64_t major = major0 + majorSign * i;
        const std::int64_t minor = minor0 + minorSign * MidpointStep(i, minorLength, steps);
        const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        // The range of steps bounds the major axis only; the minor coordinate can still fall
        // outside.
        if (x < bounds.left() || x > bounds.right() || y < bounds.top() || y > bounds.bottom())
            continue;
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        Put(px, py, colour);
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    if (left <= right)
        Touch(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void GDC::LineTo(QPoint p)
{
    if (m_pen.IsThin()) {
        ThinLine(m_position, p);
    } else {
        // A wide line is drawn as a polyline of two points, through the mask.
        const std::array<QPoint, 2> points = {m_position, p};
        Polyline(points);
        m_position = p;
        return;
    }
    m_position = p;
}

// Shapes QPainter draws (wide pens, polygons, ellipses, text) are first drawn into a mask of roles, without
// antialiasing, over the shape's bounds only, then applied pixel by pixel: each covered pixel takes the pen or
// the brush colour exactly once.
QRect GDC::ShapeBounds(std::span<const QPoint> points, int margin) const
{
    // Kept in 64 bits so that adding the margin cannot overflow. With no points the box stays
    // inverted and the result is empty.
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left;
    std::int64_t right = std::numeric_limits<std::int64_t>::min(), bottom = right;
    for (const QPoint& p : points) {
        left = std::min<std::int64_t>(left, p.x());
        right = std::max<std::int64_t>(right, p.x());
        top = std::min<std::int64_t>(top, p.y());
        bottom = std::max<std::int64_t>(bottom, p.y());
    }
    const QRect bounds = Bounds();
    // The margin makes room for the pen around the points: x from 10 to 300 with margin 3 and
    // bounds 0 to 199 gives 7 to 199.
    left = std::max<std::int64_t>(left - margin, bounds.left());
    top = std::max<std::int64_t>(top - margin, bounds.top());
    right = std::min<std::int64_t>(right + margin, bounds.right());
    bottom = std::min<std::int64_t>(bottom + margin, bounds.bottom());
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QPoint(static_cast<int>(right), static_cast<int>(bottom)));
}

// `bounds` must lie within Bounds(), because the pixels go to Put unchecked. `paint` draws in
// device coordinates using only the mask's role colours; it is not called when the bounds are
// empty.
void GDC::PaintMasked(const QRect& bounds, const std::function<void(QPainter&)>& paint, GColor fill, GColor stroke)
{
    if (bounds.isEmpty())
        return;
    QImage mask(bounds.size(), QImage::Format_RGB32);
    mask.fill(kMaskEmpty);
    {
        // The inner scope ends the painter before the mask's pixels are read.
        QPainter painter(&mask);
        // Smoothed edges would mix role colours into values that are no role, and the loop below
        // takes whatever is neither empty nor stroke for fill.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Moves device coordinates onto the mask, whose pixel (0, 0) is the top left of the
        // bounds.
        painter.translate(-bounds.topLeft());
        paint(painter);
    }
    const QRgb fillRgb = fill.ToRgb(), strokeRgb = stroke.ToRgb();
    // Where a stroke covers a fill the mask holds only the stroke, so the raster operation is
    // applied once there, which Xor and Not depend on.
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            if (row[x] != kMaskEmpty)
                Put(x + bounds.left(), y + bounds.top(), row[x] == kMaskStroke ? strokeRgb : fillRgb);
    }
    // The whole box is marked, including pixels the shape did not cover.
    Touch(bounds);
}

namespace {

// The part of the segment a-b inside the rectangle (Liang-Barsky), in doubles.
std::optional<std::pair<QPointF, QPointF>> ClipSegment(QPoint a, QPoint b, const QRectF& rect)
{
    // For a segment from (0,0) to (100,0) and a rectangle with x from 20 to 60 around y 0, the
    // left edge raises t0 to 0.2 and the right edge lowers t1 to 0.6, which yields x 20 to 60.
    const double x0 = a.x(), y0 = a.y(), dx = double(b.x()) - x0, dy = double(b.y()) - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x0 - rect.left(), rect.right() - x0, y0 - rect.top(), rect.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            // The segment runs parallel to this edge: it is either wholly outside, or the edge
            // puts no limit on it.
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return std::pair{QPointF(x0 + t0 * dx, y0 + t0 * dy), QPointF(x0 + t1 * dx, y0 + t1 * dy)};
}

QPen MaskPen(const GPen& pen)
{
    if (pen.IsNull())
        return QPen(Qt::NoPen);
    // Width 0 is Qt's cosmetic pen, one pixel wide. The dashes of such outlines follow Qt's own
    // patterns, since kDashPatterns serves ThinLine alone.
    return QPen(QColor::fromRgb(kMaskStroke), pen.IsThin() ? 0 : pen.Width(), QtStyleOf(pen.GetStyle()), Qt::RoundCap,
                Qt::RoundJoin);
}

} // namespace

void GDC::Polyline(std::span<const QPoint> points)
{
    // Nothing to draw, but the current position still moves to the last point.
    if (points.size() < 2 || m_pen.IsNull()) {
        if (!points.empty())
            m_position = points.back();
        return;
    }
    if (m_pen.IsThin()) {
        for (std::size_t i = 1; i < points.size(); ++i)
            ThinLine(points[i - 1], points[i]);
    } else {
        const QRect bounds = ShapeBounds(points, m_pen.Width());
        // QPainter works in limited precision: segments are first cut to the bounds, grown by the pen's width,
        // so that ends far outside never reach it.
        const QRectF reach = QRectF(bounds).adjusted(-2.0 * m_pen.Width(), -2.0 * m_pen.Width(), 2.0 * m_pen.Width(),
                                                     2.0 * m_pen.Width());
        PaintMasked(
            bounds,
            [&](QPainter& painter) {
                painter.setPen(MaskPen(m_pen));
                QPainterPath path;
                std::optional<QPointF> last;
                for (std::size_t i = 1; i < points.size(); ++i) {
                    const std::optional<std::pair<QPointF, QPointF>> part =
                        ClipSegment(points[i - 1], points[i], reach);
                    if (!part)
                        continue;
                    // A new subpath starts only where clipping left a gap. Segments that meet stay
                    // in one subpath, so that their corner gets a round join and the dashes run
                    // on.
                    if (!last || *last != part->first)
                        path.moveTo(part->first);
                    path.lineTo(part->second);
                    last = part->second;
                }
                painter.drawPath(path);
            },
            m_brush.Colour(), m_pen.Colour());
    }
    m_position = points.back();
}

void GDC::Polygon(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    PaintMasked(
        ShapeBounds(points, std::max(1, m_pen.Width())),
        [&](QPainter& painter) {
            QPolygon polygon;
            for (const QPoint& p : points)
                polygon << p;
            // The fill goes in first without a pen, and the outline then overwrites it in the
            // mask. With a null brush only the outline is drawn.
            if (!m_brush.IsNull()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgb(kMaskFill));
                painter.drawPolygon(polygon, Qt::OddEvenFill);
            }
            painter.setPen(MaskPen(m_pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(polygon);
        },
        m_brush.Colour(), m_pen.Colour());
}

void GDC::Ellipse(const QRect& rect)
{
    // Two opposite corners suffice for the bounds; the margin covers the part of the outline that
    // lies outside the rectangle.
    const std::array<QPoint, 2> corners = {rect.topLeft(), rect.bottomRight()};
    PaintMasked(
        ShapeBounds(corners, std::max(1, m_pen.Width())),
        [&](QPainter& painter) {
            painter.setPen(MaskPen(m_pen));
            painter.setBrush(m_brush.IsNull() ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgb(kMaskFill)));
            painter.drawEllipse(rect);
        },
        m_brush.Colour(), m_pen.Colour());
}

void GDC::Rectangle(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    // With a null pen the brush covers the whole rectangle, otherwise only what the frame leaves.
    QRect inside = rect;
    if (!m_pen.IsNull()) {
        const int width = std::max(1, m_pen.Width());
        const QRgb colour = m_pen.Colour().ToRgb();
        // A frame of the pen's width inside the rectangle: rows at the top and bottom, then the sides between.
        const int rows = std::min(width, (rect.height() + 1) / 2), columns = std::min(width, (rect.width() + 1) / 2);
        // The test keeps the top and bottom rows from meeting: with height 5 and pen width 3, rows
        // is 3, the top takes rows 0 to 2, the bottom takes 4 and 3, and row 2 is not drawn again.
        for (int i = 0; i < rows; ++i) {
            Span(rect.top() + i, rect.left(), rect.right(), colour);
            if (rect.bottom() - i > rect.top() + rows - 1)
                Span(rect.bottom() - i, rect.left(), rect.right(), colour);
        }
        // The sides leave out the rows already drawn above, and the right side is skipped when its
        // columns would overlap the left one's.
        for (int y = rect.top() + rows; y <= rect.bottom() - rows; ++y) {
            Span(y, rect.left(), rect.left() + columns - 1, colour);
            if (rect.right() - columns + 1 > rect.left() + columns - 1)
                Span(y, rect.right() - columns + 1, rect.right(), colour);
        }
        // Becomes empty when the frame fills the rectangle, and then nothing is left for the
        // brush.
        inside = rect.adjusted(columns, rows, -columns, -rows);
    }
    if (!m_brush.IsNull() && !inside.isEmpty())
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            Span(y, inside.left(), inside.right(), m_brush.Colour().ToRgb());
}

void GDC::FillRect(const QRect& rect, const GBrush& brush)
{
    if (brush.IsNull())
        return;
    // Span clips each row and applies the current raster operation; the selected brush is not
    // involved.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        Span(y, rect.left(), rect.right(), brush.Colour().ToRgb());
}

void GDC::FrameRect(const QRect& rect, GColor colour)
{
    // Exchanged directly and not through SelectPen, which would reset the dash phase of the
    // caller's pen.
    const GPen pen = std::exchange(m_pen, GPen(colour));
    const GBrush brush = std::exchange(m_brush, GBrush::None());
    Rectangle(rect);
    m_pen = pen;
    m_brush = brush;
}

void GDC::SetPixel(QPoint p, GColor colour)
{
    if (!Bounds().contains(p))
        return;
    // A single pixel is set to its colour whatever the raster operation; the caller's operation is
    // put back afterwards.
    const RasterOp op = std::exchange(m_op, RasterOp::Copy);
    Put(p.x(), p.y(), colour.ToRgb());
    m_op = op;
    Touch(QRect(p, QSize(1, 1)));
}

std::optional<GColor> GDC::GetPixel(QPoint p) const
{
    // Checked against the image and not the clip: pixels outside the clip can be read.
    if (!m_image->rect().contains(p))
        return std::nullopt;
    return GColor::FromRgb(m_image->pixel(p));
}

QSize GDC::GetTextExtent(const String& text) const
{
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(QString::fromUtf8(text.c_str())), metrics.height()};
}

void GDC::TextOut(QPoint p, const String& text)
{
    // `p` is the top left corner of the text, not its baseline. The mask is no larger than this
    // box, so parts of glyphs that reach beyond it are not drawn.
    const QRect box(p, GetTextExtent(text));
    PaintMasked(
        Bounds().intersected(box),
        [&](QPainter& painter) {
            QFont font = m_font;
            // Text must be free of antialiasing for the same reason as shapes: the mask can hold
            // roles only.
            font.setStyleStrategy(QFont::NoAntialias);
            painter.setFont(font);
            // The opaque background takes the fill role, which becomes m_bkColour; in the other
            // mode, pixels around the glyphs stay empty and keep what the image had.
            if (m_bkMode == BkMode::Opaque)
                painter.fillRect(box, QColor::fromRgb(kMaskFill));
            painter.setPen(QColor::fromRgb(kMaskStroke));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                             QString::fromUtf8(text.c_str()));
        },
        m_bkColour, m_textColour);
}

void GDC::CopyFrom(const QImage& source, const QRect& sourceRect, QPoint destination)
{
    // Cutting the source rectangle on the left or top has to move the destination as well: a
    // rectangle starting at x -5 copied to x 100 starts reading at 0 and writing at 105.
    QRect from = sourceRect.intersected(source.rect());
    QPoint to = destination + (from.topLeft() - sourceRect.topLeft());
    const QRect target = QRect(to, from.size()).intersected(Bounds());
    if (target.isEmpty())
        return;
    // The same in the other direction: if the bounds then cut the target to start at x 110,
    // reading starts at 5.
    from = QRect(from.topLeft() + (target.topLeft() - to), target.size());
    // Copying a QImage only shares its pixels. If the source is this context's own image, scanLine
    // below detaches the target first, so overlapping areas still read the old pixels.
    const QImage converted = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                                 ? source
                                 : source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < target.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(converted.constScanLine(from.top() + y)) + from.left();
        QRgb* out = reinterpret_cast<QRgb*>(m_image->scanLine(target.top() + y)) + target.left();
        // Pixels are copied as they are; the raster operation is not applied.
        std::copy_n(in, target.width(), out);
    }
    Touch(target);
}

void GDC::CopyTo(QImage& destination, QPoint destinationPoint, const QRect& sourceRect) const
{
    // The temporary context may convert `destination` to RGB32. This context's clip does not limit
    // what is read.
    GDC(destination).CopyFrom(*m_image, sourceRect, destinationPoint);
}

GPaintDC::GPaintDC(GWnd& window) : GDC(window), m_window(window), m_paint(window.InvalidBounds())
{
    // Painting is confined to the window's invalid area, the same rectangle that the destructor
    // validates and reports.
    SetClipRect(m_paint);
}

GPaintDC::~GPaintDC()
{
    m_window.ValidateRect(m_paint);
    // Marks the whole paint area as changed, even where nothing was drawn. It must happen here,
    // before the base destructor runs and passes m_touched to the surface.
    Damage(m_paint);
}

} // namespace krt
