#pragma once

#include "platform/kit/String.h"
#include "platform/model/tables/ITableItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace qor {

class CData;

// Walks a table in order and yields null at the end; survives removals made meanwhile.
class CHandleObjectIterator
{
public:
    explicit CHandleObjectIterator(const CTableImp& table);
    CHandleObjectIterator(const CHandleObjectIterator&) = delete;
    CHandleObjectIterator& operator=(const CHandleObjectIterator&) = delete;
    ~CHandleObjectIterator();
    ITableItem* GetNext();

private:
    friend class CTableImp;
    const CTableImp& m_table;
    ITableItem* m_next;
    CHandleObjectIterator* m_outer;
};

// A table of named items in insertion order, with an index by name that ignores case. Add and Remove take
// and give up the table's own reference; they never consume the caller's. A removed item lives on while
// referenced, so undo can add it again. Every change is announced through the document's tables event.
class CTableImp
{
public:
    using Iterator = CHandleObjectIterator;

    CTableImp(const CTableImp&) = delete;
    CTableImp& operator=(const CTableImp&) = delete;
    virtual ~CTableImp();

    // False when the item is null, in a table already, or refused by the table (a block that would contain
    // itself). Adding an item with a name already present is allowed.
    virtual bool Add(ITableItem* item);
    virtual bool Remove(ITableItem* item);
    // The first item in table order whose name equals name ignoring case, or null.
    ITableItem* Find(std::string_view name) const;
    bool Contains(const ITableItem* item) const noexcept { return item && item->GetTable() == this; }
    std::uint32_t GetNoItems() const noexcept { return m_count; }
    ITableItem* GetFirst() const noexcept { return m_first; }
    // A walk of the whole table in order, for callers that hold it by pointer.
    std::unique_ptr<CHandleObjectIterator> GetIterator() const
    {
        return std::make_unique<CHandleObjectIterator>(*this);
    }
    static ITableItem* GetNext(const ITableItem* item) noexcept { return item->m_next; }
    // The first of prefix + 1, prefix + 2, ... that no item bears.
    krt::String GetProgName(std::string_view prefix) const;

    CData* GetData() const noexcept { return m_data; }
    // Changes of this table's items raise regenerate-all (layers, linetypes, text styles, blocks).
    bool RegeneratesAll() const noexcept { return m_regeneratesAll; }

protected:
    CTableImp(CData* data, bool regeneratesAll) noexcept : m_data(data), m_regeneratesAll(regeneratesAll) {}

private:
    friend class ITableItem;
    friend class CHandleObjectIterator;
    void IndexName(ITableItem& item);
    void UnindexName(ITableItem& item);

    ITableItem* m_first = nullptr;
    ITableItem* m_last = nullptr;
    std::uint32_t m_count = 0;
    std::unordered_multimap<std::string, ITableItem*> m_byName; // folded name -> items
    CData* m_data;
    bool m_regeneratesAll;
    mutable CHandleObjectIterator* m_walks = nullptr;
};

// Every table seen through its common face.
using ITable = CTableImp;

// The typed face of a table of one kind of item.
template <class Item>
class TTable : public CTableImp
{
public:
    class CIterator
    {
    public:
        explicit CIterator(const TTable& table) : m_walk(table) {}
        Item* GetNext() { return static_cast<Item*>(m_walk.GetNext()); }

    private:
        CHandleObjectIterator m_walk;
    };

    Item* Find(std::string_view name) const { return static_cast<Item*>(CTableImp::Find(name)); }
    Item* GetFirstItem() const { return static_cast<Item*>(GetFirst()); }

protected:
    using CTableImp::CTableImp;
};

} // namespace qor
