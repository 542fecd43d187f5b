#include "displaylist/manager/CDisplayEntIndex.h"

#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayList.h"

#include <algorithm>
#include <optional>

namespace {

// Each rank is read once, before the sort: a comparison that reached into the display entities would miss the
// cache at every step on a large answer.
template <class Key>
std::vector<CDisplayEnt*> InDisplayOrder(const std::vector<Key>& keys)
{
    struct TPlace
    {
        std::uint32_t listPosition;
        std::uint64_t rank;
        CDisplayEnt* ent;
    };
    std::vector<TPlace> places;
    places.reserve(keys.size());
    for (const Key& key : keys)
        places.push_back({key.listPosition, key.ent->GetRank(), key.ent});
    std::sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
        return a.listPosition != b.listPosition ? a.listPosition < b.listPosition : a.rank < b.rank;
    });
    std::vector<CDisplayEnt*> out;
    out.reserve(places.size());
    for (const TPlace& place : places)
        out.push_back(place.ent);
    return out;
}

} // namespace

void CDisplayEntIndex::Rebuild(const std::vector<const CDisplayList*>& lists)
{
    std::size_t count = 0;
    for (const CDisplayList* list : lists)
        count += list ? list->GetCount() : 0;
    m_tree.BulkLoadFrom(count, [&](auto&& add) {
        for (std::uint32_t position = 0; position < lists.size(); ++position) {
            if (!lists[position])
                continue;
            for (CDisplayEnt* ent = lists[position]->First(); ent; ent = ent->Next())
                add(ent->GetRegion(), TKey{ent, position});
        }
    });
    m_valid = true;
}

void CDisplayEntIndex::Insert(CDisplayEnt* ent, std::uint32_t listPosition)
{
    if (m_valid)
        m_tree.Insert(ent->GetRegion(), TKey{ent, listPosition});
}

void CDisplayEntIndex::Remove(CDisplayEnt* ent, std::uint32_t listPosition)
{
    // The key as it was inserted is removed in one descent; only a key that is not found is looked for by its
    // region.
    if (m_valid && !m_tree.Remove(ent->GetRegion(), TKey{ent, listPosition}))
        Update(ent, ent->GetRegion());
}

void CDisplayEntIndex::Update(CDisplayEnt* ent, const krt::geom::RECT_2D& oldRegion)
{
    if (!m_valid || !oldRegion.validRegion())
        return;
    // The key holds the list position, which the caller does not know: find the entry by its region.
    std::optional<TKey> found;
    m_tree.Query(oldRegion, [&](const krt::geom::RECT_2D& box, const TKey& key) {
        if (key.ent != ent || !(box == oldRegion))
            return true;
        found = key;
        return false;
    });
    if (found)
        m_tree.Remove(oldRegion, *found);
}

void CDisplayEntIndex::Clear()
{
    m_tree.Clear();
    m_valid = false;
}

std::vector<CDisplayEnt*> CDisplayEntIndex::Query(const krt::geom::RECT_2D& rect) const
{
    return InDisplayOrder(m_tree.Query(rect));
}

std::vector<CDisplayEnt*> CDisplayEntIndex::QueryInside(const krt::geom::RECT_2D& rect) const
{
    return InDisplayOrder(m_tree.QueryInside(rect));
}

std::vector<CDisplayEnt*> CDisplayEntIndex::QueryList(std::uint32_t listPosition, const krt::geom::RECT_2D& rect) const
{
    std::vector<TKey> keys;
    m_tree.Query(rect, [&](const krt::geom::RECT_2D&, const TKey& key) {
        if (key.listPosition == listPosition)
            keys.push_back(key);
    });
    return InDisplayOrder(keys);
}
