#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/String.h"

#include <vector>

namespace qor {

// One family of parallel pattern lines: angle, a point the lines pass through, the offset from line to line
// (along and across), and the dashes along each line (positive dash, negative gap, 0 dot; none: solid).
struct THatchLine
{
    double angle = 0.0;
    krt::geom::PNT_2D origin;
    krt::geom::VECTOR_2D offset;
    std::vector<double> dashes;
    friend bool operator==(const THatchLine&, const THatchLine&) = default;
};

// A hatch pattern: a name and its line families, or a solid fill. Patterns of the shipped file are
// provided by CHatchTypeProvider (resources); a hatch keeps its own copy, so redefining a pattern in the
// file never changes existing hatches until they are redefined.
class CHatchType
{
public:
    CHatchType() = default;
    CHatchType(krt::String name, std::vector<THatchLine> lines, krt::String description = {})
        : m_name(std::move(name)), m_description(std::move(description)), m_lines(std::move(lines))
    {}
    static CHatchType Solid();

    const krt::String& GetName() const noexcept { return m_name; }
    const krt::String& GetDescription() const noexcept { return m_description; }
    bool IsSolid() const noexcept { return m_solid; }
    const std::vector<THatchLine>& GetLines() const noexcept { return m_lines; }
    // True when the user changed the pattern from the one of its name.
    bool IsRedefined() const noexcept { return m_redefined; }
    void SetRedefined(bool redefined) noexcept { m_redefined = redefined; }

    friend bool operator==(const CHatchType&, const CHatchType&) = default;

private:
    krt::String m_name;
    krt::String m_description;
    std::vector<THatchLine> m_lines;
    bool m_solid = false;
    bool m_redefined = false;
};

// One edge of a hatch boundary loop, in the hatch's own system.
struct THatchEdge
{
    enum class Kind : std::uint8_t
    {
        Line,
        Arc,        // centre, radius, angles, counter-clockwise when ccw
        EllipseArc, // centre, major axis end (relative), ratio, parameters
    };
    Kind kind = Kind::Line;
    krt::geom::PNT_2D start;
    krt::geom::PNT_2D end;
    krt::geom::PNT_2D center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool ccw = true;
    krt::geom::VECTOR_2D majorAxis;
    double ratio = 1.0;
    friend bool operator==(const THatchEdge&, const THatchEdge&) = default;
};

// A closed boundary loop: either a polyline (vertices with bulges) or a list of edges. Flags follow the
// exchange format: 1 external, 2 polyline, 16 outermost.
struct THatchBdry
{
    std::uint32_t flags = 0;
    std::vector<krt::geom::PNT_2D> vertices;
    std::vector<double> bulges; // parallel to vertices when the loop is a polyline
    std::vector<THatchEdge> edges;
    friend bool operator==(const THatchBdry&, const THatchBdry&) = default;
};

// The boundaries of a hatch; islands are loops inside loops (odd nesting is filled).
//
// Loops are built one at a time: AddNewBdry starts one, and the AddXxxToCurBdry calls extend the last one,
// either with polyline vertices (each bulge belongs to the segment leaving its vertex) or with edges; a
// loop holds one sort or the other. The points of a loop, as mirror and transform visitors walk them, are
// its vertices, or for edges in order: a line's start and end, an arc's centre, start and end, an
// elliptical arc's centre and major axis end (SetPnt keeps each edge consistent with its points).
class CHatchBdryCollection
{
public:
    std::uint32_t GetNoBdrys() const noexcept { return static_cast<std::uint32_t>(m_loops.size()); }
    const THatchBdry& GetBdry(std::uint32_t index) const { return m_loops.at(index); }
    THatchBdry& GetBdry(std::uint32_t index) { return m_loops.at(index); }
    void Add(THatchBdry loop) { m_loops.push_back(std::move(loop)); }
    void Clear() { m_loops.clear(); }

    // Starts a new, empty loop with the given exchange flags (1 external, 2 polyline, 16 outermost).
    void AddNewBdry(std::uint32_t flags = 0);
    void AddPolylinePntToCurBdry(const krt::geom::PNT_2D& pnt, double bulge = 0.0);
    void AddLineToCurBdry(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end);
    // A circular arc from start to end angle, counter-clockwise when ccw; equal angles make a full circle.
    void AddArcToCurBdry(const krt::geom::PNT_2D& centre, double radius, double startAngle, double endAngle,
                         bool ccw = true);
    void AddCircleToCurBdry(const krt::geom::PNT_2D& centre, double radius);
    // An elliptical arc: major axis end relative to the centre, minor to major ratio, and parameters.
    void AddEllipseArcToCurBdry(const krt::geom::PNT_2D& centre, const krt::geom::VECTOR_2D& majorAxis, double ratio,
                                double startParam, double endParam, bool ccw = true);

    std::uint32_t GetNoPnts(std::uint32_t bdry) const;
    krt::geom::PNT_2D GetPnt(std::uint32_t bdry, std::uint32_t index) const;
    void SetPnt(std::uint32_t bdry, std::uint32_t index, const krt::geom::PNT_2D& pnt);

    friend bool operator==(const CHatchBdryCollection&, const CHatchBdryCollection&) = default;

private:
    std::vector<THatchBdry> m_loops;
};

} // namespace qor
