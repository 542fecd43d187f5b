#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <vector>

namespace krt::geom {
class CRefSys;
}

namespace qor {

class CEnt;
class CEntCollection;

// One piece of a curve in world coordinates: a straight segment from a to b, or an arc c + u cos t + v sin t
// for t running from t0 to t1 (either way round; a and b are then its end points). The parameter s runs from 0
// at a to 1 at b, in proportion to length.
struct TPathSeg
{
    bool arc = false;
    krt::geom::PNT_3D a;
    krt::geom::PNT_3D b;
    krt::geom::PNT_3D c;
    krt::geom::VECTOR_3D u;
    krt::geom::VECTOR_3D v;
    double t0 = 0.0;
    double t1 = 0.0;

    static TPathSeg Line(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b);
    static TPathSeg Arc(const krt::geom::PNT_3D& c, const krt::geom::VECTOR_3D& u, const krt::geom::VECTOR_3D& v,
                        double t0, double t1);
    krt::geom::PNT_3D At(double s) const;
    double Length() const;
};

// A curve as its pieces in travel order (a polyline's visible segments, a circle's one full turn). Positions
// along it are lengths from its start.
struct TCurvePath
{
    std::vector<TPathSeg> segs;
    bool closed = false;

    double Length() const;
    // The segment index and its parameter at a length from the start (clamped to the curve).
    void Locate(double length, std::uint32_t& index, double& s) const;
    double LengthAt(std::uint32_t index, double s) const;
};

// The curve of a line, circle, arc, 2D or 3D polyline (visible vertices, closing segment included) or 3D face
// (its edges, closed). False for every other kind and for a curve with no extent.
bool BuildPath(const CEnt& ent, TCurvePath& path);
// The curves of a set of boundary entities, the excluded one left out.
std::vector<TPathSeg> BuildBoundaries(const CEntCollection& ents, const CEnt* excluded);

// A segment seen from above in a user coordinate system, relative to a local origin: a + s d, or the conic
// c + u cos t + v sin t over its sweep.
struct TSeg2D
{
    bool arc = false;
    krt::geom::PNT_2D a;
    krt::geom::VECTOR_2D d;
    krt::geom::PNT_2D c;
    krt::geom::VECTOR_2D u;
    krt::geom::VECTOR_2D v;
    double t0 = 0.0;
    double t1 = 0.0;
};

TSeg2D Project(const TPathSeg& seg, const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& origin);

// The parameter s of an angle of a projected arc: 0 at its start and 1 at its end, counted in the arc's
// direction of travel from its start, so that angles just before the start give small negative values.
double ArcParam(const TSeg2D& arc, double angle);

// A meeting of two projected segments: the raw parameter on each (s of a straight segment, the angle t in
// [0, 2pi) of an arc), taking both as infinite lines or whole conics.
struct THit
{
    double first;
    double second;
};
void Intersect(const TSeg2D& first, const TSeg2D& second, std::vector<THit>& hits);

// The parameter s of a raw parameter: itself for a straight segment, ArcParam for an arc.
double SegParam(const TSeg2D& seg, double raw);
// True when a raw parameter lies on the bounded segment (within a small tolerance of its ends).
bool OnSegment(const TSeg2D& seg, double raw);

} // namespace qor
