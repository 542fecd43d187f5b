#pragma once

#include "palette/extract/CQUORPropExtractor.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"

// Points and lines: world coordinates, shown component by component in the current UCS.
class CQUOREntPntPropExtractor final : public TEntKindPropExtractor<CQUOREntPntPropExtractor, qor::CEntPnt>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntPntPropExtractor>> Rows();
};

// A line's end points, difference, length, plan angle, plan length and slope.
class CQUOREntLinePropExtractor final : public TEntKindPropExtractor<CQUOREntLinePropExtractor, qor::CEntLine>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntLinePropExtractor>> Rows();
};

// Circles, arcs and ellipses keep their centre in their own system (their extrusion); every point passes
// through it on its way to and from world coordinates.
class CQUOREntCirclePropExtractor final : public TEntKindPropExtractor<CQUOREntCirclePropExtractor, qor::CEntCircle>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntCirclePropExtractor>> Rows();
};

class CQUOREntArcPropExtractor final : public TEntKindPropExtractor<CQUOREntArcPropExtractor, qor::CEntArc>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntArcPropExtractor>> Rows();
};

class CQUOREntEllipsePropExtractor final : public TEntKindPropExtractor<CQUOREntEllipsePropExtractor, qor::CEntEllipse>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntEllipsePropExtractor>> Rows();
};

// The line computations of the palette, on values: plan values use world X and Y only.
namespace lineprop {
// Whether two points coincide (all three coordinates, or X and Y for the plan test).
bool Coincide(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, bool plan);
// The end after setting the length, the plan direction, the plan length and the slope (percent).
krt::geom::PNT_3D WithLength(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end, double length);
krt::geom::PNT_3D WithAngle(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end, double angle);
krt::geom::PNT_3D WithPlanLength(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end, double length);
krt::geom::PNT_3D WithSlope(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end, double percent);
// The slope in percent, 1.7e200 for a vertical line.
double Slope(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end);
} // namespace lineprop
