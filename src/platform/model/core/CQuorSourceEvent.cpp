/*
 * Gathers what happens to a document's entities, selection, variables and drawings while an event
 * bracket is open. Each announcement opens a bracket of its own, nested if one is already running,
 * and updates the net lists, counts or flags. Entity additions, changes and removals are also
 * passed on at once to the synchronous listeners. When the outermost bracket ends, OnOutermostEnd
 * empties the record for the next one.
 */
#include "platform/model/core/CQuorSourceEvent.h"

#include "platform/model/data/CDrawing.h"

#include <algorithm>

namespace qor {

krt::Ref<CQuorSourceEvent> CQuorSourceEvent::Create(krt::CChangeTransactionManager* transactions)
{
    return krt::Ref<CQuorSourceEvent>::Adopt(new CQuorSourceEvent(transactions));
}

// The manager is kept as a plain pointer: no reference is taken, so its owner must keep it alive
// while it is used.
CQuorSourceEvent::CQuorSourceEvent(krt::CChangeTransactionManager* transactions) : m_transactions(transactions) {}

CQuorSourceEvent::~CQuorSourceEvent() = default;

void CQuorSourceEvent::RegisterSyncListener(ISyncMessage* listener)
{
    m_sync.Add(listener);
}

void CQuorSourceEvent::UnregisterSyncListener(ISyncMessage* listener)
{
    // Safe while a notice runs, nested ones included: the list closes its gaps after the outermost walk.
    m_sync.Remove(listener);
}

// Called after the lists are updated, so a listener that reads them finds the current addition,
// change or removal already counted.
template <class Call>
void CQuorSourceEvent::TellSync(Call call)
{
    m_sync.ForEach(call);
}

void CQuorSourceEvent::NotifyAddedEnt(CEnt& ent)
{
    // If no bracket is open, this one is the outermost and closes on return, so the synchronous
    // listeners still hear the change before the end listeners do.
    krt::CEventBracket bracket(*this);
    if (ent.GetDrawing()) {
        // Removed and added again in one bracket: to the listeners it only changed.
        if (m_removed.Remove(&ent))
            m_modified.Add(&ent);
        else
            m_added.Add(&ent);
    } else {
        // An entity without a drawing joins no list; the regenerate flag stands for it.
        m_regenerateAll = true;
    }
    TellSync([&](ISyncMessage& listener) { listener.OnAddedEnt(&ent); });
}

// Records nothing, since the entity has not changed yet: listeners can still read its old state.
void CQuorSourceEvent::NotifyModifyingEnt(CEnt& ent)
{
    krt::CEventBracket bracket(*this);
    TellSync([&](ISyncMessage& listener) { listener.OnModifyingEnt(&ent); });
}

void CQuorSourceEvent::NotifyModifiedEnt(CEnt& ent)
{
    krt::CEventBracket bracket(*this);
    if (!ent.GetDrawing())
        m_regenerateAll = true;
    else if (ent.IsInserted() && !m_added.IsInserted(&ent)) // a scope may end after the entity left
        m_modified.Add(&ent);
    TellSync([&](ISyncMessage& listener) { listener.OnModifiedEnt(&ent); });
}

void CQuorSourceEvent::NotifyRemovedEnt(CEnt& ent, krt::Ref<CEnt> keepAlive, CEnt* successor)
{
    krt::CEventBracket bracket(*this);
    // Stored before anything else, so the entity outlives this call even if the table held its
    // last reference.
    if (keepAlive)
        m_keepAlive.push_back(std::move(keepAlive));
    if (!ent.GetDrawing()) {
        m_regenerateAll = true;
    } else if (!m_added.Remove(&ent)) {
        // It was there before the bracket, so it counts as removed and no longer as modified. An
        // entity added in this bracket only leaves m_added and ends in no list.
        m_modified.Remove(&ent);
        m_removed.Add(&ent);
    }
    TellSync([&](ISyncMessage& listener) { listener.OnRemovedEnt(&ent, successor); });
}

// The last notice decides the side, while the counts add up: selecting, deselecting and selecting
// one entity leaves it only in m_selected, with counts 2 and 1. Synchronous listeners are not
// told.
void CQuorSourceEvent::NotifySelectedEnt(CEnt& ent, bool selected)
{
    krt::CEventBracket bracket(*this);
    if (selected) {
        m_deselected.Remove(&ent);
        m_selected.Add(&ent);
        ++m_selectedCount;
    } else {
        m_selected.Remove(&ent);
        m_deselected.Add(&ent);
        ++m_deselectedCount;
    }
}

void CQuorSourceEvent::NotifySelectedEnts(const CEntCollection& ents, bool selected)
{
    krt::CEventBracket bracket(*this);
    // Nothing told the other way in this bracket, as when a whole selection is taken at once: the entities join
    // their side in one go.
    if ((selected ? m_deselected : m_selected).IsEmpty()) {
        (selected ? m_selected : m_deselected).AddAll(ents);
        (selected ? m_selectedCount : m_deselectedCount) += ents.GetNoEnts();
        return;
    }
    // The other side holds entities that may be among these, so each one is moved across singly.
    CEntCollection::Walk walk(ents);
    while (CEnt* ent = walk.GetNext())
        NotifySelectedEnt(*ent, selected);
}

void CQuorSourceEvent::NotifySelectedEnts(CEntCollection&& ents, bool selected)
{
    // Taking the collection over needs both sides empty: assignment would drop what this side
    // holds, and the other side may hold the same entities.
    CEntCollection& side = selected ? m_selected : m_deselected;
    if (!side.IsEmpty() || !(selected ? m_deselected : m_selected).IsEmpty()) {
        NotifySelectedEnts(static_cast<const CEntCollection&>(ents), selected);
        return;
    }
    krt::CEventBracket bracket(*this);
    (selected ? m_selectedCount : m_deselectedCount) += ents.GetNoEnts();
    // The count is taken above, before the move, because the entities are no longer in ents
    // afterwards.
    side = std::move(ents);
}

void CQuorSourceEvent::NotifyVarChanged(std::uint32_t id)
{
    krt::CEventBracket bracket(*this);
    m_vars.insert(id);
}

void CQuorSourceEvent::NotifyChangedDrawing(CDrawing* drawing)
{
    if (!drawing)
        return;
    krt::CEventBracket bracket(*this);
    // Each drawing is listed once, however often it is announced. The reference kept beside it
    // holds the plain pointer valid until the bracket's record is cleared.
    if (std::find(m_drawings.begin(), m_drawings.end(), drawing) == m_drawings.end()) {
        m_drawings.push_back(drawing);
        m_keepDrawings.emplace_back(drawing);
    }
}

void CQuorSourceEvent::NotifyChangedDrawingOrder()
{
    krt::CEventBracket bracket(*this);
    m_orderChanged = true;
}

void CQuorSourceEvent::NotifyEverythingChanged()
{
    krt::CEventBracket bracket(*this);
    m_everythingChanged = true;
}

void CQuorSourceEvent::NotifyRegenerateAll()
{
    krt::CEventBracket bracket(*this);
    m_regenerateAll = true;
}

// Selection is judged by notices, so selecting and deselecting an entity is not empty, whereas
// adding and removing one can be.
bool CQuorSourceEvent::IsEmpty() const noexcept
{
    return m_added.IsEmpty() && m_modified.IsEmpty() && m_removed.IsEmpty() && m_selectedCount == 0 &&
           m_deselectedCount == 0 && m_vars.empty() && m_drawings.empty() && !m_orderChanged && !m_everythingChanged &&
           !m_regenerateAll;
}

// A new entry starts at 0 and the old depth is compared: the first call returns true and leaves 1,
// a nested one returns false and leaves 2.
bool CQuorSourceEvent::EnterModify(CEnt& ent)
{
    return (*m_modifying.try_emplace(&ent, 0).first)++ == 0;
}

// Mirrors EnterModify: from depth 2 the first call returns false, the second erases the entry and
// returns true. An entity that was never entered also gives false.
bool CQuorSourceEvent::LeaveModify(CEnt& ent)
{
    int* depth = m_modifying.find(&ent);
    if (!depth)
        return false;
    if (--*depth > 0)
        return false;
    m_modifying.erase(&ent);
    return true;
}

void CQuorSourceEvent::OnOutermostEnd()
{
    m_added.RemoveAll();
    m_modified.RemoveAll();
    m_removed.RemoveAll();
    m_selected.RemoveAll();
    m_deselected.RemoveAll();
    m_selectedCount = 0;
    m_deselectedCount = 0;
    m_vars.clear();
    m_drawings.clear();
    m_orderChanged = false;
    m_everythingChanged = false;
    m_regenerateAll = false;
    // Last: a removed entity may go with its last reference here.
    std::vector<krt::Ref<CEnt>> keepAlive;
    // Swapped into a local first, so the members are already empty when the references are let go
    // at the end of the function.
    keepAlive.swap(m_keepAlive);
    std::vector<krt::Ref<CDrawing>> keepDrawings;
    keepDrawings.swap(m_keepDrawings);
}

} // namespace qor
