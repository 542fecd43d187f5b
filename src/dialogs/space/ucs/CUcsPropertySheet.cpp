/*
 * Shows the UCS manager and collects its edits in TUcsItem rows, which the two pages own. List
 * items carry the address of their row, and the delegate and the page methods reach the row
 * through it, so names and flags are read from the row rather than the list. The sheet holds one
 * current row for both pages, and a change to it has to be followed by a Refresh of both. The
 * pages are built in setupWindow, which also picks the first current row; OnInitDialog then fills
 * in the display. After OK, RunUcsManager applies the named page's rows to the document.
 */
#include "dialogs/space/ucs/CUcsPropertySheet.h"

#include "core/CQUOR.h"
#include "dialogs/space/ucs/CUcsCmdExecuted.h"
#include "dialogs/space/ucs/CUcsDetailDialog.h"
#include "platform/model/tables/CUcs.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"

#include <QtGui/QPainter>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

// Turns the integer that AddItem stored under Qt::UserRole back into the row. An index without
// that data yields 0 and so a null pointer, which callers test for. The address stays good while
// the vector of rows shifts, because the vector holds unique_ptrs and the rows themselves do not
// move.
TUcsItem* RowOf(const QModelIndex& index)
{
    return reinterpret_cast<TUcsItem*>(index.data(Qt::UserRole).value<quintptr>());
}

} // namespace

// Draws a row: a dark blue triangle pointing at the current row, then the display name 15 pixels in, elided;
// names are edited in place on the named page (never World's).
class CUcsListDelegate final : public QStyledItemDelegate
{
public:
    // The list becomes the delegate's parent and deletes it, so the page must have created m_list
    // before this runs.
    explicit CUcsListDelegate(CUcsPropertyPage& page) : QStyledItemDelegate(page.m_list), m_page(page) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TUcsItem* row = RowOf(index);
        if (!row)
            return;
        const QRect r = option.rect;
        // Pen and brush are changed below; the matching restore keeps them from leaking into the
        // next row drawn.
        painter->save();
        painter->fillRect(r, option.palette.base());
        if (row->current) {
            // The marker is centred in the 15 pixel margin. For a row 20 pixels high at the
            // origin, d is 7 and x is 4, so the corners are (4, 2), (4, 17) and the tip (11, 9).
            const int d = (r.height() - 6) / 2;
            const int x = r.left() + (15 - d) / 2;
            const QPoint corners[3] = {{x, r.top() + 2}, {x, r.bottom() - 2}, {x + d, (r.top() + r.bottom()) / 2}};
            painter->setPen(QPen(QColor(0, 0, 127), 1));
            painter->setBrush(QColor(0, 0, 127));
            painter->drawPolygon(corners, 3);
        }
        // The highlight starts after the margin, so the marker keeps its plain background on a
        // selected row.
        QRect text = r.adjusted(15, 0, 0, 0);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected)
            painter->fillRect(text, option.palette.highlight());
        // While the editor is open the name is left out, or the old text could show around it.
        if (!row->editing) {
            painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
            // The text begins 2 pixels in, so taking 4 off the width leaves 2 free at the right
            // edge.
            const QString name =
                option.fontMetrics.elidedText(QStr(UcsDisplayName(*row)), Qt::ElideRight, text.width() - 4);
            painter->drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A null editor means that no edit starts. The flag is set before the editor exists so
        // that painting already skips the name, and the shown name is kept for RenameUcsRow to
        // tell a real change from an edit that was merely opened and closed.
        TUcsItem* row = RowOf(index);
        if (!row || !m_page.m_named || !CanRenameUcsRow(*row))
            return nullptr;
        row->editing = true;
        m_page.m_editedName = UcsDisplayName(*row);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && RowOf(index))
            edit->setText(QStr(UcsDisplayName(*RowOf(index))));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The model is not written here: RenameUcsRow decides whether the row takes the text, and
        // Refresh then copies the row's name back into the list item. A refusal is reported after
        // that, with the old name already back in the list.
        auto* edit = qobject_cast<QLineEdit*>(editor);
        TUcsItem* row = RowOf(index);
        if (!edit || !row)
            return;
        const std::optional<qor::Str> refused =
            RenameUcsRow(m_page.m_rows, *row, KStr(edit->text()), m_page.m_editedName);
        m_page.Refresh();
        if (refused)
            krt::MessageBox(&m_page, static_cast<std::uint32_t>(*refused), static_cast<std::uint32_t>(Str::Warning),
                            krt::mb::Ok | krt::mb::IconWarning);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // An edit given up with Esc does not pass through setModelData, so the flag has to be
        // cleared here too; otherwise the row would stay without its name.
        if (TUcsItem* row = RowOf(index))
            row->editing = false;
        QStyledItemDelegate::destroyEditor(editor, index);
        m_page.Refresh();
    }

