#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>

class IProjector;
namespace qor {
class CEnt;
}

// Where on a curve a view point picks it: a line's parameter, the angle on a circle or arc (inside the arc's
// sweep only), or a polyline's nearest visible segment and the parameter along it.
struct TPickedPosition
{
    double value = 0.0;
    std::uint32_t segment = 0;
};
bool GetPickedPosition(const IProjector& projector, const qor::CEnt& ent, const krt::geom::PNT_2D& pick,
                       TPickedPosition& at);
