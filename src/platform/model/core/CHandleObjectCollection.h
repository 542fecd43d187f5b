#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/core/IHandleObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

// An ordered set of model objects, each held by one reference: add, find and remove take constant time,
// and the walk keeps the order of insertion. Removing during a walk is allowed: a removed slot is skipped,
// and the gaps are squeezed out only when no walk is running. Adding an object already present does nothing.
class CHandleObjectCollection
{
public:
    CHandleObjectCollection() = default;
    CHandleObjectCollection(const CHandleObjectCollection& other);
    CHandleObjectCollection(CHandleObjectCollection&& other) noexcept;
    CHandleObjectCollection& operator=(const CHandleObjectCollection& other);
    CHandleObjectCollection& operator=(CHandleObjectCollection&& other) noexcept;
    ~CHandleObjectCollection();

    // False when the object is null or already present.
    bool Add(IHandleObject* object);
    // False when the object is not present.
    bool Remove(const IHandleObject* object);
    void RemoveAll();
    bool IsInserted(const IHandleObject* object) const;
    std::uint32_t GetNoElems() const noexcept { return m_count; }
    bool IsEmpty() const noexcept { return m_count == 0; }
    // The i-th present object in order: constant time, the gaps left by removals being squeezed out at the first
    // indexed read that no walk prevents (during a walk, linear in i).
    IHandleObject* GetObjectNo(std::uint32_t index) const;
    // The objects in order, as plain pointers, for callers that want a stable snapshot.
    std::vector<IHandleObject*> Snapshot() const;

    // A walk in insertion order that survives removals (of any member) made while it runs.
    class Walk
    {
    public:
        explicit Walk(const CHandleObjectCollection& collection);
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk();
        // The next present object, or null at the end.
        IHandleObject* GetNext();

    private:
        const CHandleObjectCollection& m_collection;
        std::size_t m_slot = 0;
    };

private:
    // Squeezing the gaps changes no order or member, so indexed reads may do it too.
    void Compact() const;
    std::size_t FindSlot(const IHandleObject* object) const;
    void Rehash(std::size_t buckets) const;
    // What a move leaves behind of the slots it took.
    void LeaveEmpty(std::size_t slotsTaken) noexcept;

    mutable std::vector<IHandleObject*> m_slots; // insertion order; null where removed; each present one referenced
    mutable std::vector<std::uint32_t> m_index;  // open-addressing hash: slot + 1, 0 empty, UINT32_MAX deleted
    std::uint32_t m_count = 0;
    mutable std::uint32_t m_tombstones = 0;
    mutable std::uint32_t m_walks = 0;
};

// A small ordered list of model objects, each held by one reference, with duplicates allowed: undo records
// keep their added, removed and changed items and drawings in one. Searching is linear.
class CHandleObjectVectorCollection
{
public:
    CHandleObjectVectorCollection() = default;
    CHandleObjectVectorCollection(const CHandleObjectVectorCollection& other) = default;
    CHandleObjectVectorCollection(CHandleObjectVectorCollection&&) noexcept = default;
    CHandleObjectVectorCollection& operator=(const CHandleObjectVectorCollection&) = default;
    CHandleObjectVectorCollection& operator=(CHandleObjectVectorCollection&&) noexcept = default;

    void Add(IHandleObject* object);
    // Removes the first occurrence; false when absent.
    bool Remove(const IHandleObject* object);
    void RemoveAll() { m_objects.clear(); }
    bool IsInserted(const IHandleObject* object) const;
    std::uint32_t GetNoElems() const noexcept { return static_cast<std::uint32_t>(m_objects.size()); }
    IHandleObject* GetObjectNo(std::uint32_t index) const { return m_objects.at(index).get(); }
    template <class T>
    T* GetAs(std::uint32_t index) const
    {
        return static_cast<T*>(GetObjectNo(index));
    }

private:
    std::vector<krt::Ref<IHandleObject>> m_objects;
};

} // namespace qor