private:
    CUcsPropertyPage& m_page;
};

// --- pages

CUcsPropertyPage::CUcsPropertyPage(CUcsPropertySheet& sheet, CQUOR& document, UcsRows rows, qor::Str title, bool named)
    : GPropertyPage(qor::LoadStr(title)), m_sheet(sheet), m_document(document), m_rows(std::move(rows)), m_named(named)
{
    auto* layout = new QVBoxLayout(this);
    auto* currentRow = new QHBoxLayout;
    currentRow->addWidget(new QLabel(QStr(Str::UcsCurrentCaption), this));
    m_currentName = new QLabel(this);
    krt::GDlg::SetControlId(m_currentName, kCurrentName);
    currentRow->addWidget(m_currentName, 1);
    layout->addLayout(currentRow);

    auto* body = new QHBoxLayout;
    m_list = new QListWidget(this);
    krt::GDlg::SetControlId(m_list, kList);
    // The delegate's constructor uses m_list as its parent, which fixes the order of these steps.
    m_list->setItemDelegate(new CUcsListDelegate(*this));
    m_list->setEditTriggers(named ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    m_list->setMinimumSize(260, 200);
    body->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    auto* current = new QPushButton(QStr(Str::UcsMakeCurrent), this);
    auto* details = new QPushButton(QStr(Str::UcsDetails), this);
    m_delete = new QPushButton(QStr(Str::UcsDelete), this);
    krt::GDlg::SetControlId(current, kCurrent);
    krt::GDlg::SetControlId(details, kDetails);
    krt::GDlg::SetControlId(m_delete, kDelete);
    for (QPushButton* button : {current, details, m_delete}) {
        // Without this, a button with the focus would take Enter in place of the dialog's default
        // button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body);
    // The base class enables the button but gives it no action; CNamedUcsPropertyPage connects it,
    // since deleting exists on that page alone.
    m_delete->setEnabled(named);
    connect(current, &QPushButton::clicked, this, [this] { OnCurrent(); });
    connect(details, &QPushButton::clicked, this, [this] { OnDetails(); });

    // The rows were moved into m_rows before this point, so the addresses taken by AddItem are
    // those of the page's own rows.
    for (const std::unique_ptr<TUcsItem>& row : m_rows)
        AddItem(*row);
}

void CUcsPropertyPage::AddItem(TUcsItem& row)
{
    // Giving the list as parent appends the item, so list order follows row order. Items are not
    // editable by default, which keeps World closed to editing even though the named page's list
    // has edit triggers.
    auto* item = new QListWidgetItem(QStr(UcsDisplayName(row)), m_list);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&row)));
    if (m_named && CanRenameUcsRow(row))
        item->setFlags(item->flags() | Qt::ItemIsEditable);
}

TUcsItem* CUcsPropertyPage::SelectedRow() const
{
    // Qt can keep a current item that is no longer selected, so both are required before a row
    // counts as chosen.
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? RowOf(m_list->indexFromItem(item)) : nullptr;
}

void CUcsPropertyPage::Refresh()
{
    // The name comes from the sheet, so both pages show the same one even when the current row
    // belongs to the other page.
    const TUcsItem* current = m_sheet.GetCurUcsItem();
    m_currentName->setText(current ? QStr(UcsDisplayName(*current)) : QString());
    for (int i = 0; i < m_list->count(); ++i)
        if (const TUcsItem* row = RowOf(m_list->model()->index(i, 0)))
            m_list->item(i)->setText(QStr(UcsDisplayName(*row)));
    // The current mark lives in the row and not in the model, so moving it changes no item data;
    // the repaint has to be asked for.
    m_list->viewport()->update();
}

void CUcsPropertyPage::OnCurrent()
{
    TUcsItem* row = SelectedRow();
    if (!row)
        return;
    // The mark may leave a row on one page and appear on the other, hence the refresh of both.
    m_sheet.SetCurUcsItem(row);
    m_sheet.NamedPage().Refresh();
    m_sheet.PredefinedPage().Refresh();
}

void CUcsPropertyPage::OnDetails()
{
    const TUcsItem* row = SelectedRow();
    if (!row)
        return;
    // The row's own copy of the system is shown, so the unnamed row has details as well, although
    // no table UCS stands behind it.
    CUcsDetailDialog details(this, m_document, row->system, UcsDisplayName(*row));
    details.doModal();
}

