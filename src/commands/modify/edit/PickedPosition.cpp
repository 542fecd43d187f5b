/*
 * Turns a view point into a position on a curve, choosing the calculation by entity type. The
 * projector solves lines, circles and arcs, CalcNearestLine solves polylines, and the answer goes
 * into the caller's struct. A false return means the struct holds no usable position.
 */
#include "commands/modify/edit/PickedPosition.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "select/pick/PickGeometry.h"
#include "view/projector/IProjector.h"

bool GetPickedPosition(const IProjector& projector, const qor::CEnt& ent, const krt::geom::PNT_2D& pick,
                       TPickedPosition& at)
{
    switch (ent.GetType()) {
    case qor::EntType::Line: {
        const auto& line = static_cast<const qor::CEntLine&>(ent);
        return projector.GetParam(krt::geom::LINE_3D(line.GetStartPnt(), line.GetEndPnt()), pick, at.value);
    }
    // Centre and radius go with the entity's matrix to the world, while a line's end points are
    // passed without one.
    case qor::EntType::Circle: {
        const auto& circle = static_cast<const qor::CEntCircle&>(ent);
        return projector.GetParam(ent.GetEcs().GetToWorldMatrix(),
                                  krt::geom::CIRCLE_3D(circle.GetCenter(), circle.GetRadius()), pick, at.value);
    }
    // The angle is found on the full circle, then checked against the sweep: on an arc from 0 to
    // 90 degrees, a click at 180 gives false.
    case qor::EntType::Arc: {
        const auto& arc = static_cast<const qor::CEntArc&>(ent);
        return projector.GetParam(ent.GetEcs().GetToWorldMatrix(),
                                  krt::geom::CIRCLE_3D(arc.GetCenter(), arc.GetRadius()), pick, at.value) &&
               krt::geom::ARC_3D(arc.GetCenter(), arc.GetRadius(), arc.GetStartAngle(), arc.GetEndAngle())
                   .angle_in_arc(at.value);
    }
    // Only the polyline cases pass the segment on; for other types it keeps the caller's value.
    case qor::EntType::Polyline2D:
        return CalcNearestLine(&static_cast<const qor::CEntPolyline2D&>(ent), &projector, pick, at.segment, at.value);
    case qor::EntType::Polyline3D:
        return CalcNearestLine(&static_cast<const qor::CEntPolyline3D&>(ent), &projector, pick, at.segment, at.value);
    default:
        return false;
    }
}
