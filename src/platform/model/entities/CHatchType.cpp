/*
 * Builds hatch boundary loops piece by piece and presents the points of a loop as one flat,
 * numbered list that can be read and written. The adding calls extend the last loop, starting one
 * when there is none, and store the end points of arcs beside the centre and angles they come
 * from. EdgePnts and LocateEdge set the numbering that GetNoPnts, GetPnt and SetPnt share, so a
 * change to one of them has to be carried through the others.
 */
#include "platform/model/entities/CHatchType.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace qor {

namespace {

krt::geom::PNT_2D PolarPnt(const krt::geom::PNT_2D& centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// The minor axis is the major axis turned a quarter counter-clockwise and scaled by ratio, so
// param is the ellipse parameter in radians, not the polar angle. With centre (0, 0), major axis
// (4, 0) and ratio 0.5, a param of pi/2 gives (0, 2).
krt::geom::PNT_2D EllipsePnt(const THatchEdge& edge, double param)
{
    const double c = std::cos(param);
    const double s = std::sin(param);
    const double mx = edge.majorAxis.x;
    const double my = edge.majorAxis.y;
    return {edge.center.x + c * mx - s * edge.ratio * my, edge.center.y + c * my + s * edge.ratio * mx};
}

// How many points an edge shows to point visitors.
std::uint32_t EdgePnts(const THatchEdge& edge)
{
    switch (edge.kind) {
    case THatchEdge::Kind::Line:
        return 2;
    case THatchEdge::Kind::Arc:
        return 3;
    case THatchEdge::Kind::EllipseArc:
        return 2;
    }
    return 0;
}

// The edge holding point index of the loop, and the index of the point within it.
template <class Loop>
auto& LocateEdge(Loop& loop, std::uint32_t& index)
{
    // An edge passed over takes its points off index, which the caller gets back changed. In a
    // loop of a line and an arc, index 4 fails 4 < 2, drops to 2 and stops at the arc as its end
    // point; index 5 runs off the list and throws.
    for (auto& edge : loop.edges) {
        if (index < EdgePnts(edge))
            return edge;
        index -= EdgePnts(edge);
    }
    throw std::out_of_range("hatch boundary point");
}

} // namespace

// The solid fill goes by the one pattern name every exchange format knows.
CHatchType CHatchType::Solid()
{
    CHatchType solid("SOLID", {}, "Solido");
    solid.m_solid = true;
    return solid;
}

void CHatchBdryCollection::AddNewBdry(std::uint32_t flags)
{
    THatchBdry loop;
    loop.flags = flags;
    m_loops.push_back(std::move(loop));
}

void CHatchBdryCollection::AddPolylinePntToCurBdry(const krt::geom::PNT_2D& pnt, double bulge)
{
    if (m_loops.empty())
        AddNewBdry();
    THatchBdry& loop = m_loops.back();
    // Vertices and bulges grow together so that they stay parallel. A loop begun with flags 1 ends
    // up with 3.
    loop.flags |= 2;
    loop.vertices.push_back(pnt);
    loop.bulges.push_back(bulge);
}

void CHatchBdryCollection::AddLineToCurBdry(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end)
{
    if (m_loops.empty())
        AddNewBdry();
    THatchEdge edge;
    edge.kind = THatchEdge::Kind::Line;
    edge.start = start;
    edge.end = end;
    m_loops.back().edges.push_back(edge);
}

void CHatchBdryCollection::AddArcToCurBdry(const krt::geom::PNT_2D& centre, double radius, double startAngle,
                                           double endAngle, bool ccw)
{
    if (m_loops.empty())
        AddNewBdry();
    THatchEdge edge;
    edge.kind = THatchEdge::Kind::Arc;
    edge.center = centre;
    edge.radius = radius;
    edge.startAngle = startAngle;
    edge.endAngle = endAngle;
    edge.ccw = ccw;
    edge.start = PolarPnt(centre, radius, startAngle);
    edge.end = PolarPnt(centre, radius, endAngle);
    m_loops.back().edges.push_back(edge);
}

void CHatchBdryCollection::AddCircleToCurBdry(const krt::geom::PNT_2D& centre, double radius)
{
    AddArcToCurBdry(centre, radius, 0.0, 2.0 * std::numbers::pi, true);
}

void CHatchBdryCollection::AddEllipseArcToCurBdry(const krt::geom::PNT_2D& centre,
                                                  const krt::geom::VECTOR_2D& majorAxis, double ratio,
                                                  double startParam, double endParam, bool ccw)
{
    if (m_loops.empty())
        AddNewBdry();
    THatchEdge edge;
    edge.kind = THatchEdge::Kind::EllipseArc;
    edge.center = centre;
    edge.majorAxis = majorAxis;
    edge.ratio = ratio;
    edge.startAngle = startParam;
    edge.endAngle = endParam;
    edge.ccw = ccw;
    edge.start = EllipsePnt(edge, startParam);
    edge.end = EllipsePnt(edge, endParam);
    m_loops.back().edges.push_back(edge);
}

std::uint32_t CHatchBdryCollection::GetNoPnts(std::uint32_t bdry) const
{
    const THatchBdry& loop = m_loops.at(bdry);
    // One vertex is enough to make the loop count as a polyline, and its edges are then left out.
    if (!loop.vertices.empty())
        return static_cast<std::uint32_t>(loop.vertices.size());
    std::uint32_t count = 0;
    for (const THatchEdge& edge : loop.edges)
        count += EdgePnts(edge);
    return count;
}

krt::geom::PNT_2D CHatchBdryCollection::GetPnt(std::uint32_t bdry, std::uint32_t index) const
{
    const THatchBdry& loop = m_loops.at(bdry);
    if (!loop.vertices.empty())
        return loop.vertices.at(index);
    const THatchEdge& edge = LocateEdge(loop, index);
    switch (edge.kind) {
    case THatchEdge::Kind::Line:
        return index == 0 ? edge.start : edge.end;
    case THatchEdge::Kind::Arc:
        return index == 0 ? edge.center : index == 1 ? edge.start : edge.end;
    case THatchEdge::Kind::EllipseArc:
        return index == 0 ? edge.center
                          : krt::geom::PNT_2D{edge.center.x + edge.majorAxis.x, edge.center.y + edge.majorAxis.y};
    }
    return {};
}

// Write the points of an arc or ellipse in rising order, from values read before the first write:
// setting the centre also carries the other points along, so a later GetPnt would already return
// them moved.
void CHatchBdryCollection::SetPnt(std::uint32_t bdry, std::uint32_t index, const krt::geom::PNT_2D& pnt)
{
    THatchBdry& loop = m_loops.at(bdry);
    if (!loop.vertices.empty()) {
        loop.vertices.at(index) = pnt;
        return;
    }
    THatchEdge& edge = LocateEdge(loop, index);
    switch (edge.kind) {
    case THatchEdge::Kind::Line:
        (index == 0 ? edge.start : edge.end) = pnt;
        break;
    case THatchEdge::Kind::Arc:
        // The centre moves the arc; the ends set the radius and angles.
        if (index == 0) {
            // The ends move by the centre's shift, so this has to happen while edge.center still
            // holds the old one. With the centre going from (0, 0) to (5, 1), a start of (2, 0)
            // becomes (7, 1); radius and angles stay.
            edge.start = {edge.start.x + pnt.x - edge.center.x, edge.start.y + pnt.y - edge.center.y};
            edge.end = {edge.end.x + pnt.x - edge.center.x, edge.end.y + pnt.y - edge.center.y};
            edge.center = pnt;
        } else {
            (index == 1 ? edge.start : edge.end) = pnt;
            const auto& end = index == 1 ? edge.start : edge.end;
            (index == 1 ? edge.startAngle : edge.endAngle) = std::atan2(end.y - edge.center.y, end.x - edge.center.x);
            if (index == 1)
                edge.radius = edge.center.dist(pnt);
        }
        break;
    case THatchEdge::Kind::EllipseArc:
        if (index == 0)
            edge.center = pnt;
        else
            edge.majorAxis = krt::geom::VECTOR_2D(krt::geom::PNT_2D{pnt.x - edge.center.x, pnt.y - edge.center.y});
        // The parameters and ratio stay, so the stored ends are worked out again from the new
        // centre or axis.
        edge.start = EllipsePnt(edge, edge.startAngle);
        edge.end = EllipsePnt(edge, edge.endAngle);
        break;
    }
}

} // namespace qor
