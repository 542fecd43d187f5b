/*
 * Keeps grips in one flat list and, beside it, a map from entity to the run it occupies; the two
 * must change together. Adding appends and indexes the tail, while removing closes the gaps and
 * indexes again from the first one. Listeners hear of a removal while the grips are still held,
 * and of an addition once they are indexed; UpdateEntGrips differs and reports only after its
 * swap.
 */
#include "operations/grips/CGripHandler.h"

#include "operations/grips/CConcreteGripsProducer.h"
#include "operations/grips/IGrip.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"

#include <algorithm>

namespace {
// One entity alone may show this many grips; several share what is left of kManyLimit.
constexpr std::int32_t kSingleLimit = 100000;
constexpr std::int32_t kManyLimit = 50000;
} // namespace

CGripHandler::CGripHandler(qor::CData* data) : m_data(data), m_event(data ? data->GetSourceEvent() : nullptr)
{
    if (m_event)
        m_event->Register(this);
}

CGripHandler::~CGripHandler()
{
    if (m_event)
        m_event->Unregister(this);
    // Listeners still registered are called from here, so they must be alive until the handler is
    // gone or have removed themselves.
    RemoveAllGrips();
}

void CGripHandler::OnBegin(krt::CSourceEvent* source)
{
    (void)source;
}

void CGripHandler::OnEnd(krt::CSourceEvent* source)
{
    // The cast holds because the handler registers with m_event alone, which is a
    // CQuorSourceEvent.
    const auto& event = static_cast<const qor::CQuorSourceEvent&>(*source);
    if (!event.GetRemovedEnts().IsEmpty())
        RemoveEntsGrips(event.GetRemovedEnts());
}

IGrip* CGripHandler::GetGrip(std::uint32_t i) const noexcept
{
    return i < m_grips.size() ? m_grips[i].get() : nullptr;
}

TGripRange CGripHandler::FindEntGrips(const qor::CEnt* ent) const noexcept
{
    const auto found = m_byEnt.find(ent);
    return found == m_byEnt.end() ? TGripRange{0, 0} : found->second;
}

// The start must be the first grip of a run, or that entity's entry is overwritten with a
// shortened one. From 5 on, grips of entities A A A B give A the run {5, 3} and B the run {8, 1}.
void CGripHandler::IndexFrom(std::uint32_t first)
{
    const auto count = static_cast<std::uint32_t>(m_grips.size());
    std::uint32_t i = first;
    while (i < count) {
        const qor::CEnt* ent = m_grips[i]->GetEnt();
        std::uint32_t end = i + 1;
        while (end < count && m_grips[end]->GetEnt() == ent)
            ++end;
        m_byEnt[ent] = TGripRange{i, end - i};
        i = end;
    }
}

void CGripHandler::AddGrips(const qor::CEntCollection& ents)
{
    if (!m_enabled)
        return;
    const auto held = static_cast<std::int32_t>(m_grips.size());
    // Signed arithmetic matters: after one entity has shown 100000 grips, several more get 50000 -
    // 100000 = -50000, for which nothing is produced. The zero test on what was added then returns
    // before the limit is cast to unsigned.
    const std::int32_t limit = ents.GetNoEnts() < 2 ? kSingleLimit : kManyLimit - held;

    // An entity keeps one run of grips: one that already shows them is not produced again.
    qor::CEntCollection fresh;
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext())
        if (!m_byEnt.contains(ent))
            fresh.Add(ent);
    CConcreteGripsProducer::ProduceGrips(*m_data->GetObjectFactory(), fresh, limit, m_grips);

    const auto added = static_cast<std::uint32_t>(m_grips.size()) - static_cast<std::uint32_t>(held);
    if (added == 0)
        return;
    IndexFrom(static_cast<std::uint32_t>(held));
    // The entity that crosses the limit still yields its full set. With a limit of 20000, 19990
    // grips so far and an entity of 20, 20010 are added and production is disabled; the grips stay
    // in the list although the listeners are told there are none.
    m_enabled = added <= static_cast<std::uint32_t>(limit);
    const auto first = static_cast<std::uint32_t>(held);
    m_notifiers.ForEach([&](INotifier& n) {
        if (m_enabled)
            n.OnAddGrips(first);
        else
            n.OnRemoveAllGrips();
    });
}

