/*
 * Places the grips of dimensions and raster images and carries out their moves. The dimension
 * template calls DimGripPos and MoveDimGrip, whose overloads choose by entity type: linear and
 * aligned share one calculation, the three-point angular kind has its own. Each dimension move
 * reads all the points, changes those the grip governs and hands the full set to SetDimension. The
 * image grips go round that scheme: their previews are outlines built from the image's world
 * corners, while MoveTo changes the image itself. Preview and move start from the same factor or
 * offset, so they agree.
 */
#include "operations/grips/DimImageGrips.h"

#include "platform/geometry/RefSys.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <cmath>
#include <vector>

using krt::geom::CEcs;
using krt::geom::PNT_3D;

namespace {

// The four points a linear or aligned dimension is built from, and the angle its system is turned by.
struct TLinearDimPoints
{
    PNT_3D ext1;
    PNT_3D ext2;
    PNT_3D dimLine;
    PNT_3D text; // world
};

// The two overloads hide the different angle getters, so the templates below serve both kinds
// unchanged.
double DirectionAngle(const qor::CEntDimensionLinear& dim)
{
    return dim.GetAngle();
}

double DirectionAngle(const qor::CEntDimensionAligned& dim)
{
    return dim.GetLinearAngle();
}

// The entity system turned by the direction angle: x along the measured direction, y across it.
template <class Dim>
CEcs RotatedSystem(const Dim& dim)
{
    CEcs system = dim.GetEcs();
    system.RotateRefZ(DirectionAngle(dim));
    return system;
}

template <class Dim>
TLinearDimPoints LinearPoints(const Dim& dim)
{
    // The text point is the one value stored in the entity system; converting it here lets all
    // four be compared in world coordinates.
    return {dim.GetExtPnt1(), dim.GetExtPnt2(), dim.GetDimLinePnt(), dim.GetEcs().ToWorld(dim.GetTextPnt())};
}

template <class Dim>
PNT_3D LinearGripPos(const Dim& dim, std::uint32_t index)
{
    const TLinearDimPoints points = LinearPoints(dim);
    switch (index) {
    case 0:
        return points.ext1;
    case 1:
        return points.ext2;
    case 2:
        return points.dimLine;
    case 3: {
        // In the turned system the missing end has the first definition point's x and the
        // dimension line's y: ext1 at (0, 0) and a line point at (10, 4) give (0, 4).
        const CEcs rotated = RotatedSystem(dim);
        const PNT_3D ext1 = rotated.ToRefSys(points.ext1);
        const PNT_3D line = rotated.ToRefSys(points.dimLine);
        return rotated.ToWorld({ext1.x, line.y, line.z});
    }
    default:
        return points.text;
    }
}

template <class Dim>
void MoveLinearGrip(Dim& dim, qor::CObjectFactory& factory, std::uint32_t index, const PNT_3D& point)
{
    TLinearDimPoints points = LinearPoints(dim);
    const CEcs ecs = dim.GetEcs();
    const CEcs rotated = RotatedSystem(dim);
    // SetDimension takes the text in the entity system, so this copy is kept beside the world one
    // in points. Grips 0 to 3 pass it back unchanged.
    PNT_3D textLocal = dim.GetTextPnt();
    switch (index) {
    case 0:
        points.ext1 = point;
        break;
    case 1:
        points.ext2 = point;
        break;
    case 2:
        points.dimLine = point;
        break;
    case 3: {
        // The dimension line moves across the measured direction to pass through the point.
        const PNT_3D line = rotated.ToRefSys(points.dimLine);
        const PNT_3D ext2 = rotated.ToRefSys(points.ext2);
        const PNT_3D p = rotated.ToRefSys(point);
        // Just the y of the dragged point counts. The x comes from the second definition point, so
        // the line point stays level with it: ext2 at (10, 0) and a drag to (3, 7) give (10, 7).
        points.dimLine = rotated.ToWorld({ext2.x, p.y, line.z});
        break;
    }
    default: {
        // The text and the dimension line move together across the measured direction.
        PNT_3D line = rotated.ToRefSys(points.dimLine);
        const PNT_3D text = rotated.ToRefSys(points.text);
        const PNT_3D p = rotated.ToRefSys(point);
        // Keeps the gap between text and line: with the text at y = 5, the line at 4 and the drag
        // at 9, the line goes to 9 - (5 - 4) = 8.
        line.y = p.y - (text.y - line.y);
        points.dimLine = rotated.ToWorld(line);
        textLocal = ecs.ToRefSys(point);
        // A turn about z leaves z as it is, so the height read in the turned system also holds in
        // the entity system.
        textLocal.z = line.z;
        break;
    }
    }
    // Dragging the text marks it as moved; the other grips pass on the mark the dimension already
    // has.
    const bool textMoved = index >= 4 || dim.IsTextMoved();
    dim.SetDimension(&factory, textMoved, points.ext1, points.ext2, points.dimLine, textLocal);
}

} // namespace

