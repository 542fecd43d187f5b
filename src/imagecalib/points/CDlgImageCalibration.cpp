/*
 * Keeps the control points of a calibration and refits the transform whenever a pixel, a deletion
 * or the chosen method changes it. A new row starts with a point request that hides the dialog;
 * the answer comes back through OnPointEntered with the world target, and a later click in the
 * image reaches SetImagePoint with the pixel. Compute fits the complete rows, fills the residuals
 * and decides whether the run button is enabled. A row's index is the same in m_rows, in the list
 * and in the owner's marks, so additions and deletions must keep the three in step.
 */
#include "imagecalib/points/CDlgImageCalibration.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "imagecalib/rectify/Rectification.h"
#include "imagecalib/transforms/FrameModel.h"
#include "platform/kit/Numbers.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>

#include <ctime>

using krt::geom::PNT_2D;
using qor::Str;

namespace {

// The order must match the titles in setupWindow. The number column stays first, because the loops
// over the value columns run from ColX to ColumnCount.
enum Column
{
    ColNumber,
    ColX,
    ColY,
    ColResidualX,
    ColResidualY,
    ColPixelX,
    ColPixelY,
    ColumnCount
};

struct MethodRow
{
    Str text;
    krt::enumMethodUsed method;
};
// The first entry is the method selected at the start; setupWindow takes both the combo index 0
// and m_requested from it.
constexpr MethodRow kMethods[] = {
    {Str::CalibMethodOmographic, krt::Omographic},
    {Str::CalibMethodAffine, krt::Affine},
    {Str::CalibMethodConformal, krt::Conformal},
};

// The return after the switch covers a value outside the three cases; having no default label lets
// a compiler point out an enumerator added later.
std::uint32_t KindOf(krt::enumMethodUsed used)
{
    switch (used) {
    case krt::Conformal:
        return CQUORImage::TCalibInfo::Conformal;
    case krt::Affine:
        return CQUORImage::TCalibInfo::Affine;
    case krt::Omographic:
        return CQUORImage::TCalibInfo::Omographic;
    }
    return CQUORImage::TCalibInfo::None;
}

QString Printf(const char* format, double value)
{
    return QStr(krt::krt_sprintf(format, value));
}

} // namespace

