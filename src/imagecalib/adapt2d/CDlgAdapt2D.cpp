/*
 * Lists a solver's control-point pairs and lets the user switch them on or off, delete them and
 * choose the kind of transform. Such an edit goes to the solver first, then the residual columns
 * are rewritten, and last the owner is notified, so it reads a solver that is already up to date.
 * New pairs come the other way: the owner adds one to the solver and then calls AddLastPair. Rows
 * and pairs are matched by index alone, so both lists must grow and shrink in step. OK and Cancel
 * are passed to the owner, which destroys the dialog.
 */
#include "imagecalib/adapt2d/CDlgAdapt2D.h"

#include "imagecalib/ModelessDialog.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "imagecalib/fit/CAdapt2DSolver.h"
#include "platform/kit/Numbers.h"
#include "platform/window/MessageBox.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using qor::Str;

namespace {

constexpr int kActiveColumnWidth = 32;

struct ModeRow
{
    Str text;
    std::uint32_t mode;
};
// The order here is the order in the combo box. The mode travels as item data, so OnModeSelected
// does not depend on the position, but setupWindow preselects entry 3, the similarity, by index.
constexpr ModeRow kModes[] = {
    {Str::Adapt2DModeTranslation, qor::CAdapt2DSolver::kTranslation},
    {Str::Adapt2DModeTranslationScale, qor::CAdapt2DSolver::kTranslationScale},
    {Str::Adapt2DModeTranslationRotation, qor::CAdapt2DSolver::kTranslationRotation},
    {Str::Adapt2DModeSimilarity, qor::CAdapt2DSolver::kSimilarity},
};

// Indexed like the Column enum: a title moved here without its enumerator would head the wrong
// values.
constexpr Str kColumnTitles[] = {Str::Adapt2DColActive,  Str::Adapt2DColSourceX, Str::Adapt2DColSourceY,
                                 Str::Adapt2DColTargetX, Str::Adapt2DColTargetY, Str::Adapt2DColDeltaX,
                                 Str::Adapt2DColDeltaY};

// True for the two modes that fit a scale factor. Keeping the elevation matters where there is a
// scale, so this drives both the check box and the question in OnOK.
bool HasScale(std::uint32_t mode)
{
    return mode == qor::CAdapt2DSolver::kTranslationScale || mode == qor::CAdapt2DSolver::kSimilarity;
}

QString Fixed(double value, int decimals)
{
    return QStr(krt::StringDaDouble(value, 0, decimals));
}

} // namespace

