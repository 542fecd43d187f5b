/*
 * Runs point picks. Pick resets the held hits, initialises the filters, gathers the candidates
 * around the point and hands them to the picker, which has the selector as its strategy: AcceptEnt
 * decides what is tested, OnEntHit takes each hit. The single selector shows its held hit to the
 * filters; the multiple one shows them an empty state and null, and does its own sorting and
 * limiting.
 */
#include "select/pick/CEntSelector.h"

#include "core/CQUOR.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "select/pick/CDisplayEntCandidates.h"
#include "select/pick/IEntPicker.h"
#include "select/pick/PickerView.h"

#include <algorithm>

namespace {

krt::geom::RECT_2D ApertureAround(const CQUORView* view, const krt::geom::PNT_2D& point, double dx, double dy)
{
    const double p = PixelSizeOf(view);
    // Two pixels are added on each side: at a pixel size of 0.5, a point at 10 with a half width
    // of 3 gives 6 to 14.
    return {point.x - dx - 2 * p, point.y - dy - 2 * p, point.x + dx + 2 * p, point.y + dy + 2 * p};
}

// The entity a pick answers: the outermost insert for a part of one.
qor::CEnt* Outermost(const qor::CEntInsertStackState& state, qor::CEnt* ent)
{
    return state.GetNoInsert() != 0 && state.GetBaseInsert() ? state.GetBaseInsert() : ent;
}

} // namespace

// --- the chain

CEntSelector::CEntSelector(const CQUORView* view, IEntSelectorStrategy* strategy,
                           qor::enumSelectLayersLockedStatus mode, bool useControllerFilters)
    : m_strategy(strategy), m_view(view)
{
    m_chain = FilterChain(*view, strategy, useControllerFilters);
    // The derived selector is not built yet, so a callback made during this call could not reach
    // its overrides.
    m_picker = view->GetViewStrategy()->CreatePicker(this, mode);
}

CEntSelector::~CEntSelector() = default;

bool CEntSelector::CanProcessAll(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                                 const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) const
{
    // The first refusal ends the round, so later filters are not asked; an empty chain accepts
    // everything.
    return std::all_of(m_chain.begin(), m_chain.end(), [&](IEntSelectorStrategy* filter) {
        return filter->CanProcess(state, ent, bestState, bestEnt);
    });
}

bool CEntSelector::CanUpdateAll(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance,
                                const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt,
                                double bestDistance) const
{
    // Distance is compared by the filters alone: with an empty chain each hit passes, however far
    // it is.
    return std::all_of(m_chain.begin(), m_chain.end(), [&](IEntSelectorStrategy* filter) {
        return filter->CanUpdate(state, ent, distance, bestState, bestEnt, bestDistance);
    });
}

void CEntSelector::DoUpdateAll(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance) const
{
    // Runs only after the whole chain has agreed, so a filter that remembers its last taken hit
    // never records a refused one.
    for (IEntSelectorStrategy* filter : m_chain)
        filter->DoUpdate(state, ent, distance);
}

void CEntSelector::InitAll() const
{
    for (IEntSelectorStrategy* filter : m_chain)
        filter->Init();
}

void CEntSelector::RefreshIterator(const krt::geom::RECT_2D& near)
{
    // The member keeps the iterator alive while the picker works with the plain pointer.
    m_iterator = CDisplayEntCandidates::Near(*m_view, near);
}

// --- single

CSingleEntSelector::CSingleEntSelector(const CQUORView* view, IEntSelectorStrategy* strategy,
                                       qor::enumSelectLayersLockedStatus mode, bool useControllerFilters)
    : CEntSelector(view, strategy, mode, useControllerFilters)
{}

qor::CEnt* CSingleEntSelector::Pick(const krt::geom::PNT_2D& point, double dx, double dy)
{
    m_bestEnt = nullptr;
    m_bestCode = 0;
    // Infinity lets the first hit at a finite distance pass a strictly nearer test.
    m_bestDistance = std::numeric_limits<double>::infinity();
    m_bestState.Clear();
    m_bestTransform = krt::geom::Matrix44::Identity();
    // Done per pick, because filters may carry state, such as a best priority, over from the
    // previous one.
    InitAll();
    RefreshIterator(ApertureAround(m_view, point, dx, dy));
    if (m_picker)
        m_picker->Pick(m_iterator.get(), point, dx, dy);
    return m_bestEnt ? Outermost(m_bestState, m_bestEnt) : nullptr;
}

