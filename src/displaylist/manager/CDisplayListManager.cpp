#include "displaylist/manager/CDisplayListManager.h"

#include "core/CQUOR.h"
#include "displaylist/ents/CDisplayBlock.h"
#include "displaylist/ents/CDisplayBlockInsert.h"
#include "displaylist/factory/CFlatDisplayEntFactory.h"
#include "displaylist/factory/CWFDisplayEntFactory.h"
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"
#include "displaylist/iter/CDisplayEntIterator.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/KindsApart.h"
#include "displaylist/util/TDrawContext.h"
#include "displaylist/util/ThreadCpuTime.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/kit/Parallel.h"
#include "platform/kit/Prefetch.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/CLightsManager.h"
#include "platform/render/gl/CVertexData.h"
#include "view/CQUORView.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// Variables whose change redraws everything (part of the per-document settings).
constexpr std::uint32_t kVarBackgroundColour = 4;
constexpr std::uint32_t kVarLights = 116;

bool IsFixedInsertEnt(const qor::CEnt& ent)
{
    return ent.IsEntFixed() && ent.GetType() == qor::EntType::FixedInsert;
}

// Lists that stop following the model go at once, not at the next build: the entities they point at may be
// freed before then (a hatch rebuilds its pattern in place and silently, a dimension replaces its block, an
// erased entity leaves with the end of its change), and a walk of the lists in between (a change of shade mode,
// north orientation turned off) would read them. Lists being filled or drawn right now stay until that ends.
void ReleaseOutdatedLists(CDisplayListManager& lists)
{
    if (!lists.IsDrawingList() && !lists.GetTarget().list)
        lists.ReleaseAll();
}

// The list's entities that meet a test, in list order or pass by pass (each pass in list order), as a whole draw
// draws them: each one's pass is read as the walk meets it, while it is in the cache, and the order then sorted by
// those alone.
template <class Meets>
void WalkIntoOrder(const CDisplayList& list, bool byPass, const Meets& meets, std::vector<CDisplayEnt*>& order)
{
    order.reserve(list.GetCount());
    if (!byPass) {
        for (CDisplayEnt* d = list.First(); d; d = d->Next())
            if (meets(d))
                order.push_back(d);
        return;
    }
    std::vector<std::uint16_t> passes;
    passes.reserve(list.GetCount());
    for (CDisplayEnt* d = list.First(); d; d = d->Next())
        if (meets(d)) {
            order.push_back(d);
            passes.push_back(d->GetPass());
        }
    std::vector<std::uint32_t> starts(CDisplayEnt::kInterleavedPasses + 1, 0);
    for (const std::uint16_t pass : passes)
        ++starts[pass + 1u];
    for (std::uint32_t pass = 0; pass < CDisplayEnt::kInterleavedPasses; ++pass)
        starts[pass + 1] += starts[pass];
    std::vector<CDisplayEnt*> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[starts[passes[i]]++] = order[i];
    order = std::move(sorted);
}

// A grouped entity is built with its group.
bool IsBuiltApart(const qor::CEnt& ent)
{
    return ent.GetGroup() == nullptr && displaylist::IsHandledApart(ent);
}

// Whether the entity gets a display entity at all: not one already, on a layer that is not frozen, and in the
// drawing (or taken as it is).
bool IsShownEnt(const qor::CEnt& ent, const qor::CLayer* layer, const CEntDisplayMap* map,
                const CDisplayListVisitor& visitor)
{
    if (map && map->Contains(&ent))
        return false;
    if (ent.GetGroup() == nullptr) {
        const qor::CLayer* tested = ent.GetLayer();
        const qor::CDrawing* drawing = ent.GetDrawing();
        if ((!drawing || drawing->IsVisible()) && tested && tested->IsLayer0() && layer)
            tested = layer;
        if (tested && !tested->IsThawed())
            return false;
    }
    return ent.IsInserted() || visitor.AcceptsNonInserted() || visitor.GetOutermostInsert();
}

// The display entities of those of ents that wanted(range, i, ent) accepts (asked on the range's thread), each built as
// the visitor building the lists would build it at the top level, at their places (null for the others and where
// nothing is drawn).
template <class Wanted>
std::vector<std::unique_ptr<CDisplayEnt>>
BuildApartOf(CDisplayListManager& manager, const render::C3DRndProjector& projector,
             displaylist::CLocalOriginStack* window, double pixelSize, const CDisplayListVisitor& shownBy,
             const std::vector<qor::CEnt*>& ents, const Wanted& wanted, std::size_t grain = displaylist::kApartGrain)
{
    std::vector<std::unique_ptr<CDisplayEnt>> made(ents.size());
    // The block appearances that the inserts made apart hold without having counted them: counted here once the
    // threads are done, and also when one of them fails, before what they made can be released.
    std::vector<std::vector<CDisplayBlock*>> adopted(krt::RangeCount(ents.size(), grain));
    struct TCountAdopted
    {
        std::vector<std::vector<CDisplayBlock*>>& adopted;
        ~TCountAdopted()
        {
            for (const std::vector<CDisplayBlock*>& range : adopted)
                for (const CDisplayBlock* block : range)
                    block->AddReference();
        }
    } countAdopted{adopted};
    krt::ForRanges(ents.size(), grain, krt::UsableThreads(displaylist::kApartThreads),
                   [&](std::size_t range, std::size_t begin, std::size_t end) {
                       // A model matrix pushed for an entity's own system stays on this range's projector.
                       const auto own = krt::MakeRef<render::C3DRndProjector>();
                       own->Set(projector);
                       CWFDisplayEntFactory factory(own.get(), window, pixelSize);
                       factory.SetTarget(nullptr, nullptr);
                       CDisplayListVisitor visitor(&manager, shownBy.GetWndVpt(), own.get(), false, true, &factory,
                                                   false);
                       visitor.SetApart(&adopted[range]);
                       for (std::size_t i = begin; i < end; ++i) {
                           qor::CEnt& ent = *ents[i];
                           if (!wanted(range, i, ent))
                               continue;
                           visitor.SetEntAttributes(ent, ent.GetLayer(), false, 0);
                           visitor.VisitEnt(ent);
                           made[i] = factory.TakeLastCreated();
                       }
                   });
    return made;
}

// The display entities of the kinds built apart, at their places in the table (null for the other kinds, for
// entities that the visitor building the lists does not show and where nothing is drawn); ents gets the table in
// its order, and apart whether each is of a kind built apart. A whole build makes the texts in stroke fonts
// apart as well: they are most of what was left to the calling thread.
std::vector<std::unique_ptr<CDisplayEnt>> BuildApart(CDisplayListManager& manager,
                                                     const render::C3DRndProjector& projector,
                                                     displaylist::CLocalOriginStack* window, double pixelSize,
                                                     const qor::CEntTable& table, const CDisplayListVisitor& shownBy,
                                                     std::vector<qor::CEnt*>& ents, std::vector<bool>& apart)
{
    ents.reserve(table.GetNoEnts());
    apart.reserve(table.GetNoEnts());
    displaylist::StrokeStyles strokeStyles;
    for (qor::CEnt* ent = table.GetFirst(); ent; ent = qor::CEntTable::GetNext(ent)) {
        ents.push_back(ent);
        apart.push_back(IsBuiltApart(*ent) || (!ent->GetGroup() && displaylist::IsStrokeText(*ent, strokeStyles)));
    }
    return BuildApartOf(manager, projector, window, pixelSize, shownBy, ents,
                        [&](std::size_t, std::size_t i, const qor::CEnt& ent) {
                            return apart[i] && IsShownEnt(ent, nullptr, nullptr, shownBy);
                        });
}