CNamedUcsPropertyPage::CNamedUcsPropertyPage(CUcsPropertySheet& sheet, CQUOR& document)
    : CUcsPropertyPage(sheet, document, MakeNamedUcsRows(document), Str::UcsManagerNamedTab, true)
{
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

void CNamedUcsPropertyPage::OnDelete()
{
    TUcsItem* row = SelectedRow();
    const int position = m_list->currentRow();
    // DeleteUcsRow answers a null row with a warning, so past this block the row is not null.
    if (const std::optional<qor::Str> refused = DeleteUcsRow(m_rows, m_deleted, row)) {
        krt::MessageBox(this, static_cast<std::uint32_t>(*refused), static_cast<std::uint32_t>(Str::Warning),
                        krt::mb::Ok | krt::mb::IconWarning);
        return;
    }
    // A deleted row is now owned by m_deleted and can still be read here. The current row merely
    // loses its name and keeps its list item, which Refresh relabels. takeItem gives the item to
    // the caller, hence the delete.
    if (row->deleted)
        delete m_list->takeItem(position);
    Refresh();
}

std::unique_ptr<CUcsCmdExecuted> CNamedUcsPropertyPage::ApplyChanges()
{
    // The current row is passed separately because it may be one of the predefined page's rows,
    // which are not applied themselves.
    return ApplyUcsRows(m_document, m_rows, m_deleted, m_sheet.GetCurUcsItem());
}

CPredefinedUcsPropertyPage::CPredefinedUcsPropertyPage(CUcsPropertySheet& sheet, CQUOR& document)
    : CUcsPropertyPage(sheet, document, MakePredefinedUcsRows(), Str::UcsManagerOrthoTab, false)
{}

// --- the sheet

CUcsPropertySheet::CUcsPropertySheet(QWidget* parent, CQUOR& document, qor::Str title, int startPage)
    : CQUORDialog(parent, 0), m_document(document), m_startPage(startPage)
{
    setWindowTitle(QStr(title));
}

TUcsItem* CUcsPropertySheet::SetCurUcsItem(TUcsItem* row)
{
    // The old flag is cleared before the new one is set, so passing the row that is already
    // current leaves it marked. Null leaves no row current.
    TUcsItem* previous = m_current;
    if (previous)
        previous->current = false;
    if (row)
        row->current = true;
    m_current = row;
    return previous;
}

void CUcsPropertySheet::setupWindow()
{
    auto* layout = new QVBoxLayout(this);
    m_sheet = new krt::GPropertySheet(this);
    m_named = new CNamedUcsPropertyPage(*this, m_document);
    m_predefined = new CPredefinedUcsPropertyPage(*this, m_document);
    m_sheet->AddPage(m_named);
    m_sheet->AddPage(m_predefined);
    layout->addWidget(m_sheet);
    layout->addWidget(CreateOkCancel());
    // The named page is searched first, then the orthographic one. If neither has the document's
    // current UCS, World is taken, which relies on MakeNamedUcsRows putting it first.
    TUcsItem* current = FindCurrentRow(m_document, m_named->Rows());
    if (!current)
        current = FindCurrentRow(m_document, m_predefined->Rows());
    if (!current && !m_named->Rows().empty())
        current = m_named->Rows().front().get(); // World
    SetCurUcsItem(current);
}

bool CUcsPropertySheet::OnInitDialog()
{
    // The pages are refreshed here and not in their constructors because the current row is chosen
    // only at the end of setupWindow.
    m_sheet->SetActivePage(m_startPage);
    m_named->Refresh();
    m_predefined->Refresh();
    return true;
}

void CUcsPropertySheet::OnOK()
{
    if (!m_sheet->ValidateActivePage())
        return;
    CQUORDialog::OnOK();
}

bool CUcsPropertySheet::PreTranslateMessage(krt::GMsg& msg)
{
    // An in-place editor is a child of the list's viewport, whose parent is the list, so the test
    // looks two levels above the focused widget. With the focus on the list itself it does not
    // match, and keys are handled as usual.
    const QWidget* focused = focusWidget();
    const QWidget* viewport = focused ? focused->parentWidget() : nullptr;
    if (viewport && qobject_cast<const QListWidget*>(viewport->parentWidget()))
        return false;
    return CQUORDialog::PreTranslateMessage(msg);
}

void RunUcsManager(CQUOR& document, QWidget* parent)
{
    CUcsPropertySheet sheet(parent, document, Str::UcsManagerTitle, 0);
    if (sheet.doModal() != krt::id::Ok)
        return;
    // release gives up ownership of the record to the document. On Cancel this is not reached, and
    // the rows go with the sheet.
    document.AddChange(sheet.NamedPage().ApplyChanges().release());
}
