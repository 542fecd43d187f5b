/*
 * Keeps a point cloud as parallel arrays of offsets, colours and marks, and answers clip queries
 * through a tree of boxes over runs of those arrays. Points are added first, then ComputeTree
 * sorts them and permutes the three arrays together; adding or moving a point afterwards makes the
 * tree invalid, and both queries report nothing until it is computed again. A query moves its
 * planes into the offsets' frame, discards boxes outside them and passes the surviving points
 * through Batch to the listener. Selecting and deleting work on the mark bits and leave the tree
 * valid.
 */
#include "platform/geometry/PntCld.h"

#include <algorithm>
#include <array>
#include <limits>

namespace krt {

using geom::PNT_3D;

namespace {

constexpr std::uint32_t kLeafSize = 64;
constexpr int kBatchSize = 256;

} // namespace

// Collects reported points and hands them to the listener in batches.
class CPntCld::Batch
{
public:
    explicit Batch(IPntCldListener& listener) : m_listener(listener) {}
    // Delivers the last, partly filled batch when the query returns, so the listener must still be
    // alive then.
    ~Batch() { Flush(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Add(const CCldCadPnt& p)
    {
        m_points[static_cast<std::size_t>(m_count++)] = p;
        ++m_total;
        if (m_count == kBatchSize)
            Flush();
    }
    void Flush()
    {
        // The buffer is reused after the call, so a listener has to copy what it wants to keep. A
        // query without hits never calls OnPnts.
        if (m_count > 0)
            m_listener.OnPnts(m_count, m_points.data());
        m_count = 0;
    }
    int Total() const { return m_total; }

private:
    IPntCldListener& m_listener;
    std::array<CCldCadPnt, kBatchSize> m_points;
    int m_count = 0;
    int m_total = 0;
};

void CPntCld::SetRefPnt(const PNT_3D& reference)
{
    // The nodes hold boxes of offsets, so the tree stays valid when the reference moves; only the
    // world box has to be computed again.
    m_reference = reference;
    m_boxValid = false;
}

void CPntCld::Reserve(std::size_t count)
{
    m_offsets.reserve(count);
    m_colors.reserve(count);
    m_marks.reserve(count);
}

std::uint32_t CPntCld::AddPnt(const PNT_3D& world, std::uint32_t color)
{
    // The difference is taken in double and only then narrowed, so that large world coordinates
    // cancel before float precision applies.
    const geom::VECTOR_3D d = world - m_reference;
    m_offsets.push_back({static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)});
    m_colors.push_back(color);
    m_marks.push_back(0);
    m_treeValid = false;
    m_boxValid = false;
    return GetNumPnts() - 1;
}

PNT_3D CPntCld::GetRelPnt(std::uint32_t index) const
{
    const Offset& o = m_offsets[index];
    return {o.x, o.y, o.z};
}

PNT_3D CPntCld::GetPnt(std::uint32_t index) const
{
    return m_reference + geom::VECTOR_3D(GetRelPnt(index));
}

void CPntCld::SetPnt(std::uint32_t index, const PNT_3D& world)
{
    SetPntIgnoreRef(index, PNT_3D(world - m_reference));
}

void CPntCld::SetPntIgnoreRef(std::uint32_t index, const PNT_3D& offset)
{
    m_offsets[index] = {static_cast<float>(offset.x), static_cast<float>(offset.y), static_cast<float>(offset.z)};
    m_treeValid = false;
    m_boxValid = false;
}

// A point while the tree is built: its offset and where it came from.
struct CPntCld::BuildItem
{
    Offset o;
    std::uint32_t index;

