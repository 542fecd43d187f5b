#pragma once
#include "platform/kit/IRefCounter.h"

namespace qor {
class CEnt;
class CEntInsertStackState;
} // namespace qor

// A selection filter: for one pick it decides which candidates are hit-tested at all and whether a new hit
// replaces the one held. The selectors hold a chain of them (the controller's stack, then the caller's) and
// need every filter to agree. The base accepts everything and keeps the strictly nearer hit.
class IEntSelectorStrategy : public krt::IRefCounter
{
public:
    // Called once at the start of every pick.
    virtual void Init() {}
    virtual bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                            const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt)
    {
        (void)state, (void)ent, (void)bestState, (void)bestEnt;
        return true;
    }
    // Ties keep the earlier hit: only a strictly nearer one replaces it.
    virtual bool CanUpdate(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance,
                           const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt, double bestDistance)
    {
        (void)state, (void)ent, (void)bestState, (void)bestEnt;
        return bestDistance > distance;
    }
    // The hit was taken.
    virtual void DoUpdate(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance)
    {
        (void)state, (void)ent, (void)distance;
    }
};
