/*
 * Measures an entity by having the decomposer send its points back into a box that is held only
 * during the visit.
 */
#include "platform/entityops/CCalcVolumeVisitor.h"

#include "platform/model/entities/CEnt.h"

namespace qor {

void CCalcVolumeVisitor::CalcVolume(const CEnt& ent, krt::geom::RECT_3D& box)
{
    if (!m_grow)
        box.initRegion();
    m_box = &box;
    m_decomposer.DoVisit(ent);
    m_box = nullptr;
}

krt::geom::RECT_3D CalcVolume(const CEnt& ent)
{
    krt::geom::RECT_3D box;
    CCalcVolumeVisitor(true).CalcVolume(ent, box);
    return box;
}

} // namespace qor
