#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace krt {

// A map from pointers or unsigned numbers to small values, in one array: open addressing with linear probing, at
// most half full, erasing by shifting the rest of its run back (no tombstones). An edit of a hundred thousand
// entities costs a few probes each and no allocation per entry, where a node-based map allocates and frees one
// per entry and scatters them over the heap. The key's zero value (null, 0) marks an empty slot and cannot be
// stored. Iteration follows the slots, in no meaningful order.
template <class Key, class Value>
requires(std::is_pointer_v<Key> || std::unsigned_integral<Key>) class TFlatMap
{
public:
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }

    Value* find(Key key) noexcept
    {
        if (key == Key{} || m_size == 0)
            return nullptr;
        TSlot& slot = m_slots[SlotOf(key)];
        return slot.key == key ? &slot.value : nullptr;
    }
    const Value* find(Key key) const noexcept { return const_cast<TFlatMap*>(this)->find(key); }
    bool contains(Key key) const noexcept { return find(key) != nullptr; }

    // The value of the key, made from the arguments when the key is new; second: whether it is new. Null for the
    // empty key. The pointer holds until the next insertion.
    template <class... Args>
    std::pair<Value*, bool> try_emplace(Key key, Args&&... args)
    {
        if (key == Key{})
            return {nullptr, false};
        if ((m_size + 1) * 2 > m_slots.size())
            Grow(m_slots.size() * 2);
        TSlot& slot = m_slots[SlotOf(key)];
        if (slot.key == key)
            return {&slot.value, false};
        slot.key = key;
        slot.value = Value(std::forward<Args>(args)...);
        ++m_size;
        return {&slot.value, true};
    }
    void insert_or_assign(Key key, Value value)
    {
        if (const auto [at, made] = try_emplace(key); at)
            *at = std::move(value);
    }

    // Room for n entries in all without growing on the way: one array for a large edit, not a dozen.
    void reserve(std::size_t n)
    {
        if (n * 2 > m_slots.size())
            Grow(std::bit_ceil(n * 2));
    }

    // False when the key was not there.
    bool erase(Key key)
    {
        if (key == Key{} || m_size == 0)
            return false;
        const std::size_t mask = m_slots.size() - 1;
        std::size_t hole = SlotOf(key);
        if (m_slots[hole].key != key)
            return false;
        m_slots[hole] = TSlot{};
        --m_size;
        // A later entry of the run moves back into the hole unless its home lies after the hole (cyclically), up
        // to itself: every entry stays reachable from its home without a gap.
        for (std::size_t i = (hole + 1) & mask; m_slots[i].key != Key{}; i = (i + 1) & mask) {
            const std::size_t home = Home(m_slots[i].key);
            const bool reachable = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (reachable)
                continue;
            m_slots[hole] = std::move(m_slots[i]);
            m_slots[i] = TSlot{};
            hole = i;
        }
        return true;
    }

    // Forgets every entry. An array far larger than what it held is given back, so that a map that once held a
    // large edit does not make every small one after it clear that much.
    void clear()
    {
        if (m_slots.size() > kFirstSize && m_size * 8 < m_slots.size())
            std::vector<TSlot>().swap(m_slots);
        else
            std::fill(m_slots.begin(), m_slots.end(), TSlot{});
        m_size = 0;
    }

    // f(key, value) for every entry.
    template <class F>
    void ForEach(F&& f) const
    {
        for (const TSlot& slot : m_slots)
            if (slot.key != Key{})
                f(slot.key, slot.value);
    }

private:
    static constexpr std::size_t kFirstSize = 64;

    struct TSlot
    {
        Key key{};
        Value value{};
    };

    std::size_t Home(Key key) const noexcept
    {
        // Fibonacci hashing: addresses allocated close together and consecutive numbers spread over the array.
        std::uint64_t bits;
        if constexpr (std::is_pointer_v<Key>)
            bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        else
            bits = static_cast<std::uint64_t>(key);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }
    // The slot holding the key, or the empty slot where it would go (the array is not empty).
    std::size_t SlotOf(Key key) const noexcept
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = Home(key);
        while (m_slots[i].key != Key{} && m_slots[i].key != key)
            i = (i + 1) & mask;
        return i;
    }
    void Grow(std::size_t size)
    {
        std::vector<TSlot> old = std::move(m_slots);
        m_slots.assign(std::max(kFirstSize, std::bit_ceil(std::max<std::size_t>(size, 1))), TSlot{});
        for (TSlot& slot : old)
            if (slot.key != Key{})
                m_slots[SlotOf(slot.key)] = std::move(slot);
    }

    std::vector<TSlot> m_slots; // empty, or a power of two in size
    std::size_t m_size = 0;
};

} // namespace krt
