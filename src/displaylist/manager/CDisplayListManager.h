#pragma once
#include "displaylist/manager/CDisplayBlockCache.h"
#include "displaylist/manager/CDisplayEntIndex.h"
#include "displaylist/manager/CEntDisplayMap.h"
#include "displaylist/manager/TDisplayListPair.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDisplayEnt;
class CDisplayEntIterator;
class CDisplayListVisitor;
class CFlatDisplayEntFactory;
class CQUOR;
class CWFDisplayEntFactory;
class IDisplayEntFactory;
class IDisplayEntIterator;
namespace displaylist {
class CLocalOriginStack;
struct TDrawContext;
} // namespace displaylist
namespace qor {
class CLayer;
class TEXT_3D;
class CDrawing;
class CEnt;
class CEntCollection;
class CQuorSourceEvent;
} // namespace qor
namespace render {
class C3DRndProjector;
class CLightsManager;
class CVertexData;
} // namespace render

// The cached, projected, drawable form of every entity of every drawing of a document, for one view or shared
// by the views of a document: one display list per drawing in drawing-manager order, the entity map, the block
// cache and a spatial index over the display entities' regions.
//
// Speed: lists are built once and kept while valid; a document change is applied entity by entity whatever its
// size, and the spatial index follows it entry by entry (packed again when the changes outweigh it). A culled draw, a
// pick or a window selection asks the spatial index and gets its answers back in display order. A block appearance is
// built once and found again by a hash.
class CDisplayListManager : public krt::IRefCounter, public krt::CSourceEvent::IEvent
{
public:
    // Fewer display entities than this are updated one by one whatever the share changed.
    static constexpr std::uint32_t kIncrementalLimit = 100000;
    // The local origin "none".
    static constexpr double kNoLocalOrigin = 1.7e200;

    // Registers on the controller's source event; flat makes the flat factory current.
    CDisplayListManager(CQUOR* quor, bool flat, double pixelSize, std::uint16_t shadeMode);

    // --- users: each view drawing manager holds one reference and counts itself
    void AddUser() noexcept { ++m_users; }
    void RemoveUser() noexcept { --m_users; }
    std::uint32_t GetNoUsers() const noexcept { return m_users; }

    // --- validity and building
    // Out of date because of the model: always rebuilt at the next use.
    void Invalidate() noexcept;
    // valid = false unless north orientation locks the lists.
    void SetProjSys(const krt::geom::CProjSys& proj);
    bool IsProjSysChanged(const krt::geom::CProjSys& proj) const;
    bool IsShadeModeChanged(std::uint32_t mode) const noexcept { return mode != m_shadeMode; }
    bool SetLocalOrigin(const krt::geom::PNT_2D& origin);
    // Builds the lists when they are out of date. While north orientation is on, only a rebuild caused by the
    // projection is skipped; one caused by the model (regenerate-all, background, a large edit, a refused
    // partial rebuild) is always honoured.
    void EnsureBuilt(CDisplayListVisitor& visitor);
    void BuildDrawing(qor::CDrawing* drawing, CDisplayListVisitor& visitor);
    void AddEnts(const qor::CEntCollection& ents, CDisplayListVisitor& visitor);
    // At the top level (layer null: the entity's own) or inside a block (layer: the insert's for layer-0
    // entities). False when the entity was not visited (it has a display entity already, or is hidden).
    bool AddEnt(qor::CEnt& ent, qor::CLayer* layer, CDisplayListVisitor& visitor);
    bool RemoveEnt(qor::CEnt* ent);
    void UpdateEnts(const qor::CEntCollection& ents, CDisplayListVisitor& visitor);
    void UpdateEnt(qor::CEnt& ent, CDisplayListVisitor& visitor) { UpdateEnt(ent, visitor, nullptr); }
    void ApplyChanges(const qor::CEntCollection& added, const qor::CEntCollection& removed,
                      const qor::CEntCollection& modified, CDisplayListVisitor& visitor);
    // Rebuilds the given display entities in place; false when it cannot (the caller rebuilds everything).
    bool RebuildDisplayEnts(const std::vector<CDisplayEnt*>& ents, bool flat, CDisplayList* list);
    void ChangeShadeMode(bool useOpenGL, std::uint32_t mode);
    void SetNordOriented(bool on);
    // Every region again after a projection change; the spatial index is reloaded in bulk.
    void RecalcRegions();
    // Display entities' selected bits from their entities'.
    void SyncSelection();
    // Only the entities whose selection a change reported.
    void SyncSelection(const qor::CEntCollection& changed);
    void ReleaseAll();
    void DisableNextBuild() noexcept { m_buildEnabled = false; }

