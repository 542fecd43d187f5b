/*
 * Edits a working copy of the snap and grid settings, m_grid, and keeps the controls in step with
 * it. A click on a checkbox or radio button changes the copy and then refreshes both halves,
 * because the snap state decides whether the grid may follow it. Finished edits enter the copy
 * through StoreEdit, which ignores bad input silently. OnOK therefore checks the text of the
 * enabled fields again before it lets the dialog close.
 */
#include "dialogs/snapgrid/CSnapGridDialog.h"

#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntryDialogs.h"
#include "platform/kit/Numbers.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <numbers>

using qor::Str;

namespace {

// Exact to the last digit: a snap angle typed as 45 is a quarter turn, not one that strays by a micrometre at
// map coordinates.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// The copy holds the snap angle in radians while the edit shows degrees: a typed 45 is stored as
// about 0.785398 and shown again as 45.000000.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Gives six decimals, so 0.5 reads 0.500000. Only the text is rounded; StoreEdit keeps the number
// as parsed.
QString Formatted(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lf", value);
    return QString::fromLatin1(text);
}

// An empty result means the text was not accepted as a number: StoreEdit then leaves the copy
// alone and OnOK refuses to close.
std::optional<double> EditNumber(const QLineEdit& edit)
{
    return ReadFieldNumber(edit.text().left(31).toStdString());
}

} // namespace

// ShowBoth at the end writes to the controls of both halves, so they must all exist by then. Snap
// edits stay blank if the snap starts off, and grid edits stay blank if the grid starts off or
// follows the snap.
CSnapGridDialog::CSnapGridDialog(QWidget* parent, const CQUOR& document, const CGrid& grid)
    : CQUORDialog(parent, kTemplate), m_grid(grid)
{
    setWindowTitle(QStr(Str::SnapGridTitle));
    auto* layout = new QHBoxLayout;

    auto* snap = new QGroupBox(this);
    auto* snapLayout = new QGridLayout(snap);
    m_snapOn = new QCheckBox(QStr(Str::SnapOn), snap);
    SetControlId(m_snapOn, kSnapOn);
    snapLayout->addWidget(m_snapOn, 0, 0, 1, 2);
    const std::uint32_t snapIds[5] = {kSpacingX, kSpacingY, kAngle, kBaseX, kBaseY};
    for (int i = 0; i < 5; ++i) {
        m_snapLabels[i] = new QLabel(snap);
        // A label's id is one below that of its edit: 2921 for the X spacing edit 2922.
        SetControlId(m_snapLabels[i], snapIds[i] - 1);
        m_snapEdits[i] = new QLineEdit(snap);
        SetControlId(m_snapEdits[i], snapIds[i]);
        m_snapEdits[i]->setMaxLength(31);
        snapLayout->addWidget(m_snapLabels[i], i + 1, 0);
        snapLayout->addWidget(m_snapEdits[i], i + 1, 1);
        // The index is captured by value because the signal fires long after the loop has ended.
        connect(m_snapEdits[i], &QLineEdit::editingFinished, this, [this, i] { StoreEdit(*m_snapEdits[i]); });
    }
    // The angle belongs to no axis, so its label is set here; the other four get their texts from
    // SetDlgItemsAxisNames below.
    m_snapLabels[2]->setText(QStr(Str::SnapAngle));
    layout->addWidget(snap);

    auto* gridBox = new QGroupBox(this);
    auto* gridLayout = new QGridLayout(gridBox);
    m_gridOn = new QCheckBox(QStr(Str::GridOn), gridBox);
    SetControlId(m_gridOn, kGridOn);
    m_free = new QRadioButton(QStr(Str::GridFree), gridBox);
    SetControlId(m_free, kFreeGrid);
    m_bySnap = new QRadioButton(QStr(Str::GridBySnap), gridBox);
    SetControlId(m_bySnap, kGridBySnap);
    gridLayout->addWidget(m_gridOn, 0, 0, 1, 2);
    gridLayout->addWidget(m_free, 1, 0, 1, 2);
    gridLayout->addWidget(m_bySnap, 2, 0, 1, 2);
    const std::uint32_t gridIds[2] = {kGridX, kGridY};
    for (int i = 0; i < 2; ++i) {
        m_gridLabels[i] = new QLabel(gridBox);
        SetControlId(m_gridLabels[i], gridIds[i] - 1);
        m_gridEdits[i] = new QLineEdit(gridBox);
        SetControlId(m_gridEdits[i], gridIds[i]);
        m_gridEdits[i]->setMaxLength(31);
        gridLayout->addWidget(m_gridLabels[i], i + 3, 0);
        gridLayout->addWidget(m_gridEdits[i], i + 3, 1);
        connect(m_gridEdits[i], &QLineEdit::editingFinished, this, [this, i] { StoreEdit(*m_gridEdits[i]); });
    }
    // The empty row under the edits takes the spare height and keeps the controls at the top.
    gridLayout->setRowStretch(5, 1);
    layout->addWidget(gridBox);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    outer->addWidget(CreateOkCancel());

    const krt::String interval = qor::LoadStr(Str::SnapInterval);
    SetDlgItemsAxisNames(document, interval, m_snapLabels[0], m_snapLabels[1], nullptr);
    SetDlgItemsAxisNames(document, qor::LoadStr(Str::SnapBase), m_snapLabels[3], m_snapLabels[4], nullptr);
    SetDlgItemsAxisNames(document, interval, m_gridLabels[0], m_gridLabels[1], nullptr);

    // Connected to clicked, which setChecked does not emit, so the refresh in ShowSnap and
    // ShowGrid cannot call these handlers again.
    connect(m_snapOn, &QCheckBox::clicked, this, [this](bool on) { OnSnapOn(on); });
    connect(m_gridOn, &QCheckBox::clicked, this, [this](bool on) { OnGridOn(on); });
    // Going free takes the spacing from the grid edits, which keep their last text while the grid
    // follows the snap.
    connect(m_free, &QRadioButton::clicked, this, [this] {
        double x = 0, y = 0;
        ReadGridEdits(x, y);
        m_grid.SetGrid(m_grid.gridOn, x, y);
        ShowBoth();
    });
    // Following the snap is stored as a grid spacing of 0 by 0, which is why a typed spacing of 0
    // is refused elsewhere.
    connect(m_bySnap, &QRadioButton::clicked, this, [this] {
        m_grid.gridSpacingX = 0.0;
        m_grid.gridSpacingY = 0.0;
        ShowBoth();
    });
    ShowBoth();
}

