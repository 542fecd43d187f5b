#include "platform/model/tables/CBlock.h"

#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/IBlockQuery.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qor {

krt::Ref<CBlock> CBlock::Create(const krt::String& name, const krt::geom::PNT_3D& base, std::uint32_t flags,
                                CData* data, bool isPrivate)
{
    return krt::Ref<CBlock>::Adopt(new CBlock(name, base, flags, data, isPrivate));
}

CBlock::CBlock(const krt::String& name, const krt::geom::PNT_3D& base, std::uint32_t flags, CData* data, bool isPrivate)
    : ITableItem(name, flags), m_base(base),
      m_ents(isPrivate ? CEntTable::Kind::Private : CEntTable::Kind::Block, data, nullptr, this)
{}

CBlock::CBlock(const CBlock& other)
    : ITableItem(other), m_base(other.m_base), m_description(other.m_description),
      m_ents(CEntTable::Kind::Private, nullptr, nullptr, this)
{
    CEntTable::Walk walk(other.m_ents);
    while (CEnt* ent = walk.GetNext())
        m_savedEnts.emplace_back(ent);
}

CBlock::~CBlock()
{
    CReleaseQueue::Defer(m_ents, m_savedEnts);
}

bool CBlock::IsAnonymous() const noexcept
{
    return (GetFlags() & itemflag::Anonymous) != 0 || GetName().StartsWith("*");
}

void CBlock::SetBasePoint(const krt::geom::PNT_3D& base)
{
    if (base == m_base)
        return;
    m_base = base;
    AnnounceChange();
}

void CBlock::SetDescription(const krt::String& description)
{
    if (description == m_description)
        return;
    m_description = description;
    AnnounceChange();
}

namespace {

const CBlock* BlockOf(const CEnt& ent)
{
    const IBlockQuery* query = ent.GetBlockQuery();
    return query ? query->GetBlock() : nullptr;
}

thread_local std::vector<krt::Ref<CBlock>> t_pendingRelease;
thread_local bool t_draining = false;

} // namespace

void CBlock::CReleaseQueue::Defer(const CEntTable& ents, const std::vector<krt::Ref<CEnt>>& saved)
{
    const auto keep = [](const CEnt& ent) {
        if (const CBlock* inner = BlockOf(ent))
            t_pendingRelease.emplace_back(const_cast<CBlock*>(inner));
    };
    CEntTable::Walk walk(ents);
    while (const CEnt* ent = walk.GetNext())
        keep(*ent);
    for (const krt::Ref<CEnt>& ent : saved)
        keep(*ent);
}

CBlock::CReleaseQueue::~CReleaseQueue()
{
    if (t_draining)
        return;
    t_draining = true;
    while (!t_pendingRelease.empty()) {
        krt::Ref<CBlock> last = std::move(t_pendingRelease.back());
        t_pendingRelease.pop_back();
        last.reset(); // may queue the blocks this one used
    }
    t_draining = false;
}

bool CBlock::DependsOn(const CBlock& other) const
{
    // Iterative, each block entered once: a chain of any depth or a graph that shares blocks many times over
    // costs one visit per block and no stack.
    if (this == &other)
        return true;
    std::unordered_set<const CBlock*> seen{this};
    std::vector<const CBlock*> pending{this};
    while (!pending.empty()) {
        const CBlock* block = pending.back();
        pending.pop_back();
        CEntTable::Walk walk(block->m_ents);
        while (const CEnt* ent = walk.GetNext()) {
            const CBlock* inner = BlockOf(*ent);
            if (!inner)
                continue;
            if (inner == &other)
                return true;
            if (seen.insert(inner).second)
                pending.push_back(inner);
        }
    }
    return false;
}

void CBlock::VerifyCanHold(const CEnt& ent) const
{
    if (const CBlock* inner = BlockOf(ent))
        if (inner->DependsOn(*this))
            throw CCyclicGraphException();
}

void CBlock::AddEnt(CEnt* ent)
{
    if (ent)
        m_ents.Add(ent); // the table verifies the entity
}

