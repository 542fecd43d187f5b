#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntEllipse.h"

#include <cmath>

// Small shared readings of curve entities for the snap visitors.
namespace snapgeom {

// A value with the snap's tolerance added (1e-12 relative plus 1e-12); a value that is not finite as it is.
inline double WithTolerance(double v) noexcept
{
    return std::isfinite(v) ? v + 1e-12 * std::abs(v) + 1e-12 : v;
}
inline double Tolerance(double v) noexcept
{
    return std::isfinite(v) ? 1e-12 * std::abs(v) + 1e-12 : 0.0;
}

// The first multiple of a quarter turn that is not below the start angle.
inline double FirstQuadrantAngle(double start) noexcept
{
    double a = 0;
    while (start > a)
        a += krt::geom::kPi / 2;
    return a;
}

inline krt::geom::ARC_3D ArcOf(const qor::CEntArc& ent)
{
    return {ent.GetCenter(), ent.GetRadius(), ent.GetStartAngle(), ent.GetEndAngle()};
}

inline krt::geom::ELLIPSE_3D EllipseOf(const qor::CEntEllipse& ent)
{
    const qor::CEntEllipse::Values& v = ent.GetEllipse();
    return {v.center, v.radius1, v.radius2, v.rotation};
}

// The normalised parameter range of an ellipse: start in [0, 2π), end after it; a whole ellipse ends a full turn
// after its start.
struct TParamRange
{
    double start;
    double end;
    bool whole;
};
inline TParamRange EllipseRange(const qor::CEntEllipse& ent)
{
    const krt::geom::CAngleParamModel range = ent.GetParamRange();
    return {range.GetStart(), range.GetEnd(), range.IsClosed()};
}

} // namespace snapgeom
