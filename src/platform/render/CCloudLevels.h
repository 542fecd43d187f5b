#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <span>
#include <vector>

namespace render {

// Coarser and coarser samples of a point cloud, each keeping the first point of every cell of a grid twice as
// coarse as the one before, so that a zoomed-out view draws about as many points as it has pixels instead of
// projecting the whole cloud. Built once for a cloud; the points themselves stay with their owner.
class CCloudLevels
{
public:
    CCloudLevels() = default;
    explicit CCloudLevels(std::span<const krt::geom::PNT_3D> points);

    std::size_t LevelCount() const { return m_levels.size(); }
    // The indices into the cloud, in cloud order, of the coarsest sample whose cells are no larger than the
    // given world size; null when no sample is that fine, and the whole cloud is to be drawn.
    const std::vector<std::uint32_t>* Sampled(double cellSize) const;

private:
    struct Sample
    {
        double cell = 0.0;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Sample> m_levels; // finest first
};

} // namespace render
