/*
 * Edits a point, line, circle, arc or ellipse by its defining values and shows the quantities that
 * follow from them. BuildFields creates the controls and hooks up the callbacks, LoadFields copies
 * the entity into the fields, and UpdateEntity writes them back. Where there are derived values,
 * edits to the fields lead to UpdateDerived, which works from the fields and leaves the entity
 * alone. SetPickedPoint goes straight to the entity instead, taking the values that were not
 * picked from there. Point fields hold world coordinates, while circles, arcs and ellipses store
 * their centre in their own system, so it is converted on the way in and out.
 */
#include "dialogs/entity/GeometryDialogs.h"

#include "core/AngleWrap.h"
#include "core/IAngleConverter.h"
#include "dialogs/common/ColorControls.h"
#include "platform/geometry/Ellipse.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <tuple>

using krt::geom::PNT_3D;
using qor::Str;
using Kind = CValueField::Kind;
using Check = CValueField::Check;

namespace {

// These numbers are shared by the dialogs below: they serve the point's position, the line's start
// and the centre of the round kinds.
constexpr std::uint32_t kPick = 2209;
constexpr std::uint32_t kPickEnd = 2213;
constexpr std::array<std::uint32_t, 3> kLabels = {4710, 4711, 4712};
constexpr std::array<std::uint32_t, 3> kEdits = {2210, 2211, 2212};
constexpr double kPi = 3.141592653589793;

// The centre of a circular kind, with its pick button, in the group "Centro".
CPointField& CentreField(CPropertyForm& form)
{
    form.Group(Str::OSnapCentre);
    return form.Point(kPick, Str::PropDlgPickPoint, kLabels, kEdits);
}

} // namespace

// --- point

CPropertyPntDialog::CPropertyPntDialog(CQUOR* document, qor::CEntPnt* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10248, Str::PropDlgPointTitle), m_point(*ent)
{}

void CPropertyPntDialog::BuildFields(CPropertyForm& form)
{
    form.Group(Str::PropDlgPosition);
    m_position = &form.Point(kPick, Str::PropDlgPickPoint, kLabels, kEdits);
    // Returns the point stored in the entity, not a position typed into the fields.
    ConnectPick(m_position->PickButton(), [this] { return m_point.GetPnt(); });
}

void CPropertyPntDialog::LoadFields()
{
    m_position->SetWorld(m_point.GetPnt());
}

void CPropertyPntDialog::UpdateEntity()
{
    m_point.SetPnt(m_position->World());
}

void CPropertyPntDialog::SetPickedPoint(const PNT_3D& world)
{
    m_point.SetPnt(world);
}

// --- line

CPropertyLineDialog::CPropertyLineDialog(CQUOR* document, qor::CEntLine* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10247, Str::PropDlgLineTitle), m_line(*ent)
{}

void CPropertyLineDialog::BuildFields(CPropertyForm& form)
{
    form.Group(Str::PropDlgFromPoint);
    m_start = &form.Point(kPick, Str::PropDlgPickPoint, kLabels, kEdits);
    form.Group(Str::PropDlgToPoint);
    m_end = &form.Point(kPickEnd, Str::PropDlgPickPoint2, {4713, 4714, 4715}, {2214, 2215, 2216});
    form.Group(Str{});
    // The labels are collected while the rows are made, because their axis names are set
    // afterwards in a single call.
    QLabel* labels[3];
    for (std::size_t axis = 0; axis < 3; ++axis)
        std::tie(labels[axis], m_delta[axis]) =
            form.ShownWithLabel(4716 + static_cast<std::uint32_t>(axis), 2217 + static_cast<std::uint32_t>(axis));
    SetDlgItemsAxisNames(Doc(), qor::LoadStr(Str::DeltaAxisFormat), labels[0], labels[1], labels[2]);
    m_length = &form.Shown(Str::PropDlgLength, 2220);
    m_angle = &form.Shown(Str::SnapAngle, 2221);
    // Both ends use the same callback, since either one changes the deltas, the length and the
    // angle.
    m_start->changed = m_end->changed = [this] { UpdateDerived(); };
    // The rubber line runs from the end that stays.
    ConnectPick(m_start->PickButton(), [this] {
        // Remembers which end is being picked; SetPickedPoint replaces that one and keeps the
        // other.
        m_pickStart = true;
        return m_line.GetEndPnt();
    });
    ConnectPick(m_end->PickButton(), [this] {
        m_pickStart = false;
        return m_line.GetStartPnt();
    });
}

void CPropertyLineDialog::LoadFields()
{
    m_start->SetWorld(m_line.GetStartPnt());
    m_end->SetWorld(m_line.GetEndPnt());
    // Called once both ends are in place, so the derived values start out matching the loaded
    // line.
    UpdateDerived();
}

