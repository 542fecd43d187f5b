#pragma once

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <cstdint>
#include <functional>

namespace krt {

// The picture of a window, kept in memory so that handlers can draw at once, outside paint events, and read
// pixels back: a front image that the screen shows and a back buffer that a renderer composes into. Both are
// QImage::Format_RGB32 in device pixels (a device pixel ratio of 1 on the image itself: one image pixel is one
// screen pixel, also on a high-density screen). A paint event only copies the damaged part of the front image to
// the screen; nothing clears it, so an unfinished drawing survives from one paint to the next.
//
// A renderer reaches it through GWnd::Surface() or GDC::Surface(): it draws into Front() or Back(), then calls
// Damage() (or PresentBack()) with the device rectangle it changed. A resize reallocates the images (keeping
// what still fits) and raises Generation(); a renderer that keeps a QImage* rebinds when that changes.
class GSurface
{
public:
    // damaged: told each time a part of the front image must reach the screen (the window schedules a copy).
    explicit GSurface(std::function<void(const QRect&)> damaged = {});

    QImage& Front() noexcept { return m_front; }
    const QImage& Front() const noexcept { return m_front; }
    // The back buffer, allocated at the front image's size on first use.
    QImage& Back();
    bool HasBack() const noexcept { return !m_back.isNull(); }

    // Size in device pixels, and the window's device pixel ratio (device pixels per Qt logical pixel).
    QSize Size() const noexcept { return m_front.size(); }
    QRect Rect() const noexcept { return m_front.rect(); }
    double DevicePixelRatio() const noexcept { return m_ratio; }
    std::uint64_t Generation() const noexcept { return m_generation; }

    // The front image changed in this device rectangle: copy it to the screen at the next paint.
    void Damage(const QRect& deviceRect);
    void DamageAll() { Damage(Rect()); }
    // Copies the back buffer onto the front image in this device rectangle and damages it.
    void PresentBack(const QRect& deviceRect);

    // The window layer's part: new device size and ratio. Pixels that still fit are kept; new ones are filled
    // with the background colour. Returns true when the images were reallocated.
    bool Resize(QSize deviceSize, double ratio);
    void SetBackground(QRgb colour) noexcept { m_background = colour; }
    QRgb Background() const noexcept { return m_background; }

    // Takes what was damaged since the last call (the window's paint event copies it).
    QRegion TakeDamage();

private:
    QImage m_front;
    QImage m_back;
    double m_ratio = 1.0;
    std::uint64_t m_generation = 0;
    QRgb m_background = 0xFF000000;
    QRegion m_damage;
    std::function<void(const QRect&)> m_damaged;
};

} // namespace krt
