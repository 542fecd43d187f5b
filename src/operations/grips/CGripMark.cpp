/*
 * Works out where grip markers lie in pixels and finds the grips at a place. The directional
 * functions share one layout, a base 2n from the grip and a tip 4n beyond it, so the triangle, its
 * centroid and the hit test must be changed together. CGripLocator narrows the candidates with a
 * spatial index over the finite positions; where nearness or coincidence matters, it then measures
 * the stored positions themselves.
 */
#include "operations/grips/CGripMark.h"

#include "operations/grips/IGrip.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"
#include "platform/geometry/WndVpt.h"

#include <algorithm>
#include <cmath>
#include <limits>

using krt::geom::PNT_2D;

namespace {
constexpr double kSameTolerance = 1e-12;

bool SameCoordinate(double a, double b) noexcept
{
    // Two equal infinities would differ by NaN and fail the tolerance test, so they are compared
    // directly; NaN matches nothing.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    // The second term keeps the tolerance above zero near the origin; at b = 1000000 the allowance
    // is about 0.000001.
    return std::abs(a - b) <= std::abs(b) * kSameTolerance + kSameTolerance;
}

std::int32_t RoundClamped(double v) noexcept
{
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
    const double r = std::floor(v + 0.5);
    // The negated comparison also catches NaN, which becomes the minimum; casting it, or a value
    // out of range, to an integer would be undefined.
    if (!(r > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (!(r < std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

bool Placed(const PNT_2D& p) noexcept
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

double WorldAngleToViewAngle(double worldAngle, const krt::geom::CProjSys& projection)
{
    const krt::geom::VECTOR_3D direction(std::cos(worldAngle), std::sin(worldAngle), 0.0);
    return krt::geom::ComputeAngle(projection.GetXAxis(), projection.GetYAxis(), direction);
}

PNT_2D StepViewPoint(const PNT_2D& pixel, double c, double s, double k) noexcept
{
    // Pixel rows grow downwards, hence the minus: 10 steps at 90 degrees lead from (50, 50) to
    // (50, 40).
    return {pixel.x + k * c, pixel.y - k * s};
}

std::array<std::array<std::int32_t, 2>, 3> DirGripMarkerTriangle(std::int32_t x, std::int32_t y, double viewAngle,
                                                                 std::uint32_t size) noexcept
{
    const double c = std::cos(viewAngle);
    const double s = std::sin(viewAngle);
    const double n = size;
    // For size 5 at (100, 100) and angle 0, the base centre is (110, 100), the tip (130, 100) and
    // the corners (110, 95) and (110, 105).
    const PNT_2D base = StepViewPoint({double(x), double(y)}, c, s, 2.0 * n);
    const PNT_2D tip = StepViewPoint(base, c, s, 4.0 * n);
    const PNT_2D corner1{base.x - n * s, base.y - n * c};
    const PNT_2D corner2{base.x + n * s, base.y + n * c};
    return {{{RoundClamped(tip.x), RoundClamped(tip.y)},
             {RoundClamped(corner1.x), RoundClamped(corner1.y)},
             {RoundClamped(corner2.x), RoundClamped(corner2.y)}}};
}

PNT_2D GetDirGripMarkerPos(const PNT_2D& p, const krt::geom::CWndVpt& viewport, std::uint32_t size, double c, double s)
{
    // The centroid lies a third of the height above the base: for size 6 that is 24 / 3 + 12 = 20
    // pixels from the grip.
    const double m = double(4 * size) / 3.0 + double(2 * size);
    const PNT_2D pixel = StepViewPoint({viewport.GetViewX(p.x), viewport.GetViewY(p.y)}, c, s, m);
    return {viewport.GetWorldX(pixel.x), viewport.GetWorldY(pixel.y)};
}

bool IsInDirGripMarker(const PNT_2D& cursor, const krt::geom::CWndVpt& viewport, const PNT_2D& p, double viewAngle,
                       std::uint32_t size, double& c, double& s)
{
    c = std::cos(viewAngle);
    s = std::sin(viewAngle);
    const double n = size;
    // Guards the divisions by n below; the cosine and sine are already set for the caller.
    if (n <= 0.0)
        return false;
    const PNT_2D base = StepViewPoint({viewport.GetViewX(p.x), viewport.GetViewY(p.y)}, c, s, 2.0 * n);
    const double dx = viewport.GetViewX(cursor.x) - base.x;
    const double dy = base.y - viewport.GetViewY(cursor.y); // upwards
    // Both distances become shares, of the half width n and of the height 4n, and the sides of the
    // triangle are where they add up to 1. For n = 5 and angle 0, a cursor 10 right of the base
    // and 2 up gives 0.5 + 0.4, inside; 3 up gives 0.5 + 0.6, outside.
    const double across = std::abs(-c * dy + s * dx) / n;
    const double along = (c * dx + s * dy) / (4.0 * n);
    return along >= 0.0 && across >= 0.0 && along + across <= 1.0;
}

PNT_2D GetGripMarkerPos(const IGrip& grip, const PNT_2D& p, const krt::geom::CWndVpt& viewport,
                        const krt::geom::CProjSys& projection, std::uint32_t size)
{
    if (grip.GetType() != static_cast<std::uint32_t>(IGrip::Type::Directional))
        return p;
    const double a = WorldAngleToViewAngle(grip.GetDirAngle(), projection);
    return GetDirGripMarkerPos(p, viewport, size, std::cos(a), std::sin(a));
}

bool SameGripMarkerPos(const PNT_2D& a, const PNT_2D& b) noexcept
{
    return SameCoordinate(a.x, b.x) && SameCoordinate(a.y, b.y);
}

// --- CGripLocator

void CGripLocator::Rebuild(const std::vector<PNT_2D>& positions)
{
    // The copy keeps unplaced grips too, so that an index here is still the handler's index.
    m_positions = positions;
    std::vector<krt::geom::CSpatialIndex<std::uint32_t>::Entry> entries;
    entries.reserve(positions.size());
    for (std::uint32_t i = 0; i < positions.size(); ++i)
        if (Placed(positions[i]))
            entries.emplace_back(krt::geom::RECT_2D(positions[i], positions[i]), i);
    m_index.BulkLoad(entries);
}

void CGripLocator::Clear()
{
    m_positions.clear();
    m_index.Clear();
}

std::optional<std::uint32_t> CGripLocator::Nearest(const PNT_2D& point, double halfSize) const
{
    std::optional<std::uint32_t> best;
    double bestDistance = 0.0;
    const krt::geom::RECT_2D box(point.x - halfSize, point.y - halfSize, point.x + halfSize, point.y + halfSize);
    m_index.Query(box, [&](const krt::geom::RECT_2D&, std::uint32_t i) {
        const PNT_2D& p = m_positions[i];
        const double d = (p.x - point.x) * (p.x - point.x) + (p.y - point.y) * (p.y - point.y);
        // The tie rule makes the answer independent of the order in which the query visits the
        // entries.
        if (!best || d < bestDistance || (d == bestDistance && i < *best)) {
            best = i;
            bestDistance = d;
        }
    });
    return best;
}

std::vector<std::uint32_t> CGripLocator::Coinciding(const PNT_2D& position) const
{
    std::vector<std::uint32_t> found;
    // Positions that are not finite are absent from the index, so they are matched by walking the
    // list.
    if (!Placed(position)) {
        for (std::uint32_t i = 0; i < m_positions.size(); ++i)
            if (SameGripMarkerPos(m_positions[i], position))
                found.push_back(i);
        return found;
    }
    const double tx = std::abs(position.x) * kSameTolerance + kSameTolerance;
    const double ty = std::abs(position.y) * kSameTolerance + kSameTolerance;
    // The box is twice the tolerance, so rounding at its edges loses no match; the comparison in
    // the callback decides.
    const krt::geom::RECT_2D box(position.x - 2 * tx, position.y - 2 * ty, position.x + 2 * tx, position.y + 2 * ty);
    m_index.Query(box, [&](const krt::geom::RECT_2D&, std::uint32_t i) {
        if (SameGripMarkerPos(m_positions[i], position))
            found.push_back(i);
    });
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::uint32_t> CGripLocator::Within(const krt::geom::RECT_2D& box) const
{
    std::vector<std::uint32_t> found;
    // The index's answer is taken as it stands, and unplaced grips cannot appear because Rebuild
    // left them out.
    m_index.Query(box, [&](const krt::geom::RECT_2D&, std::uint32_t i) { found.push_back(i); });
    std::sort(found.begin(), found.end());
    return found;
}
