/*
 * Draws a small square picture of a hatch pattern. DrawHatchIcon builds a square outline, lays
 * each line family inside it, and the sink paints the resulting lines, dots and filled
 * quadrilaterals straight into the image. A solid pattern skips all this and is plain black.
 */
#include "dialogs/hatch/HatchIcon.h"

#include "platform/model/build/hatch/HatchPatternLines.h"
#include "platform/model/entities/CHatchType.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

namespace {

using qor::hatch::Vec;

// Paints the pieces of the pattern into the icon, the pattern's y axis up.
class CIconSink final : public qor::hatch::IHatchSink
{
public:
    CIconSink(QPainter& painter, double pixelsPerUnit, int pixels)
        : m_painter(painter), m_scale(pixelsPerUnit), m_pixels(pixels)
    {}

    bool Line(Vec a, Vec b) override
    {
        m_painter.drawLine(Map(a), Map(b));
        return true;
    }
    bool Dot(Vec p) override
    {
        m_painter.drawPoint(Map(p));
        return true;
    }
    bool Fill(const std::array<Vec, 4>& corners) override
    {
        QPolygonF polygon;
        for (const Vec& corner : corners)
            polygon << Map(corner);
        m_painter.drawPolygon(polygon);
        return true;
    }

private:
    // With the default 32 pixels for 4 units the scale is 8, so (1, 1) lands at (8, 24);
    // subtracting from m_pixels turns y upwards.
    QPointF Map(Vec p) const { return {p.x * m_scale, m_pixels - p.y * m_scale}; }

    QPainter& m_painter;
    double m_scale;
    int m_pixels;
};

} // namespace

QImage DrawHatchIcon(const qor::CHatchType& pattern, int pixels, double units)
{
    QImage icon(pixels, pixels, QImage::Format_RGB32);
    icon.fill(pattern.IsSolid() ? Qt::black : Qt::white);
    if (pattern.IsSolid())
        return icon;
    qor::CHatchBdryCollection square;
    square.AddNewBdry(1 | 2);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {units, 0.0}, {units, units}, {0.0, units}})
        square.AddPolylinePntToCurBdry({x, y});
    const qor::hatch::Outline outline = qor::hatch::MakeOutline(square, 0);

    QPainter painter(&icon);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::black);
    CIconSink sink(painter, pixels / units, pixels);
    // One counter runs through all families; when LayFamily reports OverBudget the rest are
    // skipped and the icon keeps what is already painted.
    std::uint64_t work = 0;
    for (const qor::THatchLine& family : pattern.GetLines())
        if (qor::hatch::LayFamily(outline, qor::hatch::PlaceFamily(family, 1.0, 0.0), sink, work) ==
            qor::hatch::LayResult::OverBudget)
            break;
    // The painter must release the image before it is handed back.
    painter.end();
    return icon;
}
