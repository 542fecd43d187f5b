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

// Below this many points, in the cloud or among those a walk is expected to project, one thread walks the
// whole cloud: starting others costs more than it saves.
constexpr std::uint32_t kThreadedPoints = 1u << 16;
// The parts of the tree that the expected work is counted on, about.
constexpr std::uint32_t kWorkParts = 1024;
constexpr unsigned kMostThreads = 8;
// Bands of rows for each thread, so that a thread whose band the cloud barely touches takes another.
constexpr unsigned kBandsPerThread = 4;

// Bounds reaching further than this many pixels are refused, so that pixel coordinates stay well inside an int.
constexpr double kFarthest = 1.0e8;

// floor(v) for v in range of an int.
std::int32_t Floor(double v)
{
    const auto i = static_cast<std::int32_t>(v);
    return i - (v < static_cast<double>(i) ? 1 : 0);
}

// n evenly spaced indices of a leaf, the j-th at first + floor((2j + 1) count / 2n), the middles of n equal
// parts: stepped with a remainder, since a division for each point costs as much as projecting it.
class Spacing
{
public:
    Spacing(const TCldNode& node, std::uint32_t n)
        : m_index(node.first + node.count / (2 * n)), m_rest(node.count % (2 * n)), m_step(node.count / n),
          m_stepRest(2 * (node.count % n)), m_parts(2 * n), m_left(n)
    {}
    bool Left() const { return m_left > 0; }
    std::uint32_t Index() const { return m_index; }
    void Next()
    {
        --m_left;
        m_index += m_step;
        m_rest += m_stepRest;
        if (m_rest >= m_parts) {
            m_rest -= m_parts;
            ++m_index;
        }
    }

private:
    std::uint32_t m_index, m_rest, m_step, m_stepRest, m_parts, m_left;
};

} // namespace

