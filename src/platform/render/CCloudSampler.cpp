#include "platform/render/CCloudSampler.h"

#include "platform/geometry/PntCld.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/C3DRndProjector.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace render {

using krt::TCldNode;
using krt::geom::PNT_3D;

namespace {

// Below this many points one thread walks the whole cloud: starting others costs more than it saves.
constexpr std::uint32_t kThreadedPoints = 1u << 16;
constexpr unsigned kMostThreads = 8;
// Tasks for each thread, so that a thread that drew an empty corner takes more.
constexpr std::uint32_t kTasksPerThread = 8;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

} // namespace

// One walk of the tree: the projection of offsets to window pixels, and the rules of the level of detail.
class CCloudSampler::Walk
{
public:
    Walk(const krt::CPntCld& cloud, const C3DRndProjector& projector, const krt::geom::CWndVpt& viewport,
         const krt::geom::RECT_2D& bounds, double pointsPerPixel, std::vector<std::uint32_t>& owner)
        : m_cloud(cloud), m_nodes(cloud.GetTreeNodes()), m_viewport(viewport), m_bounds(bounds),
          m_pointsPerPixel(pointsPerPixel), m_owner(owner)
    {
        m_x0 = static_cast<std::int64_t>(bounds.xmin);
        m_y0 = static_cast<std::int64_t>(bounds.ymin);
        m_width = static_cast<std::int64_t>(bounds.xmax - bounds.xmin) + 1;
        const auto size =
            static_cast<std::size_t>(m_width * (static_cast<std::int64_t>(bounds.ymax - bounds.ymin) + 1));
        if (m_owner.size() != size)
            m_owner.assign(size, kNone);
        // view = (reference + offset) x M: the reference goes through in doubles once, the offsets stay small.
        const krt::geom::Matrix44& m = projector.GetMatProjection();
        m_base = m.Transform(cloud.GetRefPnt());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_rows[r][c] = m[r][c];
        const krt::geom::CProjSys& sys = projector.GetProjSys();
        m_perspective = sys.IsPerspective();
        m_distance = sys.GetTargetDistance();
        m_front = sys.GetFrontPlane();
    }

    // Whether a node is seen, and whether it reaches the front plane.
    enum class Seen
    {
        No,
        Yes,
        Near
    };

