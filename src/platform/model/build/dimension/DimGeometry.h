#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"

namespace qor {

class CBlock;
class CData;
class CDimBlockWriter;
class CEntDimension;
class CObjectFactory;

// The arc of a three-point angular dimension in its own system: the side of the vertex that the arc point
// lies on decides between the angle from the first ray to the second and its complement to a full turn.
// Two rays in one direction measure no angle (sweep 0), never a whole turn.
struct TDimAngularArc
{
    krt::geom::PNT_2D centre;
    double radius = 0.0;
    double angle1 = 0.0; // direction of the first ray (extension line 1)
    double angle2 = 0.0; // direction of the second ray
    double sweep = 0.0;  // the measured angle, from angle1 to angle2
    double sense = 1.0;  // +1 when the arc runs counter-clockwise from ray 1 to ray 2, -1 otherwise
};

// vertex, p1 and p2 are world points, arcPnt is in the system of the extrusion.
TDimAngularArc GetDimAngularArc(const krt::geom::CEcs& ecs, const krt::geom::PNT_3D& vertex,
                                const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                                const krt::geom::PNT_3D& arcPnt);

// The linear measure of two world points along a direction (radians in the system of the extrusion).
double GetDimLinearDistance(const krt::geom::CEcs& ecs, const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                            double angle);

// What building a dimension's picture decided: where the text went (in the dimension's own system).
struct TDimPictureResult
{
    krt::geom::PNT_3D textPnt;
    double textRotation = 0.0;
};

// The document a dimension belongs to, or will when it is added: its table's, else its base style's, else its
// layer's; null for a dimension made with none of them.
CData* GetDimDocument(const CEntDimension& dimension);

// BuildDimensionBlock with the outcome the entity keeps.
TDimPictureResult BuildDimensionPicture(const CEntDimension& dimension, CBlock& block, CObjectFactory* factory);

} // namespace qor
