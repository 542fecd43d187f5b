/*
 * Applies a batch of edits straight to a polyline's points and flags, bypassing the entity's own
 * setters, which rebuild the visible list on each call. An edit that can alter the drawn shape
 * raises m_dirty, and Changed turns that mark into one UpdateVisible. Until then the visible list
 * still shows the state before the batch.
 */
#include "platform/model/entities/CEntModifiers.h"

namespace qor {

// The modifiers write the control points directly and recompute the visible vertices once at the end.

void CEntPolyline2DModifier::MoveCtrlPnt(std::uint32_t index, const krt::geom::PNT_2D& pos)
{
    m_polyline.m_ctrl.at(index).pos = pos;
    m_dirty = true;
}

void CEntPolyline2DModifier::SetCtrlPnt(std::uint32_t index, const CVertex2D& vertex)
{
    m_polyline.m_ctrl.at(index) = vertex;
    m_dirty = true;
}

void CEntPolyline2DModifier::InsertCtrlPnt(std::uint32_t index, const CVertex2D& vertex)
{
    auto& ctrl = m_polyline.m_ctrl;
    // An index past the end appends: with 3 points, index 7 becomes 3.
    ctrl.insert(ctrl.begin() + std::min<std::size_t>(index, ctrl.size()), vertex);
    m_dirty = true;
}

void CEntPolyline2DModifier::RemoveCtrlPnt(std::uint32_t index)
{
    auto& ctrl = m_polyline.m_ctrl;
    if (index < ctrl.size())
        ctrl.erase(ctrl.begin() + index);
    m_dirty = true;
}

void CEntPolyline2DModifier::Close(bool closed)
{
    auto& flags = m_polyline.m_info.flags;
    flags = closed ? flags | polyflag::Closed : flags & ~polyflag::Closed;
    m_dirty = true;
}

void CEntPolyline2DModifier::SetCurve(PolyCurve curve)
{
    auto& flags = m_polyline.m_info.flags;
    // Clearing the whole mask first replaces the old curve kind instead of mixing its bits with
    // the new one.
    flags = (flags & ~polyflag::CurveMask) | static_cast<std::uint32_t>(curve);
    m_dirty = true;
}

void CEntPolyline2DModifier::SetLtGen(bool on)
{
    auto& flags = m_polyline.m_info.flags;
    // UpdateVisible does not read this flag, so m_dirty is left alone.
    flags = on ? flags | polyflag::LtGen : flags & ~polyflag::LtGen;
}

void CEntPolyline2DModifier::Changed()
{
    // The mark is cleared as it is read, so the destructor's call does nothing after an explicit
    // Changed unless another edit came between. The destructor body runs before m_scope is
    // destroyed, which keeps the recompute inside the announced change.
    if (std::exchange(m_dirty, false))
        m_polyline.UpdateVisible();
}

void CEntPolyline3DModifier::MoveCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pos)
{
    // A bad index throws here, before m_dirty is set, so a failed move leaves no mark.
    m_polyline.m_ctrl.at(index).pos = pos;
    m_dirty = true;
}

void CEntPolyline3DModifier::InsertCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pos)
{
    auto& ctrl = m_polyline.m_ctrl;
    ctrl.insert(ctrl.begin() + std::min<std::size_t>(index, ctrl.size()), CVertex3D{pos});
    m_dirty = true;
}

void CEntPolyline3DModifier::RemoveCtrlPnt(std::uint32_t index)
{
    auto& ctrl = m_polyline.m_ctrl;
    if (index < ctrl.size())
        ctrl.erase(ctrl.begin() + index);
    m_dirty = true;
}

void CEntPolyline3DModifier::Close(bool closed)
{
    auto& flags = m_polyline.m_info.flags;
    flags = closed ? flags | polyflag::Closed : flags & ~polyflag::Closed;
    m_dirty = true;
}

void CEntPolyline3DModifier::SetCurve(PolyCurve curve)
{
    auto& flags = m_polyline.m_info.flags;
    flags = (flags & ~polyflag::CurveMask) | static_cast<std::uint32_t>(curve);
    m_dirty = true;
}

void CEntPolyline3DModifier::SetLtGen(bool on)
{
    auto& flags = m_polyline.m_info.flags;
    flags = on ? flags | polyflag::LtGen : flags & ~polyflag::LtGen;
}

void CEntPolyline3DModifier::Changed()
{
    if (std::exchange(m_dirty, false))
        m_polyline.UpdateVisible();
}

} // namespace qor
