#include "displaylist/manager/CEntDisplayMap.h"

CDisplayEnt* CEntDisplayMap::Find(const qor::CEnt* ent) const
{
    const auto it = m_map.find(ent);
    return it == m_map.end() ? nullptr : it->second;
}