// --- per kind; the angular arc point and text point lie in the entity system

namespace {

PNT_3D DimGripPos(const qor::CEntDimensionLinear& dim, std::uint32_t index)
{
    return LinearGripPos(dim, index);
}

PNT_3D DimGripPos(const qor::CEntDimensionAligned& dim, std::uint32_t index)
{
    return LinearGripPos(dim, index);
}

PNT_3D DimGripPos(const qor::CEntDimensionAngular3Pt& dim, std::uint32_t index)
{
    switch (index) {
    case 0:
        return dim.GetVertex();
    case 1:
        return dim.GetPnt1();
    case 2:
        return dim.GetPnt2();
    case 3:
        return dim.GetEcs().ToWorld(dim.GetArcPnt());
    default:
        return dim.GetEcs().ToWorld(dim.GetTextPnt());
    }
}

void MoveDimGrip(qor::CEntDimensionLinear& dim, qor::CObjectFactory& factory, std::uint32_t index, const PNT_3D& point)
{
    MoveLinearGrip(dim, factory, index, point);
}

void MoveDimGrip(qor::CEntDimensionAligned& dim, qor::CObjectFactory& factory, std::uint32_t index, const PNT_3D& point)
{
    MoveLinearGrip(dim, factory, index, point);
}

void MoveDimGrip(qor::CEntDimensionAngular3Pt& dim, qor::CObjectFactory& factory, std::uint32_t index,
                 const PNT_3D& point)
{
    PNT_3D vertex = dim.GetVertex();
    PNT_3D p1 = dim.GetPnt1();
    PNT_3D p2 = dim.GetPnt2();
    PNT_3D arc = dim.GetArcPnt();
    PNT_3D text = dim.GetTextPnt();
    const CEcs ecs = dim.GetEcs();
    // Taken before the switch because case 3 overwrites arc. The dragged point's own height is
    // dropped, so arc and text stay in the dimension's plane.
    const double height = arc.z;
    switch (index) {
    case 0:
        vertex = point;
        break;
    case 1:
        p1 = point;
        break;
    case 2:
        p2 = point;
        break;
    case 3:
        arc = ecs.ToRefSys(point);
        arc.z = height;
        text.z = height;
        break;
    default:
        text = ecs.ToRefSys(point);
        text.z = height;
        break;
    }
    // Unlike the linear kinds, any grip but the text's puts the text back where the style places it.
    dim.SetDimension(&factory, index >= 4, vertex, p1, p2, arc, text);
}

} // namespace

template <class Dim>
PNT_3D& TEntDimPointGrip<Dim>::GetPos(PNT_3D& pos) const
{
    // The members belong to a base that depends on Dim, so they are found only through this.
    return pos = DimGripPos(*this->m_ent, this->m_index);
}

template <class Dim>
bool TEntDimPointGrip<Dim>::Apply(Dim& target, const PNT_3D& point) const
{
    MoveDimGrip(target, *this->m_factory, this->m_index, point);
    return true;
}

// The member bodies are visible in this source alone, so a further dimension kind needs its own
// line here to link, besides its DimGripPos and MoveDimGrip overloads.
template class TEntDimPointGrip<qor::CEntDimensionLinear>;
template class TEntDimPointGrip<qor::CEntDimensionAligned>;
template class TEntDimPointGrip<qor::CEntDimensionAngular3Pt>;

// --- images

