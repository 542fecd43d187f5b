// The setters of the kinds whose values are a few points and numbers.
#include "platform/geometry/Arc.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <cmath>
#include <numbers>

namespace qor {

// The scope object is built before the first write and destroyed after the last, so the whole
// change lies inside it. The other setters here keep the same order.
void CEntPnt::SetPnt(const krt::geom::PNT_3D& pnt)
{
    CModifyingEnt scope(*this);
    m_pnt = pnt;
}

// Moves both ends within one scope, where SetStartPnt followed by SetEndPnt would open two.
void CEntLine::SetLine(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end)
{
    CModifyingEnt scope(*this);
    m_start = start;
    m_end = end;
}

void CEntLine::SetStartPnt(const krt::geom::PNT_3D& start)
{
    CModifyingEnt scope(*this);
    m_start = start;
}

void CEntLine::SetEndPnt(const krt::geom::PNT_3D& end)
{
    CModifyingEnt scope(*this);
    m_end = end;
}

void CEntCircle::SetCircle(const krt::geom::PNT_3D& center, double radius)
{
    CModifyingEnt scope(*this);
    m_center = center;
    m_radius = radius;
}

void CEntCircle::SetCenter(const krt::geom::PNT_3D& center)
{
    CModifyingEnt scope(*this);
    m_center = center;
}

void CEntCircle::SetRadius(double radius)
{
    CModifyingEnt scope(*this);
    m_radius = radius;
}

// The angles are in radians, as the end point methods pass them to cos and sin, and are stored as
// given, without being normalized or ordered.
void CEntArc::SetArc(const krt::geom::PNT_3D& center, double radius, double startAngle, double endAngle)
{
    CModifyingEnt scope(*this);
    m_center = center;
    m_radius = radius;
    m_start = startAngle;
    m_end = endAngle;
}

// The arc lies at the constant z of its center: center (10, 5, 2), radius 3 and start angle 0 give
// (13, 5, 2).
krt::geom::PNT_3D CEntArc::GetStartPnt() const
{
    return {m_center.x + m_radius * std::cos(m_start), m_center.y + m_radius * std::sin(m_start), m_center.z};
}

krt::geom::PNT_3D CEntArc::GetEndPnt() const
{
    return {m_center.x + m_radius * std::cos(m_end), m_center.y + m_radius * std::sin(m_end), m_center.z};
}

void CEntEllipse::SetEllipse(const Values& values)
{
    CModifyingEnt scope(*this);
    m_values = values;
}

// Whole means the parameters coincide or lie one full turn apart, in either direction: 0 to 0 and
// 0 to 2 pi both qualify, 0 to pi does not.
bool CEntEllipse::IsWhole() const
{
    const double start = m_values.startParam;
    const double end = m_values.endParam;
    // An infinite start would make the tolerance below infinite and let a finite end pass as
    // whole, so such values are compared exactly; NaN is never whole.
    if (!std::isfinite(start))
        return start == end;
    // The tolerance grows with the start value, as rounding does: at 100 it is about 1e-10, at 0
    // it is 1e-12.
    return std::abs(end - start) <= std::abs(start) * 1e-12 + 1e-12 ||
           std::abs(std::abs(end - start) - 2.0 * std::numbers::pi) <= 1e-12;
}

// A whole ellipse gets a full turn from its start even when both parameters are equal: 1 and 1
// give 1 to 1 + 2 pi, not an empty range.
krt::geom::CAngleParamModel CEntEllipse::GetParamRange() const
{
    const double start = m_values.startParam;
    return IsWhole() ? krt::geom::CAngleParamModel(start, start + krt::geom::kTwoPi)
                     : krt::geom::CAngleParamModel(start, m_values.endParam);
}

// The corners are stored in 2D, so the shared elevation supplies z. An index above 3 throws.
krt::geom::PNT_3D CEntSolid::GetVertexPos(std::uint32_t index) const
{
    const krt::geom::PNT_2D& corner = m_corners.at(index);
    return {corner.x, corner.y, m_elevation};
}

// Moves one corner alone: a triangle stores its third corner twice, so moving just corner 2 or 3
// to a new place makes IsTriangular false.
void CEntSolid::SetVertexPos(std::uint32_t index, const krt::geom::PNT_2D& corner)
{
    CModifyingEnt scope(*this);
    m_corners.at(index) = corner;
}

void CEntSolid::SetSolid(const std::array<krt::geom::PNT_2D, 4>& corners, double elevation)
{
    CModifyingEnt scope(*this);
    m_corners = corners;
    m_elevation = elevation;
}

void CEntSolid::SetElevation(double elevation)
{
    CModifyingEnt scope(*this);
    m_elevation = elevation;
}

void CEnt3DFace::SetVertexPos(std::uint32_t index, const krt::geom::PNT_3D& corner)
{
    CModifyingEnt scope(*this);
    m_corners.at(index) = corner;
}

void CEnt3DFace::SetVertexes(const std::array<krt::geom::PNT_3D, 4>& corners)
{
    CModifyingEnt scope(*this);
    m_corners = corners;
}

void CEnt3DFace::Set3DFace(const std::array<krt::geom::PNT_3D, 4>& corners, std::uint32_t flags)
{
    CModifyingEnt scope(*this);
    m_corners = corners;
    m_flags = flags;
}

void CEnt3DFace::SetFlags(std::uint32_t flags)
{
    CModifyingEnt scope(*this);
    m_flags = flags;
}

// Counts points that differ from their cyclic predecessor, so runs of equal points count once and
// a last point repeating the first adds nothing: A, A, B, A gives 2. Equal points that are not
// neighbours still count separately: A, B, A, C gives 4.
std::uint32_t CEntPolygon::GetNoCtrlPntsDistinct() const
{
    if (m_pnts.empty())
        return 0;
    std::uint32_t distinct = 0;
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i = 0, whose
    // predecessor is the last point.
    for (std::size_t i = 0; i < m_pnts.size(); ++i)
        if (m_pnts[i] != m_pnts[(i + m_pnts.size() - 1) % m_pnts.size()])
            ++distinct;
    // When all points are equal no step differs, yet one distinct point exists.
    return distinct == 0 ? 1 : distinct;
}

void CEntPolygon::SetCtrlPnts(std::vector<krt::geom::PNT_3D> pnts)
{
    CModifyingEnt scope(*this);
    m_pnts = std::move(pnts);
}

void CEntPolygon::DoSetCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pnt)
{
    CModifyingEnt scope(*this);
    m_pnts.at(index) = pnt;
}

void CEntPolygon::DoInsertCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pnt)
{
    CModifyingEnt scope(*this);
    // An index past the end is clamped, so the point is appended.
    m_pnts.insert(m_pnts.begin() + std::min<std::size_t>(index, m_pnts.size()), pnt);
}

void CEntPolygon::DoRemoveCtrlPnt(std::uint32_t index)
{
    // Returns before the scope opens, so an index out of range is not treated as a modification.
    if (index >= m_pnts.size())
        return;
    CModifyingEnt scope(*this);
    m_pnts.erase(m_pnts.begin() + index);
}

void CEntPolygon::SetFilled(bool filled)
{
    CModifyingEnt scope(*this);
    m_filled = filled;
}

} // namespace qor
