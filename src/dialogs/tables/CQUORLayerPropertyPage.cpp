/*
 * Builds the layer page and turns what the user does in its list and detail controls into calls on
 * the shared run. The list selection is mirrored in the run by SelectionChanged, and the edits
 * from the combos, check boxes and cells go to the run's whole selection, while a rename needs
 * exactly one selected layer. After a change the list is redrawn, and the detail controls are
 * refilled from the run where their contents may no longer fit. While m_filling is set, selection
 * signals from the list are ignored, so code that rebuilds the rows has to keep the run's
 * selection right by itself.
 */
#include "dialogs/tables/CQUORLayerPropertyPage.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/CTableItemList.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/LineWidthControls.h"
#include "dialogs/common/LtypeControls.h"
#include "dialogs/tables/CSelectLtypeDialog.h"
#include "dialogs/tables/LineWidthDialogs.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CColors.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/window/GFileDialog.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <set>

using qor::CLayer;
using qor::Str;

namespace {

constexpr std::uint32_t kExclamation = 0x30;
constexpr std::uint32_t kMaxName = 99;

// The list's starting column widths in pixels.
constexpr std::pair<LayerColumn, int> kColumnWidths[] = {
    {LayerColumn::Name, 180},  {LayerColumn::On, 40},     {LayerColumn::Frozen, 56},     {LayerColumn::Locked, 48},
    {LayerColumn::Color, 110}, {LayerColumn::Ltype, 110}, {LayerColumn::LineWidth, 110},
};

// The cast is unchecked: it relies on this page putting nothing but layers into its list.
CLayer* AsLayer(qor::ITableItem* item)
{
    return static_cast<CLayer*>(item);
}

// The pictures of a layer's three states, 14 by 14, drawn centred in the cell: a lamp lit or dark, a sun or
// a snowflake, a padlock open or closed.
void DrawStateIcon(QPainter& painter, const QRect& cell, LayerColumn column, bool state)
{
    const QRect box(cell.center().x() - 7, cell.center().y() - 7, 14, 14);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (column) {
    case LayerColumn::On: // state: off
        painter.setPen(QColor(90, 90, 90));
        painter.setBrush(state ? QColor(70, 70, 110) : QColor(255, 220, 40));
        painter.drawEllipse(box.adjusted(2, 1, -2, -4));
        painter.fillRect(QRect(box.left() + 5, box.bottom() - 3, 4, 3), QColor(120, 120, 120));
        break;
    case LayerColumn::Frozen: // state: frozen
        if (state) {
            painter.setPen(QPen(QColor(40, 110, 220), 1.5));
            const QPointF c = QRectF(box).center();
            // Three strokes through the centre at 0, 60 and 120 degrees, each 12 pixels long, make
            // the six arms of the flake.
            for (int i = 0; i < 3; ++i) {
                const double a = i * 3.14159265358979 / 3;
                const QPointF d(6 * std::cos(a), 6 * std::sin(a));
                painter.drawLine(c - d, c + d);
            }
        } else {
            painter.setPen(QColor(200, 120, 0));
            painter.setBrush(QColor(255, 180, 0));
            painter.drawEllipse(box.adjusted(3, 3, -3, -3));
        }
        break;
    default: // locked
        painter.setPen(QPen(QColor(110, 90, 40), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle.
        // For an open lock the shackle sits 2 pixels higher than for a closed one.
        painter.drawArc(QRect(box.left() + 3, box.top() + (state ? 1 : -1), 8, 9), 0, 180 * 16);
        painter.setBrush(QColor(220, 180, 60));
        painter.drawRect(QRect(box.left() + 2, box.top() + 6, 10, 7));
    }
    painter.restore();
}

// The highlight covers just the name, not the whole cell. A name 50 pixels wide in a 180 pixel
// column gets a bar of 54 pixels, and a longer name is cut with an ellipsis and its bar is limited
// to the cell width.
void DrawName(const CTableItemList::Cell& cell, const QString& name)
{
    const QRect text = cell.rect.adjusted(2, 0, 0, 0);
    const int width = std::min(cell.painter.fontMetrics().horizontalAdvance(name) + 4, cell.rect.width());
    if (cell.selected) {
        cell.painter.fillRect(QRect(text.left(), text.top(), width, text.height()),
                              cell.palette.color(QPalette::Highlight));
        cell.painter.setPen(cell.palette.color(QPalette::HighlightedText));
    } else {
        cell.painter.setPen(cell.palette.color(QPalette::Text));
    }
    cell.painter.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          cell.painter.fontMetrics().elidedText(name, Qt::ElideRight, text.width() - 2));
}

// Folds one flag of several layers into a box state. `all` holds the bits set in every selected
// layer and `any` those set in at least one. With two layers of which one is frozen, the bit is
// missing from `all` but present in `any`, which gives PartiallyChecked. Passing `checkedWhenSet`
// as false inverts the two definite results, for a box that shows the opposite of its flag.
Qt::CheckState TriState(std::uint32_t all, std::uint32_t any, std::uint32_t bit, bool checkedWhenSet)
{
    if ((all & bit) != 0)
        return checkedWhenSet ? Qt::Checked : Qt::Unchecked;
    if ((any & bit) != 0)
        return Qt::PartiallyChecked;
    return checkedWhenSet ? Qt::Unchecked : Qt::Checked;
}

// One cell of the layer list: the name, the three state pictures, a colour swatch with its name, the linetype
// and the line width.
void PaintLayerCell(const CTableItemList::Cell& cell, CQUOR& document)
{
    const CLayer& layer = static_cast<const CLayer&>(cell.item);
    // The background is the plain base colour for selected rows too; the selection shows only in
    // the name column, through DrawName.
    cell.painter.fillRect(cell.rect, cell.palette.color(QPalette::Base));
    switch (static_cast<LayerColumn>(cell.column)) {
    case LayerColumn::Name:
        DrawName(cell, QStr(layer.GetFullName()));
        break;
    case LayerColumn::On:
        DrawStateIcon(cell.painter, cell.rect, LayerColumn::On, layer.IsOff());
        break;
    case LayerColumn::Frozen:
        DrawStateIcon(cell.painter, cell.rect, LayerColumn::Frozen, layer.IsFrozen());
        break;
    case LayerColumn::Locked:
        DrawStateIcon(cell.painter, cell.rect, LayerColumn::Locked, layer.IsLocked());
        break;
    case LayerColumn::Color: {
        const QRect swatch(cell.rect.left() + 2, cell.rect.center().y() - 6, 12, 12);
        cell.painter.setPen(cell.palette.color(QPalette::Text));
        cell.painter.setBrush(PaletteColor(&document, layer.GetColor()).ToQColor());
        cell.painter.drawRect(swatch);
        cell.painter.drawText(cell.rect.adjusted(18, 0, -4, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                              QStr(qor::CColors::GetInstance()[layer.GetColor()]));
        break;
    }
    case LayerColumn::Ltype:
        cell.painter.setPen(cell.palette.color(QPalette::Text));
        cell.painter.drawText(cell.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                              layer.GetLtype() ? QStr(layer.GetLtype()->GetFullName()) : QString());
        break;
    case LayerColumn::LineWidth: {
        TDrawItem item(cell.painter, cell.rect, layer.GetLineWidth());
        item.palette = cell.palette;
        DrawItemLineWidth(item, &document, &layer, 0);
        break;
    }
    }
}

} // namespace

CQUORLayerPropertyPage::CQUORLayerPropertyPage(CLayerLtypeCtrlDlg& run, CQUOR& document)
    : CQUORLayerLtypePropertyPage(run, document, kTemplate, qor::LoadStr(Str::DlgPageLayer))
{
    // Gives a widget its control id and returns it with its own type, so that creating, numbering
    // and storing it fit in one statement.
    const auto control = [](auto* widget, std::uint32_t id) {
        krt::GDlg::SetControlId(widget, id);
        return widget;
    };
    // The headers must stay in the order of LayerColumn, because column and section numbers are
    // cast straight to that enum for painting, sorting and clicks.
    const QStringList headers{QStr(Str::ColLayerName),     QStr(Str::ColLayerOn),    QStr(Str::ColLayerFrozen),
                              QStr(Str::ColLayerLocked),   QStr(Str::ColLayerColor), QStr(Str::ColLayerLtype),
                              QStr(Str::ColLayerLineWidth)};
    m_list = control(
        new CTableItemList(
            this, headers, [this](const CTableItemList::Cell& cell) { PaintLayerCell(cell, m_document); }, true),
        kList);
    m_list->setMinimumHeight(180);
    QHeaderView* header = m_list->horizontalHeader();
    header->setMinimumSectionSize(28);
    header->setStretchLastSection(true);
    for (const auto& [column, width] : kColumnWidths)
        m_list->setColumnWidth(static_cast<int>(column), width);
    // The guard needs only a verdict on the name being typed, so it asks without a message box or
    // a focus change.
    m_list->SetSelectionGuard([this] { return ValidateName(false); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                SelectionChanged(selected, deselected);
            });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { SortByColumn(static_cast<LayerColumn>(section)); });
    connect(m_list, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { ClickCell(index.row(), static_cast<LayerColumn>(index.column())); });

    m_filter = control(new QComboBox(this), kFilter);
    FillFilter();
    auto* show = new QLabel(QStr(Str::DlgShow), this);
    show->setBuddy(m_filter);
    auto* makeCurrent = control(new QPushButton(QStr(Str::DlgLayerCurrent), this), kMakeCurrent);
    m_current = control(new QLabel(this), kCurrent);
    m_current->setMinimumWidth(120);
    auto* newLayer = control(new QPushButton(QStr(Str::DlgNew), this), kNew);
    m_delete = control(new QPushButton(QStr(Str::DlgDelete), this), kDelete);
    auto* import = control(new QPushButton(QStr(Str::DlgImport), this), kImport);
    auto* exportButton = control(new QPushButton(QStr(Str::DlgExport), this), kExport);

    m_nameLabel = control(new QLabel(QStr(Str::DlgName), this), kNameLabel);
    m_name = control(new CEditLLDlg(*this, this), kName);
    m_nameLabel->setBuddy(m_name);
    m_colorLabel = control(new QLabel(QStr(Str::DlgColor), this), kColorLabel);
    m_color = control(new CQUORColorCombo(&m_document, this), kColor);
    m_colorLabel->setBuddy(m_color);
    m_ltypeLabel = control(new QLabel(QStr(Str::DlgLtype), this), kLtypeLabel);
    m_ltype = control(new CQUORLtypeCombo(this), kLtype);
    m_ltypeLabel->setBuddy(m_ltype);
    m_lineWidthLabel = control(new QLabel(QStr(Str::DlgLineWidth), this), kLineWidthLabel);
    m_lineWidth = control(new CLineWidthCombo(&m_document, nullptr, this), kLineWidth);
    m_lineWidthLabel->setBuddy(m_lineWidth);
    m_on = control(new CTriStateCheck(QStr(Str::DlgLayerOn), this), kOn);
    m_freeze = control(new CTriStateCheck(QStr(Str::DlgLayerFreeze), this), kFreeze);
    m_lock = control(new CTriStateCheck(QStr(Str::DlgLayerLock), this), kLock);

    auto* top = new QHBoxLayout;
    top->addWidget(show);
    top->addWidget(m_filter);
    top->addStretch(1);
    top->addWidget(makeCurrent);
    top->addWidget(m_current, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {newLayer, m_delete, import, exportButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(buttons);
    auto* details = new QGroupBox(this);
    auto* grid = new QGridLayout(details);
    grid->addWidget(m_nameLabel, 0, 0);
    // The name spans columns 1 to 3. Below it the combos use column 1 and the check boxes column
    // 3, with column 2 as a gap at least 16 pixels wide.
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(m_colorLabel, 1, 0);
    grid->addWidget(m_color, 1, 1);
    grid->addWidget(m_ltypeLabel, 2, 0);
    grid->addWidget(m_ltype, 2, 1);
    grid->addWidget(m_lineWidthLabel, 3, 0);
    grid->addWidget(m_lineWidth, 3, 1);
    grid->addWidget(m_on, 1, 3);
    grid->addWidget(m_freeze, 2, 3);
    grid->addWidget(m_lock, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 16);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(details);

    // The tab order follows the page: filter, current, list, buttons, then the details top to bottom.
    QWidget* previous = m_filter;
    for (QWidget* w : std::initializer_list<QWidget*>{makeCurrent, m_list, newLayer, m_delete, import, exportButton,
                                                      m_name, m_color, m_ltype, m_lineWidth, m_on, m_freeze, m_lock}) {
        setTabOrder(previous, w);
        previous = w;
    }

    // The handlers hang on activated, textEdited and clicked, which Qt emits for user actions
    // only. UpdateDetails can therefore set texts, indexes and check states without the page
    // taking them for edits; currentIndexChanged or textChanged would feed those values back into
    // the layers.
    connect(m_filter, qOverload<int>(&QComboBox::activated), this, [this] { FillList(); });
    connect(makeCurrent, &QPushButton::clicked, this, [this] {
        if (Run().MakeSelectedLayerCurrent())
            m_current->setText(QStr(Run().GetCurrentLayer()->GetFullName()));
    });
    connect(newLayer, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { Rename(text); });
    connect(m_color, qOverload<int>(&QComboBox::activated), this, [this] { OnColorChosen(); });
    connect(m_ltype, qOverload<int>(&QComboBox::activated), this, [this] { OnLtypeChosen(); });
    connect(m_lineWidth, qOverload<int>(&QComboBox::activated), this, [this] { OnLineWidthChosen(); });
    // clicked arrives after nextCheckState has run, so checkState() here is already the new state.
    connect(m_on, &QCheckBox::clicked, this, [this] { OnCheck(LayerColumn::On, m_on->checkState() == Qt::Checked); });
    connect(m_freeze, &QCheckBox::clicked, this,
            [this] { OnCheck(LayerColumn::Frozen, m_freeze->checkState() == Qt::Checked); });
    connect(m_lock, &QCheckBox::clicked, this,
            [this] { OnCheck(LayerColumn::Locked, m_lock->checkState() == Qt::Checked); });

    if (const CLayer* current = Run().GetCurrentLayer())
        m_current->setText(QStr(current->GetFullName()));
    // This has to come last, since FillList ends in UpdateDetails, which touches all the detail
    // controls.
    FillList();
}

void CQUORLayerPropertyPage::OnSetActive()
{
    CQUORLayerLtypePropertyPage::OnSetActive();
    // The linetype page may have loaded or deleted linetypes meanwhile.
    if (m_ltype->isEnabled() && m_ltype->count() > 0) {
        // The selected linetype is noted before Fill renews the entries and is then selected
        // again. An empty or disabled combo is left alone, because UpdateDetails fills it once a
        // layer is selected.
        const qor::CLtype* selected = m_ltype->CurrentLtype();
        m_ltype->Fill(Run().GetData());
        m_ltype->SelectLtype(selected);
    }
}

bool CQUORLayerPropertyPage::OnKillActive()
{
    return ValidateName(true);
}

// Rebuilds the rows from the data through the filter, leaving out private layers, and ends with
// nothing selected. Because m_filling mutes SelectionChanged, the run's selection is cleared
// explicitly here. The muting also matters after a deletion: SelectionChanged would otherwise look
// up layers through rows that are out of date.
void CQUORLayerPropertyPage::FillList()
{
    m_filling = true;
    m_list->ClearRowSelection();
    Run().ClearSelectedLayers();
    std::vector<qor::ITableItem*> rows;
    qor::CData::CLayerIterator layers(Run().GetData());
    const TableFilter filter = Filter();
    while (CLayer* layer = layers.GetNext())
        if (!layer->IsPrivate() && PassesFilter(*layer, filter))
            rows.push_back(layer);
    m_list->SetRows(std::move(rows));
    m_filling = false;
    // Sort sets and clears m_filling itself, so it is called after the flag has been reset here.
    Sort();
    UpdateDetails();
}

// Reorders the rows without changing the run's selection. The selected layers are remembered as
// items, not as row numbers, since the numbers change; each is then looked up in the new order and
// selected again. With a stable sort, layers that compare equal keep the order they had before.
void CQUORLayerPropertyPage::Sort()
{
    std::vector<qor::ITableItem*> rows = m_list->Rows();
    const std::vector<qor::ITableItem*> selected = m_list->SelectedItems();
    std::stable_sort(rows.begin(), rows.end(), [this](qor::ITableItem* a, qor::ITableItem* b) {
        return LayerComesBefore(*AsLayer(a), *AsLayer(b), m_sort.column, m_sort.direction);
    });
    m_filling = true;
    m_list->SetRows(std::move(rows));
    for (qor::ITableItem* item : selected)
        m_list->SelectRow(m_list->RowOf(item), false);
    m_filling = false;
    // A layer that OnNew put at the end is now in its sorted place.
    m_sort.appended = false;
}

void CQUORLayerPropertyPage::SortByColumn(LayerColumn column)
{
    m_sort.ColumnClicked(column);
    Sort();
}

void CQUORLayerPropertyPage::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Whoever set m_filling is rebuilding the list and looks after the run's selection itself.
    if (m_filling)
        return;
    // Qt reports only the differences, as ranges of rows. Going from row 2 to rows 4 to 6 removes
    // one layer from the run and adds three. The details are refreshed once, after both loops, so
    // they never show a half-updated selection.
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            Run().RemoveSelectedLayer(AsLayer(m_list->ItemAt(row)));
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            Run().AddSelectedLayer(AsLayer(m_list->ItemAt(row)));
    UpdateDetails();
}

// Refills the controls below the list from the run's selection. The name can be edited only for a
// single layer that is not layer 0, not from an xref and says it can be renamed; otherwise the
// edit is empty and disabled, and ValidateName then has nothing to check. The other controls work
// for one or more layers and show a value only where the selected layers share it.
void CQUORLayerPropertyPage::UpdateDetails()
{
    CLayerLtypeCtrlDlg& run = Run();
    const std::uint32_t count = run.GetNoSelectedLayers();
    const CLayer* one = count == 1 ? run.GetSelectedLayer(0) : nullptr;
    const bool renamable = one && !one->IsLayer0() && !one->IsXRef() && one->CanBeRenamed();
    m_nameLabel->setEnabled(renamable);
    m_name->setEnabled(renamable);
    m_name->setText(renamable ? QStr(one->GetName()) : QString());
    // The edit is enabled above first, because a disabled widget cannot take the focus.
    if (renamable)
        m_name->setFocus();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_colorLabel, m_ltypeLabel, m_lineWidthLabel, m_on, m_freeze, m_lock})
        w->setEnabled(count > 0);