    float Coord(int axis) const { return axis == 0 ? o.x : axis == 1 ? o.y : o.z; }
};

void CPntCld::ComputeTree()
{
    // The points are sorted into the tree's order in one array, then the cloud takes that order as its own:
    // a part of the tree is a run of points, which a walk reads straight through.
    std::vector<BuildItem> items(m_offsets.size());
    for (std::uint32_t i = 0; i < items.size(); ++i)
        items[i] = {m_offsets[i], i};
    m_nodes.clear();
    if (!items.empty())
        Build(items, 0, static_cast<std::uint32_t>(items.size()), 0);
    m_nodes.shrink_to_fit();
    // Colours and marks are read by old index and written by new one, so they need fresh arrays:
    // permuting in place would overwrite values still to be read. The offsets travel inside the
    // items and can go straight back.
    std::vector<std::uint32_t> colors(m_colors.size());
    std::vector<std::uint8_t> marks(m_marks.size());
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        m_offsets[i] = items[i].o;
        colors[i] = m_colors[items[i].index];
        marks[i] = m_marks[items[i].index];
    }
    m_colors = std::move(colors);
    m_marks = std::move(marks);
    m_treeValid = true;
}

// Writes the node for the run of count items from first, then its children, and returns its index
// in m_nodes. A parent is pushed before its children, so the root is node 0, where the queries
// start. Items are reordered only within the given run, so runs of nodes built earlier still hold.
std::int32_t CPntCld::Build(std::vector<BuildItem>& items, std::uint32_t first, std::uint32_t count, int depth)
{
    Node node{};
    for (int k = 0; k < 3; ++k) {
        node.min[k] = std::numeric_limits<float>::infinity();
        node.max[k] = -std::numeric_limits<float>::infinity();
    }
    for (std::uint32_t i = first; i < first + count; ++i)
        for (int k = 0; k < 3; ++k) {
            node.min[k] = std::min(node.min[k], items[i].Coord(k));
            node.max[k] = std::max(node.max[k], items[i].Coord(k));
        }
    node.first = first;
    node.count = count;
    const auto id = static_cast<std::int32_t>(m_nodes.size());
    m_nodes.push_back(node);
    if (count <= kLeafSize || depth > 48) {
        OrderLeaf(items, first, count);
        return id;
    }
    // Split at the median of the longest side.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (node.max[k] - node.min[k] > node.max[axis] - node.min[axis])
            axis = k;
    // No split can separate points without extent, so the node stays a leaf however many it holds,
    // with left and right at -1.
    if (!(node.max[axis] > node.min[axis]))
        return id; // all points coincide
    // nth_element leaves no larger coordinate before the median and no smaller one after it, which
    // is all a split needs, at less cost than a full sort.
    const std::uint32_t half = count / 2;
    std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
                     [&](const BuildItem& a, const BuildItem& b) { return a.Coord(axis) < b.Coord(axis); });
    const std::int32_t left = Build(items, first, half, depth + 1);
    const std::int32_t right = Build(items, first + half, count - half, depth + 1);
    // The node is looked up by index again, because the recursive calls push to m_nodes and may
    // move its storage; the local node is only a copy.
    m_nodes[static_cast<std::size_t>(id)].left = left;
    m_nodes[static_cast<std::size_t>(id)].right = right;
    return id;
}

void CPntCld::OrderLeaf(std::vector<BuildItem>& items, std::uint32_t first, std::uint32_t count)
{
    // Median splits down to single points, without nodes: a drawing that takes every n-th point of a leaf then
    // takes one of each part of about n points.
    if (count < 2)
        return;
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::numeric_limits<float>::infinity();
        hi[k] = -lo[k];
    }
    for (std::uint32_t i = first; i < first + count; ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], items[i].Coord(k));
            hi[k] = std::max(hi[k], items[i].Coord(k));
        }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[axis] - lo[axis])
            axis = k;
    if (!(hi[axis] > lo[axis]))
        return;
    // With count at least 2 both halves are smaller than the run, so the recursion ends. Of 8
    // points, taking every 4th gives positions 0 and 4, one from each side of the first split.
    const std::uint32_t half = count / 2;
    std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
                     [&](const BuildItem& a, const BuildItem& b) { return a.Coord(axis) < b.Coord(axis); });
    OrderLeaf(items, first, half);
    OrderLeaf(items, first + half, count - half);
}

std::size_t CPntCld::GetMemoryUsage() const
{
    return m_offsets.capacity() * sizeof(Offset) + m_colors.capacity() * sizeof(std::uint32_t) + m_marks.capacity() +
           m_nodes.capacity() * sizeof(Node);
}

