#pragma once

#include "platform/geometry/Rect.h"

#include <cstdint>
#include <functional>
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
// about as many points as it has pixels, and a near one every point it shows. A few threads walk the tree, each
// for bands of rows of its own, so that no pixel is written by two; the buffers are kept from one draw to the next.
class CCloudSampler
{
public:
    // The points to draw, live points only, on pixels of the rectangle bounds (rounded centres inside), one a
    // pixel: the lowest index of those picked for it, so that the picture does not depend on how the walk was
    // shared. Without a valid tree there are none. Band by band, in the order of the indices within each.
    std::span<const TCloudHit> Sample(const krt::CPntCld& cloud, const C3DRndProjector& projector,
                                      const krt::geom::CWndVpt& viewport, const krt::geom::RECT_2D& bounds,
                                      double pointsPerPixel);

    // The same points handed to sink band by band, on the threads that walked them, so that drawing them is
    // shared too: several bands at once, each on rows of its own, none of them in the calling thread's order.
    // Returns how many there were.
    using Sink = std::function<void(std::span<const TCloudHit>)>;
    std::size_t Visit(const krt::CPntCld& cloud, const C3DRndProjector& projector, const krt::geom::CWndVpt& viewport,
                      const krt::geom::RECT_2D& bounds, double pointsPerPixel, const Sink& sink);

private:
    class Walk;
    struct Band
    {
        double top; // rows of the bounds, first and last, both in
        double bottom;
    };

    // A byte a pixel: the whole window's marks stay in the caches while a walk tests one for each point it
    // projects; emptied once in 255 draws.
    using Stamp = std::uint8_t;

    unsigned m_threads = 1;
    std::size_t m_bandCount = 0; // bands of the last walk
    Stamp m_stamp = 0;
    std::vector<Stamp> m_taken; // per pixel of the bounds: the stamp of the last draw that lit it
    std::vector<Band> m_bands;
    std::vector<std::vector<TCloudHit>> m_parts; // one for each band
    std::vector<std::size_t> m_offsets;          // where each band's winners start
    std::vector<TCloudHit> m_winners;
};

} // namespace render
