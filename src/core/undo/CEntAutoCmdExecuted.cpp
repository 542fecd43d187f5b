#include "core/undo/CEntAutoCmdExecuted.h"

#include "core/CQUOR.h"
#include "platform/kit/Prefetch.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"

#include <utility>

namespace {

bool IsRecorded(const qor::CEnt& ent)
{
    const qor::CQuorUserType* type = ent.GetUserType();
    return !type || type->IsRecordable(ent);
}

} // namespace

CEntAutoCmdExecuted::CEntAutoCmdExecuted(CQUOR* quor)
    : ICADCmdExecuted(quor), m_event(quor ? quor->GetQuorSourceEvent() : nullptr)
{
    if (m_event)
        m_event->RegisterSyncListener(this);
}

CEntAutoCmdExecuted::~CEntAutoCmdExecuted()
{
    if (m_recording && m_event)
        m_event->UnregisterSyncListener(this);
    // Let go in the order the vector would, each entity and memento asked for a few entries ahead: a record of a
    // large edit reaches into as many objects lying apart.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < m_modified.size(); ++i) {
        if (i + kAhead < m_modified.size()) {
            krt::Prefetch(m_modified[i + kAhead].ent.get());
            krt::Prefetch(m_modified[i + kAhead].memento.get());
        }
        m_modified[i].memento.reset();
        m_modified[i].ent.reset();
    }
}

void CEntAutoCmdExecuted::StopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    if (m_event)
        m_event->UnregisterSyncListener(this);
    m_added.AddAll(m_addedWhileRecording);
    m_addedWhileRecording.RemoveAll();
}

bool CEntAutoCmdExecuted::SomethingHappened() const noexcept
{
    return !m_added.IsEmpty() || !m_addedWhileRecording.IsEmpty() || !m_modifiedIndex.empty() || !m_removed.IsEmpty();
}

void CEntAutoCmdExecuted::DiscardCmd()
{
    StopRecording();
    delete this;
}

std::size_t CEntAutoCmdExecuted::GetMemSize() const
{
    // A memento is a detached copy of its entity: counted as one more entity record per change.
    return sizeof(*this) + m_modifiedIndex.size() * (sizeof(Modified) + sizeof(qor::CEnt)) +
           (m_added.GetNoEnts() + m_removed.GetNoEnts()) * sizeof(void*) + m_removedPlaces.size() * sizeof(Removed);
}

void CEntAutoCmdExecuted::AddAdded(qor::CEnt* ent)
{
    if (ent && IsRecorded(*ent))
        (m_recording ? m_addedWhileRecording : m_added).Add(ent);
}

void CEntAutoCmdExecuted::AddModified(qor::CEnt* ent, krt::Ref<krt::IMemento> before)
{
    if (!ent || !before || !IsRecorded(*ent) || !m_modifiedIndex.try_emplace(ent, m_modified.size()).second)
        return;
    m_modified.push_back({krt::Ref<qor::CEnt>(ent), std::move(before)});
}

void CEntAutoCmdExecuted::OnAddedEnt(qor::CEnt* ent)
{
    AddAdded(ent);
}

void CEntAutoCmdExecuted::OnModifyingEnt(qor::CEnt* ent)
{
    // A new entity needs no memento; a changed one keeps that of its first change.
    if (!ent || !IsRecorded(*ent) || m_addedWhileRecording.IsInserted(ent) || m_modifiedIndex.contains(ent))
        return;
    AddModified(ent, ent->CreateMemento());
}

void CEntAutoCmdExecuted::OnModifiedEnt(qor::CEnt* ent)
{
    (void)ent;
}

void CEntAutoCmdExecuted::OnRemovedEnt(qor::CEnt* ent, qor::CEnt* successor)
{
    if (!ent || !IsRecorded(*ent))
        return;
    // Added and removed within the recording: no trace.
    if (m_addedWhileRecording.Remove(ent))
        return;
    if (const std::size_t* found = m_modifiedIndex.find(ent)) {
        // Recorded as removed in its state before the command.
        // Its slot is emptied, not erased, so that a removal costs the same however many entities changed.
        Modified gone = std::exchange(m_modified[*found], {});
        m_modifiedIndex.erase(ent);
        ent->SetMemento(*gone.memento);
    }
    if (m_removed.Add(ent))
        m_removedPlaces.push_back({ent, krt::Ref<qor::CEnt>(successor)});
}

void CEntAutoCmdExecuted::DoCADUndo()
{
    DoUndoRedo(m_added, true);
}

void CEntAutoCmdExecuted::DoCADRedo()
{
    DoUndoRedo(m_removed, false);
}

void CEntAutoCmdExecuted::DoUndoRedo(const qor::CEntCollection& toRemove, bool undo)
{
    krt::CEventBracket bracket(m_event.get());
    {
        qor::CEntCollection::Walk walk(toRemove);
        while (qor::CEnt* ent = walk.GetNext())
            if (ent->IsInserted())
                if (qor::CEntTable* table = ent->GetEntTable())
                    table->Remove(ent, true, true);
    }
    for (Modified& entry : m_modified) {
        if (!entry.ent)
            continue; // removed after its change: it went back to its state before
        krt::Ref<krt::IMemento> now = entry.ent->CreateMemento();
        entry.ent->SetMemento(*entry.memento);
        entry.memento = std::move(now);
    }
    if (undo) {
        // Backwards, each before the entity that followed it: every entity then finds the table as it was just
        // after its removal, so the drawing order comes back as it was before the command.
        for (auto place = m_removedPlaces.rbegin(); place != m_removedPlaces.rend(); ++place)
            if (!place->ent->IsInserted())
                if (qor::CEntTable* table = place->ent->GetEntTable())
                    table->Add(place->ent, true, place->successor.get());
        return;
    }
    qor::CEntCollection::Walk walk(m_added);
    while (qor::CEnt* ent = walk.GetNext())
        if (!ent->IsInserted())
            if (qor::CEntTable* table = ent->GetEntTable())
                table->Add(ent, true);
}

CCreateCmdExecuted::CCreateCmdExecuted(CQUOR* quor, qor::CEnt* ent) : CEntAutoCmdExecuted(quor)
{
    StopRecording();
    AddAdded(ent);
}

CChangeEntitiesCmdExecuted::CChangeEntitiesCmdExecuted(CQUOR* quor) : CEntAutoCmdExecuted(quor)
{
    StopRecording();
}

void CChangeEntitiesCmdExecuted::add(qor::CEnt* ent, krt::Ref<krt::IMemento> before)
{
    AddModified(ent, std::move(before));
}
