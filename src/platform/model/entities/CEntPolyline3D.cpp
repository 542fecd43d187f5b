/*
 * Edits the control points, flags and width of a 3D polyline and derives its visible vertices from
 * them. The setters that change points, closing or curve kind open a CModifyingEnt scope, write,
 * then call UpdateVisible, which rebuilds two parallel lists: visible positions and, for each, its
 * control point's index or -1. The vertex searches read the second list, the world converter the
 * first. A new setter touching those inputs must end the same way, or both lists go stale.
 */
#include "platform/model/entities/CEntPolyline3D.h"

#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/entities/PolylineCurves.h"

#include <algorithm>

namespace qor {

namespace {

constexpr std::uint32_t kCurveSegments = 8;

} // namespace

// Copies the derived lists along with their inputs, so they stay consistent without sampling the
// curve again.
void CEntPolyline3D::AssignValues(const CEntPolyline3D& other)
{
    m_info = other.m_info;
    m_ctrl = other.m_ctrl;
    m_visible = other.m_visible;
    m_visibleCtrl = other.m_visibleCtrl;
}

void CEntPolyline3D::UpdateVisible()
{
    const std::size_t n = m_ctrl.size();
    // A single point is never treated as closed, so no repeat of it is appended below.
    const bool closed = IsClosed() && n >= 2;
    m_visible.clear();
    m_visibleCtrl.clear();
    // With fewer than three points a curve setting has no effect and the straight path below is
    // used.
    if (n >= 3 && GetCurve() != PolyCurve::None) {
        std::vector<krt::geom::PNT_3D> ctrl;
        for (const CVertex3D& v : m_ctrl)
            ctrl.push_back(v.pos);
        const std::vector<krt::geom::PNT_3D> curve =
            GetCurve() == PolyCurve::Fit
                ? SampleFitCurve(ctrl, closed, kCurveSegments)
                : SampleBSpline(ctrl, GetCurve() == PolyCurve::QuadSpline ? 2 : 3, closed, kCurveSegments);
        for (std::size_t i = 0; i < curve.size(); ++i) {
            m_visible.push_back({curve[i]});
            // A fitted curve passes through every control point, one per span.
            const bool onControl = GetCurve() == PolyCurve::Fit && i % kCurveSegments == 0 && i / kCurveSegments < n;
            // With 4 control points and 8 segments, samples 0, 8, 16 and 24 map to points 0 to 3.
            // A closed curve's sample 32 would give 4, which is not below n, so it gets -1.
            m_visibleCtrl.push_back(onControl ? static_cast<std::int32_t>(i / kCurveSegments) : -1);
        }
        // An open spline ties just its two ends to control points: 5 points give 0, -1, ..., -1,
        // 4. A closed spline keeps -1 throughout, so the vertex searches find nothing on it.
        if (!closed && GetCurve() != PolyCurve::Fit) {
            m_visibleCtrl.front() = 0;
            m_visibleCtrl.back() = static_cast<std::int32_t>(n - 1);
        }
        return;
    }
    m_visible = m_ctrl;
    for (std::size_t i = 0; i < n; ++i)
        m_visibleCtrl.push_back(static_cast<std::int32_t>(i));
    if (closed) {
        m_visible.push_back(m_ctrl.front());
        // The closing repeat gets -1, so a closed triangle has 0, 1, 2, -1 and searches don't
        // report its first point twice.
        m_visibleCtrl.push_back(-1);
    }
}

void CEntPolyline3D::SetCtrlPnts(std::vector<CVertex3D> vertices)
{
    CModifyingEnt scope(*this);
    m_ctrl = std::move(vertices);
    UpdateVisible();
}

void CEntPolyline3D::AddCtrlPnts(const std::vector<CVertex3D>& vertices)
{
    CModifyingEnt scope(*this);
    m_ctrl.insert(m_ctrl.end(), vertices.begin(), vertices.end());
    UpdateVisible();
}

void CEntPolyline3D::DoSetCtrlPnt(std::uint32_t index, const CVertex3D& vertex)
{
    CModifyingEnt scope(*this);
    m_ctrl.at(index) = vertex;
    UpdateVisible();
}

void CEntPolyline3D::DoInsertCtrlPnt(std::uint32_t index, const CVertex3D& vertex)
{
    CModifyingEnt scope(*this);
    // An index past the end is clamped, so the vertex is appended.
    m_ctrl.insert(m_ctrl.begin() + std::min<std::size_t>(index, m_ctrl.size()), vertex);
    UpdateVisible();
}

void CEntPolyline3D::DoRemoveCtrlPnt(std::uint32_t index)
{
    if (index >= m_ctrl.size())
        return;
    CModifyingEnt scope(*this);
    m_ctrl.erase(m_ctrl.begin() + index);
    UpdateVisible();
}

// Searches strictly after index for a vertex that stands for a control point; -1 when there is
// none.
std::int32_t CEntPolyline3D::GetNextVisibleVertex(std::uint32_t index) const
{
    for (std::size_t i = index + 1; i < m_visibleCtrl.size(); ++i)
        if (m_visibleCtrl[i] >= 0)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t CEntPolyline3D::GetPrevVisibleVertex(std::uint32_t index) const
{
    // Starts just below index, and an index beyond the list is clamped to its size, so the search
    // then covers the whole list.
    for (std::size_t i = std::min<std::size_t>(index, m_visibleCtrl.size()); i-- > 0;)
        if (m_visibleCtrl[i] >= 0)
            return static_cast<std::int32_t>(i);
    return -1;
}

void CEntPolyline3D::Close(bool closed)
{
    CModifyingEnt scope(*this);
    m_info.flags = closed ? m_info.flags | polyflag::Closed : m_info.flags & ~polyflag::Closed;
    UpdateVisible();
}

void CEntPolyline3D::SetLtGen(bool on)
{
    CModifyingEnt scope(*this);
    // The visible lists don't depend on this bit, so they are not rebuilt.
    m_info.flags = on ? m_info.flags | polyflag::LtGen : m_info.flags & ~polyflag::LtGen;
}

void CEntPolyline3D::SetCurve(PolyCurve curve)
{
    CModifyingEnt scope(*this);
    // The old curve bits are cleared first, or two kinds would be merged by the OR.
    m_info.flags = (m_info.flags & ~polyflag::CurveMask) | static_cast<std::uint32_t>(curve);
    UpdateVisible();
}

void CEntPolyline3D::DoSetWidth(double width)
{
    CModifyingEnt scope(*this);
    m_info.width = width;
}

void CEntPolyline3D::ReversePnts()
{
    if (m_ctrl.size() < 2)
        return;
    CModifyingEnt scope(*this);
    std::reverse(m_ctrl.begin(), m_ctrl.end());
    UpdateVisible();
}

void CEntPolyline3DWorldConverter::GetWorldLine(std::uint32_t index, krt::geom::PNT_3D& start,
                                                krt::geom::PNT_3D& end) const
{
    start = m_polyline.GetVertex(index);
    // The last visible vertex has no successor, so its line has zero length, with end equal to
    // start. An index beyond it throws from GetVertex.
    end = m_polyline.GetVertex(index + 1 < m_polyline.GetNoVisibleVertex() ? index + 1 : index);
}

} // namespace qor