// Rounds of inserts tried again on the threads once an appearance they missed is built, and how many must be
// left for one to be worth it.
constexpr int kAppearanceRounds = 3;
constexpr std::size_t kAppearanceRetried = 1024;

// An old display entity that holds nothing shared (a block appearance's count is kept on the calling thread):
// one of the plain kinds or a text.
bool IsFreedApart(const CDisplayEnt& ent)
{
    const qor::CEnt* of = ent.GetEnt();
    return of && !ent.IsInsert() && (displaylist::IsHandledApart(*of) || of->GetType() == qor::EntType::Text);
}

// Display entities freed together on another thread.
constexpr std::size_t kFreedTogether = 16384;
void FreeApart(std::vector<std::unique_ptr<CDisplayEnt>>& retired, std::vector<std::jthread>& freeing)
{
    try {
        freeing.emplace_back([batch = std::move(retired)]() mutable { batch.clear(); });
    } catch (const std::system_error&) {
        retired.clear(); // no thread to be had: freed here
    }
    retired = std::vector<std::unique_ptr<CDisplayEnt>>();
    retired.reserve(kFreedTogether);
}

// Whether an update reaches the build of the entity's new display entity: it is in a drawing and, unless
// grouped, not on a frozen layer.
bool IsRebuiltByUpdate(const qor::CEnt& ent)
{
    return ent.GetDrawing() && (ent.GetGroup() || !ent.GetLayer() || ent.GetLayer()->IsThawed());
}
} // namespace

CDisplayListManager::CDisplayListManager(CQUOR* quor, bool flat, double pixelSize, std::uint16_t shadeMode)
    : m_quor(quor), m_localOrigin(std::make_unique<displaylist::CLocalOriginStack>()),
      m_lights(std::make_unique<render::CLightsManager>()), m_shadeMode(shadeMode),
      m_projector(krt::MakeRef<render::C3DRndProjector>()), m_viewport(krt::geom::RECT_2D(0, 0, 1, 1), 1, 1),
      m_factoryPixelSize(pixelSize), m_vertexData(std::make_unique<render::CVertexData>())
{
    m_wireFactory = std::make_unique<CWFDisplayEntFactory>(m_projector.get(), m_localOrigin.get(), pixelSize);
    m_flatFactory =
        std::make_unique<CFlatDisplayEntFactory>(m_projector.get(), m_localOrigin.get(), pixelSize, m_lights.get());
    SelectFactory(flat);
    SwapTarget({nullptr, &m_entityMap});
    if (m_quor && m_quor->GetQuorSourceEvent())
        m_quor->GetQuorSourceEvent()->Register(this);
}

CDisplayListManager::~CDisplayListManager()
{
    ReleaseAll();
    if (m_quor && m_quor->GetQuorSourceEvent())
        m_quor->GetQuorSourceEvent()->Unregister(this);
}

void CDisplayListManager::Invalidate() noexcept
{
    m_valid = false;
    m_staleness = Staleness::Model;
}

void CDisplayListManager::SelectFactory(bool flat)
{
    m_factory = flat ? static_cast<IDisplayEntFactory*>(m_flatFactory.get()) : m_wireFactory.get();
    m_factory->SetTarget(m_target.list, m_target.map);
}

CDisplayListManager::TTarget CDisplayListManager::SwapTarget(TTarget target)
{
    const TTarget old = m_target;
    m_target = target;
    if (m_factory)
        m_factory->SetTarget(target.list, target.map);
    return old;
}

// --- validity

void CDisplayListManager::SetProjSys(const krt::geom::CProjSys& proj)
{
    m_projector->SetProjSys(proj);
    if (!m_locked && m_valid) {
        m_valid = false;
        m_staleness = Staleness::Projection;
    }
}

bool CDisplayListManager::IsProjSysChanged(const krt::geom::CProjSys& proj) const
{
    const krt::geom::CProjSys& mine = m_projector->GetProjSys();
    return !(static_cast<const krt::geom::CLeftRefSys&>(proj) == static_cast<const krt::geom::CLeftRefSys&>(mine)) ||
           proj.IsPerspective() != mine.IsPerspective() || proj.GetTargetDistance() != mine.GetTargetDistance() ||
           proj.GetFrontPlane() != mine.GetFrontPlane() || proj.GetBackPlane() != mine.GetBackPlane();
}

bool CDisplayListManager::SetLocalOrigin(const krt::geom::PNT_2D& origin)
{
    m_localOriginPoint = origin;
    return false;
}

void CDisplayListManager::InitLocalOriginWindow(const CDisplayListVisitor& visitor)
{
    if (m_localOrigin->IsValid())
        return;
    const krt::geom::CWndVpt* viewport = visitor.GetWndVpt() ? visitor.GetWndVpt() : &m_viewport;
    if (viewport->GetWindowRect().validRegion())
        m_localOrigin->SetLocalOriginWindow(viewport->GetWindowRect());
}

void CDisplayListManager::EnsureBuilt(CDisplayListVisitor& visitor)
{
    if (m_valid)
        return;
    // Only a rebuild that the projection asked for may be skipped; one the model asked for never is.
    const bool projectionOnly = m_staleness == Staleness::Projection;
    if (m_locked && m_built && projectionOnly) {
        m_buildEnabled = false;
        m_valid = true;
        return;
    }
    if (!m_buildEnabled) {
        m_buildEnabled = true;
        if (projectionOnly) {
            m_valid = m_built = true;
            m_neverBuilt = false;
            return;
        }
    }
    // Entities added or changed later are built at the viewport kept here: it must be the one of this build, or
    // they come out tessellated for another zoom than their neighbours.
    if (const krt::geom::CWndVpt* used = visitor.GetWndVpt(); used && used != &m_viewport)
        m_viewport = *used;
    ReleaseAll();
    InitLocalOriginWindow(visitor);
    if (m_quor) {
        const qor::CDrawingManager& drawings = m_quor->GetData()->GetDrawingManager();
        for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i)
            BuildDrawing(drawings.GetDrawingAtPos(i), visitor);
    }
    m_valid = m_built = true;
    m_neverBuilt = false;
    m_staleness = Staleness::None;
}

