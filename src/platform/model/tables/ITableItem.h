#pragma once

#include "platform/kit/IMementable.h"
#include "platform/kit/String.h"
#include "platform/model/core/IHandleObject.h"

#include <cstdint>

namespace qor {

class CData;
class CTableImp;

// An item of a table (layer, linetype, text style, dimension style, block, user system, drawing). It keeps
// its identity for life: renaming, redefining and restoring change it in place, so every holder stays valid.
// Names may be empty or repeated for a while (a dialog renames at each keystroke; undo adds before it
// removes); Find then answers the first in table order.
//
// The use count is not the reference count: it counts only the users now in the model (entities in a table,
// items in a table, styles of inserted dimensions), never mementos, clones or what undo holds. 0 or less:
// not in use. Every item restores itself from mementos, also while removed from its table.
class ITableItem : public IHandleObject, public krt::IMementable
{
public:
    ITableItem& operator=(const ITableItem&) = delete;

    const krt::String& GetName() const noexcept { return m_name; }
    // The name with the prefix of an external reference, when there is one.
    virtual krt::String GetFullName() const { return m_name; }
    // Renames in place; the table's index follows. Announced as a table change.
    void SetName(const krt::String& name);

    std::uint32_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(std::uint32_t flags);
    bool IsPrivate() const noexcept;
    bool IsXRef() const noexcept;

    virtual bool CanBeRenamed() const { return true; }
    virtual bool CanBeCurrent() const { return true; }
    virtual bool CanBeSetToEnt() const { return true; }
    virtual bool CanBeChangedFromEnt() const { return true; }

    std::int32_t GetNoRef() const noexcept { return m_uses; }
    bool IsUsed() const noexcept { return m_uses > 0; }
    // Users entering and leaving the model (entities, items of other tables) count here.
    void AddUse(std::int32_t delta) noexcept { m_uses += delta; }

    bool IsInserted() const override { return m_table != nullptr; }
    // The table the item is in, or null.
    CTableImp* GetTable() const noexcept { return m_table; }
    // The document the item belongs to (kept while the item is out of its table).
    CData* GetData() const noexcept { return m_data; }

    std::uintptr_t GetUserData() const override { return m_userData; }
    void SetUserData(std::uintptr_t data) override { m_userData = data; }

    // A memento of the name and flags plus the kind's values (ItemValuesMemento); HasChanged compares them.
    krt::Ref<krt::IMemento> CreateMemento() const override;
    bool HasChanged(const krt::IMemento& memento) const override;

protected:
    explicit ITableItem(const krt::String& name, std::uint32_t flags = 0, CData* data = nullptr);
    ITableItem(const ITableItem& other);
    ~ITableItem() override;

    void OnSetMemento(const krt::IMemento& memento) override;

    // The kind's values: a detached copy of the item that the memento keeps, and the two operations on it.
    virtual krt::Ref<ITableItem> NewCopy() const = 0;
    virtual void AssignValues(const ITableItem& other) = 0;
    virtual bool EqualValues(const ITableItem& other) const = 0;

    // Announces a change of this item: a table event bracket, and regenerate-all when the kind asks for it.
    virtual void AnnounceChange() const;
    virtual bool ChangeRegeneratesAll() const { return false; }
    // Adds delta to the use count of the items this one refers to (a layer's linetype), when it enters or
    // leaves its table.
    virtual void CountItemUses(int delta) const { (void)delta; }
    // Entering (+1) or leaving (-1) its table: by default the item's own references count or stop counting.
    virtual void OnTableMembership(int delta) { CountItemUses(delta); }
    // Only counted while the item is in its table.
    bool CountsUses() const noexcept { return m_table != nullptr; }

private:
    friend class CTableImp;
    friend class CHandleObjectIterator;

    krt::String m_name;
    std::uint32_t m_flags;
    std::int32_t m_uses = 0;
    CTableImp* m_table = nullptr;
    CData* m_data = nullptr;
    ITableItem* m_prev = nullptr; // links of the table's order
    ITableItem* m_next = nullptr;
    std::uintptr_t m_userData = 0;
};

} // namespace qor
