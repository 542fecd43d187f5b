#pragma once
#include "platform/geometry/Rect.h"
#include "platform/geometry/SpatialIndex.h"

#include <cstdint>
#include <vector>

class CDisplayEnt;
class CDisplayList;

// The spatial index of the display entities of one manager: their view-plane regions in an R-tree. A pick, a
// window selection, a snap and a culled redraw ask it for what meets a rectangle instead of walking every list;
// the answers come back in display order (list position, then rank in the list), which decides ties. Regions
// change only with the projection (bulk reload) or one entity at a time (remove, insert).
class CDisplayEntIndex
{
public:
    // The lists in the manager's order; an entity's list position is its index here.
    void Rebuild(const std::vector<const CDisplayList*>& lists);
    void Insert(CDisplayEnt* ent, std::uint32_t listPosition);
    // listPosition is the one the entity was inserted with.
    void Remove(CDisplayEnt* ent, std::uint32_t listPosition);
    // After a region change of one entity.
    void Update(CDisplayEnt* ent, const krt::geom::RECT_2D& oldRegion);
    void Clear();

    // The display entities whose regions meet the rectangle, in display order.
    std::vector<CDisplayEnt*> Query(const krt::geom::RECT_2D& rect) const;
    // Those whose regions lie wholly inside it, in display order.
    std::vector<CDisplayEnt*> QueryInside(const krt::geom::RECT_2D& rect) const;
    // Those of one list meeting the rectangle, in list order (the culled draw of a drawing).
    std::vector<CDisplayEnt*> QueryList(std::uint32_t listPosition, const krt::geom::RECT_2D& rect) const;

    // The union of every region held; empty when none is.
    krt::geom::RECT_2D Bounds() const { return m_tree.Bounds(); }

    bool IsValid() const noexcept { return m_valid; }
    void Invalidate() noexcept { m_valid = false; }

private:
    struct TKey
    {
        CDisplayEnt* ent;
        std::uint32_t listPosition;
        friend bool operator==(const TKey&, const TKey&) = default;
    };

    krt::geom::CSpatialIndex<TKey> m_tree;
    bool m_valid = false;
};