    Seen Box(const TCldNode& node, double& width, double& height) const
    {
        double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
        int hidden = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const float o[3] = {(corner & 1) ? node.max[0] : node.min[0], (corner & 2) ? node.max[1] : node.min[1],
                                (corner & 4) ? node.max[2] : node.min[2]};
            const PNT_3D v = View(o[0], o[1], o[2]);
            double px = v.x, py = v.y;
            if (m_perspective) {
                if (!Shown(v.z)) {
                    ++hidden;
                    continue;
                }
                const double k = m_distance / (m_distance + v.z);
                px *= k;
                py *= k;
            }
            const double wx = m_viewport.GetViewX(px), wy = m_viewport.GetViewY(py);
            x0 = std::min(x0, wx), x1 = std::max(x1, wx);
            y0 = std::min(y0, wy), y1 = std::max(y1, wy);
        }
        // Wholly before the front plane nothing of it is seen; across it no box on the screen bounds it.
        if (hidden == 8 && AllBefore(node))
            return Seen::No;
        if (hidden > 0)
            return Seen::Near;
        if (!(x1 >= m_bounds.xmin - 0.5 && x0 < m_bounds.xmax + 0.5 && y1 >= m_bounds.ymin - 0.5 &&
              y0 < m_bounds.ymax + 0.5))
            return Seen::No;
        // The pixels whose centres the box covers, across and down.
        width = std::floor(x1 + 0.5) - std::floor(x0 + 0.5) + 1.0;
        height = std::floor(y1 + 0.5) - std::floor(y0 + 0.5) + 1.0;
        return Seen::Yes;
    }

    void Node(std::int32_t id, bool near, std::vector<TCloudHit>& out) const
    {
        const TCldNode& node = m_nodes[static_cast<std::size_t>(id)];
        double w = 0.0, h = 0.0;
        if (!near) {
            const Seen seen = Box(node, w, h);
            if (seen == Seen::No)
                return;
            near = seen == Seen::Near;
        }
        if (!near && w * h <= 1.0) { // every point of it lands on one pixel
            One(node, out);
            return;
        }
        if (node.left >= 0) {
            Node(node.left, near, out);
            Node(node.right, near, out);
            return;
        }
        // A leaf: every point, or evenly spaced ones (the indices within a leaf go in spatial order), about the pixels
        // its box covers.
        std::uint32_t n = node.count;
        if (!near) {
            const double wanted = std::ceil(w * h * m_pointsPerPixel);
            if (wanted < static_cast<double>(node.count))
                n = std::max(1u, static_cast<std::uint32_t>(wanted));
        }
        for (std::uint32_t j = 0; j < n; ++j) {
            const std::uint32_t place =
                node.first + static_cast<std::uint32_t>((2ull * j + 1) * node.count / (2ull * n));
            Point(place, out);
        }
    }

    // One live point for a part no larger than a pixel: the one in the middle of its order, or the next live.
    void One(const TCldNode& node, std::vector<TCloudHit>& out) const
    {
        for (std::uint32_t k = 0; k < node.count; ++k) {
            const std::uint32_t index = node.first + (node.count / 2 + k) % node.count;
            if (!m_cloud.IsPntDeleted(index)) {
                Point(index, out);
                return;
            }
        }
    }

    void Point(std::uint32_t index, std::vector<TCloudHit>& out) const
    {
        if (m_someDeleted && m_cloud.IsPntDeleted(index))
            return;
        const krt::CPntCld::Offset& o = m_cloud.GetOffset(index);
        const PNT_3D v = View(o.x, o.y, o.z);
        double px = v.x, py = v.y;
        if (m_perspective) {
            if (!Shown(v.z) || !(m_distance + v.z > 0.0))
                return;
            const double k = m_distance / (m_distance + v.z);
            px *= k;
            py *= k;
        }
        const double rx = std::floor(m_viewport.GetViewX(px) + 0.5), ry = std::floor(m_viewport.GetViewY(py) + 0.5);
        if (!(rx >= m_bounds.xmin && rx <= m_bounds.xmax && ry >= m_bounds.ymin && ry <= m_bounds.ymax))
            return;
        const TCloudHit hit{static_cast<std::int32_t>(rx), static_cast<std::int32_t>(ry), static_cast<float>(v.z),
                            index, m_cloud.GetColor(index)};
        // The lowest index on a pixel is kept as the walk goes, whichever thread finds it.
        std::atomic_ref<std::uint32_t> owner(m_owner[Slot(hit)]);
        std::uint32_t seen = owner.load(std::memory_order_relaxed);
        while (index < seen && !owner.compare_exchange_weak(seen, index, std::memory_order_relaxed)) {
        }
        out.push_back(hit);
    }

    const std::vector<TCldNode>& Nodes() const { return m_nodes; }
    std::size_t Slot(const TCloudHit& hit) const
    {
        return static_cast<std::size_t>((hit.y - m_y0) * m_width + (hit.x - m_x0));
    }

private:
    PNT_3D View(float x, float y, float z) const
    {
        return {m_base.x + x * m_rows[0][0] + y * m_rows[1][0] + z * m_rows[2][0],
                m_base.y + x * m_rows[0][1] + y * m_rows[1][1] + z * m_rows[2][1],
                m_base.z + x * m_rows[0][2] + y * m_rows[1][2] + z * m_rows[2][2]};
    }
    bool AllBefore(const TCldNode& node) const
    {
        for (int corner = 0; corner < 8; ++corner) {
            const PNT_3D v = View((corner & 1) ? node.max[0] : node.min[0], (corner & 2) ? node.max[1] : node.min[1],
                                  (corner & 4) ? node.max[2] : node.min[2]);
            if (!(v.z < m_front))
                return false;
        }
        return true;
    }
    // A perspective shows what lies at or beyond the front plane.
    bool Shown(double z) const { return !(z < m_front) && m_distance + z > 0.0; }

    const krt::CPntCld& m_cloud;
    const std::vector<TCldNode>& m_nodes;
    const krt::geom::CWndVpt& m_viewport;
    const bool m_someDeleted = m_cloud.GetNumLivePnts() < m_cloud.GetNumPnts();
    krt::geom::RECT_2D m_bounds;
    double m_pointsPerPixel;
    std::vector<std::uint32_t>& m_owner; // per pixel of the bounds: the lowest index seen, or none
    std::int64_t m_x0 = 0, m_y0 = 0, m_width = 0;
    PNT_3D m_base;
    double m_rows[3][3] = {};
    bool m_perspective = false;
    double m_distance = 0.0;
    double m_front = 0.0;
};

