/*
 * Gives shortcuts to a document's tables, creates items in them and purges what nothing uses.
 * Lookups and creation go through the same table accessors, so they act on the document's main
 * tables. The purge rests on use counts: removing one item can bring another's count to zero, so
 * it sweeps blocks, layers, dimension styles, text styles and linetypes again until a whole pass
 * removes nothing. User systems are not purged.
 */
#include "platform/model/tables/TableFunctions.h"

#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/tables/CBlock.h"

#include <algorithm>
#include <vector>

namespace qor {

namespace {

CDataTables& Tables(const CData& data)
{
    // The cast lets callers holding a const document reach its modifiable tables, so const on the
    // parameter does not promise that the tables stay unchanged.
    return const_cast<CData&>(data).GetDataTables();
}

} // namespace

CLayerTable* GetMainLayerTable(const CData& data)
{
    return &Tables(data).GetLayerTable();
}
CLtypeTable* GetMainLtypeTable(const CData& data)
{
    return &Tables(data).GetLtypeTable();
}
CStyleTable* GetMainStyleTable(const CData& data)
{
    return &Tables(data).GetStyleTable();
}
CDimStyleTable* GetMainDimStyleTable(const CData& data)
{
    return &Tables(data).GetDimStyleTable();
}
CBlockTable* GetMainBlockTable(const CData& data)
{
    return &Tables(data).GetBlockTable();
}
CUcsTable* GetMainUcsTable(const CData& data)
{
    return &Tables(data).GetUcsTable();
}

CLayer* FindLayer(const CData& data, std::string_view name)
{
    return GetMainLayerTable(data)->Find(name);
}
CLtype* FindLtype(const CData& data, std::string_view name)
{
    return GetMainLtypeTable(data)->Find(name);
}
CStyle* FindStyle(const CData& data, std::string_view name)
{
    return GetMainStyleTable(data)->Find(name);
}
CDimStyle* FindDimStyle(const CData& data, std::string_view name)
{
    return GetMainDimStyleTable(data)->Find(name);
}
CBlock* FindBlock(const CData& data, std::string_view name)
{
    return GetMainBlockTable(data)->Find(name);
}
CUcs* FindUcs(const CData& data, std::string_view name)
{
    return GetMainUcsTable(data)->Find(name);
}

CLayer* GetLayer0(const CData& data)
{
    return data.GetLayer0();
}
CLtype* GetLtypeContinuous(const CData& data)
{
    return data.GetLtypeContinuous();
}
CStyle* GetStyleStandard(const CData& data)
{
    return data.GetDataTables().GetStyleStandard();
}

namespace {

template <class Item, class Table>
Item* AddToTable(Table& table, krt::Ref<Item> item)
{
    table.Add(item.get());
    return item.get(); // the table's reference keeps it
}

} // namespace

CLayer* AddNewLayer(CData& data, const krt::String& name)
{
    // A new layer starts white with the document's continuous linetype.
    return AddToTable(*GetMainLayerTable(data), CLayer::Create(name, color::White, data.GetLtypeContinuous()));
}
CLtype* AddNewLtype(CData& data, const krt::String& name)
{
    return AddToTable(*GetMainLtypeTable(data), CLtype::Create(name));
}
CStyle* AddNewStyle(CData& data, const krt::String& name, const krt::String& fontFile)
{
    return AddToTable(*GetMainStyleTable(data), CStyle::Create(name, fontFile));
}
CDimStyle* AddNewDimStyle(CData& data, const krt::String& name, const TDimStyle& style, std::uint32_t flags)
{
    return AddToTable(*GetMainDimStyleTable(data), CDimStyle::Create(name, style, flags));
}
CBlock* AddNewBlock(CData& data, const krt::String& name)
{
    return AddToTable(*GetMainBlockTable(data), CBlock::Create(name, {}, 0, &data));
}

bool is_valid_table_name14(std::string_view name, bool allowEmpty)
{
    if (name.empty())
        return allowEmpty;
    // Measured with krt::String's Length rather than the size of the view. A length of 255 passes
    // and 256 is refused.
    if (krt::String(name).Length() > 255)
        return false;
    // One of these characters anywhere is enough to refuse the name, so "A|B" fails.
    constexpr std::string_view kRefused = "<>/\\\":?|,=`";
    return name.find_first_of(kRefused) == std::string_view::npos;
}

namespace {

// Removes from the table every item nothing uses and that keep refuses; returns how many went.
template <class Table, class Keep>
std::uint32_t PurgeTable(Table& table, Keep keep)
{
    std::uint32_t removed = 0;
    // The loop removes the item the walk has just returned, so it depends on the iterator staying
    // usable after that removal. An item counts only when Remove reports success.
    CHandleObjectIterator walk(table);
    while (ITableItem* item = walk.GetNext())
        if (!item->IsUsed() && !keep(*item) && table.Remove(item))
            ++removed;
    return removed;
}

// Unused blocks, and the blocks only they used, down a nesting of any depth: each removal looks at the blocks
// the removed one inserted, so a chain listed deepest first still goes in one sweep.
std::uint32_t PurgeBlocks(CBlockTable& table)
{
    // Holds references, not bare pointers, because a queued block may leave the table before its
    // turn comes.
    std::vector<krt::Ref<CBlock>> pending;
    {
        TTable<CBlock>::CIterator walk(table);
        // The table is copied out first, so removals never happen under a running walk.
        std::vector<krt::Ref<CBlock>> all;
        while (CBlock* block = walk.GetNext())
            all.emplace_back(block);
        pending.assign(all.rbegin(), all.rend()); // taken from the back: table order first
    }
    std::uint32_t removed = 0;
    while (!pending.empty()) {
        const krt::Ref<CBlock> block = std::move(pending.back());
        pending.pop_back();
        // A block can be queued more than once, for instance when a removed block inserted it
        // twice. After its removal its table no longer matches, so the later entry is skipped.
        if (block->IsUsed() || block->GetTable() != &table)
            continue;
        // Gathered while the block is still in the table; the use counts are looked at only after
        // the removal has lowered them. If A inserts B, B inserts C and the table lists C, B, A,
        // then C and B are skipped as used, A goes, and B and then C are queued and go too.
        std::vector<krt::Ref<CBlock>> inner;
        CEntTable::Walk ents(block->GetEntTable());
        while (const CEnt* ent = ents.GetNext())
            if (const IBlockQuery* query = ent->GetBlockQuery())
                if (CBlock* used = query->GetBlock())
                    inner.emplace_back(used);
        if (!table.Remove(block.get()))
            continue;
        ++removed;
        for (krt::Ref<CBlock>& used : inner)
            if (!used->IsUsed())
                pending.push_back(std::move(used));
    }
    return removed;
}

} // namespace

std::uint32_t PurgeUnusedObjects(CData& data)
{
    CDataTables& tables = data.GetDataTables();
    // Open until the function returns, so the removals of every pass fall inside a single bracket.
    krt::CEventBracket bracket(tables.GetDataTablesSourceEvent());
    std::uint32_t total = 0;
    for (;;) {
        std::uint32_t removed = 0;
        // Blocks go first because their entities may be the last users of layers and styles.
        removed += PurgeBlocks(tables.GetBlockTable());
        removed += PurgeTable(tables.GetLayerTable(), [&](const ITableItem& item) {
            return &item == tables.GetLayer0() || &item == tables.GetCurLayer();
        });
        // The count is read afresh for each item, so the last remaining dimension style stays,
        // whichever it is.
        removed += PurgeTable(tables.GetDimStyleTable(), [&](const ITableItem& item) {
            return &item == tables.GetCurDimStyle().GetBaseDimStyle() || tables.GetDimStyleTable().GetNoItems() == 1;
        });
        removed += PurgeTable(tables.GetStyleTable(), [&](const ITableItem& item) {
            return &item == tables.GetStyleStandard() || &item == tables.GetCurStyle();
        });
        // Linetypes come last, after the layers that may refer to them. Those without a pattern
        // are kept even when unused.
        removed += PurgeTable(tables.GetLtypeTable(), [&](const ITableItem& item) {
            return !static_cast<const CLtype&>(item).IsPattern() || &item == tables.GetCurLtype();
        });
        total += removed;
        if (removed == 0)
            return total;
    }
}

} // namespace qor