    // --- block lists
    krt::Ref<CDisplayBlock> BuildInsertContent(qor::CEnt& insert, std::vector<std::unique_ptr<CDisplayEnt>>& attributes,
                                               CDisplayListVisitor& visitor, bool& ok);
    CDisplayBlockCache& GetBlockCache() noexcept { return m_blockCache; }
    // A text display entity linked into the target (link) or handed back to the caller.
    std::unique_ptr<CDisplayEnt> MakeTextEnt(qor::CEnt& ent, const qor::TEXT_3D& text, CDisplayListVisitor& visitor,
                                             bool highlight, bool link);

    // --- reading: every answer comes from built lists (the lists are built first when out of date)
    std::uint32_t GetNoDisplayEnts() const;
    krt::Ref<IDisplayEntIterator> GetDisplayEntIterator();
    // The display entities whose regions meet the rectangle (view plane), in display order.
    std::vector<CDisplayEnt*> FindDisplayEnts(const krt::geom::RECT_2D& rect);
    // Those wholly inside it, in display order.
    std::vector<CDisplayEnt*> FindDisplayEntsInside(const krt::geom::RECT_2D& rect);
    CDisplayEnt* FindDisplayEnt(const qor::CEnt* ent) const { return m_entityMap.Find(ent); }
    CDisplayList* FindList(const qor::CDrawing* drawing) const;
    CDisplayList* NewList(qor::CDrawing* drawing);
    CDisplayList* GetOrCreateList(qor::CDrawing* drawing);
    CDisplayList* GetEntList(const qor::CEnt& ent);
    const std::vector<TDisplayListPair>& GetLists() const noexcept { return m_lists; }
    // The spatial index, loaded in bulk at its first use after a build.
    const CDisplayEntIndex& GetIndex();

    // --- drawing (the loop: culled through the spatial index, resumable on time)
    void DrawDrawing(qor::CDrawing* drawing, displaylist::TDrawContext& ctx, bool highlightAll, bool cull,
                     CDisplayList* list);
    void DrawList(displaylist::TDrawContext& ctx, bool nested, bool highlightAll, bool cull, CDisplayList& list,
                  std::uint16_t colour);
    void CollectFixedInserts(qor::CDrawing* drawing, displaylist::TDrawContext& ctx, CDisplayList* list);
    bool IsDrawingList() const noexcept { return m_drawingList; }

    // --- the factory target: (list, map), saved and restored by every redirection
    struct TTarget
    {
        CDisplayList* list = nullptr;
        CEntDisplayMap* map = nullptr;
    };
    TTarget GetTarget() const noexcept { return m_target; }
    TTarget SwapTarget(TTarget target);

    // --- accessors
    CQUOR* GetQUOR() const noexcept { return m_quor; }
    render::C3DRndProjector* GetProjector() const noexcept { return m_projector.get(); }
    krt::geom::CWndVpt& GetWndVpt() noexcept { return m_viewport; }
    render::CVertexData* GetVertexData() const noexcept { return m_vertexData.get(); }
    displaylist::CLocalOriginStack* GetLocalOriginStack() const noexcept { return m_localOrigin.get(); }
    render::CLightsManager* GetLightsManager() const noexcept { return m_lights.get(); }
    IDisplayEntFactory* GetFactory() const noexcept { return m_factory; }
    CFlatDisplayEntFactory* GetFlatFactory() const noexcept { return m_flatFactory.get(); }
    CWFDisplayEntFactory* GetWireFactory() const noexcept { return m_wireFactory.get(); }
    void SelectFactory(bool flat);
    bool IsValid() const noexcept { return m_valid; }
    bool IsLocked() const noexcept { return m_locked; }
    bool IsLockedAndBuilt() const noexcept { return m_locked && m_built; }
    bool IsNeverBuilt() const noexcept { return m_neverBuilt; }
    // Grows whenever display entities are freed or the lists change order: a draw that keeps pointers into
    // them across paints (a sliced draw waiting to resume) may use them only while it has not grown.
    std::uint64_t GetGeneration() const noexcept { return m_generation; }
    std::uint16_t GetByBlockColor() const noexcept { return m_byBlockColour; }

