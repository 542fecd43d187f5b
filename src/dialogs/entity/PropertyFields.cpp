/*
 * Builds the rows of a property form and keeps typed text and stored values in step. CPropertyForm
 * lays out controls in the current group's grid and owns the fields, which it later validates in
 * the order they were made. A field holds its value in full precision beside the edit and replaces
 * it only when the text was really changed and can be read. Setting a value from code refreshes
 * the text without calling `changed`; only the user's edit does that. Validation looks at the text
 * in the edit, not at the stored value.
 */
#include "dialogs/entity/PropertyFields.h"

#include "core/AngleWrap.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntryDialogs.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Numbers.h"
#include "platform/window/GDlg.h"
#include "view/ICoordConverter.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <numbers>

using krt::geom::PNT_3D;
using qor::Str;

namespace {

constexpr int kEditWidth = 110;

// An index other than 0 or 1 means z.
double& Axis(PNT_3D& point, int axis)
{
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

} // namespace

QString ShownDouble(double value)
{
    // Negative zero also compares equal to 0, so it is replaced by plain 0.0 and shows no minus
    // sign.
    return QStr(krt::ExactDoubleText(value == 0 ? 0.0 : value));
}

CFieldEdit::CFieldEdit(QWidget* parent) : QLineEdit(parent)
{
    setMinimumWidth(kEditWidth);
}

void CFieldEdit::Show(const QString& text)
{
    setText(text);
    // A number longer than the edit shows its first digits: scrolled to its end, 12.566370614359172 would
    // read as 2.566370614359172.
    setCursorPosition(0);
    // Remembers what the code itself put in, so TakeChange can tell it from what the user typed.
    m_stored = text;
}

// Reports each change once. Qt also sends editingFinished when an edit merely loses the focus;
// without this test the shortened text would be read back and the stored value would lose digits.
std::optional<QString> CFieldEdit::TakeChange()
{
    if (text() == m_stored)
        return std::nullopt;
    m_stored = text();
    return m_stored;
}

std::array<QString, 3> FormatUcsCoords(const CQUOR& document, const PNT_3D& world)
{
    const PNT_3D ucs = GetCurUcsRefSys(document).ToRefSys(world);
    const ICoordConverter* units = GetUnitConverter(document);
    // Without a unit converter the coordinates are shown as plain numbers.
    auto text = [units](double v) { return units ? QStr(units->ToString(v)) : ShownDouble(v); };
    return {text(ucs.x), text(ucs.y), text(ucs.z)};
}

bool CheckEditUnitValue(const CQUOR& document, QLineEdit& edit)
{
    double value = 0;
    const ICoordConverter* units = GetUnitConverter(document);
    // Reads the text as OnEdited of a point field does, through the unit converter; the plain
    // number reader serves only when there is none.
    if (units ? units->FromString(KStr(edit.text()), value) : ReadFieldNumber(edit.text().toStdString()).has_value())
        return true;
    RefuseField(edit, qor::LoadStr(Str::ValueNotValid), qor::LoadStr(Str::Warning));
    return false;
}

// --- point

CPointField::CPointField(const CQUOR& document, QGroupBox* group, QGridLayout* grid, std::uint32_t pickId,
                         Str pickLabel, std::array<std::uint32_t, 3> labelIds, std::array<std::uint32_t, 3> editIds,
                         Str labelFormat)
    : m_document(document)
{
    QWidget* parent = group;
    int row = grid->rowCount();
    // A pick id of 0 means no pick button; the coordinates then start one row higher.
    if (pickId) {
        m_pick = new QPushButton(QStr(pickLabel), parent);
        krt::GDlg::SetControlId(m_pick, pickId);
        grid->addWidget(m_pick, row++, 0, 1, 2, Qt::AlignLeft);
    }
    std::array<QLabel*, 3> labels{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // An edit id of 0 leaves the axis out: its label and edit stay null, and the other methods
        // pass over it.
        if (!editIds[axis])
            continue;
        labels[axis] = new QLabel(parent);
        krt::GDlg::SetControlId(labels[axis], labelIds[axis]);
        m_edits[axis] = new CFieldEdit(parent);
        krt::GDlg::SetControlId(m_edits[axis], editIds[axis]);
        labels[axis]->setBuddy(m_edits[axis]);
        grid->addWidget(labels[axis], row, 0);
        grid->addWidget(m_edits[axis], row++, 1);
        const int index = static_cast<int>(axis);
        // The edit is the context object, so the connection ends with it. The function captures
        // this field, which must therefore live as long as its edits can send signals.
        QObject::connect(m_edits[axis], &QLineEdit::editingFinished, m_edits[axis], [this, index] { OnEdited(index); });
    }
    SetDlgItemsAxisNames(document, qor::LoadStr(labelFormat), labels[0], labels[1], labels[2]);
}

void CPointField::SetWorld(const PNT_3D& world)
{
    // The exact point is kept here; the edits hold only its text in the current UCS.
    m_world = world;
    const std::array<QString, 3> texts = FormatUcsCoords(m_document, world);
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (m_edits[axis])
            m_edits[axis]->Show(texts[axis]);
}

void CPointField::SetEnabled(bool enabled)
{
    for (CFieldEdit* edit : m_edits)
        if (edit)
            edit->setEnabled(enabled);
    if (m_pick)
        m_pick->setEnabled(enabled);
}

void CPointField::OnEdited(int axis)
{
    CFieldEdit& edit = Edit(axis);
    const std::optional<QString> text = edit.TakeChange();
    const ICoordConverter* units = GetUnitConverter(m_document);
    double value = 0;
    if (!text || !units || !units->FromString(KStr(*text), value))
        return;
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(m_document);
    // The typed coordinate replaces one axis in the UCS, and the point goes back to world. The
    // other two axes come from m_world, not from their rounded texts: with the UCS equal to world,
    // typing 5 for y turns (1.23456789, 2, 0) into (1.23456789, 5, 0).
    PNT_3D local = ucs.ToRefSys(m_world);
    Axis(local, axis) = value;
    m_world = ucs.ToWorld(local);
    edit.Show(QStr(units->ToString(value)));
    // Called last, so a handler already finds the new point and the new text.
    if (changed)
        changed();
}

// Stops at the first edit that fails, so only one refusal is shown. Disabled edits are not
// checked.
bool CPointField::Validate()
{
    for (CFieldEdit* edit : m_edits)
        if (edit && edit->isEnabled() && !CheckEditUnitValue(m_document, *edit))
            return false;
    return true;
}

// --- number

CValueField::CValueField(const CQUOR& document, CFieldEdit* edit, Kind kind, Check check, double low, double high)
    : m_document(document), m_edit(edit), m_kind(kind), m_check(check), m_low(low), m_high(high)
{
    // Digits only, so no sign and no decimal point. The pattern also accepts the empty text,
    // because Qt sends editingFinished only for acceptable input; judging an empty text is left to
    // Validate.
    if (kind == Kind::Count)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this] { OnEdited(); });
}

