/*
 * Keeps items in a doubly linked list for order and in a multimap of lower-cased names for lookup;
 * Add and Remove must update both along with the count. The table owns one reference per item.
 * Running iterators are chained from m_walks so that Remove can move them off an item about to
 * leave.
 */
#include "platform/model/tables/CTableImp.h"

#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/data/CData.h"

namespace qor {

namespace {

std::string Folded(std::string_view name)
{
    return krt::String(name).ToLower().str();
}

} // namespace

CTableImp::~CTableImp()
{
    while (m_last) {
        ITableItem* item = m_last;
        m_last = item->m_prev;
        // Links and table pointer are cleared before the reference is given up, since the item may
        // die there, or live on with another holder.
        item->m_prev = item->m_next = nullptr;
        item->m_table = nullptr;
        item->SubReference();
    }
}

void CTableImp::IndexName(ITableItem& item)
{
    m_byName.emplace(Folded(item.GetName()), &item);
}

void CTableImp::UnindexName(ITableItem& item)
{
    // The key is made from the item's present name, so this must run before a rename. Items
    // sharing the key are told apart by address.
    auto [first, last] = m_byName.equal_range(Folded(item.GetName()));
    for (auto it = first; it != last; ++it)
        if (it->second == &item) {
            m_byName.erase(it);
            return;
        }
}

bool CTableImp::Add(ITableItem* item)
{
    if (!item || item->m_table)
        return false;
    item->AddReference();
    item->m_table = this;
    if (m_data)
        item->m_data = m_data;
    // Only an item without a handle gets one, so an item added again after removal keeps its own.
    if (m_data && item->GetHandle() == 0)
        m_data->GetHandleGestor()->Assign(*item);
    item->m_prev = m_last;
    item->m_next = nullptr;
    (m_last ? m_last->m_next : m_first) = item;
    m_last = item;
    ++m_count;
    IndexName(*item);
    item->OnTableMembership(+1);
    item->AnnounceChange();
    return true;
}

bool CTableImp::Remove(ITableItem* item)
{
    if (!Contains(item))
        return false;
    krt::Ref<ITableItem> keep = krt::Ref<ITableItem>::Adopt(item); // the table's reference
    // Announced while m_table is still set, because AnnounceChange does nothing for an item
    // outside a table.
    item->AnnounceChange();
    item->OnTableMembership(-1);
    // A walk about to yield this item skips to its successor: with A, B, C and B next, removing B
    // makes C next. This needs item->m_next before it is cleared below.
    for (CHandleObjectIterator* walk = m_walks; walk; walk = walk->m_outer)
        if (walk->m_next == item)
            walk->m_next = item->m_next;
    UnindexName(*item);
    (item->m_prev ? item->m_prev->m_next : m_first) = item->m_next;
    (item->m_next ? item->m_next->m_prev : m_last) = item->m_prev;
    item->m_prev = item->m_next = nullptr;
    item->m_table = nullptr;
    --m_count;
    return true;
}

ITableItem* CTableImp::Find(std::string_view name) const
{
    auto [first, last] = m_byName.equal_range(Folded(name));
    // Several items may bear the name for a while: the first in table order answers.
    ITableItem* found = nullptr;
    for (auto it = first; it != last; ++it) {
        if (!found) {
            found = it->second;
            continue;
        }
        // The index gives no table order, so the list is walked until either candidate turns up;
        // the one met first wins.
        for (const ITableItem* walk = m_first; walk; walk = walk->m_next) {
            if (walk == it->second) {
                found = it->second;
                break;
            }
            if (walk == found)
                break;
        }
    }
    return found;
}

krt::String CTableImp::GetProgName(std::string_view prefix) const
{
    // Gaps are filled: with prefix "A" and items A1 and A3, the result is A2.
    for (long long number = 1;; ++number) {
        krt::String name = krt::String(prefix) + krt::String::ValueOf(number);
        if (!Find(name))
            return name;
    }
}

CHandleObjectIterator::CHandleObjectIterator(const CTableImp& table)
    : m_table(table), m_next(table.m_first), m_outer(table.m_walks)
{
    table.m_walks = this;
}

CHandleObjectIterator::~CHandleObjectIterator()
{
    // Restores the previous head, so walks of one table must end in the reverse order of their
    // start.
    m_table.m_walks = m_outer;
}

ITableItem* CHandleObjectIterator::GetNext()
{
    ITableItem* item = m_next;
    // Steps ahead before returning, so the caller may remove the returned item. Once the last item
    // is returned, items appended later are not visited.
    if (item)
        m_next = item->m_next;
    return item;
}

} // namespace qor
