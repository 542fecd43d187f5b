/*
 * Edits the style table while the dialog is open and turns the outcome into one undo step or takes
 * it back. The controller takes a memento of the non-shape styles at the start and lists what it
 * adds and deletes. Apply hands those lists and the mementos of changed styles to a record; Revert
 * replays them backwards. The record's undo and redo are the same exchange with the lists swapped.
 */
#include "dialogs/textstyle/CStyleCtrlDlg.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>

namespace {

krt::CSourceEvent& TablesEvent(qor::CData& data)
{
    return data.GetDataTables().GetDataTablesSourceEvent();
}

} // namespace

// --- the record

CPropStyleCmdExecuted::CPropStyleCmdExecuted(CQUOR* document, qor::CStyle* previous, qor::CStyle* current,
                                             std::vector<krt::Ref<qor::CStyle>> added,
                                             std::vector<krt::Ref<qor::CStyle>> removed)
    : ICADCmdExecuted(document), m_previous(previous), m_current(current), m_added(std::move(added)),
      m_removed(std::move(removed))
{}

void CPropStyleCmdExecuted::AddModified(qor::CStyle* style, krt::Ref<krt::IMemento> memento)
{
    // The two vectors run in parallel: Swap pairs a style with its memento by index, so both must
    // grow together.
    m_modified.emplace_back(style);
    m_mementos.push_back(std::move(memento));
}

void CPropStyleCmdExecuted::Swap(qor::CStyle* current, const std::vector<krt::Ref<qor::CStyle>>& putBack,
                                 const std::vector<krt::Ref<qor::CStyle>>& takeOut)
{
    CQUOR& document = *GetQUOR();
    qor::CData& data = *document.GetData();
    krt::CEventBracket bracket(TablesEvent(data));
    qor::CStyleTable& table = *qor::GetMainStyleTable(data);
    // The current style changes between the two, so that it is always a style of the table.
    for (const auto& style : putBack)
        table.Add(style.get());
    SetCurStyle(document, current);
    for (const auto& style : takeOut)
        table.Remove(style.get());
    for (std::size_t i = 0; i < m_modified.size(); ++i) {
        // The present state is captured before the stored one is set, and then takes its place.
        // The next Swap thus finds the opposite state, which lets one memento per style serve undo
        // and redo in turn.
        krt::Ref<krt::IMemento> now = m_modified[i]->CreateMemento();
        m_modified[i]->SetMemento(*m_mementos[i]);
        m_mementos[i] = std::move(now);
    }
}

// --- the controller

CStyleCtrlDlg::CStyleCtrlDlg(CQUOR& document)
    : m_document(document), m_data(*document.GetData()), m_table(*qor::GetMainStyleTable(m_data)),
      m_current(GetCurStyle(document))
{
    for (qor::ITableItem* item = m_table.GetFirst(); item; item = qor::CTableImp::GetNext(item)) {
        auto* style = static_cast<qor::CStyle*>(item);
        // Shape styles get no memento, so Apply and Revert leave their contents alone.
        if (style->IsShape())
            continue;
        m_mementos.emplace(style, style->CreateMemento());
        m_held.emplace_back(style);
    }
}

void CStyleCtrlDlg::SetCurrent(qor::CStyle* style)
{
    m_current = krt::Ref<qor::CStyle>(style);
}

bool CStyleCtrlDlg::IsFixed(const qor::CStyle& style) const
{
    // The standard style is recognised by identity, not by name.
    return &style == qor::GetStyleStandard(m_data) || !style.CanBeRenamed();
}

qor::CStyle* CStyleCtrlDlg::NewStyle(const krt::String& name)
{
    const qor::CStyle* base = m_current.get();
    krt::Ref<qor::CStyle> style =
        base ? qor::CStyle::Create(name, base->GetFontFile(), base->GetHeight(), base->GetWidthFactor(),
                                   base->GetOblique(), base->GetGenFlags())
             : qor::CStyle::Create(name, {});
    if (base) {
        // Create is not given the text direction; SetStyle passes it as the last argument, true
        // for vertical.
        style->SetStyle(base->GetFontFile(), base->GetHeight(), base->GetWidthFactor(), base->GetOblique(),
                        base->GetGenFlags(), !base->IsHoriz());
        style->SetFlags(base->GetFlags());
    }
    // A style the table refuses stays out of m_added, so neither Apply nor Revert will deal with
    // it.
    if (!m_table.Add(style.get()))
        return nullptr;
    m_added.push_back(style);
    return style.get();
}

bool CStyleCtrlDlg::DeleteCurrent()
{
    qor::CStyle* style = m_current.get();
    if (!style || IsFixed(*style) || style->GetNoRef() != 0)
        return false;
    const auto added =
        std::find_if(m_added.begin(), m_added.end(), [style](const auto& s) { return s.get() == style; });
    // Holds the style until the end of the function, while m_added, the table and m_current let go
    // of it.
    const krt::Ref<qor::CStyle> keep(style);
    // A style added and deleted in the same run ends up in neither list, so it leaves no trace in
    // the undo step.
    if (added != m_added.end())
        m_added.erase(added);
    else
        m_deleted.emplace_back(style);
    m_table.Remove(style);
    m_current = krt::Ref<qor::CStyle>(qor::GetStyleStandard(m_data));
    return true;
}

void CStyleCtrlDlg::Apply()
{
    krt::CEventBracket bracket(TablesEvent(m_data));
    // A deleted style is recorded as it was when the dialog opened.
    for (const auto& style : m_deleted)
        if (auto found = m_mementos.find(style.get()); found != m_mementos.end() && found->second) {
            style->SetMemento(*found->second);
            // The emptied memento makes the loop below pass over this style, so it is not listed
            // as modified too.
            found->second = nullptr;
        }
    // The record must be built before SetCurStyle, while GetCurStyle still gives the style to
    // return to on undo.
    auto* record = new CPropStyleCmdExecuted(&m_document, GetCurStyle(m_document), m_current.get(), m_added, m_deleted);
    SetCurStyle(m_document, m_current.get());
    for (auto& [style, memento] : m_mementos) {
        if (!memento)
            continue;
        if (style->HasChanged(*memento))
            record->AddModified(style, std::move(memento));
        memento = nullptr;
    }
    // Recorded also when nothing changed: its undo and redo set the current style again.
    m_document.AddChange(record);
}

void CStyleCtrlDlg::Revert()
{
    krt::CEventBracket bracket(TablesEvent(m_data));
    // Added styles leave first, which frees a name that a new style took over from a deleted one.
    // The document's current style is not reset here, since this class sets it in Apply alone.
    for (const auto& style : m_added)
        m_table.Remove(style.get());
    for (const auto& style : m_deleted)
        m_table.Add(style.get());
    for (auto& [style, memento] : m_mementos)
        if (memento) {
            style->SetMemento(*memento);
            memento = nullptr;
        }
}
