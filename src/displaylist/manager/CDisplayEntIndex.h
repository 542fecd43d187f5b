#pragma once
#include "platform/geometry/Rect.h"
#include "platform/geometry/SpatialIndex.h"
#include "platform/kit/TFlatMap.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

class CDisplayEnt;
class CDisplayList;

// The spatial index of the display entities of one manager: their view-plane regions in an R-tree. A pick, a
// window selection, a snap and a culled redraw ask it for what meets a rectangle instead of walking every list;
// the answers come back in display order (list position, then rank in the list), which decides ties.
//
// The regions of the last rebuild are packed in a few trees of neighbouring regions, side by side on several
// threads when they are many (the answers are put back into display order, so they are those of one tree), and
// what changes after it costs a few hash operations
// per entity rather than an update of that tree: an entry removed from it is only marked dead, an entry inserted
// waits in a pending set and is packed with the others inserted since into a second, smaller tree at the next
// settle (entries there carry a serial number, so that a new display entity at a freed address is never taken
// for a dead one). When what changed outweighs the packed tree, the manager rebuilds.
class CDisplayEntIndex
{
    struct TKey;

public:
    // The tree of a rebuild packed apart, on another thread, from entities whose regions no longer change.
    class CPacked;

    // The lists in the manager's order; an entity's list position is its index here.
    void Rebuild(const std::vector<const CDisplayList*>& lists);
    // Packs entities of one list (null ones skipped) into an empty packed tree without reading anything of them
    // but their regions, so that another thread may link them into their list meanwhile.
    static void Pack(std::span<CDisplayEnt* const> ents, std::uint32_t listPosition, CPacked& packed);
    // Takes a packed tree as a rebuild of the lists it was packed from would leave the index, with the list's
    // other entities (null ones skipped) as if inserted after it and settled: their tree is packed on another
    // thread while the caller goes on, and the first query waits for it.
    void Install(CPacked&& packed, std::span<CDisplayEnt* const> others, std::uint32_t listPosition);
    // A display entity is inserted into one index at a time: its serial is kept in it.
    void Insert(CDisplayEnt* ent, std::uint32_t listPosition);
    // ent must be held (packed by the last rebuild or inserted since).
    void Remove(CDisplayEnt* ent);
    // Room for as many more entities replaced (removed and inserted again) without growing on the way.
    void Reserve(std::size_t replaced);
    void Clear();
    // Packs what was inserted since the last settle, before queries.
    void Settle();
    // Begins packing a large number inserted since the last settle on another thread, while the caller goes on
    // with what follows a change; the next use of the index waits for it.
    void SettleAhead();
    // Whether the entries changed since the last rebuild outweigh the packed tree.
    bool IsWorthRebuilding() const;

    // The display entities whose regions meet the rectangle, in display order.
    std::vector<CDisplayEnt*> Query(const krt::geom::RECT_2D& rect) const;
    // Those whose regions lie wholly inside it, in display order.
    std::vector<CDisplayEnt*> QueryInside(const krt::geom::RECT_2D& rect) const;
    // Those of one list meeting the rectangle, in list order (the culled draw of a drawing), or by pass: pass by
    // pass (`CDisplayEnt::GetPass`), each pass in list order, as a whole draw's interleaved passes draw them.
    std::vector<CDisplayEnt*> QueryList(std::uint32_t listPosition, const krt::geom::RECT_2D& rect,
                                        bool byPass = false) const;

    // The union of every region held (those removed since the last rebuild may still count); empty when none is.
    krt::geom::RECT_2D Bounds() const;

    bool IsValid() const noexcept { return m_valid; }
    void Invalidate() noexcept { m_valid = false; }

private:
    struct TKey
    {
        CDisplayEnt* ent;
        std::uint32_t listPosition;
        std::uint32_t serial; // 0 in the packed tree
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    using Tree = krt::geom::CSpatialIndex<TKey>;

public:
    class CPacked
    {
        friend class CDisplayEntIndex;
        std::vector<Tree> trees;
    };

private:
    bool IsLive(const TKey& key) const
    {
        return key.serial == 0 ? m_deadPacked.empty() || !m_deadPacked.contains(key.ent) : !IsDeadAdded(key.serial);
    }
    bool IsDeadAdded(std::uint32_t serial) const
    {
        if (m_deadAddedCount == 0)
            return false;
        if (m_addedSpan == 0)
            return m_deadAdded.contains(serial);
        const std::uint32_t at = serial - m_addedFirst;
        return at < m_addedSpan && (m_deadAddedBits[at / 64] >> (at % 64) & 1u) != 0;
    }
    void MarkDeadAdded(std::uint32_t serial);
    // The serials of the second tree about to be packed (count of them, from first to last): the way their dead
    // marks are kept, none yet.
    void SpanAdded(std::uint32_t first, std::uint32_t last, std::size_t count);
    void ClearDeadAdded();
    // The live keys of both trees whose boxes meet the rectangle (inside: lie wholly inside it).
    std::vector<TKey> LiveKeys(const krt::geom::RECT_2D& rect, bool inside) const;
    // The entries the second tree is packed from at a settle; the pending ones and the dead marks are taken.
    std::vector<Tree::Entry> TakeSettled();
    // Waits for a packing begun ahead and puts its tree in place (packed here when the thread failed).
    void Join() const;
    static std::uint32_t NewEpoch() noexcept;

    std::vector<Tree> m_packed;                           // the last rebuild's regions
    std::size_t m_packedSize = 0;                         // entries packed by it
    krt::TFlatMap<const CDisplayEnt*, bool> m_deadPacked; // removed from it since
    mutable Tree m_added; // inserted since, as of the last settle (put in place by a join)
    // Inserted since the last settle, in the order of their serials from m_pendingFirst on (a settle never
    // lets them wrap): an insertion appends, and a removal finds its entry without a lookup. One removed again
    // keeps its place with a null entity.
    std::vector<Tree::Entry> m_pending;
    std::uint32_t m_pendingFirst = 0;
    std::size_t m_pendingLive = 0;
    // The serials removed from the second tree. Its serials were given one after the other, and a change that
    // removes its entries again (an undo, the same entities moved again) removes them in about that order: while
    // they span not much more than the tree holds, the marks are bits from the first serial on, which such a
    // change sets one after the other, instead of slots spread over a hash.
    krt::TFlatMap<std::uint32_t, bool> m_deadAdded; // when m_addedSpan is 0
    std::vector<std::uint64_t> m_deadAddedBits;
    std::uint32_t m_addedFirst = 0;
    std::uint32_t m_addedSpan = 0;
    std::size_t m_deadAddedCount = 0;
    std::uint32_t m_nextSerial = 0;
    // Marks the serials given since the last clear in the entities that carry them.
    std::uint32_t m_epoch = NewEpoch();
    bool m_valid = false;
    // A packing of the second tree begun ahead: what it packs from and the tree it makes belong to the thread
    // until the join; how many entries it packs and their bounds are known before, so that neither waits for it.
    // The thread is the last member, so that it ends before what it works on is destroyed.
    struct TPackingAhead
    {
        std::function<void(Tree&)> pack; // run on the thread, and here again when the thread failed
        std::size_t size = 0;
        krt::geom::RECT_2D bounds;
        Tree tree;
        std::exception_ptr failure;
    };
    // Starts a packing ahead on another thread (packs here when no thread is to be had).
    void PackAhead(std::unique_ptr<TPackingAhead> ahead);
    mutable std::unique_ptr<TPackingAhead> m_ahead;
    mutable std::jthread m_packing;
};