// With the snap off the edits are only disabled and keep their old text; the values are written
// again once it is on.
void CSnapGridDialog::ShowSnap()
{
    const bool on = m_grid.snapOn;
    m_snapOn->setChecked(on);
    for (int i = 0; i < 5; ++i) {
        m_snapLabels[i]->setEnabled(on);
        m_snapEdits[i]->setEnabled(on);
    }
    if (!on)
        return;
    const double values[5] = {m_grid.snapSpacingX, m_grid.snapSpacingY, m_grid.snapAngle * kDegreesPerRadian,
                              m_grid.snapBase.x, m_grid.snapBase.y};
    for (int i = 0; i < 5; ++i)
        m_snapEdits[i]->setText(Formatted(values[i]));
}

// Three states: grid off disables everything but its checkbox, a grid that follows the snap
// disables the spacing edits, and a free grid enables and fills them.
void CSnapGridDialog::ShowGrid()
{
    const bool on = m_grid.gridOn;
    m_gridOn->setChecked(on);
    if (!on) {
        for (QWidget* control : {static_cast<QWidget*>(m_free), static_cast<QWidget*>(m_bySnap)})
            control->setEnabled(false);
        for (int i = 0; i < 2; ++i) {
            m_gridLabels[i]->setEnabled(false);
            m_gridEdits[i]->setEnabled(false);
        }
        return;
    }
    m_free->setEnabled(true);
    // Without a snap there is nothing to follow, so that choice is closed and the free button is
    // checked below.
    m_bySnap->setEnabled(m_grid.snapOn);
    const bool bySnap = m_grid.snapOn && m_grid.IsGridBySnap();
    (bySnap ? m_bySnap : m_free)->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        m_gridLabels[i]->setEnabled(!bySnap);
        m_gridEdits[i]->setEnabled(!bySnap);
    }
    // A following grid has no spacing of its own to show; the text left in the edits is what
    // ReadGridEdits picks up later.
    if (!bySnap) {
        m_gridEdits[0]->setText(Formatted(m_grid.gridSpacingX));
        m_gridEdits[1]->setText(Formatted(m_grid.gridSpacingY));
    }
}

