/*
 * Applies a scaling, rotation and shift in the user plane to entities, without letting the plane
 * scale alter sizes that do not lie in it. MakeMap builds one world-to-world map for the base
 * visitor. KeepHeights wraps the general visit of an entity: it notes thickness, Z scale and
 * widths beforehand and puts the right values back afterwards.
 */
#include "commands/modify/adapt/CEntadapt2dvisitor.h"

#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <cmath>
#include <type_traits>
#include <vector>

namespace qor {

using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

CEntadapt2dvisitor::CEntadapt2dvisitor(CObjectFactory* factory, const Matrix44& ucsToWorld, double scale,
                                       double rotation, const PNT_2D& translation)
    : CEntTransformVisitor(factory, MakeMap(ucsToWorld, scale, rotation, translation))
{}

CAffineMap CEntadapt2dvisitor::MakeMap(const Matrix44& ucsToWorld, double scale, double rotation,
                                       const PNT_2D& translation)
{
    const PNT_3D origin(ucsToWorld.m[3][0], ucsToWorld.m[3][1], ucsToWorld.m[3][2]);
    // World to user coordinates, T(-origin) R^-1, kept about the origin: the origin itself lands on 0 exactly.
    Matrix44 toUcs;
    // The transpose serves as the inverse, which holds only while the UCS axes are orthogonal unit
    // vectors.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            toUcs.m[r][c] = ucsToWorld.m[c][r];
    // The similarity in the user plane: S R(t) T(tx, ty, 0); the user Z is left alone.
    Matrix44 plane;
    const double cosine = std::cos(rotation);
    const double sine = std::sin(rotation);
    // Points are rows multiplied from the left: with scale 2, a quarter turn and translation (5,
    // 0), the user point (1, 0) goes to (0, 2) and then to (5, 2).
    plane.m[0][0] = scale * cosine;
    plane.m[0][1] = scale * sine;
    plane.m[1][0] = -scale * sine;
    plane.m[1][1] = scale * cosine;
    plane.m[3][0] = translation.x;
    plane.m[3][1] = translation.y;

    // The maps are composed in the order they apply: to the UCS origin, into the user axes, the
    // similarity, and back to world.
    CAffineMap map = CAffineMap::Compose(CAffineMap::Scaling(origin, 1.0),
                                         CAffineMap::Translation(VECTOR_3D(-origin.x, -origin.y, -origin.z)));
    map = CAffineMap::Compose(map, CAffineMap::FromMatrix(toUcs));
    map = CAffineMap::Compose(map, CAffineMap::FromMatrix(plane));
    return CAffineMap::Compose(map, CAffineMap::FromMatrix(ucsToWorld));
}

template <class Kind>
void CEntadapt2dvisitor::KeepHeights(Kind& ent)
{
    // One scope for the general change and the heights put back: undo takes one memento of the entity as it was.
    CModifyingEnt scope(ent);
    // Taken before the visit, which can change the extrusion. At scale 3 an extrusion along the
    // user Z gives 1, so a thickness of 5 stays 5; one lying in the plane gives 3, and the
    // thickness becomes 15.
    const double stretch = GetMap().Vector(ent.GetExtrusion().Normalized()).Norm();
    const double thickness = ent.HasExtrusion() ? ent.GetThickness() : 0.0;
    double scaleZ = 1.0;
    if constexpr (std::is_same_v<Kind, CEntInsert>)
        scaleZ = ent.GetPlacementValues().scaleZ;
    std::vector<CVertex2D> widths;
    double constantWidth = 0.0;
    if constexpr (std::is_same_v<Kind, CEntPolyline2D>) {
        widths = ent.GetCtrlPnts();
        constantWidth = ent.GetConstantWidth();
    }
    // A refusal shows only as a higher count, and a refused entity must not have its heights or
    // widths touched.
    const std::uint32_t refused = GetNoRefused();
    CEntTransformVisitor::visit(ent);
    if (GetNoRefused() != refused)
        return;
    if constexpr (std::is_same_v<Kind, CEntPolyline2D>) {
        // Widths are the pen of the polyline, not a length of the drawing: they stay as they were.
        std::vector<CVertex2D> vertices = ent.GetCtrlPnts();
        bool changed = false;
        for (std::size_t i = 0; i < vertices.size() && i < widths.size(); ++i)
            if (vertices[i].startWidth != widths[i].startWidth || vertices[i].endWidth != widths[i].endWidth) {
                vertices[i].startWidth = widths[i].startWidth;
                vertices[i].endWidth = widths[i].endWidth;
                changed = true;
            }
        if (changed)
            ent.SetCtrlPnts(std::move(vertices));
        // Compared after the vertices are set, so a change made by that call would be caught as
        // well.
        if (ent.GetConstantWidth() != constantWidth)
            ent.SetConstantWidth(constantWidth);
    }
    // A thickness of 0, which also stands for an entity without extrusion, needs no correction.
    if (thickness != 0.0 && ent.GetThickness() != thickness * stretch)
        ent.SetThickness(thickness * stretch);
    if constexpr (std::is_same_v<Kind, CEntInsert>) {
        if (ent.GetPlacementValues().scaleZ != scaleZ * stretch) {
            // Read again after the visit, so the transformed placement is kept and only its Z
            // scale is replaced. The stretch is a length, so a negative Z scale keeps its sign.
            TInsertPlacement placement = ent.GetPlacementValues();
            placement.scaleZ = scaleZ * stretch;
            ent.SetPlacementValues(placement);
        }
    }
}

} // namespace qor
