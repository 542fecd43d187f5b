/*
 * Keeps an editable copy of the document's drawings, so a dialog can add, delete, rename and
 * recolour them before anything is written back. Loading makes a record and a memento for each
 * drawing, and edits then go to the records. Either Apply or Rollback closes the session, and both
 * use up the mementos: Apply carries the records into the manager and hands over one undo record,
 * while Rollback restores what was loaded. m_records owns the records; m_current borrows pointers
 * to them, at most one per drawing type.
 */
#include "drawings/pages/CDrawingsState.h"

#include "core/CQUOR.h"
#include "core/VarId.h"
#include "drawings/pages/CPropDrawingCmdExecuted.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"

#include <algorithm>

// --- the record

CDrawingRecord::CDrawingRecord(qor::CDrawing* drawing)
    : m_drawing(drawing), m_typeId(drawing->GetTypeId()), m_name(drawing->GetName()), m_visible(drawing->IsVisible()),
      m_locked(drawing->IsLocked()), m_hidden(drawing->IsHidden()), m_useColor(drawing->UseColor()),
      m_color(drawing->GetColor())
{
    if (const qor::CDrawingType* type = drawing->GetDrawingType())
        m_icon = type->GetIcon();
}

// The parameter has been moved from by the time the type id is read, so the id comes through
// m_drawing, which must therefore be declared before m_typeId. The chosen name lives in the record
// until Apply.
CDrawingRecord::CDrawingRecord(krt::Ref<qor::CDrawing> standBy, const krt::String& name)
    : m_drawing(std::move(standBy)), m_typeId(m_drawing->GetTypeId()), m_status(Status::New), m_name(name)
{
    if (const qor::CDrawingType* type = m_drawing->GetDrawingType())
        m_icon = type->GetIcon();
}

qor::CDrawingType* CDrawingRecord::GetType() const
{
    return m_drawing ? m_drawing->GetDrawingType() : nullptr;
}

// Asks the drawing's type at each call instead of using m_typeId, so a record without a drawing or
// type answers -1. Code that needs the id has to ask before it lets go of the drawing, as Rollback
// does.
std::int32_t CDrawingRecord::GetTypeId() const
{
    const qor::CDrawingType* type = GetType();
    return type ? static_cast<std::int32_t>(type->GetId()) : -1;
}

bool CDrawingRecord::GetTypeName(krt::String& name) const
{
    const qor::CDrawingType* type = GetType();
    if (!type)
        return false;
    name = type->GetName();
    return true;
}

// A new record may be edited whatever its type says; a loaded one needs its type's permission, and
// having no type means no.
bool CDrawingRecord::CanModify() const
{
    if (IsNew())
        return true;
    const qor::CDrawingType* type = GetType();
    return type && type->CanModifyDrawing();
}

bool CDrawingRecord::CanDelete() const
{
    const qor::CDrawingType* type = GetType();
    return type && type->CanDeleteDrawing();
}

bool CDrawingRecord::CanDeleteCurrent() const
{
    const qor::CDrawingType* type = GetType();
    return type && type->CanDeleteDrawingCur();
}

// This is a permission of the type and says nothing about what the drawing holds; GetNoEnts counts
// that.
bool CDrawingRecord::MayHoldEntities() const
{
    const qor::CDrawingType* type = GetType();
    return type && type->CanDeleteDrawingWithEnts();
}

std::uint32_t CDrawingRecord::GetNoEnts() const
{
    return m_drawing ? m_drawing->GetEntTable().GetNoEnts() : 0;
}

bool CDrawingRecord::IsReferenced() const
{
    return m_drawing && m_drawing->GetNoRef() > 0;
}

// Here a missing type or notifier means yes, the reverse of the type permissions above: only a
// notifier can object.
bool CDrawingRecord::NotifierAllowsRemove() const
{
    const qor::CDrawingType* type = GetType();
    qor::IDrawingsNotifier* notifier = type ? type->GetNotifier() : nullptr;
    return !notifier || notifier->CanRemoveDrawing(m_drawing.get());
}

// --- the state

