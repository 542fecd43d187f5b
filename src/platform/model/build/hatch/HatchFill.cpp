/*
 * Sweeps upwards through the flattened loops and hands the filled area to the sink as trapezoids.
 * FillOutline builds upward edges and corner levels, keeps the edges that span the current band
 * and cuts it where CrossingLevels finds crossings. CTrapezoids pairs the edges from left to right
 * and keeps a trapezoid open while the same pair goes on, so it goes out as one piece. Bands must
 * come in rising order, with a last Close for what is still open. A refusal by the sink ends the
 * sweep.
 */
#include "platform/model/build/hatch/HatchFill.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace qor::hatch {

namespace {

// An edge of the flattened outline, running upwards.
struct Edge
{
    Vec lo;
    Vec hi;
    double XAt(double y) const
    {
        // At or beyond an end the stored corner is returned, so edges that share a corner agree
        // there to the last bit.
        if (y <= lo.y)
            return lo.x;
        if (y >= hi.y)
            return hi.x;
        return lo.x + (y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
    }
};

// A trapezoid still growing upwards between the same two edges.
struct Open
{
    std::uint32_t left;
    std::uint32_t right;
    double bottom;
    double top;
};

class CTrapezoids
{
public:
    CTrapezoids(const std::vector<Edge>& edges, IHatchSink& sink, double tolerance)
        : m_edges(edges), m_sink(sink), m_tol(tolerance)
    {}

    // Adds the filled spans of the band [y0, y1] between the given edges, which cross neither each other
    // nor the band's inside.
    bool Band(double y0, double y1, std::vector<std::uint32_t>& active)
    {
        // Edges may meet at the ends of the band but not inside it, so their x at mid-height gives
        // a clear order.
        const double mid = 0.5 * (y0 + y1);
        std::sort(active.begin(), active.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return m_edges[a].XAt(mid) < m_edges[b].XAt(mid); });
        std::unordered_map<std::uint64_t, Open> grown;
        for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
            // Edge 3 on the left and 7 on the right give 3 * 2^32 + 7; a pair that swaps sides
            // gets another key.
            const std::uint64_t key = (std::uint64_t{active[i]} << 32) | active[i + 1];
            Open open{active[i], active[i + 1], y0, y1};
            // Exact equality works because y0 is the same double that was y1 of the band below.
            // Erasing the old piece keeps Close from sending it as well.
            if (const auto found = m_open.find(key); found != m_open.end() && found->second.top == y0) {
                open.bottom = found->second.bottom;
                m_open.erase(found);
            }
            grown.emplace(key, open);
        }
        if (!Close())
            return false;
        m_open = std::move(grown);
        return true;
    }

    bool Close()
    {
        for (const auto& [key, open] : m_open)
            if (!Emit(open))
                return false;
        m_open.clear();
        return true;
    }

private:
    bool Emit(const Open& open)
    {
        const Edge& left = m_edges[open.left];
        const Edge& right = m_edges[open.right];
        const Vec lb{left.XAt(open.bottom), open.bottom};
        const Vec rb{right.XAt(open.bottom), open.bottom};
        const Vec rt{right.XAt(open.top), open.top};
        const Vec lt{left.XAt(open.top), open.top};
        // A side no wider than the tolerance shrinks to one point, given twice so that the sink
        // still gets four corners.
        const bool bottomShut = rb.x - lb.x <= m_tol;
        const bool topShut = rt.x - lt.x <= m_tol;
        if (bottomShut && topShut)
            return true;
        if (topShut)
            return m_sink.Fill({lb, rb, rt, rt});
        if (bottomShut)
            return m_sink.Fill({rb, rt, lt, lt});
        return m_sink.Fill({lb, rb, rt, lt});
    }

    const std::vector<Edge>& m_edges;
    IHatchSink& m_sink;
    double m_tol;
    std::unordered_map<std::uint64_t, Open> m_open;
};

// The levels inside (y0, y1) where two of the edges cross.
std::vector<double> CrossingLevels(const std::vector<Edge>& edges, const std::vector<std::uint32_t>& active, double y0,
                                   double y1)
{
    std::vector<std::pair<double, double>> ends; // x at y0 and at y1
    ends.reserve(active.size());
    for (std::uint32_t e : active)
        ends.emplace_back(edges[e].XAt(y0), edges[e].XAt(y1));
    std::vector<std::size_t> order(ends.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ends[a].first < ends[b].first; });
    // The edges are in order of x at y0; if x at y1 does not fall along that order, none cross and
    // the test of all pairs is spared.
    bool untangled = true;
    for (std::size_t i = 1; i < order.size() && untangled; ++i)
        untangled = ends[order[i - 1]].second <= ends[order[i]].second;
    std::vector<double> levels;
    if (untangled)
        return levels;
    for (std::size_t i = 0; i < ends.size(); ++i)
        for (std::size_t j = i + 1; j < ends.size(); ++j) {
            const double below = ends[i].first - ends[j].first;
            const double above = ends[i].second - ends[j].second;
            if ((below < 0.0 && above > 0.0) || (below > 0.0 && above < 0.0)) {
                // Gaps of -1 at y0 and 3 at y1 give -1 / (-1 - 3), a crossing a quarter of the way
                // up.
                const double y = y0 + (y1 - y0) * below / (below - above);
                if (y > y0 && y < y1)
                    levels.push_back(y);
            }
        }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

} // namespace

bool FillOutline(const Outline& outline, IHatchSink& sink)
{
    std::vector<Edge> edges;
    std::vector<double> levels;
    for (const std::vector<Vec>& polygon : Flatten(outline))
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            Vec a = polygon[i];
            Vec b = polygon[(i + 1) % polygon.size()];
            // A horizontal edge still gives its level, because its neighbours start or end there,
            // but it bounds no span itself.
            levels.push_back(a.y);
            if (a.y == b.y)
                continue;
            if (a.y > b.y)
                std::swap(a, b);
            edges.push_back({a, b});
        }
    if (edges.empty())
        return true;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::vector<std::uint32_t> byLow(edges.size());
    for (std::uint32_t i = 0; i < byLow.size(); ++i)
        byLow[i] = i;
    std::sort(byLow.begin(), byLow.end(),
              [&](std::uint32_t a, std::uint32_t b) { return edges[a].lo.y < edges[b].lo.y; });

    CTrapezoids trapezoids(edges, sink, 1e-12 * outline.extent);
    std::vector<std::uint32_t> active;
    std::size_t next = 0;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const double y0 = levels[i];
        const double y1 = levels[i + 1];
        // Every corner is a level, so an active edge spans the whole band, and closed polygons
        // keep the number of active edges even, as the pairing in Band needs.
        while (next < byLow.size() && edges[byLow[next]].lo.y <= y0)
            active.push_back(byLow[next++]);
        std::erase_if(active, [&](std::uint32_t e) { return edges[e].hi.y <= y0; });
        std::vector<double> cuts = CrossingLevels(edges, active, y0, y1);
        cuts.insert(cuts.begin(), y0);
        cuts.push_back(y1);
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c)
            if (!trapezoids.Band(cuts[c], cuts[c + 1], active))
                return false;
    }
    return trapezoids.Close();
}

} // namespace qor::hatch
