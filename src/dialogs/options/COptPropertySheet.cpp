/*
 * Runs the options command on two snapshots of the settings, one that the pages edit in place and
 * one left untouched, and turns a difference after OK into an undo record and one apply. The sheet
 * hosts nine pages in a fixed order, all bound to the same snapshot. The alias page is built here
 * too: Fill loads its grid from the snapshot and Collect reads it back, so in between the cells
 * may be ahead of the snapshot. Sorting and leaving the page both go through Collect, which first
 * ends a running cell edit.
 */
#include "dialogs/options/COptPropertySheet.h"

#include "core/CQUOR.h"
#include "platform/kit/Numbers.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using qor::Str;

// --- aliases

CAliasGrid::CAliasGrid(QWidget* parent) : QTableWidget(0, 2, parent)
{
    // Setting an item from code fires this signal too, so m_inputRow must be false while Fill
    // loads the rows, or filling the last alias would append an input row.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_inputRow && item->row() == rowCount() - 1 && !item->text().isEmpty())
            AddInputRow();
    });
}

void CAliasGrid::SetAliasRows(int rows)
{
    // Going through zero rows drops the old cells and the "*" header, so nothing of the former
    // content survives in rows that are reused.
    setRowCount(0);
    m_inputRow = false;
    setRowCount(rows);
}

void CAliasGrid::AddInputRow()
{
    // takeVerticalHeaderItem hands the item over to the caller, hence the delete; without an item
    // the header falls back to the row number.
    if (m_inputRow) // the input row so far becomes an alias row and shows its number
        delete takeVerticalHeaderItem(rowCount() - 1);
    const int row = rowCount();
    insertRow(row);
    setVerticalHeaderItem(row, new QTableWidgetItem(QStringLiteral("*")));
    m_inputRow = true;
}

void CAliasGrid::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited, Delete belongs to the text and not to the rows.
    if (event->key() != Qt::Key_Delete || state() == EditingState) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (index.row() < AliasRows())
            rows.push_back(index.row());
    // Sorting through reverse iterators gives descending order: with rows 1 and 3 chosen, 3 goes
    // first and index 1 still names the right row.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows)
        removeRow(row);
}

// Storing text typed into the input row fires itemChanged, which opens the next input row, so the
// new alias already counts in AliasRows when this returns.
void CAliasGrid::EndEdit()
{
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex()); editor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    // Reached when the current cell yields no editor: the focused child of the grid is then taken
    // as the editor.
    if (QWidget* editor = focusWidget(); editor && editor != this) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

CDlgOptAlias::CDlgOptAlias(const CQUOR&, COptData& data) : COptPage(data, kTemplate, Str::OptTitleAlias)
{
    auto* layout = new QVBoxLayout(this);
    m_grid = new CAliasGrid(this);
    krt::GDlg::SetControlId(m_grid, kGrid);
    m_grid->setHorizontalHeaderLabels({QStr(Str::OptTitleAlias), QStr(Str::OptCommand)});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Sections have to be interactive for the width set in InitPage to hold and for the user to
    // drag them.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    layout->addWidget(m_grid, 1);
    auto* sort = new QPushButton(QStr(Str::OptSort), this);
    krt::GDlg::SetControlId(sort, kSort);
    layout->addWidget(sort, 0, Qt::AlignRight);
    connect(sort, &QPushButton::clicked, this, [this] { Sort(); });
}

void CDlgOptAlias::InitPage()
{
    Fill();
    // The alias column a third of the grid; the command column takes the rest, beside the scroll bar too.
    const int width = std::max(300, m_grid->viewport()->width());
    // A viewport 450 wide gives the alias column 150; one narrower than 300 counts as 300 and
    // gives 100.
    m_grid->setColumnWidth(0, width / 3);
}

// The input row is added after the loop, because the loop takes each grid row as an index into the
// aliases.
void CDlgOptAlias::Fill()
{
    m_grid->SetAliasRows(static_cast<int>(m_data.aliases.size()));
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const TAliasItem& item = m_data.aliases[static_cast<std::size_t>(row)];
        m_grid->setItem(row, 0, new QTableWidgetItem(QStr(item.alias)));
        m_grid->setItem(row, 1, new QTableWidgetItem(QStr(item.command)));
    }
    m_grid->AddInputRow();
}

namespace {

// A space or tab anywhere spoils a cell: "LINE" passes, "DRAW LINE" does not.
bool BadCell(const krt::String& text)
{
    return text.IsEmpty() || text.view().find_first_of(" \t") != std::string_view::npos;
}

// A cell nobody has filled has no item; it reads as empty text and so makes its row a bad one.
krt::String CellText(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? KStr(item->text()) : krt::String();
}

} // namespace