void CDisplayListManager::BuildDrawing(qor::CDrawing* drawing, CDisplayListVisitor& visitor)
{
    if (!drawing || drawing->GetEntTable().IsEmpty())
        return;
    CDisplayList* list = GetOrCreateList(drawing);
    if (!list)
        return;
    const TTarget saved = SwapTarget({list, &m_entityMap});
    // The wireframe lists of a large drawing, built at the top level as a whole build is.
    std::vector<qor::CEnt*> ents;
    std::vector<bool> apart;
    std::vector<std::unique_ptr<CDisplayEnt>> made;
    if (drawing->GetEntTable().GetNoEnts() >= displaylist::kHandledApart && m_factory == m_wireFactory.get() &&
        !visitor.GetDrawMgr() && visitor.IsBuildMode() && visitor.GetTarget() == m_factory &&
        !visitor.GetOutermostInsert() && m_byBlockColour == 0)
        made = BuildApart(*this, *m_projector, m_localOrigin.get(), m_factoryPixelSize, drawing->GetEntTable(), visitor,
                          ents, apart);
    if (made.empty()) {
        for (qor::CEnt* ent = drawing->GetEntTable().GetFirst(); ent; ent = qor::CEntTable::GetNext(ent))
            AddEnt(*ent, nullptr, visitor);
        SwapTarget(saved);
        m_index.Invalidate();
        return;
    }
    // The only list: the spatial index packs what was made apart on another thread while the rest is made here,
    // and the rest into a second tree after it, as entities inserted since. Its answers are put back into display
    // order, so they are those of one packing of the whole list.
    const bool indexed = m_lists.size() == 1;
    std::vector<CDisplayEnt*> madeApart;
    if (indexed) {
        madeApart.reserve(made.size());
        for (const std::unique_ptr<CDisplayEnt>& ent : made)
            if (ent)
                madeApart.push_back(ent.get());
    }
    CDisplayEntIndex::CPacked packed;
    std::exception_ptr packFailure;
    std::jthread packing;
    if (indexed)
        packing = std::jthread([&] {
            try {
                CDisplayEntIndex::Pack(madeApart, 0, packed);
            } catch (...) {
                packFailure = std::current_exception();
            }
        });
    // In table order, as one thread would: what was made apart is linked (or dropped where the entity is not
    // shown), the rest is made here.
    std::vector<CDisplayEnt*> dropped, here;
    m_entityMap.Reserve(m_entityMap.Size() + ents.size());
    // The map's slots of entities made one after the other lie apart: each is asked for a few entities ahead.
    constexpr std::size_t kPrefetchAhead = 8;
    for (std::size_t i = 0; i < ents.size(); ++i) {
        if (i + kPrefetchAhead < ents.size())
            m_entityMap.Prefetch(ents[i + kPrefetchAhead]);
        qor::CEnt& ent = *ents[i];
        if (!apart[i]) {
            if (AddEnt(ent, nullptr, visitor) && indexed)
                if (CDisplayEnt* created = m_entityMap.Find(&ent); created && created->GetOwnerList() == list)
                    here.push_back(created);
        } else if (made[i] && !m_entityMap.Contains(&ent)) {
            // Made only where the visitor shows the entity, as its thread found: what is left to ask is whether it
            // has a display entity already, without reaching into the entity again.
            CDisplayEnt* created = made[i].release();
            list->Append(created);
            m_entityMap.Set(&ent, created);
        } else if (made[i]) {
            dropped.push_back(made[i].get());
        }
    }
    SwapTarget(saved);
    m_index.Invalidate();
    if (!indexed)
        return;
    packing.join();
    if (packFailure)
        return; // packed again at the first query
    m_index.Install(std::move(packed), here, 0);
    for (CDisplayEnt* ent : dropped)
        m_index.Remove(ent);
}

bool CDisplayListManager::AddEnt(qor::CEnt& ent, qor::CLayer* layer, CDisplayListVisitor& visitor)
{
    if (!IsShownEnt(ent, layer, m_target.map, visitor))
        return false;
    const bool group = ent.GetGroup() != nullptr;
    const std::uint32_t word = visitor.GetWord();
    const std::uint16_t byBlock = m_byBlockColour;
    if (group)
        m_byBlockColour = static_cast<std::uint16_t>(
            displaylist::GetEntOverrideColor(visitor.GetEntDrawing(ent), visitor.GetColorProvider(ent), &ent));
    // A group's entity takes the group's override colour (0 without one: its own resolves).
    visitor.SetEntAttributes(
        ent, layer ? (ent.GetLayer() && ent.GetLayer()->IsLayer0() ? layer : ent.GetLayer()) : ent.GetLayer(), false,
        static_cast<std::int16_t>(m_byBlockColour));
    visitor.VisitEnt(ent);
    if (CDisplayEnt* created = m_factory->GetLastCreated(); created && created->GetEnt() == &ent)
        Track(created);
    visitor.SetWord(word);
    m_byBlockColour = byBlock;
    return true;
}

void CDisplayListManager::AddEnts(const qor::CEntCollection& ents, CDisplayListVisitor& visitor)
{
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext()) {
        if (!ent->GetDrawing())
            continue; // an entity of a block definition has no list of its own
        CDisplayList* list = GetEntList(*ent);
        // An entity may be shown already: the lists were built after it joined its drawing, within the change
        // that announces it (a pick or a paint in the bracket). Its display entity keeps its place and its one
        // entry in the index; a second entry would outlive the display entity the next edit frees.
        const CDisplayEnt* shown = m_entityMap.Find(ent);
        const TTarget saved = SwapTarget({list, m_target.map});
        AddEnt(*ent, nullptr, visitor);
        SwapTarget(saved);
        CDisplayEnt* created = m_entityMap.Find(ent);
        if (!created || created == shown)
            continue;
        if (list && created->GetOwnerList() == list)
            KeepTableOrder(*ent, *created, *list);
        if (m_index.IsValid())
            m_index.Insert(created, GetListPosition(list));
    }
}

void CDisplayListManager::KeepTableOrder(const qor::CEnt& ent, CDisplayEnt& created, CDisplayList& list)
{
    // An entity put back in the middle of its table (an undo) is drawn in its place, not on top: after the
    // nearest shown entity before it or before the nearest one after it. Both sides are walked a step at a
    // time, so that the walk costs the shorter run of entities not shown (a frozen layer, a hidden kind), and
    // entities put back together find one another at once, in whichever order they come. Reaching an end of
    // the table settles it too: nothing shown after means last, nothing shown before means first.
    const auto shownOf = [this, &list, &created](const qor::CEnt* other) -> CDisplayEnt* {
        CDisplayEnt* shown = m_entityMap.Find(other);
        return shown && shown != &created && shown->GetOwnerList() == &list ? shown : nullptr;
    };
    const qor::CEnt* next = qor::CEntTable::GetNext(&ent);
    const qor::CEnt* prev = qor::CEntTable::GetPrev(&ent);
    for (;;) {
        if (!next)
            return; // appended: already last
        if (CDisplayEnt* shown = shownOf(next)) {
            list.MoveBefore(&created, shown);
            return;
        }
        if (!prev) {
            if (list.First() != &created)
                list.MoveBefore(&created, list.First());
            return;
        }
        if (CDisplayEnt* shown = shownOf(prev)) {
            if (CDisplayEnt* after = shown->Next(); after && after != &created)
                list.MoveBefore(&created, after);
            return;
        }
        next = qor::CEntTable::GetNext(next);
        prev = qor::CEntTable::GetPrev(prev);
    }
}

bool CDisplayListManager::RemoveEnt(qor::CEnt* ent)
{
    CDisplayEnt* displayEnt = m_entityMap.Find(ent);
    if (!displayEnt || !displayEnt->GetOwnerList())
        return false;
    m_entityMap.Erase(ent);
    DestroyDisplayEnt(displayEnt);
    return true;
}

void CDisplayListManager::DestroyDisplayEnt(CDisplayEnt* ent)
{
    ++m_generation;
    m_index.Remove(ent);
    Untrack(ent);
    if (CDisplayList* list = ent->GetOwnerList())
        list->Unlink(ent);
    delete ent;
}

std::unique_ptr<CDisplayEnt> CDisplayListManager::BuildOne(qor::CEnt& ent, CDisplayListVisitor& visitor)
{
    const TTarget saved = SwapTarget({nullptr, nullptr});
    const std::uint32_t word = visitor.GetWord();
    visitor.SetEntAttributes(ent, ent.GetLayer(), false, 0);
    visitor.VisitEnt(ent);
    visitor.SetWord(word);
    std::unique_ptr<CDisplayEnt> created = m_factory->TakeLastCreated();
    SwapTarget(saved);
    return created;
}

