// How finely circles, arcs, ellipses and bulged segments are cut into points at the current zoom, and a
// sine-cosine stepper that walks those points without a trigonometric call for each.
#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <vector>

namespace krt::geom {
class CWndVpt;
}

namespace displaylist {

// The finest cut: a full circle in 1025 points (1024 chords).
inline constexpr std::uint32_t kMaxCurvePoints = 1025;

// Produces count points: centre + radius (cos, sin), then (cos, sin) turned by the step.
struct TCurveStepper
{
    double cos = 1.0;
    double sin = 0.0;
    double cosStep = 1.0;
    double sinStep = 0.0;
    std::uint32_t count = 0; // 0: nothing to draw

    void Advance()
    {
        const double c = cos * cosStep - sin * sinStep;
        sin = sin * cosStep + cos * sinStep;
        cos = c;
    }
};

// The point count of a circle of the world radius at the viewport's scale (or of the fraction of it): 2 for
// what is smaller than a pixel, else 1 plus a multiple of 4, from 25 to 1025, so quadrant points are kept.
std::uint32_t CalcCircleSegmentCount(const krt::geom::CWndVpt& viewport, double radius, double fraction);

void InitCircleStepper(TCurveStepper& stepper, const krt::geom::CWndVpt& viewport, double scale, double radius,
                       bool fine);
// Exactly n points (at most 1025).
void InitCircleStepperN(TCurveStepper& stepper, std::uint32_t n);
// An arc from start to end counter-clockwise (end below start wraps once); reversed walks it from the end.
// A sweep beyond a full turn gives count 0.
void InitArcStepper(TCurveStepper& stepper, const krt::geom::CWndVpt& viewport, double scale, double radius,
                    double start, double end, bool reversed, bool fine);

// The points of a circle, arc or ellipse (in its own plane, about the centre), walked as the steppers say.
std::vector<krt::geom::PNT_2D> TessellateArc(const krt::geom::CWndVpt& viewport, const krt::geom::PNT_2D& centre,
                                             double radius, double start, double end, bool reversed);
// An elliptical arc of radii (a along the rotated x axis, b across), cut as its larger circle would be.
std::vector<krt::geom::PNT_2D> TessellateEllipse(const krt::geom::CWndVpt& viewport, const krt::geom::PNT_2D& centre,
                                                 double a, double b, double rotation, double start, double end);
// A bulged segment from p to q: its arc's points, from p to q; just p and q when the segment is straight.
std::vector<krt::geom::PNT_2D> TessellateBulge(const krt::geom::CWndVpt& viewport, const krt::geom::PNT_2D& p,
                                               const krt::geom::PNT_2D& q, double bulge);

// The rotation and scales of an insert as the matrix its block is drawn with (row vectors, no translation:
// the caller places the base point).
void BuildInsertMatrix(double sx, double sy, double sz, double rotation, double out[16]);

} // namespace displaylist
