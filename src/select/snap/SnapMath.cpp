/*
 * Holds small calculations shared by the snap code: kind names, the choice of a candidate by its
 * distance in the view, limits for segment and arc parameters, and a test for mirrored transforms.
 * The functions keep no state, so they can be called in any order.
 */
#include "platform/geometry/Matrix44.h"
#include "select/snap/FeaturePointVisitors.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/SnapKinds.h"
#include "select/snap/TangentPerpVisitors.h"
#include "view/projector/IProjector.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The name of each kind 0 to 12, indexed by kind; kinds 0 and 12 have none.
constexpr std::array<std::optional<qor::Str>, 13> kKindNames{
    std::nullopt,
    qor::Str::OSnapEndPoint,
    qor::Str::OSnapMidPoint,
    qor::Str::OSnapIntersection,
    qor::Str::OSnapApparentIntersection,
    qor::Str::OSnapCentre,
    qor::Str::OSnapQuadrant,
    qor::Str::OSnapTangent,
    qor::Str::OSnapPerpendicular,
    qor::Str::OSnapInsertion,
    qor::Str::OSnapNode,
    qor::Str::OSnapNearest,
    std::nullopt,
};

double SquaredDistance(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b) noexcept
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

std::optional<qor::Str> SnapKindName(std::uint32_t kind) noexcept
{
    return kind < kKindNames.size() ? kKindNames[kind] : std::nullopt;
}

const krt::geom::PNT_3D* NearestCandidate(const krt::geom::PNT_3D* candidates, std::uint32_t count,
                                          const krt::geom::PNT_2D& cursor, const IProjector& projector)
{
    if (count == 0)
        return nullptr;
    const krt::geom::PNT_3D* held = &candidates[0];
    krt::geom::PNT_2D seen;
    // A first candidate that cannot be projected starts at infinity, so a later one that can
    // replaces it; if none can, the first is still returned. With squared distances 9, 4, 4 the
    // second wins, as a tie keeps the earlier one.
    double heldDistance =
        projector.to2D(*held, seen) ? SquaredDistance(seen, cursor) : std::numeric_limits<double>::infinity();
    for (std::uint32_t i = 1; i < count; ++i) {
        if (!projector.to2D(candidates[i], seen))
            continue;
        const double d = SquaredDistance(seen, cursor);
        if (d < heldDistance) {
            heldDistance = d;
            held = &candidates[i];
        }
    }
    return held;
}

double ClampSegmentParameter(double t) noexcept
{
    // NaN is caught first because std::clamp would pass it through.
    return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
}

double ClampAngleToArc(double angle, double start, double end) noexcept
{
    const double tolerance = 1e-12 * std::abs(end) + 1e-12;
    // fmod keeps the sign of its first argument, hence the added turn. On an arc of 10° to 90°,
    // 200° is 110° past the end and 170° short of the start, so it gives the end; 300° is 210° and
    // 70° away and gives the start.
    double a = std::fmod(angle - start, krt::geom::kTwoPi);
    if (a < 0)
        a += krt::geom::kTwoPi;
    a += start;
    if (a <= end + tolerance)
        return std::min(a, end);
    // Past the end: the end it lies nearer to, going round either way.
    return a - end <= start + krt::geom::kTwoPi - a ? end : start;
}

bool ReversesOrientation(const krt::geom::Matrix44& toWorld, const krt::geom::VECTOR_3D& planeNormal) noexcept
{
    // Mirroring in x sends the axes to (-1,0,0) and (0,1,0); their cross product (0,0,-1) against
    // the normal (0,0,1) gives -1, so true. A product of zero counts as not reversed.
    const krt::geom::VECTOR_3D x = toWorld.TransformVector(krt::geom::VECTOR_3D::VctXAxis);
    const krt::geom::VECTOR_3D y = toWorld.TransformVector(krt::geom::VECTOR_3D::VctYAxis);
    return x.Cross(y).Dot(planeNormal) < 0;
}
