#include "select/filter/CEntSelectorStrategies.h"

#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntInsertStack.h"

namespace {

// The table entry of the entity's kind; nothing for a null entity or a kind the host registered.
template <class Table>
typename Table::value_type EntryOf(const Table& table, const qor::CEnt* ent) noexcept
{
    if (!ent)
        return 0;
    const std::uint32_t code = ent->GetTypeCode();
    return code < table.size() ? table[code] : 0;
}

} // namespace

// --- priority

CEntSelectorPriorityStrategy::CEntSelectorPriorityStrategy(const CEntPriorityArray& priorities)
    : m_priorities(priorities)
{}

CEntSelectorPriorityStrategy::CEntSelectorPriorityStrategy(const CEntSelectorPriorityStrategy& other)
    : IEntSelectorStrategy(other), m_priorities(other.m_priorities), m_current(other.m_current)
{}

CEntSelectorPriorityStrategy& CEntSelectorPriorityStrategy::operator=(const CEntSelectorPriorityStrategy& other)
{
    m_priorities = other.m_priorities;
    m_current = other.m_current;
    return *this;
}

krt::Ref<CEntSelectorPriorityStrategy> CEntSelectorPriorityStrategy::Create(const CEntPriorityArray& priorities)
{
    return krt::Ref<CEntSelectorPriorityStrategy>::Adopt(new CEntSelectorPriorityStrategy(priorities));
}

std::uint16_t CEntSelectorPriorityStrategy::PriorityOf(const qor::CEnt* ent) const noexcept
{
    return EntryOf(m_priorities, ent);
}

void CEntSelectorPriorityStrategy::Init()
{
    m_current = 0;
}

bool CEntSelectorPriorityStrategy::CanProcess(const qor::CEntInsertStackState&, const qor::CEnt* ent,
                                              const qor::CEntInsertStackState&, const qor::CEnt*)
{
    const std::uint16_t priority = PriorityOf(ent);
    return priority != 0 && priority >= m_current;
}

bool CEntSelectorPriorityStrategy::CanUpdate(const qor::CEntInsertStackState&, const qor::CEnt* ent, double distance,
                                             const qor::CEntInsertStackState&, const qor::CEnt*, double bestDistance)
{
    return PriorityOf(ent) > m_current || bestDistance > distance;
}

void CEntSelectorPriorityStrategy::DoUpdate(const qor::CEntInsertStackState&, const qor::CEnt* ent, double)
{
    m_current = PriorityOf(ent);
}

// --- permissions

CEntSelectorPermissionStrategy::CEntSelectorPermissionStrategy(const CEntPermissionArray& permissions)
    : m_permissions(permissions)
{}

krt::Ref<CEntSelectorPermissionStrategy> CEntSelectorPermissionStrategy::Create(const CEntPermissionArray& permissions)
{
    return krt::Ref<CEntSelectorPermissionStrategy>::Adopt(new CEntSelectorPermissionStrategy(permissions));
}

bool CEntSelectorPermissionStrategy::IsPermitted(const qor::CEnt* ent) const noexcept
{
    return EntryOf(m_permissions, ent) != 0;
}

bool CEntSelectorPermissionStrategy::CanProcess(const qor::CEntInsertStackState&, const qor::CEnt* ent,
                                                const qor::CEntInsertStackState&, const qor::CEnt*)
{
    return IsPermitted(ent);
}

CEntSelectorPermissionExclusionStrategy::CEntSelectorPermissionExclusionStrategy(const CEntPermissionArray& permissions,
                                                                                 const qor::CEnt* excluded)
    : CEntSelectorPermissionStrategy(permissions), m_excluded(excluded)
{}

krt::Ref<CEntSelectorPermissionExclusionStrategy>
CEntSelectorPermissionExclusionStrategy::Create(const CEntPermissionArray& permissions, const qor::CEnt* excluded)
{
    return krt::Ref<CEntSelectorPermissionExclusionStrategy>::Adopt(
        new CEntSelectorPermissionExclusionStrategy(permissions, excluded));
}

bool CEntSelectorPermissionExclusionStrategy::CanProcess(const qor::CEntInsertStackState&, const qor::CEnt* ent,
                                                         const qor::CEntInsertStackState&, const qor::CEnt*)
{
    return IsPermitted(ent) && ent != m_excluded;
}

krt::Ref<CEntSelectorPermissionSelectedExcludedStrategy>
CEntSelectorPermissionSelectedExcludedStrategy::Create(const CEntPermissionArray& permissions)
{
    return krt::Ref<CEntSelectorPermissionSelectedExcludedStrategy>::Adopt(
        new CEntSelectorPermissionSelectedExcludedStrategy(permissions));
}

bool CEntSelectorPermissionSelectedExcludedStrategy::CanProcess(const qor::CEntInsertStackState&, const qor::CEnt* ent,
                                                                const qor::CEntInsertStackState&, const qor::CEnt*)
{
    return IsPermitted(ent) && !ent->IsSelected();
}

krt::Ref<CEntSelectorPermissionAllEntInInsertStrategy>
CEntSelectorPermissionAllEntInInsertStrategy::Create(const CEntPermissionArray& permissions)
{
    return krt::Ref<CEntSelectorPermissionAllEntInInsertStrategy>::Adopt(
        new CEntSelectorPermissionAllEntInInsertStrategy(permissions));
}

bool CEntSelectorPermissionAllEntInInsertStrategy::CanProcess(const qor::CEntInsertStackState& state,
                                                              const qor::CEnt* ent, const qor::CEntInsertStackState&,
                                                              const qor::CEnt*)
{
    return state.GetNoInsert() != 0 || IsPermitted(ent);
}
