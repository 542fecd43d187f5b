#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/kit/IRefCounter.h"

// How picking, snapping and grips see a view: world points projected into the view plane (view-plane
// coordinates, not pixels), and the nearest-point queries on segments, circles and ellipses. Every answer is
// false when the view cannot show the point (behind the front plane in perspective).
class IProjector : public krt::IRefCounter
{
public:
    virtual bool To2D(const krt::geom::LINE_3D& line, krt::geom::LINE_2D& out) const;
    virtual bool To2D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, krt::geom::LINE_2D& out) const = 0;
    virtual bool To2D(const krt::geom::PNT_3D& point, krt::geom::PNT_2D& out) const = 0;
    virtual bool To2D(double x, double y, double z, krt::geom::PNT_2D& out) const = 0;
    // The parameter along the world segment of the point whose projection lies nearest the view-plane point:
    // in a parallel view the foot on the projected line, not limited to 0..1; a segment that projects to a
    // point gives 0 and true.
    virtual bool GetParam(const krt::geom::LINE_3D& line, const krt::geom::PNT_2D& point, double& t) const = 0;
    // The angle of the circle's (ellipse's) point nearest the view-plane point, the curve given in its own
    // system with the transform to world; false in perspective.
    virtual bool GetParam(const krt::geom::Matrix44& toWorld, const krt::geom::CIRCLE_3D& circle,
                          const krt::geom::PNT_2D& point, double& angle) const = 0;
    virtual bool GetParam(const krt::geom::Matrix44& toWorld, const krt::geom::ELLIPSE_3D& ellipse,
                          const krt::geom::PNT_2D& point, double& param) const = 0;

    bool to2D(const krt::geom::PNT_3D& point, krt::geom::PNT_2D& out) const { return To2D(point, out); }

protected:
    ~IProjector() override = default;
};