// One walk of the tree: the projection of offsets to window pixels, and the rules of the level of detail. A walk
// draws one band of rows of the bounds; bands do not share pixels, so each walk owns the pixels it writes.
class CCloudSampler::Walk
{
public:
    Walk(const krt::CPntCld& cloud, const C3DRndProjector& projector, const krt::geom::CWndVpt& viewport,
         const krt::geom::RECT_2D& bounds, double pointsPerPixel, std::vector<Stamp>& taken, Stamp stamp)
        : m_cloud(cloud), m_nodes(cloud.GetTreeNodes()), m_viewport(viewport), m_bounds(bounds),
          m_pointsPerPixel(pointsPerPixel), m_taken(taken), m_stamp(stamp)
    {
        m_x0 = static_cast<std::int64_t>(bounds.xmin);
        m_y0 = static_cast<std::int64_t>(bounds.ymin);
        m_width = static_cast<std::int64_t>(bounds.xmax - bounds.xmin) + 1;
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

    // Where a box lands in the window, in pixels.
    struct Extent
    {
        double x0, x1, y0, y1;
    };

    // For a node that is seen whole: the pixels whose centres its box covers, across and down, and where the box
    // lands.
    Seen Box(const TCldNode& node, const Band& band, double& width, double& height, Extent* extent = nullptr) const
    {
        double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
        if (m_perspective) {
            int hidden = 0;
            for (int corner = 0; corner < 8; ++corner) {
                const float o[3] = {(corner & 1) ? node.max[0] : node.min[0], (corner & 2) ? node.max[1] : node.min[1],
                                    (corner & 4) ? node.max[2] : node.min[2]};
                const PNT_3D v = View(o[0], o[1], o[2]);
                if (!Shown(v.z)) {
                    ++hidden;
                    continue;
                }
                const double k = m_distance / (m_distance + v.z);
                const double wx = m_viewport.GetViewX(v.x * k), wy = m_viewport.GetViewY(v.y * k);
                x0 = std::min(x0, wx), x1 = std::max(x1, wx);
                y0 = std::min(y0, wy), y1 = std::max(y1, wy);
            }
            // Wholly before the front plane nothing of it is seen; across it no box on the screen bounds it.
            if (hidden == 8 && AllBefore(node))
                return Seen::No;
            if (hidden > 0)
                return Seen::Near;
        } else {
            // In parallel the extremes of the eight corners come from the extremes of each term: a rounded sum
            // grows with each of its terms, so this is the corners' own minimum and maximum, bit for bit.
            double lo[2], hi[2];
            for (int c = 0; c < 2; ++c) {
                lo[c] = hi[c] = c == 0 ? m_base.x : m_base.y;
                for (int r = 0; r < 3; ++r) {
                    const double a = node.min[r] * m_rows[r][c], b = node.max[r] * m_rows[r][c];
                    lo[c] += std::min(a, b);
                    hi[c] += std::max(a, b);
                }
            }
            x0 = m_viewport.GetViewX(lo[0]), x1 = m_viewport.GetViewX(hi[0]);
            y0 = m_viewport.GetViewY(hi[1]), y1 = m_viewport.GetViewY(lo[1]);
        }
        if (!(x1 >= m_bounds.xmin - 0.5 && x0 < m_bounds.xmax + 0.5 && y1 >= band.top - 0.5 && y0 < band.bottom + 0.5))
            return Seen::No;
        width = std::floor(x1 + 0.5) - std::floor(x0 + 0.5) + 1.0;
        height = std::floor(y1 + 0.5) - std::floor(y0 + 0.5) + 1.0;
        if (extent != nullptr)
            *extent = {x0, x1, y0, y1};
        return Seen::Yes;
    }

    // The part of the tree under a node, in the order of its indices. Below a node that reaches the front plane
    // there is no level of detail (every point is drawn), but parts wholly behind it are still placed on the
    // screen, so that a band skips those that do not cross it.
    void Node(std::int32_t id, bool everyPoint, const Band& band, std::vector<TCloudHit>& out) const
    {
        const TCldNode& node = m_nodes[static_cast<std::size_t>(id)];
        double w = 0.0, h = 0.0;
        const Seen seen = Box(node, band, w, h);
        if (seen == Seen::No)
            return;
        everyPoint = everyPoint || seen == Seen::Near;
        if (!everyPoint && w * h <= 1.0) { // every point of it lands on one pixel
            One(node, band, out);
            return;
        }
        if (node.left >= 0) {
            Node(node.left, everyPoint, band, out);
            Node(node.right, everyPoint, band, out);
            return;
        }
        // A leaf: every point, or evenly spaced ones (the indices within a leaf go in spatial order), about the pixels
        // its box covers.
        std::uint32_t n = node.count;
        if (!everyPoint) {
            const double wanted = std::ceil(w * h * m_pointsPerPixel);
            if (wanted < static_cast<double>(node.count))
                n = std::max(1u, static_cast<std::uint32_t>(wanted));
        }
        if (!m_perspective) {
            Leaf(node, n, band, out);
            return;
        }
        for (Spacing at(node, n); at.Left(); at.Next())
            Point(at.Index(), band, out);
    }

    // n evenly spaced points of a leaf in a parallel view: what Point does for each, with the same arithmetic,
    // in one loop, the depth only for a point that takes its pixel. A far view spends its time here.
    void Leaf(const TCldNode& node, std::uint32_t n, const Band& band, std::vector<TCloudHit>& out) const
    {
        const krt::geom::RECT_2D& window = m_viewport.GetWindowRect();
        double sx = 0.0, sy = 0.0;
        m_viewport.GetScaleFactors(sx, sy);
        const double left = m_bounds.xmin, right = m_bounds.xmax + 1.0, top = band.top, bottom = band.bottom + 1.0;
        const krt::CPntCld::Offset* const offsets = &m_cloud.GetOffset(0);
        // Everything the loop reads, in locals: a store of a mark, a byte, might alias any member, which would
        // then be read again for each point.
        Stamp* const taken = m_taken.data();
        const Stamp stamp = m_stamp;
        const bool someDeleted = m_someDeleted;
        const std::int64_t x0 = m_x0, y0 = m_y0, width = m_width;
        const double xmin = window.xmin, ymax = window.ymax;
        const double bx = m_base.x, by = m_base.y, bz = m_base.z;
        const double r00 = m_rows[0][0], r10 = m_rows[1][0], r20 = m_rows[2][0];
        const double r01 = m_rows[0][1], r11 = m_rows[1][1], r21 = m_rows[2][1];
        const double r02 = m_rows[0][2], r12 = m_rows[1][2], r22 = m_rows[2][2];
        for (Spacing at(node, n); at.Left(); at.Next()) {
            const std::uint32_t index = at.Index();
            if (someDeleted && m_cloud.IsPntDeleted(index))
                continue;
            const krt::CPntCld::Offset& o = offsets[index];
            const double vx = bx + o.x * r00 + o.y * r10 + o.z * r20;
            const double vy = by + o.x * r01 + o.y * r11 + o.z * r21;
            const double wx = (vx - xmin) * sx + 0.5, wy = (ymax - vy) * sy + 0.5;
            if (!(wx >= left && wx < right && wy >= top && wy < bottom))
                continue;
            const std::int32_t x = Floor(wx), y = Floor(wy);
            Stamp& slot = taken[static_cast<std::size_t>((y - y0) * width + (x - x0))];
            if (slot == stamp)
                continue;
            slot = stamp;
            const double vz = bz + o.x * r02 + o.y * r12 + o.z * r22;
            out.push_back({x, y, static_cast<float>(vz), index, m_cloud.GetColor(index)});
        }
    }

    // About how many points a walk of the part under a node projects, for the choice of threads: parts of up
    // to grain points give their points in the share of their box that the bounds hold, but no more than the
    // pixels of that share; a part across the front plane gives all of its points.
    double Work(std::int32_t id, std::uint32_t grain) const
    {
        const TCldNode& node = m_nodes[static_cast<std::size_t>(id)];
        double w = 0.0, h = 0.0;
        Extent e{};
        const Seen seen = Box(node, {m_bounds.ymin, m_bounds.ymax}, w, h, &e);
        if (seen == Seen::No)
            return 0.0;
        if (seen == Seen::Near)
            return node.count;
        if (node.left >= 0 && node.count > grain)
            return Work(node.left, grain) + Work(node.right, grain);
        const double across = std::min(e.x1, m_bounds.xmax + 0.5) - std::max(e.x0, m_bounds.xmin - 0.5);
        const double down = std::min(e.y1, m_bounds.ymax + 0.5) - std::max(e.y0, m_bounds.ymin - 0.5);
        const double shown = std::max(across, 1.0) * std::max(down, 1.0);
        const double share = std::min(1.0, shown / (std::max(e.x1 - e.x0, 1.0) * std::max(e.y1 - e.y0, 1.0)));
        return std::min(node.count * share, shown * m_pointsPerPixel);
    }

    // One live point for a part no larger than a pixel: the one in the middle of its order, or the next live.
    void One(const TCldNode& node, const Band& band, std::vector<TCloudHit>& out) const
    {
        for (std::uint32_t k = 0; k < node.count; ++k) {
            const std::uint32_t index = node.first + (node.count / 2 + k) % node.count;
            if (!m_cloud.IsPntDeleted(index)) {
                Point(index, band, out);
                return;
            }
        }
    }

    void Point(std::uint32_t index, const Band& band, std::vector<TCloudHit>& out) const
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
        // The pixel whose centre is nearest; on whole-pixel bounds floor(v) lies in [a, b] when v lies in
        // [a, b + 1), which is tested first, so that the floor is a truncation.
        const double sx = m_viewport.GetViewX(px) + 0.5, sy = m_viewport.GetViewY(py) + 0.5;
        if (!(sx >= m_bounds.xmin && sx < m_bounds.xmax + 1.0 && sy >= band.top && sy < band.bottom + 1.0))
            return;
        const std::int32_t x = Floor(sx), y = Floor(sy);
        // The walk goes up the indices, so the first point on a pixel is the lowest there: it stays, and the
        // pixel turns the others away.
        Stamp& taken = m_taken[Slot(x, y)];
        if (taken == m_stamp)
            return;
        taken = m_stamp;
        out.push_back({x, y, static_cast<float>(v.z), index, m_cloud.GetColor(index)});
    }