bool CSingleEntSelector::AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent)
{
    return CanProcessAll(state, ent, m_bestState, m_bestEnt);
}

void CSingleEntSelector::OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                                  const qor::CEnt* ent, std::uint32_t code, double distance)
{
    // With the base filter, hits at 5, 3 and 3 leave the second: 3 beats 5, but the last is not
    // strictly nearer.
    if (!CanUpdateAll(state, ent, distance, m_bestState, m_bestEnt, m_bestDistance))
        return;
    DoUpdateAll(state, ent, distance);
    m_bestState = state;
    m_bestTransform = toWorld;
    m_bestEnt = const_cast<qor::CEnt*>(ent);
    m_bestDistance = distance;
    m_bestCode = code;
}

// --- multiple

CMultiEntSelector::CMultiEntSelector(const CQUORView* view, IEntSelectorStrategy* strategy,
                                     qor::enumSelectLayersLockedStatus mode, bool useControllerFilters)
    : CEntSelector(view, strategy, mode, useControllerFilters)
{}

void CMultiEntSelector::Pick(const krt::geom::PNT_2D& point, double dx, double dy, std::uint32_t maxCount,
                             std::vector<qor::CEnt*>& out)
{
    m_current = nullptr;
    m_currentDistance = std::numeric_limits<double>::infinity();
    m_maxCount = maxCount;
    m_hits.clear();
    InitAll();
    RefreshIterator(ApertureAround(m_view, point, dx, dy));
    if (m_picker)
        m_picker->Pick(m_iterator.get(), point, dx, dy);
    // The last entity is still held when the picker returns and would be missing from the list
    // without this.
    FlushCurrent();
    out.resize(m_hits.size());
    std::transform(m_hits.begin(), m_hits.end(), out.begin(), [](const THit& hit) { return hit.ent; });
}

bool CMultiEntSelector::AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent)
{
    return CanProcessAll(state, ent, m_emptyState, nullptr);
}

void CMultiEntSelector::OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44&,
                                 const qor::CEnt* ent, std::uint32_t, double distance)
{
    // Against an infinite best distance the base filter lets every finite hit through, so a nearer
    // entity does not shut out the others.
    if (!CanUpdateAll(state, ent, distance, m_emptyState, nullptr, std::numeric_limits<double>::infinity()))
        return;
    DoUpdateAll(state, ent, distance);
    qor::CEnt* picked = Outermost(state, const_cast<qor::CEnt*>(ent));
    // Hits on A at 4, A at 2 and B at 3 file A with 2 and then B with 3.
    if (picked != m_current) {
        // Must come before the two assignments, since it files the old entity with the old
        // distance.
        FlushCurrent();
        m_current = picked;
        m_currentDistance = distance;
    } else if (distance < m_currentDistance) {
        m_currentDistance = distance;
    }
}

void CMultiEntSelector::FlushCurrent()
{
    qor::CEnt* current = std::exchange(m_current, nullptr);
    // A count of 0 keeps nothing (there is no last entry to compare with).
    if (!current || m_maxCount == 0)
        return;
    // The last entry is the farthest. With a limit of 2 and hits at 1 and 3, a new 3 is dropped,
    // while a new 2 replaces the old 3.
    if (m_hits.size() >= m_maxCount) {
        if (!(m_currentDistance < m_hits.back().distance))
            return;
        m_hits.pop_back();
    }
    // The upper bound lies behind equal distances, so the earlier hit stays in front.
    const auto after = std::upper_bound(m_hits.begin(), m_hits.end(), m_currentDistance,
                                        [](double d, const THit& hit) { return d < hit.distance; });
    m_hits.insert(after, {current, m_currentDistance});
}
