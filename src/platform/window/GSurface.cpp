/*
 * Holds the two images of a window and the region of the front one that is waiting for the screen.
 * Drawing is reported through Damage, which clips it, collects it and tells the owner at once;
 * TakeDamage later empties the collection. Resize replaces the images, so a pointer into their
 * pixels does not outlast it.
 */
#include "platform/window/GSurface.h"

#include "platform/render/CPicturePainters.h"

#include <QtGui/QPainter>

#include <utility>

namespace krt {
namespace {

QImage Reallocated(const QImage& old, QSize size, QRgb background)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    if (!old.isNull()) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Growing 100x50 to 200x40 keeps the top left 100x40 and leaves the rest in the background
        // colour.
        painter.drawImage(QPoint(0, 0), old);
    }
    return image;
}

} // namespace

GSurface::GSurface(std::function<void(const QRect&)> damaged) : m_damaged(std::move(damaged)) {}

QImage& GSurface::Back()
{
    if (m_back.isNull() && !m_front.isNull()) {
        m_back = QImage(m_front.size(), QImage::Format_RGB32);
        // Starts as plain background, not as a copy of the front image.
        m_back.fill(m_background);
    }
    return m_back;
}

void GSurface::Damage(const QRect& deviceRect)
{
    const QRect rect = deviceRect.intersected(Rect());
    if (rect.isEmpty())
        return;
    m_damage += rect;
    if (m_damaged)
        m_damaged(rect);
}

void GSurface::PresentBack(const QRect& deviceRect)
{
    if (m_back.isNull())
        return;
    const QRect rect = deviceRect.intersected(Rect());
    if (rect.isEmpty())
        return;
    // RGB32 has four bytes a pixel: a rectangle 5 wide at x 10 copies 20 bytes from offset 40.
    const qsizetype bytes = static_cast<qsizetype>(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::copy_n(m_back.constScanLine(y) + rect.left() * 4, bytes, m_front.scanLine(y) + rect.left() * 4);
    Damage(rect);
}

bool GSurface::Resize(QSize deviceSize, double ratio)
{
    m_ratio = ratio > 0 ? ratio : 1.0;
    // At least 1x1, so the front image is not null after this.
    deviceSize = deviceSize.expandedTo(QSize(1, 1));
    if (deviceSize == m_front.size())
        return false;
    // A painter left open on a picture would go on drawing into the memory it had.
    render::CPicturePainters::End(&m_front);
    render::CPicturePainters::End(&m_back);
    m_front = Reallocated(m_front, deviceSize, m_background);
    if (!m_back.isNull())
        m_back = Reallocated(m_back, deviceSize, m_background);
    // Replaces the old region, which was measured on the old size; the callback is not called
    // here.
    m_damage = QRegion(Rect());
    ++m_generation;
    return true;
}

QRegion GSurface::TakeDamage()
{
    return std::exchange(m_damage, QRegion());
}

} // namespace krt