geom::RECT_3D CPntCld::GetBdry() const
{
    // Extents, picks and display regions ask often; the points change seldom.
    if (m_boxValid)
        return m_box;
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::numeric_limits<float>::infinity();
        hi[k] = -lo[k];
    }
    for (std::uint32_t i = 0; i < GetNumPnts(); ++i) {
        if (IsPntDeleted(i))
            continue;
        const Offset& o = m_offsets[i];
        lo[0] = std::min(lo[0], o.x), hi[0] = std::max(hi[0], o.x);
        lo[1] = std::min(lo[1], o.y), hi[1] = std::max(hi[1], o.y);
        lo[2] = std::min(lo[2], o.z), hi[2] = std::max(hi[2], o.z);
    }
    geom::RECT_3D box;
    // With no live point lo stays at infinity, above hi, and the box is left as constructed.
    if (lo[0] <= hi[0]) {
        box.updateRegion(m_reference + geom::VECTOR_3D(lo[0], lo[1], lo[2]));
        box.updateRegion(m_reference + geom::VECTOR_3D(hi[0], hi[1], hi[2]));
    }
    m_box = box;
    m_boxValid = true;
    return box;
}

bool CPntCld::SelPnt(std::uint32_t index, bool toggle)
{
    if (index >= GetNumPnts() || IsPntDeleted(index))
        return false;
    const bool was = IsPntSelected(index);
    const bool now = toggle ? !was : true;
    if (now != was) {
        m_marks[index] = static_cast<std::uint8_t>(m_marks[index] ^ kSelected);
        // Adding the largest 32-bit value wraps round to subtracting one. The count changes only
        // when the bit does, so picking a selected point again without toggle does not count it
        // twice.
        m_selected += now ? 1 : static_cast<std::uint32_t>(-1);
    }
    return true;
}

void CPntCld::UnSelPnts()
{
    if (m_selected == 0)
        return;
    for (std::uint8_t& m : m_marks)
        m = static_cast<std::uint8_t>(m & ~kSelected);
    m_selected = 0;
}

std::uint32_t CPntCld::DelSelPnts()
{
    std::uint32_t count = 0;
    if (m_selected == 0)
        return 0;
    for (std::uint8_t& m : m_marks)
        if (m & kSelected) {
            // Assigning clears the selected bit as well, and SelPnt refuses deleted points, so no
            // point is both selected and deleted and m_deleted counts each one once.
            m = kDeleted;
            ++count;
        }
    m_selected = 0;
    m_deleted += count;
    m_boxValid = false;
    return count;
}

std::vector<CPntCld::RelPlane> CPntCld::Relative(const std::vector<geom::PLANE_3D>& planes) const
{
    // n . (ref + r) + d = n . r + (d + n . ref): the planes move to the offsets' frame once per query.
    std::vector<RelPlane> out;
    // A plane x <= 1005, stored as normal (1, 0, 0) and d = -1005, gets d = -5 for a reference at
    // x = 1000, so offsets are tested without going back to world coordinates.
    out.reserve(planes.size());
    for (const geom::PLANE_3D& p : planes)
        out.push_back({{p.normal.x, p.normal.y, p.normal.z}, p.d + p.normal.Dot(geom::VECTOR_3D(m_reference))});
    return out;
}

int CPntCld::Classify(const Node& node, const std::vector<RelPlane>& planes)
{
    bool across = false;
    for (const RelPlane& p : planes) {
        // The box corners nearest and farthest along the normal.
        double lo = p.d, hi = p.d;
        for (int k = 0; k < 3; ++k) {
            // The smaller product belongs to the nearest corner whatever the sign of n[k]. For
            // normal (-1, 0, 0), d = 2 and x from 0 to 5 the products are 0 and -5, so lo = -3 and
            // hi = 2: the plane cuts the box.
            const double a = p.n[k] * node.min[k], b = p.n[k] * node.max[k];
            lo += std::min(a, b);
            hi += std::max(a, b);
        }
        if (lo > 0.0)
            return -1;
        if (hi > 0.0)
            across = true;
    }
    return across ? 0 : 1;
}

bool CPntCld::Inside(const Offset& o, const std::vector<RelPlane>& planes)
{
    for (const RelPlane& p : planes)
        if (p.n[0] * o.x + p.n[1] * o.y + p.n[2] * o.z + p.d > 0.0)
            return false;
    return true;
}

