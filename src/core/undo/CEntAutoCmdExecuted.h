#pragma once
#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TFlatMap.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntCollection.h"

#include <memory>
#include <vector>

namespace qor {
class CEnt;
}

// The automatic undo record of an editing command: made before the command touches the model, it hears every
// entity added, about to change (a memento of the first state) and removed, until StopRecording. Undo and redo
// replay the three kinds of change. Entities whose user type refuses recording are left out. Added entities
// keep the order in which they were added, so that redo puts them back in drawing order; undo puts each removed
// entity back before the entity that followed it, so that the drawing order is the one before the command.
class CEntAutoCmdExecuted : public ICADCmdExecuted, private qor::CQuorSourceEvent::ISyncMessage
{
public:
    // Records from now on, on the controller's source event.
    explicit CEntAutoCmdExecuted(CQUOR* quor);
    ~CEntAutoCmdExecuted() override;

    // Ends the recording; called exactly once before the record is handed on or undone.
    void StopRecording();
    bool IsRecording() const noexcept { return m_recording; }
    bool SomethingHappened() const noexcept;
    // Stops the recording and destroys the record (nothing happened).
    void DiscardCmd();

    std::size_t GetMemSize() const override;

    const qor::CEntCollection& GetAddedEnts() const noexcept { return m_added; }
    const qor::CEntCollection& GetRemovedEnts() const noexcept { return m_removed; }
    std::size_t GetNoModifiedEnts() const noexcept { return m_modifiedIndex.size(); }

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

    // Takes the caller's memento of an entity's state before its change (no-op for a refused entity, whose
    // memento is dropped). Each entity is given once.
    void AddModified(qor::CEnt* ent, krt::Ref<krt::IMemento> before);
    // Enters a new entity as added (while recording, or for a record made around one creation).
    void AddAdded(qor::CEnt* ent);

private:
    void OnAddedEnt(qor::CEnt* ent) override;
    void OnModifyingEnt(qor::CEnt* ent) override;
    void OnModifiedEnt(qor::CEnt* ent) override;
    void OnRemovedEnt(qor::CEnt* ent, qor::CEnt* successor) override;

    // Undo takes out the added entities and puts back the removed ones; redo the other way round.
    void DoUndoRedo(const qor::CEntCollection& toRemove, bool undo);

    struct Modified
    {
        krt::Ref<qor::CEnt> ent;
        krt::Ref<krt::IMemento> memento;
    };

    krt::Ref<qor::CQuorSourceEvent> m_event;
    qor::CEntCollection m_added;
    qor::CEntCollection m_removed;
    // In the order of removal: each removed entity with the one that followed it in its table then.
    struct Removed
    {
        qor::CEnt* ent; // held by m_removed
        krt::Ref<qor::CEnt> successor;
    };
    std::vector<Removed> m_removedPlaces;
    // While recording: added entities in the order of addition (an ordered set).
    qor::CEntCollection m_addedWhileRecording;
    // Modified entities in the order of their first change, with an index for the lookups; the slot of one
    // removed later is empty.
    std::vector<Modified> m_modified;
    krt::TFlatMap<const qor::CEnt*, std::size_t> m_modifiedIndex;
    bool m_recording = true;
};

// The record of one created entity: undo removes it from its table, redo adds it back.
class CCreateCmdExecuted final : public CEntAutoCmdExecuted
{
public:
    CCreateCmdExecuted(CQUOR* quor, qor::CEnt* ent);
};

// The record of entities that the caller changes itself, each given with the memento it took before the change.
class CChangeEntitiesCmdExecuted : public CEntAutoCmdExecuted
{
public:
    explicit CChangeEntitiesCmdExecuted(CQUOR* quor);
    void add(qor::CEnt* ent, krt::Ref<krt::IMemento> before);
};
