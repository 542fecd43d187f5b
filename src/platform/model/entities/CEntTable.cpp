/*
 * Threads entities into a doubly linked list and keeps references, use counts and events in step
 * with it. Add takes a reference, links, assigns a missing handle, counts uses and then announces;
 * Remove unlinks, takes the uses back, announces, and drops or hands over the reference. Running
 * walks hang on the table as a stack, so Unlink can move them past an entity that leaves.
 */
#include "platform/model/entities/CEntTable.h"

#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CBlock.h"

namespace qor {

CEntTable::CEntTable(Kind kind, CData* data, CDrawing* drawing, CBlock* block) noexcept
    : m_kind(kind), m_data(data), m_drawing(drawing), m_block(block)
{}

CEntTable::~CEntTable()
{
    RemoveAll(false);
}

CData* CEntTable::GetData() const noexcept
{
    // A block learns its document when it enters the document's block table.
    return m_block && !m_data ? m_block->GetData() : m_data;
}

CQuorSourceEvent* CEntTable::GetAnnouncer() const noexcept
{
    CData* data = GetData();
    return m_kind == Kind::Private || !data ? nullptr : data->GetSourceEvent();
}

bool CEntTable::CountsUses() const noexcept
{
    if (m_kind == Kind::Private)
        return false;
    if (m_drawing)
        return m_drawing->IsInserted();
    return m_block && m_block->IsInserted();
}

// Doesn't ask CountsUses; the caller decides when the uses are to be added or taken back.
void CEntTable::CountAllUses(int delta) const
{
    for (const CEnt* ent = m_first; ent; ent = ent->m_next)
        ent->CountUses(delta);
}

bool CEntTable::Contains(const CEnt* ent) const noexcept
{
    // Both tests are needed, because Unlink clears the inserted bit but leaves m_table pointing
    // here.
    return ent && ent->m_table == this && (ent->m_state & CEnt::stateInserted) != 0;
}

CEnt* CEntTable::GetNext(const CEnt* ent) noexcept
{
    return ent->m_next;
}

CEnt* CEntTable::GetPrev(const CEnt* ent) noexcept
{
    return ent->m_prev;
}

bool CEntTable::AddFirst(CEnt* ent, bool announce)
{
    // On an empty table m_first is null, and appending gives the same result.
    return Add(ent, announce, m_first);
}

bool CEntTable::Add(CEnt* ent, bool announce, CEnt* before)
{
    if (!ent || (ent->m_state & CEnt::stateInserted) != 0)
        return false;
    // Checked before anything changes, so a throw leaves the table and the reference count as they
    // were.
    if (m_block)
        m_block->VerifyCanHold(*ent);
    ent->AddReference();
    // A `before` that isn't in this table is ignored and the entity goes to the end.
    Link(ent, Contains(before) ? before : nullptr);
    // A nonzero handle is kept, so an entity put back into a table retains its identity.
    if (CData* data = GetData(); data && ent->GetHandle() == 0)
        data->GetHandleGestor()->Assign(*ent);
    if (CountsUses())
        ent->CountUses(+1);
    if (announce)
        if (CQuorSourceEvent* announcer = GetAnnouncer())
            announcer->NotifyAddedEnt(*ent);
    return true;
}

// Sets the entity's own links first, then its neighbours'. Putting X before B in A, B gives X the
// links A and B, then A's next and B's previous become X. A missing neighbour means m_first or
// m_last is updated instead.
void CEntTable::Link(CEnt* ent, CEnt* before) noexcept
{
    ent->m_table = this;
    ent->m_prev = before ? before->m_prev : m_last;
    ent->m_next = before;
    (ent->m_prev ? ent->m_prev->m_next : m_first) = ent;
    (before ? before->m_prev : m_last) = ent;
    ++m_count;
    ent->m_state |= CEnt::stateInserted;
}

void CEntTable::Unlink(CEnt* ent) noexcept
{
    // Walks that would go on to this entity go on to its successor instead.
    for (Walk* walk = m_walks; walk; walk = walk->m_outer)
        if (walk->m_next == ent)
            walk->m_next = ent->m_next;
    (ent->m_prev ? ent->m_prev->m_next : m_first) = ent->m_next;
    (ent->m_next ? ent->m_next->m_prev : m_last) = ent->m_prev;
    ent->m_prev = nullptr;
    ent->m_next = nullptr;
    --m_count;
    ent->m_state &= static_cast<std::uint8_t>(~CEnt::stateInserted);
}

bool CEntTable::Remove(CEnt* ent, bool announce, bool keepAlive)
{
    if (!Contains(ent))
        return false;
    // Read before Unlink clears it; the event receives it as the entity's former place.
    CEnt* const successor = ent->m_next;
    Unlink(ent);
    if (CountsUses())
        ent->CountUses(-1);
    // The table's reference: handed to the event when it announces and keeps the entity alive.
    krt::Ref<CEnt> reference = krt::Ref<CEnt>::Adopt(ent);
    CQuorSourceEvent* announcer = announce ? GetAnnouncer() : nullptr;
    if (announcer)
        announcer->NotifyRemovedEnt(*ent, keepAlive ? std::move(reference) : krt::Ref<CEnt>(), successor);
    // A reference that was not handed over is released on return, which may destroy the entity, so
    // ent must not be used after this.
    return true;
}

void CEntTable::RemoveAll(bool announce)
{
    CQuorSourceEvent* announcer = announce ? GetAnnouncer() : nullptr;
    if (announcer)
        announcer->BeginEvent();
    // Each removal takes the current last entity, so the loop needs no saved link, and the
    // successor passed on is null.
    while (m_last)
        Remove(m_last, announce, true);
    if (announcer)
        announcer->EndEvent();
}

// Registers the walk on the table, through a mutable member since the table is const; without this
// Unlink could not find it.
CEntTable::Walk::Walk(const CEntTable& table) noexcept : m_table(table), m_next(table.m_first), m_outer(table.m_walks)
{
    table.m_walks = this;
}

CEntTable::Walk::~Walk()
{
    // Walks end in the reverse order of their start (they are scopes).
    m_table.m_walks = m_outer;
}

CEnt* CEntTable::Walk::GetNext() noexcept
{
    CEnt* ent = m_next;
    // Advances before returning, so the caller may remove the returned entity. Once the last one
    // has been handed out the walk stays at its end, even if entities are appended later.
    if (ent)
        m_next = ent->m_next;
    return ent;
}

} // namespace qor