std::optional<double> ImageCornerFactor(const PNT_3D& opposite, const PNT_3D& corner, const PNT_3D& moved) noexcept
{
    // A ratio of distances, so the direction of the drag does not matter and the image cannot
    // flip: opposite (0, 0), corner (3, 4) and moved (6, 8) give 10 / 5 = 2. If corner and
    // opposite coincide, the division by zero gives infinity or NaN, which the next test refuses.
    const double factor = std::abs(moved.dist(opposite) / corner.dist(opposite));
    if (factor == 0.0 || !std::isfinite(factor))
        return std::nullopt;
    return factor;
}

namespace {

// The closed outline of the points (the first repeated at the end) as a 3D polyline with the image's common
// attributes, in no table.
krt::Ref<qor::CEnt> ImageOutline(qor::CObjectFactory& factory, const qor::CEntImage& image, const PNT_3D (&points)[4])
{
    krt::Ref<qor::CEntPolyline3D> outline = factory.Create<qor::CEntPolyline3D>();
    outline->SetLayer(image.GetLayer());
    outline->SetLtype(image.GetLtype());
    outline->SetColor(image.GetColor());
    outline->SetLineWidth(image.GetLineWidth());
    std::vector<qor::CVertex3D> vertices;
    // Runs one past the last corner; 4 % 4 is 0, so the fifth vertex repeats the first and closes
    // the outline.
    for (std::uint32_t i = 0; i <= 4; ++i)
        vertices.push_back(qor::CVertex3D::Create(points[i % 4]));
    outline->SetCtrlPnts(std::move(vertices));
    return outline;
}

} // namespace

qor::CEnt* CEntImagePointGrip::GetEnt() const
{
    return m_ent;
}

krt::Ref<qor::CEnt> CEntImagePointGrip::GetDragPreview(const PNT_3D& point) const
{
    PNT_3D corners[4];
    qor::GetImageWorldBdry(*m_ent, corners);
    // Two steps round the four corners is the diagonal one: corner 1 faces 3, and corner 3 faces 5
    // % 4 = 1.
    const PNT_3D& opposite = corners[(m_corner + 2) % 4];
    const std::optional<double> factor = ImageCornerFactor(opposite, corners[m_corner % 4], point);
    if (!factor)
        return {};
    PNT_3D outline[4];
    for (std::uint32_t i = 0; i < 4; ++i) {
        // The outline starts at the dragged corner. At i = 2 it reaches the opposite corner, which
        // is the centre of scaling and so stays put.
        outline[i] = corners[(m_corner + i) % 4];
        outline[i].scale(*factor, opposite);
    }
    return ImageOutline(*m_factory, *m_ent, outline);
}

void CEntImagePointGrip::MoveTo(const PNT_3D& point)
{
    PNT_3D corners[4];
    qor::GetImageWorldBdry(*m_ent, corners);
    const PNT_3D& opposite = corners[(m_corner + 2) % 4];
    // Worked out before anything is changed, so a refused point leaves the image untouched.
    const std::optional<double> factor = ImageCornerFactor(opposite, corners[m_corner % 4], point);
    if (!factor)
        return;
    // The insertion corner keeps its height, so the opposite corner stays where it is.
    PNT_3D insert = corners[0];
    insert.scale(*factor, opposite);
    const qor::TImagePlacement& placement = m_ent->GetImageParams();
    // Opened around both setters because scale and insertion point belong to one change; either
    // alone would shift the opposite corner.
    qor::CModifyingEnt scope(*m_ent);
    m_ent->SetScale(placement.scaleX * *factor, placement.scaleY * *factor);
    m_ent->SetInsertPnt(insert);
}

qor::CEnt* CEntImageMidPointGrip::GetEnt() const
{
    return m_ent;
}

krt::Ref<qor::CEnt> CEntImageMidPointGrip::GetDragPreview(const PNT_3D& point) const
{
    PNT_3D corners[4];
    qor::GetImageWorldBdry(*m_ent, corners);
    const krt::geom::VECTOR_3D move = point - m_pos;
    for (PNT_3D& corner : corners)
        corner = corner + move;
    return ImageOutline(*m_factory, *m_ent, corners);
}

void CEntImageMidPointGrip::MoveTo(const PNT_3D& point)
{
    // The offset is measured from the position given at construction, as in the preview, and not
    // from the image's insertion point, so the image does not jump to the cursor.
    m_ent->SetInsertPnt(m_ent->GetInsertPnt() + (point - m_pos));
}
