/*
 * Asks for the layout of a grid or of a frame's ticks and passes it to the command that opened the
 * dialog. The constructor lays out six edits, setupWindow fills them, and OnOK checks them before
 * calling the owner's OnGridData. Cancel goes through the same callback with a false flag, and the
 * owner then destroys the dialog. The notify interface's default body keeps the values, which
 * GridValueOf later gives out by id.
 */
#include "imagecalib/grid/CImageCalibraGrigliaDialog.h"

#include "imagecalib/ModelessDialog.h"

#include "dialogs/common/ColorControls.h"
#include "imagecalib/rectify/Rectification.h"
#include "platform/kit/Numbers.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>

using qor::Str;

void IImageCalibGridDataNotify::OnGridData(bool, double s1, double s2, double d1, double d2, std::uint32_t c1,
                                           std::uint32_t c2)
{
    // The flag is not looked at: values are stored after a cancel too, so overrides must test it
    // themselves.
    hasData = true;
    start1 = s1;
    start2 = s2;
    step1 = d1;
    step2 = d2;
    count1 = c1;
    count2 = c2;
}

std::optional<double> IImageCalibGridDataNotify::GridValueOf(int id) const
{
    switch (id) {
    case GridStart1:
        return start1;
    case GridStart2:
        return start2;
    case GridStep1:
        return step1;
    case GridStep2:
        return step2;
    default:
        // An empty result lets the caller pass the id on to its base class.
        return std::nullopt;
    }
}

CImageCalibraGrigliaDialog::CImageCalibraGrigliaDialog(QWidget* parent, CQUOR& document,
                                                       IImageCalibGridDataNotify& owner, bool frameMode)
    : CQUORDialog(parent, kTemplate), m_document(document), m_owner(owner), m_frameMode(frameMode)
{
    setWindowTitle(QStr(Str::CalibTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_countLabel = new QLabel(this);
    SetControlId(m_countLabel, CountLabel);
    auto* startLabel = new QLabel(QStr(Str::GridStart), this);
    SetControlId(startLabel, StartLabel);
    auto* stepLabel = new QLabel(QStr(Str::GridStep), this);
    SetControlId(stepLabel, StepLabel);
    m_coord1 = new QLabel(this);
    m_coord2 = new QLabel(this);
    SetControlId(m_coord1, Coord1Label);
    SetControlId(m_coord2, Coord2Label);
    grid->addWidget(m_coord1, 0, 1);
    grid->addWidget(m_coord2, 0, 2);
    QLabel* rowLabels[] = {m_countLabel, startLabel, stepLabel};
    const std::uint32_t ids[] = {Count1, Count2, Start1, Start2, Step1, Step2};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(rowLabels[row], row + 1, 0);
        for (int c = 0; c < 2; ++c) {
            // Edits are numbered by row, then coordinate: counts at 0 and 1, starts at 2 and 3,
            // steps at 4 and 5. Row 2, column 1 gives 5, the second step. OnOK relies on this
            // order.
            QLineEdit*& edit = m_edits[2 * row + c];
            edit = new QLineEdit(this);
            SetControlId(edit, ids[2 * row + c]);
            edit->setMinimumWidth(110);
            grid->addWidget(edit, row + 1, c + 1);
        }
    }
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancel());
}

void CImageCalibraGrigliaDialog::setupWindow()
{
    SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::CalibCoordLabel), m_coord1, m_coord2, nullptr);
    m_countLabel->setText(QStr(m_frameMode ? Str::GridTicks : Str::GridSquares));
    // Zero counts and steps are refused by OnOK, so the user has to replace them.
    for (QLineEdit* edit : m_edits)
        edit->setText(QStringLiteral("0"));
}

void CImageCalibraGrigliaDialog::OnOK()
{
    double values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = krt::krt_atof(m_edits[i]->text().trimmed().toStdString());
    const auto inRange = [](double v) { return v > -1e100 && v < 1e100; };
    // Fractions of a count are dropped: 3.7 becomes 3, and 0.5 becomes 0 and is refused.
    const double count1 = std::trunc(values[0]), count2 = std::trunc(values[1]);
    // The upper bounds also keep the later casts to integers within range. A NaN fails these
    // comparisons and is refused.
    bool ok = count1 > 0 && count2 > 0 && count1 < 1e9 && count2 < 1e9;
    for (int i = 2; i < 6; ++i)
        ok = ok && inRange(values[i]);
    // A step may be negative, for values that fall, but a zero step would put all nodes on one
    // value.
    ok = ok && values[4] != 0.0 && values[5] != 0.0;
    // The node arrays are sized by the product of the counts: it is worked out in 64 bits and bounded.
    if (ok) {
        // A grid of 1023 by 1023 squares has 1024 * 1024 = 1048576 nodes and just passes; 1024 by
        // 1023 does not. The same bound holds for frame ticks.
        const std::uint64_t nodes = (static_cast<std::uint64_t>(count1) + 1) * (static_cast<std::uint64_t>(count2) + 1);
        ok = nodes <= kMaxGridNodes;
    }
    // A refused entry leaves the dialog open with its text as typed.
    if (!ok) {
        QApplication::beep();
        return;
    }
    EndDialog(krt::id::Ok);
    // The owner destroys this dialog from within the call, so it comes last and no member is used
    // after it.
    m_owner.OnGridData(true, values[2], values[3], values[4], values[5], static_cast<std::uint32_t>(count1),
                       static_cast<std::uint32_t>(count2));
}

void CImageCalibraGrigliaDialog::OnCancel()
{
    if (!ConfirmCalibrationEnd(m_document, this))
        return;
    // The owner gets its own present values back, so a cancel does not change them. Closing the
    // dialog is left to the owner.
    m_owner.OnGridData(false, m_owner.start1, m_owner.start2, m_owner.step1, m_owner.step2, m_owner.count1,
                       m_owner.count2);
}

bool CreateGridDataDialog(QWidget* parent, CQUOR& document, IImageCalibGridDataNotify& owner, bool frameMode,
                          CImageCalibraGrigliaDialog*& dialog)
{
    dialog = new CImageCalibraGrigliaDialog(parent, document, owner, frameMode);
    return dialog->doModeless();
}

void DestroyGridDataDialog(CImageCalibraGrigliaDialog* dialog)
{
    CloseModelessDialog(dialog);
}
