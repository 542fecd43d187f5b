/*
 * Projects a point onto the reference axis or its perpendicular through the anchor, comparing
 * cosines rather than angles.
 */
#include "commands/create/SquareSnap.h"

#include <cmath>

std::optional<krt::geom::PNT_2D> SquareSnap(const krt::geom::PNT_2D& q, const krt::geom::PNT_2D& a,
                                            krt::geom::VECTOR_2D direction, double tolerance)
{
    const krt::geom::VECTOR_2D v{q.x - a.x, q.y - a.y};
    const double length = v.Norm();
    if (!direction.Normalize() || !(length > 0.0))
        return std::nullopt;
    const double limit = std::cos(tolerance);
    for (const krt::geom::VECTOR_2D& axis : {direction, direction.Perp()}) {
        const double along = v.Dot(axis);
        // The absolute value accepts both senses of the axis; at a tolerance of 0 the limit is 1,
        // which a ratio of 1 does not exceed.
        if (std::abs(along / length) > limit)
            return krt::geom::PNT_2D{a.x + axis.x * along, a.y + axis.y * along};
    }
    return std::nullopt;
}
