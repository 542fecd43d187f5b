#pragma once

#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"

namespace krt::geom {

class CRefSys;
class CProjSys;

// An ellipse of the plane: centre, semi-axis a along the direction at `rotation`, semi-axis b across it. Points
// are given by the parametric angle t: centre + a cos t U + b sin t V (U the rotated X axis, V at +90 degrees to
// it). Either semi-axis may be the larger.
struct ELLIPSE_2D
{
    PNT_2D centre;
    double a = 0.0;
    double b = 0.0;
    double rotation = 0.0;

    constexpr ELLIPSE_2D() = default;
    constexpr ELLIPSE_2D(const PNT_2D& c, double ra, double rb, double rot) : centre(c), a(ra), b(rb), rotation(rot) {}

    PNT_2D CalcPnt(double t) const;
    // The point in the ellipse's axes (u along U, v along V), relative to the centre.
    PNT_2D ToAxes(const PNT_2D& p) const;
    // The parameter of the point seen from the centre, in [0, 2π) (exact for points on the ellipse).
    double GetAngle(const PNT_2D& p) const;
    // The unit tangent direction at t.
    VECTOR_2D Tangent(double t) const;
};

// An elliptical arc of the plane: an ellipse and the parameters where it starts and ends, counter-clockwise.
struct ARCELLIPSE_2D : ELLIPSE_2D
{
    double start = 0.0;
    double end = kTwoPi;

    constexpr ARCELLIPSE_2D() = default;
    constexpr ARCELLIPSE_2D(double cx, double cy, double ra, double rb, double rot, double t0, double t1)
        : ELLIPSE_2D({cx, cy}, ra, rb, rot), start(t0), end(t1)
    {}
    constexpr ARCELLIPSE_2D(const ELLIPSE_2D& e, double t0, double t1) : ELLIPSE_2D(e), start(t0), end(t1) {}
    // A circle or arc as an elliptical arc.
    static ARCELLIPSE_2D FromCircle(const CIRCLE_3D& c)
    {
        return {c.centre.x, c.centre.y, c.radius, c.radius, 0, 0, kTwoPi};
    }
    static ARCELLIPSE_2D FromArc(const ARC_3D& arc)
    {
        return {arc.centre.x, arc.centre.y, arc.radius, arc.radius, 0, arc.start, arc.end};
    }

    CAngleParamModel params() const { return {start, end}; }
    bool IsParamInArc(double t) const { return params().IsAngleInArc(t); }

    // Crossing points with a segment or another elliptical arc, each on both curves, and their count. Two arcs
    // of one ellipse that overlap have no crossing points: they give 0 and set *overlap when asked.
    int Intersect(const LINE_2D& line, PNT_2D out[2]) const;
    int Intersect(const ARCELLIPSE_2D& other, PNT_2D out[4], bool* overlap = nullptr) const;
};

// An ellipse parallel to the XY plane of its system, at the centre's height.
struct ELLIPSE_3D
{
    PNT_3D centre;
    double a = 0.0;
    double b = 0.0;
    double rotation = 0.0;

    constexpr ELLIPSE_3D() = default;
    constexpr ELLIPSE_3D(const PNT_3D& c, double ra, double rb, double rot) : centre(c), a(ra), b(rb), rotation(rot) {}

    ELLIPSE_2D xy() const { return {centre.xy(), a, b, rotation}; }
    PNT_3D CalcPnt(double t) const { return PNT_3D(xy().CalcPnt(t), centre.z); }
};

// An elliptical arc in space, as ARCELLIPSE_2D at the centre's height.
struct ARCELLIPSE_3D : ELLIPSE_3D
{
    double start = 0.0;
    double end = kTwoPi;

    constexpr ARCELLIPSE_3D() = default;
    constexpr ARCELLIPSE_3D(const PNT_3D& c, double ra, double rb, double rot, double t0, double t1)
        : ELLIPSE_3D(c, ra, rb, rot), start(t0), end(t1)
    {}

    ARCELLIPSE_2D xy() const { return {ELLIPSE_3D::xy(), start, end}; }
    CAngleParamModel params() const { return {start, end}; }
};

// The circle (centre and radius in its entity system) seen in the plane of a parallel view: an ellipse in view
// coordinates whose parameter t shows the circle's point at angle GetUnprojectedModelAngleParam(t). Its second
// semi-axis is negative when the view mirrors the circle. False when the circle is seen edge-on or has no radius.
bool ProjectModel(const CIRCLE_3D& circle, const CRefSys& entitySys, const CProjSys& view, ELLIPSE_2D& out);
// The circle's own angle of the point at parameter t of its projected ellipse (see ProjectModel), in [0, 2π).
double GetUnprojectedModelAngleParam(const CIRCLE_3D& circle, const CRefSys& entitySys, const CProjSys& view, double t);

} // namespace krt::geom
