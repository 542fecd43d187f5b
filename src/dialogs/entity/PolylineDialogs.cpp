/*
 * Shows polylines and polygons one control point at a time and lets the user change the flags of
 * the polylines. A stepper holds the index of the point on view, and each dialog hands it the
 * current count and a function that yields a position. The flag controls are loaded from the
 * polyline and later compared with it, so only differences are written, through a modifier.
 * LoadFields itself advances the stepper: the first load shows point 1, and each further one moves
 * on by one.
 */
#include "dialogs/entity/PolylineDialogs.h"

#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntityRules.h"
#include "dialogs/common/EntryDialogs.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <tuple>

using krt::geom::PNT_3D;
using qor::Str;

namespace {

// Shared by the 2D and the 3D polyline; the polygon has ids of its own for the button and the axis
// labels.
constexpr std::uint32_t kNext = 2360;
constexpr std::uint32_t kPolygonNext = 4843;
constexpr std::array<std::uint32_t, 3> kPolylineLabels = {4722, 4723, 4724};

// The radio buttons of the curve kinds: none, spline, fitted curve.
constexpr std::uint32_t kCurveIds[] = {2365, 2366, 2367};

// Writes the flags that differ through the polyline's modifier, which notifies once at its end.
template <class Modifier, class Polyline>
void WriteFlags(Polyline& polyline, const CPolylineFlags& flags)
{
    Modifier modifier(polyline);
    if (flags.Closed().isChecked() != polyline.IsClosed())
        modifier.Close(flags.Closed().isChecked());
    if (flags.LtGen().isChecked() != polyline.IsLtGen())
        modifier.SetLtGen(flags.LtGen().isChecked());
    // Compares button numbers, not curve values: a curve that already belongs to the chosen button
    // is left as it is.
    if (flags.Curve() != qor::CurveKindOf(polyline.GetCurve()))
        modifier.SetCurve(qor::CurveOfKind(flags.Curve()));
    // Runs even when no flag differed.
    modifier.Notify();
}

} // namespace

// --- the vertex stepper

CVertexStepper::CVertexStepper(CPropertyForm& form, std::uint32_t nextId, std::array<std::uint32_t, 3> labelIds,
                               int axes)
{
    form.Group(Str::PropDlgCtrlPoints);
    m_next = &form.Button(Str::PropDlgNext, nextId);
    m_number = &form.Shown(Str::PropDlgVertex, 2361);
    // With two axes the third label and coordinate stay null, and Next skips the missing
    // coordinate. The value ids count up from 2362, so three axes take 2362 to 2364.
    for (std::size_t axis = 0; axis < static_cast<std::size_t>(axes); ++axis)
        std::tie(m_labels[axis], m_coords[axis]) =
            form.ShownWithLabel(labelIds[axis], 2362 + static_cast<std::uint32_t>(axis));
}

void CVertexStepper::Next(const CQUOR& document, std::uint32_t count, const std::function<PNT_3D(std::uint32_t)>& at)
{
    // The axis names are set only while no point has been shown yet. This stands before the test
    // for an empty count, so an entity without points still gets its labels.
    if (m_index < 0)
        SetDlgItemsAxisNames(document, qor::LoadStr(Str::AxisLabelFormat), m_labels[0], m_labels[1], m_labels[2]);
    if (count == 0)
        return;
    // The index starts at -1 and wraps at the end: with three points it runs 0, 1, 2 and back to
    // 0. Since the count is passed in anew each time, the index stays in range even if the count
    // has shrunk.
    m_index = static_cast<int>((static_cast<std::uint32_t>(m_index + 1)) % count);
    m_number->setText(QString::number(m_index + 1));
    // `at` is called here and not stored, so a caller may pass a function that refers to its own
    // local objects.
    const std::array<QString, 3> texts = FormatUcsCoords(document, at(static_cast<std::uint32_t>(m_index)));
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (m_coords[axis])
            m_coords[axis]->setText(texts[axis]);
}

// --- the flags

CPolylineFlags::CPolylineFlags(CPropertyForm& form)
{
    QGroupBox* group = form.Group(Str::PropDlgFitting);
    m_curve = new QButtonGroup(group);
    const Str labels[] = {Str::ArrowNone, Str::PropDlgFitSpline, Str::PropDlgFitCurve};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QStr(labels[i]), group);
        krt::GDlg::SetControlId(radio, kCurveIds[i]);
        // The number given here is the curve kind that Load receives and Curve returns: 0 none, 1
        // spline, 2 fitted curve.
        m_curve->addButton(radio, i);
        // The cast holds because CPropertyForm::Group gives each group a QGridLayout. The buttons
        // are placed without the form's row counter, which still stands at 0.
        static_cast<QGridLayout*>(group->layout())->addWidget(radio, i, 0);
    }
    // A new group is needed before the next form control: in the old one the check box would land
    // on row 0, on top of the first radio button.
    form.Group(Str{});
    m_closed = &form.Check(Str::ArrowClosed, 2368);
    m_ltGen = &form.Check(Str::PropDlgLtGen, 2369);
}

