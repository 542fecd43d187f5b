#pragma once

#include "platform/kit/String.h"
#include "platform/window/GDrawTools.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include <functional>
#include <optional>
#include <span>

class QPainter;

namespace krt {

class GWnd;
class GSurface;

// A drawing context that draws at once into an image: a window's front image or back buffer (GSurface), or
// any RGB32 image. It works in device pixels; rectangles are Qt rectangles (left..right inclusive).
// Thin solid and patterned lines, rectangles, fills and pixels are written straight into the image bits, never
// antialiased, each pixel once: in exclusive-or mode the same drawing twice restores the image exactly. A line
// leaves out its last pixel, so the segments of a polyline meet without a pixel drawn twice. Wide pens, polygons,
// ellipses and text go through QPainter, also without antialiasing. Drawing on a window's surface damages what
// it touched, and that part reaches the screen at the next paint.
class GDC
{
public:
    enum class Target
    {
        Front,
        Back
    };
    // Copy puts the pen or brush colour; Xor combines it with the pixel by exclusive or; Not inverts the pixel.
    enum class RasterOp
    {
        Copy,
        Xor,
        Not
    };
    enum class BkMode
    {
        Transparent,
        Opaque
    };

    explicit GDC(GWnd& window, Target target = Target::Front);
    explicit GDC(GSurface& surface, Target target = Target::Front);
    explicit GDC(QImage& image);
    ~GDC();
    GDC(const GDC&) = delete;
    GDC& operator=(const GDC&) = delete;

    // The image drawn into, and its surface (null for a plain image). A renderer may write into the image
    // directly and report what it changed with Damage().
    QImage& Image() noexcept { return *m_image; }
    GSurface* Surface() noexcept { return m_surface; }
    void Damage(const QRect& deviceRect);

    // Drawing is clipped to the image and, when set, to this rectangle.
    void SetClipRect(const QRect& rect);
    QRect ClipRect() const noexcept { return m_clip; }

    // The selected objects, modes and clip, put back whole by RestoreState (a scope around foreign drawing).
    struct State
    {
        RasterOp op;
        GPen pen;
        GBrush brush;
        QFont font;
        GColor textColour;
        GColor bkColour;
        BkMode bkMode;
        QRect clip;
    };
    State SaveState() const;
    void RestoreState(const State& state);

    RasterOp SetROP2(RasterOp op);
    RasterOp GetROP2() const noexcept { return m_op; }
    GPen SelectPen(const GPen& pen);
    GBrush SelectBrush(const GBrush& brush);
    QFont SelectFont(const QFont& font);
    GColor SetTextColor(GColor colour);
    GColor SetBkColor(GColor colour);
    BkMode SetBkMode(BkMode mode);

    void MoveTo(QPoint p) noexcept { m_position = p; }
    QPoint CurrentPosition() const noexcept { return m_position; }
    // A line from the current position to p, without p's pixel; p becomes the current position.
    void LineTo(QPoint p);
    // Lines through the points; the last point's pixel is left out.
    void Polyline(std::span<const QPoint> points);
    // A closed polygon filled with the brush (odd-even rule) and outlined with the pen.
    void Polygon(std::span<const QPoint> points);
    // Outline with the pen, inside filled with the brush.
    void Rectangle(const QRect& rect);
    void FillRect(const QRect& rect, const GBrush& brush);
    void FrameRect(const QRect& rect, GColor colour);
    void Ellipse(const QRect& rect);

    void SetPixel(QPoint p, GColor colour);
    // The pixel's colour; nothing outside the image.
    std::optional<GColor> GetPixel(QPoint p) const;

    // Text with its top-left corner at p, in the selected font and text colour; with an opaque background the
    // text's box is filled with the background colour first.
    void TextOut(QPoint p, const String& text);
    QSize GetTextExtent(const String& text) const;

    // Block copies between images, in device pixels (the save-under store of a cursor, a picture).
    void CopyFrom(const QImage& source, const QRect& sourceRect, QPoint destination);
    void CopyTo(QImage& destination, QPoint destinationPoint, const QRect& sourceRect) const;

private:
    QRect Bounds() const noexcept;
    void ThinLine(QPoint a, QPoint b);
    void Put(int x, int y, QRgb colour) noexcept;
    void Span(int y, int x0, int x1, QRgb colour) noexcept;
    QRect ShapeBounds(std::span<const QPoint> points, int margin) const;
    void PaintMasked(const QRect& bounds, const std::function<void(QPainter&)>& paint, GColor fill, GColor stroke);
    void Touch(const QRect& rect) noexcept;

    QImage* m_image;
    GSurface* m_surface = nullptr;
    QRect m_clip;
    RasterOp m_op = RasterOp::Copy;
    GPen m_pen;
    GBrush m_brush = GBrush(GColor(255, 255, 255));
    QFont m_font;
    GColor m_textColour;
    GColor m_bkColour = GColor(255, 255, 255);
    BkMode m_bkMode = BkMode::Opaque;
    QPoint m_position;
    int m_patternStep = 0; // position in the pen's dash pattern, carried along a polyline
    QRect m_touched;       // bounds of what was drawn, damaged on the surface at destruction
};

// The drawing context of a paint handler: the window's front image, clipped to the part to repaint. Its end
// validates that part, so the paint handler is not called again for it.
class GPaintDC : public GDC
{
public:
    explicit GPaintDC(GWnd& window);
    ~GPaintDC();

    // The part to repaint, in device pixels.
    QRect PaintRect() const noexcept { return m_paint; }

private:
    GWnd& m_window;
    QRect m_paint;
};

} // namespace krt