QString CValueField::Shown(double value) const
{
    switch (m_kind) {
    case Kind::Direction:
        return QStr(GetAngleConverter(m_document).RadAngleToString(value));
    case Kind::Slant:
        return QStr(GetAngleConverter(m_document).RadLenAngleToString(value));
    case Kind::Count:
        return QString::number(static_cast<long>(value));
    default:
        return ShownDouble(value);
    }
}

// Does not call `changed`, so one field's handler may set other fields, or its own, without
// starting a loop.
void CValueField::SetValue(double value)
{
    m_value = value;
    m_edit->Show(Shown(value));
}

void CValueField::OnEdited()
{
    const std::optional<QString> text = m_edit->TakeChange();
    if (!text)
        return;
    const std::optional<double> read = ReadFieldNumber(text->toStdString());
    // Text that is no number stays in the edit for Validate to judge, and the old value is kept.
    if (!read)
        return;
    switch (m_kind) {
    case Kind::Direction: {
        const IAngleConverter& angles = GetAngleConverter(m_document);
        // The typed number is in the document's angle units: it is normalized first and then
        // turned into radians. The edit goes on showing the number as typed, not the normalized
        // one.
        m_value = angles.UnitsToRadians(angles.NormalizeAngle(*read));
        m_edit->Show(QStr(krt::krt_sprintf("%lf", *read)));
        break;
    }
    case Kind::Slant:
        // If WrapSlant yields no value, the old angle stays.
        m_value = WrapSlant(GetAngleConverter(m_document).LenUnitsToRadians(*read)).value_or(m_value);
        m_edit->Show(QStr(krt::krt_sprintf("%lf", *read)));
        break;
    case Kind::Count:
        // A count beyond 16 bits is left as typed for the check, never wrapped round to a small one.
        if (!(*read >= 0.0 && *read <= 65535.0))
            return;
        m_value = std::floor(*read);
        m_edit->Show(QString::number(static_cast<long>(m_value)));
        break;
    default:
        // The value keeps all the digits typed, while the edit shows six decimals: 0.1234567 is
        // stored as such and shown as 0.123457.
        m_value = *read;
        m_edit->Show(QStr(krt::krt_sprintf("%lf", *read)));
    }
    if (changed)
        changed();
}

