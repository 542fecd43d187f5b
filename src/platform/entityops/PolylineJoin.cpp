#include "platform/entityops/PolylineJoin.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>

namespace qor {

namespace {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// Normals closer than this to parallel share a plane direction.
constexpr double kParallel = 1e-12;

double Magnitude(const PNT_3D& p)
{
    return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
}

bool Finite(const PNT_3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// --- the two kinds of chain: a vertex type, its position for comparing ends, and how a run of it is turned.

// A 2D polyline's vertices in its own system; the comparison point is (x, y, height above the plane).
struct Chain2D
{
    using Polyline = CEntPolyline2D;
    using Vertex = CVertex2D;

    static PNT_3D Pos(const Vertex& v) { return {v.pos.x, v.pos.y, 0.0}; }

    // The same run backwards: each segment's bulge changes sign and its widths swap.
    static std::vector<Vertex> Reversed(const std::vector<Vertex>& run)
    {
        const std::size_t n = run.size();
        std::vector<Vertex> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i].pos = run[n - 1 - i].pos;
            if (i + 1 < n) {
                const Vertex& segment = run[n - 2 - i];
                out[i].bulge = -segment.bulge;
                out[i].startWidth = segment.endWidth;
                out[i].endWidth = segment.startWidth;
            }
        }
        return out;
    }
    // The meeting vertex keeps its position and takes over the segment that leaves it.
    static void TakeSegment(Vertex& meeting, const Vertex& leaving)
    {
        meeting.bulge = leaving.bulge;
        meeting.startWidth = leaving.startWidth;
        meeting.endWidth = leaving.endWidth;
    }
    static Vertex Last(const Vertex& v) { return Vertex::Create(v.pos, 0.0, v.startWidth, v.endWidth); }
};

// A 3D polyline's vertices in world coordinates.
struct Chain3D
{
    using Polyline = CEntPolyline3D;
    using Vertex = CVertex3D;

    static PNT_3D Pos(const Vertex& v) { return v.pos; }
    static std::vector<Vertex> Reversed(std::vector<Vertex> run)
    {
        std::reverse(run.begin(), run.end());
        return run;
    }
    static void TakeSegment(Vertex&, const Vertex&) {}
    static Vertex Last(const Vertex& v) { return v; }
};

// --- what an entity offers to a chain: its vertices in the chain's coordinates, forward.

template <class Vertex>
using Run = std::optional<std::vector<Vertex>>;

// Turns world points into a 2D polyline's own system and checks that they lie in its plane.
class CPlane2D
{
public:
    CPlane2D(const CEntPolyline2D& polyline, double tolerance)
        : m_normal(polyline.GetExtrusion().Normalized()), m_converter(polyline), m_tolerance(tolerance)
    {}

    std::optional<krt::geom::PNT_2D> ToPlane(const PNT_3D& world) const
    {
        const PNT_3D local = m_converter.GetModelPos(world);
        if (!Finite(local) || std::abs(local.z) > Magnitude(world) * m_tolerance + m_tolerance)
            return std::nullopt;
        return local.xy();
    }
    // +1 or -1 when the normal is parallel to the polyline's (the sign says whether it turns the same way), else 0.
    int Orientation(const VECTOR_3D& normal) const
    {
        const double dot = normal.Normalized().Dot(m_normal);
        if (dot >= 1.0 - kParallel)
            return 1;
        return dot <= -1.0 + kParallel ? -1 : 0;
    }

private:
    VECTOR_3D m_normal;
    CEntPolyline2DWorldConverter m_converter;
    double m_tolerance;
};

Run<CVertex2D> RunOf(const CEnt& ent, const CPlane2D& plane)
{
    std::vector<CVertex2D> run;
    if (const auto* line = dynamic_cast<const CEntLine*>(&ent)) {
        const auto a = plane.ToPlane(line->GetStartPnt());
        const auto b = plane.ToPlane(line->GetEndPnt());
        if (!a || !b)
            return std::nullopt;
        run = {CVertex2D::Create(*a), CVertex2D::Create(*b)};
    } else if (const auto* arc = dynamic_cast<const CEntArc*>(&ent)) {
        const int sense = plane.Orientation(arc->GetExtrusion());
        // A whole turn, rounded either way, has no bulge: it joins no more than an arc of equal angles.
        const krt::geom::CAngleParamModel range(arc->GetStartAngle(), arc->GetEndAngle());
        const double sweep = range.GetSweep();
        if (sense == 0 || !(arc->GetRadius() > 0.0) || !(sweep > 0.0) || range.IsClosed())
            return std::nullopt;
        const krt::geom::CEcs ecs = arc->GetEcs();
        const auto a = plane.ToPlane(ecs.ToWorld(arc->GetStartPnt()));
        const auto b = plane.ToPlane(ecs.ToWorld(arc->GetEndPnt()));
        if (!a || !b)
            return std::nullopt;
        run = {CVertex2D::Create(*a, sense * std::tan(sweep / 4.0)), CVertex2D::Create(*b)};
    } else if (const auto* poly = dynamic_cast<const CEntPolyline2D*>(&ent)) {
        const int sense = plane.Orientation(poly->GetExtrusion());
        if (sense == 0 || poly->IsClosed())
            return std::nullopt;
        // A fitted or splined polyline joins as it is drawn.
        const std::vector<CVertex2D>& vertices =
            poly->GetCurve() == PolyCurve::None ? poly->GetCtrlPnts() : poly->GetVisVertexes();
        const CEntPolyline2DWorldConverter world(*poly);
        for (const CVertex2D& v : vertices) {
            const auto p = plane.ToPlane(world.GetWorldPos(v.pos));
            if (!p)
                return std::nullopt;
            run.push_back(CVertex2D::Create(*p, sense * v.bulge, v.startWidth, v.endWidth));
        }
    } else {
        return std::nullopt;
    }
    return run;
}

Run<CVertex3D> RunOf(const CEnt& ent)
{
    std::vector<CVertex3D> run;
    if (const auto* line = dynamic_cast<const CEntLine*>(&ent)) {
        run = {CVertex3D::Create(line->GetStartPnt()), CVertex3D::Create(line->GetEndPnt())};
    } else if (const auto* poly = dynamic_cast<const CEntPolyline3D*>(&ent)) {
        if (poly->IsClosed())
            return std::nullopt;
        if (poly->GetCurve() == PolyCurve::None)
            run = poly->GetCtrlPnts();
        else
            for (std::uint32_t i = 0; i < poly->GetNoVisibleVertex(); ++i)
                run.push_back(CVertex3D::Create(poly->GetVertex(i)));
    } else {
        return std::nullopt;
    }
    return run;
}

// --- the chain being built, written back to the polyline once.

template <class K>
class CChain
{
public:
    using Vertex = typename K::Vertex;

