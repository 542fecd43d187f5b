/*
 * Turns shapes given in a plane into entities of one block. A shape call makes an entity with the
 * writer's layer, linetype, colour and extrusion, passes its points through the current placement
 * and appends it; texts skip the placement. Colour and placement affect only later calls, so they
 * are set before the shapes they are meant for, and a placement holds until it is replaced or
 * reset.
 */
#include "platform/model/build/dimension/DimBlockWriter.h"

#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

#include <cmath>

namespace qor {

using krt::geom::PNT_2D;

CDimBlockWriter::CDimBlockWriter(CBlock& block, CObjectFactory& factory, const krt::geom::VECTOR_3D& extrusion,
                                 double elevation, CLayer* layer, CLtype* ltype)
    : m_block(block), m_factory(factory), m_ecs(extrusion), m_extrusion(extrusion),
      m_worldZ(extrusion == krt::geom::VECTOR_3D::VctZAxis), m_elevation(elevation), m_layer(layer), m_ltype(ltype)
{}

// The sine and cosine are kept for turning points, the angle itself for arcs and inserts, which
// store angles of their own.
void CDimBlockWriter::SetPlacement(const PNT_2D& origin, double scale, double rotation) noexcept
{
    m_origin = origin;
    m_scale = scale;
    m_rotation = rotation;
    m_cos = std::cos(rotation);
    m_sin = std::sin(rotation);
}

// Scales and turns about (0, 0), then moves. With origin (10, 5), scale 2 and rotation pi/2, the
// point (-1, 0) lands on (10, 3).
PNT_2D CDimBlockWriter::Place(const PNT_2D& p) const noexcept
{
    return {m_origin.x + m_scale * (m_cos * p.x - m_sin * p.y), m_origin.y + m_scale * (m_sin * p.x + m_cos * p.y)};
}

krt::geom::PNT_3D CDimBlockWriter::ToEcs3D(const PNT_2D& p) const
{
    const PNT_2D placed = Place(p);
    return {placed.x, placed.y, m_elevation};
}

krt::geom::PNT_3D CDimBlockWriter::ToWorld(const PNT_2D& p) const
{
    // For an extrusion along world Z the two systems coincide, so the conversion is skipped.
    return m_worldZ ? ToEcs3D(p) : m_ecs.ToWorld(ToEcs3D(p));
}

template <class Kind>
krt::Ref<Kind> CDimBlockWriter::Make() const
{
    krt::Ref<Kind> ent = m_factory.Create<Kind>();
    if (m_layer)
        ent->SetLayer(m_layer);
    if (m_ltype)
        ent->SetLtype(m_ltype);
    ent->SetColor(m_color);
    // An entity keeps its default extrusion when the plane is the world's.
    if (!m_worldZ)
        ent->SetExtrusion(m_extrusion);
    return ent;
}

void CDimBlockWriter::Append(CEnt& ent) const
{
    m_block.AddEnt(&ent);
}

void CDimBlockWriter::Line(const PNT_2D& from, const PNT_2D& to)
{
    krt::Ref<CEntLine> line = Make<CEntLine>();
    line->SetLine(ToWorld(from), ToWorld(to));
    Append(*line);
}

void CDimBlockWriter::Arc(const PNT_2D& centre, double radius, double start, double end)
{
    krt::Ref<CEntArc> arc = Make<CEntArc>();
    // Placing the centre alone is not enough: the radius needs the scale and both angles the
    // rotation.
    arc->SetArc(ToEcs3D(centre), radius * m_scale, start + m_rotation, end + m_rotation);
    Append(*arc);
}

void CDimBlockWriter::Circle(const PNT_2D& centre, double radius)
{
    krt::Ref<CEntCircle> circle = Make<CEntCircle>();
    circle->SetCircle(ToEcs3D(centre), radius * m_scale);
    Append(*circle);
}

void CDimBlockWriter::Triangle(const PNT_2D& a, const PNT_2D& b, const PNT_2D& c)
{
    // A solid has four corners, so a triangle repeats its last one.
    Quad(a, b, c, c);
}

void CDimBlockWriter::Quad(const PNT_2D& a, const PNT_2D& b, const PNT_2D& c, const PNT_2D& d)
{
    krt::Ref<CEntSolid> solid = Make<CEntSolid>();
    solid->SetSolid({Place(a), Place(b), Place(c), Place(d)}, m_elevation);
    Append(*solid);
}

// Two half circles (bulge 1) follow a circle of half the radius, and a stroke as wide as the
// radius covers everything from the centre to the rim. Radius 0.25 at scale 2 gives a path of
// radius 0.25 and width 0.5, filling out to 0.5.
void CDimBlockWriter::Disc(const PNT_2D& centre, double radius)
{
    krt::Ref<CEntPolyline2D> disc = Make<CEntPolyline2D>();
    const double half = radius * 0.5;
    const double width = radius * m_scale;
    disc->SetCtrlPnts({CVertex2D::Create(Place({centre.x - half, centre.y}), 1.0, width, width),
                       CVertex2D::Create(Place({centre.x + half, centre.y}), 1.0, width, width)});
    disc->Close(true);
    disc->SetElevation(m_elevation);
    Append(*disc);
}

void CDimBlockWriter::WideLine(const PNT_2D& from, const PNT_2D& to, double width)
{
    krt::Ref<CEntPolyline2D> line = Make<CEntPolyline2D>();
    // A width belongs to the segment that starts at its vertex; the last vertex of an open
    // polyline starts none and needs no width.
    line->SetCtrlPnts(
        {CVertex2D::Create(Place(from), 0.0, width * m_scale, width * m_scale), CVertex2D::Create(Place(to))});
    line->SetElevation(m_elevation);
    Append(*line);
}

void CDimBlockWriter::Insert(CBlock& block, const PNT_2D& position, double scale, double rotation)
{
    krt::Ref<CEntInsert> insert = Make<CEntInsert>();
    TInsertPlacement placement;
    placement.insertPnt = ToEcs3D(position);
    // The insert's own scale and rotation combine with the placement, as the points of a directly
    // drawn shape would.
    placement.scaleX = placement.scaleY = placement.scaleZ = scale * m_scale;
    placement.rotation = rotation + m_rotation;
    insert->SetInsert(&block, placement);
    Append(*insert);
}

void CDimBlockWriter::Text(const TEXT_3D& text)
{
    krt::Ref<CEntText> ent = Make<CEntText>();
    ent->SetText(text);
    Append(*ent);
}

} // namespace qor