// Builds and wires the controls; setupWindow fills the combo box and the column titles. The solver
// and the owner are held by reference, not owned.
CDlgAdapt2D::CDlgAdapt2D(QWidget* parent, qor::CAdapt2DSolver& solver, IDlgAdapt2DNotification& owner, bool allCoplanar)
    : CQUORDialog(parent, kTemplate), m_solver(solver), m_owner(owner), m_allCoplanar(allCoplanar)
{
    setWindowTitle(QStr(Str::Adapt2DTitle));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    m_mode = new QComboBox(this);
    SetControlId(m_mode, Mode);
    m_keepElevation = new QCheckBox(QStr(Str::Adapt2DKeepElevation), this);
    SetControlId(m_keepElevation, KeepElevation);
    top->addWidget(new QLabel(QStr(Str::Adapt2DTransformLabel), this), 0, 0);
    top->addWidget(m_mode, 0, 1);
    top->addWidget(m_keepElevation, 0, 2);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    m_pairs = new QTreeWidget(this);
    SetControlId(m_pairs, Pairs);
    // FitColumns has to run when the list itself changes size, which the dialog learns through
    // eventFilter.
    m_pairs->installEventFilter(this);
    m_pairs->setRootIsDecorated(false);
    m_pairs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pairs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pairs->setColumnCount(ColumnCount);
    m_pairs->setMinimumSize(560, 180);
    layout->addWidget(m_pairs, 1);

    auto* bottom = new QGridLayout;
    m_scale = new QLabel(this);
    SetControlId(m_scale, Scale);
    m_rotation = new QLabel(this);
    SetControlId(m_rotation, Rotation);
    for (QLabel* readOut : {m_scale, m_rotation}) {
        readOut->setFrameShape(QFrame::StyledPanel);
        readOut->setMinimumWidth(90);
        readOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_delete = new QPushButton(QStr(Str::CalibDeleteRow), this);
    SetControlId(m_delete, DeleteRow);
    bottom->addWidget(new QLabel(QStr(Str::Adapt2DScaleLabel), this), 0, 0);
    bottom->addWidget(m_scale, 0, 1);
    bottom->addWidget(new QLabel(QStr(Str::Adapt2DRotationLabel), this), 0, 2);
    bottom->addWidget(m_rotation, 0, 3);
    bottom->setColumnStretch(4, 1);
    bottom->addWidget(m_delete, 0, 5);
    layout->addLayout(bottom);
    layout->addWidget(CreateOkCancel());

    // activated and clicked are emitted for user actions, not when code sets the index or the
    // check mark, so setupWindow does not call back into the owner. itemChanged is emitted for
    // changes made by code too, which is why m_filling exists.
    connect(m_mode, &QComboBox::activated, this, [this](int index) { OnModeSelected(index); });
    connect(m_keepElevation, &QCheckBox::clicked, this, [this](bool on) { m_owner.OnKeepElevationChanged(on); });
    connect(m_pairs, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int c) { OnItemChanged(item, c); });
    connect(m_pairs, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
}

void CDlgAdapt2D::setupWindow()
{
    const QSignalBlocker quiet(m_mode);
    m_mode->clear();
    for (const ModeRow& row : kModes)
        m_mode->addItem(QStr(row.text), row.mode);
    m_mode->setCurrentIndex(3);
    m_keepElevation->setChecked(true);
    QStringList titles;
    for (Str title : kColumnTitles)
        titles << QStr(title);
    m_pairs->setHeaderLabels(titles);
    m_pairs->headerItem()->setTextAlignment(ColActive, Qt::AlignCenter);
    for (int c = ColSourceX; c < ColumnCount; ++c)
        m_pairs->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_pairs->header()->setStretchLastSection(false);
    // Nothing is selected yet; OnSelectionChanged enables the button.
    m_delete->setEnabled(false);
    FitColumns();
}

bool CDlgAdapt2D::eventFilter(QObject* watched, QEvent* event)
{
    // The list already has its new width when the resize event arrives, so it can be measured
    // here. The event then goes on to the list as usual.
    if (watched == m_pairs && event->type() == QEvent::Resize)
        FitColumns();
    return CQUORDialog::eventFilter(watched, event);
}

void CDlgAdapt2D::showEvent(QShowEvent* event)
{
    // Not the dialog base's: that one gives the keyboard to the first control.
    QDialog::showEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

void CDlgAdapt2D::FitColumns()
{
    // The six value columns share what the check column leaves: the list scrolls sideways when they do not fit.
    const int share = (m_pairs->width() - 2 * m_pairs->frameWidth() - kActiveColumnWidth) / 4;
    m_pairs->setColumnWidth(ColActive, kActiveColumnWidth);
    // A value column does not shrink below 40 pixels, however narrow the list gets.
    for (int c = ColSourceX; c < ColumnCount; ++c)
        m_pairs->setColumnWidth(c, std::max(share, 40));
}

// Call it after the pair was added to the solver, since it shows the last one; with no pairs it
// does nothing.
void CDlgAdapt2D::AddLastPair()
{
    const int index = m_solver.GetPairCount() - 1;
    if (index < 0)
        return;
    const qor::TAdapt2DPair& pair = m_solver.GetPair(index);
    m_filling = true;
    auto* item = new QTreeWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ColActive, Qt::Checked);
    // Laid out in column order: ColTargetX is 3 and reads values[3 - 1], the target x.
    const double values[] = {pair.source.x, pair.source.y, pair.target.x, pair.target.y};
    for (int c = ColSourceX; c <= ColTargetY; ++c) {
        item->setText(c, Fixed(values[c - ColSourceX], 4));
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = ColDeltaX; c <= ColDeltaY; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_pairs->addTopLevelItem(item);
    m_filling = false;
    // One more pair can change the fit, and with it the residuals of the older rows.
    RefreshResiduals();
}

void CDlgAdapt2D::RefreshResiduals()
{
    const int redundancy = m_solver.GetRedundancy();
    // setText emits itemChanged for rows already in the list; the flag makes OnItemChanged ignore
    // it.
    m_filling = true;
    for (int i = 0; i < m_pairs->topLevelItemCount() && i < m_solver.GetPairCount(); ++i) {
        QTreeWidgetItem* item = m_pairs->topLevelItem(i);
        krt::geom::VECTOR_2D residual;
        if (redundancy == 2 && m_solver.GetResidual(i, residual)) {
            item->setText(ColDeltaX, Fixed(residual.x, 3));
            item->setText(ColDeltaY, Fixed(residual.y, 3));
        } else {
            // Blanked rather than left alone: figures of an earlier fit would otherwise stay
            // beside a pair that has no residual now.
            item->setText(ColDeltaX, {});
            item->setText(ColDeltaY, {});
        }
    }
    m_filling = false;
}

void CDlgAdapt2D::ShowScaleRotation(const CQUOR& document, double rotation, double scale)
{
    // The undefined case is recognised by the rotation alone; the scale is not tested.
    if (rotation > qor::CAdapt2DSolver::kUndefinedLimit) {
        m_rotation->clear();
        m_scale->clear();
        return;
    }
    short format = 0;
    double start = 0.0;
    bool clockWise = false;
    GetAngleSystem(document, format, start, clockWise);
    const double units = GetAngleConverter(document).RotRadiansToUnits(rotation);
    m_rotation->setText(Fixed(units, 3) + (clockWise ? QStringLiteral("c") : QStringLiteral("°")));
    m_scale->setText(Fixed(scale, 3));
}

void CDlgAdapt2D::OnModeSelected(int index)
{
    const std::uint32_t mode = m_mode->itemData(index).toUInt();
    m_solver.SetMode(mode);
    RefreshResiduals();
    // The box keeps its check mark while disabled, so OnOK has to test the mode as well as the
    // mark.
    m_keepElevation->setEnabled(HasScale(m_solver.GetMode()));
    m_owner.OnModeChanged(static_cast<int>(mode));
}

void CDlgAdapt2D::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling || column != ColActive)
        return;
    const int row = m_pairs->indexOfTopLevelItem(item);
    if (row < 0 || row >= m_solver.GetPairCount())
        return;
    const bool active = item->checkState(ColActive) == Qt::Checked;
    // itemChanged does not say what changed in the cell. When the check mark agrees with the
    // solver there is nothing to refit, and the owner is not disturbed.
    if (m_solver.GetPair(row).active == active)
        return;
    m_solver.SetPairActive(row, active);
    RefreshResiduals();
    m_owner.OnPairsChanged();
}

