/*
 * Draws the small pictures shown beside the arrow head names. For each kind, MakeArrowPictures has
 * the dimension code write the shape into a temporary block, sets up a painter that maps block
 * units to pixels, and sends the block's entities through CArrowPainter. The visitor therefore
 * works in block coordinates throughout and leaves scaling and the flip of the y axis to the
 * painter's transform.
 */
#include "palette/types/ArrowPictures.h"

#include "platform/model/build/dimension/DimBlockWriter.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/IEntVisitor.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Paints the entities of an arrow block; the block's units map onto pixels through the painter's transform.
class CArrowPainter final : public qor::IConstEntVisitor
{
public:
    explicit CArrowPainter(QPainter& painter) : m_painter(painter) {}

    void visit(const qor::CEntLine& line) override
    {
        m_painter.drawLine(QPointF(line.GetStartPnt().x, line.GetStartPnt().y),
                           QPointF(line.GetEndPnt().x, line.GetEndPnt().y));
    }
    void visit(const qor::CEntCircle& circle) override
    {
        m_painter.drawEllipse(QPointF(circle.GetCenter().x, circle.GetCenter().y), circle.GetRadius(),
                              circle.GetRadius());
    }
    void visit(const qor::CEntArc& arc) override
    {
        QPainterPath path;
        const double r = arc.GetRadius();
        const QRectF box(arc.GetCenter().x - r, arc.GetCenter().y - r, 2 * r, 2 * r);
        // An arc that passes angle zero has an end below its start: from 270 to 90 degrees gives
        // -180, and a full turn makes it 180. Equal angles give a full circle.
        double sweep = arc.GetEndAngle() - arc.GetStartAngle();
        if (sweep <= 0)
            sweep += 2 * std::numbers::pi;
        // The painter's y axis runs down; the block's up: angles are mirrored by the transform already.
        path.arcMoveTo(box, arc.GetStartAngle() * 180 / std::numbers::pi);
        path.arcTo(box, arc.GetStartAngle() * 180 / std::numbers::pi, sweep * 180 / std::numbers::pi);
        m_painter.drawPath(path);
    }
    void visit(const qor::CEntSolid& solid) override
    {
        QPolygonF polygon;
        // The corners of a solid are stored in zigzag order, so the last two are swapped to walk
        // around the outline. In plain order the polygon would cross itself.
        for (const std::uint32_t i : {0u, 1u, 3u, 2u})
            polygon << QPointF(solid.GetCorner(i).x, solid.GetCorner(i).y);
        // The fill is limited to this solid by save and restore; otherwise later circles would be
        // filled too.
        m_painter.save();
        m_painter.setBrush(m_painter.pen().color());
        m_painter.drawPolygon(polygon);
        m_painter.restore();
    }
    // A wide polyline (the filled dot): a disc over its vertices.
    void visit(const qor::CEntPolyline2D& polyline) override
    {
        if (polyline.GetNoCtrlPnts() < 2)
            return;
        const krt::geom::PNT_2D a = polyline.GetCtrlPntPos(0);
        const krt::geom::PNT_2D b = polyline.GetCtrlPntPos(1);
        const double width = polyline.GetCtrlPnt(0).startWidth;
        // The disc is centred between the first two vertices and reaches the outer edge of the
        // wide line. Vertices 0.5 apart with width 0.5 give a radius of 0.5.
        const double radius = (a.dist(b) + width) / 2;
        m_painter.save();
        m_painter.setBrush(m_painter.pen().color());
        m_painter.drawEllipse(QPointF((a.x + b.x) / 2, (a.y + b.y) / 2), radius, radius);
        m_painter.restore();
    }

private:
    QPainter& m_painter;
};

} // namespace

std::vector<QPixmap> MakeArrowPictures(qor::CObjectFactory& factory, int size)
{
    std::vector<QPixmap> pictures;
    // Pictures are added in order of kind, so the kind serves as the index into the result.
    for (std::uint32_t kind = 0; kind < qor::IDimStyle::arrowUserBlock; ++kind) {
        const krt::Ref<qor::CBlock> block = qor::CBlock::Create("*ARROW");
        qor::CDimBlockWriter writer(*block, factory, krt::geom::VECTOR_3D::VctZAxis, 0.0, nullptr, nullptr);
        qor::DrawDimArrowShape(writer, static_cast<qor::IDimStyle::enumDimArrowType>(kind));
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The unit arrow has its tip at the origin and its body along -X: fit [-1.2, 0.2] across the square.
        const double scale = (size - 2) / 1.4;
        painter.translate(size - 1 - 0.2 * scale, size / 2.0);
        painter.scale(scale, -scale);
        // The pen is scaled along with the drawing, so a width of 1 / scale comes out as one
        // pixel.
        painter.setPen(QPen(QColor(0, 0, 0), 1.0 / scale));
        CArrowPainter paint(painter);
        qor::CEntTable::Walk walk(block->GetEntTable());
        while (const qor::CEnt* ent = walk.GetNext())
            ent->Accept(paint);
        pictures.push_back(picture);
    }
    return pictures;
}
