#pragma once
#include "displaylist/manager/CDisplayListPlaces.h"

#include <cstdint>

class CDisplayEnt;

// The display entities of one drawing (or of one block appearance), in display order: an intrusive list that
// owns its nodes. Every node carries a rank that grows along the list, so that the answers of the spatial index
// can be put back into display order, which decides ties between hits.
class CDisplayList
{
public:
    CDisplayList() = default;
    ~CDisplayList(); // destroys the nodes
    CDisplayList(const CDisplayList&) = delete;
    CDisplayList& operator=(const CDisplayList&) = delete;

    // Links at the end with the next rank, sets the node's owner list.
    void Append(CDisplayEnt* ent);
    // Unlinks without destroying.
    void Unlink(CDisplayEnt* ent);
    // Moves a node of this list to stand just before another one (an entity put back in its place), with a
    // rank between its new neighbours'.
    void MoveBefore(CDisplayEnt* ent, CDisplayEnt* before);
    // Links the replacement where the old node stands, with its rank, and unlinks the old one (not destroyed).
    void Replace(CDisplayEnt* old, CDisplayEnt* replacement);
    // Destroys every node.
    void Clear();

    CDisplayEnt* First() const noexcept { return m_first; }
    CDisplayEnt* Last() const noexcept { return m_last; }
    std::uint32_t GetCount() const noexcept { return m_count; }

    // The places of the nodes among those meeting the rectangle at the pixel size, walked again only when the list
    // did more since than replace and unlink nodes, or the rectangle or the pixel size is another.
    const CDisplayListPlaces& PlacesMeeting(const krt::geom::RECT_2D& rect, double pixelSize);
    // The regions of the nodes were computed again where they stand.
    void ForgetPlaces() noexcept { m_places.Forget(); }

    // Ranks leave room between neighbours for the nodes moved there; a full gap renumbers the list.
    static constexpr std::uint64_t kRankStep = std::uint64_t{1} << 20;

private:
    void Renumber() noexcept;

    CDisplayEnt* m_first = nullptr;
    CDisplayEnt* m_last = nullptr;
    std::uint32_t m_count = 0;
    std::uint64_t m_nextRank = 0;
    CDisplayListPlaces m_places;
};