    FillColorCombo();
    m_ltype->clear();
    m_ltype->setEnabled(count > 0);
    if (count > 0) {
        m_ltype->Fill(run.GetData());
        qor::CLtype* common = nullptr;
        run.GetCommonLtype(common);
        m_ltype->SelectLtype(common);
    }
    m_lineWidth->clear();
    m_lineWidth->setEnabled(count > 0);
    if (count > 0) {
        AddLineWidthCodes(*m_lineWidth, {qor::lwDefault}, true);
        qor::enumLineWidth width = qor::lwDefault;
        // When the widths differ, an extra hidden entry is added and made current, so the combo
        // does not claim a width that only some of the layers have.
        if (run.GetCommonLineWidth(width))
            m_lineWidth->setCurrentIndex(m_lineWidth->FindItemData(width));
        else
            m_lineWidth->setCurrentIndex(m_lineWidth->AddItemData(itemdata::LineWidthHidden));
    }
    UpdateChecks();
}

// Offers the colours 1 to 7, then the higher colours found among the selected layers, once each
// and ascending, then the entry for the colour dialog. For layers with the colours 3, 30, 12 and
// 30 that is 1 to 7, 12, 30 and the dialog entry; since the colours differ, a hidden entry follows
// and becomes current. A shared colour above 7 is found by FindItemData, because the set already
// put it in the list.
void CQUORLayerPropertyPage::FillColorCombo()
{
    m_color->clear();
    CLayerLtypeCtrlDlg& run = Run();
    m_color->setEnabled(run.GetNoSelectedLayers() > 0);
    if (run.GetNoSelectedLayers() == 0)
        return;
    std::set<std::int16_t> others;
    for (std::uint32_t i = 0; i < run.GetNoSelectedLayers(); ++i)
        if (const std::int16_t colour = run.GetSelectedLayer(i)->GetColor(); colour > 7)
            others.insert(colour);
    for (std::int16_t index = 1; index <= 7; ++index)
        m_color->AddItemData(index);
    for (const std::int16_t colour : others)
        m_color->AddItemData(colour);
    m_color->AddItemData(itemdata::ColorOther);
    std::uint16_t common = 0;
    if (run.GetCommonColor(common))
        m_color->setCurrentIndex(m_color->FindItemData(common));
    else
        m_color->setCurrentIndex(m_color->AddItemData(itemdata::ColorHidden));
}

