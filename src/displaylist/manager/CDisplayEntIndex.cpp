#include "displaylist/manager/CDisplayEntIndex.h"

#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayList.h"
#include "platform/kit/Parallel.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <system_error>

namespace {

// A large answer reads its ranks in ranges of this many, on up to this many threads.
constexpr std::size_t kRanksGrain = 16384;
constexpr unsigned kRanksThreads = 8;

// Each rank is read once, before the sort: a comparison that reached into the display entities would miss the
// cache at every step on a large answer.
template <class Key>
std::vector<CDisplayEnt*> InDisplayOrder(const std::vector<Key>& keys)
{
    struct TPlace
    {
        std::uint32_t listPosition = 0;
        std::uint64_t rank = 0;
        CDisplayEnt* ent = nullptr;
    };
    const std::size_t count = keys.size();
    const unsigned threads = krt::UsableThreads(kRanksThreads);
    std::vector<TPlace> places(count);
    // Ranks are unique within a list, so the order is total: sorted range by range on several threads and the
    // sorted runs merged pairwise, it comes out as one sort of the whole would give it.
    const auto before = [](const TPlace& a, const TPlace& b) {
        return a.listPosition != b.listPosition ? a.listPosition < b.listPosition : a.rank < b.rank;
    };
    krt::ForRanges(count, kRanksGrain, threads, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            places[i] = {keys[i].listPosition, keys[i].ent->GetRank(), keys[i].ent};
        std::sort(places.begin() + begin, places.begin() + end, before);
    });
    if (count > kRanksGrain) {
        std::vector<TPlace> merged(count);
        for (std::size_t run = kRanksGrain; run < count; run *= 2) {
            krt::ForRanges(krt::RangeCount(count, 2 * run), 1, threads,
                           [&](std::size_t pair, std::size_t, std::size_t) {
                               const std::size_t first = pair * 2 * run;
                               const std::size_t middle = std::min(first + run, count);
                               const std::size_t last = std::min(first + 2 * run, count);
                               std::merge(places.begin() + first, places.begin() + middle, places.begin() + middle,
                                          places.begin() + last, merged.begin() + first, before);
                           });
            places.swap(merged);
        }
    }
    std::vector<CDisplayEnt*> out;
    out.reserve(places.size());
    for (const TPlace& place : places)
        out.push_back(place.ent);
    return out;
}

} // namespace

std::uint32_t CDisplayEntIndex::NewEpoch() noexcept
{
    // Shared by every index, so that a serial one index gave is never taken for another's; 0 is no index's.
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t epoch = ++last;
    while (epoch == 0)
        epoch = ++last;
    return epoch;
}

void CDisplayEntIndex::Rebuild(const std::vector<const CDisplayList*>& lists)
{
    Join();
    Clear();
    // The entities to pack, list after list, and where each list's run begins: an entry is made from them when
    // the packing reads it, so that a million regions and keys are not held twice over while the tree is built.
    std::size_t count = 0;
    for (const CDisplayList* list : lists)
        count += list ? list->GetCount() : 0;
    std::vector<CDisplayEnt*> ents;
    ents.reserve(count);
    std::vector<std::size_t> runStarts(lists.size() + 1, 0);
    for (std::uint32_t position = 0; position < lists.size(); ++position) {
        runStarts[position] = ents.size();
        if (lists[position])
            for (CDisplayEnt* ent = lists[position]->First(); ent; ent = ent->Next())
                if (ent->GetRegion().validRegion())
                    ents.push_back(ent);
    }
    runStarts[lists.size()] = ents.size();
    const auto entry = [&](std::size_t i) {
        // The list whose run holds i: the last one starting at or before it (lists without entries start where
        // the next one does).
        const auto after = std::upper_bound(runStarts.begin(), runStarts.end() - 1, i);
        const auto position = static_cast<std::uint32_t>(after - runStarts.begin() - 1);
        return Tree::Entry(ents[i]->GetRegion(), TKey{ents[i], position, 0});
    };
    m_packed.BulkLoadAt(ents.size(), entry);
    m_packedSize = m_packed.Size();
    m_valid = true;
}