    std::size_t Slot(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>((y - m_y0) * m_width + (x - m_x0));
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
    std::vector<Stamp>& m_taken; // per pixel of the bounds: the stamp of the last draw that lit it
    Stamp m_stamp;
    std::int64_t m_x0 = 0, m_y0 = 0, m_width = 0;
    PNT_3D m_base;
    double m_rows[3][3] = {};
    bool m_perspective = false;
    double m_distance = 0.0;
    double m_front = 0.0;
};

// Runs job(b) for each band b on up to threads threads, the calling one among them.
template <class Job>
static void OnThreads(unsigned threads, std::size_t bands, Job&& job)
{
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t b = next++; b < bands; b = next++)
            job(b);
    };
    if (threads <= 1 || bands <= 1) {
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
}

std::size_t CCloudSampler::Visit(const krt::CPntCld& cloud, const C3DRndProjector& projector,
                                 const krt::geom::CWndVpt& viewport, const krt::geom::RECT_2D& area,
                                 double pointsPerPixel, const Sink& sink)
{
    m_bandCount = 0;
    // A rounded centre lies in the bounds when it lies in the whole pixels they hold.
    const krt::geom::RECT_2D bounds(std::ceil(area.xmin), std::ceil(area.ymin), std::floor(area.xmax),
                                    std::floor(area.ymax));
    if (!cloud.IsTreeValid() || cloud.GetTreeNodes().empty() || !bounds.validRegion() || !viewport.IsScaled() ||
        !(std::abs(bounds.xmin) < kFarthest && std::abs(bounds.ymin) < kFarthest && std::abs(bounds.xmax) < kFarthest &&
          std::abs(bounds.ymax) < kFarthest))
        return 0;
    // A pixel is taken when it holds this draw's stamp: nothing needs emptying between draws.
    const auto size = static_cast<std::size_t>((static_cast<std::int64_t>(bounds.xmax - bounds.xmin) + 1) *
                                               (static_cast<std::int64_t>(bounds.ymax - bounds.ymin) + 1));
    if (m_taken.size() != size || ++m_stamp == 0) {
        m_taken.assign(size, 0);
        m_stamp = 1;
    }
    const Walk walk(cloud, projector, viewport, bounds, pointsPerPixel, m_taken, m_stamp);

    // The bands: the rows that the cloud's box reaches, shared evenly, among threads when the walk has the work
    // for them.
    Band rows{bounds.ymin, bounds.ymax};
    double w = 0.0, h = 0.0;
    Walk::Extent reached{};
    const Walk::Seen seen = walk.Box(cloud.GetTreeNodes().front(), rows, w, h, &reached);
    if (seen == Walk::Seen::No)
        return 0;
    if (seen == Walk::Seen::Yes)
        rows = {std::max(rows.top, std::floor(reached.y0 + 0.5)), std::min(rows.bottom, std::floor(reached.y1 + 0.5))};
    m_threads = cloud.GetNumPnts() < kThreadedPoints ||
                        walk.Work(0, std::max(kThreadedPoints / 4, cloud.GetNumPnts() / kWorkParts)) < kThreadedPoints
                    ? 1u
                    : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    const auto lines = static_cast<std::uint32_t>(rows.bottom - rows.top) + 1;
    const std::uint32_t bands = std::min(m_threads == 1 ? 1u : m_threads * kBandsPerThread, lines);
    m_bands.resize(bands);
    for (std::uint32_t b = 0; b < bands; ++b)
        m_bands[b] = {rows.top + std::floor(static_cast<double>(lines) * b / bands),
                      rows.top + std::floor(static_cast<double>(lines) * (b + 1) / bands) - 1.0};
    if (m_parts.size() < bands)
        m_parts.resize(bands);
    m_bandCount = bands;

    std::atomic<std::size_t> total{0};
    OnThreads(m_threads, bands, [&](std::size_t b) {
        // Filled on the thread's own stack: the vectors of neighbouring bands share cache lines.
        std::vector<TCloudHit> hits;
        hits.swap(m_parts[b]);
        hits.clear();
        walk.Node(0, false, m_bands[b], hits);
        total += hits.size();
        if (sink)
            sink(hits);
        hits.swap(m_parts[b]);
    });
    return total;
}

std::span<const TCloudHit> CCloudSampler::Sample(const krt::CPntCld& cloud, const C3DRndProjector& projector,
                                                 const krt::geom::CWndVpt& viewport, const krt::geom::RECT_2D& bounds,
                                                 double pointsPerPixel)
{
    Visit(cloud, projector, viewport, bounds, pointsPerPixel, {});
    // The winners band by band, each band's copied on the threads; the list keeps its size from one draw to the
    // next, so that growing it initialises only what it had never held.
    m_offsets.resize(m_bandCount + 1);
    m_offsets[0] = 0;
    for (std::size_t b = 0; b < m_bandCount; ++b)
        m_offsets[b + 1] = m_offsets[b] + m_parts[b].size();
    m_winners.resize(m_offsets.back());
    OnThreads(m_threads, m_bandCount, [&](std::size_t b) {
        std::copy(m_parts[b].begin(), m_parts[b].end(), m_winners.begin() + static_cast<std::ptrdiff_t>(m_offsets[b]));
    });
    return m_winners;
}

} // namespace render
