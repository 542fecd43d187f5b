#pragma once

#include "platform/entityops/CAffineMap.h"
#include "platform/geometry/Matrix44.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>

namespace qor {

class CEnt;
class CObjectFactory;

// Applies an affine map to each entity that accepts it, in place, through the entity's setters (which
// announce the change themselves; the caller asks the host before and brackets the change).
//
// Each kind keeps its conventions. World points (point, line, 3D polyline, 3D face, polygon, triangulation,
// point cloud, dimension definition points) are mapped as they are. Kinds in their own system (circle, arc,
// ellipse, text, inserts, 2D polyline, solid, hatch) get a rebuilt system: the extrusion is carried by the
// map, and a map that mirrors reverses the plane, so arcs swap their ends (and polyline bulges their sign)
// to stay counter-clockwise, inserts negate their Y scale, and texts keep justification and oblique while
// the backward or upside-down flag gives the mirror image; hatch patterns stay fixed to their boundaries.
// Lengths (radii, heights, widths, thickness, scales, array spacing, pattern scale) follow the map's scale;
// dimensions keep the sizes of their style and regenerate their blocks.
//
// An ellipse takes any map (its image is an ellipse). A circle, arc, text, insert, hatch, image, dimension
// or 2D polyline with arcs or widths cannot be distorted: under a map that does not keep its shape (a
// non-uniform scale in its plane, or an image taken out of the XY plane) the entity is refused and left
// unchanged (GetNoRefused counts them); a draughtsman who wants a circle squeezed into an ellipse replaces
// the entity, which a visitor in place cannot do.
class CEntTransformVisitor : public IEntVisitor
{
public:
    // The factory regenerates hatch and dimension blocks; null uses the one of the entity's document.
    CEntTransformVisitor(CObjectFactory* factory, const CAffineMap& map) : m_factory(factory), m_map(map) {}

    const CAffineMap& GetMap() const noexcept { return m_map; }
    // The entities visited so far that the map could not be applied to.
    std::uint32_t GetNoRefused() const noexcept { return m_refused; }

    void visit(CEntPnt& ent) override;
    void visit(CEntLine& ent) override;
    void visit(CEntCircle& ent) override;
    void visit(CEntArc& ent) override;
    void visit(CEntPolyline3D& ent) override;
    void visit(CEntText& ent) override;
    void visit(CEntAttdef& ent) override;
    void visit(CEntInsert& ent) override;
    void visit(CEntAttrib& ent) override;
    void visit(CEntHatch& ent) override;
    void visit(CEnt3DFace& ent) override;
    void visit(CEntPolyline2D& ent) override;
    void visit(CEntEllipse& ent) override;
    void visit(CEntSolid& ent) override;
    void visit(CEntDimensionLinear& ent) override;
    void visit(CEntDimensionAligned& ent) override;
    void visit(CEntDimensionAngular3Pt& ent) override;
    void visit(CEntFixedInsert& ent) override;
    void visit(CEntPolygon& ent) override;
    void visit(CEntImage& ent) override;
    void visit(CEntPntCld& ent) override;
    void visit(CEntTris& ent) override;

private:
    class CTextHandler;
    void Refuse() noexcept { ++m_refused; }
    CObjectFactory* Factory(const CEnt& ent) const;

    CObjectFactory* m_factory;
    CAffineMap m_map;
    std::uint32_t m_refused = 0;
};

// Moves entities by a displacement in world coordinates.
class CEntMoveVisitor final : public CEntTransformVisitor
{
public:
    explicit CEntMoveVisitor(const krt::geom::VECTOR_3D& displacement, CObjectFactory* factory = nullptr)
        : CEntTransformVisitor(factory, CAffineMap::Translation(displacement))
    {}
};

// Scales entities about a centre by a factor (a negative factor also turns the plan half round).
class CEntScaleVisitor final : public CEntTransformVisitor
{
public:
    CEntScaleVisitor(CObjectFactory* factory, const krt::geom::PNT_3D& centre, double factor)
        : CEntTransformVisitor(factory, CAffineMap::Scaling(centre, factor))
    {}
};

// Rotates entities in the XY plane, counter-clockwise about the vertical axis through a centre: every kind,
// also those not lying in the XY plane, turns rigidly about that axis.
class CEntRotateXYVisitor final : public CEntTransformVisitor
{
public:
    CEntRotateXYVisitor(CObjectFactory* factory, const krt::geom::PNT_3D& centre, double angle)
        : CEntTransformVisitor(factory, CAffineMap::RotationXY(centre, angle))
    {}
};

// Transforms entities by a row-vector matrix (translation in row 3) preceded by a uniform scale about the
// world origin: p -> (scale p) M. A matrix that mirrors is applied as a mirror.
class CEntRotateVisitor final : public CEntTransformVisitor
{
public:
    CEntRotateVisitor(CObjectFactory* factory, const krt::geom::Matrix44& matrix, double scale = 1.0)
        : CEntTransformVisitor(factory, CAffineMap::FromMatrix(matrix, scale))
    {}
};

} // namespace qor
