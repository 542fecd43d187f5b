#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>

namespace qor {

// Flag word of polylines: the curve kind in bits 0 to 3, closed, linetype generated along the whole
// polyline rather than segment by segment.
namespace polyflag {
constexpr std::uint32_t CurveMask = 0xF;
constexpr std::uint32_t Closed = 0x10;
constexpr std::uint32_t LtGen = 0x20;
} // namespace polyflag

// How the visible vertices follow the control points.
enum class PolyCurve : std::uint32_t
{
    None = 0,        // the control points themselves
    Fit = 1,         // a fitted curve through the control points (arcs, 2D only keeps bulges)
    QuadSpline = 2,  // quadratic B-spline on the control points
    CubicSpline = 3, // cubic B-spline on the control points
};

// The curve kinds the polyline editor and the polyline dialogs offer: 0 none, 1 spline (cubic, on the control
// points), 2 fitted curve (through them). A quadratic spline read from a file counts as a spline.
constexpr PolyCurve CurveOfKind(int kind)
{
    return kind == 1 ? PolyCurve::CubicSpline : kind == 2 ? PolyCurve::Fit : PolyCurve::None;
}

constexpr int CurveKindOf(PolyCurve curve)
{
    switch (curve) {
    case PolyCurve::QuadSpline:
    case PolyCurve::CubicSpline:
        return 1;
    case PolyCurve::Fit:
        return 2;
    default:
        return 0;
    }
}

// A control point or visible vertex of a 2D polyline, in its own system. Bulge (tan of a quarter of the
// included angle, positive counter-clockwise) and widths belong to the segment leaving the vertex.
struct CVertex2D
{
    krt::geom::PNT_2D pos;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;

    static CVertex2D Create(const krt::geom::PNT_2D& pos, double bulge = 0.0, double startWidth = 0.0,
                            double endWidth = 0.0)
    {
        return {pos, bulge, startWidth, endWidth};
    }
    friend bool operator==(const CVertex2D&, const CVertex2D&) = default;
};

// The vertex record under the name the polyline commands give it.
using TPoly2DVertexInfo = CVertex2D;

// A control point or visible vertex of a 3D polyline, in world coordinates.
struct CVertex3D
{
    krt::geom::PNT_3D pos;

    static CVertex3D Create(const krt::geom::PNT_3D& pos) { return {pos}; }
    friend bool operator==(const CVertex3D&, const CVertex3D&) = default;
};

// The whole-polyline values of a 2D polyline.
struct TPOLYLINE2DINFO
{
    std::uint32_t flags = 0;
    double elevation = 0.0;
    double constantWidth = 0.0; // used when the vertices carry no widths of their own
    friend bool operator==(const TPOLYLINE2DINFO&, const TPOLYLINE2DINFO&) = default;
};

// The whole-polyline values of a 3D polyline.
struct TPOLYLINE3DINFO
{
    std::uint32_t flags = 0;
    double width = 0.0;
    friend bool operator==(const TPOLYLINE3DINFO&, const TPOLYLINE3DINFO&) = default;
};

} // namespace qor
