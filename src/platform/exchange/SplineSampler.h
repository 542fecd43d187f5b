#pragma once

#include "platform/geometry/Point.h"

#include <vector>

namespace qor::dxf {

// A spline as a file gives it: degree, knots, control points with optional weights, or only fit points.
struct SplineData
{
    int degree = 3;
    bool closed = false;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<krt::geom::PNT_3D> control;
    std::vector<krt::geom::PNT_3D> fit;
};

// Points along the spline, close enough to draw it as a polyline: the curve evaluated on its knot spans
// (de Boor, rational when weighted), or the fit points when there is no valid control polygon. At most a
// bounded number of points, whatever the input.
std::vector<krt::geom::PNT_3D> SampleSpline(const SplineData& spline);

} // namespace qor::dxf
