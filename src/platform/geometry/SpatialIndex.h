#pragma once

#include "platform/geometry/Rect.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace krt::geom {

// An R-tree of 2D boxes, each with a payload (an index, a pointer, a small handle): what lies in or near a region
// is found without walking everything. Boxes of zero size are kept; empty rectangles are refused. A payload is
// removed by its box and value, which must match what was inserted. Answers come in the tree's order, not in the
// order of insertion; callers that need an order put it back themselves.
template <class Payload>
class CSpatialIndex
{
public:
    using Entry = std::pair<RECT_2D, Payload>;

    CSpatialIndex() = default;
    // Packs all entries at once: faster to build and faster to query than inserting one by one.
    explicit CSpatialIndex(const std::vector<Entry>& entries) { BulkLoad(entries); }

    // Replaces the contents by the entries (empty rectangles among them are skipped).
    void BulkLoad(const std::vector<Entry>& entries)
    {
        m_tree.clear();
        std::vector<Value> values;
        values.reserve(entries.size());
        for (const Entry& e : entries)
            if (e.first.validRegion())
                values.emplace_back(ToBox(e.first), e.second);
        m_tree = Tree(values.begin(), values.end());
    }
    // The same for count entries made on demand by at(i), i from 0 to count - 1, each with a valid box: no list
    // of entries is held beside the tree while it is packed (the packing reads each entry twice, once to place it
    // and once to copy it into its node), so a million entries cost the tree and the packing's own order only.
    template <class At>
    void BulkLoadAt(std::size_t count, const At& at)
    {
        m_tree.clear();
        m_tree = Tree(MadeIterator<At>(at, 0), MadeIterator<At>(at, count));
    }
    // Exchanges the contents of two indexes without copying a node.
    void Swap(CSpatialIndex& other) noexcept { m_tree.swap(other.m_tree); }
    bool Insert(const RECT_2D& box, const Payload& payload)
    {
        if (!box.validRegion())
            return false;
        m_tree.insert(Value(ToBox(box), payload));
        return true;
    }
    // Removes one entry with this box and payload; false when there is none.
    bool Remove(const RECT_2D& box, const Payload& payload)
    {
        return box.validRegion() && m_tree.remove(Value(ToBox(box), payload)) > 0;
    }
    void Clear() { m_tree.clear(); }

    std::size_t Size() const { return m_tree.size(); }
    bool IsEmpty() const { return m_tree.empty(); }
    // The union of all boxes; empty when the index is.
    RECT_2D Bounds() const
    {
        if (m_tree.empty())
            return {};
        return FromBox(m_tree.bounds());
    }

    // Calls f(box, payload) for every entry whose box meets the region (touching counts). When f returns bool,
    // false stops the walk.
    template <class F>
    void Query(const RECT_2D& region, F&& f) const
    {
        if (!region.validRegion())
            return;
        for (auto it = m_tree.qbegin(boost::geometry::index::intersects(ToBox(region))); it != m_tree.qend(); ++it) {
            if constexpr (std::is_same_v<std::invoke_result_t<F&, const RECT_2D&, const Payload&>, bool>) {
                if (!f(FromBox(it->first), it->second))
                    return;
            } else {
                f(FromBox(it->first), it->second);
            }
        }
    }
    // The payloads whose boxes meet the region.
    std::vector<Payload> Query(const RECT_2D& region) const
    {
        std::vector<Payload> out;
        Query(region, [&](const RECT_2D&, const Payload& p) { out.push_back(p); });
        return out;
    }
    // The payloads whose boxes lie wholly inside the region.
    std::vector<Payload> QueryInside(const RECT_2D& region) const
    {
        std::vector<Payload> out;
        if (!region.validRegion())
            return out;
        for (auto it = m_tree.qbegin(boost::geometry::index::covered_by(ToBox(region))); it != m_tree.qend(); ++it)
            out.push_back(it->second);
        return out;
    }
    // The k entries whose boxes are nearest to the point (distance 0 for boxes holding it), nearest first.
    std::vector<Payload> Nearest(const PNT_2D& p, std::size_t k) const
    {
        std::vector<Payload> out;
        for (auto it = m_tree.qbegin(boost::geometry::index::nearest(Point(p.x, p.y), static_cast<unsigned>(k)));
             it != m_tree.qend(); ++it)
            out.push_back(it->second);
        return out;
    }

private:
    using Point = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
    using Box = boost::geometry::model::box<Point>;
    using Value = std::pair<Box, Payload>;
    using Tree = boost::geometry::index::rtree<Value, boost::geometry::index::rstar<16>>;

    // A random-access iterator over entries made by at(i) when read.
    template <class At>
    class MadeIterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using reference = Value;
        using pointer = void;

        MadeIterator() = default;
        MadeIterator(const At& at, std::size_t i) : m_at(&at), m_i(static_cast<difference_type>(i)) {}
        Value operator*() const
        {
            const Entry entry = (*m_at)(static_cast<std::size_t>(m_i));
            return Value(ToBox(entry.first), entry.second);
        }
        Value operator[](difference_type n) const { return *(*this + n); }
        MadeIterator& operator++() { return ++m_i, *this; }
        MadeIterator& operator--() { return --m_i, *this; }
        MadeIterator operator++(int) { return MadeIterator(*m_at, static_cast<std::size_t>(m_i++)); }
        MadeIterator operator--(int) { return MadeIterator(*m_at, static_cast<std::size_t>(m_i--)); }
        MadeIterator& operator+=(difference_type n) { return m_i += n, *this; }
        MadeIterator& operator-=(difference_type n) { return m_i -= n, *this; }
        friend MadeIterator operator+(MadeIterator it, difference_type n) { return it += n; }
        friend MadeIterator operator+(difference_type n, MadeIterator it) { return it += n; }
        friend MadeIterator operator-(MadeIterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const MadeIterator& a, const MadeIterator& b) { return a.m_i - b.m_i; }
        friend bool operator==(const MadeIterator& a, const MadeIterator& b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const MadeIterator& a, const MadeIterator& b) { return a.m_i <=> b.m_i; }

    private:
        const At* m_at = nullptr;
        difference_type m_i = 0;
    };

    static Box ToBox(const RECT_2D& r) { return Box(Point(r.xmin, r.ymin), Point(r.xmax, r.ymax)); }
    static RECT_2D FromBox(const Box& b)
    {
        return RECT_2D(b.min_corner().template get<0>(), b.min_corner().template get<1>(),
                       b.max_corner().template get<0>(), b.max_corner().template get<1>());
    }

    Tree m_tree;
};

} // namespace krt::geom