void CDisplayListManager::ReplaceDisplayEnt(CDisplayEnt* old, std::unique_ptr<CDisplayEnt> created, CDisplayList* list,
                                            std::vector<std::unique_ptr<CDisplayEnt>>* retired)
{
    qor::CEnt* ent = old ? old->GetEnt() : created->GetEnt();
    CDisplayList* target = created ? GetEntList(*ent) : nullptr;
    if (!target) {
        m_entityMap.Erase(ent);
        if (old)
            DestroyDisplayEnt(old);
        return;
    }
    CDisplayEnt* raw = created.release();
    if (old && old->GetOwnerList() == target && target == list) {
        // The new display entity takes the old one's place and rank: the display order does not change.
        m_index.Remove(old);
        Untrack(old);
        target->Replace(old, raw);
        ++m_generation;
        if (retired && IsFreedApart(*old))
            retired->emplace_back(old);
        else
            delete old;
        old = nullptr;
    } else {
        // An entity that showed nothing until now (or moved to another list) goes where its table puts it.
        target->Append(raw);
        KeepTableOrder(*ent, *raw, *target);
    }
    m_entityMap.Set(ent, raw);
    Track(raw);
    if (m_index.IsValid())
        m_index.Insert(raw, GetListPosition(target));
    if (old)
        DestroyDisplayEnt(old);
}

void CDisplayListManager::UpdateEnt(qor::CEnt& ent, CDisplayListVisitor& visitor, std::unique_ptr<CDisplayEnt>* built,
                                    std::vector<std::unique_ptr<CDisplayEnt>>* retired)
{
    if (!ent.GetDrawing())
        return;
    if (!IsRebuiltByUpdate(ent)) {
        RemoveEnt(&ent);
        return;
    }
    CDisplayEnt* old = m_entityMap.Find(&ent);
    if (old && !old->GetOwnerList()) {
        m_entityMap.Erase(&ent);
        return;
    }
    std::unique_ptr<CDisplayEnt> created = built ? std::move(*built) : BuildOne(ent, visitor);
    // An entity that draws nothing, before as after (a point in a mode that shows none), has nothing to replace.
    if (!old && !created)
        return;
    if (created && IsFixedInsertEnt(ent)) {
        CCalcEntBdryVisitor3D::CEntBdryComputer computer(m_projector->GetProjSys(), &m_viewport);
        created->RecalcRegion(computer);
    }
    ReplaceDisplayEnt(old, std::move(created), old ? old->GetOwnerList() : GetEntList(ent), retired);
}

void CDisplayListManager::UpdateEnts(const qor::CEntCollection& ents, CDisplayListVisitor& visitor)
{
    const TTarget saved = SwapTarget({nullptr, m_target.map});
    m_index.Reserve(ents.GetNoEnts());
    // A large change builds the display entities of the kinds built apart and of its texts in stroke fonts on
    // several threads first, as a whole build of a large drawing does, and those of its inserts whose appearance
    // the block cache holds; they are then put in place one by one, in the collection's order, and what was not
    // made apart is made then.
    std::vector<qor::CEnt*> order;
    std::vector<std::unique_ptr<CDisplayEnt>> made;
    if (ents.GetNoEnts() >= 2 * displaylist::kApartGrain && m_factory == m_wireFactory.get() && !visitor.GetDrawMgr() &&
        visitor.IsBuildMode() && visitor.GetTarget() == m_factory && !visitor.GetOutermostInsert() &&
        m_byBlockColour == 0) {
        order.reserve(ents.GetNoEnts());
        qor::CEntCollection::Walk walk(ents);
        while (qor::CEnt* ent = walk.GetNext())
            order.push_back(ent);
        // Each entity's kind is asked on its range's thread, where it is built: the styles' answers are kept for
        // the range's next texts, and whether an insert without attributes was tried, one byte each.
        std::vector<displaylist::StrokeStyles> strokeStyles(krt::RangeCount(order.size(), displaylist::kApartGrain));
        std::vector<std::uint8_t> insertTried(order.size(), 0);
        made = BuildApartOf(*this, *m_projector, m_localOrigin.get(), m_factoryPixelSize, visitor, order,
                            [&](std::size_t range, std::size_t i, const qor::CEnt& ent) {
                                if (!IsRebuiltByUpdate(ent))
                                    return false;
                                if (IsBuiltApart(ent))
                                    return true;
                                if (ent.GetGroup())
                                    return false;
                                if (ent.GetType() == qor::EntType::Insert) {
                                    insertTried[i] = static_cast<const qor::CEntBlockInsert&>(ent).GetNoAttribs() == 0;
                                    return true;
                                }
                                return displaylist::IsStrokeText(ent, strokeStyles[range]);
                            });
        // Inserts whose appearance was not built (a selection shows them otherwise, or a new colour): the first of
        // them is made here, which builds its appearance, and the others are tried on the threads again, a few
        // rounds at most, so that one appearance new to the change does not leave all its inserts to this thread.
        std::vector<std::size_t> missed;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (insertTried[i] && !made[i])
                missed.push_back(i);
        for (int round = 0; round < kAppearanceRounds && missed.size() >= kAppearanceRetried; ++round) {
            made[missed.front()] = BuildOne(*order[missed.front()], visitor);
            std::vector<qor::CEnt*> again;
            again.reserve(missed.size() - 1);
            for (std::size_t k = 1; k < missed.size(); ++k)
                again.push_back(order[missed[k]]);
            std::vector<std::unique_ptr<CDisplayEnt>> more = BuildApartOf(
                *this, *m_projector, m_localOrigin.get(), m_factoryPixelSize, visitor, again,
                [](std::size_t, std::size_t, const qor::CEnt&) { return true; },
                std::max(again.size() / displaylist::kApartThreads + 1, kAppearanceRetried / 2));
            std::vector<std::size_t> still;
            for (std::size_t k = 0; k < again.size(); ++k) {
                if (more[k])
                    made[missed[k + 1]] = std::move(more[k]);
                else
                    still.push_back(missed[k + 1]);
            }
            missed = std::move(still);
        }
    }
    if (made.empty()) {
        qor::CEntCollection::Walk walk(ents);
        while (qor::CEnt* ent = walk.GetNext())
            UpdateEnt(*ent, visitor, nullptr);
    } else {
        // Each entity, its slot in the map and its display entity lie apart from the last one's: they are asked
        // for a few entities ahead, the display entity once its slot has come. The old display entities of the
        // plain kinds are freed on other threads, a batch each, while the rest goes on here.
        constexpr std::size_t kSlotAhead = 16, kShownAhead = 8;
        std::vector<std::jthread> freeing;
        std::vector<std::unique_ptr<CDisplayEnt>> retired;
        retired.reserve(kFreedTogether);
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + kSlotAhead < order.size()) {
                krt::Prefetch(order[i + kSlotAhead]);
                m_entityMap.Prefetch(order[i + kSlotAhead]);
            }
            if (i + kShownAhead < order.size())
                if (const CDisplayEnt* shown = m_entityMap.Find(order[i + kShownAhead]))
                    krt::Prefetch(shown);
            UpdateEnt(*order[i], visitor, made[i] ? &made[i] : nullptr, &retired);
            if (retired.size() == kFreedTogether)
                FreeApart(retired, freeing);
        }
    }
    SwapTarget(saved);
}

