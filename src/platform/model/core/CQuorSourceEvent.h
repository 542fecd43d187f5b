#pragma once

#include "platform/kit/CSourceEvent.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TFlatMap.h"
#include "platform/kit/TListenerList.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace krt {
class CChangeTransactionManager;
}

namespace qor {

class CDrawing;
class CEnt;

// The document's change events. Every change of the model happens inside a bracket (BeginEvent, EndEvent,
// or a krt::CEventBracket); a change made with no bracket open opens one of its own. While the bracket
// runs, synchronous listeners (undo recording) hear each entity added, about to change, changed and
// removed; when the outermost bracket closes, end listeners (the controller, views, display lists) read
// what the whole bracket did, once:
//   - the added, modified and removed entities, netted (an entity added and removed in one bracket leaves
//     no trace; one removed and added again counts as modified; an added one is never also modified);
//   - the entities selected and deselected, and how many selection notices came;
//   - the variable ids announced, the drawings changed as a whole, whether the drawing order changed,
//     everything changed (a new or reloaded document) and regenerate-all (layers, linetypes, text styles
//     and block definitions changed, or their undo).
// Removed entities stay alive until the end listeners have run. Everything is cleared afterwards.
class CQuorSourceEvent : public krt::IRefCounter, public krt::CSourceEvent
{
public:
    // The synchronous listener: hears each entity as it changes, inside the bracket.
    class ISyncMessage
    {
    public:
        virtual ~ISyncMessage() = default;
        virtual void OnAddedEnt(CEnt* ent) = 0;
        virtual void OnModifyingEnt(CEnt* ent) = 0;
        virtual void OnModifiedEnt(CEnt* ent) = 0;
        // successor: the entity that followed it in its table (null at the end), its place for an undo.
        virtual void OnRemovedEnt(CEnt* ent, CEnt* successor) = 0;
    };

    // The undo manager of the document, if any, is kept for the records that need it.
    static krt::Ref<CQuorSourceEvent> Create(krt::CChangeTransactionManager* transactions = nullptr);

    krt::CChangeTransactionManager* GetTransactionManager() const noexcept { return m_transactions; }

    void RegisterSyncListener(ISyncMessage* listener);
    void UnregisterSyncListener(ISyncMessage* listener);

    // --- announcements (the model's; commands announce selection, variables and drawings)
    void NotifyAddedEnt(CEnt& ent);
    void NotifyModifyingEnt(CEnt& ent);
    void NotifyModifiedEnt(CEnt& ent);
    // The event takes over keepAlive (the table's reference) until the end listeners have run; successor is the
    // entity that followed it in its table.
    void NotifyRemovedEnt(CEnt& ent, krt::Ref<CEnt> keepAlive, CEnt* successor = nullptr);
    void NotifySelectedEnts(const CEntCollection& ents, bool selected);
    // The same, taking the collection over when it joins an empty side whole.
    void NotifySelectedEnts(CEntCollection&& ents, bool selected);
    void NotifySelectedEnt(CEnt& ent, bool selected);
    void NotifyVarChanged(std::uint32_t id);
    void NotifyChangedDrawing(CDrawing* drawing);
    void NotifyChangedDrawingOrder();
    void NotifyEverythingChanged();
    void NotifyRegenerateAll();

    // --- what end listeners read
    const CEntCollection& GetAddedEnts() const noexcept { return m_added; }
    const CEntCollection& GetModifiedEnts() const noexcept { return m_modified; }
    const CEntCollection& GetRemovedEnts() const noexcept { return m_removed; }
    const CEntCollection& GetSelectedEnts() const noexcept { return m_selected; }
    const CEntCollection& GetDeselectedEnts() const noexcept { return m_deselected; }
    std::uint32_t GetNoSelectedNotices() const noexcept { return m_selectedCount; }
    std::uint32_t GetNoDeselectedNotices() const noexcept { return m_deselectedCount; }
    bool IsQUORVarChanged(std::uint32_t id) const { return m_vars.contains(id); }
    bool IsAnyVarChanged() const noexcept { return !m_vars.empty(); }
    const std::vector<CDrawing*>& GetChangedDrawings() const noexcept { return m_drawings; }
    bool IsDrawingOrderChanged() const noexcept { return m_orderChanged; }
    bool IsEverythingChanged() const noexcept { return m_everythingChanged; }
    bool IsRegenerateAll() const noexcept { return m_regenerateAll; }
    // True when the bracket changed nothing at all.
    bool IsEmpty() const noexcept;

private:
    friend class CModifyingEnt;
    explicit CQuorSourceEvent(krt::CChangeTransactionManager* transactions);
    ~CQuorSourceEvent() override;

    void OnOutermostEnd() override;
    // Nesting of CModifyingEnt scopes per entity: true for the outermost.
    bool EnterModify(CEnt& ent);
    bool LeaveModify(CEnt& ent);
    template <class Call>
    void TellSync(Call call);

    krt::CChangeTransactionManager* m_transactions;
    krt::TListenerList<ISyncMessage> m_sync;
    CEntCollection m_added;
    CEntCollection m_modified;
    CEntCollection m_removed;
    CEntCollection m_selected;
    CEntCollection m_deselected;
    std::vector<krt::Ref<CEnt>> m_keepAlive;
    std::uint32_t m_selectedCount = 0;
    std::uint32_t m_deselectedCount = 0;
    std::unordered_set<std::uint32_t> m_vars;
    std::vector<CDrawing*> m_drawings;
    std::vector<krt::Ref<CDrawing>> m_keepDrawings;
    // The entities between their announcement and the end of their change, with the depth of nested changes: kept
    // without a node for each, since every entity of a large edit passes through it.
    krt::TFlatMap<const CEnt*, int> m_modifying;
    bool m_orderChanged = false;
    bool m_everythingChanged = false;
    bool m_regenerateAll = false;
};

} // namespace qor
