/*
 * Shows a projection system as numbers and writes it back once all the input holds. setupWindow
 * creates the edits, which OnInitDialog then fills, keeping both the exact values and the texts
 * shown. OnOK reads the fields through Read, tries them on a copy and replaces the caller's system
 * only at the end, so a refusal or a cancel leaves it untouched. Edits, texts and values share one
 * index, the control id minus kOriginX.
 */
#include "dialogs/space/CQUOR3DViewDialog.h"

#include "dialogs/common/EntryDialogs.h"
#include "platform/geometry/ProjSys.h"
#include "platform/kit/Numbers.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

constexpr int kMaxText = 511;
constexpr int kDecimals = 6;

// A shownOnly row gets a disabled edit, and OnOK does not read it.
struct TFieldRow
{
    std::uint32_t id;
    Str label;
    bool shownOnly;
};

// In the template's order: the rows of three, then the distance and the angle.
constexpr TFieldRow kRows[] = {
    {3720, Str::ViewParamsOriginX, false},  {3721, Str::ViewParamsOriginY, false},
    {3722, Str::ViewParamsOriginZ, false},  {3723, Str::ViewParamsXAxisX, false},
    {3724, Str::ViewParamsXAxisY, false},   {3725, Str::ViewParamsXAxisZ, false},
    {3726, Str::ViewParamsYAxisX, false},   {3727, Str::ViewParamsYAxisY, false},
    {3728, Str::ViewParamsYAxisZ, false},   {3730, Str::ViewParamsZAxisX, true},
    {3731, Str::ViewParamsZAxisY, true},    {3732, Str::ViewParamsZAxisZ, true},
    {3729, Str::ViewParamsDistance, false}, {3733, Str::ViewParamsAngle, true},
};

} // namespace

// Both pointers are kept and written on OK, so their targets must outlive the dialog. The angle
// may be null, the projection system may not.
CQUOR3DViewDialog::CQUOR3DViewDialog(QWidget* parent, krt::geom::CProjSys* proj, double* angle)
    : CQUORDialog(parent, kTemplate), m_proj(proj), m_angle(angle)
{
    setWindowTitle(QStr(Str::ViewParamsTitle));
}

void CQUOR3DViewDialog::setupWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        const TFieldRow& row = kRows[i];
        auto* label = new QLabel(QStr(row.label), this);
        auto* edit = new QLineEdit(this);
        SetControlId(edit, row.id);
        edit->setMaxLength(kMaxText);
        edit->setMinimumWidth(130);
        edit->setEnabled(!row.shownOnly);
        label->setBuddy(edit);
        // Stored by id, not by row: the distance is row 12 here but has id 3729, so it goes to
        // slot 9.
        m_edits[row.id - kOriginX] = edit;
        // Three fields to a row: origin, X axis, Y axis, Z axis; then distance and angle side by side.
        const int line = i < 12 ? i / 3 : 4;
        const int column = i < 12 ? i % 3 : i - 12;
        grid->addWidget(label, line, 2 * column);
        grid->addWidget(edit, line, 2 * column + 1);
    }
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancel());
}

bool CQUOR3DViewDialog::OnInitDialog()
{
    const krt::geom::PNT_3D& o = m_proj->GetOrigin();
    const krt::geom::VECTOR_3D& x = m_proj->GetXAxis();
    const krt::geom::VECTOR_3D& y = m_proj->GetYAxis();
    const krt::geom::VECTOR_3D& z = m_proj->GetZAxis();
    // Must follow the ids rather than the layout, which puts the distance in slot 9, between the Y
    // and Z axes.
    const double values[kFields] = {o.x, o.y,
                                    o.z, x.x,
                                    x.y, x.z,
                                    y.x, y.y,
                                    y.z, m_proj->GetTargetDistance(),
                                    z.x, z.y,
                                    z.z, m_angle ? *m_angle : 0.0};
    for (int i = 0; i < kFields; ++i) {
        m_values[i] = values[i];
        m_shown[i] = QString::fromStdString(krt::StringDaDouble(values[i], 0, kDecimals).str());
        m_edits[i]->setText(m_shown[i]);
    }
    return true;
}

// The text has only six decimals, so parsing an untouched field would round it: 0.12345678 must
// come back whole, not as 0.123457.
bool CQUOR3DViewDialog::Read(std::uint32_t id, double shownValue, double& value) const
{
    QLineEdit& edit = *Field(id);
    if (edit.text() == m_shown[id - kOriginX]) {
        value = shownValue;
        return true;
    }
    return CheckEditDouble(edit, id == kDistance, &value);
}

void CQUOR3DViewDialog::OnOK()
{
    double read[kFields] = {};
    // The editable fields have consecutive ids, 3720 to 3729. The first one refused ends OnOK with
    // the dialog still open.
    for (std::uint32_t id = kOriginX; id <= kDistance; ++id)
        if (!Read(id, m_values[id - kOriginX], read[id - kOriginX]))
            return;
    // Needed here too because Read accepts an untouched field without checking it. Written as a
    // negated comparison, it also refuses a NaN.
    if (!(read[kDistance - kOriginX] > 0.0)) {
        RefuseField(*Field(kDistance), qor::LoadStr(Str::ValueNotPositive), qor::LoadStr(Str::Warning));
        return;
    }
    // SetRefSys can fail, so it works on a copy and the caller's system stays as it was.
    krt::geom::CProjSys edited = *m_proj;
    const krt::geom::PNT_3D origin{read[0], read[1], read[2]};
    const krt::geom::VECTOR_3D xAxis{read[3], read[4], read[5]};
    const krt::geom::VECTOR_3D yAxis{read[6], read[7], read[8]};
    // Zero or parallel axes would give the view no plane to project on.
    if (!edited.SetRefSys(origin, xAxis, yAxis)) {
        RefuseField(*Field(kXAxisX), qor::LoadStr(Str::ViewParamsBadAxes), qor::LoadStr(Str::Warning));
        return;
    }
    edited.SetTargetDistance(read[kDistance - kOriginX]);
    *m_proj = edited;
    // The angle cannot be edited, so the value read at opening goes back unchanged.
    if (m_angle)
        *m_angle = m_values[kAngle - kOriginX];
    CQUORDialog::OnOK();
}

bool Run3DViewDialog(QWidget* parent, krt::geom::CProjSys* proj, double* angle)
{
    if (!proj)
        return false;
    CQUOR3DViewDialog dialog(parent, proj, angle);
    return dialog.doModal() == krt::id::Ok;
}