void CQUORLayerPropertyPage::UpdateChecks()
{
    std::uint32_t all = 0;
    std::uint32_t any = 0;
    Run().GetSelectedFlags(all, any);
    // An empty selection needs its own case: with both masks 0, TriState would tick the On box, as
    // it shows the inverse of the Off flag.
    if (Run().GetNoSelectedLayers() == 0) {
        for (CTriStateCheck* box : {m_on, m_freeze, m_lock})
            box->setCheckState(Qt::Unchecked);
        return;
    }
    m_on->setCheckState(TriState(all, any, qor::layerflag::Off, false));
    m_freeze->setCheckState(TriState(all, any, qor::layerflag::Frozen, true));
    m_lock->setCheckState(TriState(all, any, qor::layerflag::Locked, true));
}

// Writes each edit straight into the layer, before the name has been checked. The check comes
// later through ValidateName, when the focus or the selection is about to move. The rows are
// redrawn but not sorted again, so the row does not jump about during typing.
void CQUORLayerPropertyPage::Rename(const QString& text)
{
    CLayerLtypeCtrlDlg& run = Run();
    if (run.GetNoSelectedLayers() != 1)
        return;
    CLayer* layer = run.GetSelectedLayer(0);
    if (layer->IsLayer0() || layer->IsXRef())
        return;
    layer->SetName(KStr(text.left(kMaxName)));
    // The label at the top shows the current layer's name and would otherwise keep the old one.
    if (layer == run.GetCurrentLayer())
        m_current->setText(QStr(layer->GetFullName()));
    m_list->RedrawRows();
}

