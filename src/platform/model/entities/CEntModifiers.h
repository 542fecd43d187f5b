#pragma once

#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CModifyingEnt.h"

namespace qor {

// A series of edits of a 2D polyline announced as one change; the visible vertices are recomputed once,
// when Changed or Notify is called or the scope ends.
class CEntPolyline2DModifier
{
public:
    explicit CEntPolyline2DModifier(CEntPolyline2D& polyline) : m_scope(polyline), m_polyline(polyline) {}
    ~CEntPolyline2DModifier() { Changed(); }

    void MoveCtrlPnt(std::uint32_t index, const krt::geom::PNT_2D& pos);
    void SetCtrlPnt(std::uint32_t index, const CVertex2D& vertex);
    void InsertCtrlPnt(std::uint32_t index, const CVertex2D& vertex);
    void RemoveCtrlPnt(std::uint32_t index);
    void Close(bool closed);
    void SetCurve(PolyCurve curve);
    void SetLtGen(bool on);
    // Recomputes the visible vertices now.
    void Changed();
    void Notify() { Changed(); }

private:
    CModifyingEnt m_scope;
    CEntPolyline2D& m_polyline;
    bool m_dirty = false;
};

// The same for a 3D polyline.
class CEntPolyline3DModifier
{
public:
    explicit CEntPolyline3DModifier(CEntPolyline3D& polyline) : m_scope(polyline), m_polyline(polyline) {}
    ~CEntPolyline3DModifier() { Changed(); }

    void MoveCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pos);
    void InsertCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pos);
    void RemoveCtrlPnt(std::uint32_t index);
    void Close(bool closed);
    void SetCurve(PolyCurve curve);
    void SetLtGen(bool on);
    void Changed();
    void Notify() { Changed(); }

private:
    CModifyingEnt m_scope;
    CEntPolyline3D& m_polyline;
    bool m_dirty = false;
};

// The same for a polygon.
class CEntPolygonModifier
{
public:
    explicit CEntPolygonModifier(CEntPolygon& polygon) : m_scope(polygon), m_polygon(polygon) {}

    void MoveCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pos) { m_polygon.DoSetCtrlPnt(index, pos); }
    void InsertCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pos) { m_polygon.DoInsertCtrlPnt(index, pos); }
    void RemoveCtrlPnt(std::uint32_t index) { m_polygon.DoRemoveCtrlPnt(index); }
    void Changed() {}
    void Notify() {}

private:
    CModifyingEnt m_scope;
    CEntPolygon& m_polygon;
};

} // namespace qor
