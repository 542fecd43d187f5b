/*
 * Edits the dimension styles of a document on working copies and writes the result back in one go.
 * The controller lists one item per style of the table, and the current style may carry a child
 * with local changes; the setters touch these items and leave the document alone.
 * ApplyDimStyleChanges then applies each item, removes the deleted styles, sets the current style
 * and files one undo record. That record swaps its stored states with the live ones, so a single
 * routine serves both undo and redo. Item pointers handed out stay valid until that item is
 * removed, however many others are added.
 */
#include "dialogs/dimstyle/CDimStyleCtrlDlg.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"
#include "resources/strings/Str.h"

#include <algorithm>

namespace {

// The base style is matched by address, so a dimension on another style with equal data is passed
// over. Entities that are not dimensions fail the cast and are skipped.
void RebuildIn(const qor::CEntTable& table, const qor::CDimStyle& style, qor::CObjectFactory* factory)
{
    for (qor::CEnt* ent = table.GetFirst(); ent; ent = qor::CEntTable::GetNext(ent))
        if (auto* dimension = dynamic_cast<qor::CEntDimension*>(ent);
            dimension && dimension->GetBaseDimStyle() == &style)
            dimension->Rebuild(factory);
}

} // namespace

// Call this after the style has its new data, as both Apply and Swap do; called earlier, the
// dimensions would be rebuilt from the old values.
void RebuildDimensionsOf(CQUOR& document, const qor::CDimStyle& style)
{
    if (style.GetNoRef() <= 0)
        return; // no dimension in the model uses it
    qor::CData& data = *document.GetData();
    qor::CObjectFactory* factory = data.GetObjectFactory();
    const qor::CDrawingManager& drawings = data.GetDrawingManager();
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i)
        RebuildIn(drawings.GetDrawingAtPos(i)->GetEntTable(), style, factory);
    // Blocks keep entity tables of their own, which the loop over the drawings does not reach.
    // Private blocks are left out.
    const qor::CBlockTable& blocks = *qor::GetMainBlockTable(data);
    for (qor::ITableItem* item = blocks.GetFirst(); item; item = qor::CTableImp::GetNext(item))
        if (auto* block = dynamic_cast<qor::CBlock*>(item); block && !block->IsPrivate())
            RebuildIn(block->GetEntTable(), style, factory);
}

// --- the record

CDimStyleMgrCmdExecuted::CDimStyleMgrCmdExecuted(CQUOR* document, const std::vector<krt::Ref<qor::CDimStyle>>& removed)
    : ICADCmdExecuted(document), m_removed(removed)
{}

// The mementos need no test here, because they grow only together with m_modified.
bool CDimStyleMgrCmdExecuted::IsEmpty() const noexcept
{
    return !m_previousCurrent && m_modified.empty() && m_added.empty() && m_removed.empty();
}

// Both lists grow in step: m_mementos[i] is the earlier state of m_modified[i], and Swap relies on
// the shared index.
void CDimStyleMgrCmdExecuted::AddModified(qor::CDimStyle* style, krt::Ref<krt::IMemento> memento)
{
    m_modified.emplace_back(style);
    m_mementos.push_back(std::move(memento));
}

// Exchanges the recorded state with the live one, so that after each call the record holds exactly
// what the opposite call needs. Undo puts back the removed styles and takes out the added ones;
// redo passes the same two lists the other way round.
void CDimStyleMgrCmdExecuted::Swap(const std::vector<krt::Ref<qor::CDimStyle>>& putBack,
                                   const std::vector<krt::Ref<qor::CDimStyle>>& takeOut)
{
    CQUOR& document = *GetQUOR();
    qor::CData& data = *document.GetData();
    krt::CEventBracket bracket(data.GetDataTables().GetDataTablesSourceEvent());
    qor::CDimStyleTable& table = *qor::GetMainDimStyleTable(data);
    // The current style changes between the two, so that it is always a style of the table.
    for (const auto& style : putBack)
        table.Add(style.get());
    if (m_previousCurrent) {
        // A copy, not a reference: the live style has to survive the next line in order to become
        // the stored one.
        qor::COverriddenDimStyle live = GetCurDimStyle(document);
        SetCurDimStyle(document, *m_previousCurrent);
        *m_previousCurrent = live;
    }
    for (const auto& style : takeOut)
        table.Remove(style.get());
    for (std::size_t i = 0; i < m_modified.size(); ++i) {
        // The present state is saved before the old one overwrites it. For a style changed from A
        // to B the record holds A; undo saves B and restores A, and redo saves A and restores B.
        krt::Ref<krt::IMemento> now = m_modified[i]->CreateMemento();
        m_modified[i]->SetMemento(*m_mementos[i]);
        m_mementos[i] = std::move(now);
        RebuildDimensionsOf(document, *m_modified[i]);
    }
}