void CDisplayListManager::ApplyChanges(const qor::CEntCollection& added, const qor::CEntCollection& removed,
                                       const qor::CEntCollection& modified, CDisplayListVisitor& visitor)
{
    UpdateEnts(modified, visitor);
    qor::CEntCollection::Walk walk(removed);
    while (qor::CEnt* ent = walk.GetNext())
        RemoveEnt(ent);
    if (!added.IsEmpty())
        AddEnts(added, visitor);
}

bool CDisplayListManager::IsTooLarge(std::uint32_t changed) const
{
    const std::uint32_t total = GetNoDisplayEnts();
    return total >= kIncrementalLimit && static_cast<std::uint32_t>(changed * 100u) >= total;
}

bool CDisplayListManager::RebuildDisplayEnts(const std::vector<CDisplayEnt*>& ents, bool flat, CDisplayList* list)
{
    if (IsTooLarge(static_cast<std::uint32_t>(ents.size())))
        return false;
    SelectFactory(flat);
    if (ents.empty())
        return true;
    CDisplayListVisitor visitor(this, &m_viewport, m_projector.get(), flat, true, m_factory, false);
    for (CDisplayEnt* old : ents) {
        CDisplayList* owner = list ? list : old->GetOwnerList();
        if (!owner)
            continue;
        std::unique_ptr<CDisplayEnt> created = BuildOne(*old->GetEnt(), visitor);
        ReplaceDisplayEnt(old, std::move(created), owner);
    }
    return true;
}