CDlgImageCalibration::CDlgImageCalibration(QWidget* parent, CQUOR& document, IImageCalibrationNotify& owner,
                                           CCalibPointRequest& request)
    : CQUORDialog(parent, kTemplate), m_owner(owner), m_request(request), m_document(document)
{
    setWindowTitle(QStr(Str::PointsTitle));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    SetControlId(m_list, List);
    m_list->installEventFilter(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setColumnCount(ColumnCount);
    m_list->setMinimumSize(620, 200);
    layout->addWidget(m_list, 1);
    auto* grid = new QGridLayout;
    m_method = new QComboBox(this);
    SetControlId(m_method, Method);
    m_residual = new QLineEdit(this);
    SetControlId(m_residual, Residual);
    m_residual->setReadOnly(true);
    grid->addWidget(new QLabel(QStr(Str::Adapt2DTransformLabel), this), 0, 0);
    grid->addWidget(m_method, 0, 1);
    grid->addWidget(new QLabel(QStr(Str::PointsResidualLabel), this), 0, 2);
    grid->addWidget(m_residual, 0, 3);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(QStr(Str::PointsAddRow), this);
    m_delete = new QPushButton(QStr(Str::CalibDeleteRow), this);
    m_run = new QPushButton(QStr(Str::CalibRun), this);
    auto* cancel = new QPushButton(QStr(Str::DlgCancelAmp), this);
    SetControlId(m_add, AddRow);
    SetControlId(m_delete, DeleteRow);
    SetControlId(m_run, Run);
    SetControlId(cancel, krt::id::Cancel);
    for (QPushButton* button : {m_add, m_delete, m_run, cancel}) {
        // Keeps Enter from pressing one of these buttons, which would otherwise be auto-default in
        // a dialog.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, which is
    // why setupWindow sets m_requested and calls Compute itself.
    connect(m_method, &QComboBox::activated, this, [this](int index) {
        m_requested = static_cast<krt::enumMethodUsed>(m_method->itemData(index).toInt());
        Compute();
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnRowSelected(); });
    connect(m_add, &QPushButton::clicked, this, [this] { RequestNewPoint(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
    // The time recorded is that of the run, not of the last fit. The owner closes this dialog
    // inside the call, so nothing that uses the members may follow it.
    connect(m_run, &QPushButton::clicked, this, [this] {
        m_calibInfo.time = static_cast<std::int64_t>(std::time(nullptr));
        m_owner.ExecuteCalibration(m_params, m_calibInfo);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { RunCancel(); });
}

void CDlgImageCalibration::setupWindow()
{
    krt::String x, y, z;
    GetAxisNames(m_document, x, y, z);
    const krt::String pos = qor::LoadStr(Str::CalibColPos), residual = qor::LoadStr(Str::CalibColResidual);
    const QStringList titles = {QStr(Str::CalibColNum),
                                QStr(krt::krt_sprintf(pos.str(), x)),
                                QStr(krt::krt_sprintf(pos.str(), y)),
                                QStr(krt::krt_sprintf(residual.str(), x)),
                                QStr(krt::krt_sprintf(residual.str(), y)),
                                QStr(Str::CalibColPixX),
                                QStr(Str::CalibColPixY)};
    m_list->setHeaderLabels(titles);
    for (int c = ColX; c < ColumnCount; ++c)
        m_list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_list->header()->setStretchLastSection(false);
    FitColumns();
    m_method->clear();
    for (const MethodRow& row : kMethods)
        m_method->addItem(QStr(row.text), static_cast<int>(row.method));
    m_method->setCurrentIndex(0);
    m_requested = kMethods[0].method;
    // There are no rows yet, so this makes no fit; it disables the run button and empties the
    // residual box.
    Compute();
}

// The resize is only observed: the event still goes on to the base class and the list.
bool CDlgImageCalibration::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::Resize)
        FitColumns();
    return CQUORDialog::eventFilter(watched, event);
}

void CDlgImageCalibration::FitColumns()
{
    // The number column fits its title; each value column gets a quarter of the rest beside the vertical scroll
    // bar, so the list scrolls sideways to its pixel columns.
    const int number = m_list->fontMetrics().horizontalAdvance(QStr(Str::CalibColNum).left(3)) + 4;
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a list 620 wide, a frame of 1, a number column of 40 and a scroll bar of 16, the share
    // is (620 - 2 - 40 - 16 - 4) / 4 = 139. The floor of 60 keeps the values readable in a narrow
    // list.
    const int share = std::max(60, (m_list->width() - 2 * m_list->frameWidth() - number - scroll - 4) / 4);
    m_list->setColumnWidth(ColNumber, std::max(number, 40));
    for (int c = ColX; c < ColumnCount; ++c)
        m_list->setColumnWidth(c, share);
}

void CDlgImageCalibration::RequestNewPoint()
{
    // Shown again, the dialog goes back where the user had moved it, not over the view's centre, where the next
    // point is brought.
    m_placedAt = pos();
    hide();
    // The notifier and the proposed values must be in place before RequestPoint, because the host
    // may answer during the call. They also stay stored in the request, since the command's
    // OnEnter sends the same request again from these fields.
    m_request.notifier = this;
    m_request.x = m_request.y = m_request.z = 1.7e200;
    m_request.text.clear();
    m_request.RequestPoint(m_request.x, m_request.y, m_request.z, m_request.text);
}

// The dialog comes back whether the point was given or refused; a refusal adds no row. The new row
// has a target but no pixel, so it cannot change the fit and Compute is not called.
void CDlgImageCalibration::OnPointEntered(bool ok, const double& x, const double& y)
{
    move(m_placedAt);
    show();
    if (!ok)
        return;
    TCalibPointPair row;
    row.target = PNT_2D(x, y);
    // The pair goes in before the list item is selected: the selection signal runs OnRowSelected,
    // which looks the row up in m_rows.
    m_rows.push_back(row);
    auto* item = new QTreeWidgetItem;
    for (int c = ColX; c < ColumnCount; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_list->addTopLevelItem(item);
    FillRow(static_cast<int>(m_rows.size()) - 1);
    // Selecting the new row makes it the receiver of the next image click and, once a fit exists,
    // brings the view to where the point is expected.
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
}

// Writes the number, target and pixel only; the residual columns belong to Compute. The pixel is
// rounded for display alone: 812.6 shows as 813 while the pair keeps the fraction.
void CDlgImageCalibration::FillRow(int row)
{
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    const TCalibPointPair& pair = m_rows[static_cast<std::size_t>(row)];
    item->setText(ColNumber, QString::number(row + 1));
    item->setText(ColX, pair.HasTarget() ? Printf("%.3f", pair.target.x) : QString());
    item->setText(ColY, pair.HasTarget() ? Printf("%.3f", pair.target.y) : QString());
    item->setText(ColPixelX, pair.HasPixel() ? Printf("%.0f", pair.pixel.x) : QString());
    item->setText(ColPixelY, pair.HasPixel() ? Printf("%.0f", pair.pixel.y) : QString());
}

// Centres the view on the row's own pixel if it has one, otherwise on the pixel predicted from its
// target by the current fit. With neither, the view stays where it is.
void CDlgImageCalibration::OnRowSelected()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    m_selectedRow = selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.front());
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size()))
        return;
    const TCalibPointPair& pair = m_rows[static_cast<std::size_t>(m_selectedRow)];
    if (pair.HasPixel()) {
        m_owner.CenterOnImagePoint(pair.pixel);
    } else if (m_valid && pair.HasTarget()) {
        PNT_2D predicted;
        krt::OmographicToPixel(m_params, pair.target.x, pair.target.y, predicted.x, predicted.y);
        m_owner.CenterOnImagePoint(predicted);
    }
}

// Without a selected row the click is ignored. A row that already has a pixel gets the new one,
// which is how a misplaced point is corrected.
void CDlgImageCalibration::SetImagePoint(const PNT_2D& pixel)
{
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size()))
        return;
    TCalibPointPair& pair = m_rows[static_cast<std::size_t>(m_selectedRow)];
    // Compared before the new pixel is stored, so the mark is redrawn only when the point really
    // moves.
    if (!pair.HasPixel() || pair.pixel.x != pixel.x || pair.pixel.y != pixel.y)
        m_owner.ShowPointMark(m_selectedRow, pixel);
    pair.pixel = pixel;
    FillRow(m_selectedRow);
    if (pair.HasTarget() && pair.HasPixel())
        Compute();
}