void CGripHandler::RemoveEntGrips(const qor::CEnt* ent)
{
    const TGripRange range = FindEntGrips(ent);
    if (range.count == 0)
        return;
    // While disabled, the listeners already believe there are no grips, so the removal is silent.
    if (m_enabled)
        m_notifiers.ForEach([&](INotifier& n) { n.OnRemovedEntGrips(range.first); });
    RemoveRanges({range});
}

void CGripHandler::RemoveEntsGrips(const qor::CEntCollection& ents)
{
    std::vector<TGripRange> ranges;
    qor::CEntCollection::Walk walk(ents);
    while (const qor::CEnt* ent = walk.GetNext())
        if (const TGripRange range = FindEntGrips(ent); range.count != 0)
            ranges.push_back(range);
    if (ranges.empty())
        return;
    // The collection's order need not be the list's order, and RemoveRanges looks only at the next
    // run while it walks forward.
    std::sort(ranges.begin(), ranges.end(), [](const TGripRange& a, const TGripRange& b) { return a.first < b.first; });
    if (m_enabled)
        m_notifiers.ForEach([&](INotifier& n) { n.OnRemovedGrips(ranges); });
    RemoveRanges(std::move(ranges));
}

void CGripHandler::RemoveRanges(std::vector<TGripRange> ranges)
{
    // One pass: the kept grips close up in their order; the hot grip follows its grip, or goes with it.
    std::uint32_t write = ranges.front().first;
    // Needs at least one run. With 10 grips, runs {2, 3} and {6, 1} and hot grip 7, grip 5 moves
    // to 2, 7 to 3, 8 to 4 and 9 to 5; six remain and the hot index becomes 3.
    std::uint32_t read = write;
    const auto count = static_cast<std::uint32_t>(m_grips.size());
    std::uint32_t hot = m_hotGrip;
    std::size_t next = 0;
    while (read < count) {
        if (next < ranges.size() && read == ranges[next].first) {
            const TGripRange& range = ranges[next++];
            // The entity is read through its grip before a later move or the resize destroys that
            // grip.
            m_byEnt.erase(m_grips[read]->GetEnt());
            if (m_hotGrip != kNoGrip && m_hotGrip >= range.first && m_hotGrip < range.first + range.count)
                hot = kNoGrip;
            read += range.count;
            continue;
        }
        if (read == m_hotGrip && hot != kNoGrip)
            hot = write;
        m_grips[write++] = std::move(m_grips[read++]);
    }
    m_grips.resize(write);
    // A hot index below the first run is unchanged; kNoGrip, or an index past the new end, fails
    // the test and gives kNoGrip.
    m_hotGrip = hot < write ? hot : kNoGrip;
    // Runs before the first gap did not move, so their entries still hold.
    IndexFrom(ranges.front().first);
}

void CGripHandler::UpdateEntGrips(const qor::CEntCollection& ents)
{
    std::vector<TGripRange> ranges;
    qor::CEntCollection::Walk walk(ents);
    while (const qor::CEnt* ent = walk.GetNext())
        if (const TGripRange range = FindEntGrips(ent); range.count != 0)
            ranges.push_back(range);
    std::sort(ranges.begin(), ranges.end(), [](const TGripRange& a, const TGripRange& b) { return a.first < b.first; });
    // Called directly rather than through RemoveEntsGrips, so no OnRemovedGrips goes out; the
    // listeners rebuild from the two calls at the end instead.
    if (!ranges.empty())
        RemoveRanges(std::move(ranges));

    const auto held = static_cast<std::uint32_t>(m_grips.size());
    CConcreteGripsProducer::ProduceGrips(*m_data->GetObjectFactory(), ents, kManyLimit, m_grips);
    IndexFrom(held);
    m_notifiers.ForEach([](INotifier& n) {
        n.OnRemoveAllGrips();
        n.OnAddGrips(0);
    });
}

void CGripHandler::RemoveAllGrips()
{
    m_notifiers.ForEach([](INotifier& n) { n.OnRemoveAllGrips(); });
    m_grips.clear();
    m_byEnt.clear();
    m_hotGrip = kNoGrip;
    m_enabled = true;
}

void CGripHandler::SelectGrip(std::uint32_t index)
{
    // Set before the listeners are called, so GetHotGrip already agrees with the index they
    // receive.
    m_hotGrip = index;
    m_notifiers.ForEach([index](INotifier& n) { n.OnSelectGrip(index); });
}

void CGripHandler::UnselectGrip()
{
    m_hotGrip = kNoGrip;
    m_notifiers.ForEach([](INotifier& n) { n.OnUnselectGrip(); });
}
