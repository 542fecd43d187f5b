#pragma once
#include "platform/geometry/Line.h"
#include "platform/kit/Ref.h"
#include "view/projector/IProjector.h"

#include <cmath>

namespace selecttest {

// A plan view seen from above at the world origin: the view plane is world x and y. What the selection tests
// need of a view's projector, without a window.
class CPlanProjector final : public IProjector
{
public:
    static krt::Ref<CPlanProjector> Create() { return krt::MakeRef<CPlanProjector>(); }

    using IProjector::To2D;
    bool To2D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, krt::geom::LINE_2D& out) const override
    {
        out = {a.xy(), b.xy()};
        return true;
    }
    bool To2D(const krt::geom::PNT_3D& point, krt::geom::PNT_2D& out) const override
    {
        out = point.xy();
        return true;
    }
    bool To2D(double x, double y, double, krt::geom::PNT_2D& out) const override
    {
        out = {x, y};
        return true;
    }
    bool GetParam(const krt::geom::LINE_3D& line, const krt::geom::PNT_2D& point, double& t) const override
    {
        t = line.xy().length() == 0 ? 0.0 : line.xy().calcParam(point);
        return true;
    }
    bool GetParam(const krt::geom::Matrix44& toWorld, const krt::geom::CIRCLE_3D& circle,
                  const krt::geom::PNT_2D& point, double& angle) const override
    {
        const krt::geom::PNT_2D local = Local(toWorld, circle.centre, point);
        angle = std::atan2(local.y - circle.centre.y, local.x - circle.centre.x);
        return true;
    }
    bool GetParam(const krt::geom::Matrix44& toWorld, const krt::geom::ELLIPSE_3D& ellipse,
                  const krt::geom::PNT_2D& point, double& param) const override
    {
        // Near enough for the tests: the parameter of the point seen from the centre.
        param = ellipse.xy().GetAngle(Local(toWorld, ellipse.centre, point));
        return true;
    }

private:
    // The view-plane point carried into the curve's own plane, straight down the line of sight.
    static krt::geom::PNT_2D Local(const krt::geom::Matrix44& toWorld, const krt::geom::PNT_3D& centre,
                                   const krt::geom::PNT_2D& point)
    {
        const krt::geom::PNT_3D c = toWorld.Transform(centre);
        const auto inverse = toWorld.Inverse();
        return inverse ? inverse->Transform({point.x, point.y, c.z}).xy() : point;
    }
};

} // namespace selecttest
