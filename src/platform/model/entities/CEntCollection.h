#pragma once

#include "platform/model/core/CHandleObjectCollection.h"

#include <cstdint>
#include <vector>

namespace qor {

class CEnt;

// An ordered set of entities, each held by one reference (selection sets, undo records, the change sets of
// an end event): add, find and remove in constant time, insertion order kept, removal during a walk allowed.
class CEntCollection
{
public:
    CEntCollection() = default;

    // False when the entity is null or already present.
    bool Add(CEnt* ent);
    bool Remove(const CEnt* ent);
    void RemoveAll() { m_set.RemoveAll(); }
    bool IsInserted(const CEnt* ent) const;
    std::uint32_t GetNoEnts() const noexcept { return m_set.GetNoElems(); }
    bool IsEmpty() const noexcept { return m_set.IsEmpty(); }
    CEnt* GetEnt(std::uint32_t index) const;
    // The names the collections share.
    std::uint32_t GetNoElems() const noexcept { return GetNoEnts(); }
    CEnt* GetObjectNo(std::uint32_t index) const { return GetEnt(index); }
    std::vector<CEnt*> Snapshot() const;
    // Adds every entity of the other collection, in its order.
    void AddAll(const CEntCollection& other);

    class Walk
    {
    public:
        explicit Walk(const CEntCollection& collection) : m_walk(collection.m_set) {}
        CEnt* GetNext();

    private:
        CHandleObjectCollection::Walk m_walk;
    };

private:
    CHandleObjectCollection m_set;
};

} // namespace qor
