#include "operations/base/PointInput.h"

#include <cmath>

std::optional<TVertexInsertion> VertexInsertionOnSegment(std::uint32_t segment, double t, double tolerance) noexcept
{
    // At either end the vertex exists already: a snap on the end point must not duplicate it.
    if (!std::isfinite(t) || t <= tolerance || t >= 1.0 - tolerance)
        return std::nullopt;
    return TVertexInsertion{segment, t};
}
