#pragma once
#include "core/IAngleConverter.h"
#include "core/VarId.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <array>
#include <memory>

class ICoordConverter;
namespace qor {
class CQuorSourceEvent;
class CUcs;
} // namespace qor

// The drawing settings of one document that the model does not keep: limits, elevation, thickness, linetype
// scale, polyline width, drawing switches, unit and angle systems, the current user coordinate system and the
// axis names. Each setter announces its variable id through the document's change events, inside the call;
// the "on change" ones only when the value differs.
class CQUOROpsVars
{
public:
    explicit CQUOROpsVars(qor::CQuorSourceEvent* event);
    CQUOROpsVars(const CQUOROpsVars&) = delete;
    CQUOROpsVars& operator=(const CQUOROpsVars&) = delete;
    virtual ~CQUOROpsVars();
    virtual void AssertValid() const;

    const krt::geom::RECT_2D& GetLims() const noexcept { return m_limits; }
    void SetLims(const krt::geom::RECT_2D& limits); // on change
    double GetElevation() const noexcept { return m_elevation; }
    void SetElevation(double elevation); // on change
    double GetThickness() const noexcept { return m_thickness; }
    bool IsThicknessActive() const noexcept { return m_thickness != 0.0; }
    void SetThickness(double thickness); // always
    double GetLtypeScale() const noexcept { return m_ltypeScale; }
    void SetLtypeScale(double scale); // on change
    double GetPLineWid() const noexcept { return m_plineWidth; }
    void SetPLineWid(double width); // always

    bool IsOrtho() const noexcept { return m_ortho; }
    void SetOrtho(bool on); // always
    bool IsPLineGen() const noexcept { return m_plineGen; }
    void SetPLineGen(bool on); // always
    bool GetInsertPntInPolylineOnSnap() const noexcept { return m_insertVertexOnSnap; }
    void SetInsertPntInPolylineOnSnap(bool on); // always
    bool IsDisplayLw() const noexcept { return m_displayLw; }
    void SetDisplayLw(bool on); // on change
    bool IsMouseWheelEnabled() const noexcept { return m_mouseWheel; }
    void SetEnableMouseWheel(bool on); // on change

    // --- angle system: valid until the next change (id 113)
    const IAngleConverter& GetAngleConverter() const noexcept { return *m_angles; }
    short GetAngFormat() const noexcept { return static_cast<short>(m_angles->GetFormat()); }
    bool IsAngClockWise() const noexcept { return m_angles->IsClockWise(); }
    double GetAngDir() const noexcept { return m_angles->GetStartAngle(); }
    void GetAngleSystem(short& format, double& start, bool& clockWise) const noexcept;
    void SetAngFormat(short format);
    void SetAngClockWise(bool clockWise);
    void SetAngDir(double start);
    void SetAngleSystem(short format, double start, bool clockWise);

    // --- unit system: the coordinate converter is shared; a holder keeps an old one alive
    ICoordConverter* GetCoordConverter() const noexcept { return m_coords.get(); }
    unsigned GetUnitFormat() const;
    unsigned GetUnitPrecision() const;
    // The format has no effect: the converter is decimal.
    void SetUnitFormat(unsigned format);
    void SetUnitPrecision(unsigned precision);
    void SetUnitInfo(unsigned format, unsigned precision);

    // --- current user coordinate system
    const qor::CUcs* GetCurUcs() const noexcept { return m_ucs.get(); }
    const krt::geom::CRightRefSys& GetCurUcsRefSys() const noexcept { return m_ucsSys; }
    const krt::String& GetCurUcsName() const noexcept { return m_ucsName; }
    // From an origin and axes: no named UCS.
    void SetCurUcs(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                   const krt::geom::VECTOR_3D& yAxis);
    void SetCurUcs(const qor::CUcs* ucs);

    void GetAxisNames(krt::String& x, krt::String& y, krt::String& z) const;
    void SetAxisNames(const krt::String& x, const krt::String& y, const krt::String& z); // always

protected:
    void Announce(VarId id) const;
    qor::CQuorSourceEvent* GetSourceEvent() const noexcept { return m_event; }

private:
    void RealiseAngleSystem(short format, double start, bool clockWise);

    qor::CQuorSourceEvent* m_event;
    krt::geom::RECT_2D m_limits;
    double m_elevation = 0.0;
    double m_thickness = 0.0;
    double m_ltypeScale = 1.0;
    double m_plineWidth = 0.0;
    std::unique_ptr<IAngleConverter> m_angles;
    krt::Ref<ICoordConverter> m_coords;
    bool m_ortho = false;
    bool m_plineGen = false;
    bool m_insertVertexOnSnap = false;
    bool m_displayLw = false;
    bool m_mouseWheel = false;
    krt::Ref<const qor::CUcs> m_ucs;
    krt::geom::CRightRefSys m_ucsSys;
    krt::String m_ucsName;
    std::array<krt::String, 3> m_axisNames{"X", "Y", "Z"};
};