// Checks the text in the edit. With the edit disabled, or with no layer or several selected, there
// is no name being typed and the answer is true.
bool CQUORLayerPropertyPage::ValidateName(bool report)
{
    if (!m_name->isEnabled() || Run().GetNoSelectedLayers() != 1)
        return true;
    return RefuseName(CheckLayerName(Run(), m_name->text().toStdString()), report);
}

// Adds the layer at the end of the list, whatever the sort order and filter, and makes it the only
// selected one. The old selection is cleared with the signals muted, so the run is cleared by hand
// as well. UpdateDetails has to come before selectAll, as it puts the new layer's name into the
// edit; the first key typed then replaces that name.
void CQUORLayerPropertyPage::OnNew()
{
    CLayer* layer = Run().NewLayer();
    m_filling = true;
    m_list->ClearRowSelection();
    Run().ClearSelectedLayers();
    m_list->AppendRow(layer);
    m_sort.appended = true;
    m_filling = false;
    m_list->SelectRow(m_list->RowOf(layer), true);
    Run().AddSelectedLayer(layer);
    UpdateDetails();
    m_name->selectAll();
}

void CQUORLayerPropertyPage::OnDelete()
{
    if (Run().GetNoSelectedLayers() == 0) {
        krt::MessageBox(this, qor::LoadStr(Str::LayerSelectToDelete), qor::LoadStr(Str::Warning), kExclamation);
        return;
    }
    Run().DeleteSelectedLayers();
    // The rows hold plain pointers to layers, so the list is rebuilt straight after the deletion.
    FillList();
}