bool CValueField::Validate()
{
    // A disabled edit always passes, so a field that does not apply, such as the width of an image
    // without its raster, cannot hold up the form.
    if (!m_edit->isEnabled())
        return true;
    CFieldEdit& edit = *m_edit;
    switch (m_check) {
    case Check::Positive:
        return CheckEditDouble(edit, true, nullptr);
    case Check::Range:
        return CheckEditDoubleRange(edit, m_low, m_high, nullptr);
    case Check::Within85:
        return CheckEditAngleWithin85(m_document, edit, nullptr, nullptr);
    // The number may be negative, so zero needs a test of its own after the text has been read.
    case Check::NonZero: {
        double value = 0;
        if (!CheckEditDouble(edit, false, &value))
            return false;
        if (value == 0.0) {
            RefuseField(edit, qor::LoadStr(Str::ValueNotValid), qor::LoadStr(Str::Warning));
            return false;
        }
        return true;
    }
    default:
        return CheckEditDouble(edit, false, nullptr);
    }
}

// --- the form

CPropertyForm::CPropertyForm(const CQUOR& document, QWidget& dialog, QBoxLayout& column)
    : m_document(document), m_dialog(dialog), m_column(column)
{}

// Starts a new grid, and every control added from now on goes there, from row 0. Once BeginRow has
// been called, groups are placed side by side in its row and no longer directly in the column.
QGroupBox* CPropertyForm::Group(Str title)
{
    auto* group = new QGroupBox(title == Str{} ? QString() : QStr(title), &m_dialog);
    m_grid = new QGridLayout(group);
    m_grid->setColumnStretch(1, 1);
    m_row = 0;
    (m_rowLayout ? m_rowLayout : &m_column)->addWidget(group);
    return group;
}

// The groups that follow share this row until the next call opens another below it.
void CPropertyForm::BeginRow()
{
    m_rowLayout = new QHBoxLayout;
    m_column.addLayout(m_rowLayout);
}

QGridLayout& CPropertyForm::Grid()
{
    // A control added before any group gets an untitled one.
    if (!m_grid)
        Group(Str{});
    return *m_grid;
}

int CPropertyForm::NextRow()
{
    return m_row++;
}

CPointField& CPropertyForm::Point(std::uint32_t pickId, Str pickLabel, std::array<std::uint32_t, 3> labelIds,
                                  std::array<std::uint32_t, 3> editIds, Str labelFormat)
{
    QGridLayout& grid = Grid();
    // The cast succeeds because Group creates each grid with a QGroupBox as its parent.
    auto* group = qobject_cast<QGroupBox*>(grid.parentWidget());
    CPointField& point = Keep(
        std::make_unique<CPointField>(m_document, group, &grid, pickId, pickLabel, labelIds, editIds, labelFormat));
    // The point field adds its rows to the grid itself, so the counter has to catch up; otherwise
    // the next control would be put on top of them.
    m_row = grid.rowCount();
    return point;
}