    CChain(const typename K::Polyline& polyline, double tolerance)
        : m_vertices(polyline.GetCtrlPnts().begin(), polyline.GetCtrlPnts().end()), m_tolerance(tolerance),
          m_closed(polyline.IsClosed())
    {}

    bool CanGrow() const { return !m_closed && !m_vertices.empty(); }
    bool IsClosed() const { return m_closed; }
    PNT_3D Front() const { return K::Pos(m_vertices.front()); }
    PNT_3D Back() const { return K::Pos(m_vertices.back()); }
    bool Meets(const PNT_3D& a, const PNT_3D& b) const { return krt::geom::IsEqualPnt3D(a, b, m_tolerance); }

    // Joins the run at an end it touches, the end of the chain first; the segments added, 0 when it touches none.
    std::uint32_t Join(const std::vector<Vertex>& run)
    {
        if (!CanGrow() || run.size() < 2 || Meets(K::Pos(run.front()), K::Pos(run.back())))
            return 0;
        const PNT_3D first = K::Pos(run.front());
        const PNT_3D last = K::Pos(run.back());
        if (Meets(first, Back()))
            Append(run);
        else if (Meets(last, Back()))
            Append(K::Reversed(run));
        else if (Meets(last, Front()))
            Prepend(run);
        else if (Meets(first, Front()))
            Prepend(K::Reversed(run));
        else
            return 0;
        if (m_vertices.size() >= 3 && Meets(Back(), Front())) {
            // The closing segment is carried by the vertex before the repeated one.
            m_vertices.pop_back();
            m_closed = true;
        }
        return static_cast<std::uint32_t>(run.size() - 1);
    }

    void WriteTo(typename K::Polyline& polyline) const
    {
        const CModifyingEnt scope(polyline);
        polyline.SetCtrlPnts(std::vector<Vertex>(m_vertices.begin(), m_vertices.end()));
        if (m_closed != polyline.IsClosed())
            polyline.Close(m_closed);
    }

private:
    void Append(const std::vector<Vertex>& run)
    {
        K::TakeSegment(m_vertices.back(), run.front());
        for (std::size_t i = 1; i + 1 < run.size(); ++i)
            m_vertices.push_back(run[i]);
        m_vertices.push_back(K::Last(run.back()));
    }
    void Prepend(const std::vector<Vertex>& run)
    {
        for (std::size_t i = run.size() - 1; i-- > 0;)
            m_vertices.push_front(run[i]);
    }

    std::deque<Vertex> m_vertices;
    double m_tolerance;
    bool m_closed;
};

// The ends of the candidates in a grid of cells as large as the greatest difference two meeting coordinates
// may have, so that an end is looked up in the nine cells around it.
class CEndIndex
{
public:
    CEndIndex(double cell) : m_cell(cell) {}

    void Add(const PNT_3D& end, std::size_t candidate) { m_cells[Key{Cell(end.x), Cell(end.y)}].push_back(candidate); }