namespace {

std::vector<CDisplayEnt*> WithRegions(std::span<CDisplayEnt* const> ents)
{
    std::vector<CDisplayEnt*> held;
    held.reserve(ents.size());
    for (CDisplayEnt* ent : ents)
        if (ent && ent->GetRegion().validRegion())
            held.push_back(ent);
    return held;
}

} // namespace

void CDisplayEntIndex::Pack(std::span<CDisplayEnt* const> ents, std::uint32_t listPosition, CPacked& packed)
{
    const std::vector<CDisplayEnt*> held = WithRegions(ents);
    packed.tree.BulkLoadAt(held.size(), [&](std::size_t i) {
        return Tree::Entry(held[i]->GetRegion(), TKey{held[i], listPosition, 0});
    });
}

void CDisplayEntIndex::Install(CPacked&& packed, std::span<CDisplayEnt* const> others, std::uint32_t listPosition)
{
    Join();
    Clear();
    m_packed.Swap(packed.tree);
    m_packedSize = m_packed.Size();
    m_valid = true;
    // What Insert and Settle would make of them, at once: a serial each and the second tree packed.
    const std::vector<CDisplayEnt*> held = WithRegions(others);
    for (CDisplayEnt* ent : held) {
        if (++m_nextSerial == 0)
            ++m_nextSerial;
        ent->m_indexSerial = m_nextSerial;
        ent->m_indexEpoch = m_epoch;
    }
    m_added.BulkLoadAt(held.size(), [&](std::size_t i) {
        return Tree::Entry(held[i]->GetRegion(), TKey{held[i], listPosition, held[i]->m_indexSerial});
    });
}

// A display entity is inserted once, when it is made: an entry packed by the last rebuild cannot be told from a
// new one without a walk of the tree, and a second entry would outlive the Remove that comes before it is freed.
void CDisplayEntIndex::Insert(CDisplayEnt* ent, std::uint32_t listPosition)
{
    Join();
    if (!m_valid || !ent->GetRegion().validRegion())
        return;
    if (m_nextSerial == std::numeric_limits<std::uint32_t>::max())
        Settle(); // the serials waiting stay consecutive
    if (++m_nextSerial == 0)
        ++m_nextSerial; // 0 marks the packed tree's entries
    if (m_pending.empty())
        m_pendingFirst = m_nextSerial;
    ent->m_indexSerial = m_nextSerial;
    ent->m_indexEpoch = m_epoch;
    m_pending.emplace_back(ent->GetRegion(), TKey{ent, listPosition, m_nextSerial});
    ++m_pendingLive;
}

void CDisplayEntIndex::Remove(CDisplayEnt* ent)
{
    Join();
    if (!m_valid)
        return;
    if (const std::uint32_t serial = ent->m_indexSerial; serial != 0 && ent->m_indexEpoch == m_epoch) {
        // Below the first serial waiting (the difference wraps round), it was settled into the second tree.
        const std::uint32_t waiting = serial - m_pendingFirst;
        if (waiting < m_pending.size() && m_pending[waiting].second.ent == ent) {
            m_pending[waiting].second.ent = nullptr;
            --m_pendingLive;
        } else {
            m_deadAdded.try_emplace(serial, true);
        }
        ent->m_indexSerial = 0;
        return;
    }
    // Not inserted since the rebuild: packed by it (an entity without a region is in neither tree, and marking
    // it costs nothing but a slot).
    m_deadPacked.try_emplace(ent, true);
}

void CDisplayEntIndex::Reserve(std::size_t replaced)
{
    Join();
    if (!m_valid || replaced < 64)
        return;
    m_pending.reserve(m_pending.size() + replaced);
    m_deadPacked.reserve(m_deadPacked.size() + replaced);
}

void CDisplayEntIndex::Settle()
{
    Join();
    // Entities inserted and removed again before the settle leave the second tree as it was.
    if (m_pendingLive == 0) {
        m_pending.clear();
        return;
    }
    m_added.BulkLoad(TakeSettled());
}

// Below this many entries waiting, packing them at the next query costs less than a thread.
constexpr std::size_t kSettledAhead = 4096;

