#include "displaylist/manager/CDisplayEntIndex.h"

#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayList.h"
#include "platform/kit/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <system_error>

namespace {

// A large answer reads its ranks in ranges of this many, on up to this many threads.
constexpr std::size_t kRanksGrain = 16384;
constexpr unsigned kRanksThreads = 8;

// Each rank (and pass) is read once, before the sort: a comparison that reached into the display entities would
// miss the cache at every step on a large answer. By pass, the order is that of a whole draw's interleaved passes:
// pass by pass, each in display order.
template <class Key>
std::vector<CDisplayEnt*> InDisplayOrder(const std::vector<Key>& keys, bool byPass = false)
{
    struct TPlace
    {
        std::uint32_t listPosition = 0;
        std::uint32_t pass = 0;
        std::uint64_t rank = 0;
        CDisplayEnt* ent = nullptr;
    };
    const std::size_t count = keys.size();
    const unsigned threads = krt::UsableThreads(kRanksThreads);
    std::vector<TPlace> places(count);
    // Ranks are unique within a list, so the order is total: sorted range by range on several threads and the
    // sorted runs merged pairwise, it comes out as one sort of the whole would give it.
    const auto before = [](const TPlace& a, const TPlace& b) {
        if (a.listPosition != b.listPosition)
            return a.listPosition < b.listPosition;
        return a.pass != b.pass ? a.pass < b.pass : a.rank < b.rank;
    };
    krt::ForRanges(count, kRanksGrain, threads, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            places[i] = {keys[i].listPosition, byPass ? keys[i].ent->GetPass() : 0u, keys[i].ent->GetRank(),
                         keys[i].ent};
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

// From this many entries on the regions are packed into trees side by side, one for each part of them cut
// across the east, on up to this many threads (a power of two).
constexpr std::size_t kSideBySideFrom = 65536;
constexpr unsigned kPackThreads = 8;
constexpr std::size_t kCentresGrain = 65536;

// Packs the entries entry(i), i from 0 to count - 1, those with a valid region, into trees of neighbouring
// regions: the entries are ordered across the east only as far as cutting them into as many parts of the same
// size takes, and each part is packed on a thread of its own. A query of a part of the drawing meets the bounds
// of the few trees that hold it; none holds an entry twice.
template <class Tree, class EntryAt>
std::vector<Tree> PackSideBySide(std::size_t count, const EntryAt& entry)
{
    // An entry's east, or NaN for one without a region, and where it is: a comparison reads nothing else.
    struct TSlot
    {
        float east;
        std::uint32_t i;
    };
    const bool many = count >= kSideBySideFrom;
    const unsigned threads = many ? krt::UsableThreads(kPackThreads) : 1;
    std::vector<TSlot> slots(count);
    krt::ForRanges(count, kCentresGrain, threads, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const krt::geom::RECT_2D region = entry(i).first;
            slots[i] = {region.validRegion() ? static_cast<float>((region.xmin + region.xmax) / 2)
                                             : std::numeric_limits<float>::quiet_NaN(),
                        static_cast<std::uint32_t>(i)};
        }
    });
    const auto held =
        std::stable_partition(slots.begin(), slots.end(), [](const TSlot& s) { return !std::isnan(s.east); });
    const auto n = static_cast<std::size_t>(held - slots.begin());
    if (n == 0)
        return {};
    std::size_t parts = 1;
    while (parts * 2 <= threads && n / (parts * 2) >= kSideBySideFrom / 2)
        parts *= 2;
    // Each cut halves the parts made so far, all of them at once.
    const auto cut = [&](std::size_t part, std::size_t of) { return n * part / of; };
    for (std::size_t made = 1; made < parts; made *= 2)
        krt::ForRanges(made, 1, static_cast<unsigned>(made), [&](std::size_t k, std::size_t, std::size_t) {
            const auto first = slots.begin() + static_cast<std::ptrdiff_t>(cut(k, made));
            const auto last = slots.begin() + static_cast<std::ptrdiff_t>(cut(k + 1, made));
            const auto middle = slots.begin() + static_cast<std::ptrdiff_t>(cut(2 * k + 1, 2 * made));
            std::nth_element(first, middle, last, [](const TSlot& a, const TSlot& b) { return a.east < b.east; });
        });
    std::vector<Tree> trees(parts);
    krt::ForRanges(trees.size(), 1, static_cast<unsigned>(trees.size()), [&](std::size_t k, std::size_t, std::size_t) {
        const std::size_t first = cut(k, parts);
        trees[k].BulkLoadAt(cut(k + 1, parts) - first, [&](std::size_t j) { return entry(slots[first + j].i); });
    });
    return trees;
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
    m_packed = PackSideBySide<Tree>(ents.size(), entry);
    m_packedSize = ents.size();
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

template <class Tree>
std::size_t SizeOf(const std::vector<Tree>& trees)
{
    return std::accumulate(trees.begin(), trees.end(), std::size_t(0),
                           [](std::size_t sum, const Tree& tree) { return sum + tree.Size(); });
}

} // namespace

void CDisplayEntIndex::Pack(std::span<CDisplayEnt* const> ents, std::uint32_t listPosition, CPacked& packed)
{
    packed.trees = PackSideBySide<Tree>(ents.size(), [&](std::size_t i) {
        CDisplayEnt* ent = ents[i];
        return ent ? Tree::Entry(ent->GetRegion(), TKey{ent, listPosition, 0}) : Tree::Entry();
    });
}

void CDisplayEntIndex::Install(CPacked&& packed, std::span<CDisplayEnt* const> others, std::uint32_t listPosition)
{
    Join();
    Clear();
    m_packed = std::move(packed.trees);
    m_packedSize = SizeOf(m_packed);
    m_valid = true;
    // What Insert and Settle would make of them, at once: a serial each and the second tree packed, here on
    // another thread, so that a first picture that walks the lists is drawn meanwhile.
    auto ahead = std::make_unique<TPackingAhead>();
    std::vector<CDisplayEnt*> held = WithRegions(others);
    std::vector<std::uint32_t> serials(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (++m_nextSerial == 0)
            ++m_nextSerial;
        serials[i] = m_nextSerial;
        held[i]->m_indexSerial = m_nextSerial;
        held[i]->m_indexEpoch = m_epoch;
        ahead->bounds.updateRegion(held[i]->GetRegion());
    }
    ahead->size = held.size();
    if (!serials.empty())
        SpanAdded(*std::min_element(serials.begin(), serials.end()), *std::max_element(serials.begin(), serials.end()),
                  serials.size());
    ahead->pack = [held = std::move(held), serials = std::move(serials), listPosition](Tree& tree) {
        tree.BulkLoadAt(held.size(), [&](std::size_t i) {
            return Tree::Entry(held[i]->GetRegion(), TKey{held[i], listPosition, serials[i]});
        });
    };
    PackAhead(std::move(ahead));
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
            MarkDeadAdded(serial);
        }
        ent->m_indexSerial = 0;
        return;
    }
    // Not inserted since the rebuild: packed by it (an entity without a region is in neither tree, and marking
    // it costs nothing but a slot).
    m_deadPacked.try_emplace(ent, true);
}