CDrawingsState::CDrawingsState(CQUOR* quor) : m_manager(&quor->GetData()->GetDrawingManager()), m_quor(quor)
{
    m_activeAtLoad = m_manager->GetActiveDrawings();
    for (std::uint32_t pos = 0; pos < m_manager->GetNoDrawings(); ++pos) {
        qor::CDrawing* drawing = m_manager->GetDrawingAtPos(pos);
        auto record = std::make_unique<CDrawingRecord>(drawing);
        // The borrowed pointer stays valid as m_records grows, because the vector moves the
        // unique_ptr and not the record behind it.
        if (m_manager->GetActiveDrawing(drawing->GetTypeId()) == drawing)
            m_current.push_back(record.get());
        // Loaded records stand in the manager's order and keep it, since new ones are appended and
        // only new ones are erased. Apply relies on this to note the order before the edit.
        m_records.push_back(std::move(record));
        m_loadMementos.emplace_back(krt::Ref<qor::CDrawing>(drawing), drawing->CreateMemento());
    }
}

CDrawingsState::~CDrawingsState() = default;

bool CDrawingsState::GetFirstLive(std::size_t& index) const
{
    index = 0;
    while (index < m_records.size() && !m_records[index]->IsLive())
        ++index;
    return index < m_records.size();
}

// Expects the index GetFirstLive or an earlier call left, returns the record there and moves on
// past deleted ones. With records live, deleted, live, the first call returns record 0 and sets
// the index to 2, the second returns record 2 and sets it to 3, and the third returns null.
CDrawingRecord* CDrawingsState::GetNextLive(std::size_t& index) const
{
    if (index >= m_records.size())
        return nullptr;
    CDrawingRecord* record = m_records[index].get();
    ++index;
    while (index < m_records.size() && !m_records[index]->IsLive())
        ++index;
    return record;
}

// Names have to be unique only within a type and ignoring case; a deleted record's name counts as
// free.
bool CDrawingsState::FindLiveRecord(std::int32_t typeId, const krt::String& name) const
{
    return std::any_of(m_records.begin(), m_records.end(), [&](const std::unique_ptr<CDrawingRecord>& r) {
        return r->IsLive() && r->GetTypeId() == typeId && r->GetName().EqualsIgnoreCase(name.view());
    });
}

CDrawingRecord* CDrawingsState::GetCurrent(std::int32_t typeId) const
{
    for (CDrawingRecord* record : m_current)
        if (record->GetTypeId() == typeId)
            return record;
    return nullptr;
}

void CDrawingsState::SetCurrent(CDrawingRecord* record)
{
    if (!record)
        return;
    // Replaces the type's entry instead of adding a second one, because GetCurrent and
    // RemoveRecord take the first match as the only one.
    for (CDrawingRecord*& current : m_current)
        if (current->GetTypeId() == record->GetTypeId()) {
            current = record;
            return;
        }
    m_current.push_back(record);
}

qor::CDrawingType* CDrawingsState::FindDrawingType(std::int32_t typeId) const
{
    for (std::uint32_t pos = 0; pos < m_manager->GetNoDrawingTypes(); ++pos)
        if (qor::CDrawingType* type = m_manager->GetDrawingTypeAtPos(pos);
            static_cast<std::int32_t>(type->GetId()) == typeId)
            return type;
    return nullptr;
}

CDrawingRecord* CDrawingsState::AddNewDrawing(qor::CDrawingType* type)
{
    if (!type)
        return nullptr;
    qor::CData& data = m_manager->GetData();
    // This drawing only stands in while the dialog is open, giving the record a type to ask. Apply
    // drops it and has the manager create the real one.
    auto standBy =
        krt::Ref<qor::CDrawing>::Adopt(new qor::CDrawing(krt::String(), &data, data.GetHandleGestor(), 1, type, true));
    return Accept(std::make_unique<CDrawingRecord>(std::move(standBy), GetNewSuitableName(type)));
}

// Takes the data, table flags and type from the source's drawing, but not its name, colour,
// visibility or lock.
CDrawingRecord* CDrawingsState::AddNewDrawingLike(CDrawingRecord* source)
{
    if (!source || !source->GetDrawing())
        return nullptr;
    const qor::CDrawing& like = *source->GetDrawing();
    auto standBy = krt::Ref<qor::CDrawing>::Adopt(
        new qor::CDrawing(krt::String(), like.GetData(), like.GetData() ? like.GetData()->GetHandleGestor() : nullptr,
                          like.GetTableFlags(), like.GetDrawingType(), true));
    return Accept(std::make_unique<CDrawingRecord>(std::move(standBy), GetNewSuitableName(like.GetDrawingType())));
}

