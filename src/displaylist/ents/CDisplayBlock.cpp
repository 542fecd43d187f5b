/*
 * Builds, caches and compares the display lists that inserts of one block appearance share. An
 * insert is first reduced to a key; the key either finds a list in the manager's cache or leads to
 * a build, in which the manager's output is redirected into a fresh list while the block's
 * entities are visited. The build borrows the manager's target, the projector's matrix stack and
 * the local origin, and hands all three back before it returns. Finished blocks answer questions
 * about their list, some of them worked out on first request and then kept.
 */
#include "displaylist/ents/CDisplayBlock.h"

#include "displaylist/ents/CDisplayBlockInsert.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/TDrawContext.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/tables/CBlock.h"
#include "platform/render/C3DRndProjector.h"

#include <bit>
#include <functional>

CDisplayBlock::CDisplayBlock(const TKey& key, const krt::geom::Matrix44& matrix, std::unique_ptr<CDisplayList> list,
                             CDisplayListManager& manager, bool cached, bool drawsTexts)
    : m_key(key), m_matrix(matrix), m_list(std::move(list)), m_manager(&manager), m_cached(cached),
      m_drawsTexts(drawsTexts)
{
    for (const CDisplayEnt* ent = m_list->First(); ent; ent = ent->Next())
        ent->AddToRegion(m_region);
}

CDisplayBlock::~CDisplayBlock()
{
    // Only a block that was entered in the cache takes itself out. The cache is reached through
    // the manager, so the manager has to outlive its cached blocks.
    if (m_cached)
        m_manager->GetBlockCache().Remove(this);
}

bool CDisplayBlock::HasShadeableEnts() const
{
    for (const CDisplayEnt* ent = m_list->First(); ent; ent = ent->Next())
        if (IsShadeableDisplayEnt(*ent))
            return true;
    return false;
}

const displaylist::CRecordedShapes* CDisplayBlock::GetCellCopy() const
{
    // The flag is set before the attempt, so a failure is remembered as well: m_copy stays empty
    // and later calls return null without walking the list again.
    if (!m_copied) {
        m_copied = true;
        displaylist::CRecordedShapes cells;
        bool copied = true;
        // The first entity that draws from the model or cannot copy its cells ends the loop, and
        // the partial copy is dropped.
        for (const CDisplayEnt* ent = m_list->First(); ent && copied; ent = ent->Next())
            copied = !ent->DrawsFromModel() && ent->CopyCells(cells);
        if (copied) {
            m_summary = cells.Summarise();
            m_copy = std::move(cells);
        }
    }
    return m_copy ? &*m_copy : nullptr;
}

const displaylist::CRecordedShapes::TSummary* CDisplayBlock::GetCellSummary() const
{
    // Asking for the copy first fills m_summary; without a copy the summary holds nothing usable,
    // hence null.
    return GetCellCopy() ? &m_summary : nullptr;
}

void CDisplayBlock::Draw(displaylist::TDrawContext& ctx, bool highlight, std::uint16_t byBlockColour) const
{
    m_manager->DrawList(ctx, true, highlight, false, *m_list, byBlockColour);
}

std::size_t CDisplayBlock::THash::operator()(const TKey& key) const noexcept
{
    // Fields that compare equal must hash equal, so nothing outside the key's comparison may be
    // mixed in. Colour 7 with lineweight 29 enters as 7 * 31 + 29 = 246.
    std::size_t h = std::hash<const void*>{}(key.block);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (double v : key.linear)
        mix(std::hash<double>{}(v));
    mix(std::hash<double>{}(key.pixelSize));
    mix(std::hash<const void*>{}(key.layer));
    mix(std::hash<const void*>{}(key.linetype));
    mix(static_cast<std::size_t>(key.byBlockColour) * 31 + key.byBlockLineweight);
    mix(key.selected ? 1 : 0);
    mix(std::hash<const void*>{}(key.drawing));
    mix(std::hash<const void*>{}(key.provider));
    return h;
}

