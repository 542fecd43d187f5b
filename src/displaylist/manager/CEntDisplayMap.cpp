/*
 * Maps entity addresses to display entities by linear probing in a power-of-two array. Find, Set
 * and Erase go through SlotOf, which starts at Home and stops at the entity or the first empty
 * slot. That stop relies on Set growing the array before it is more than half full. Growth moves
 * the entries, so a slot index does not outlive it.
 */
#include "displaylist/manager/CEntDisplayMap.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr std::size_t kFirstSize = 64;
} // namespace

std::size_t CEntDisplayMap::Home(const qor::CEnt* ent) const noexcept
{
    // Fibonacci hashing of the address: entities are allocated close together, the multiplication spreads them.
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ent));
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
}

std::size_t CEntDisplayMap::SlotOf(const qor::CEnt* ent) const noexcept
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Home(ent);
    while (m_slots[i].ent != nullptr && m_slots[i].ent != ent)
        i = (i + 1) & mask;
    return i;
}

CDisplayEnt* CEntDisplayMap::Find(const qor::CEnt* ent) const
{
    if (ent == nullptr || m_size == 0)
        return nullptr;
    // An entity not in the table lands on an empty slot, whose displayEnt is null; Contains tells
    // that from a stored null.
    return m_slots[SlotOf(ent)].displayEnt;
}

void CEntDisplayMap::Set(const qor::CEnt* ent, CDisplayEnt* displayEnt)
{
    if (ent == nullptr)
        return;
    // Grows before the slot is looked up, because Rehash moves the entries: with 64 slots, 32
    // entries fit and the next Set doubles the array.
    if ((m_size + 1) * 2 > m_slots.size())
        Grow();
    TSlot& slot = m_slots[SlotOf(ent)];
    if (slot.ent == nullptr) {
        slot.ent = ent;
        ++m_size;
    }
    slot.displayEnt = displayEnt;
}

void CEntDisplayMap::Erase(const qor::CEnt* ent)
{
    if (ent == nullptr || m_size == 0)
        return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = SlotOf(ent);
    if (m_slots[hole].ent == nullptr)
        return;
    m_slots[hole] = {};
    --m_size;
    // Later entries of the run whose home is not between the hole and themselves move back into it, so that
    // every entry stays reachable from its home without gaps.
    for (std::size_t i = (hole + 1) & mask; m_slots[i].ent != nullptr; i = (i + 1) & mask) {
        const std::size_t home = Home(m_slots[i].ent);
        // The second form is for a run that wraps: with hole 62 and i 1 in 64 slots, homes 63, 0
        // and 1 stay and home 62 moves.
        const bool reachable = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (reachable)
            continue;
        m_slots[hole] = m_slots[i];
        m_slots[i] = {};
        hole = i;
    }
}

void CEntDisplayMap::Clear() noexcept
{
    std::fill(m_slots.begin(), m_slots.end(), TSlot{});
    m_size = 0;
}

void CEntDisplayMap::Reserve(std::size_t entries)
{
    std::size_t size = std::max(kFirstSize, m_slots.size());
    while (size < entries * 2)
        size *= 2;
    if (size > m_slots.size())
        Rehash(size);
}

void CEntDisplayMap::Grow()
{
    Rehash(std::max(kFirstSize, m_slots.size() * 2));
}

void CEntDisplayMap::Rehash(std::size_t size)
{
    std::vector<TSlot> old = std::move(m_slots);
    m_slots.assign(size, TSlot{});
    m_size = 0;
    for (const TSlot& slot : old) {
        if (slot.ent == nullptr)
            continue;
        m_slots[SlotOf(slot.ent)] = slot;
        ++m_size;
    }
}