// Lets the type agree to the new drawing before the record joins the list. On success the record
// becomes the current one of its type; on refusal the token is released and the caller gets null.
CDrawingRecord* CDrawingsState::Accept(std::unique_ptr<CDrawingRecord> record)
{
    qor::CDrawingType* type = FindDrawingType(record->GetTypeId());
    if (!type)
        type = record->GetType();
    if (!type->RequestNewDrawing(record->m_name, record->m_token)) {
        type->ReleaseNewDrawing(record->m_token);
        return nullptr; // the stand-by drawing goes with the record
    }
    CDrawingRecord* accepted = record.get();
    m_records.push_back(std::move(record));
    SetCurrent(accepted);
    return accepted;
}

// Returns false and changes nothing if the type has no current record, or if this is the current
// one and its type forbids deleting that. CanDelete, IsReferenced and NotifierAllowsRemove are not
// asked here. After a true result the pointer to a new record is dangling, while a loaded record
// survives, marked as deleted, for Apply to find.
bool CDrawingsState::RemoveRecord(CDrawingRecord* record)
{
    const auto current = std::find_if(m_current.begin(), m_current.end(),
                                      [&](const CDrawingRecord* c) { return c->GetTypeId() == record->GetTypeId(); });
    if (current == m_current.end())
        return false;
    const bool wasCurrent = *current == record;
    if (wasCurrent && !record->CanDeleteCurrent())
        return false;
    if (wasCurrent)
        m_current.erase(current);
    // Read now, because erasing a new record below destroys it and the search for a successor
    // still needs the type.
    const std::int32_t typeId = record->GetTypeId();
    if (record->IsNew()) {
        if (record->m_token != 0) {
            if (qor::CDrawingType* type = record->GetType())
                type->ReleaseNewDrawing(record->m_token);
            record->m_token = 0;
        }
        std::erase_if(m_records, [&](const std::unique_ptr<CDrawingRecord>& r) { return r.get() == record; });
    } else {
        record->m_status = CDrawingRecord::Status::Deleted;
    }
    // The first live record of the type, in list order, takes over. If none is left, the type has
    // no current record.
    if (wasCurrent)
        for (const std::unique_ptr<CDrawingRecord>& other : m_records)
            if (other->IsLive() && other->GetTypeId() == typeId) {
                SetCurrent(other.get());
                break;
            }
    return true;
}

bool CDrawingsState::RenameRecord(CDrawingRecord* record, const krt::String& text)
{
    const krt::String name = text.Trim();
    if (name.IsEmpty())
        return false;
    // A record would find itself in the search, so a change of case alone, such as "Road" to
    // "ROAD", skips it.
    if (!record->GetName().EqualsIgnoreCase(name.view()) && FindLiveRecord(record->GetTypeId(), name))
        return false;
    record->SetName(name);
    return true;
}

krt::String CDrawingsState::GetNewSuitableName(const qor::CDrawingType* type) const
{
    std::vector<krt::String> taken;
    // Names of deleted records are passed as taken too, unlike in FindLiveRecord.
    for (const std::unique_ptr<CDrawingRecord>& record : m_records)
        if (record->GetType() == type)
            taken.push_back(record->GetName());
    return m_manager->GetNewSuitableName(type, taken);
}

// Deleted records are skipped and keep the values they had.
template <class Set>
void CDrawingsState::SetForType(std::int32_t typeId, Set set)
{
    for (const std::unique_ptr<CDrawingRecord>& record : m_records)
        if (record->IsLive() && record->GetTypeId() == typeId)
            set(*record);
}

void CDrawingsState::SetVisibleForType(std::int32_t typeId, bool on)
{
    SetForType(typeId, [on](CDrawingRecord& r) { r.SetVisible(on); });
}

void CDrawingsState::SetLockedForType(std::int32_t typeId, bool on)
{
    SetForType(typeId, [on](CDrawingRecord& r) { r.SetLocked(on); });
}

void CDrawingsState::SetUseColorForType(std::int32_t typeId, bool on)
{
    SetForType(typeId, [on](CDrawingRecord& r) { r.SetUseColor(on); });
}

void CDrawingsState::SetColorForType(std::int32_t typeId, std::uint32_t color)
{
    SetForType(typeId, [color](CDrawingRecord& r) { r.SetColor(color); });
}

