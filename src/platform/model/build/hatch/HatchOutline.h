#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <vector>

namespace qor {
class CHatchBdryCollection;
}

namespace qor::hatch {

// A 2D vector in the outline's relative frame.
struct Vec
{
    double x = 0.0;
    double y = 0.0;
    friend Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec operator*(double s, Vec a) { return {s * a.x, s * a.y}; }
    friend double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
    friend bool operator==(Vec, Vec) = default;
};

// One boundary edge followed exactly: a segment from a to b, or a conic arc c + X cos t + Y sin t for t
// running from t0 to t1 (either way round), which covers circular and elliptical arcs alike.
struct Curve
{
    bool conic = false;
    Vec a, b;
    Vec c, X, Y;
    double t0 = 0.0;
    double t1 = 0.0;

    Vec At(double t) const;
    Vec Start() const { return conic ? At(t0) : a; }
    Vec End() const { return conic ? At(t1) : b; }
};

using Loop = std::vector<Curve>;

// The loops of a hatch that take part in its pattern, relative to a base point (the first point of the
// first boundary) so that map coordinates keep their precision; the island style has already chosen them.
struct Outline
{
    krt::geom::PNT_2D base;
    std::vector<Loop> loops;
    double extent = 0.0; // the larger side of the loops' box, for tolerances

    bool IsEmpty() const noexcept { return loops.empty(); }
};

// Island styles of THatchDef.
enum class IslandStyle : std::uint32_t
{
    Alternate = 0, // nested loops alternate between filled and empty
    OuterOnly = 1, // the outermost loops and their first islands
    Ignore = 2,    // the outermost loops only
};

Outline MakeOutline(const CHatchBdryCollection& boundaries, std::uint32_t islandStyle);

// The loops as closed polygons (arcs as chords within a small fraction of their radius); the last point is
// not repeated.
std::vector<std::vector<Vec>> Flatten(const Outline& outline);

// Even-odd containment of a point in one polygon.
bool Contains(const std::vector<Vec>& polygon, Vec p);

} // namespace qor::hatch