void CPropertyLineDialog::UpdateDerived()
{
    // Both ends are converted to the current UCS first, so the deltas and the angle refer to its
    // axes. A UCS start of (1, 2, 0) and end of (4, 6, 0) give deltas 3, 4, 0 and length 5.
    const PNT_3D start = Ucs().ToRefSys(m_start->World());
    const PNT_3D end = Ucs().ToRefSys(m_end->World());
    const double d[3] = {end.x - start.x, end.y - start.y, end.z - start.z};
    for (std::size_t axis = 0; axis < 3; ++axis)
        m_delta[axis]->setText(ShownDouble(d[axis]));
    m_length->setText(ShownDouble(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])));
    m_angle->setText(QStr(Angles().RadAngleToString(start.angle(end))));
}

void CPropertyLineDialog::UpdateEntity()
{
    m_line.SetLine(m_start->World(), m_end->World());
}

void CPropertyLineDialog::SetPickedPoint(const PNT_3D& world)
{
    // The end that stays is read from the entity, so text typed into its fields has no part in the
    // result.
    if (m_pickStart)
        m_line.SetLine(world, m_line.GetEndPnt());
    else
        m_line.SetLine(m_line.GetStartPnt(), world);
}

// --- circle

CPropertyCircleDialog::CPropertyCircleDialog(CQUOR* document, qor::CEntCircle* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10249, Str::PropDlgCircleTitle), m_circle(*ent), m_ecs(ent->GetEcs())
{}

void CPropertyCircleDialog::BuildFields(CPropertyForm& form)
{
    m_centre = &CentreField(form);
    form.Group(Str{});
    m_radius = &form.Value(Str::PropDlgRadius, 2280, Kind::Number, Check::Positive);
    m_diameter = &form.Shown(Str::PropDlgDiameter, 2281);
    m_circumference = &form.Shown(Str::PropDlgCircumference, 2282);
    m_area = &form.Shown(Str::PropDlgArea, 2283);
    m_centre->changed = m_radius->changed = [this] { UpdateDerived(); };
    // The stored centre is in the circle's own system, and the pick needs a world point, like the
    // one the centre field holds.
    ConnectPick(m_centre->PickButton(), [this] { return m_ecs.ToWorld(m_circle.GetCenter()); });
}

void CPropertyCircleDialog::LoadFields()
{
    m_centre->SetWorld(m_ecs.ToWorld(m_circle.GetCenter()));
    m_radius->SetValue(m_circle.GetRadius());
    UpdateDerived();
}

void CPropertyCircleDialog::UpdateDerived()
{
    // Taken from the radius field, so the results follow typing before the circle itself changes.
    // A radius of 3 shows a diameter of 6, a circumference of about 18.85 and an area of about
    // 28.27.
    const double r = m_radius->Value();
    m_diameter->setText(ShownDouble(2 * r));
    m_circumference->setText(ShownDouble((r * kPi) * 2));
    m_area->setText(ShownDouble(r * (r * kPi)));
}

void CPropertyCircleDialog::UpdateEntity()
{
    // The centre field holds world coordinates; passing them unconverted would misplace a circle
    // whose own system differs from the world's.
    m_circle.SetCircle(m_ecs.ToRefSys(m_centre->World()), m_radius->Value());
}

void CPropertyCircleDialog::SetPickedPoint(const PNT_3D& world)
{
    // Only the centre is set, so a radius typed into the field is not applied here.
    m_circle.SetCenter(m_ecs.ToRefSys(world));
}

// --- arc

CPropertyArcDialog::CPropertyArcDialog(CQUOR* document, qor::CEntArc* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10250, Str::PropDlgArcTitle), m_arc(*ent), m_ecs(ent->GetEcs())
{}

void CPropertyArcDialog::BuildFields(CPropertyForm& form)
{
    m_centre = &CentreField(form);
    form.Group(Str{});
    m_radius = &form.Value(Str::PropDlgRadius, 2320, Kind::Number, Check::Positive);
    m_startAngle = &form.Value(Str::PropDlgStartAngle, 2321, Kind::Direction);
    m_endAngle = &form.Value(Str::PropDlgEndAngle, 2322, Kind::Direction);
    m_total = &form.Shown(Str::PropDlgTotalAngle, 2323);
    m_length = &form.Shown(Str::PropDlgArcLength, 2324);
    // The centre has no effect on the total angle or the length, but it shares the callback with
    // the fields that do.
    m_centre->changed = m_radius->changed = m_startAngle->changed = m_endAngle->changed = [this] { UpdateDerived(); };
    ConnectPick(m_centre->PickButton(), [this] { return m_ecs.ToWorld(m_arc.GetCenter()); });
}

void CPropertyArcDialog::LoadFields()
{
    m_centre->SetWorld(m_ecs.ToWorld(m_arc.GetCenter()));
    m_radius->SetValue(m_arc.GetRadius());
    m_startAngle->SetValue(m_arc.GetStartAngle());
    m_endAngle->SetValue(m_arc.GetEndAngle());
    UpdateDerived();
}

void CPropertyArcDialog::UpdateDerived()
{
    // The plain difference is negative when the end angle is the smaller number: from 5.5 to 0.5
    // radians it is -5. It therefore goes through WrapRadians, and if that gives no value the
    // total counts as 0.
    const double total = WrapRadians(m_endAngle->Value() - m_startAngle->Value()).value_or(0.0);
    m_total->setText(QStr(Angles().RadLenAngleToString(total)));
    // Arc length is the angle in radians times the radius: 1.5 radians at radius 4 give 6.
    m_length->setText(ShownDouble(total * m_radius->Value()));
}