    template <class F>
    void ForEachNear(const PNT_3D& p, F&& f) const
    {
        const std::int64_t cx = Cell(p.x);
        const std::int64_t cy = Cell(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                if (const auto it = m_cells.find(Key{cx + dx, cy + dy}); it != m_cells.end())
                    for (const std::size_t candidate : it->second)
                        f(candidate);
    }

private:
    struct Key
    {
        std::int64_t x, y;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Hash
    {
        std::size_t operator()(const Key& k) const noexcept
        {
            return std::hash<std::int64_t>()(k.x) ^ (std::hash<std::int64_t>()(k.y) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::int64_t Cell(double v) const { return static_cast<std::int64_t>(std::floor(v / m_cell)); }

    double m_cell;
    std::unordered_map<Key, std::vector<std::size_t>, Hash> m_cells;
};

// The segments added and the indices of the candidates joined, in order.
struct TJoinOrder
{
    std::uint32_t segments = 0;
    std::vector<std::size_t> joined;
};

template <class K, class RunMaker>
TJoinOrder Join(typename K::Polyline& polyline, std::span<const CEnt* const> candidates, double tolerance,
                RunMaker makeRun)
{
    TJoinOrder result;
    CChain<K> chain(polyline, tolerance);
    if (!chain.CanGrow())
        return result;

    std::vector<Run<typename K::Vertex>> runs(candidates.size());
    double magnitude = std::max(Magnitude(chain.Front()), Magnitude(chain.Back()));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!candidates[i] || candidates[i] == &polyline)
            continue;
        runs[i] = makeRun(*candidates[i]);
        if (!runs[i] || runs[i]->size() < 2 || !Finite(K::Pos(runs[i]->front())) || !Finite(K::Pos(runs[i]->back()))) {
            runs[i].reset();
            continue;
        }
        magnitude = std::max({magnitude, Magnitude(K::Pos(runs[i]->front())), Magnitude(K::Pos(runs[i]->back()))});
    }
    const double t = std::max(tolerance, std::numeric_limits<double>::epsilon());
    CEndIndex index(magnitude * t + t);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i]) {
            index.Add(K::Pos(runs[i]->front()), i);
            index.Add(K::Pos(runs[i]->back()), i);
        }
    }

    std::vector<bool> used(candidates.size(), false);
    while (chain.CanGrow()) {
        // The first candidate in order that meets either end of the chain.
        std::size_t best = candidates.size();
        const auto consider = [&](std::size_t i) {
            if (i >= best || used[i])
                return;
            const PNT_3D a = K::Pos(runs[i]->front());
            const PNT_3D b = K::Pos(runs[i]->back());
            if (chain.Meets(a, b))
                return;
            if (chain.Meets(a, chain.Back()) || chain.Meets(b, chain.Back()) || chain.Meets(a, chain.Front()) ||
                chain.Meets(b, chain.Front()))
                best = i;
        };
        index.ForEachNear(chain.Back(), consider);
        index.ForEachNear(chain.Front(), consider);
        if (best == candidates.size())
            break;
        used[best] = true;
        const std::uint32_t added = chain.Join(*runs[best]);
        if (added == 0)
            continue;
        result.segments += added;
        result.joined.push_back(best);
    }
    if (!result.joined.empty())
        chain.WriteTo(polyline);
    return result;
}

TPolylineJoin Named(const TJoinOrder& order, std::span<CEnt* const> candidates)
{
    TPolylineJoin result{order.segments, {}};
    for (const std::size_t i : order.joined)
        result.joined.push_back(candidates[i]);
    return result;
}

} // namespace

TPolylineJoin JoinToPolyline(CEntPolyline2D& polyline, std::span<CEnt* const> candidates, double tolerance)
{
    const CPlane2D plane(polyline, tolerance);
    const std::vector<const CEnt*> ents(candidates.begin(), candidates.end());
    return Named(Join<Chain2D>(polyline, ents, tolerance, [&](const CEnt& ent) { return RunOf(ent, plane); }),
                 candidates);
}

TPolylineJoin JoinToPolyline(CEntPolyline3D& polyline, std::span<CEnt* const> candidates, double tolerance)
{
    const std::vector<const CEnt*> ents(candidates.begin(), candidates.end());
    return Named(Join<Chain3D>(polyline, ents, tolerance, [](const CEnt& ent) { return RunOf(ent); }), candidates);
}

std::uint32_t AddVertexToPolyline(CEntPolyline2D& polyline, const CEnt& ent, double tolerance)
{
    const CPlane2D plane(polyline, tolerance);
    const CEnt* const candidate = &ent;
    return Join<Chain2D>(polyline, {&candidate, 1}, tolerance, [&](const CEnt& e) { return RunOf(e, plane); }).segments;
}

std::uint32_t AddVertexToPolyline(CEntPolyline3D& polyline, const CEnt& ent, double tolerance)
{
    const CEnt* const candidate = &ent;
    return Join<Chain3D>(polyline, {&candidate, 1}, tolerance, [](const CEnt& e) { return RunOf(e); }).segments;
}

} // namespace qor