void CDlgAdapt2D::OnSelectionChanged()
{
    m_delete->setEnabled(!m_pairs->selectedItems().isEmpty());
}

void CDlgAdapt2D::OnDeleteRow()
{
    const QList<QTreeWidgetItem*> selected = m_pairs->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_pairs->indexOfTopLevelItem(selected.front());
    if (row < 0 || row >= m_solver.GetPairCount())
        return;
    // Read before the pair is gone: it decides at the end whether the fit has changed.
    const bool wasActive = m_solver.GetPair(row).active;
    // Row and pair must both be gone before RefreshResiduals runs. With just one of them removed,
    // the rows below would show their neighbour's residuals.
    delete m_pairs->takeTopLevelItem(row);
    m_solver.RemovePointPair(row);
    RefreshResiduals();
    OnSelectionChanged();
    // A pair that was off took no part in the fit, so the owner has nothing to redo.
    if (wasActive)
        m_owner.OnPairsChanged();
}

void CDlgAdapt2D::OnOK()
{
    // Asked when an entity is off the user plane, the mode scales and the elevation is kept, all
    // three together. Any answer but Yes goes back to the dialog with nothing changed.
    if (!m_allCoplanar && HasScale(m_solver.GetMode()) && m_keepElevation->isChecked()) {
        const int answer = krt::MessageBox(this, qor::LoadStr(Str::Adapt2DNotCoplanar), qor::LoadStr(Str::Warning),
                                           krt::mb::YesNo | krt::mb::IconQuestion);
        if (answer != krt::id::Yes)
            return;
    }
    // The owner may close the dialog within this call. Its deletion is deferred, which lets this
    // handler return normally.
    m_owner.OnDialogOK();
}

void CDlgAdapt2D::OnCancel()
{
    m_owner.OnDialogCancel();
}

bool CreateDlgAdapt2D(QWidget* parent, qor::CAdapt2DSolver& solver, IDlgAdapt2DNotification& owner, bool allCoplanar,
                      CDlgAdapt2D*& dialog)
{
    dialog = new CDlgAdapt2D(parent, solver, owner, allCoplanar);
    // Set before the dialog is shown, because it acts at that moment: the active window stays
    // active.
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->doModeless();
    return true;
}

void DestroyDlgAdapt2D(CDlgAdapt2D* dialog)
{
    CloseModelessDialog(dialog);
}