void CDisplayListManager::ChangeShadeMode(bool useOpenGL, std::uint32_t mode)
{
    m_shadeMode = mode;
    if (useOpenGL) {
        Invalidate();
        return;
    }
    for (const TDisplayListPair& pair : m_lists) {
        std::vector<CDisplayEnt*> shadeable;
        for (CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            if (IsShadeableDisplayEnt(*ent))
                shadeable.push_back(ent);
        if (!RebuildDisplayEnts(shadeable, mode == static_cast<std::uint32_t>(ShadeMode::Flat), pair.list.get())) {
            Invalidate();
            return;
        }
    }
}

void CDisplayListManager::SetNordOriented(bool on)
{
    if (on) {
        const krt::geom::CProjSys& proj = m_projector->GetProjSys();
        const bool plan = proj.GetXAxis() == krt::geom::VECTOR_3D{1.0, 0.0, 0.0} &&
                          proj.GetYAxis() == krt::geom::VECTOR_3D{0.0, 1.0, 0.0};
        if (!plan)
            m_buildEnabled = false;
        m_locked = true;
        return;
    }
    m_buildEnabled = false;
    std::vector<CDisplayEnt*> oriented;
    for (const TDisplayListPair& pair : m_lists)
        for (CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            if (ent->IsInsert() && static_cast<CDisplayBlockInsert*>(ent)->IsNordOriented())
                oriented.push_back(ent);
    // Rebuilt as the controller's first view shades them.
    const IQUORViewStrategy* strategy =
        m_quor && m_quor->GetNoViews() > 0 ? m_quor->GetView(0)->GetViewStrategy() : nullptr;
    const bool flat = strategy && strategy->GetShadeMode() == static_cast<std::uint16_t>(ShadeMode::Flat);
    if (!RebuildDisplayEnts(oriented, flat, nullptr))
        Invalidate();
    m_locked = false;
}

void CDisplayListManager::RecalcRegions()
{
    CDisplayListVisitor visitor(this, &m_viewport, m_projector.get(), m_factory == m_flatFactory.get(), true, m_factory,
                                false);
    EnsureBuilt(visitor);
    CCalcEntBdryVisitor3D::CEntBdryComputer computer(m_projector->GetProjSys(), &m_viewport);
    for (const TDisplayListPair& pair : m_lists) {
        for (CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            ent->RecalcRegion(computer);
    }
    m_index.Invalidate();
}

void CDisplayListManager::SyncSelection()
{
    for (const TDisplayListPair& pair : m_lists)
        for (CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            if (ent->GetEnt() && ent->IsSelected() != ent->GetEnt()->IsSelected())
                ent->SetSelected(ent->GetEnt()->IsSelected());
}

void CDisplayListManager::SyncSelection(const qor::CEntCollection& changed)
{
    std::vector<const qor::CEnt*> ents;
    ents.reserve(changed.GetNoEnts());
    qor::CEntCollection::Walk walk(changed);
    while (const qor::CEnt* ent = walk.GetNext())
        ents.push_back(ent);
    // The display entities of a large change are looked up on several threads, and whether each must change and
    // to what. A display entity in a list is changed by nobody else; one outside the lists (a part of an insert)
    // may be changed by its insert before its turn, so whether it must change is asked then, as one walk would
    // ask it.
    enum class Sync : std::uint8_t
    {
        None,
        Select,
        Deselect,
        AskInTurn
    };
    std::vector<CDisplayEnt*> shown(ents.size(), nullptr);
    std::vector<Sync> sync(ents.size(), Sync::None);
    krt::ForRanges(ents.size(), displaylist::kApartGrain, krt::UsableThreads(displaylist::kApartThreads),
                   [&](std::size_t, std::size_t begin, std::size_t end) {
                       for (std::size_t i = begin; i < end; ++i) {
                           CDisplayEnt* displayEnt = m_entityMap.Find(ents[i]);
                           if (!displayEnt)
                               continue;
                           shown[i] = displayEnt;
                           const bool selected = ents[i]->IsSelected();
                           if (!displayEnt->GetOwnerList())
                               sync[i] = Sync::AskInTurn;
                           else if (displayEnt->IsSelected() != selected)
                               sync[i] = selected ? Sync::Select : Sync::Deselect;
                       }
                   });
    // Here only the display entities that change are reached, each asked for a few changes ahead; the entities'
    // marks were read on the threads.
    std::vector<std::size_t> changing;
    changing.reserve(ents.size());
    for (std::size_t i = 0; i < ents.size(); ++i)
        if (sync[i] != Sync::None)
            changing.push_back(i);
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < changing.size(); ++k) {
        if (k + kAhead < changing.size())
            krt::Prefetch(shown[changing[k + kAhead]]);
        const std::size_t i = changing[k];
        if (sync[i] != Sync::AskInTurn)
            shown[i]->SetSelected(sync[i] == Sync::Select);
        else if (shown[i]->IsSelected() != ents[i]->IsSelected())
            shown[i]->SetSelected(ents[i]->IsSelected());
    }
}

void CDisplayListManager::ReleaseAll()
{
    ++m_generation;
    m_index.Clear();
    m_fixedInserts.clear();
    m_entityMap.Clear();
    m_lists.clear(); // each list destroys its display entities (and with the last insert, its block)
    m_blockCache.Clear();
}

void CDisplayListManager::Track(CDisplayEnt* ent)
{
    if (ent->GetEnt() && IsFixedInsertEnt(*ent->GetEnt()))
        m_fixedInserts.push_back(ent);
}

void CDisplayListManager::Untrack(CDisplayEnt* ent)
{
    if (ent->GetEnt() && IsFixedInsertEnt(*ent->GetEnt()))
        std::erase(m_fixedInserts, ent);
}

void CDisplayListManager::AddFixedInsertsMeeting(const CDisplayList& list, double pixelSize,
                                                 const krt::geom::RECT_2D& rect, bool byPass,
                                                 std::vector<CDisplayEnt*>& order) const
{
    // The index holds a fixed insert's region in pixels about its insertion point: what it answers for one says
    // nothing of where it is drawn.
    std::erase_if(order,
                  [](const CDisplayEnt* d) { return d->IsInsert() && d->GetEnt() && IsFixedInsertEnt(*d->GetEnt()); });
    const std::size_t found = order.size();
    for (CDisplayEnt* fixed : m_fixedInserts)
        if (fixed->GetOwnerList() == &list && fixed->Intersects(pixelSize, rect))
            order.push_back(fixed);
    if (order.size() == found)
        return;
    const auto before = [byPass](CDisplayEnt* a, CDisplayEnt* b) {
        if (byPass && a->GetPass() != b->GetPass())
            return a->GetPass() < b->GetPass();
        return a->GetRank() < b->GetRank();
    };
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(found), order.end(), before);
    std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(found), order.end(), before);
}

// --- block lists

std::unique_ptr<CDisplayEnt> CDisplayListManager::MakeTextEnt(qor::CEnt& ent, const qor::TEXT_3D& text,
                                                              CDisplayListVisitor& visitor, bool highlight, bool link)
{
    // A building visitor's factory is this manager's, but for a text built apart on another thread, which has a
    // factory of its own there.
    IDisplayEntFactory* factory = visitor.IsBuildMode() && visitor.GetTarget() ? visitor.GetTarget() : m_factory;
    factory->SetPen(visitor.GetWord(), highlight, ent.IsForcedLwVis());
    std::uint32_t word = visitor.GetWord();
    displaylist::SetDisplayEntSelected(highlight, &word);
    double x[4], y[4];
    text.GetExtremes(x, y);
    std::array<krt::geom::PNT_3D, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[i] = {x[i], y[i], text.GetBasePoint().z};
    factory->CreateTextEnt(&ent, word, corners, link);
    return link ? nullptr : factory->TakeLastCreated();
}

krt::Ref<CDisplayBlock> CDisplayListManager::BuildInsertContent(qor::CEnt& insert,
                                                                std::vector<std::unique_ptr<CDisplayEnt>>& attributes,
                                                                CDisplayListVisitor& visitor, bool& ok)
{
    krt::Ref<CDisplayBlock> block = BuildDisplayBlock(*this, insert, 1.0, visitor, ok);
    if (!ok)
        return nullptr;
    // The attributes: visible texts of the insert's own, kept in the block's coordinates and built under the
    // first cell's placement; the insert draws them in every cell.
    const auto* blockInsert = dynamic_cast<const qor::CEntBlockInsert*>(&insert);
    if (!blockInsert || !m_projector)
        return block;
    const std::uint32_t insertWord = visitor.GetWord();
    const TTarget saved = SwapTarget({nullptr, nullptr});
    m_projector->PushMatrix(blockInsert->GetPlacement(1.0));
    for (std::uint32_t i = 0; i < blockInsert->GetNoAttribs(); ++i) {
        qor::CEntAttrib* attrib = blockInsert->GetAttrib(i);
        qor::CLayer* layer = attrib->GetLayer();
        if (layer && layer->IsLayer0())
            layer = visitor.GetInheritedLayer();
        if (!attrib->GetGroup()) {
            const qor::CDrawing* drawing = attrib->GetDrawing();
            const qor::CLayer* tested = drawing && !drawing->IsVisible() ? attrib->GetLayer() : layer;
            if (tested && !tested->IsThawed())
                continue;
        }
        if (attrib->IsInvisible() || attrib->GetText().GetText().IsEmpty())
            continue;
        const bool highlight = displaylist::IsDisplayEntSelected(insertWord);
        visitor.SetEntAttributes(*attrib, layer, highlight, 0);
        if (std::unique_ptr<CDisplayEnt> text = MakeTextEnt(*attrib, attrib->GetText(), visitor, highlight, false))
            attributes.push_back(std::move(text));
        visitor.SetWord(insertWord);
    }
    m_projector->PopMatrix();
    SwapTarget(saved);
    return block;
}

// --- reading

std::uint32_t CDisplayListManager::GetNoDisplayEnts() const
{
    std::uint32_t total = 0;
    for (const TDisplayListPair& pair : m_lists)
        total += pair.list->GetCount();
    return total;
}

krt::Ref<IDisplayEntIterator> CDisplayListManager::GetDisplayEntIterator()
{
    // Built first, so that a pick or a snap between an invalidation and the next paint sees the model as it is.
    CDisplayListVisitor visitor(this, &m_viewport, m_projector.get(), m_factory == m_flatFactory.get(), true, m_factory,
                                false);
    EnsureBuilt(visitor);
    return krt::Ref<IDisplayEntIterator>::Adopt(new CDisplayEntIterator(m_lists, GetNoDisplayEnts()));
}

const CDisplayEntIndex& CDisplayListManager::GetIndex()
{
    if (!m_index.IsValid() || m_index.IsWorthRebuilding()) {
        std::vector<const CDisplayList*> lists;
        lists.reserve(m_lists.size());
        for (const TDisplayListPair& pair : m_lists)
            lists.push_back(pair.list.get());
        m_index.Rebuild(lists);
    }
    m_index.Settle();
    return m_index;
}

std::vector<CDisplayEnt*> CDisplayListManager::FindDisplayEnts(const krt::geom::RECT_2D& rect)
{
    CDisplayListVisitor visitor(this, &m_viewport, m_projector.get(), m_factory == m_flatFactory.get(), true, m_factory,
                                false);
    EnsureBuilt(visitor);
    std::vector<CDisplayEnt*> found = GetIndex().Query(rect);
    // The fixed inserts' regions are in pixels about their insertion point: they answer for themselves.
    const double pixelSize = m_viewport.GetPixelSize();
    for (CDisplayEnt* fixed : m_fixedInserts)
        if (fixed->Intersects(pixelSize, rect))
            found.push_back(fixed);
    if (!m_fixedInserts.empty())
        std::stable_sort(found.begin(), found.end(), [this](const CDisplayEnt* a, const CDisplayEnt* b) {
            const std::uint32_t pa = GetListPosition(a->GetOwnerList()), pb = GetListPosition(b->GetOwnerList());
            return pa != pb ? pa < pb : a->GetRank() < b->GetRank();
        });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<CDisplayEnt*> CDisplayListManager::FindDisplayEntsInside(const krt::geom::RECT_2D& rect)
{
    std::vector<CDisplayEnt*> inside;
    const double pixelSize = m_viewport.GetPixelSize();
    for (CDisplayEnt* ent : FindDisplayEnts(rect))
        if (ent->IsInside(pixelSize, rect))
            inside.push_back(ent);
    return inside;
}

CDisplayList* CDisplayListManager::FindList(const qor::CDrawing* drawing) const
{
    for (const TDisplayListPair& pair : m_lists)
        if (pair.drawing == drawing)
            return pair.list.get();
    return nullptr;
}

CDisplayList* CDisplayListManager::NewList(qor::CDrawing* drawing)
{
    m_lists.push_back({std::make_unique<CDisplayList>(), drawing});
    return m_lists.back().list.get();
}

CDisplayList* CDisplayListManager::GetOrCreateList(qor::CDrawing* drawing)
{
    if (CDisplayList* list = FindList(drawing))
        return list;
    return drawing ? NewList(drawing) : nullptr;
}

CDisplayList* CDisplayListManager::GetEntList(const qor::CEnt& ent)
{
    return GetOrCreateList(ent.GetDrawing());
}

std::uint32_t CDisplayListManager::GetListPosition(const CDisplayList* list) const
{
    for (std::uint32_t i = 0; i < m_lists.size(); ++i)
        if (m_lists[i].list.get() == list)
            return i;
    return static_cast<std::uint32_t>(m_lists.size());
}

// --- drawing

void CDisplayListManager::DrawDrawing(qor::CDrawing* drawing, displaylist::TDrawContext& ctx, bool highlightAll,
                                      bool cull, CDisplayList* list)
{
    if (ctx.resumable && ctx.host)
        ctx.host->SetListInterrupted(false);
    CDisplayListVisitor visitor(this, ctx.viewport ? ctx.viewport : &m_viewport, m_projector.get(),
                                m_factory == m_flatFactory.get(), true, m_factory, false);
    EnsureBuilt(visitor);
    if (list || m_target.list) {
        DrawList(ctx, false, highlightAll, cull, list ? *list : *m_target.list, 1);
        return;
    }
    if (CDisplayList* own = FindList(drawing))
        DrawList(ctx, false, highlightAll, cull, *own, 0);
}

void CDisplayListManager::DrawList(displaylist::TDrawContext& ctx, bool nested, bool highlightAll, bool cull,
                                   CDisplayList& list, std::uint16_t colour)
{
    const bool wasDrawing = m_drawingList;
    m_drawingList = true;
    const bool resumable = ctx.resumable && !nested && ctx.host;
    if (resumable)
        ctx.host->SetListInterrupted(false);
    const double pixelSize = ctx.viewport ? ctx.viewport->GetPixelSize() : m_viewport.GetPixelSize();
    if (list.GetCount() == 0 || !ctx.lists) {
        m_drawingList = wasDrawing;
        return;
    }
    CDisplayListVisitor* visitor = ctx.visitor;
    qor::CLayer* insertLayer = visitor ? visitor->GetInheritedLayer() : nullptr;
    const auto drawOne = [&](CDisplayEnt* d, displaylist::TDrawContext& work, bool exact) {
        const bool highlight = highlightAll || (d->IsInsert() && d->IsSelected());
        std::uint32_t word = 0;
        const bool attributes = visitor && (exact || d->DrawsFromModel());
        if (attributes) {
            qor::CLayer* layer = d->GetEnt()->GetLayer();
            if (!exact && insertLayer && layer && layer->IsLayer0())
                layer = insertLayer;
            word = visitor->GetWord();
            visitor->SetEntAttributes(*d->GetEnt(), layer, highlight, static_cast<std::int16_t>(colour));
        }
        if (exact) {
            d->DrawEntDirectly(work, highlight);
        } else {
            work.countdown = displaylist::CDrawSlice::kEntitiesPerCheck;
            d->Draw(work, highlight);
            ctx.countdown -= static_cast<std::int32_t>(displaylist::CDrawSlice::kEntitiesPerCheck) - work.countdown;
        }
        if (attributes)
            visitor->SetWord(word);
        work = ctx;
    };
    displaylist::TDrawContext work = ctx;

    // A top-level culled list asks the spatial index for what meets the clip rectangle, in list order.
    const std::uint32_t position = nested ? m_lists.size() : GetListPosition(&list);
    const bool indexed = cull && position < m_lists.size();
    // A long list that the draw may cut short is drawn pass by pass, each pass in list order: a part drawn again
    // takes its entities in the same order, so that where they overlap the same one ends on top as in a whole draw.
    const bool interleaved = resumable && !ctx.exact && list.IsInterleaved();
    std::vector<CDisplayEnt*> candidates;
    // A part drawn again takes what the whole draw would light in it. The texts of a complex linetype stand off
    // its path, outside the region it is culled and picked by, and so outside that of an insert whose block holds
    // the path: in the part, such a path or insert is drawn wherever the whole draw would draw it (its pixels are
    // clipped to the part).
    const bool partOfWhole = cull && ctx.wholeClipRect.validRegion() && !list.GetDrawnBeyondRegion().empty();
    const auto reaches = [&](CDisplayEnt* d) {
        return partOfWhole && d->IsDrawnBeyondRegion() && d->Intersects(pixelSize, ctx.wholeClipRect);
    };
    // The candidates are the list's entities that meet the clip rectangle, in draw order, however they are found;
    // a fixed insert meets it where it is drawn, not where its region in pixels about its insertion point lies.
    const auto fillMeeting = [&](std::vector<CDisplayEnt*>& order) {
        if (indexed) {
            const CDisplayEntIndex& index = GetIndex();
            const krt::geom::RECT_2D bounds = index.Bounds();
            const krt::geom::RECT_2D shown = bounds.intersection(ctx.clipRect);
            if (!bounds.inside(ctx.clipRect) &&
                shown.width() * shown.height() * 4.0 < bounds.width() * bounds.height()) {
                order = index.QueryList(position, ctx.clipRect, interleaved);
                if (!m_fixedInserts.empty())
                    AddFixedInsertsMeeting(list, pixelSize, ctx.clipRect, interleaved, order);
                return;
            }
            // Every region held lies in the clip rectangle, or a quarter of the drawing or more is shown: the list
            // walked in its order and each entity tested gives the index's answer without sorting a large part of
            // the drawing back into display order.
            WalkIntoOrder(
                list, interleaved, [&](CDisplayEnt* d) { return d->Intersects(pixelSize, ctx.clipRect); }, order);
        } else {
            WalkIntoOrder(
                list, interleaved, [](CDisplayEnt*) { return true; }, order);
        }
    };
    // The paths and inserts whose texts reach into a part from outside it join what meets it, in draw order.
    const auto fill = [&](std::vector<CDisplayEnt*>& order) {
        fillMeeting(order);
        // Without the index every entity of the list is a candidate already.
        if (!partOfWhole || !indexed)
            return;
        const std::size_t found = order.size();
        for (CDisplayEnt* d : list.GetDrawnBeyondRegion())
            if (!d->Intersects(pixelSize, ctx.clipRect) && reaches(d))
                order.push_back(d);
        if (order.size() == found)
            return;
        const auto before = [&](CDisplayEnt* a, CDisplayEnt* b) {
            if (interleaved && a->GetPass() != b->GetPass())
                return a->GetPass() < b->GetPass();
            return a->GetRank() < b->GetRank();
        };
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(found), order.end(), before);
        std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(found), order.end(), before);
    };
    const auto passes = [&](CDisplayEnt* d) { return !cull || d->Intersects(pixelSize, work.clipRect) || reaches(d); };

    if (ctx.exact) {
        fill(candidates);
        for (CDisplayEnt* d : candidates)
            if (passes(d))
                drawOne(d, work, true);
        m_drawingList = wasDrawing;
        return;
    }

    std::vector<CDisplayEnt*>& order = resumable ? ctx.host->GetListOrderVector() : candidates;
    displaylist::IDrawHost::TResumePosition at;
    if (resumable)
        at = ctx.host->GetListResumePosition();
    // An order kept from lists that have freed entities since points at what is gone: never read, the list is
    // drawn from its start (the host restarts its whole draw before it gets here; this is the last defence).
    if (resumable && at.generation != m_generation) {
        order.clear();
        at = {};
    }
    if (order.empty())
        fill(order);
    // What the picture kept was drawn with: a part drawn again into it later must stack as this draw did.
    if (resumable && !ctx.wholeClipRect.validRegion())
        list.NoteDrawnInterleaved(interleaved);
    const auto count = static_cast<std::uint32_t>(order.size());
    ctx.countdown = displaylist::CDrawSlice::kEntitiesPerCheck;
    // Interleaved passes jump about the list: the display entity drawn a few draws later, and its place in the
    // order before that, are asked for ahead.
    constexpr std::uint32_t kEntityAhead = 4, kPlaceAhead = 8;
    bool going = true;
    for (std::uint32_t i = at.index; going && i < count; ++i) {
        if (interleaved) {
            krt::Prefetch(order.data() + std::min(i + kPlaceAhead, count - 1));
            krt::Prefetch(order[std::min(i + kEntityAhead, count - 1)]);
        }
        CDisplayEnt* d = order[i];
        if (passes(d))
            drawOne(d, work, false);
        if (resumable && ctx.countdown <= 0) {
            ctx.countdown = displaylist::CDrawSlice::kEntitiesPerCheck;
            going = displaylist::GetThreadCpuMs(ctx.startUser, ctx.startKernel) <= displaylist::CDrawSlice::kBudgetMs;
            if (!going) {
                ctx.host->SetListResumePosition({i + 1, m_generation});
                ctx.host->SetListInterrupted(true);
            }
        }
    }
    if (going && resumable) {
        ctx.host->SetListResumePosition({0, m_generation});
        order.clear();
    }
    m_drawingList = wasDrawing;
}