// --- items

CDimStyleCtrlDlg_CDimStyleItem::CDimStyleCtrlDlg_CDimStyleItem(qor::CDimStyle* style, const krt::String& name,
                                                               const qor::TDimStyle& data)
    : CItem(name), m_style(style), m_working(qor::CDimStyle::Create(name, data, 0)), m_applied(style)
{}

// A vector leaves the order in which it destroys its elements open, so the children are popped one
// by one to fix it.
CDimStyleCtrlDlg_CDimStyleItem::~CDimStyleCtrlDlg_CDimStyleItem()
{
    while (!m_children.empty()) // last first
        m_children.pop_back();
}

CDimStyleCtrlDlg::CItem* CDimStyleCtrlDlg_CDimStyleItem::GetChild(std::uint32_t index) const
{
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// The child is built on the working copy of this style, not on the style in the document, so it is
// measured against edits that are not applied yet. The returned pointer stays owned by m_children.
CDimStyleCtrlDlg::CItem* CDimStyleCtrlDlg_CDimStyleItem::AddOverride(const krt::String& name,
                                                                     const qor::TDimStyle& data)
{
    m_children.push_back(std::make_unique<CDimStyleCtrlDlg_COverrideDimStyleItem>(*this, name, data));
    return m_children.back().get();
}

// Only the working copy changes. A style item is never dropped because of its data, hence the flag
// is always false.
void CDimStyleCtrlDlg_CDimStyleItem::SetData(const qor::TDimStyle& data, bool& destroyed)
{
    m_working->SetData(data);
    destroyed = false;
}

// Matches by address and ignores a pointer that is not in the list. The child is destroyed here,
// so a caller must drop its own pointers to it.
void CDimStyleCtrlDlg_CDimStyleItem::RemoveChild(const CItem* child)
{
    const auto found =
        std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    if (found != m_children.end())
        m_children.erase(found);
}

void CDimStyleCtrlDlg_CDimStyleItem::Remove(std::vector<std::unique_ptr<CDimStyleCtrlDlg_CDimStyleItem>>& items,
                                            std::vector<krt::Ref<qor::CDimStyle>>& deleted)
{
    // The style has to be saved before the erase below destroys this item and its reference. An
    // item without a style was added in this session and disappears without a trace in the deleted
    // list.
    if (m_style)
        deleted.push_back(m_style);
    const auto found =
        std::find_if(items.begin(), items.end(), [this](const auto& item) { return item.get() == this; });
    if (found != items.end())
        items.erase(found); // destroys this item
}

// Writes one item to the document and records what happened: a new style is created, a changed one
// is updated with its old state kept, and an unchanged one is left alone.
void CDimStyleCtrlDlg_CDimStyleItem::Apply(CQUOR& document, CDimStyleMgrCmdExecuted& record)
{
    if (!m_style) {
        m_applied =
            krt::Ref<qor::CDimStyle>(qor::AddNewDimStyle(*document.GetData(), GetName(), m_working->GetData(), 0));
        // If no style was created, m_applied stays null and nothing is recorded.
        if (m_applied)
            record.AddAdded(m_applied.get());
        return;
    }
    // The name is taken from the item, since renaming an item does not rename its working copy.
    if (m_working->GetData() == m_style->GetData() && GetName() == m_style->GetName())
        return;
    // The memento has to be taken before the first setter, otherwise undo would restore the new
    // state.
    krt::Ref<krt::IMemento> memento = m_style->CreateMemento();
    m_style->SetData(m_working->GetData());
    if (GetName() != m_style->GetName())
        m_style->SetName(GetName());
    if (!m_style->HasChanged(*memento))
        return;
    RebuildDimensionsOf(document, *m_style);
    record.AddModified(m_style.get(), std::move(memento));
}

CDimStyleCtrlDlg_COverrideDimStyleItem::CDimStyleCtrlDlg_COverrideDimStyleItem(CDimStyleCtrlDlg_CDimStyleItem& parent,
                                                                               const krt::String& name,
                                                                               const qor::TDimStyle& data)
    : CItem(name), m_parent(parent), m_style(parent.GetWorkingCopy(), data)
{}

// Stores the data and then asks whether anything still differs from the base. If not, the parent
// destroys this object, so nothing may touch a member after RemoveChild.
void CDimStyleCtrlDlg_COverrideDimStyleItem::SetData(const qor::TDimStyle& data, bool& destroyed)
{
    m_style.SetData(data);
    destroyed = !m_style.HasDataRedefined();
    if (destroyed)
        m_parent.RemoveChild(this); // destroys this item
}

void CDimStyleCtrlDlg_COverrideDimStyleItem::Remove(std::vector<std::unique_ptr<CDimStyleCtrlDlg_CDimStyleItem>>&,
                                                    std::vector<krt::Ref<qor::CDimStyle>>&)
{
    m_parent.RemoveChild(this);
}

// --- the controller

CDimStyleCtrlDlg::CDimStyleCtrlDlg(CQUOR& document) : m_document(document)
{
    // The current style is found by address. If the table does not contain it, m_current stays
    // null; GetCurrentData then leaves its argument untouched and SetCurrentData does nothing.
    const qor::CDimStyle* currentBase = GetCurDimStyle(document).GetBaseDimStyle();
    const qor::CDimStyleTable& table = *qor::GetMainDimStyleTable(*document.GetData());
    for (qor::ITableItem* item = table.GetFirst(); item; item = qor::CTableImp::GetNext(item)) {
        auto* style = static_cast<qor::CDimStyle*>(item);
        m_items.push_back(std::make_unique<CDimStyleCtrlDlg_CDimStyleItem>(style, style->GetName(), style->GetData()));
        if (style == currentBase)
            m_current = m_items.back().get();
    }
}

CDimStyleCtrlDlg::~CDimStyleCtrlDlg()
{
    while (!m_items.empty()) // last first
        m_items.pop_back();
}

// The constructor only lists the styles. Local changes of the live current style are fed through
// SetCurrentData, which makes the child item; the two flags are dropped because nobody displays
// the items yet.
std::unique_ptr<CDimStyleCtrlDlg> CDimStyleCtrlDlg::Create(CQUOR& document)
{
    auto controller = std::make_unique<CDimStyleCtrlDlg>(document);
    const qor::COverriddenDimStyle& current = GetCurDimStyle(document);
    if (current.HasDataRedefined()) {
        bool created = false, destroyed = false;
        controller->SetCurrentData(current.GetData(), created, destroyed);
    }
    return controller;
}

CDimStyleCtrlDlg::CItem* CDimStyleCtrlDlg::GetItem(std::uint32_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

CDimStyleCtrlDlg::CItem* CDimStyleCtrlDlg::GetCurrentItem() const noexcept
{
    return m_current;
}

void CDimStyleCtrlDlg::SetItemData(CItem& item, const qor::TDimStyle& data, bool& destroyed)
{
    // Compared before SetData, because the item may be gone afterwards and m_override would be
    // left dangling.
    const bool isOverride = &item == m_override;
    item.SetData(data, destroyed);
    if (destroyed && isOverride)
        m_override = nullptr;
}

// Null, an override item and the style that is already current are ignored, so choosing the
// current style again keeps its local changes.
void CDimStyleCtrlDlg::SetCurrentItem(CItem* item)
{
    auto* style = dynamic_cast<CDimStyleCtrlDlg_CDimStyleItem*>(item);
    if (!style || style == m_current)
        return;
    // The child belongs to the old current style, so it has to go before m_current moves on.
    if (m_override && m_current)
        m_current->RemoveChild(m_override);
    m_override = nullptr;
    m_current = style;
}

// Local changes take precedence over the style they belong to.
void CDimStyleCtrlDlg::GetCurrentData(qor::TDimStyle& data) const
{
    if (m_override)
        m_override->GetData(data);
    else if (m_current)
        m_current->GetData(data);
}

// At most one flag comes back true. Take a style with suppressExtLine1 at 0 and no local changes:
// data with 1 there creates the child (created), and data equal to the style again makes it
// redundant (destroyed). The caller adds or deletes its tree entry accordingly.
void CDimStyleCtrlDlg::SetCurrentData(const qor::TDimStyle& data, bool& created, bool& destroyed)
{
    created = false;
    destroyed = false;
    if (m_override) {
        m_override->SetData(data, destroyed);
        if (destroyed)
            m_override = nullptr;
        return;
    }
    if (!m_current)
        return;
    qor::TDimStyle currentData;
    m_current->GetData(currentData);
    if (currentData == data)
        return;
    created = true;
    m_override = m_current->AddOverride(qor::LoadStr(qor::Str::DimStyleLocalChanges), data);
}

// The current style is refused before its use is checked, so a style that is both reports 1. A
// null item counts as removed and returns 0. Use is read from the style in the document, so a
// style added in this session is never in use.
int CDimStyleCtrlDlg::DeleteItem(CItem* item)
{
    if (!item)
        return 0;
    if (item == m_current)
        return 1;
    if (item->IsUsed())
        return 2;
    if (item == m_override)
        m_override = nullptr;
    item->Remove(m_items, m_deleted);
    return 0;
}

std::vector<CDimStyleCtrlDlg::CItem*> CDimStyleCtrlDlg::AllItems() const
{
    std::vector<CItem*> all;
    for (const auto& item : m_items) {
        all.push_back(item.get());
        for (std::uint32_t i = 0; i < item->GetChildCount(); ++i)
            all.push_back(item->GetChild(i));
    }
    return all;
}

// The local changes item takes part as well, so no style can take its name. "iso" clashes with
// "ISO".
bool CDimStyleCtrlDlg::IsNameUsed(const krt::String& name, const CItem* excluded) const
{
    for (const CItem* item : AllItems())
        if (item != excluded && item->GetName().CompareIgnoreCase(name.view()) == 0)
            return true;
    return false;
}

// The item itself is excluded from the search, so changing only the case of its name is allowed.
// The style in the document gets the name in Apply.
bool CDimStyleCtrlDlg::RenameItem(CItem* item, const krt::String& name)
{
    if (!item || item == m_override || name.IsEmpty() || IsNameUsed(name, item))
        return false;
    item->SetName(name);
    return true;
}

// The name is not checked here; the caller must have tested it with IsNameUsed. The null style
// marks the item as new until Apply creates one.
CDimStyleCtrlDlg::CItem* CDimStyleCtrlDlg::AddNewItem(const krt::String& name, const qor::TDimStyle& data)
{
    m_items.push_back(std::make_unique<CDimStyleCtrlDlg_CDimStyleItem>(nullptr, name, data));
    return m_items.back().get();
}

void CDimStyleCtrlDlg::ApplyDimStyleChanges()
{
    qor::CData& data = *m_document.GetData();
    // The record copies the deleted list, so clearing m_deleted at the end does not affect undo.
    auto record = std::make_unique<CDimStyleMgrCmdExecuted>(&m_document, m_deleted);
    {
        // The inner scope closes the event bracket before the undo step is handed over.
        krt::CEventBracket bracket(data.GetDataTables().GetDataTablesSourceEvent());
        // The items go first: a new style gets its object in Apply, and GetDimStyle below would
        // return null for it without that.
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
            (*it)->Apply(m_document, *record);
        qor::CDimStyleTable& table = *qor::GetMainDimStyleTable(data);
        for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it)
            table.Remove(it->get());
        if (m_current) {
            qor::TDimStyle currentData;
            GetCurrentData(currentData);
            const qor::COverriddenDimStyle current(m_current->GetDimStyle(), currentData);
            const qor::COverriddenDimStyle& live = GetCurDimStyle(m_document);
            // The base is compared too, so switching to another style with identical data still
            // counts as a change.
            if (current.Compare(live) != 0 || current.GetBaseDimStyle() != live.GetBaseDimStyle()) {
                // live refers to the document's own current style, so it is copied into the record
                // before the next line replaces it.
                record->SetPreviousCurrent(live);
                SetCurDimStyle(m_document, current);
            }
        }
    }
    m_deleted.clear();
    // A run that changed nothing leaves no undo step; the record is then freed by its unique_ptr.
    if (!record->IsEmpty())
        m_document.AddChange(record.release());
}
