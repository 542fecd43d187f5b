/*
 * Holds a 3D polyline as editable control points plus a cached visible form, with a small
 * converter that hands out world positions. Control points and m_info are the source; the visible
 * lists follow from them and are read through GetVertex and the two vertex searches. Control
 * indexes and visible indexes are separate numberings, which coincide for an uncurved polyline but
 * not for a curved one.
 */
#pragma once

#include "platform/model/entities/PolylineTypes.h"
#include "platform/model/entities/TEntKind.h"

#include <vector>

namespace qor {

// A 3D polyline in world coordinates: control points, a width, and the visible vertices the model computes
// (the control points or a 3D spline). A closed one's visible list ends by repeating its first vertex.
class CEntPolyline3D final : public TEntKind<CEntPolyline3D, CEnt, EntType::Polyline3D>
{
public:
    std::uint32_t GetNoCtrlPnts() const noexcept { return static_cast<std::uint32_t>(m_ctrl.size()); }
    // The reference points into the vector, so a later insertion, removal or replacement of points
    // can leave it dangling. An index out of range throws.
    const krt::geom::PNT_3D& GetCtrlPntPos(std::uint32_t index) const { return m_ctrl.at(index).pos; }
    const std::vector<CVertex3D>& GetCtrlPnts() const noexcept { return m_ctrl; }
    void SetCtrlPnts(std::vector<CVertex3D> vertices);
    void AddCtrlPnts(const std::vector<CVertex3D>& vertices);
    void DoSetCtrlPnt(std::uint32_t index, const CVertex3D& vertex);
    void DoInsertCtrlPnt(std::uint32_t index, const CVertex3D& vertex);
    void DoRemoveCtrlPnt(std::uint32_t index);

    std::uint32_t GetNoVisibleVertex() const noexcept { return static_cast<std::uint32_t>(m_visible.size()); }
    // Takes a visible index, not a control index; for a closed, uncurved triangle, indexes 0 to 3
    // are valid and 3 repeats 0.
    const krt::geom::PNT_3D& GetVertex(std::uint32_t index) const { return m_visible.at(index).pos; }
    const krt::geom::PNT_3D& GetVertexPos(std::uint32_t index) const { return GetVertex(index); }
    std::int32_t GetNextVisibleVertex(std::uint32_t index) const;
    std::int32_t GetPrevVisibleVertex(std::uint32_t index) const;

    const TPOLYLINE3DINFO& GetInfo() const noexcept { return m_info; }
    std::uint32_t GetFlags() const noexcept { return m_info.flags; }
    bool IsClosed() const noexcept { return (m_info.flags & polyflag::Closed) != 0; }
    void Close(bool closed);
    bool IsLtGen() const noexcept { return (m_info.flags & polyflag::LtGen) != 0; }
    void SetLtGen(bool on);
    // The curve kind shares the flags word with the closed and linetype bits, so it has to be
    // masked out before the cast.
    PolyCurve GetCurve() const noexcept { return static_cast<PolyCurve>(m_info.flags & polyflag::CurveMask); }
    void SetCurve(PolyCurve curve);
    double GetWidth() const noexcept { return m_info.width; }
    void DoSetWidth(double width);
    // An exact comparison: zero alone means a plain line, however small the other width.
    bool IsWide() const noexcept { return m_info.width != 0.0; }
    void ReversePnts();

private:
    friend class TEntKind<CEntPolyline3D, CEnt, EntType::Polyline3D>;
    friend class CObjectFactory;
    friend class CEntPolyline3DModifier;
    CEntPolyline3D() = default;
    CEntPolyline3D(const CEntPolyline3D&) = default;
    void AssignValues(const CEntPolyline3D& other);
    // The visible lists are left out because they follow from the two members compared.
    bool EqualValues(const CEntPolyline3D& other) const { return m_info == other.m_info && m_ctrl == other.m_ctrl; }
    void UpdateVisible();

    TPOLYLINE3DINFO m_info;
    std::vector<CVertex3D> m_ctrl;
    std::vector<CVertex3D> m_visible;
    // Runs parallel to m_visible, with the same length: the index of the control point each
    // visible vertex stands for, or -1 for a curve sample or closing repeat.
    std::vector<std::int32_t> m_visibleCtrl;
};

// World positions of a 3D polyline (already world coordinates; the converter keeps callers uniform).
class CEntPolyline3DWorldConverter
{
public:
    explicit CEntPolyline3DWorldConverter(const CEntPolyline3D& polyline) : m_polyline(polyline) {}
    krt::geom::PNT_3D GetCtrlPntWorldPos(std::uint32_t index) const { return m_polyline.GetCtrlPntPos(index); }
    void GetWorldLine(std::uint32_t index, krt::geom::PNT_3D& start, krt::geom::PNT_3D& end) const;

private:
    // Held by reference, so the polyline must outlive the converter.
    const CEntPolyline3D& m_polyline;
};

} // namespace qor