void CDisplayListManager::CollectFixedInserts(qor::CDrawing* drawing, displaylist::TDrawContext& ctx,
                                              CDisplayList* list)
{
    CDisplayListVisitor visitor(this, ctx.viewport ? ctx.viewport : &m_viewport, m_projector.get(),
                                m_factory == m_flatFactory.get(), true, m_factory, false);
    EnsureBuilt(visitor);
    CDisplayList* walked = list ? list : FindList(drawing);
    if (!walked)
        return;
    const bool wasDrawing = m_drawingList;
    if (list)
        m_drawingList = true;
    std::vector<CDisplayEnt*> fixed;
    for (CDisplayEnt* ent : m_fixedInserts)
        if (ent->GetOwnerList() == walked)
            fixed.push_back(ent);
    std::sort(fixed.begin(), fixed.end(),
              [](const CDisplayEnt* a, const CDisplayEnt* b) { return a->GetRank() < b->GetRank(); });
    std::vector<qor::CEnt*> inserts;
    displaylist::TDrawContext work = ctx;
    for (CDisplayEnt* ent : fixed)
        if (m_locked || static_cast<CDisplayBlockFixedInsert*>(ent)->Locate(work, ctx.clipRect))
            inserts.push_back(ent->GetEnt());
    if (ctx.host)
        ctx.host->AddFixedInserts(inserts);
    m_drawingList = wasDrawing;
}