// One blank edit replaces both numbers: 5 and an empty field give 10 by 10, not 5 by 10. Blank
// edits occur when the grid has not been shown as free since the dialog opened.
void CSnapGridDialog::ReadGridEdits(double& x, double& y) const
{
    const QString tx = m_gridEdits[0]->text().left(31);
    const QString ty = m_gridEdits[1]->text().left(31);
    if (tx.isEmpty() || ty.isEmpty()) {
        x = y = 10.0;
        return;
    }
    x = krt::krt_atof(tx.toStdString());
    y = krt::krt_atof(ty.toStdString());
}

void CSnapGridDialog::OnSnapOn(bool on)
{
    // A grid that followed the snap turns free with what the grid edits hold once the snap goes.
    if (!on && m_grid.gridOn && m_grid.IsGridBySnap()) {
        double x = 0, y = 0;
        ReadGridEdits(x, y);
        m_grid.gridSpacingX = x;
        m_grid.gridSpacingY = y;
    }
    m_grid.SetSnap(on, m_grid.snapBase.x, m_grid.snapBase.y, m_grid.snapSpacingX, m_grid.snapSpacingY,
                   m_grid.snapAngle);
    // Applied after SetSnap, with the spacing that the step above may have just replaced, so the
    // grid is set against the new snap state.
    m_grid.SetGrid(m_grid.gridOn, m_grid.gridSpacingX, m_grid.gridSpacingY);
    ShowBoth();
}

void CSnapGridDialog::OnGridOn(bool on)
{
    m_grid.SetGrid(on, m_grid.gridSpacingX, m_grid.gridSpacingY);
    ShowBoth();
}

// Runs when an edit is finished, not at each keystroke. The edit's address tells which setting it
// belongs to, so a new edit needs its own branch before the final else, which takes whatever is
// left as the Y grid spacing.
void CSnapGridDialog::StoreEdit(QLineEdit& edit)
{
    const std::optional<double> value = EditNumber(edit);
    const bool spacing =
        &edit == m_snapEdits[0] || &edit == m_snapEdits[1] || &edit == m_gridEdits[0] || &edit == m_gridEdits[1];
    // Angle and base coordinates may be 0, spacings may not. The rejected text stays in the field
    // while the copy keeps its previous value.
    if (!value || (spacing && *value == 0.0))
        return; // kept silently; OK tells
    edit.setText(Formatted(*value));
    if (&edit == m_snapEdits[0])
        m_grid.snapSpacingX = *value;
    else if (&edit == m_snapEdits[1])
        m_grid.snapSpacingY = *value;
    else if (&edit == m_snapEdits[2])
        m_grid.snapAngle = *value * kRadiansPerDegree;
    else if (&edit == m_snapEdits[3])
        m_grid.snapBase.x = *value;
    else if (&edit == m_snapEdits[4])
        m_grid.snapBase.y = *value;
    else if (&edit == m_gridEdits[0])
        m_grid.gridSpacingX = *value;
    else
        m_grid.gridSpacingY = *value;
    // A grid that follows the snap keeps following it: the spacing rule applies to a free grid only.
    if (!m_grid.IsGridBySnap())
        m_grid.SetGrid(m_grid.gridOn, m_grid.gridSpacingX, m_grid.gridSpacingY);
}

// Only validates: the numbers themselves reached the copy through StoreEdit.
void CSnapGridDialog::OnOK()
{
    std::vector<std::pair<QLineEdit*, bool>> checks; // edit, must not be 0
    // ShowSnap enables the five snap edits together, so the angle edit answers for all. Disabled
    // fields are skipped, since blank or stale text there must not block OK.
    if (m_snapEdits[2]->isEnabled())
        checks.insert(checks.end(), {{m_snapEdits[2], false},
                                     {m_snapEdits[3], false},
                                     {m_snapEdits[4], false},
                                     {m_snapEdits[0], true},
                                     {m_snapEdits[1], true}});
    if (m_gridEdits[0]->isEnabled())
        checks.insert(checks.end(), {{m_gridEdits[0], true}, {m_gridEdits[1], true}});
    // The first bad field in list order is the one reported, so a wrong angle comes up before a
    // zero spacing.
    for (const auto& [edit, nonZero] : checks) {
        const std::optional<double> value = EditNumber(*edit);
        if (!value || (nonZero && *value == 0.0)) {
            RefuseField(*edit, qor::LoadStr(Str::SnapGridValueNotValid), qor::LoadStr(Str::Warning));
            return;
        }
    }
    CQUORDialog::OnOK();
}
