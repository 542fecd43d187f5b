#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CTableImp.h"

#include <exception>
#include <vector>

namespace qor {

class CEntAttdef;
class CEntCollection;

// How deep blocks may nest where a walk must recurse (drawing, decomposition) and where a file is read; content
// nested deeper is not shown. Walks that need no recursion (dependency, order, release) take any depth.
constexpr int kMaxBlockNesting = 200;

// Thrown when a block would contain itself, at any depth.
class CCyclicGraphException : public std::exception
{
public:
    const char* what() const noexcept override { return "block would contain itself"; }
};

// A block definition: entities relative to a base point, in their own entity table. Redefinition keeps the
// block's identity, so inserts follow it; their display is refreshed by regenerate-all. Anonymous blocks
// (names starting with '*') are generated: hatch patterns, dimensions, arrowheads.
class CBlock final : public ITableItem
{
public:
    // Private blocks (owned by a hatch or dimension) keep entities that announce nothing.
    static krt::Ref<CBlock> Create(const krt::String& name, const krt::geom::PNT_3D& base = {}, std::uint32_t flags = 0,
                                   CData* data = nullptr, bool isPrivate = false);

    bool IsAnonymous() const noexcept;
    const krt::geom::PNT_3D& GetBasePoint() const noexcept { return m_base; }
    void SetBasePoint(const krt::geom::PNT_3D& base);
    const krt::String& GetDescription() const noexcept { return m_description; }
    void SetDescription(const krt::String& description);

    CEntTable& GetEntTable() noexcept { return m_ents; }
    const CEntTable& GetEntTable() const noexcept { return m_ents; }
    std::uint32_t GetNoEnts() const noexcept { return m_ents.GetNoEnts(); }
    // Adds an entity to the definition; throws CCyclicGraphException when it would make the block contain
    // itself.
    void AddEnt(CEnt* ent);
    // Replaces the whole definition (the entities are taken over in order, each gaining the table's
    // reference), keeping this block's identity; throws CCyclicGraphException before changing anything.
    void Redefine(const CEntCollection& ents, const krt::geom::PNT_3D& base);
    // True when the block uses other at any depth (this == other counts).
    bool DependsOn(const CBlock& other) const;
    // Throws CCyclicGraphException when the entity refers to a block that uses this one at any depth, so that
    // holding it would make this block contain itself. Every way into the block's table asks it.
    void VerifyCanHold(const CEnt& ent) const;

    // The attribute definitions of the block, in table order.
    class CAttdefIterator
    {
    public:
        explicit CAttdefIterator(const CBlock& block) : m_walk(block.m_ents) {}
        CEntAttdef* GetNext();

    private:
        CEntTable::Walk m_walk;
    };
    std::uint32_t GetNoAttdefs() const;

protected:
    krt::Ref<ITableItem> NewCopy() const override;
    void AssignValues(const ITableItem& other) override;
    bool EqualValues(const ITableItem& other) const override;
    bool ChangeRegeneratesAll() const override { return true; }
    // A block in its table makes its entities count as users; a removed one (held by undo) does not.
    void OnTableMembership(int delta) override;

private:
    CBlock(const krt::String& name, const krt::geom::PNT_3D& base, std::uint32_t flags, CData* data, bool isPrivate);
    // A detached copy for mementos: values and the entities in order, not in its own table.
    CBlock(const CBlock& other);
    ~CBlock() override;
    void ReplaceEnts(const std::vector<CEnt*>& ents);

    // Releasing a block releases the blocks its inserts use, and so on down a chain: those releases are queued
    // and drained by the outermost one, so a chain of any depth is freed without deep recursion. Declared first
    // so that it drains after the entities are gone.
    class CReleaseQueue
    {
    public:
        CReleaseQueue() = default;
        CReleaseQueue(const CReleaseQueue&) = delete;
        CReleaseQueue& operator=(const CReleaseQueue&) = delete;
        ~CReleaseQueue();
        static void Defer(const CEntTable& ents, const std::vector<krt::Ref<CEnt>>& saved);
    };

    CReleaseQueue m_release;
    krt::geom::PNT_3D m_base;
    krt::String m_description;
    CEntTable m_ents;
    std::vector<krt::Ref<CEnt>> m_savedEnts; // only in the copies that mementos keep
};

class CBlockTable final : public TTable<CBlock>
{
public:
    explicit CBlockTable(CData* data) : TTable(data, true) {}
    // Refuses a block that is in use by inserts in the model.
    bool Remove(ITableItem* item) override;
};

// The blocks of a table as a graph of "uses": VisitUndep calls the visitor once per block, each after the
// blocks it uses (copying blocks between documents relies on it). Throws CCyclicGraphException on a cycle.
class CBlockGraph
{
public:
    class IVisitor
    {
    public:
        virtual ~IVisitor() = default;
        virtual void Visit(CBlock& block) = 0;
    };

    explicit CBlockGraph(const CBlockTable& table) : m_table(table) {}
    void VisitUndep(IVisitor& visitor) const;

private:
    const CBlockTable& m_table;
};

// The operation VisitUndep runs on each block, under the name its callers give it.
using IBlockOperation = CBlockGraph::IVisitor;

} // namespace qor
