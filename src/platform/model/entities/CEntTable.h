#pragma once

#include "platform/kit/Ref.h"

#include <cstdint>

namespace qor {

class CBlock;
class CData;
class CDrawing;
class CEnt;
class CQuorSourceEvent;

// The entities of one drawing or one block, in insertion order: add, find and remove in constant time
// through links kept in the entities themselves, so a million entities cost no more than their own size.
//
// Add takes a reference of its own (the caller keeps and releases its reference); Remove gives it up, but
// when the table announces, the document's event keeps the entity alive (and selected) until the outermost
// end event is over. Walks (CEntTable::Walk) survive removals of any entity, the current one included.
//
// A drawing's table announces added and removed entities and their changes to the document's source event;
// a block's table raises regenerate-all for its changes; the private table of a generated block (hatch
// pattern, dimension) announces nothing.
class CEntTable
{
public:
    enum class Kind : std::uint8_t
    {
        Drawing,
        Block,
        Private,
    };

    CEntTable(Kind kind, CData* data, CDrawing* drawing, CBlock* block) noexcept;
    CEntTable(const CEntTable&) = delete;
    CEntTable& operator=(const CEntTable&) = delete;
    // Releases every entity.
    ~CEntTable();

    // Appends the entity, which must be outside every table, or links it before `before` when that lies in this
    // table (an undo putting an entity back in its place); announce false adds silently (file reading, building
    // a block). False when the entity is null or already inserted. A block's table throws
    // CCyclicGraphException, adding nothing, for an entity whose block uses that block at any depth.
    bool Add(CEnt* ent, bool announce = true, CEnt* before = nullptr);
    // The same ahead of every other entity, first in the drawing order: what lies beneath the drawing (a
    // background image).
    bool AddFirst(CEnt* ent, bool announce = true);
    // Takes the entity out; announce false removes silently and releases at once. keepAlive true (with
    // announce) hands the table's reference to the end event rather than dropping it. False when the entity
    // is not in this table.
    bool Remove(CEnt* ent, bool announce = true, bool keepAlive = true);
    // Removes every entity (silently when announce is false).
    void RemoveAll(bool announce = true);
    bool Contains(const CEnt* ent) const noexcept;

    std::uint32_t GetNoEnts() const noexcept { return m_count; }
    bool IsEmpty() const noexcept { return m_count == 0; }
    CEnt* GetFirst() const noexcept { return m_first; }
    CEnt* GetLast() const noexcept { return m_last; }
    // The entity after ent in table order (ent must be in this table).
    static CEnt* GetNext(const CEnt* ent) noexcept;
    static CEnt* GetPrev(const CEnt* ent) noexcept;

    Kind GetKind() const noexcept { return m_kind; }
    CData* GetData() const noexcept;
    CDrawing* GetDrawing() const noexcept { return m_drawing; }
    CBlock* GetBlock() const noexcept { return m_block; }
    // The document's source event when this table announces, else null.
    CQuorSourceEvent* GetAnnouncer() const noexcept;
    // True while the table's entities count as users of the items they refer to: its drawing or block is in
    // the model (a removed drawing or block, held by undo, counts nothing); never for a private table.
    bool CountsUses() const noexcept;
    // Adds delta to the uses of every entity's items (its drawing or block entering or leaving the model).
    void CountAllUses(int delta) const;

    // A walk in table order that survives the removal of any entity while it runs.
    class Walk
    {
    public:
        explicit Walk(const CEntTable& table) noexcept;
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk();
        // The next entity, or null at the end.
        CEnt* GetNext() noexcept;

    private:
        friend class CEntTable;
        const CEntTable& m_table;
        CEnt* m_next;
        Walk* m_outer; // the walks of a table form a stack
    };

private:
    friend class CEnt;
    void Unlink(CEnt* ent) noexcept;
    // Before `before`, or at the end of the table without one.
    void Link(CEnt* ent, CEnt* before) noexcept;

    CEnt* m_first = nullptr;
    CEnt* m_last = nullptr;
    std::uint32_t m_count = 0;
    Kind m_kind;
    CData* m_data;
    CDrawing* m_drawing;
    CBlock* m_block;
    mutable Walk* m_walks = nullptr;
};

} // namespace qor