void CBlock::ReplaceEnts(const std::vector<CEnt*>& ents)
{
    m_ents.RemoveAll();
    for (CEnt* ent : ents) {
        // An entity still in another table is moved here as the definition says.
        if (ent->IsInserted() && ent->GetEntTable() != &m_ents)
            ent->GetEntTable()->Remove(ent);
        m_ents.Add(ent);
    }
}

void CBlock::Redefine(const CEntCollection& ents, const krt::geom::PNT_3D& base)
{
    const std::vector<CEnt*> list = ents.Snapshot();
    for (const CEnt* ent : list)
        VerifyCanHold(*ent);
    std::vector<krt::Ref<CEnt>> keep(list.begin(), list.end());
    ReplaceEnts(list);
    m_base = base;
    AnnounceChange();
}

CEntAttdef* CBlock::CAttdefIterator::GetNext()
{
    while (CEnt* ent = m_walk.GetNext())
        if (ent->GetType() == EntType::Attdef)
            return static_cast<CEntAttdef*>(ent);
    return nullptr;
}

std::uint32_t CBlock::GetNoAttdefs() const
{
    std::uint32_t count = 0;
    CAttdefIterator walk(*this);
    while (walk.GetNext())
        ++count;
    return count;
}

krt::Ref<ITableItem> CBlock::NewCopy() const
{
    return krt::Ref<ITableItem>::Adopt(new CBlock(*this));
}

void CBlock::AssignValues(const ITableItem& other)
{
    const auto& saved = static_cast<const CBlock&>(other);
    m_base = saved.m_base;
    m_description = saved.m_description;
    std::vector<CEnt*> ents;
    for (const krt::Ref<CEnt>& ent : saved.m_savedEnts)
        ents.push_back(ent.get());
    ReplaceEnts(ents);
}

bool CBlock::EqualValues(const ITableItem& other) const
{
    const auto& saved = static_cast<const CBlock&>(other);
    if (m_base != saved.m_base || m_description != saved.m_description ||
        m_ents.GetNoEnts() != saved.m_savedEnts.size())
        return false;
    const CEnt* ent = m_ents.GetFirst();
    for (const krt::Ref<CEnt>& savedEnt : saved.m_savedEnts) {
        if (ent != savedEnt.get())
            return false;
        ent = CEntTable::GetNext(ent);
    }
    return true;
}

void CBlock::OnTableMembership(int delta)
{
    m_ents.CountAllUses(delta);
}

bool CBlockTable::Remove(ITableItem* item)
{
    if (item && item->IsUsed())
        return false;
    return TTable<CBlock>::Remove(item);
}

void CBlockGraph::VisitUndep(IVisitor& visitor) const
{
    // Depth-first with an explicit stack of (block, walk of its entities), so that nesting of any depth
    // needs no call stack; a block met again while it is still on the stack closes a cycle.
    enum class Mark : std::uint8_t
    {
        Visiting,
        Done
    };
    struct Frame
    {
        explicit Frame(CBlock& b) : block(&b), walk(b.GetEntTable()) {}
        CBlock* block;
        CEntTable::Walk walk;
    };
    std::unordered_map<const CBlock*, Mark> marks;
    std::deque<Frame> stack; // a deque never moves its walks, which are linked to their tables
    const auto enter = [&](CBlock& block) {
        const auto [at, fresh] = marks.try_emplace(&block, Mark::Visiting);
        if (!fresh) {
            if (at->second == Mark::Visiting)
                throw CCyclicGraphException();
            return;
        }
        stack.emplace_back(block);
    };
    TTable<CBlock>::CIterator blocks(m_table);
    while (CBlock* root = blocks.GetNext()) {
        enter(*root);
        while (!stack.empty()) {
            if (const CEnt* ent = stack.back().walk.GetNext()) {
                if (const CBlock* inner = BlockOf(*ent))
                    enter(const_cast<CBlock&>(*inner));
                continue;
            }
            CBlock& done = *stack.back().block;
            stack.pop_back();
            marks[&done] = Mark::Done;
            visitor.Visit(done);
        }
    }
}

} // namespace qor