void CDlgImageCalibration::OnDeleteRow()
{
    const int row = m_selectedRow;
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // The owner erases its mark at the same index, which keeps the later marks aligned with the
    // rows that move up.
    m_owner.RemovePointMark(row);
    m_rows.erase(m_rows.begin() + row);
    m_selectedRow = -1;
    {
        // The list moves its selection while the item goes, by the indexes from before: the row it selects is
        // read once the item is gone, so that the next click in the image goes to the row shown selected.
        const QSignalBlocker quiet(m_list);
        delete m_list->takeTopLevelItem(row);
    }
    // The rows after the deleted one move up and need new numbers: with the second of four
    // removed, those shown as 3 and 4 become 2 and 3.
    for (int i = row; i < static_cast<int>(m_rows.size()); ++i)
        FillRow(i);
    OnRowSelected();
    Compute();
}

// Rows lacking a target or a pixel are left out of the fit, and complete records which row each
// fitted point came from. Fewer than two complete rows give no fit: m_valid stays false, the run
// button is disabled and the residuals are blanked.
void CDlgImageCalibration::Compute()
{
    m_valid = false;
    std::vector<double> x, y, px, py;
    std::vector<int> complete;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].HasTarget() && m_rows[i].HasPixel()) {
            x.push_back(m_rows[i].target.x);
            y.push_back(m_rows[i].target.y);
            px.push_back(m_rows[i].pixel.x);
            py.push_back(m_rows[i].pixel.y);
            complete.push_back(static_cast<int>(i));
        }
    const int m = static_cast<int>(x.size());
    // CalcCoefs may use another method than the one requested and reports it in used, which is
    // compared with m_requested below.
    krt::enumMethodUsed used = m_requested;
    if (m > 1) {
        m_valid = krt::CalcCoefs(m, x.data(), y.data(), px.data(), py.data(), false, m_requested, used, m_params);
        m_calibInfo.kind = m_valid ? KindOf(used) : CQUORImage::TCalibInfo::None;
    }
    // A fit that fell back to a simpler method than the one asked for is not the calibration the user chose.
    const bool ready = m_valid && used == m_requested;
    m_run->setEnabled(ready);
    m_calibInfo.points.clear();
    m_calibInfo.meanResidual = 0.0;
    if (ready)
        qor::FillCalibResiduals(m_calibInfo, m_params, m, x.data(), y.data(), px.data(), py.data());
    // Residuals are indexed by fitted point, not by row. With rows 0 and 2 complete, complete is
    // {0, 2}: row 0 takes points[0], row 1 does not match 2 and is blanked, row 2 takes points[1].
    std::size_t next = 0;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (ready && next < complete.size() && complete[next] == row) {
            const PNT_2D& residual = m_calibInfo.points[next].residual;
            item->setText(ColResidualX, Printf("%g", residual.x));
            item->setText(ColResidualY, Printf("%g", residual.y));
            ++next;
        } else {
            item->setText(ColResidualX, {});
            item->setText(ColResidualY, {});
        }
    }
    m_residual->setText(ready ? Printf("%g", m_calibInfo.meanResidual) : QString());
}

// If the user declines, the dialog stays open with its points; otherwise the owner closes it along
// with the marks.
void CDlgImageCalibration::OnCancel()
{
    if (ConfirmCalibrationEnd(m_document, this))
        m_owner.EndCalibration();
}

// The pointer is handed out before doModeless and stays set when that returns false, so the caller
// can still close the dialog.
bool CreateDlgImageCalibration(QWidget* parent, CQUOR& document, IImageCalibrationNotify& owner,
                               CCalibPointRequest& request, CDlgImageCalibration*& dialog)
{
    dialog = new CDlgImageCalibration(parent, document, owner, request);
    return dialog->doModeless();
}
