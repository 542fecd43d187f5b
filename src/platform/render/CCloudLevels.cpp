#include "platform/render/CCloudLevels.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace render {

namespace {

// A sample level stops being worth keeping below this many points: drawing them all is as cheap.
constexpr std::size_t kSmallest = 4096;
// Grid cells along the cloud's largest extent at the finest level.
constexpr double kFinestCells = 65536.0;

} // namespace

CCloudLevels::CCloudLevels(std::span<const krt::geom::PNT_3D> points)
{
    if (points.size() <= kSmallest || points.size() > UINT32_MAX)
        return;
    krt::geom::PNT_3D lo = points[0], hi = points[0];
    for (const krt::geom::PNT_3D& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (!(extent > 0.0) || !std::isfinite(extent))
        return;
    // Each level samples the one before it, so its points are a subset in the same order.
    std::vector<std::uint32_t> previous(points.size());
    for (std::uint32_t i = 0; i < previous.size(); ++i)
        previous[i] = i;
    for (double cell = extent / kFinestCells; previous.size() > kSmallest; cell *= 2.0) {
        std::unordered_set<std::uint64_t> taken;
        taken.reserve(previous.size());
        Sample sample{cell, {}};
        for (std::uint32_t i : previous) {
            const krt::geom::PNT_3D& p = points[i];
            // 21 bits a coordinate: the finest grid has 65536 cells along the largest extent.
            const auto cx = static_cast<std::uint64_t>((p.x - lo.x) / cell) & 0x1FFFFF;
            const auto cy = static_cast<std::uint64_t>((p.y - lo.y) / cell) & 0x1FFFFF;
            const auto cz = static_cast<std::uint64_t>((p.z - lo.z) / cell) & 0x1FFFFF;
            if (taken.insert(cx | (cy << 21) | (cz << 42)).second)
                sample.indices.push_back(i);
        }
        if (sample.indices.size() == previous.size() && !m_levels.empty()) {
            m_levels.back().cell = cell; // nothing merged: the same sample serves the coarser cell
            continue;
        }
        previous = sample.indices;
        m_levels.push_back(std::move(sample));
    }
}

const std::vector<std::uint32_t>* CCloudLevels::Sampled(double cellSize) const
{
    const std::vector<std::uint32_t>* chosen = nullptr;
    for (const Sample& sample : m_levels)
        if (sample.cell <= cellSize)
            chosen = &sample.indices;
    return chosen;
}

} // namespace render