// --- document events

void CDisplayListManager::OnEnd(krt::CSourceEvent* source)
{
    if (auto* event = dynamic_cast<qor::CQuorSourceEvent*>(source))
        OnSourceEvent(*event);
}

void CDisplayListManager::OnSourceEvent(qor::CQuorSourceEvent& event)
{
    ++m_changesHeard;
    if (!m_valid && !(m_locked && m_built)) {
        // The next use rebuilds; whatever the model did then is part of it, never skipped as a projection change.
        m_staleness = Staleness::Model;
        ReleaseOutdatedLists(*this);
        return;
    }
    const bool useOpenGL = CDisplayListVisitor::UseOpenGLFor(nullptr);
    const bool incremental = !useOpenGL || (m_quor && m_quor->GetNoViews() > 0);
    bool rebuild = false;
    const auto touchesBlock = [](const qor::CEntCollection& ents) {
        qor::CEntCollection::Walk walk(ents);
        while (const qor::CEnt* ent = walk.GetNext())
            if (ent->GetEntTable() && ent->GetEntTable()->GetBlock())
                return true;
        return false;
    };
    // A change of block definition makes every appearance of the block stale.
    if (event.IsQUORVarChanged(kVarBackgroundColour) ||
        (m_factory == m_flatFactory.get() && event.IsQUORVarChanged(kVarLights)) || event.IsRegenerateAll() ||
        touchesBlock(event.GetModifiedEnts()) || touchesBlock(event.GetAddedEnts()) ||
        touchesBlock(event.GetRemovedEnts())) {
        rebuild = true;
    } else {
        if (event.GetNoSelectedNotices() > 0 || event.GetNoDeselectedNotices() > 0) {
            SyncSelection(event.GetSelectedEnts());
            SyncSelection(event.GetDeselectedEnts());
        }
        const std::uint32_t changed = event.GetModifiedEnts().GetNoEnts() + event.GetRemovedEnts().GetNoEnts();
        const std::uint32_t added = event.GetAddedEnts().GetNoEnts();
        CDisplayListVisitor visitor(this, &m_viewport, m_projector.get(), m_factory == m_flatFactory.get(), true,
                                    m_factory, false);
        if (changed > 0) {
            if (incremental) {
                // However large, a change is applied in place: building what changed costs a share of a full
                // rebuild, and the spatial index takes it entry by entry at the cost of a few hash operations.
                ApplyChanges(event.GetAddedEnts(), event.GetRemovedEnts(), event.GetModifiedEnts(), visitor);
            } else {
                rebuild = true;
            }
        } else if (added > 0) {
            if (incremental)
                AddEnts(event.GetAddedEnts(), visitor);
            else
                rebuild = true;
        }
    }
    if (!event.GetChangedDrawings().empty()) {
        CDisplayListVisitor visitor(this, &m_viewport, m_projector.get(), m_factory == m_flatFactory.get(), true,
                                    m_factory, false);
        for (qor::CDrawing* drawing : event.GetChangedDrawings()) {
            for (qor::CEnt* ent = drawing->GetEntTable().GetFirst(); ent; ent = qor::CEntTable::GetNext(ent))
                RemoveEnt(ent);
            if (drawing->IsVisible())
                BuildDrawing(drawing, visitor);
        }
    }
    if (rebuild) {
        Invalidate();
        ReleaseOutdatedLists(*this);
        // Without a view to update them entity by entity, the vertex buffers no longer hold the model.
        if (!incremental && m_vertexData)
            m_vertexData->ClearVertexBuffers(true);
        return;
    }
    if (event.IsDrawingOrderChanged() && m_quor) {
        ++m_generation;
        std::vector<TDisplayListPair> old = std::move(m_lists);
        m_lists.clear();
        const qor::CDrawingManager& drawings = m_quor->GetData()->GetDrawingManager();
        for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i) {
            qor::CDrawing* drawing = drawings.GetDrawingAtPos(i);
            for (TDisplayListPair& pair : old)
                if (pair.drawing == drawing && pair.list) {
                    m_lists.push_back(std::move(pair));
                    break;
                }
        }
        // Pairs of drawings that left the manager: their display entities go now, with their map entries.
        for (TDisplayListPair& pair : old)
            if (pair.list)
                for (CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next()) {
                    m_entityMap.Erase(ent->GetEnt());
                    Untrack(ent);
                }
        m_index.Invalidate();
    }
    // What a large change inserted into the spatial index is packed while the change's other listeners and the
    // command go on; the next query waits for it.
    if (m_index.IsValid() && !m_index.IsWorthRebuilding())
        m_index.SettleAhead();
}
