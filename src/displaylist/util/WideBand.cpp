#include "displaylist/util/WideBand.h"

#include <optional>

namespace displaylist {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

void ForEachWideBandQuad(std::span<const PNT_3D> points, double halfWidth, const krt::geom::Matrix44& model,
                         const VECTOR_3D& sight, const std::function<void(const std::array<PNT_3D, 4>&)>& quad)
{
    if (halfWidth == 0.0)
        return;
    // The sight is taken in the space the model matrix leads to; the half width across goes back to model space.
    const std::optional<krt::geom::Matrix44> toModel = model.Inverse();
    // The last band's half width across and where it ended, for the wedges at a bend.
    std::optional<VECTOR_3D> previous;
    std::size_t previousEnd = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const PNT_3D& a = points[k - 1];
        const PNT_3D& b = points[k];
        const VECTOR_3D along = model.TransformVector(b - a);
        VECTOR_3D across = along.Cross(sight);
        const double length = across.Norm();
        if (!(length > 1e-12 * along.Norm()))
            continue;
        across = across * (halfWidth / length);
        const VECTOR_3D n = toModel ? toModel->TransformVector(across) : across;
        if (previous && previousEnd == k - 1) {
            quad({a, a + *previous, a + n, a});
            quad({a, a - *previous, a - n, a});
        }
        quad({a + n, b + n, b - n, a - n});
        previous = n;
        previousEnd = k;
    }
}

} // namespace displaylist