void CQUORLayerPropertyPage::Report(const CLayerLtypeCtrlDlg::FileOutcome& outcome)
{
    if (!outcome)
        krt::MessageBox(this, outcome.message, qor::LoadStr(Str::Error), kExclamation);
}

void CQUORLayerPropertyPage::OnImport()
{
    if (const std::optional<krt::String> path =
            krt::GetOpenFileName(this, qor::LoadStr(Str::DlgLayerTemplateFilter), "lyt")) {
        const CLayerLtypeCtrlDlg::FileOutcome outcome = Run().ImportLayers(*path);
        // The list is refilled before a failure is reported, so it shows the layers as they now
        // are while the message is open. Refilling also drops the selection.
        FillList();
        Report(outcome);
    }
}

void CQUORLayerPropertyPage::OnExport()
{
    if (const std::optional<krt::String> path =
            krt::GetSaveFileName(this, qor::LoadStr(Str::DlgLayerTemplateFilter), "lyt")) {
        const CLayerLtypeCtrlDlg::FileOutcome outcome = Run().ExportLayers(*path);
        FillList();
        Report(outcome);
    }
}

// Runs the colour dialog for the whole selection, starting from the shared colour, or from -1 when
// the colours differ. Layers with the colours 1 and 5 start at -1, so picking 5 counts as a change
// and is applied to both; if both already had 5, picking 5 changes nothing. The combo is refilled
// in either case, which also takes it off the dialog entry that may have opened this.
void CQUORLayerPropertyPage::ChangeColorByDialog()
{
    std::uint16_t common = 0;
    const short initial = Run().GetCommonColor(common) ? static_cast<short>(common) : short(-1);
    CQUORColorDialog dialog(this, &m_document, initial, -1, -1, false);
    if (dialog.doModal() != krt::id::Ok) {
        FillColorCombo();
        return;
    }
    if (dialog.GetColor() != initial) {
        Run().SetSelectedColor(dialog.GetColor());
        m_list->RedrawRows();
    }
    FillColorCombo();
}

