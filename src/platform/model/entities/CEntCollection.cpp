#include "platform/model/entities/CEntCollection.h"

#include "platform/model/entities/CEnt.h"

namespace qor {

bool CEntCollection::Add(CEnt* ent)
{
    return m_set.Add(ent);
}

bool CEntCollection::Remove(const CEnt* ent)
{
    return m_set.Remove(ent);
}

bool CEntCollection::IsInserted(const CEnt* ent) const
{
    return m_set.IsInserted(ent);
}

CEnt* CEntCollection::GetEnt(std::uint32_t index) const
{
    return static_cast<CEnt*>(m_set.GetObjectNo(index));
}

std::vector<CEnt*> CEntCollection::Snapshot() const
{
    std::vector<CEnt*> ents;
    ents.reserve(m_set.GetNoElems());
    for (IHandleObject* object : m_set.Snapshot())
        ents.push_back(static_cast<CEnt*>(object));
    return ents;
}

void CEntCollection::AddAll(const CEntCollection& other)
{
    // Into an empty collection: a copy, in the same order.
    if (IsEmpty() && &other != this) {
        m_set = other.m_set;
        return;
    }
    Walk walk(other);
    while (CEnt* ent = walk.GetNext())
        Add(ent);
}

CEnt* CEntCollection::Walk::GetNext()
{
    return static_cast<CEnt*>(m_walk.GetNext());
}

} // namespace qor