void CDisplayEntIndex::SettleAhead()
{
    Join();
    if (!m_valid || m_pendingLive < kSettledAhead)
        return;
    auto ahead = std::make_unique<TPackingAhead>();
    ahead->entries = TakeSettled();
    TPackingAhead* job = ahead.get();
    try {
        m_packing = std::jthread([job] {
            try {
                job->tree.BulkLoad(job->entries);
            } catch (...) {
                job->failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        m_added.BulkLoad(ahead->entries); // no thread to be had: packed here
        return;
    }
    m_ahead = std::move(ahead);
}

void CDisplayEntIndex::Join() const
{
    if (!m_ahead)
        return;
    m_packing.join();
    const std::unique_ptr<TPackingAhead> ahead = std::move(m_ahead);
    if (ahead->failure)
        m_added.BulkLoad(ahead->entries);
    else
        m_added.Swap(ahead->tree);
}

std::vector<CDisplayEntIndex::Tree::Entry> CDisplayEntIndex::TakeSettled()
{
    std::vector<Tree::Entry> entries;
    // Every entry of the second tree gone (the entities it held were edited again, as an undo does): nothing of
    // it is walked or kept.
    const bool keep = m_deadAdded.size() < m_added.Size();
    entries.reserve((keep ? m_added.Size() : 0) + m_pendingLive);
    if (keep)
        m_added.Query(m_added.Bounds(), [&](const krt::geom::RECT_2D& box, const TKey& key) {
            if (IsLive(key))
                entries.emplace_back(box, key);
        });
    for (const Tree::Entry& entry : m_pending)
        if (entry.second.ent)
            entries.push_back(entry);
    m_pending.clear();
    m_pendingLive = 0;
    m_deadAdded.clear(); // the dead entries of the second tree are left out of its packing
    return entries;
}

bool CDisplayEntIndex::IsWorthRebuilding() const
{
    Join();
    const std::size_t changed = m_deadPacked.size() + m_added.Size() + m_pendingLive;
    return changed > m_packedSize / 2 && changed > 1000;
}

void CDisplayEntIndex::Clear()
{
    Join();
    m_packed.Clear();
    m_packedSize = 0;
    m_deadPacked.clear();
    m_added.Clear();
    std::vector<Tree::Entry>().swap(m_pending);
    m_pendingLive = 0;
    m_deadAdded.clear();
    m_epoch = NewEpoch(); // the serials entities keep from before are no longer this index's
    m_valid = false;
}

krt::geom::RECT_2D CDisplayEntIndex::Bounds() const
{
    Join();
    krt::geom::RECT_2D bounds = m_packed.Bounds();
    if (!m_added.IsEmpty())
        bounds.updateRegion(m_added.Bounds());
    for (const Tree::Entry& entry : m_pending)
        if (entry.second.ent)
            bounds.updateRegion(entry.first);
    return bounds;
}

std::vector<CDisplayEntIndex::TKey> CDisplayEntIndex::LiveKeys(const krt::geom::RECT_2D& rect, bool inside) const
{
    Join();
    std::vector<TKey> keys;
    const auto collect = [&](const Tree& tree) {
        for (const TKey& key : inside ? tree.QueryInside(rect) : tree.Query(rect))
            if (IsLive(key))
                keys.push_back(key);
    };
    collect(m_packed);
    // A second tree whose entries have all gone answers nothing.
    if (m_deadAdded.size() < m_added.Size())
        collect(m_added);
    for (const Tree::Entry& entry : m_pending)
        if (entry.second.ent && (inside ? entry.first.inside(rect) : entry.first.intersect(rect)))
            keys.push_back(entry.second);
    return keys;
}

std::vector<CDisplayEnt*> CDisplayEntIndex::Query(const krt::geom::RECT_2D& rect) const
{
    return InDisplayOrder(LiveKeys(rect, false));
}

std::vector<CDisplayEnt*> CDisplayEntIndex::QueryInside(const krt::geom::RECT_2D& rect) const
{
    return InDisplayOrder(LiveKeys(rect, true));
}

std::vector<CDisplayEnt*> CDisplayEntIndex::QueryList(std::uint32_t listPosition, const krt::geom::RECT_2D& rect) const
{
    std::vector<TKey> keys = LiveKeys(rect, false);
    std::erase_if(keys, [listPosition](const TKey& key) { return key.listPosition != listPosition; });
    return InDisplayOrder(keys);
}