    // --- krt::CSourceEvent::IEvent: the end of each change bracket updates the lists (incrementally, or a
    // rebuild when too much changed)
    void OnBegin(krt::CSourceEvent*) override {}
    void OnEnd(krt::CSourceEvent* source) override;
    void OnSourceEvent(qor::CQuorSourceEvent& event);
    // Changes heard so far: a view that hears a change before the lists can still read the display entities
    // as they were before it, and this tells it whether it did.
    std::uint64_t GetNoChangesHeard() const noexcept { return m_changesHeard; }

protected:
    ~CDisplayListManager() override;

private:
    // The new display entity of one entity, built with its own layer and not linked anywhere.
    std::unique_ptr<CDisplayEnt> BuildOne(qor::CEnt& ent, CDisplayListVisitor& visitor);
    // built, when given, holds what BuildOne would make of the entity, made beforehand; retired, when given,
    // takes an old display entity that another thread may free.
    void UpdateEnt(qor::CEnt& ent, CDisplayListVisitor& visitor, std::unique_ptr<CDisplayEnt>* built,
                   std::vector<std::unique_ptr<CDisplayEnt>>* retired = nullptr);
    // old's place (when list is where the entity's drawing draws) or the end of the entity's list, then old
    // destroyed (or put in retired, as UpdateEnt says); the map and the index follow.
    void ReplaceDisplayEnt(CDisplayEnt* old, std::unique_ptr<CDisplayEnt> created, CDisplayList* list,
                           std::vector<std::unique_ptr<CDisplayEnt>>* retired = nullptr);
    void Track(CDisplayEnt* ent);
    void KeepTableOrder(const qor::CEnt& ent, CDisplayEnt& created, CDisplayList& list);
    void Untrack(CDisplayEnt* ent);
    // Puts the list's fixed inserts that meet the rectangle where they are drawn among the entities the index
    // found there, in list order (or pass by pass, each in list order), in place of those the index answered for.
    void AddFixedInsertsMeeting(const CDisplayList& list, double pixelSize, const krt::geom::RECT_2D& rect, bool byPass,
                                std::vector<CDisplayEnt*>& order) const;
    void DestroyDisplayEnt(CDisplayEnt* ent);
    std::uint32_t GetListPosition(const CDisplayList* list) const;
    bool IsTooLarge(std::uint32_t changed) const;
    void InitLocalOriginWindow(const CDisplayListVisitor& visitor);

    // Why the lists are out of date: a rebuild the projection asked for may wait while north orientation is on,
    // one the model asked for may not.
    enum class Staleness
    {
        None,
        Projection,
        Model
    };

    std::uint32_t m_users = 0;
    std::uint64_t m_changesHeard = 0;
    CQUOR* m_quor;
    std::unique_ptr<displaylist::CLocalOriginStack> m_localOrigin;
    std::unique_ptr<render::CLightsManager> m_lights;
    bool m_valid = false;
    std::uint64_t m_generation = 0;
    Staleness m_staleness = Staleness::Model;
    bool m_built = false;
    bool m_locked = false;
    bool m_drawingList = false;
    std::uint32_t m_shadeMode;
    krt::geom::PNT_2D m_localOriginPoint{kNoLocalOrigin, kNoLocalOrigin};
    IDisplayEntFactory* m_factory = nullptr;
    std::unique_ptr<CWFDisplayEntFactory> m_wireFactory;
    std::unique_ptr<CFlatDisplayEntFactory> m_flatFactory;
    CEntDisplayMap m_entityMap;
    std::vector<TDisplayListPair> m_lists;
    CDisplayEntIndex m_index;                 // regions of every display entity, answers in display order
    std::vector<CDisplayEnt*> m_fixedInserts; // the fixed inserts of the lists, for the fixed-insert pass
    TTarget m_target;
    CDisplayBlockCache m_blockCache;
    krt::Ref<render::C3DRndProjector> m_projector;
    krt::geom::CWndVpt m_viewport;
    double m_factoryPixelSize;
    bool m_buildEnabled = true;
    bool m_neverBuilt = true;
    std::uint16_t m_byBlockColour = 0;
    std::unique_ptr<render::CVertexData> m_vertexData; // OpenGL vertex buffers, of the OpenGL views
};