// Fewer replacements than this are not worth reserving room for: the tables grow as they come.
constexpr std::size_t kReserveFrom = 64;

void CDisplayEntIndex::Reserve(std::size_t replaced)
{
    Join();
    if (!m_valid || replaced < kReserveFrom)
        return;
    m_pending.reserve(m_pending.size() + replaced);
    m_deadPacked.reserve(m_deadPacked.size() + replaced);
}

void CDisplayEntIndex::Settle()
{
    // Entities inserted and removed again before the settle leave the second tree as it was (and a packing of
    // it begun ahead goes on until a query needs it).
    if (m_pendingLive == 0) {
        m_pending.clear();
        return;
    }
    Join();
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
    std::vector<Tree::Entry> entries = TakeSettled();
    for (const Tree::Entry& entry : entries)
        ahead->bounds.updateRegion(entry.first);
    ahead->size = entries.size();
    ahead->pack = [entries = std::move(entries)](Tree& tree) { tree.BulkLoad(entries); };
    PackAhead(std::move(ahead));
}

void CDisplayEntIndex::PackAhead(std::unique_ptr<TPackingAhead> ahead)
{
    TPackingAhead* job = ahead.get();
    try {
        m_packing = std::jthread([job] {
            try {
                job->pack(job->tree);
            } catch (...) {
                job->failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        ahead->pack(m_added); // no thread to be had: packed here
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
        ahead->pack(m_added);
    else
        m_added.Swap(ahead->tree);
}

std::vector<CDisplayEntIndex::Tree::Entry> CDisplayEntIndex::TakeSettled()
{
    std::vector<Tree::Entry> entries;
    // Every entry of the second tree gone (the entities it held were edited again, as an undo does): nothing of
    // it is walked or kept.
    const bool keep = m_deadAddedCount < m_added.Size();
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
    // The dead entries of the second tree are left out of its packing.
    std::uint32_t first = std::numeric_limits<std::uint32_t>::max(), last = 0;
    for (const Tree::Entry& entry : entries) {
        first = std::min(first, entry.second.serial);
        last = std::max(last, entry.second.serial);
    }
    SpanAdded(first, last, entries.size());
    return entries;
}

void CDisplayEntIndex::MarkDeadAdded(std::uint32_t serial)
{
    if (m_addedSpan == 0) {
        m_deadAddedCount += m_deadAdded.try_emplace(serial, true).second ? 1 : 0;
        return;
    }
    const std::uint32_t at = serial - m_addedFirst;
    if (at >= m_addedSpan)
        return; // not the second tree's
    std::uint64_t& word = m_deadAddedBits[at / 64];
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    m_deadAddedCount += (word & bit) == 0 ? 1 : 0;
    word |= bit;
}

// Serials spanning up to this many times the entries (and a few words more) are marked by bits.
constexpr std::size_t kSpanPerEntry = 4;
constexpr std::size_t kSpanAlways = 4096;

void CDisplayEntIndex::SpanAdded(std::uint32_t first, std::uint32_t last, std::size_t count)
{
    ClearDeadAdded();
    if (count == 0)
        return;
    const std::size_t span = std::size_t{last} - first + 1;
    if (span > count * kSpanPerEntry + kSpanAlways)
        return; // far apart (entries kept through many changes): marked in the hash
    m_addedFirst = first;
    m_addedSpan = static_cast<std::uint32_t>(span);
    m_deadAddedBits.assign((span + 63) / 64, 0);
}

void CDisplayEntIndex::ClearDeadAdded()
{
    m_deadAdded.clear();
    m_deadAddedBits.clear();
    m_addedFirst = m_addedSpan = 0;
    m_deadAddedCount = 0;
}

bool CDisplayEntIndex::IsWorthRebuilding() const
{
    // A second tree being packed ahead will hold as many entries as it was given.
    const std::size_t added = m_ahead ? m_ahead->size : m_added.Size();
    const std::size_t changed = m_deadPacked.size() + added + m_pendingLive;
    return changed > m_packedSize / 2 && changed > 1000;
}

void CDisplayEntIndex::Clear()
{
    Join();
    m_packed.clear();
    m_packedSize = 0;
    m_deadPacked.clear();
    m_added.Clear();
    std::vector<Tree::Entry>().swap(m_pending);
    m_pendingLive = 0;
    ClearDeadAdded();
    m_epoch = NewEpoch(); // the serials entities keep from before are no longer this index's
    m_valid = false;
}

krt::geom::RECT_2D CDisplayEntIndex::Bounds() const
{
    // Without waiting for a second tree being packed ahead: the union of what it was given is known.
    krt::geom::RECT_2D bounds;
    for (const Tree& tree : m_packed)
        if (!tree.IsEmpty())
            bounds.updateRegion(tree.Bounds());
    if (m_ahead) {
        if (m_ahead->bounds.validRegion())
            bounds.updateRegion(m_ahead->bounds);
    } else if (!m_added.IsEmpty()) {
        bounds.updateRegion(m_added.Bounds());
    }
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
    for (const Tree& tree : m_packed)
        collect(tree);
    // A second tree whose entries have all gone answers nothing.
    if (m_deadAddedCount < m_added.Size())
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

std::vector<CDisplayEnt*> CDisplayEntIndex::QueryList(std::uint32_t listPosition, const krt::geom::RECT_2D& rect,
                                                      bool byPass) const
{
    std::vector<TKey> keys = LiveKeys(rect, false);
    std::erase_if(keys, [listPosition](const TKey& key) { return key.listPosition != listPosition; });
    return InDisplayOrder(keys, byPass);
}
