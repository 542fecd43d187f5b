#include "platform/model/entities/TEntCreation.h"

#include "platform/model/entities/CEnt.h"

namespace qor {

void ApplyEntCreation(CEnt& ent, const TEntCreation& common)
{
    ent.SetLayer(common.layer);
    ent.SetLtype(common.ltype);
    ent.SetColor(common.color);
    ent.SetLineWidth(common.lineWidth);
    if (common.extrusion != krt::geom::VECTOR_3D::VctZAxis)
        ent.SetExtrusion(common.extrusion);
    if (common.thickness != 0.0)
        ent.SetThickness(common.thickness);
    if (common.ltScale != 1.0)
        ent.SetLtScale(common.ltScale);
}

} // namespace qor
