/*
 * Keeps two lists in step: the control points that edits change, and the visible vertices that
 * UpdateVisible derives from them, with m_visibleCtrl linking the second to the first. A setter
 * opens a CModifyingEnt scope and changes its data; where points, closing or curve kind are
 * involved, it rebuilds the visible list before the scope ends. Elevation and constant width do
 * not enter that list, so their setters skip the rebuild. The converter lifts 2D positions to the
 * elevation and into world coordinates.
 */
#include "platform/model/entities/CEntPolyline2D.h"

#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/entities/PolylineCurves.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Points per span of a spline polyline.
constexpr std::uint32_t kSplineSegments = 8;

// The result is a position in the visible list, not a control point number: for the map {0, -1, 1,
// -1, 2}, index 0 gives 2. The search does not wrap around, so from the last control point it
// gives -1.
std::int32_t NextControl(const std::vector<std::int32_t>& map, std::uint32_t index)
{
    for (std::size_t i = index + 1; i < map.size(); ++i)
        if (map[i] >= 0)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t PrevControl(const std::vector<std::int32_t>& map, std::uint32_t index)
{
    // The condition tests i before lowering it, so the search starts just below index, and index 0
    // gives -1 at once.
    for (std::size_t i = std::min<std::size_t>(index, map.size()); i-- > 0;)
        if (map[i] >= 0)
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace

void CEntPolyline2D::AssignValues(const CEntPolyline2D& other)
{
    m_info = other.m_info;
    m_ctrl = other.m_ctrl;
    // The derived lists are copied too, so the target needs no UpdateVisible. EqualValues leaves
    // them out because they follow from the info and the control points.
    m_visible = other.m_visible;
    m_visibleCtrl = other.m_visibleCtrl;
}

void CEntPolyline2D::UpdateVisible()
{
    const std::size_t n = m_ctrl.size();
    m_visible.clear();
    m_visibleCtrl.clear();
    // A single point has no closing segment; the test also guarantees that m_ctrl.front() exists
    // further down.
    const bool closed = IsClosed() && n >= 2;
    switch (GetCurve()) {
    case PolyCurve::Fit:
        if (n >= 3) {
            m_visible = FitBiarcs(m_ctrl, closed);
            // Even positions stand for control points: position 6 is control point 3, position 7
            // is -1. With 4 control points, position 8 would give 4, which does not exist, so it
            // gets -1.
            for (std::size_t i = 0; i < m_visible.size(); ++i)
                m_visibleCtrl.push_back(i % 2 == 0 && i / 2 < n ? static_cast<std::int32_t>(i / 2) : -1);
            return;
        }
        break;
    case PolyCurve::QuadSpline:
    case PolyCurve::CubicSpline:
        if (n >= 3) {
            std::vector<krt::geom::PNT_3D> ctrl;
            for (const CVertex2D& v : m_ctrl)
                ctrl.push_back({v.pos.x, v.pos.y, 0.0});
            const int degree = GetCurve() == PolyCurve::QuadSpline ? 2 : 3;
            for (const krt::geom::PNT_3D& p : SampleBSpline(ctrl, degree, closed, kSplineSegments)) {
                m_visible.push_back(CVertex2D::Create({p.x, p.y}));
                m_visibleCtrl.push_back(-1);
            }
            // Samples stand for no control point, but the ends of an open curve are tied to the
            // first and last one, so the neighbour searches can find them.
            if (!closed) {
                m_visibleCtrl.front() = 0;
                m_visibleCtrl.back() = static_cast<std::int32_t>(n - 1);
            }
            return;
        }
        break;
    case PolyCurve::None:
    default:
        break;
    }
    m_visible = m_ctrl;
    for (std::size_t i = 0; i < n; ++i)
        m_visibleCtrl.push_back(static_cast<std::int32_t>(i));
    if (closed) {
        // The repeated vertex starts no segment, so it drops the bulge; its -1 keeps the first
        // control point from being found twice.
        CVertex2D first = m_ctrl.front();
        first.bulge = 0.0;
        m_visible.push_back(first);
        m_visibleCtrl.push_back(-1);
    }
}

void CEntPolyline2D::SetCtrlPnts(std::vector<CVertex2D> vertices)
{
    CModifyingEnt scope(*this);
    m_ctrl = std::move(vertices);
    UpdateVisible();
}

void CEntPolyline2D::AddCtrlPnts(const std::vector<CVertex2D>& vertices)
{
    CModifyingEnt scope(*this);
    m_ctrl.insert(m_ctrl.end(), vertices.begin(), vertices.end());
    UpdateVisible();
}

void CEntPolyline2D::DoSetCtrlPnt(std::uint32_t index, const CVertex2D& vertex)
{
    CModifyingEnt scope(*this);
    m_ctrl.at(index) = vertex;
    UpdateVisible();
}

void CEntPolyline2D::DoInsertCtrlPnt(std::uint32_t index, const CVertex2D& vertex)
{
    CModifyingEnt scope(*this);
    m_ctrl.insert(m_ctrl.begin() + std::min<std::size_t>(index, m_ctrl.size()), vertex);
    UpdateVisible();
}

void CEntPolyline2D::DoRemoveCtrlPnt(std::uint32_t index)
{
    // Checked before the scope opens, so a bad index announces no change.
    if (index >= m_ctrl.size())
        return;
    CModifyingEnt scope(*this);
    m_ctrl.erase(m_ctrl.begin() + index);
    UpdateVisible();
}

krt::geom::PNT_3D CEntPolyline2D::GetVertex3DPos(std::uint32_t index) const
{
    const krt::geom::PNT_2D& pos = m_visible.at(index).pos;
    return {pos.x, pos.y, m_info.elevation};
}

std::int32_t CEntPolyline2D::GetNextVisibleVertex(std::uint32_t index) const
{
    return NextControl(m_visibleCtrl, index);
}

std::int32_t CEntPolyline2D::GetPrevVisibleVertex(std::uint32_t index) const
{
    return PrevControl(m_visibleCtrl, index);
}

void CEntPolyline2D::SetElevation(double elevation)
{
    CModifyingEnt scope(*this);
    m_info.elevation = elevation;
}

void CEntPolyline2D::Close(bool closed)
{
    CModifyingEnt scope(*this);
    m_info.flags = closed ? m_info.flags | polyflag::Closed : m_info.flags & ~polyflag::Closed;
    UpdateVisible();
}

void CEntPolyline2D::SetLtGen(bool on)
{
    CModifyingEnt scope(*this);
    m_info.flags = on ? m_info.flags | polyflag::LtGen : m_info.flags & ~polyflag::LtGen;
}

void CEntPolyline2D::SetCurve(PolyCurve curve)
{
    CModifyingEnt scope(*this);
    m_info.flags = (m_info.flags & ~polyflag::CurveMask) | static_cast<std::uint32_t>(curve);
    UpdateVisible();
}

void CEntPolyline2D::SetConstantWidth(double width)
{
    CModifyingEnt scope(*this);
    m_info.constantWidth = width;
}

bool CEntPolyline2D::HasArcTraits() const
{
    // Tests the drawn vertices, not the control points, so the curve kind affects the answer.
    return std::any_of(m_visible.begin(), m_visible.end(),
                       [](const CVertex2D& v) { return std::abs(v.bulge) > 1e-12; });
}

bool CEntPolyline2D::IsWide() const
{
    return m_info.constantWidth != 0.0 || std::any_of(m_ctrl.begin(), m_ctrl.end(), [](const CVertex2D& v) {
               return v.startWidth != 0.0 || v.endWidth != 0.0;
           });
}

bool CEntPolyline2D::IsWidthConstant() const
{
    if (m_ctrl.empty())
        return true;
    const double width = m_ctrl.front().startWidth;
    return std::all_of(m_ctrl.begin(), m_ctrl.end(),
                       [&](const CVertex2D& v) { return v.startWidth == width && v.endWidth == width; });
}

void CEntPolyline2D::ReversePnts()
{
    const std::size_t n = m_ctrl.size();
    if (n < 2)
        return;
    CModifyingEnt scope(*this);
    std::vector<CVertex2D> reversed(n);
    // With 4 points, i = 0, 1, 2, 3 picks the old segments 2, 1, 0, 3: new vertex 0 is old vertex
    // 3, which is left backwards along segment 2. Segment 3 is the closing one and matters only
    // when closed.
    for (std::size_t i = 0; i < n; ++i) {
        // The segment that now leaves vertex i is the old one that arrived at it, run backwards.
        const CVertex2D& segment = m_ctrl[(2 * n - 2 - i) % n];
        reversed[i].pos = m_ctrl[n - 1 - i].pos;
        reversed[i].bulge = -segment.bulge;
        reversed[i].startWidth = segment.endWidth;
        reversed[i].endWidth = segment.startWidth;
    }
    if (!IsClosed()) {
        // The last vertex leaves no segment: it keeps the widths the first one had as a start.
        reversed[n - 1].bulge = 0.0;
        reversed[n - 1].startWidth = m_ctrl[0].startWidth;
        reversed[n - 1].endWidth = m_ctrl[0].endWidth;
    }
    m_ctrl = std::move(reversed);
    UpdateVisible();
}

// The axes are set up once here, while the elevation is read at each call. The polyline is held by
// reference and must outlive the converter.
CEntPolyline2DWorldConverter::CEntPolyline2DWorldConverter(const CEntPolyline2D& polyline)
    : m_polyline(polyline), m_ecs(polyline.GetExtrusion())
{}

krt::geom::PNT_3D CEntPolyline2DWorldConverter::GetWorldPos(const krt::geom::PNT_2D& pos) const
{
    return m_ecs.ToWorld({pos.x, pos.y, m_polyline.GetElevation()});
}

krt::geom::PNT_3D CEntPolyline2DWorldConverter::GetVisVertexWorldPos(std::uint32_t index) const
{
    return GetWorldPos(m_polyline.GetVisVertex(index).pos);
}

krt::geom::PNT_3D CEntPolyline2DWorldConverter::GetCtrlPntWorldPos(std::uint32_t index) const
{
    return GetWorldPos(m_polyline.GetCtrlPnt(index).pos);
}

void CEntPolyline2DWorldConverter::GetWorldLine(std::uint32_t index, krt::geom::PNT_3D& start,
                                                krt::geom::PNT_3D& end) const
{
    start = GetVisVertexWorldPos(index);
    // The last vertex has no successor: with 5 visible vertices, index 4 gives a line of zero
    // length.
    end = GetVisVertexWorldPos(index + 1 < m_polyline.GetNoVisibleVertex() ? index + 1 : index);
}

krt::geom::PNT_3D CEntPolyline2DWorldConverter::GetModelPos(const krt::geom::PNT_3D& world) const
{
    krt::geom::PNT_3D local = m_ecs.ToRefSys(world);
    // Undoes GetWorldPos, the axes first and then the elevation, so a point in the polyline's
    // plane ends with z = 0.
    local.z -= m_polyline.GetElevation();
    return local;
}

} // namespace qor
