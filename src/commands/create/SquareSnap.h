#pragma once
#include "platform/geometry/Point.h"

#include <optional>

// The square snap of a point q to an anchor a: onto the axis through a along the reference direction, or its
// perpendicular, when the direction from a to q lies within the tolerance angle (radians) of it; the axis wins
// when both would. Nothing when neither applies, q lies on a, or the direction is zero.
std::optional<krt::geom::PNT_2D> SquareSnap(const krt::geom::PNT_2D& q, const krt::geom::PNT_2D& a,
                                            krt::geom::VECTOR_2D direction, double tolerance);
