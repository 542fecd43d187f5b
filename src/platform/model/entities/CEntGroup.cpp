/*
 * Keeps a group's member list and each entity's link to its group in step: both change together,
 * inside a CModifyingEnt scope on the entity. Adding first takes the entity out of its former
 * group, so it is listed in one group at a time. Lookups walk the members in the order they were
 * added.
 */
#include "platform/model/entities/CEntGroup.h"

#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <algorithm>

namespace qor {

krt::Ref<CEntGroup> CEntGroup::Create()
{
    return krt::Ref<CEntGroup>::Adopt(new CEntGroup());
}

CEntGroup::~CEntGroup() = default;

CEnt* CEntGroup::GetMainEnt() const
{
    for (CEnt* ent : m_members)
        if (ent->GetUserType()->IsMainEnt(*ent))
            return ent;
    return nullptr;
}

bool CEntGroup::Contains(const CEnt* ent) const
{
    return std::find(m_members.begin(), m_members.end(), ent) != m_members.end();
}

void CEntGroup::Add(CEnt& ent)
{
    // Adding a member again changes nothing, so it keeps its place in the order.
    if (Contains(&ent))
        return;
    krt::Ref<CEntGroup> self(this); // leaving the old group must not end this one
    CModifyingEnt scope(ent);
    if (CEntGroup* old = ent.GetGroup())
        old->Remove(ent);
    m_members.push_back(&ent);
    ent.SetGroupLink(this);
}

void CEntGroup::Remove(CEnt& ent)
{
    const auto found = std::find(m_members.begin(), m_members.end(), &ent);
    if (found == m_members.end())
        return;
    // The member's link may hold the last reference to this group, and SetGroupLink(nullptr) drops
    // it.
    krt::Ref<CEntGroup> self(this);
    CModifyingEnt scope(ent);
    m_members.erase(found);
    ent.SetGroupLink(nullptr);
}

} // namespace qor
