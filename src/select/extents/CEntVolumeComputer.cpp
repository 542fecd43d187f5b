#include "select/extents/CEntVolumeComputer.h"

#include "platform/entityops/CCalcVolumeVisitor.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntCollection.h"

void CEntVolumeComputer::AddEnt(const qor::CEnt& ent)
{
    if (!m_valid)
        return;
    const krt::geom::RECT_3D box = qor::CalcVolume(ent);
    if (box.validRegion())
        m_box.updateRegion(box);
}

void CEntVolumeComputer::AddEnts(const qor::CEntCollection& ents)
{
    if (!m_valid)
        return;
    qor::CEntCollection::Walk walk(ents);
    while (const qor::CEnt* ent = walk.GetNext())
        AddEnt(*ent);
}

const krt::geom::RECT_3D& CEntVolumeComputer::GetBdry()
{
    if (!m_valid) {
        m_box.initRegion();
        if (m_data) {
            qor::CEntCollection all;
            qor::GetEntireEntCollection(*m_data, all);
            m_valid = true;
            AddEnts(all);
        }
        m_valid = true;
    }
    return m_box;
}
