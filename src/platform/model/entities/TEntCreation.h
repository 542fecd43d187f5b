#pragma once

#include "platform/geometry/Point.h"
#include "platform/model/core/ModelTypes.h"

#include <cstdint>

namespace qor {

class CEnt;
class CLayer;
class CLtype;

// The common attributes every creation takes, in the order the commands give them.
struct TEntCreation
{
    CLayer* layer = nullptr;
    CLtype* ltype = nullptr;
    std::int16_t color = color::ByLayer;
    enumLineWidth lineWidth = lwByLayer;
    krt::geom::VECTOR_3D extrusion = krt::geom::VECTOR_3D::VctZAxis;
    double thickness = 0.0;
    double ltScale = 1.0;
};

// Gives a new entity the common attributes; the extrusion record and linetype scale are set only when they
// differ from the defaults, so a plain entity stays small.
void ApplyEntCreation(CEnt& ent, const TEntCreation& common);

} // namespace qor