// `curve` has to be 0, 1 or 2, because button() returns null for an id it does not know.
void CPolylineFlags::Load(bool closed, bool ltGen, int curve, bool enabled)
{
    m_closed->setChecked(closed);
    m_ltGen->setChecked(ltGen);
    m_curve->button(curve)->setChecked(true);
    for (QAbstractButton* button : m_curve->buttons())
        button->setEnabled(enabled);
    m_closed->setEnabled(enabled);
    m_ltGen->setEnabled(enabled);
}

int CPolylineFlags::Curve() const
{
    // checkedId gives -1 when no button is checked; that counts as kind 0, no curve.
    return std::max(0, m_curve->checkedId());
}

// --- 3D polyline

CPropertyPolyline3DDialog::CPropertyPolyline3DDialog(CQUOR* document, qor::CEntPolyline3D* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10251, Str::PropDlgPoly3DTitle), m_polyline(*ent)
{}

void CPropertyPolyline3DDialog::BuildFields(CPropertyForm& form)
{
    m_stepper = std::make_unique<CVertexStepper>(form, kNext, kPolylineLabels, 3);
    m_flags = std::make_unique<CPolylineFlags>(form);
    // Connected only after the stepper exists, since the button belongs to it.
    QObject::connect(&m_stepper->Button(), &QPushButton::clicked, this, [this] { NextVertex(); });
}

void CPropertyPolyline3DDialog::NextVertex()
{
    m_stepper->Next(Doc(), m_polyline.GetNoCtrlPnts(), [this](std::uint32_t i) { return m_polyline.GetCtrlPntPos(i); });
}

// The same right decides here whether the controls are enabled and in UpdateEntity whether the
// flags are written.
void CPropertyPolyline3DDialog::LoadFields()
{
    NextVertex();
    m_flags->Load(m_polyline.IsClosed(), m_polyline.IsLtGen(), qor::CurveKindOf(m_polyline.GetCurve()),
                  EntGrants(m_polyline, qor::right::Modify));
}

void CPropertyPolyline3DDialog::UpdateEntity()
{
    if (EntGrants(m_polyline, qor::right::Modify))
        WriteFlags<qor::CEntPolyline3DModifier>(m_polyline, *m_flags);
}

// --- 2D polyline

CPropertyPolyline2DDialog::CPropertyPolyline2DDialog(CQUOR* document, qor::CEntPolyline2D* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10288, Str::PropDlgPoly2DTitle), m_polyline(*ent)
{}

void CPropertyPolyline2DDialog::BuildFields(CPropertyForm& form)
{
    // Two axes only: the elevation has a field of its own below, which can be edited.
    m_stepper = std::make_unique<CVertexStepper>(form, kNext, kPolylineLabels, 2);
    m_flags = std::make_unique<CPolylineFlags>(form);
    m_elevation = &form.Value(Str::PropDlgElevation, 3840, CValueField::Kind::Number);
    QObject::connect(&m_stepper->Button(), &QPushButton::clicked, this, [this] { NextVertex(); });
}

// The control point itself (not the visible vertex of that index, another point on a fitted polyline).
void CPropertyPolyline2DDialog::NextVertex()
{
    // The converter lives for this one call. The function below refers to it, which works because
    // Next has finished with that function when it returns.
    const qor::CEntPolyline2DWorldConverter world(m_polyline);
    m_stepper->Next(Doc(), m_polyline.GetNoCtrlPnts(),
                    [&world](std::uint32_t i) { return world.GetCtrlPntWorldPos(i); });
}

void CPropertyPolyline2DDialog::LoadFields()
{
    NextVertex();
    m_flags->Load(m_polyline.IsClosed(), m_polyline.IsLtGen(), qor::CurveKindOf(m_polyline.GetCurve()),
                  EntGrants(m_polyline, qor::right::Modify));
    m_elevation->SetValue(m_polyline.GetElevation());
}

bool CPropertyPolyline2DDialog::ValidateFields()
{
    // The elevation is not checked: a text that is no number leaves the elevation as it was.
    return true;
}

void CPropertyPolyline2DDialog::UpdateEntity()
{
    // The elevation the edit holds at OK; a text that is no number keeps the polyline's own.
    if (ReadFieldNumber(m_elevation->Edit().text().toStdString()) && m_elevation->Value() != m_polyline.GetElevation())
        m_polyline.SetElevation(m_elevation->Value());
    // The user type that protects the polyline protects its flags here too.
    if (EntGrants(m_polyline, qor::right::Modify))
        WriteFlags<qor::CEntPolyline2DModifier>(m_polyline, *m_flags);
}

// --- polygon

CPropertyPolygonDialog::CPropertyPolygonDialog(CQUOR* document, qor::CEntPolygon* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10591, Str::PropDlgPolygonTitle), m_polygon(*ent)
{}

void CPropertyPolygonDialog::BuildFields(CPropertyForm& form)
{
    m_stepper = std::make_unique<CVertexStepper>(form, kPolygonNext, std::array<std::uint32_t, 3>{4850, 4851, 4852}, 3);
    // Stepping is all this form does, so the button simply loads again, and each load moves on one
    // point.
    QObject::connect(&m_stepper->Button(), &QPushButton::clicked, this, [this] { LoadFields(); });
}

void CPropertyPolygonDialog::LoadFields()
{
    m_stepper->Next(Doc(), m_polygon.GetNoCtrlPnts(), [this](std::uint32_t i) { return m_polygon.GetCtrlPntPos(i); });
}
