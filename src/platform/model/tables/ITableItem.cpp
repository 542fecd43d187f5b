/*
 * Implements what table items share: name and flags, change announcements and mementos. A memento
 * wraps a copy made by the derived NewCopy; HasChanged and OnSetMemento then use EqualValues and
 * AssignValues for the derived fields. Renaming has to keep the owning table's name index in step.
 */
#include "platform/model/tables/ITableItem.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CTableImp.h"

namespace qor {

namespace {

// A memento of a table item: a detached copy of its name, flags and values.
class CItemMemento final : public krt::IMemento
{
public:
    explicit CItemMemento(krt::Ref<ITableItem> copy) : m_copy(std::move(copy)) {}
    const ITableItem& Copy() const { return *m_copy; }

private:
    krt::Ref<ITableItem> m_copy;
};

} // namespace

ITableItem::ITableItem(const krt::String& name, std::uint32_t flags, CData* data)
    : m_name(name), m_flags(flags), m_data(data)
{}

// Table membership and list links are not taken from the source, so a copy does not pass for a
// member of its table.
ITableItem::ITableItem(const ITableItem& other)
    : IHandleObject(other), krt::IMementable(other), m_name(other.m_name), m_flags(other.m_flags), m_data(other.m_data)
{}

ITableItem::~ITableItem() = default;

void ITableItem::SetName(const krt::String& name)
{
    if (name == m_name)
        return;
    // The index finds the entry by the current name, so it is removed before m_name changes and
    // added again after.
    if (m_table)
        m_table->UnindexName(*this);
    m_name = name;
    if (m_table)
        m_table->IndexName(*this);
    AnnounceChange();
}

void ITableItem::SetFlags(std::uint32_t flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    AnnounceChange();
}

bool ITableItem::IsPrivate() const noexcept
{
    return (m_flags & itemflag::Private) != 0;
}

bool ITableItem::IsXRef() const noexcept
{
    return (m_flags & itemflag::XRef) != 0;
}

void ITableItem::AnnounceChange() const
{
    if (!m_table || !m_data)
        return;
    // The bracket lasts to the end of the function, so the regenerate notice is sent inside it.
    krt::CEventBracket bracket(m_data->GetDataTables().GetDataTablesSourceEvent());
    if (ChangeRegeneratesAll())
        if (CQuorSourceEvent* document = m_data->GetSourceEvent())
            document->NotifyRegenerateAll();
}

krt::Ref<krt::IMemento> ITableItem::CreateMemento() const
{
    return krt::Ref<krt::IMemento>::Adopt(new CItemMemento(NewCopy()));
}

bool ITableItem::HasChanged(const krt::IMemento& memento) const
{
    // The cast is unchecked: the memento must come from CreateMemento of an item of the same type.
    const ITableItem& saved = static_cast<const CItemMemento&>(memento).Copy();
    return saved.m_name != m_name || saved.m_flags != m_flags || !EqualValues(saved);
}

void ITableItem::OnSetMemento(const krt::IMemento& memento)
{
    const ITableItem& saved = static_cast<const CItemMemento&>(memento).Copy();
    if (!HasChanged(memento))
        return;
    if (m_table)
        m_table->UnindexName(*this);
    m_name = saved.m_name;
    if (m_table)
        m_table->IndexName(*this);
    m_flags = saved.m_flags;
    // Uses held through the old values are dropped before AssignValues overwrites them, then taken
    // for the restored ones; otherwise the counts of linetypes or styles would drift.
    const bool counted = CountsUses();
    if (counted)
        CountItemUses(-1);
    AssignValues(saved);
    if (counted)
        CountItemUses(+1);
    AnnounceChange();
}

} // namespace qor
