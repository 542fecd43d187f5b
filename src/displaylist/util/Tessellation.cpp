/*
 * Cuts circles, arcs, ellipses and bulged segments into points whose number follows their size on
 * screen. CalcCircleSegmentCount chooses the number, the Init functions turn it into a start angle
 * and a step, and the Tessellate functions walk the stepper to collect points. BuildInsertMatrix
 * stands apart from these.
 */
#include "displaylist/util/Tessellation.h"

#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntPolyline2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace displaylist {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::uint32_t kMinCurvePoints = 25;
// The curve of the counts: k = (pixels / 3.29) ^ 0.5009 per full circle, giving 1 + 4 floor(2k) points.
constexpr double kPixelsPerUnitK = 3.29;
constexpr double kCountExponent = 0.5009;

// The only sines and cosines a stepper needs: from here on Advance turns one pair by the other.
void SetAngleStep(TCurveStepper& s, double angle, double step)
{
    s.cos = std::cos(angle);
    s.sin = std::sin(angle);
    s.cosStep = std::cos(step);
    s.sinStep = std::sin(step);
}

} // namespace

// A scaled radius of 329 gives k of about 10.04, so 1 + 4 * 20 = 81 points; with fraction 0.5, k
// is about 5.02 and the answer 41.
std::uint32_t CalcCircleSegmentCount(const krt::geom::CWndVpt& viewport, double radius, double fraction)
{
    double sx = 0.0, sy = 0.0;
    viewport.GetScaleFactors(sx, sy);
    const double s = std::max(sx, sy);
    if (s <= 1e-12)
        return 2;
    const double rp = s * radius;
    if (rp * 1000.0 * 0.5 <= 1.0)
        return 2;
    const double k = std::pow(rp / kPixelsPerUnitK, kCountExponent) * fraction;
    // At k = 3 the formula below gives 25 as well, so the count does not jump here. The negated
    // test also catches a NaN.
    if (!(k >= 3.0))
        return kMinCurvePoints;
    const double n = 1.0 + 4.0 * std::floor(2.0 * k);
    return n >= kMaxCurvePoints ? kMaxCurvePoints : static_cast<std::uint32_t>(n);
}

void InitCircleStepper(TCurveStepper& stepper, const krt::geom::CWndVpt& viewport, double scale, double radius,
                       bool fine)
{
    InitCircleStepperN(stepper, fine ? kMaxCurvePoints : CalcCircleSegmentCount(viewport, scale * radius, 1.0));
}

void InitCircleStepperN(TCurveStepper& stepper, std::uint32_t n)
{
    stepper.count = std::min(n, kMaxCurvePoints);
    // The last point falls on the first: 5 points make 4 steps of a quarter turn. A count of 0 or
    // 1 has no step to divide by.
    SetAngleStep(stepper, 0.0, stepper.count > 1 ? kTwoPi / (stepper.count - 1) : 0.0);
}

void InitArcStepper(TCurveStepper& stepper, const krt::geom::CWndVpt& viewport, double scale, double radius,
                    double start, double end, bool reversed, bool fine)
{
    // From 350 to 10 degrees, the end becomes 370 and the sweep 20.
    const double endWrapped = start > end ? end + kTwoPi : end;
    const double sweep = endWrapped - start;
    // The small tolerance lets a full turn through when rounding has made it slightly too long; a
    // NaN or a sweep still negative after the wrap gives an empty stepper.
    if (!(sweep >= 0.0) || sweep > kTwoPi + kTwoPi * 1e-12 + 1e-12) {
        stepper = TCurveStepper{};
        return;
    }
    stepper.count = fine ? kMaxCurvePoints : CalcCircleSegmentCount(viewport, scale * radius, sweep / kTwoPi);
    // The count is at least 2 on both paths above, so the divisor is never zero.
    const double step = sweep / (stepper.count - 1);
    SetAngleStep(stepper, reversed ? endWrapped : start, reversed ? -step : step);
}

std::vector<krt::geom::PNT_2D> TessellateArc(const krt::geom::CWndVpt& viewport, const krt::geom::PNT_2D& centre,
                                             double radius, double start, double end, bool reversed)
{
    TCurveStepper s;
    InitArcStepper(s, viewport, 1.0, radius, start, end, reversed, false);
    std::vector<krt::geom::PNT_2D> points;
    points.reserve(s.count);
    for (std::uint32_t i = 0; i < s.count; ++i, s.Advance())
        points.emplace_back(centre.x + radius * s.cos, centre.y + radius * s.sin);
    return points;
}

std::vector<krt::geom::PNT_2D> TessellateEllipse(const krt::geom::CWndVpt& viewport, const krt::geom::PNT_2D& centre,
                                                 double a, double b, double rotation, double start, double end)
{
    TCurveStepper s;
    InitArcStepper(s, viewport, 1.0, std::max(std::abs(a), std::abs(b)), start, end, false, false);
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    std::vector<krt::geom::PNT_2D> points;
    points.reserve(s.count);
    for (std::uint32_t i = 0; i < s.count; ++i, s.Advance()) {
        // The stepper walks the ellipse's parameter, not the polar angle: each radius scales its
        // own axis first, then the point is rotated.
        const double x = a * s.cos, y = b * s.sin;
        points.emplace_back(centre.x + x * cr - y * sr, centre.y + x * sr + y * cr);
    }
    return points;
}

std::vector<krt::geom::PNT_2D> TessellateBulge(const krt::geom::CWndVpt& viewport, const krt::geom::PNT_2D& p,
                                               const krt::geom::PNT_2D& q, double bulge)
{
    qor::TPolyArcTrait arc;
    if (!qor::GetArcTraitOfPoly(p, q, bulge, arc))
        return {p, q};
    // The trait is counter-clockwise; a clockwise segment walks it from its end.
    std::vector<krt::geom::PNT_2D> points =
        TessellateArc(viewport, arc.center, arc.radius, arc.startAngle, arc.endAngle, bulge < 0.0);
    if (points.size() >= 2) {
        points.front() = p; // exact ends, so that neighbouring segments meet
        points.back() = q;
    }
    return points;
}

void BuildInsertMatrix(double sx, double sy, double sz, double rotation, double out[16])
{
    const double c = std::cos(rotation), s = std::sin(rotation);
    // With a rotation of 90 degrees and sx = 2, the row vector (1, 0, 0) becomes (0, 2, 0): scaled
    // first, then turned.
    const double m[16] = {c * sx, s * sx, 0, 0, -s * sy, c * sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    std::copy(std::begin(m), std::end(m), out);
}

} // namespace displaylist
