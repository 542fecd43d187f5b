#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"

#include <array>
#include <functional>
#include <span>

namespace displaylist {

// The quadrilaterals that make up a wide 3D polyline, in model space: one band per segment lying across the line
// of sight, so that it shows its width on screen in any view, and at each bend the two wedges between the ends of
// the bands that meet there. A segment seen end-on gives nothing. The drawing and the region of such a polyline
// both walk these, so that what is drawn never reaches outside what is redrawn for it.
void ForEachWideBandQuad(std::span<const krt::geom::PNT_3D> points, double halfWidth, const krt::geom::Matrix44& model,
                         const krt::geom::VECTOR_3D& sight,
                         const std::function<void(const std::array<krt::geom::PNT_3D, 4>&)>& quad);

} // namespace displaylist
