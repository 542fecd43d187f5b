#pragma once
#include "platform/geometry/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

class CDisplayEnt;
class CDisplayList;

// Where each node of one display list stands among the nodes that meet one rectangle at one pixel size, in list
// order: the places a whole draw of that rectangle cuts its interleaved passes from. One walk of the list builds
// it; the list keeps it true as it replaces and unlinks nodes, so that every part drawn again after an edit finds
// its entities' places from two flat arrays instead of walking the whole list. Anything else the list does, and a
// region changed in place, forgets it.
class CDisplayListPlaces
{
public:
    // Whether it holds the places of every node of its list for this rectangle and pixel size.
    bool IsFor(const krt::geom::RECT_2D& rect, double pixelSize) const noexcept;
    void Build(const CDisplayList& list, const krt::geom::RECT_2D& rect, double pixelSize);
    // Its arrays are kept for the next build.
    void Forget() noexcept { m_built = false; }

    // A replacement took the place and rank of the node of this rank.
    void OnReplaced(std::uint64_t rank, CDisplayEnt& replacement);
    // The node of this rank left the list.
    void OnUnlinked(std::uint64_t rank);

    // How many nodes meet the rectangle.
    std::uint32_t GetCount() const noexcept { return m_count; }
    // The places among them of nodes given in list order, each absent when its node does not meet the
    // rectangle. One pass over the arrays, however many the nodes.
    std::vector<std::optional<std::uint32_t>> PlacesOf(const std::vector<std::uint64_t>& ranks) const;

private:
    // The slot of the node of this rank; none when no node of the list had it at the build.
    std::optional<std::size_t> SlotOf(std::uint64_t rank) const;

    krt::geom::RECT_2D m_rect;
    double m_pixelSize = 0.0;
    std::vector<std::uint64_t> m_ranks; // every node's rank at the build, in list order (so growing)
    std::vector<std::uint8_t> m_meets;  // whether the node now in that slot meets the rectangle
    std::uint32_t m_count = 0;
    bool m_built = false;
};
