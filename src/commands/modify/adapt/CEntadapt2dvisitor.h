#pragma once

#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"

namespace qor {

// Moves entities by a plane similarity of the user system (scale, counter-clockwise rotation, translation in
// its XY plane), leaving every point's height in that system as it was: a UCS point (x, y, z) goes to
// (s (x cos t - y sin t) + tx, s (x sin t + y cos t) + ty, z). The 2D adaptation applies with it the fit of
// its control points.
//
// The map is built about the user system's origin, not the world's, so a fit at a northing of 5,000,000
// rounds once per coordinate and nothing shifts by (s - 1) times the distance of the origin.
//
// Each kind is handled as the general transform handles it, but for heights (below); for entities lying in the user
// system's plane (all that the adaptation meets in practice) that is the similarity itself: radii, text heights, insert
// X and Y scales and hatch pattern scales follow s, angles turn by t, bulges and polyline widths stay, dimensions keep
// the sizes of their style, heights and insert Z scales do not scale. Two choices
// differ from a handler that rescales each kind by its axes' lengths: an entity whose plane the map distorts (a circle
// or text standing upright while s differs from 1) is refused and left as it is (GetNoRefused counts it), rather than
// given a radius or a width factor that no longer describes it; and an image keeps its own rotation. A fit of scale 0
// never reaches the visitor: the solver reports it as not valid and the command refuses it.
class CEntadapt2dvisitor final : public CEntTransformVisitor
{
public:
    // ucsToWorld: the user system's to-world matrix (rows 0 to 2 its axes, row 3 its origin).
    CEntadapt2dvisitor(CObjectFactory* factory, const krt::geom::Matrix44& ucsToWorld, double scale, double rotation,
                       const krt::geom::PNT_2D& translation);

    // The map in world coordinates, composed as the user system sees it.
    static CAffineMap MakeMap(const krt::geom::Matrix44& ucsToWorld, double scale, double rotation,
                              const krt::geom::PNT_2D& translation);

    using CEntTransformVisitor::visit;
    void visit(CEntPnt& ent) override { KeepHeights(ent); }
    void visit(CEntLine& ent) override { KeepHeights(ent); }
    void visit(CEntCircle& ent) override { KeepHeights(ent); }
    void visit(CEntArc& ent) override { KeepHeights(ent); }
    void visit(CEntPolyline2D& ent) override { KeepHeights(ent); }
    void visit(CEntSolid& ent) override { KeepHeights(ent); }
    void visit(CEntInsert& ent) override { KeepHeights(ent); }

private:
    // The general handler gives sizes along the extrusion (thickness, an insert's Z scale) the scale of the
    // entity's plane; here heights are left alone, so they follow the map's own stretch along the extrusion
    // (1 for an entity lying in the user plane). A 2D polyline keeps its widths.
    template <class Kind>
    void KeepHeights(Kind& ent);
};

} // namespace qor