bool IsSameDisplayBlock(const CDisplayBlock& a, const CDisplayBlock& b)
{
    if (a.GetBlock() != b.GetBlock() || a.GetList().GetCount() != b.GetList().GetCount())
        return false;
    // Only the 3x3 part is compared, because the build clears the translation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(a.GetMatrix()[r][c] == b.GetMatrix()[r][c]))
                return false;
    const CDisplayEnt* x = a.GetList().First();
    const CDisplayEnt* y = b.GetList().First();
    for (; x && y; x = x->Next(), y = y->Next())
        if (x->GetEnt() != y->GetEnt() || x->GetWord() != y->GetWord() || x->IsComplex() != y->IsComplex())
            return false;
    return !x && !y;
}

bool IsShadeableDisplayEnt(const CDisplayEnt& ent)
{
    if (!ent.GetEnt())
        return false;
    if (displaylist::IsShadeableEnt(*ent.GetEnt()))
        return true;
    if (!ent.IsInsert())
        return false;
    // The cast relies on IsInsert() being true only for CDisplayBlockInsert and classes derived
    // from it. An insert without a list is drawn from the model, so it counts as shadeable;
    // otherwise the question goes down through nested lists.
    const CDisplayBlock* block = static_cast<const CDisplayBlockInsert&>(ent).GetBlock();
    return !block || block->HasShadeableEnts();
}

bool IsComplexInsert(const qor::CEnt& insert)
{
    // For a unit extrusion, z below 1 covers a reversed axis (0, 0, -1) as well as a tilted one.
    if (insert.HasExtrusion() && insert.GetExtrusion().z < 1.0)
        return true;
    const qor::IBlockQuery* query = insert.GetBlockQuery();
    const qor::CBlock* block = query ? query->GetBlock() : nullptr;
    if (!block)
        return false;
    // One level is enough: a nested insert already decides the answer, so its own block need not
    // be opened.
    for (const qor::CEnt* ent = block->GetEntTable().GetFirst(); ent; ent = qor::CEntTable::GetNext(ent)) {
        switch (ent->GetType()) {
        case qor::EntType::Insert:
        case qor::EntType::Hatch:
        case qor::EntType::DimLinear:
        case qor::EntType::DimAligned:
        case qor::EntType::DimAngular3Pt:
        case qor::EntType::FixedInsert:
            return true;
        default:
            break;
        }
    }
    return false;
}

namespace {

// The appearance: the linear part of the placement and what the insert hands down (the visitor holds the
// insert's state already). False for an insert without a block.
bool AppearanceOf(const qor::CEnt& insert, double pixelSize, const CDisplayListVisitor& visitor,
                  CDisplayBlock::TKey& key, krt::geom::Matrix44& linear)
{
    const qor::IBlockQuery* query = insert.GetBlockQuery();
    const qor::CBlock* block = query ? query->GetBlock() : nullptr;
    if (!block)
        return false;
    linear = query->GetPlacement(pixelSize);
    // Row 3 holds the translation. With it cleared, inserts at (10, 0) and (500, 20) with the same
    // scale and rotation get equal keys and share one list.
    linear[3][0] = linear[3][1] = linear[3][2] = 0.0;
    key.block = block;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            key.linear[r * 3 + c] = linear[r][c];
    key.pixelSize = pixelSize;
    key.layer = visitor.GetInheritedLayer();
    key.linetype = visitor.GetByBlockLinetype();
    key.byBlockColour = visitor.GetByBlockColour();
    key.byBlockLineweight = visitor.GetByBlockLineweight();
    key.selected = visitor.IsInSelectedInsert();
    key.drawing = visitor.GetEntDrawing(insert);
    key.provider = visitor.GetColorProvider(insert);
    return true;
}

} // namespace