void CQUORLayerPropertyPage::OnColorChosen()
{
    const std::int64_t data = m_color->CurrentData();
    // The hidden entry stands for differing colours and the dialog entry for a choice still to be
    // made; neither is a colour that could go into a layer.
    if (data == itemdata::ColorHidden)
        return;
    if (data == itemdata::ColorOther) {
        ChangeColorByDialog();
        return;
    }
    std::uint16_t common = 0;
    if (Run().GetCommonColor(common) && common == data)
        return;
    Run().SetSelectedColor(static_cast<std::int16_t>(data));
    m_list->RedrawRows();
    // Refilling removes the hidden entry and the higher colours that no selected layer uses any
    // more. After layers with 3 and 30 are both set to 5, the combo lists 1 to 7 and the dialog
    // entry, with 5 current.
    FillColorCombo();
}

void CQUORLayerPropertyPage::OnLtypeChosen()
{
    qor::CLtype* chosen = m_ltype->CurrentLtype();
    qor::CLtype* common = nullptr;
    Run().GetCommonLtype(common);
    // `common` starts as null, so when no shared linetype is found, whichever linetype is chosen
    // counts as a change.
    if (!chosen || chosen == common)
        return;
    Run().SetSelectedLtype(chosen);
    m_list->RedrawRows();
}