// Returns true only if the type has a live record and all of them agree. A false result covers
// both no records and mixed values, and with mixed values out has already been set to the first
// record's value, so callers must not use it then.
template <class Get, class T>
bool CDrawingsState::GetCommon(std::int32_t typeId, Get get, T& out) const
{
    bool found = false;
    for (const std::unique_ptr<CDrawingRecord>& record : m_records) {
        if (!record->IsLive() || record->GetTypeId() != typeId)
            continue;
        if (!found) {
            out = get(*record);
            found = true;
        } else if (get(*record) != out) {
            return false;
        }
    }
    return found;
}

bool CDrawingsState::GetCommonVisible(std::int32_t typeId, bool& out) const
{
    if (GetCommon(
            typeId, [](const CDrawingRecord& r) { return r.IsVisible(); }, out))
        return true;
    // Tells the two meanings of false apart: a type without live records counts as visible, while
    // mixed values still give false.
    if (std::none_of(m_records.begin(), m_records.end(), [&](const std::unique_ptr<CDrawingRecord>& r) {
            return r->IsLive() && r->GetTypeId() == typeId;
        })) {
        out = true;
        return true;
    }
    return false;
}

bool CDrawingsState::GetCommonLocked(std::int32_t typeId, bool& out) const
{
    return GetCommon(
        typeId, [](const CDrawingRecord& r) { return r.IsLocked(); }, out);
}

bool CDrawingsState::GetCommonUseColor(std::int32_t typeId, bool& out) const
{
    return GetCommon(
        typeId, [](const CDrawingRecord& r) { return r.UseColor(); }, out);
}

bool CDrawingsState::GetCommonColor(std::int32_t typeId, std::uint32_t& out) const
{
    return GetCommon(
        typeId, [](const CDrawingRecord& r) { return r.GetColor(); }, out);
}

bool CDrawingsState::HasNoNamedEntityDrawing() const
{
    return std::none_of(m_records.begin(), m_records.end(), [](const std::unique_ptr<CDrawingRecord>& r) {
        return r->IsLive() && r->GetTypeId() == static_cast<std::int32_t>(drawingtype::NamedEntities);
    });
}

