#pragma once

#include "platform/geometry/Point.h"
#include "platform/model/entities/PolylineTypes.h"

#include <cstdint>
#include <vector>

namespace qor {

// The curves that polylines draw through or along their control points.

// Points of a uniform B-spline of degree 2 or 3 on the control points: clamped to the first and last point
// when open, periodic when closed (the result then repeats its first point). segments points per span.
std::vector<krt::geom::PNT_3D> SampleBSpline(const std::vector<krt::geom::PNT_3D>& ctrl, int degree, bool closed,
                                             std::uint32_t segments);

// Points of a curve through every control point (centripetal Catmull-Rom), with segments points per span;
// a closed one repeats its first point.
std::vector<krt::geom::PNT_3D> SampleFitCurve(const std::vector<krt::geom::PNT_3D>& ctrl, bool closed,
                                              std::uint32_t segments);

// A 2D fitted curve through the control points made of two tangent arcs per segment (a biarc): the result
// holds every control point (at even positions) and the joins between, with bulges; a closed one repeats
// its first vertex. Widths run linearly along each segment.
std::vector<CVertex2D> FitBiarcs(const std::vector<CVertex2D>& ctrl, bool closed);

} // namespace qor