void CPropertyArcDialog::UpdateEntity()
{
    m_arc.SetArc(m_ecs.ToRefSys(m_centre->World()), m_radius->Value(), m_startAngle->Value(), m_endAngle->Value());
}

void CPropertyArcDialog::SetPickedPoint(const PNT_3D& world)
{
    // SetArc takes the whole arc, so the radius and both angles are passed again from the entity
    // to keep them while the centre moves.
    m_arc.SetArc(m_ecs.ToRefSys(world), m_arc.GetRadius(), m_arc.GetStartAngle(), m_arc.GetEndAngle());
}

// --- ellipse

CPropertyEllipseDialog::CPropertyEllipseDialog(CQUOR* document, qor::CEntEllipse* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10289, Str::PropDlgEllipseTitle), m_ellipse(*ent),
      m_ecs(ent->GetEcs())
{}

void CPropertyEllipseDialog::BuildFields(CPropertyForm& form)
{
    m_centre = &CentreField(form);
    form.Group(Str{});
    m_major = &form.Value(Str::PropDlgMajorAxis, 3880, Kind::Number, Check::Positive);
    m_minor = &form.Value(Str::PropDlgMinorAxis, 3881, Kind::Number, Check::Positive);
    m_startAngle = &form.Value(Str::PropDlgStartAngle, 3882, Kind::Direction);
    m_endAngle = &form.Value(Str::PropDlgEndAngle, 3883, Kind::Direction);
    m_ratio = &form.Shown(Str::PropDlgAxisRatio, 3887);
    form.Group(Str::PropDlgMajorAxisVector);
    QLabel* labels[3];
    for (std::size_t axis = 0; axis < 3; ++axis)
        std::tie(labels[axis], m_axisEnd[axis]) =
            form.ShownWithLabel(4719 + static_cast<std::uint32_t>(axis), 3884 + static_cast<std::uint32_t>(axis));
    SetDlgItemsAxisNames(Doc(), qor::LoadStr(Str::AxisLabelFormat), labels[0], labels[1], labels[2]);
    m_centre->changed = m_major->changed = m_minor->changed = m_startAngle->changed =
        m_endAngle->changed = [this] { UpdateDerived(); };
    // The ellipse's centre is stored in its own system and is returned in world coordinates.
    ConnectPick(m_centre->PickButton(), [this] { return m_ecs.ToWorld(m_ellipse.GetEllipse().center); });
}

void CPropertyEllipseDialog::LoadFields()
{
    const qor::CEntEllipse::Values& e = m_ellipse.GetEllipse();
    m_centre->SetWorld(m_ecs.ToWorld(e.center));
    m_major->SetValue(e.radius1);
    m_minor->SetValue(e.radius2);
    // The fields show the ellipse's stored start and end parameters as they are; UpdateEntity
    // writes them back the same way.
    m_startAngle->SetValue(e.startParam);
    m_endAngle->SetValue(e.endParam);
    UpdateDerived();
}

void CPropertyEllipseDialog::UpdateDerived()
{
    const double major = m_major->Value();
    // A zero major axis shows a ratio of 0 instead of dividing by zero. Axes of 10 and 4 give 0.4.
    m_ratio->setText(ShownDouble(major == 0.0 ? 0.0 : m_minor->Value() / major));
    // A temporary ellipse is built from the fields, with the rotation taken from the entity
    // because no field holds it. Its point at parameter 0 is the end of the first axis. That is a
    // position including the centre, so moving the centre changes the three values as well.
    const krt::geom::ELLIPSE_3D ellipse(m_ecs.ToRefSys(m_centre->World()), major, m_minor->Value(),
                                        m_ellipse.GetEllipse().rotation);
    const std::array<QString, 3> texts = FormatUcsCoords(Doc(), m_ecs.ToWorld(ellipse.CalcPnt(0)));
    for (std::size_t axis = 0; axis < 3; ++axis)
        m_axisEnd[axis]->setText(texts[axis]);
}

void CPropertyEllipseDialog::UpdateEntity()
{
    // Starts from a copy of the stored values, so the rotation, which has no field here, survives
    // the update.
    qor::CEntEllipse::Values e = m_ellipse.GetEllipse();
    e.center = m_ecs.ToRefSys(m_centre->World());
    e.radius1 = m_major->Value();
    e.radius2 = m_minor->Value();
    e.startParam = m_startAngle->Value();
    e.endParam = m_endAngle->Value();
    m_ellipse.SetEllipse(e);
}

void CPropertyEllipseDialog::SetPickedPoint(const PNT_3D& world)
{
    qor::CEntEllipse::Values e = m_ellipse.GetEllipse();
    // Changes the centre in a copy of the stored values, which keeps the axes, rotation and
    // parameters of the entity as they were.
    e.center = m_ecs.ToRefSys(world);
    m_ellipse.SetEllipse(e);
}