// Order matters throughout: removals, then changes and additions, then activation, then
// reordering, and last the undo record, which reads the manager's final state. The bracket lasts
// until the function returns, so all these notifications fall inside it.
void CDrawingsState::Apply(const std::vector<CDrawingRecord*>& order)
{
    const krt::CEventBracket bracket(m_quor->GetQuorSourceEvent());
    auto record = std::make_unique<CPropDrawingCmdExecuted>(m_quor);
    auto notifierOf = [](const qor::CDrawing* drawing) {
        const qor::CDrawingType* type = drawing ? drawing->GetDrawingType() : nullptr;
        return type ? type->GetNotifier() : nullptr;
    };

    // Deleted drawings leave first, back as they were at load: a new drawing may take a deleted one's name,
    // and the manager gives back the drawing that already bears a name.
    for (auto& [drawing, memento] : m_loadMementos) {
        const qor::CDrawing* loaded = drawing.get();
        const auto deleted = std::find_if(m_records.begin(), m_records.end(), [loaded](const auto& r) {
            return r->GetDrawing() == loaded && !r->IsLive();
        });
        if (deleted == m_records.end() || !memento)
            continue;
        // The drawing is restored before removal so that undo gets it back as loaded. Clearing the
        // memento makes the last loop pass over it, so it is not recorded as changed too.
        drawing->SetMemento(*memento);
        memento = nullptr;
        m_manager->RemoveDrawing(drawing.get());
        record->m_removed.Add(drawing.get());
        if (qor::IDrawingsNotifier* notifier = notifierOf(drawing.get()))
            notifier->OnDrawingRemoved(drawing.get());
    }

    std::vector<CDrawingRecord*> newCurrents;
    for (const std::unique_ptr<CDrawingRecord>& r : m_records) {
        qor::CDrawing* drawing = r->GetDrawing();
        if (!r->IsLive()) {
            record->m_orderBefore.Add(drawing); // undo puts it back in its place
            continue;
        }
        if (!r->IsNew()) {
            record->m_orderBefore.Add(drawing);
            drawing->SetName(r->GetName());
            drawing->SetLocked(r->IsLocked());
            drawing->SetVisible(r->IsVisible());
            drawing->SetUseColor(r->UseColor());
            drawing->SetColor(r->GetColor());
            if (qor::IDrawingsNotifier* notifier = notifierOf(drawing))
                notifier->OnDrawingChanged(drawing, r->GetName(), r->IsVisible(), r->IsLocked(), r->UseColor(),
                                           r->GetColor());
        } else {
            // The type id is saved first, because dropping the reference on the next line may
            // destroy the drawing.
            const std::uint32_t typeId = drawing->GetTypeId();
            r->m_drawing = nullptr; // the stand-by drawing goes
            drawing = m_manager->AddDrawing(typeId, r->GetName(), r->IsVisible(), r->IsLocked(), false, true);
            r->m_drawing = krt::Ref<qor::CDrawing>(drawing);
            r->m_status = CDrawingRecord::Status::Existing;
            drawing->SetUseColor(r->UseColor());
            drawing->SetColor(r->GetColor());
            record->m_added.Add(drawing);
            if (qor::IDrawingsNotifier* notifier = notifierOf(drawing))
                notifier->OnDrawingAdded(drawing, r->m_token);
            // The notifier has been given the token, so it must not be released later as if the
            // request were still open.
            r->m_token = 0;
        }
        if (IsCurrent(*r))
            newCurrents.push_back(r.get());
    }

    for (CDrawingRecord* current : newCurrents) {
        m_manager->SetActiveDrawing(current->GetDrawing());
        if (qor::CQuorSourceEvent* event = m_quor->GetQuorSourceEvent())
            event->NotifyVarChanged(static_cast<std::uint32_t>(VarId::CurrentDrawing));
        if (qor::IDrawingsNotifier* notifier = notifierOf(current->GetDrawing()))
            notifier->OnDrawingActivated(current->GetDrawing());
    }

    std::vector<qor::CDrawing*> newOrder;
    for (CDrawingRecord* entry : order)
        if (entry)
            newOrder.push_back(entry->GetDrawing());
    // Differing lengths settle it at once; otherwise the first differing position does. With A, B,
    // C before and A, C, B wanted, the lengths match at 3, position 0 agrees and position 1
    // differs, so the order is changed. A null entry counts as no difference and is left out of
    // newOrder.
    bool changed = record->m_orderBefore.GetNoElems() != order.size();
    for (std::size_t i = 0; !changed && i < order.size(); ++i)
        changed =
            order[i] && record->m_orderBefore.GetObjectNo(static_cast<std::uint32_t>(i)) != order[i]->GetDrawing();
    if (changed)
        m_manager->ChangeOrder(newOrder);

    for (qor::CDrawing* drawing : m_activeAtLoad)
        record->m_activeBefore.emplace_back(drawing);
    // Read back from the manager and not copied from newOrder, so redo gets the order and active
    // drawings that really resulted.
    for (std::uint32_t pos = 0; pos < m_manager->GetNoDrawings(); ++pos)
        record->m_orderAfter.Add(m_manager->GetDrawingAtPos(pos));
    for (qor::CDrawing* drawing : m_manager->GetActiveDrawings())
        record->m_activeAfter.emplace_back(drawing);
    for (auto& [drawing, memento] : m_loadMementos) {
        if (!memento)
            continue;
        // Only drawings that differ from their load state enter the undo record. m_changed and
        // m_mementos grow together, so equal positions belong to the same drawing.
        if (drawing->HasChanged(*memento)) {
            record->m_changed.Add(drawing.get());
            record->m_mementos.push_back(std::move(memento));
        }
        memento = nullptr;
    }
    m_quor->AddChange(record.release());
}

void CDrawingsState::Rollback()
{
    for (const std::unique_ptr<CDrawingRecord>& r : m_records) {
        if (!r->IsNew())
            continue;
        // The token goes back before m_drawing is cleared, since without a drawing GetTypeId would
        // answer -1 and the type would not be found.
        if (r->m_token != 0)
            if (qor::CDrawingType* type = FindDrawingType(r->GetTypeId()))
                type->ReleaseNewDrawing(r->m_token);
        r->m_token = 0;
        r->m_drawing = nullptr;
    }
    for (auto& [drawing, memento] : m_loadMementos) {
        // Deleted loaded drawings need no special care: until Apply they were only marked in their
        // records and never left the manager.
        if (memento && drawing->HasChanged(*memento))
            drawing->SetMemento(*memento);
        memento = nullptr;
    }
    for (qor::CDrawing* drawing : m_activeAtLoad)
        m_manager->SetActiveDrawing(drawing);
}
