#pragma once

#include "platform/model/entities/PolylineTypes.h"
#include "platform/model/entities/TEntKind.h"

#include <vector>

namespace qor {

// A 2D polyline in its own system: control points (what is edited) with bulges and widths, one elevation,
// and the visible vertices (what is drawn) that the model computes from them: the control points
// themselves, a fitted curve or a spline. A closed polyline's visible list ends by repeating its first
// vertex, since no consumer adds a closing segment. Edits go through setters or a CEntPolyline2DModifier.
class CEntPolyline2D final : public TEntKind<CEntPolyline2D, CEnt, EntType::Polyline2D>
{
public:
    // --- control points
    std::uint32_t GetNoCtrlPnts() const noexcept { return static_cast<std::uint32_t>(m_ctrl.size()); }
    const CVertex2D& GetCtrlPnt(std::uint32_t index) const { return m_ctrl.at(index); }
    krt::geom::PNT_2D GetCtrlPntPos(std::uint32_t index) const { return m_ctrl.at(index).pos; }
    const std::vector<CVertex2D>& GetCtrlPnts() const noexcept { return m_ctrl; }
    void SetCtrlPnts(std::vector<CVertex2D> vertices);
    void AddCtrlPnts(const std::vector<CVertex2D>& vertices);
    void DoSetCtrlPnt(std::uint32_t index, const CVertex2D& vertex);
    void DoInsertCtrlPnt(std::uint32_t index, const CVertex2D& vertex);
    void DoRemoveCtrlPnt(std::uint32_t index);

    // --- visible vertices
    std::uint32_t GetNoVisibleVertex() const noexcept { return static_cast<std::uint32_t>(m_visible.size()); }
    const CVertex2D& GetVisVertex(std::uint32_t index) const { return m_visible.at(index); }
    const std::vector<CVertex2D>& GetVisVertexes() const noexcept { return m_visible; }
    // A vertex at the elevation, in the polyline's own system.
    krt::geom::PNT_3D GetVertex3DPos(std::uint32_t index) const;
    // The next and previous visible vertex that is a control point, or -1.
    std::int32_t GetNextVisibleVertex(std::uint32_t index) const;
    std::int32_t GetPrevVisibleVertex(std::uint32_t index) const;

    // --- whole polyline
    const TPOLYLINE2DINFO& GetInfo() const noexcept { return m_info; }
    std::uint32_t GetFlags() const noexcept { return m_info.flags; }
    double GetElevation() const noexcept { return m_info.elevation; }
    void SetElevation(double elevation);
    bool IsClosed() const noexcept { return (m_info.flags & polyflag::Closed) != 0; }
    void Close(bool closed);
    bool IsLtGen() const noexcept { return (m_info.flags & polyflag::LtGen) != 0; }
    void SetLtGen(bool on);
    PolyCurve GetCurve() const noexcept { return static_cast<PolyCurve>(m_info.flags & polyflag::CurveMask); }
    void SetCurve(PolyCurve curve);
    double GetConstantWidth() const noexcept { return m_info.constantWidth; }
    void SetConstantWidth(double width);
    bool HasArcTraits() const;
    bool IsWide() const;
    bool IsWidthConstant() const;
    // Reverses the direction: bulges move to the other end of their segment and change sign, widths swap.
    void ReversePnts();

private:
    friend class TEntKind<CEntPolyline2D, CEnt, EntType::Polyline2D>;
    friend class CObjectFactory;
    friend class CEntPolyline2DModifier;
    CEntPolyline2D() = default;
    CEntPolyline2D(const CEntPolyline2D&) = default;
    void AssignValues(const CEntPolyline2D& other);
    bool EqualValues(const CEntPolyline2D& other) const { return m_info == other.m_info && m_ctrl == other.m_ctrl; }
    // Recomputes the visible vertices from the control points and the curve kind.
    void UpdateVisible();

    TPOLYLINE2DINFO m_info;
    std::vector<CVertex2D> m_ctrl;
    std::vector<CVertex2D> m_visible;
    std::vector<std::int32_t> m_visibleCtrl; // per visible vertex: its control point, or -1
};

// Converts a 2D polyline's positions between its own system and world coordinates.
class CEntPolyline2DWorldConverter
{
public:
    explicit CEntPolyline2DWorldConverter(const CEntPolyline2D& polyline);

    krt::geom::PNT_3D GetVisVertexWorldPos(std::uint32_t index) const;
    krt::geom::PNT_3D GetCtrlPntWorldPos(std::uint32_t index) const;
    // Any point of the polyline's plane (x, y at the elevation) in world coordinates.
    krt::geom::PNT_3D GetWorldPos(const krt::geom::PNT_2D& pos) const;
    // The segment from visible vertex index to the next, in world coordinates.
    void GetWorldLine(std::uint32_t index, krt::geom::PNT_3D& start, krt::geom::PNT_3D& end) const;
    // A world point in the polyline's own system (z is the height above the elevation plane).
    krt::geom::PNT_3D GetModelPos(const krt::geom::PNT_3D& world) const;

private:
    const CEntPolyline2D& m_polyline;
    krt::geom::CEcs m_ecs;
};

// The arc of a bulged segment: centre, radius and counter-clockwise start and end angles, for either sign.
struct TPolyArcTrait
{
    krt::geom::PNT_2D center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};
// False for a straight or degenerate segment.
bool GetArcTraitOfPoly(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end, double bulge, TPolyArcTrait& arc);
// The bulge of the arc from start to end about centre, counter-clockwise when ccw.
double GetBulgeOfArcToAddPoly(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end,
                              const krt::geom::PNT_2D& center, bool ccw);
// The unit direction at the end of the segment from start to end with the bulge. False when degenerate.
bool GetDxDyOfPolyTrait(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end, double bulge, double& dx,
                        double& dy);
// The arc from start to end that leaves start in direction (dx, dy): its trait and bulge. False when the
// end lies on the tangent line (then the segment is straight).
bool GetArcAndBulgeOfPolyTrait(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end, double dx, double dy,
                               TPolyArcTrait& arc, double& bulge);
// n points along the arc, start to end (end to start when reversed), both ends included.
std::vector<krt::geom::PNT_2D> GetArcPnts(const TPolyArcTrait& arc, std::uint32_t n, bool reversed);

} // namespace qor
