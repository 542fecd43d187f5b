// The small pieces of pixel geometry the drawing manager draws with: the inscribed circle of a pixel box, the
// transform of entity previews, the bands that fill a window around a rectangle, and the depth of a scene.
#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"
#include "platform/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace view {

// The closed polygon of the circle inscribed in the box, radius from its width: 33 points up to radius 200,
// 65 above. Nothing for a radius of 1 or less (a small cross stands in, CircleCross).
std::optional<std::vector<render::TPixelPoint>> CirclePolygon(std::uint32_t left, std::uint32_t top,
                                                              std::uint32_t right, std::uint32_t bottom);
// The two strokes of the cross that a box too small for a circle gets: {x0, y0, x1, y1} each.
std::array<std::array<std::uint32_t, 4>, 2> CircleCross(std::uint32_t left, std::uint32_t top, std::uint32_t right,
                                                        std::uint32_t bottom);

// Scales by (sx, sy, sz) about base, turns by angle (radians) about Z, and moves base to target; row vectors,
// translation in the last row.
krt::geom::Matrix44 DrawTransformMatrix(const krt::geom::PNT_3D& base, double sx, double sy, double sz, double angle,
                                        const krt::geom::PNT_3D& target);

// The background bands around an image's pixel rectangle in a width x height window: left and right over the
// full height, top and bottom between them; empty bands are left out.
std::vector<render::TPixelRect> BandsAroundImage(const render::TPixelRect& image, std::int32_t width,
                                                 std::int32_t height);
// The panel bands around the paper's pixel rectangle in the client rectangle; a band only when the paper does
// not reach that edge of the client.
std::vector<render::TPixelRect> PlotPanelBands(const render::TPixelRect& paper, std::int32_t clientWidth,
                                               std::int32_t clientHeight);

// The depth handed to a flat renderer: the summed distances from the world origin of the window's corners
// (projection-plane x and y) at both ends of the scene's Z range in the projection system. A range that is not
// known, infinite or 325000 or more counts as 0 at both ends.
double SceneDepth(const krt::geom::CRefSys& projection, const std::array<krt::geom::PNT_2D, 4>& corners,
                  std::optional<std::pair<double, double>> zRange);
// The depth range of a world box in the projection system: the least and greatest z of its eight corners there;
// nothing for an empty box.
std::optional<std::pair<double, double>> SceneZRange(const krt::geom::CRefSys& projection,
                                                     const krt::geom::RECT_3D& box);

} // namespace view
