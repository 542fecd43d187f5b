/*
 * Keeps an insertion-ordered set of referenced objects in two arrays: the slots in order, with
 * null where a member was removed, and a linear-probing hash table that leads from a pointer to
 * its slot. Adding, removing and testing membership start with FindSlot; a removal leaves a gap
 * and a tombstone, which Compact and Rehash clear later. A running walk raises a counter that
 * holds the slots in place, so its position stays valid while members leave. The vector variant at
 * the end has no index and searches its list.
 */
#include "platform/model/core/CHandleObjectCollection.h"

#include "platform/kit/Prefetch.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>

namespace qor {

namespace {

// Entries hold slot + 1, which leaves 0 free for empty. A deleted entry must differ from an empty
// one, or a probe would stop before members placed beyond it.
constexpr std::uint32_t kEmpty = 0;
constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();
constexpr std::uint32_t kDeleted = std::numeric_limits<std::uint32_t>::max();

// The mask is the bucket count less one and replaces a modulo, so the count must be a power of
// two. The last shift brings the well-mixed high bits down to where the mask reads.
std::size_t HashOf(const IHandleObject* object, std::size_t mask) noexcept
{
    // Pointers are aligned: mix the bits so that neighbouring objects spread over the table.
    auto bits = reinterpret_cast<std::uintptr_t>(object);
    bits ^= bits >> 17;
    bits *= 0x9E3779B97F4A7C15ull;
    bits ^= bits >> 29;
    return static_cast<std::size_t>(bits) & mask;
}

} // namespace

// Gaps are copied as well, because the index holds slot numbers that must still match. The walk
// count is not: walks belong to the source, so the copy starts with none.
CHandleObjectCollection::CHandleObjectCollection(const CHandleObjectCollection& other)
    : m_slots(other.m_slots), m_index(other.m_index), m_count(other.m_count), m_tombstones(other.m_tombstones)
{
    // The same slots and the same index: a copy of a large selection costs a reference per member, no hashing.
    // The members of a large collection lie apart: each is asked for a few members before it is reached.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (i + kAhead < m_slots.size() && m_slots[i + kAhead])
            krt::Prefetch(m_slots[i + kAhead]);
        if (m_slots[i])
            m_slots[i]->AddReference();
    }
}

CHandleObjectCollection::CHandleObjectCollection(CHandleObjectCollection&& other) noexcept
    : m_slots(std::move(other.m_slots)), m_index(std::move(other.m_index)), m_count(std::exchange(other.m_count, 0)),
      m_tombstones(std::exchange(other.m_tombstones, 0))
{
    other.LeaveEmpty(m_slots.size());
}

