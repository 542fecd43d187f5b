/*
 * Answers, for one rectangle at one pixel size, how many earlier nodes of a display list meet it,
 * from two parallel arrays indexed by slot. Build fills them in one walk, OnReplaced and
 * OnUnlinked patch a single slot, and PlacesOf sums the flags. Slots are fixed at the build, so a
 * rank without one switches the record off until the next Build. IsFor has to be asked first,
 * since PlacesOf does not look at m_built.
 */
#include "displaylist/manager/CDisplayListPlaces.h"

#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayList.h"

#include <algorithm>

bool CDisplayListPlaces::IsFor(const krt::geom::RECT_2D& rect, double pixelSize) const noexcept
{
    return m_built && m_pixelSize == pixelSize && m_rect.xmin == rect.xmin && m_rect.ymin == rect.ymin &&
           m_rect.xmax == rect.xmax && m_rect.ymax == rect.ymax;
}

void CDisplayListPlaces::Build(const CDisplayList& list, const krt::geom::RECT_2D& rect, double pixelSize)
{
    m_rect = rect;
    m_pixelSize = pixelSize;
    m_ranks.clear();
    m_meets.clear();
    m_ranks.reserve(list.GetCount());
    m_meets.reserve(list.GetCount());
    m_count = 0;
    for (CDisplayEnt* d = list.First(); d; d = d->Next()) {
        const bool meets = d->Intersects(pixelSize, rect);
        m_ranks.push_back(d->GetRank());
        m_meets.push_back(meets ? 1 : 0);
        m_count += meets ? 1 : 0;
    }
    m_built = true;
}

std::optional<std::size_t> CDisplayListPlaces::SlotOf(std::uint64_t rank) const
{
    if (m_ranks.empty())
        return std::nullopt;
    // A list appended to in order, or numbered again, has ranks one step apart: the slot is guessed first, so that
    // an edit of many entities does not search the whole array for each.
    const std::uint64_t guess = (rank - std::min(rank, m_ranks.front())) / CDisplayList::kRankStep;
    if (guess < m_ranks.size() && m_ranks[guess] == rank)
        return static_cast<std::size_t>(guess);
    const auto at = std::lower_bound(m_ranks.begin(), m_ranks.end(), rank);
    if (at == m_ranks.end() || *at != rank)
        return std::nullopt;
    return static_cast<std::size_t>(at - m_ranks.begin());
}

void CDisplayListPlaces::OnReplaced(std::uint64_t rank, CDisplayEnt& replacement)
{
    if (!m_built)
        return;
    const std::optional<std::size_t> slot = SlotOf(rank);
    if (!slot) {
        m_built = false;
        return;
    }
    const std::uint8_t meets = replacement.Intersects(m_pixelSize, m_rect) ? 1 : 0;
    m_count = m_count - m_meets[*slot] + meets;
    m_meets[*slot] = meets;
}

void CDisplayListPlaces::OnUnlinked(std::uint64_t rank)
{
    if (!m_built)
        return;
    const std::optional<std::size_t> slot = SlotOf(rank);
    if (!slot) {
        m_built = false;
        return;
    }
    m_count -= m_meets[*slot];
    // The slot and its rank stay, so later slots keep their index and a second call for this rank
    // subtracts 0.
    m_meets[*slot] = 0;
}

std::vector<std::optional<std::uint32_t>> CDisplayListPlaces::PlacesOf(const std::vector<std::uint64_t>& ranks) const
{
    std::vector<std::optional<std::uint32_t>> places(ranks.size());
    std::size_t slot = 0;
    std::uint32_t before = 0; // nodes meeting the rectangle in the slots passed
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        // The cursor only moves forward, so the ranks must not decrease. With flags 1, 0, 1 the
        // first and third nodes get places 0 and 1, and the second gets none.
        while (slot < m_ranks.size() && m_ranks[slot] < ranks[i])
            before += m_meets[slot++];
        if (slot < m_ranks.size() && m_ranks[slot] == ranks[i] && m_meets[slot] != 0)
            places[i] = before;
    }
    return places;
}
