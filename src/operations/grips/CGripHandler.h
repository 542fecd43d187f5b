#pragma once
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TListenerList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class IGrip;
namespace qor {
class CData;
class CEnt;
class CEntCollection;
class CQuorSourceEvent;
} // namespace qor

// A run of grips [first, first + count) of the handler.
struct TGripRange
{
    std::uint32_t first;
    std::uint32_t count;
};

// The grips of the selected entities of a document, in production order (the grips of one entity lie together),
// with the hot grip; owned by the controller, listened to by the views and the default operation. An index from
// entity to its first grip finds an entity's grips at once, and a batch removal compacts the list in one pass,
// so that deselecting n entities costs n. Grips of entities removed from the model are dropped at the end of
// the change that removed them, so that no grip outlives its entity.
class CGripHandler : private krt::CSourceEvent::IEvent
{
public:
    static constexpr std::uint32_t kNoGrip = 0xFFFFFFFFu;

    class INotifier
    {
    public:
        virtual ~INotifier() = default;
        // Grips were appended from first on.
        virtual void OnAddGrips(std::uint32_t first) = 0;
        // The grips of one entity are about to go; first is the lowest of them and they are still held.
        virtual void OnRemovedEntGrips(std::uint32_t first) = 0;
        // Several runs are about to go (ascending, disjoint); a listener compacts its own per-grip data in one
        // pass.
        virtual void OnRemovedGrips(std::span<const TGripRange> ranges) = 0;
        virtual void OnRemoveAllGrips() = 0;
        virtual void OnSelectGrip(std::uint32_t index) = 0;
        virtual void OnUnselectGrip() = 0;
    };

    explicit CGripHandler(qor::CData* data);
    CGripHandler(const CGripHandler&) = delete;
    CGripHandler& operator=(const CGripHandler&) = delete;
    ~CGripHandler() override;

    void AddNotifier(INotifier* notifier) { m_notifiers.Add(notifier); }
    void RemoveNotifier(INotifier* notifier) { m_notifiers.Remove(notifier); }
    // False after a production over its limit, until every grip is removed.
    bool IsEnabled() const noexcept { return m_enabled; }

    // Produces and appends the grips of the entities (one entity may show 100000 grips, several together what
    // 50000 leaves); over the limit the listeners are told that there are none, and production stays disabled
    // until every grip is removed. Entities that show grips already are left out.
    void AddGrips(const qor::CEntCollection& ents);
    void RemoveEntGrips(const qor::CEnt* ent);
    // The grips of all the entities, in one pass, told as one OnRemovedGrips.
    void RemoveEntsGrips(const qor::CEntCollection& ents);
    // Replaces the grips of entities that a drag changed; the new ones go to the end, and the listeners hear
    // OnRemoveAllGrips then OnAddGrips(0).
    void UpdateEntGrips(const qor::CEntCollection& ents);
    void RemoveAllGrips();
    void SelectGrip(std::uint32_t index);
    void UnselectGrip();
    // Shifted or cleared when grips before or at it are removed; never past the end.
    std::uint32_t GetHotGrip() const noexcept { return m_hotGrip; }
    std::uint32_t GetNoGrips() const noexcept { return static_cast<std::uint32_t>(m_grips.size()); }
    // Null for an index out of range.
    IGrip* GetGrip(std::uint32_t i) const noexcept;
    // The first grip of the entity and how many it has; count 0 when it has none.
    TGripRange FindEntGrips(const qor::CEnt* ent) const noexcept;

private:
    void OnBegin(krt::CSourceEvent* source) override;
    void OnEnd(krt::CSourceEvent* source) override;
    // Drops the runs (ascending, disjoint) in one pass and re-indexes what moved.
    void RemoveRanges(std::vector<TGripRange> ranges);
    // Indexes the runs of grips from first to the end.
    void IndexFrom(std::uint32_t first);

    qor::CData* m_data;
    krt::Ref<qor::CQuorSourceEvent> m_event; // the document's, listened to for removed entities
    krt::TListenerList<INotifier> m_notifiers;
    std::vector<std::unique_ptr<IGrip>> m_grips;
    std::unordered_map<const qor::CEnt*, TGripRange> m_byEnt;
    std::uint32_t m_hotGrip = kNoGrip;
    bool m_enabled = true;
};
