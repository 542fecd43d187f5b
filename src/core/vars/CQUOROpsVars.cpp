/*
 * Keeps a document's drawing settings and reports them as variable ids to its event source. Plain
 * values are stored in place; the angle and unit systems live in converter objects that are
 * replaced whole, and the getters read the settings back from those. The angle setters meet in
 * RealiseAngleSystem, the unit setters in SetUnitPrecision. The current UCS is kept as a reference
 * plus copies of its axis system and name.
 */
#include "core/vars/CQUOROpsVars.h"

#include "core/api/QuorModule.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/tables/CUcs.h"
#include "view/ICoordConverter.h"

#include <numbers>

namespace {

constexpr unsigned kInitialPrecision = 6;

} // namespace

// The body already announces through m_event, while any derived part is still unbuilt, so a given
// event source must be ready for notifications at this point.
CQUOROpsVars::CQUOROpsVars(qor::CQuorSourceEvent* event)
    : m_event(event), m_limits(0.0, 0.0, 420.0, 297.0),
      m_angles(MakeAngleConverter(IAngleConverter::Degrees, std::numbers::pi / 2.0, false)),
      m_coords(CDecimalCoordConverter::Create(kInitialPrecision))
{
    // The World system, announced as every change of the current system is.
    SetCurUcs(GetPredefinedUcs(1u));
}

// Defined here because the header only forward-declares ICoordConverter and qor::CUcs, whose Ref
// members are released by this destructor.
CQUOROpsVars::~CQUOROpsVars() = default;

void CQUOROpsVars::AssertValid() const {}

void CQUOROpsVars::Announce(VarId id) const
{
    if (m_event)
        m_event->NotifyVarChanged(static_cast<std::uint32_t>(id));
}

void CQUOROpsVars::SetLims(const krt::geom::RECT_2D& limits)
{
    if (limits == m_limits)
        return;
    m_limits = limits;
    Announce(VarId::Limits);
}

void CQUOROpsVars::SetElevation(double elevation)
{
    // Exact comparison without tolerance: the smallest difference counts as a change.
    if (elevation == m_elevation)
        return;
    m_elevation = elevation;
    Announce(VarId::Elevation);
}

void CQUOROpsVars::SetThickness(double thickness)
{
    m_thickness = thickness;
    Announce(VarId::Thickness);
}

void CQUOROpsVars::SetLtypeScale(double scale)
{
    if (scale == m_ltypeScale)
        return;
    m_ltypeScale = scale;
    Announce(VarId::LtypeScale);
}

void CQUOROpsVars::SetPLineWid(double width)
{
    m_plineWidth = width;
    Announce(VarId::PLineWidth);
}

void CQUOROpsVars::SetOrtho(bool on)
{
    m_ortho = on;
    Announce(VarId::Ortho);
}

void CQUOROpsVars::SetPLineGen(bool on)
{
    m_plineGen = on;
    Announce(VarId::PLineGen);
}

void CQUOROpsVars::SetInsertPntInPolylineOnSnap(bool on)
{
    m_insertVertexOnSnap = on;
    Announce(VarId::InsertVertexOnSnap);
}

void CQUOROpsVars::SetDisplayLw(bool on)
{
    if (on == m_displayLw)
        return;
    m_displayLw = on;
    Announce(VarId::DisplayLineWidth);
}

void CQUOROpsVars::SetEnableMouseWheel(bool on)
{
    if (on == m_mouseWheel)
        return;
    m_mouseWheel = on;
    Announce(VarId::MouseWheel);
}

void CQUOROpsVars::GetAngleSystem(short& format, double& start, bool& clockWise) const noexcept
{
    format = GetAngFormat();
    start = GetAngDir();
    clockWise = IsAngClockWise();
}

void CQUOROpsVars::RealiseAngleSystem(short format, double start, bool clockWise)
{
    // This assignment destroys the old converter, so a reference obtained from GetAngleConverter
    // dangles once an angle setter has run. The arguments are values already read out of it, which
    // lets the setters pass GetAngDir() and the like.
    m_angles = MakeAngleConverter(format, start, clockWise);
    Announce(VarId::AngleSystem);
}

void CQUOROpsVars::SetAngFormat(short format)
{
    RealiseAngleSystem(format, GetAngDir(), IsAngClockWise());
}

void CQUOROpsVars::SetAngClockWise(bool clockWise)
{
    RealiseAngleSystem(GetAngFormat(), GetAngDir(), clockWise);
}

void CQUOROpsVars::SetAngDir(double start)
{
    RealiseAngleSystem(GetAngFormat(), start, IsAngClockWise());
}

void CQUOROpsVars::SetAngleSystem(short format, double start, bool clockWise)
{
    RealiseAngleSystem(format, start, clockWise);
}

unsigned CQUOROpsVars::GetUnitFormat() const
{
    return m_coords->GetKind();
}

unsigned CQUOROpsVars::GetUnitPrecision() const
{
    return m_coords->GetPrecision();
}

void CQUOROpsVars::SetUnitFormat(unsigned format)
{
    (void)format; // one kind of converter: decimal
    // Creates and announces a converter of the same precision, so listeners hear of the call
    // although the format is dropped.
    SetUnitPrecision(GetUnitPrecision());
}

void CQUOROpsVars::SetUnitPrecision(unsigned precision)
{
    // A new converter replaces the shared one instead of altering it: whoever still holds the old
    // one goes on with the old precision until it fetches again.
    m_coords = CDecimalCoordConverter::Create(precision);
    Announce(VarId::UnitSystem);
}

void CQUOROpsVars::SetUnitInfo(unsigned format, unsigned precision)
{
    (void)format;
    SetUnitPrecision(precision);
}

void CQUOROpsVars::SetCurUcs(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                             const krt::geom::VECTOR_3D& yAxis)
{
    m_ucsSys = krt::geom::CRightRefSys(origin, xAxis, yAxis);
    m_ucsName = {};
    // GetCurUcs answers null from here on, so the axes have to be read through GetCurUcsRefSys.
    m_ucs = nullptr;
    Announce(VarId::CurrentUcs);
}

void CQUOROpsVars::SetCurUcs(const qor::CUcs* ucs)
{
    if (ucs) {
        // Copies, so later edits of the UCS do not reach the current system until it is set again.
        m_ucsSys = ucs->GetRefSys();
        m_ucsName = ucs->GetName();
    } else {
        // Null selects a default-constructed system without a name.
        m_ucsSys = krt::geom::CRightRefSys();
        m_ucsName = {};
    }
    m_ucs = krt::Ref<const qor::CUcs>(ucs);
    Announce(VarId::CurrentUcs);
}

void CQUOROpsVars::GetAxisNames(krt::String& x, krt::String& y, krt::String& z) const
{
    x = m_axisNames[0];
    y = m_axisNames[1];
    z = m_axisNames[2];
}

void CQUOROpsVars::SetAxisNames(const krt::String& x, const krt::String& y, const krt::String& z)
{
    m_axisNames = {x, y, z};
    Announce(VarId::AxisNames);
}