void CQUORLayerPropertyPage::OnLineWidthChosen()
{
    const std::int64_t code = m_lineWidth->CurrentData();
    // Negative codes are never written to the layers.
    if (code < 0)
        return;
    qor::enumLineWidth common = qor::lwDefault;
    if (Run().GetCommonLineWidth(common) && common == code)
        return;
    Run().SetSelectedLineWidth(static_cast<qor::enumLineWidth>(code));
    m_list->RedrawRows();
    // A full refresh rebuilds the width combo, without the hidden entry once the layers share a
    // width.
    UpdateDetails();
}

void CQUORLayerPropertyPage::OnCheck(LayerColumn which, bool checked)
{
    switch (which) {
    case LayerColumn::On:
        // The box says On while the layer stores Off, hence the negation.
        Run().SetSelectedOff(!checked);
        break;
    case LayerColumn::Frozen:
        // The click has already changed the box by now, so when the run does not accept the
        // freeze, UpdateChecks sets the boxes back to the layers' real flags.
        if (!Run().SetSelectedFrozen(checked))
            UpdateChecks();
        break;
    default:
        Run().SetSelectedLocked(checked);
    }
    m_list->RedrawRows();
}

// Handles a click on a cell; the name column does nothing here. A click on a state picture inverts
// the state of the clicked layer and gives the result to the whole selection. With one layer on
// and two off, clicking the picture of the one that is on turns all three off, instead of toggling
// each.
void CQUORLayerPropertyPage::ClickCell(int row, LayerColumn column)
{
    const CLayer* clicked = AsLayer(m_list->ItemAt(row));
    if (!clicked || column == LayerColumn::Name)
        return;
    CLayerLtypeCtrlDlg& run = Run();
    switch (column) {
    case LayerColumn::On:
        run.SetSelectedOff(!clicked->IsOff());
        break;
    case LayerColumn::Frozen:
        run.SetSelectedFrozen(!clicked->IsFrozen());
        break;
    case LayerColumn::Locked:
        run.SetSelectedLocked(!clicked->IsLocked());
        break;
    case LayerColumn::Color:
        ChangeColorByDialog();
        // The dialog columns return from inside the switch, as each refreshes what it changed;
        // only the three state columns reach the redraw and UpdateChecks at the end.
        return;
    case LayerColumn::Ltype: {
        qor::CLtype* common = nullptr;
        run.GetCommonLtype(common);
        qor::CLtype* chosen = SelectLtype(this, run.GetData(), common);
        // A null result or the linetype already shared leaves the layers alone. Otherwise the
        // combo is moved along, so that it agrees with the cell.
        if (chosen && chosen != common) {
            run.SetSelectedLtype(chosen);
            m_list->RedrawRows();
            m_ltype->SelectLtype(chosen);
        }
        return;
    }
    case LayerColumn::LineWidth: {
        qor::enumLineWidth common = qor::lwDefault;
        const int initial = run.GetCommonLineWidth(common) ? int(common) : int(itemdata::LineWidthLast);
        // `chosen` starts equal to `initial`, so if the dialog leaves it untouched, nothing is
        // applied. With differing widths the start value is LineWidthLast instead of a shared
        // width.
        int chosen = initial;
        RunDlgLineWidth(this, m_document, GetCurLayer(m_document), initial, chosen);
        if (chosen != initial && chosen >= 0) {
            run.SetSelectedLineWidth(static_cast<qor::enumLineWidth>(chosen));
            m_list->RedrawRows();
            UpdateDetails();
        }
        return;
    }
    default:
        return;
    }
    m_list->RedrawRows();
    // This also brings the boxes back in line when SetSelectedFrozen, whose result is not looked
    // at here, did not accept the change.
    UpdateChecks();
}
