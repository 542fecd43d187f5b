#pragma once

#include "platform/geometry/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace krt {
class CPntCld;
}
namespace krt::geom {
class CWndVpt;
}

namespace render {

class C3DRndProjector;

// A point of a cloud as a view shows it: the window pixel its projection rounds to, its view depth, its index and
// its colour (0x00BBGGRR).
struct TCloudHit
{
    std::int32_t x;
    std::int32_t y;
    float depth;
    std::uint32_t index;
    std::uint32_t colour;
};

// Picks the points of a cloud that a view shows, from the cloud's tree: parts outside the window are skipped,
// a part no larger than a pixel gives one point, and a leaf larger than that gives evenly spread points, about
// pointsPerPixel for each pixel it covers (all of them when it covers enough). So a zoomed-out view projects
// about as many points as it has pixels, and a near one every point it shows. The walk is shared among a few
// threads; the buffers are kept from one draw to the next.
class CCloudSampler
{
public:
    // The points to draw, live points only, on pixels of the rectangle bounds (rounded centres inside), one a
    // pixel: the lowest index of those picked for it, so that the picture does not depend on how the walk was
    // shared. Without a valid tree there are none.
    std::span<const TCloudHit> Sample(const krt::CPntCld& cloud, const C3DRndProjector& projector,
                                      const krt::geom::CWndVpt& viewport, const krt::geom::RECT_2D& bounds,
                                      double pointsPerPixel);

private:
    struct Task
    {
        std::int32_t node;
        bool near; // the box reaches the front plane: no level of detail below it
    };
    class Walk;

    std::vector<Task> m_tasks;
    std::vector<std::vector<TCloudHit>> m_parts; // one for each task
    std::vector<TCloudHit> m_winners;
    std::vector<std::uint32_t> m_owner; // per pixel of the bounds: the lowest index seen, or none
};

} // namespace render