void CPntCld::Report(Batch& batch, std::uint32_t index) const
{
    batch.Add({GetPnt(index), index, m_colors[index], IsPntSelected(index)});
}

void CPntCld::GetPnts_Clip(IPntCldListener& listener, const std::vector<geom::PLANE_3D>& planes, int step) const
{
    if (!m_treeValid || m_nodes.empty())
        return;
    const std::vector<RelPlane> rel = Relative(planes);
    const std::uint32_t stride = static_cast<std::uint32_t>(std::max(step, 1));
    Batch batch(listener);
    // Below a box wholly inside, neither child boxes nor points need a plane test; the flag
    // carries that down.
    std::vector<std::pair<std::int32_t, bool>> stack = {{0, false}}; // node, known to be wholly inside
    while (!stack.empty()) {
        const auto [id, inside] = stack.back();
        stack.pop_back();
        const Node& node = m_nodes[static_cast<std::size_t>(id)];
        const int where = inside ? 1 : Classify(node, rel);
        if (where < 0)
            continue;
        if (node.left >= 0) {
            // The right child goes on first, so that the left one is taken first and points come
            // out by rising index.
            stack.push_back({node.right, where > 0});
            stack.push_back({node.left, where > 0});
            continue;
        }
        // The stride starts anew in each leaf: with step 10, a leaf of 50 points offers its points
        // 0, 10, 20, 30 and 40, and a deleted or clipped one gets no substitute.
        for (std::uint32_t i = node.first; i < node.first + node.count; i += stride) {
            if (!IsPntDeleted(i) && (where > 0 || Inside(m_offsets[i], rel)))
                Report(batch, i);
        }
    }
}

void CPntCld::GetPnts_LodClip(IPntCldListener& listener, double pixelSize, const std::vector<geom::PLANE_3D>& planes,
                              int maxPoints) const
{
    if (!m_treeValid || m_nodes.empty() || maxPoints <= 0)
        return;
    const std::vector<RelPlane> rel = Relative(planes);
    Batch batch(listener);
    // Breadth first, so that a cut by maxPoints leaves an even sample rather than one corner in full.
    std::vector<std::int32_t> level = {0};
    while (!level.empty() && batch.Total() < maxPoints) {
        std::vector<std::int32_t> next;
        std::vector<std::pair<std::int32_t, bool>> reporting; // node, one point only
        for (std::int32_t id : level) {
            const Node& node = m_nodes[static_cast<std::size_t>(id)];
            if (Classify(node, rel) < 0)
                continue;
            const double size =
                std::max({node.max[0] - node.min[0], node.max[1] - node.min[1], node.max[2] - node.min[2]});
            const bool small = size <= pixelSize;
            if (node.left >= 0 && !small) {
                next.push_back(node.left);
                next.push_back(node.right);
            } else {
                reporting.push_back({id, small});
            }
        }
        // A part below a pixel gives one point, a leaf above it all of its points; when the budget cannot take
        // every part of this level, evenly spaced ones are taken.
        const double budget = maxPoints - batch.Total();
        // The loop condition keeps the budget at 1 or more. 500 parts for a budget of 200 give a
        // stride of 2.5, which truncates to parts 0, 2, 5, 7 and so on. A leaf may give many
        // points, so the loops below still check the total.
        const double stride = std::max(1.0, static_cast<double>(reporting.size()) / budget);
        for (double k = 0; k < static_cast<double>(reporting.size()) && batch.Total() < maxPoints; k += stride) {
            const auto [id, small] = reporting[static_cast<std::size_t>(k)];
            const Node& node = m_nodes[static_cast<std::size_t>(id)];
            for (std::uint32_t i = node.first; i < node.first + node.count && batch.Total() < maxPoints; ++i) {
                // A small part gives its first live point inside the planes, which need not be the
                // one at node.first; a part without one gives nothing.
                if (IsPntDeleted(i) || !Inside(m_offsets[i], rel))
                    continue;
                Report(batch, i);
                if (small)
                    break;
            }
        }
        level = std::move(next);
    }
}

} // namespace krt
