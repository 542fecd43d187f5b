#pragma once

#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"

namespace krt::geom {

struct ARCELLIPSE_2D;

// A range of angles or ellipse parameters, counter-clockwise from start to end. The start is brought into
// [0, 2π) and the end follows it, end >= start and end - start <= 2π; a range that turns by a whole number of
// turns (one or more) is the whole circle, and an empty one stays empty. Every place that draws, measures or
// snaps to an arc reads its angles through this one rule, so that all of them see the same arc.
class CAngleParamModel
{
public:
    CAngleParamModel(double start, double end);

    double GetStart() const { return m_start; }
    double GetEnd() const { return m_end; }
    double GetSweep() const { return m_end - m_start; }
    double GetMid() const { return (m_start + m_end) * 0.5; }
    bool IsClosed() const { return m_closed; }
    // True when the angle, taken modulo 2π, lies in the range; the ends count, within a tolerance of
    // 1e-12 relative to the angle plus 1e-12.
    bool IsAngleInArc(double angle) const;
    static bool IsAngleInArc(double start, double end, double angle)
    {
        return CAngleParamModel(start, end).IsAngleInArc(angle);
    }

private:
    double m_start;
    double m_end;
    bool m_closed;
};

// A circle parallel to the XY plane of its system: centre (whose z is the circle's height) and radius.
struct CIRCLE_3D
{
    PNT_3D centre;
    double radius = 0.0;

    constexpr CIRCLE_3D() = default;
    constexpr CIRCLE_3D(const PNT_3D& c, double r) : centre(c), radius(r) {}

    // The circle through three points (seen from above, at the first point's height); false when collinear.
    bool Create(const PNT_3D& p1, const PNT_3D& p2, const PNT_3D& p3);
    PNT_3D getPntAngle(double angle) const { return centre.GetPointAt(angle, radius); }
    // Angle of the point seen from the centre, in [0, 2π).
    double getAngle(const PNT_3D& p) const { return centre.angle(p); }
    double length() const { return kTwoPi * radius; }

    // Crossing points seen from above (at the circle's height) with a segment or another curve, and their count.
    // Curves that overlap along an arc have no crossing points: they give 0 and set *overlap when asked.
    int intersect(const LINE_2D& line, PNT_3D out[2]) const;
    int intersect(const CIRCLE_3D& other, PNT_3D out[2], bool* overlap = nullptr) const;
    int intersect(const ARCELLIPSE_2D& ellipse, PNT_3D out[4], bool* overlap = nullptr) const;

    friend constexpr bool operator==(const CIRCLE_3D&, const CIRCLE_3D&) = default;
};

// An arc: a circle and the angles (radians, counter-clockwise from the system's X axis) where it starts and ends.
struct ARC_3D
{
    PNT_3D centre;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;

    constexpr ARC_3D() = default;
    constexpr ARC_3D(const PNT_3D& c, double r, double a0, double a1) : centre(c), radius(r), start(a0), end(a1) {}

    // The arc through three points in either sense: from the first to the third passing through the second,
    // stored counter-clockwise. False (unchanged) when the points are collinear.
    bool Create(const PNT_3D& p1, const PNT_3D& p2, const PNT_3D& p3);

    CIRCLE_3D circle() const { return {centre, radius}; }
    // The start angle in [0, 2π) and the end angle at or after it (a whole circle ends 2π after its start).
    void getSafeAngles(double& safeStart, double& safeEnd) const;
    bool angle_in_arc(double angle) const;
    void end_points(PNT_3D& first, PNT_3D& last) const;
    PNT_3D startPnt() const { return centre.GetPointAt(start, radius); }
    PNT_3D endPnt() const { return centre.GetPointAt(end, radius); }
    PNT_3D midPnt() const;
    double sweep() const;
    double length() const { return sweep() * radius; }

    int intersect(const LINE_2D& line, PNT_3D out[2]) const;
    int intersect(const CIRCLE_3D& other, PNT_3D out[2], bool* overlap = nullptr) const;
    int intersect(const ARC_3D& other, PNT_3D out[2], bool* overlap = nullptr) const;
    int intersect(const ARCELLIPSE_2D& ellipse, PNT_3D out[4], bool* overlap = nullptr) const;

    friend constexpr bool operator==(const ARC_3D&, const ARC_3D&) = default;
};

// The arc of a polyline segment from start to end with the bulge (the tangent of a quarter of the swept angle,
// positive counter-clockwise). The arc is stored counter-clockwise whatever the sign: for a negative bulge it runs
// from the end point to the start point. Its centre lies at the given elevation. False for a zero bulge or equal
// points.
bool createArcFromBulge(const PNT_2D& startPnt, const PNT_2D& endPnt, double bulge, double elevation, ARC_3D& arc);
inline bool createArcFromBulge(const PNT_3D& startPnt, const PNT_3D& endPnt, double bulge, ARC_3D& arc)
{
    return createArcFromBulge(startPnt.xy(), endPnt.xy(), bulge, startPnt.z, arc);
}
// The bulge of the counter-clockwise arc seen from its start to its end (for a negative sense, negate it).
double BulgeOfArc(const ARC_3D& arc);

// The tangent points, seen from above, from the point to the circle: two from outside, one (the point itself)
// on the circle, none from inside. They lie at the circle's height.
int pntTang(const PNT_3D& point, const PNT_3D& centre, double radius, PNT_3D out[2]);
// The circle of the radius tangent to both lines, in the angle between them that the two parameters mark (each the
// parameter of a picked point on its line, telling which side of the crossing is meant). False for parallel lines
// or a radius that is not positive.
bool CreateCircle(const PAR_LINE_2D& line1, double t1, const PAR_LINE_2D& line2, double t2, double radius,
                  CIRCLE_3D& circle);
// Advances the pair (cos a, sin a) by the step's pair: sampling a circle without a sine per point.
void GetNextAngle(double& cosA, double& sinA, double cosStep, double sinStep);

} // namespace krt::geom