CDisplayBlock* FindDisplayBlock(CDisplayListManager& manager, const qor::CEnt& insert, double pixelSize,
                                const CDisplayListVisitor& visitor)
{
    CDisplayBlock::TKey key;
    krt::geom::Matrix44 linear;
    // The key's block is set only when AppearanceOf succeeds, so that test has to come first.
    // Anonymous blocks are never entered in the cache, so there is nothing to look up.
    if (!AppearanceOf(insert, pixelSize, visitor, key, linear) || key.block->IsAnonymous())
        return nullptr;
    return manager.GetBlockCache().Find(key);
}

krt::Ref<CDisplayBlock> BuildDisplayBlock(CDisplayListManager& manager, qor::CEnt& insert, double pixelSize,
                                          CDisplayListVisitor& visitor, bool& ok)
{
    // Stays false on the early return below, so the caller sees a missing projector, origin stack
    // or block as a failure.
    ok = false;
    render::C3DRndProjector* projector = manager.GetProjector();
    displaylist::CLocalOriginStack* window = manager.GetLocalOriginStack();
    CDisplayBlock::TKey key;
    krt::geom::Matrix44 linear;
    if (!projector || !window || !AppearanceOf(insert, pixelSize, visitor, key, linear))
        return nullptr;
    qor::CBlock* block = insert.GetBlockQuery()->GetBlock();
    const bool shared = !block->IsAnonymous();
    if (shared)
        if (CDisplayBlock* found = manager.GetBlockCache().Find(key)) {
            ok = true;
            return krt::Ref<CDisplayBlock>(found);
        }

    // Built once: under the linear placement, its cells counted from the projected world origin, so that
    // every insert of this appearance draws it moved to its own place.
    auto list = std::make_unique<CDisplayList>();
    // From here AddEnt fills the new list. No return may be placed before the target is swapped
    // back, or the manager would keep pointing at a list that is gone.
    const CDisplayListManager::TTarget saved = manager.SwapTarget({list.get(), nullptr});
    projector->PushMatrix(linear);
    krt::geom::PNT_3D origin;
    // Projected after the matrix is pushed, so the origin is that of the block under its own
    // placement.
    projector->ProjectPoint3D({0.0, 0.0, 0.0}, origin);
    krt::geom::PNT_2D move{origin.x, origin.y};
    window->Move(move, false);
    ok = true;
    // A block without entities leaves ok true and gives an empty list, which is a valid result.
    for (qor::CEnt* ent = block->GetEntTable().GetFirst(); ent && ok; ent = qor::CEntTable::GetNext(ent)) {
        // Skipped before the count is taken, so an attribute definition cannot make the build
        // fail.
        if (ent->GetType() == qor::EntType::Attdef)
            continue;
        const std::uint32_t before = list->GetCount();
        // An entity that is visited and gives nothing abandons the list: the insert is drawn from the model.
        if (manager.AddEnt(*ent, visitor.GetInheritedLayer(), visitor) && list->GetCount() == before)
            ok = false;
    }
    // The same vector undoes the move exactly, and the steps are undone in reverse order, on
    // failure too.
    window->Move(move, true);
    projector->PopMatrix();
    manager.SwapTarget(saved);
    if (!ok)
        return nullptr;
    // Asked of the block once, under what the insert hands down (the visitor holds it), for every insert of
    // this appearance.
    displaylist::TInheritedAttributes handed;
    handed.layer = visitor.GetInheritedLayer();
    handed.ltype = visitor.GetByBlockLinetype();
    const bool drawsTexts = displaylist::BlockLtypesDrawTexts(*block, handed);
    // The cached flag must agree with the Add below, since the destructor removes the block from
    // the cache by that flag alone.
    krt::Ref<CDisplayBlock> built =
        krt::Ref<CDisplayBlock>::Adopt(new CDisplayBlock(key, linear, std::move(list), manager, shared, drawsTexts));
    if (shared)
        manager.GetBlockCache().Add(built.get());
    return built;
}