// Bad rows are stored along with the good ones and counted once each, even when both cells are
// wrong. The caller decides whether the count matters.
int CDlgOptAlias::Collect()
{
    m_grid->EndEdit();
    m_data.aliases.clear();
    int bad = 0;
    for (int row = 0; row < m_grid->AliasRows(); ++row) {
        TAliasItem item{CellText(*m_grid, row, 0), CellText(*m_grid, row, 1)};
        if (BadCell(item.alias) || BadCell(item.command))
            ++bad;
        m_data.aliases.push_back(std::move(item));
    }
    return bad;
}

// The count of bad rows is ignored here: they are sorted with the rest and shown again for the
// user to correct.
void CDlgOptAlias::Sort()
{
    Collect();
    std::sort(m_data.aliases.begin(), m_data.aliases.end(),
              [](const TAliasItem& a, const TAliasItem& b) { return a.alias.CompareIgnoreCase(b.alias.view()) < 0; });
    Fill();
}

bool CDlgOptAlias::OnKillActive()
{
    // The grid of a page never shown is empty, and collecting it would wipe the aliases from the
    // snapshot.
    if (!IsInitialised())
        return true;
    const int bad = Collect();
    if (bad == 0)
        return true;
    krt::MessageBox(this, krt::krt_sprintf(qor::LoadStr(Str::AliasBadRows).view(), bad),
                    qor::LoadStr(Str::OptAliasErrorTitle), krt::mb::IconError);
    return false;
}

// --- the sheet

COptPropertySheet::COptPropertySheet(QWidget* parent, const CQUOR& document, COptData& data, const krt::String& title,
                                     int startPage)
    : CQUORDialog(parent, 0), m_sheet(new krt::GPropertySheet(this)), m_startPage(startPage)
{
    setWindowTitle(QStr(title));
    // The order of these calls gives the page numbers that startPage refers to: 0 is the mouse
    // page, 6 the aliases, 8 performance.
    m_sheet->AddPage(new CDlgOptMouse(data));
    m_sheet->AddPage(new CDlgOptSnapper(document, data));
    m_sheet->AddPage(new CDlgOptGrips(document, data));
    m_sheet->AddPage(new CDlgOptMouseCursor(document, data));
    m_sheet->AddPage(new CDlgOptColors(document, data));
    m_sheet->AddPage(new CDlgOptUnits(data));
    m_sheet->AddPage(new CDlgOptAlias(document, data));
    m_sheet->AddPage(new CDlgOptDyn(document, data));
    m_sheet->AddPage(new CDlgOptPerformance(data));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sheet, 1);
    layout->addWidget(CreateOkCancel());
}

bool COptPropertySheet::OnInitDialog()
{
    // With nine pages, 0 to 8 are taken as given; -1 or 9 opens the first page.
    const int start = m_startPage >= 0 && m_startPage < m_sheet->PageCount() ? m_startPage : 0;
    m_sheet->SetActivePage(start);
    return true;
}

void COptPropertySheet::OnOK()
{
    // The active page has not been left yet, so its check must be asked for here; a refusal keeps
    // the sheet open.
    if (!m_sheet->ValidateActivePage())
        return;
    CQUORDialog::OnOK();
}

// The focus sits in the cell's editor, a descendant of the grid, hence the walk up through the
// parents.
bool COptPropertySheet::PreTranslateMessage(krt::GMsg& msg)
{
    // Return and Escape end an alias cell being edited, not the sheet.
    for (QWidget* widget = focusWidget(); widget && widget != this; widget = widget->parentWidget())
        if (const auto* grid = dynamic_cast<const CAliasGrid*>(widget); grid && grid->IsEditing())
            return false;
    return CQUORDialog::PreTranslateMessage(msg);
}

bool RunOptions(CQUOR& document, QWidget* parent, int startPage)
{
    // Declared before the sheet because the pages hold references into it for as long as they
    // live.
    COptData edited(document);
    const COptData before = edited;
    COptPropertySheet sheet(parent, document, edited, qor::LoadStr(Str::OptionsTitle), startPage);
    if (sheet.doModal() != krt::id::Ok)
        return false;
    // Compared before the axis names are respelled, so that a name such as "e" alone does not turn
    // an OK without edits into a change.
    if (edited.IsDifferent(before)) {
        document.AddChange(COptDataCmdExecuted::Create(before, document));
        // Only the run takes the scheme's spelling: undo gives back the names exactly as they were.
        edited.SpellAxisNamesAsScheme();
        edited.Apply(document);
    }
    return true;
}
