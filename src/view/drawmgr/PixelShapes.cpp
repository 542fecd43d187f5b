/*
 * Works out pixel shapes, a drawing transform and scene depths as plain values, without drawing
 * anything or keeping state between calls. Circles become polygons, with a small cross for those
 * too small to have one. The area around an image or a sheet of paper becomes a list of
 * rectangles, filtered through one helper that drops empty ones. The depth range of a box can be
 * fed into the depth sum, which falls back to a flat scene when there is no usable range.
 */
#include "view/drawmgr/PixelShapes.h"

#include "displaylist/util/Tessellation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace view {

namespace {
// Above this radius a circle takes 65 points instead of 33.
constexpr std::uint32_t kFineCircleRadius = 200;
// A scene deeper than this is drawn as if flat: its range is not trusted.
constexpr double kMaxSceneRange = 325000.0;
} // namespace

std::optional<std::vector<render::TPixelPoint>> CirclePolygon(std::uint32_t left, std::uint32_t top,
                                                              std::uint32_t right, std::uint32_t bottom)
{
    // The radius comes from the width alone; the height only places the centre row. Left 10 and
    // right 20 give r = 5 and a centre at 15. The values are unsigned, so right must not be less
    // than left. Boxes up to three pixels wide give no polygon.
    const std::uint32_t r = (right - left + 1) / 2;
    if (r <= 1)
        return std::nullopt;
    const double cx = static_cast<double>(left + r);
    // The middle pixel row: the division is meant to truncate.
    const std::uint32_t middle = top + (bottom - top + 1) / 2;
    const double cy = static_cast<double>(middle);
    displaylist::TCurveStepper stepper;
    displaylist::InitCircleStepperN(stepper, r <= kFineCircleRadius ? 33 : 65);
    std::vector<render::TPixelPoint> points;
    points.reserve(stepper.count);
    for (std::uint32_t i = 0; i < stepper.count; ++i, stepper.Advance())
        points.push_back({static_cast<std::int32_t>(std::floor(cx + r * stepper.cos + 0.5)),
                          static_cast<std::int32_t>(std::floor(cy + r * stepper.sin + 0.5)), 0.0});
    return points;
}

std::array<std::array<std::uint32_t, 4>, 2> CircleCross(std::uint32_t left, std::uint32_t top, std::uint32_t right,
                                                        std::uint32_t bottom)
{
    return {{{left, top + 1, right, top + 1}, {left + 1, top, left + 1, bottom}}};
}

// Scales, then turns by angle in radians, then moves base onto target. Points are row vectors, so
// the shift sits in the last row. With base (1, 0, 0), scale 2, a quarter turn and target (5, 5,
// 0), the point (2, 0, 0) lands on (5, 7, 0).
krt::geom::Matrix44 DrawTransformMatrix(const krt::geom::PNT_3D& base, double sx, double sy, double sz, double angle,
                                        const krt::geom::PNT_3D& target)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    krt::geom::Matrix44 m;
    m[0][0] = sx * c;
    m[0][1] = sx * s;
    m[1][0] = -sy * s;
    m[1][1] = sy * c;
    m[2][2] = sz;
    m[3][0] = target.x - base.x * sx * c + base.y * sy * s;
    m[3][1] = target.y - base.x * sx * s - base.y * sy * c;
    m[3][2] = target.z - sz * base.z;
    return m;
}

namespace {
void AddBand(std::vector<render::TPixelRect>& out, std::int32_t left, std::int32_t top, std::int32_t right,
             std::int32_t bottom)
{
    const render::TPixelRect band{left, top, right, bottom};
    // An image at the left edge asks for a band from 0 to -1, so callers rely on this test to
    // discard it.
    if (!band.IsEmpty())
        out.push_back(band);
}
} // namespace

// The side bands take the full height, and the upper and lower ones only the image's width. An
// image of 10, 20, 110, 80 in 200 by 100 gives side bands ending at 9 and starting at 111.
std::vector<render::TPixelRect> BandsAroundImage(const render::TPixelRect& image, std::int32_t width,
                                                 std::int32_t height)
{
    std::vector<render::TPixelRect> bands;
    AddBand(bands, 0, 0, image.left - 1, height);
    AddBand(bands, image.right + 1, 0, width, height);
    AddBand(bands, image.left, 0, image.right, image.top - 1);
    AddBand(bands, image.left, image.bottom + 1, image.right, height);
    return bands;
}

std::vector<render::TPixelRect> PlotPanelBands(const render::TPixelRect& paper, std::int32_t clientWidth,
                                               std::int32_t clientHeight)
{
    std::vector<render::TPixelRect> bands;
    if (paper.left > 0)
        AddBand(bands, 0, 0, paper.left - 1, clientHeight);
    if (paper.right < clientWidth - 1)
        AddBand(bands, paper.right + 1, 0, clientWidth, clientHeight);
    if (paper.top > 0)
        AddBand(bands, paper.left, 0, paper.right + 1, paper.top - 1);
    if (paper.bottom < clientHeight - 1)
        AddBand(bands, paper.left, paper.bottom + 1, paper.right + 1, clientHeight);
    return bands;
}

double SceneDepth(const krt::geom::CRefSys& projection, const std::array<krt::geom::PNT_2D, 4>& corners,
                  std::optional<std::pair<double, double>> zRange)
{
    double zMin = 0.0;
    double zMax = 0.0;
    // Both ends are checked for being finite before the subtraction, as the difference of two
    // equal infinities is not a number.
    if (zRange && std::isfinite(zRange->first) && std::isfinite(zRange->second) &&
        zRange->second - zRange->first < kMaxSceneRange) {
        zMin = zRange->first;
        zMax = zRange->second;
    }
    double depth = 0.0;
    for (const krt::geom::PNT_2D& corner : corners)
        for (const double z : {zMin, zMax})
            depth += projection.ToWorld({corner.x, corner.y, z}).dist(krt::geom::PNT_3D::Origin);
    return depth;
}

// All eight corners are projected, because under a tilted projection any of them can be the
// nearest or farthest. An invalid box gives no range, which SceneDepth treats as flat.
std::optional<std::pair<double, double>> SceneZRange(const krt::geom::CRefSys& projection,
                                                     const krt::geom::RECT_3D& box)
{
    if (!box.validRegion())
        return std::nullopt;
    krt::geom::PNT_3D corners[8];
    box.corners(corners);
    std::pair<double, double> range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const krt::geom::PNT_3D& corner : corners) {
        const double z = projection.ToRefSys(corner).z;
        range.first = std::min(range.first, z);
        range.second = std::max(range.second, z);
    }
    return range;
}

} // namespace view