std::span<const TCloudHit> CCloudSampler::Sample(const krt::CPntCld& cloud, const C3DRndProjector& projector,
                                                 const krt::geom::CWndVpt& viewport, const krt::geom::RECT_2D& bounds,
                                                 double pointsPerPixel)
{
    m_winners.clear();
    if (!cloud.IsTreeValid() || cloud.GetTreeNodes().empty() || !bounds.validRegion() || !viewport.IsScaled())
        return {};
    const Walk walk(cloud, projector, viewport, bounds, pointsPerPixel, m_owner);
    const std::vector<TCldNode>& nodes = walk.Nodes();

    // The tasks: parts of the tree of about an even share of the points, in tree order.
    const unsigned threads =
        cloud.GetNumPnts() < kThreadedPoints ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    const std::uint32_t grain = std::max(1u, cloud.GetNumPnts() / (threads * kTasksPerThread));
    m_tasks.clear();
    m_tasks.push_back({0, false});
    for (std::size_t i = 0; i < m_tasks.size();) {
        const Task task = m_tasks[i];
        const TCldNode& node = nodes[static_cast<std::size_t>(task.node)];
        if (node.left < 0 || node.count <= grain) {
            ++i;
            continue;
        }
        double w = 0.0, h = 0.0;
        const Walk::Seen seen = task.near ? Walk::Seen::Near : walk.Box(node, w, h);
        if (seen == Walk::Seen::No) {
            m_tasks.erase(m_tasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (seen == Walk::Seen::Yes && w * h <= 1.0) {
            ++i;
            continue;
        }
        const bool near = seen == Walk::Seen::Near;
        m_tasks[i] = {node.left, near};
        m_tasks.insert(m_tasks.begin() + static_cast<std::ptrdiff_t>(i) + 1, {node.right, near});
    }
    if (m_parts.size() < m_tasks.size())
        m_parts.resize(m_tasks.size());
    for (std::size_t t = 0; t < m_tasks.size(); ++t)
        m_parts[t].clear();

    // Two passes on the threads: the walk, in which the lowest index on each pixel is kept; then each task
    // keeps its hits that won their pixel, emptying the pixel's slot as it takes it, ready for the next draw.
    const auto onThreads = [&](auto&& job) {
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t t = next++; t < m_tasks.size(); t = next++)
                job(t);
        };
        if (threads == 1 || m_tasks.size() == 1) {
            work();
            return;
        }
        std::vector<std::thread> pool;
        pool.reserve(threads - 1);
        for (unsigned k = 1; k < threads; ++k)
            pool.emplace_back(work);
        work();
        for (std::thread& t : pool)
            t.join();
    };
    onThreads([&](std::size_t t) {
        // Filled on the thread's own stack: the vectors of neighbouring tasks share cache lines.
        std::vector<TCloudHit> hits;
        hits.swap(m_parts[t]);
        walk.Node(m_tasks[t].node, m_tasks[t].near, hits);
        hits.swap(m_parts[t]);
    });
    onThreads([&](std::size_t t) {
        std::vector<TCloudHit>& hits = m_parts[t];
        std::size_t kept = 0;
        for (const TCloudHit& hit : hits) {
            // Other tasks' hits on the same pixel read the slot meanwhile; none of them is its owner.
            std::atomic_ref<std::uint32_t> owner(m_owner[walk.Slot(hit)]);
            if (owner.load(std::memory_order_relaxed) == hit.index) {
                hits[kept++] = hit;
                owner.store(kNone, std::memory_order_relaxed);
            }
        }
        hits.resize(kept);
    });
    std::size_t total = 0;
    for (std::size_t t = 0; t < m_tasks.size(); ++t)
        total += m_parts[t].size();
    m_winners.reserve(total);
    for (std::size_t t = 0; t < m_tasks.size(); ++t)
        m_winners.insert(m_winners.end(), m_parts[t].begin(), m_parts[t].end());
    return m_winners;
}

} // namespace render
