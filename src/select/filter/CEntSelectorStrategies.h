#pragma once
#include "platform/kit/Ref.h"
#include "select/filter/IEntSelectorStrategy.h"

#include <array>
#include <cstdint>

// Per entity type code (0 to 22) tables of the filters. Codes of 23 and more (types the host registers) have no
// entry: they are not permitted and have priority 0.
inline constexpr std::uint32_t kNoEntTypeCodes = 23;
using CEntPriorityArray = std::array<std::uint16_t, kNoEntTypeCodes>;
using CEntPermissionArray = std::array<std::uint8_t, kNoEntTypeCodes>;

// Prefers entity kinds by priority: a candidate of priority 0, or below the best one taken in this pick, is not
// tested; a higher priority replaces the held hit whatever the distance, an equal one only when strictly nearer.
class CEntSelectorPriorityStrategy : public IEntSelectorStrategy
{
public:
    static krt::Ref<CEntSelectorPriorityStrategy> Create(const CEntPriorityArray& priorities);

    CEntSelectorPriorityStrategy(const CEntSelectorPriorityStrategy& other);
    CEntSelectorPriorityStrategy& operator=(const CEntSelectorPriorityStrategy& other);

    void Init() override;
    bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                    const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) override;
    bool CanUpdate(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance,
                   const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt, double bestDistance) override;
    void DoUpdate(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance) override;

    // The priority of the entity's kind; 0 for a null entity and for codes outside the table.
    std::uint16_t PriorityOf(const qor::CEnt* ent) const noexcept;

protected:
    explicit CEntSelectorPriorityStrategy(const CEntPriorityArray& priorities);

private:
    CEntPriorityArray m_priorities;
    std::uint16_t m_current = 0;
};

// Accepts the entity kinds whose permission byte is not 0.
class CEntSelectorPermissionStrategy : public IEntSelectorStrategy
{
public:
    static krt::Ref<CEntSelectorPermissionStrategy> Create(const CEntPermissionArray& permissions);

    bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                    const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) override;
    // False for a null entity and for codes outside the table.
    bool IsPermitted(const qor::CEnt* ent) const noexcept;

protected:
    explicit CEntSelectorPermissionStrategy(const CEntPermissionArray& permissions);

private:
    CEntPermissionArray m_permissions;
};

// Permitted kinds except one entity (the one being edited).
class CEntSelectorPermissionExclusionStrategy : public CEntSelectorPermissionStrategy
{
public:
    static krt::Ref<CEntSelectorPermissionExclusionStrategy> Create(const CEntPermissionArray& permissions,
                                                                    const qor::CEnt* excluded);
    bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                    const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) override;

protected:
    CEntSelectorPermissionExclusionStrategy(const CEntPermissionArray& permissions, const qor::CEnt* excluded);

private:
    const qor::CEnt* m_excluded;
};

// Permitted kinds that are not selected.
class CEntSelectorPermissionSelectedExcludedStrategy : public CEntSelectorPermissionStrategy
{
public:
    static krt::Ref<CEntSelectorPermissionSelectedExcludedStrategy> Create(const CEntPermissionArray& permissions);
    bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                    const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) override;

protected:
    using CEntSelectorPermissionStrategy::CEntSelectorPermissionStrategy;
};

// Permitted kinds, and every part of a block insert whatever its kind, so that an insert is picked through any
// of its parts.
class CEntSelectorPermissionAllEntInInsertStrategy : public CEntSelectorPermissionStrategy
{
public:
    static krt::Ref<CEntSelectorPermissionAllEntInInsertStrategy> Create(const CEntPermissionArray& permissions);
    bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                    const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) override;

protected:
    using CEntSelectorPermissionStrategy::CEntSelectorPermissionStrategy;
};
