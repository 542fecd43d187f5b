/*
 * Asks for a point as three typed coordinates and the system they are meant in, and hands it back
 * in world coordinates. OnOK has ReadEnteredPoint check the three texts, then keeps the point and
 * the chosen system in members, which RunSnapSelectPntDialog reads after the dialog has closed.
 * setupWindow must run before OnInitDialog, which fills the labels and the list created there.
 */
#include "dialogs/entry/CSnapSelectPntDialog.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ColorControls.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Numbers.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

constexpr double kNotGiven = 1e100;
constexpr int kMaxText = 511;

double ReadCoordinate(std::string_view text)
{
    text = text.substr(0, kMaxText);
    // An empty text becomes the limit value itself, which the strict bounds in ReadEnteredPoint
    // refuse, so an empty field is not taken as 0.
    return text.empty() ? kNotGiven : krt::krt_atof(text);
}

} // namespace

std::optional<krt::geom::PNT_3D> ReadEnteredPoint(std::string_view x, std::string_view y, std::string_view z)
{
    const krt::geom::PNT_3D point{ReadCoordinate(x), ReadCoordinate(y), ReadCoordinate(z)};
    // Bounded on both sides: a large negative exponent would otherwise hand the command an infinite point.
    const auto given = [](double v) { return v > -kNotGiven && v < kNotGiven; };
    // All three coordinates are required: 1 and 2 with an empty z give no point. A typed 1e100 is
    // refused as well, while 9e99 passes.
    if (!(given(point.x) && given(point.y) && given(point.z)))
        return std::nullopt;
    return point;
}

CSnapSelectPntDialog::CSnapSelectPntDialog(QWidget* parent, const CQUOR& document)
    : CQUORDialog(parent, kTemplate), m_document(document)
{
    setWindowTitle(QStr(Str::EnterCoordinatesCaption));
}

void CSnapSelectPntDialog::setupWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Digits, signs, a point and an exponent: what a coordinate is typed with.
    const auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\-.eE ]*")), this);
    const std::uint32_t editIds[3] = {kX, kY, kZ};
    const std::uint32_t labelIds[3] = {kLabelX, kLabelY, kLabelZ};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(this);
        SetControlId(m_labels[i], labelIds[i]);
        m_edits[i] = new QLineEdit(this);
        SetControlId(m_edits[i], editIds[i]);
        // One validator, owned by the dialog, serves all three edits. It limits the characters and
        // not their order, so making a number of the text is left to krt_atof at OK.
        m_edits[i]->setValidator(numbers);
        m_edits[i]->setMaxLength(kMaxText);
        m_edits[i]->setMinimumWidth(160);
        m_labels[i]->setBuddy(m_edits[i]);
        grid->addWidget(m_labels[i], i, 0);
        grid->addWidget(m_edits[i], i, 1);
    }
    auto* relative = new QLabel(QStr(Str::EnterCoordinatesRelative), this);
    m_system = new QComboBox(this);
    SetControlId(m_system, kSystem);
    relative->setBuddy(m_system);
    grid->addWidget(relative, 3, 0);
    grid->addWidget(m_system, 3, 1);
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancel());
}

bool CSnapSelectPntDialog::OnInitDialog()
{
    SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::AxisLabelFormat), m_labels[0], m_labels[1], m_labels[2]);
    for (QLineEdit* edit : m_edits)
        edit->clear();
    // Emptying the list first keeps a repeated call from doubling the entries. OnOK tests the
    // data, 1 for the current UCS and 0 for world, so the meaning does not depend on the order of
    // the entries.
    m_system->clear();
    m_system->addItem(QStr(Str::CurrentUcs), 1);
    m_system->addItem(QStr(Str::WorldSystem), 0);
    const int ucs = m_system->findText(QStr(Str::CurrentUcs));
    m_system->setCurrentIndex(ucs >= 0 ? ucs : 0);
    m_edits[0]->setFocus();
    return false;
}

void CSnapSelectPntDialog::OnOK()
{
    const std::optional<krt::geom::PNT_3D> point = ReadEnteredPoint(
        m_edits[0]->text().toStdString(), m_edits[1]->text().toStdString(), m_edits[2]->text().toStdString());
    // The refusal is only a beep: the dialog stays open, the typed texts stand, and the members
    // keep their former values.
    if (!point || m_system->currentIndex() < 0) {
        QApplication::beep();
        return;
    }
    m_point = *point;
    m_inUcs = m_system->currentData().toInt() == 1;
    CQUORDialog::OnOK();
}

int RunSnapSelectPntDialog(QWidget* parent, const CQUOR& document, krt::geom::PNT_3D& world)
{
    CSnapSelectPntDialog dialog(parent, document);
    const int result = dialog.doModal();
    // The caller's point changes only after OK. A UCS entry is converted with the UCS current at
    // this moment; a world entry is passed on as typed.
    if (result == krt::id::Ok)
        world = dialog.IsInUcs() ? GetCurUcsRefSys(document).ToWorld(dialog.GetPoint()) : dialog.GetPoint();
    return result;
}
