#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/TEXT_3D.h"

#include <cstdint>

namespace qor {

class CBlock;
class CEnt;
class CLayer;
class CLtype;
class CObjectFactory;

// Appends the entities of a generated block (a dimension's picture, an arrowhead) in the plane of one entity
// system: points are x, y in that system at one elevation. Every entity gets the writer's layer, linetype
// and current colour; lines go to the block in world coordinates, the other kinds in the entity system.
class CDimBlockWriter
{
public:
    CDimBlockWriter(CBlock& block, CObjectFactory& factory, const krt::geom::VECTOR_3D& extrusion, double elevation,
                    CLayer* layer, CLtype* ltype);

    void SetColor(std::int16_t color) noexcept { m_color = color; }
    // Places what follows: points are scaled, turned and moved to origin (an arrowhead drawn in place).
    void SetPlacement(const krt::geom::PNT_2D& origin, double scale, double rotation) noexcept;
    void ResetPlacement() noexcept { SetPlacement({0.0, 0.0}, 1.0, 0.0); }

    void Line(const krt::geom::PNT_2D& from, const krt::geom::PNT_2D& to);
    // Counter-clockwise from start to end (radians).
    void Arc(const krt::geom::PNT_2D& centre, double radius, double start, double end);
    void Circle(const krt::geom::PNT_2D& centre, double radius);
    // A filled triangle.
    void Triangle(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b, const krt::geom::PNT_2D& c);
    // A filled quadrilateral, corners round the perimeter.
    void Quad(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b, const krt::geom::PNT_2D& c,
              const krt::geom::PNT_2D& d);
    // A filled disc: a closed polyline of two half circles as wide as the radius.
    void Disc(const krt::geom::PNT_2D& centre, double radius);
    // A straight segment drawn with a width.
    void WideLine(const krt::geom::PNT_2D& from, const krt::geom::PNT_2D& to, double width);
    // An insert of block, its base point at the position, scaled evenly and rotated about the extrusion.
    void Insert(CBlock& block, const krt::geom::PNT_2D& position, double scale, double rotation);
    // A text whose anchor is already in the entity system.
    void Text(const TEXT_3D& text);

private:
    krt::geom::PNT_2D Place(const krt::geom::PNT_2D& p) const noexcept;
    krt::geom::PNT_3D ToWorld(const krt::geom::PNT_2D& p) const;
    krt::geom::PNT_3D ToEcs3D(const krt::geom::PNT_2D& p) const;

    template <class Kind>
    krt::Ref<Kind> Make() const;
    void Append(CEnt& ent) const;

    CBlock& m_block;
    CObjectFactory& m_factory;
    krt::geom::CEcs m_ecs;
    krt::geom::VECTOR_3D m_extrusion;
    bool m_worldZ;
    double m_elevation;
    CLayer* m_layer;
    CLtype* m_ltype;
    std::int16_t m_color = 0;
    krt::geom::PNT_2D m_origin;
    double m_scale = 1.0;
    double m_cos = 1.0;
    double m_sin = 0.0;
    double m_rotation = 0.0;
};

// Draws a predefined arrowhead of unit size, tip at the origin, body along the negative X axis.
void DrawDimArrowShape(CDimBlockWriter& out, IDimStyle::enumDimArrowType type);

} // namespace qor