CHandleObjectCollection& CHandleObjectCollection::operator=(const CHandleObjectCollection& other)
{
    if (this != &other) {
        // The copy takes its references before the old members are released, and if copying
        // throws, this collection is still unchanged.
        CHandleObjectCollection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CHandleObjectCollection& CHandleObjectCollection::operator=(CHandleObjectCollection&& other) noexcept
{
    if (this != &other) {
        // The walk counts stay with their collections throughout, since a walk is bound to the
        // object and not to its contents.
        RemoveAll();
        m_slots = std::move(other.m_slots);
        m_index = std::move(other.m_index);
        m_count = std::exchange(other.m_count, 0);
        m_tombstones = std::exchange(other.m_tombstones, 0);
        other.LeaveEmpty(m_slots.size());
    }
    return *this;
}

void CHandleObjectCollection::LeaveEmpty(std::size_t slotsTaken) noexcept
{
    // Walks running over a collection moved from see only gaps where its members were, as after RemoveAll.
    m_slots.clear();
    m_index.clear();
    // The old length is kept so that objects added later land behind a running walk's position and
    // are still reached.
    if (m_walks > 0)
        m_slots.resize(slotsTaken, nullptr);
}

CHandleObjectCollection::~CHandleObjectCollection()
{
    RemoveAll();
}

// Returns a position in m_index, not in m_slots: the slot itself is m_index[at] - 1.
std::size_t CHandleObjectCollection::FindSlot(const IHandleObject* object) const
{
    if (m_index.empty() || !object)
        return kNoSlot;
    const std::size_t mask = m_index.size() - 1;
    // Ends without a bound because Add keeps at least half of the index empty, tombstones counted,
    // so a probe meets an empty entry.
    for (std::size_t at = HashOf(object, mask);; at = (at + 1) & mask) {
        const std::uint32_t entry = m_index[at];
        if (entry == kEmpty)
            return kNoSlot;
        if (entry != kDeleted && m_slots[entry - 1] == object)
            return at;
    }
}

// The bucket count must be a power of two with room to spare, or 0 when no member is left. Members
// are unique, so placing them needs no comparison, and rebuilding from the slots drops the
// tombstones.
void CHandleObjectCollection::Rehash(std::size_t buckets) const
{
    m_index.assign(buckets, kEmpty);
    const std::size_t mask = buckets - 1;
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (!m_slots[slot])
            continue;
        std::size_t at = HashOf(m_slots[slot], mask);
        while (m_index[at] != kEmpty)
            at = (at + 1) & mask;
        m_index[at] = static_cast<std::uint32_t>(slot + 1);
    }
    m_tombstones = 0;
}

void CHandleObjectCollection::Compact() const
{
    // A walk remembers a slot number; shifting members down under it would make it skip some.
    if (m_walks > 0 || m_slots.size() == m_count)
        return;
    std::erase(m_slots, nullptr);
    // Members behind the first gap have new slot numbers, so the old index entries are void.
    Rehash(m_index.size());
}

// The first member creates 16 buckets. Without tombstones the ninth finds (8 + 1) * 2 = 18 > 16,
// and the index grows to bit_ceil(9 * 4) = 64.
bool CHandleObjectCollection::Add(IHandleObject* object)
{
    if (!object || FindSlot(object) != kNoSlot)
        return false;
    // Squeeze the gaps when they are more than the members, unless a walk depends on the slots.
    if (m_slots.size() >= 16 && m_slots.size() > 2 * std::size_t(m_count))
        Compact();
    // Keep the index at most half full, tombstones counted.
    if ((std::size_t(m_count) + m_tombstones + 1) * 2 > m_index.size())
        Rehash(std::max<std::size_t>(16, std::bit_ceil((std::size_t(m_count) + 1) * 4)));
    object->AddReference();
    m_slots.push_back(object);
    const std::size_t mask = m_index.size() - 1;
    std::size_t at = HashOf(object, mask);
    while (m_index[at] != kEmpty && m_index[at] != kDeleted)
        at = (at + 1) & mask;
    // Reusing a tombstone cannot create a duplicate, as FindSlot has already shown the object to
    // be absent.
    if (m_index[at] == kDeleted)
        --m_tombstones;
    // The object is already appended, so the size equals its slot + 1.
    m_index[at] = static_cast<std::uint32_t>(m_slots.size());
    ++m_count;
    return true;
}

bool CHandleObjectCollection::Remove(const IHandleObject* object)
{
    const std::size_t at = FindSlot(object);
    if (at == kNoSlot)
        return false;
    IHandleObject* member = std::exchange(m_slots[m_index[at] - 1], nullptr);
    m_index[at] = kDeleted;
    ++m_tombstones;
    --m_count;
    // With no member and no walk left, gaps and tombstones can go at once; the index keeps its
    // size for reuse.
    if (m_count == 0 && m_walks == 0) {
        m_slots.clear();
        std::fill(m_index.begin(), m_index.end(), kEmpty);
        m_tombstones = 0;
    }
    // Released last, because this may destroy the object: by now the collection no longer refers
    // to it.
    member->SubReference();
    return true;
}

void CHandleObjectCollection::RemoveAll()
{
    std::vector<IHandleObject*> members;
    // The members move to a local list first, so code run by a member's destruction finds the
    // collection already empty.
    members.swap(m_slots);
    m_index.clear();
    m_count = 0;
    m_tombstones = 0;
    if (m_walks > 0)
        m_slots.assign(members.size(), nullptr); // running walks see only gaps
    // Members of a large collection lie apart: each is asked for a few members before it is let go.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + kAhead < members.size() && members[i + kAhead])
            krt::Prefetch(members[i + kAhead]);
        if (members[i])
            members[i]->SubReference();
    }
}

bool CHandleObjectCollection::IsInserted(const IHandleObject* object) const
{
    return FindSlot(object) != kNoSlot;
}

IHandleObject* CHandleObjectCollection::GetObjectNo(std::uint32_t index) const
{
    if (index >= m_count)
        return nullptr;
    Compact();
    if (m_slots.size() == m_count)
        return m_slots[index];
    // Reached while a walk forbids squeezing. Gaps do not count: in A, null, B, index 1 drops to 0
    // at A, skips the null and returns B.
    for (IHandleObject* object : m_slots)
        if (object && index-- == 0)
            return object;
    return nullptr;
}

// The pointers carry no references, so an object removed and released afterwards leaves a dangling
// entry.
std::vector<IHandleObject*> CHandleObjectCollection::Snapshot() const
{
    std::vector<IHandleObject*> objects;
    objects.reserve(m_count);
    for (IHandleObject* object : m_slots)
        if (object)
            objects.push_back(object);
    return objects;
}

// The collection is held by reference and must outlive the walk.
CHandleObjectCollection::Walk::Walk(const CHandleObjectCollection& collection) : m_collection(collection)
{
    ++m_collection.m_walks;
}

CHandleObjectCollection::Walk::~Walk()
{
    --m_collection.m_walks;
}

// The position moves on before the object is returned, so the caller may remove that object. The
// size is read afresh each time, so objects added during the walk are visited too.
IHandleObject* CHandleObjectCollection::Walk::GetNext()
{
    const auto& slots = m_collection.m_slots;
    while (m_slot < slots.size()) {
        if (IHandleObject* object = slots[m_slot++])
            return object;
    }
    return nullptr;
}

void CHandleObjectVectorCollection::Add(IHandleObject* object)
{
    if (object)
        m_objects.emplace_back(object);
}

bool CHandleObjectVectorCollection::Remove(const IHandleObject* object)
{
    // Compares pointers, not contents; with duplicates only the first entry and its reference go.
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return false;
    m_objects.erase(found);
    return true;
}

bool CHandleObjectVectorCollection::IsInserted(const IHandleObject* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace qor
