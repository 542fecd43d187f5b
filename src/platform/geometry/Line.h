#pragma once

#include "platform/geometry/Point.h"

namespace krt::geom {

class CRefSys;

// How two lines meet: not at all (parallel and apart), along their whole length, or in one point.
enum LineIntersection : int
{
    kLinesParallel = 0,
    kLinesCoincident = 1,
    kLinesCross = 2
};

// A segment of the plane between two points; the line through them when infinite is meant.
struct LINE_2D
{
    PNT_2D p1;
    PNT_2D p2;

    constexpr LINE_2D() = default;
    constexpr LINE_2D(const PNT_2D& a, const PNT_2D& b) : p1(a), p2(b) {}

    VECTOR_2D direction() const { return p2 - p1; }
    double length() const { return p1.dist(p2); }
    // Signed distance of the point from the infinite line: positive on the right of the direction p1 to p2.
    // A degenerate line gives the distance to its point.
    double dist(const PNT_2D& p) const;
    // True when the point lies strictly to the left of the direction p1 to p2.
    bool ptLeftSide(const PNT_2D& p) const;
    // The parameter of the foot of the point on the infinite line: 0 at p1, 1 at p2, unclamped.
    double calcParam(const PNT_2D& p) const;
    PNT_2D calcPt(double t) const { return {p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t}; }
    // Where the two infinite lines meet; t1 and t2 are the parameters on this line and the other when they cross.
    LineIntersection intersect(const LINE_2D& other, double& t1, double& t2) const;

    friend constexpr bool operator==(const LINE_2D&, const LINE_2D&) = default;
};

// A segment in space between two points.
struct LINE_3D
{
    PNT_3D p1;
    PNT_3D p2;

    constexpr LINE_3D() = default;
    constexpr LINE_3D(const PNT_3D& a, const PNT_3D& b) : p1(a), p2(b) {}

    VECTOR_3D direction() const { return p2 - p1; }
    double length() const { return p1.dist(p2); }
    PNT_3D GetMidPnt() const { return MidPoint(p1, p2); }
    PNT_3D calcPt(double t) const { return p1 + (p2 - p1) * t; }
    LINE_2D xy() const { return {p1.xy(), p2.xy()}; }

    friend constexpr bool operator==(const LINE_3D&, const LINE_3D&) = default;
};

// A parametric line of the plane: the point at t is origin + t * dir; built from two points it has t = 0 at the
// first and t = 1 at the second. Parameters are never clamped.
struct PAR_LINE_2D
{
    PNT_2D origin;
    VECTOR_2D dir{1.0, 0.0};

    constexpr PAR_LINE_2D() = default;
    constexpr PAR_LINE_2D(const PNT_2D& o, const VECTOR_2D& d) : origin(o), dir(d) {}

    static PAR_LINE_2D create(const PNT_2D& a, const PNT_2D& b) { return {a, b - a}; }
    static PAR_LINE_2D create(const LINE_2D& l) { return create(l.p1, l.p2); }
    PNT_2D calcPt(double t) const { return origin + dir * t; }
    PNT_2D endPt() const { return calcPt(1.0); }
    LINE_2D segment() const { return {origin, endPt()}; }
    double calcParam(const PNT_2D& p) const;
    // Signed distance to the infinite line, positive on the right of the direction.
    double dist(const PNT_2D& p) const;
    bool ptLeftSide(const PNT_2D& p) const { return dist(p) < 0.0; }
    LineIntersection intersect(const PAR_LINE_2D& other, double& t1, double& t2) const;
};

// A parametric line in space, as PAR_LINE_2D.
struct PAR_LINE_3D
{
    PNT_3D origin;
    VECTOR_3D dir{1.0, 0.0, 0.0};

    constexpr PAR_LINE_3D() = default;
    constexpr PAR_LINE_3D(const PNT_3D& o, const VECTOR_3D& d) : origin(o), dir(d) {}

    static PAR_LINE_3D create(const PNT_3D& a, const PNT_3D& b) { return {a, b - a}; }
    static PAR_LINE_3D create(const LINE_3D& l) { return create(l.p1, l.p2); }
    PNT_3D calcPt(double t) const { return origin + dir * t; }
    // The parameter of the foot of the point on the line; 0 for a degenerate line.
    double calcParam(const PNT_3D& p) const;
    double dist(const PNT_3D& p) const;
    PAR_LINE_2D xy() const { return {origin.xy(), VECTOR_2D(dir.x, dir.y)}; }
    // The meeting of the two lines seen from above (x and y only), as PAR_LINE_2D::intersect.
    LineIntersection intersect(const PAR_LINE_3D& other, double& t1, double& t2) const
    {
        return xy().intersect(other.xy(), t1, t2);
    }
    // In space: the parameters of the closest points of two skew lines; kLinesCross when they meet within the
    // tolerance (a distance), kLinesParallel when parallel and apart, kLinesCoincident when on one line.
    LineIntersection intersect3D(const PAR_LINE_3D& other, double& t1, double& t2, double tolerance = 1e-9) const;
};

// The parameter of the foot of q on the line p1 to p2 (0 at p1, 1 at p2, unclamped), in the XY plane.
double pntPerp(const PNT_2D& p1, const PNT_2D& p2, const PNT_2D& q);
double pntPerp(const PNT_3D& p1, const PNT_3D& p2, const PNT_3D& q);
// The foot of the point on the infinite line and its parameter.
double pntNearest(const LINE_2D& line, const PNT_2D& p, PNT_2D& foot);
double pntNearest(const LINE_3D& line, const PNT_3D& p, PNT_3D& foot);
// True when the three points lie on one line, within a tolerance relative to the points' spread. Two equal
// points count as collinear with any third.
bool pntsInLine(const PNT_2D& a, const PNT_2D& b, const PNT_2D& c);
bool pntsInLine(const PNT_3D& a, const PNT_3D& b, const PNT_3D& c);

// The line through the same start point turned by +90 degrees (its direction the left normal of the line).
PAR_LINE_2D CalcPerpendic(const PAR_LINE_2D& line);
LINE_2D CalcPerpendic(const LINE_2D& line);
// The line moved parallel by the signed distance: positive to the right of its direction.
PAR_LINE_2D TranslateLine(const PAR_LINE_2D& line, double distance);
LINE_2D TranslateLine(const LINE_2D& line, double distance);
// The line moved parallel within the XY plane of the system by the signed distance (positive to the right seen
// in that plane); each end keeps its height over the plane. Output in world coordinates like the input.
void OffsetLine(const CRefSys& plane, const LINE_3D& line, double distance, LINE_3D& out);

// The parallel of a polyline of n points at the signed distance (positive to the right of the direction of
// travel). Consecutive offset segments are joined at the crossing of their lines; parallel consecutive segments
// keep the offset vertex; a closed polyline also joins its last segment with its first. out has room for n + 1
// points; the count written is returned (0 for fewer than two distinct points).
int CalcParalLine(const PNT_2D* points, int n, double distance, bool closed, PNT_2D* out);
// The same for 3D points, parallel to the XY plane of the system; heights above the plane are kept.
int OffsetPolylineLine(const CRefSys& plane, int n, const PNT_3D* points, bool closed, double distance, PNT_3D* out);

} // namespace krt::geom