template <class Control>
Control& CPropertyForm::Labelled(Str label, std::uint32_t id)
{
    QGridLayout& grid = Grid();
    auto* control = new Control(grid.parentWidget());
    krt::GDlg::SetControlId(control, id);
    // Kept so that a caller can name the label afterwards, as the scale fields do with the axis
    // names.
    m_lastLabel = new QLabel(QStr(label), grid.parentWidget());
    m_lastLabel->setBuddy(control);
    const int row = NextRow();
    grid.addWidget(m_lastLabel, row, 0);
    grid.addWidget(control, row, 1);
    return *control;
}

template <class Field>
Field& CPropertyForm::Keep(std::unique_ptr<Field> field)
{
    // The reference stays valid as the list grows: the vector moves its pointers, not the fields
    // they own.
    Field& kept = *field;
    m_fields.push_back(std::move(field));
    return kept;
}

// Adds a bare edit without a field, so Validate does not look at it.
CFieldEdit& CPropertyForm::Text(Str label, std::uint32_t id)
{
    return Labelled<CFieldEdit>(label, id);
}

CValueField& CPropertyForm::Value(Str label, std::uint32_t id, CValueField::Kind kind, CValueField::Check check,
                                  double low, double high)
{
    return Keep(std::make_unique<CValueField>(m_document, &Text(label, id), kind, check, low, high));
}

QLabel& CPropertyForm::Shown(Str label, std::uint32_t id)
{
    QGridLayout& grid = Grid();
    auto* shown = new QLabel(grid.parentWidget());
    krt::GDlg::SetControlId(shown, id);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const int row = NextRow();
    // Cleared first, so that without a caption LastLabel does not return the label of an earlier
    // control.
    m_lastLabel = nullptr;
    if (label != Str{}) {
        m_lastLabel = new QLabel(QStr(label), grid.parentWidget());
        grid.addWidget(m_lastLabel, row, 0);
    }
    grid.addWidget(shown, row, 1);
    return *shown;
}

// Creates the caption empty for the caller to fill in and returns it directly; m_lastLabel is not
// touched.
std::pair<QLabel*, QLabel*> CPropertyForm::ShownWithLabel(std::uint32_t labelId, std::uint32_t id)
{
    QGridLayout& grid = Grid();
    auto* label = new QLabel(grid.parentWidget());
    krt::GDlg::SetControlId(label, labelId);
    auto* shown = new QLabel(grid.parentWidget());
    krt::GDlg::SetControlId(shown, id);
    const int row = NextRow();
    grid.addWidget(label, row, 0);
    grid.addWidget(shown, row, 1);
    return {label, shown};
}

QCheckBox& CPropertyForm::Check(Str label, std::uint32_t id)
{
    QGridLayout& grid = Grid();
    auto* check = new QCheckBox(QStr(label), grid.parentWidget());
    krt::GDlg::SetControlId(check, id);
    // A check box carries its own text, so it spans both columns.
    grid.addWidget(check, NextRow(), 0, 1, 2);
    return *check;
}

QComboBox& CPropertyForm::Combo(Str label, std::uint32_t id)
{
    return Labelled<QComboBox>(label, id);
}

QPushButton& CPropertyForm::Button(Str label, std::uint32_t id)
{
    QGridLayout& grid = Grid();
    auto* button = new QPushButton(QStr(label), grid.parentWidget());
    krt::GDlg::SetControlId(button, id);
    grid.addWidget(button, NextRow(), 0, 1, 2, Qt::AlignLeft);
    return *button;
}

// Takes ownership of a field made elsewhere, which is then validated in its turn with the others.
void CPropertyForm::Add(std::unique_ptr<CPropertyField> field)
{
    m_fields.push_back(std::move(field));
}

// Goes through the fields in the order they were added and ends at the first that fails, so the
// user is not shown several refusals at once.
bool CPropertyForm::Validate() const
{
    for (const auto& field : m_fields)
        if (!field->Validate())
            return false;
    return true;
}
