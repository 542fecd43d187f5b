#pragma once
#include "platform/kit/Prefetch.h"

#include <cstddef>
#include <vector>

class CDisplayEnt;
namespace qor {
class CEnt;
}

// The display entity of each model entity that has one (null: its last build made nothing). An edit finds the
// display entities to replace in constant time whatever the size of the drawing.
//
// Open addressing in one array (linear probing, at most half full, erasing by shifting the run back), so that
// a million entries cost one allocation rather than one each, and a rebuild finds its slots warm.
class CEntDisplayMap
{
public:
    CDisplayEnt* Find(const qor::CEnt* ent) const;
    bool Contains(const qor::CEnt* ent) const { return ent != nullptr && m_size != 0 && m_slots[SlotOf(ent)].ent; }
    void Set(const qor::CEnt* ent, CDisplayEnt* displayEnt);
    void Erase(const qor::CEnt* ent);
    // Forgets every entry; the array is kept for the next build.
    void Clear() noexcept;
    // Room for entries in all without growing again, taken at once before a whole build.
    void Reserve(std::size_t entries);
    // Asks for the slot of an entity to be brought near, a few entities before a walk in table order reaches
    // it: the slots of entities made one after the other lie apart in the array.
    void Prefetch(const qor::CEnt* ent) const noexcept
    {
        if (!m_slots.empty())
            krt::Prefetch(&m_slots[Home(ent)]);
    }
    std::size_t Size() const noexcept { return m_size; }

private:
    struct TSlot
    {
        const qor::CEnt* ent = nullptr;
        CDisplayEnt* displayEnt = nullptr;
    };

    // The slot holding the entity, or the empty slot where it would go (the array must not be empty).
    std::size_t SlotOf(const qor::CEnt* ent) const noexcept;
    std::size_t Home(const qor::CEnt* ent) const noexcept;
    void Grow();
    void Rehash(std::size_t size);

    std::vector<TSlot> m_slots; // empty, or a power of two in size
    std::size_t m_size = 0;
};
