/*
 * Walks entities that the caller may change on the way, through one of two inner iterators: an
 * index into a copy of the selection, or the successor chain of each drawing's table in turn.
 * GetNext sets the current entity and RemoveCurEnt acts on it, so a removal needs a GetNext before
 * it. The removals differ in kind: the first only deselects, the second takes the entity out of
 * its table.
 */
#include "select/iter/CEntModifyableIterator.h"

#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "select/iter/CSelectedEntTable.h"

CEntModifyableIterator::CEntModifyableIterator(CQUOR& quor, bool allTables)
{
    if (allTables)
        m_inner = std::make_unique<CEntTablesIterator>(*quor.GetData());
    else
        m_inner = std::make_unique<CEntSelectedIterator>(quor);
}

CEntModifyableIterator::~CEntModifyableIterator() = default;

// --- the selection

CEntSelectedIterator::CEntSelectedIterator(CQUOR& quor) : m_quor(quor)
{
    m_snapshot.AddAll(quor.GetSelectedEntTable());
}

qor::CEnt* CEntSelectedIterator::GetNext()
{
    // The index stops at the count, so calls after the end keep giving null.
    m_current = m_next < m_snapshot.GetNoEnts() ? m_snapshot.GetEnt(m_next++) : nullptr;
    return m_current;
}

void CEntSelectedIterator::RemoveCurEnt(bool)
{
    if (m_current)
        NtfyDeselectedEnt(m_quor, m_current);
}

std::uint32_t CEntSelectedIterator::GetNoEnts() const
{
    return m_quor.GetSelectedEntTable().GetNoEnts();
}

// --- every table

CEntTablesIterator::CEntTablesIterator(qor::CData& data)
{
    qor::CDrawingManager& drawings = data.GetDrawingManager();
    for (std::uint32_t pos = 0; pos < drawings.GetNoDrawings(); ++pos)
        if (qor::CDrawing* drawing = drawings.GetDrawingAtPos(pos))
            m_tables.push_back(&drawing->GetEntTable());
    if (!m_tables.empty()) {
        m_table = 0;
        m_next = m_tables.front()->GetFirst();
    }
}

qor::CEnt* CEntTablesIterator::GetNext()
{
    m_current = m_next;
    // Empty tables are skipped: with tables of 2, 0 and 1 entities the third call moves the index
    // from 0 past 1 to 2.
    while (!m_current && m_table >= 0 && m_table + 1 < static_cast<int>(m_tables.size()))
        m_current = m_tables[++m_table]->GetFirst();
    // The successor is read now, so that the caller may remove the entity it is handed.
    m_next = m_current ? qor::CEntTable::GetNext(m_current) : nullptr;
    return m_current;
}

void CEntTablesIterator::RemoveCurEnt(bool flag)
{
    if (!m_current)
        return;
    // The index still names the current entity's table, because GetNext moves it only to find the
    // entity it returns.
    m_tables[m_table]->Remove(m_current, flag, true);
    m_current = nullptr;
}

std::uint32_t CEntTablesIterator::GetNoEnts() const
{
    std::uint32_t count = 0;
    for (const qor::CEntTable* table : m_tables)
        count += table->GetNoEnts();
    return count;
}
