/*
 * Shows the linetypes of a linetype file, lets the user edit that set, and on OK leaves copies of
 * the chosen ones in m_result. The loader holds the set in memory; deleting, creating and editing
 * change it there and raise m_modified, and the file is written only when the user agrees in
 * AskToSave. Table rows carry raw pointers into the loader's set, so each change of the set is
 * followed by FillList. The drawing is consulted for names already in use, but its linetype table
 * is not changed here.
 */
#include "dialogs/tables/CLtypeLoadDialog.h"

#include "core/CQUOR.h"
#include "core/io/FaultMessages.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/tables/CEditLtypeDialog.h"
#include "platform/exchange/linetypes/SupportFiles.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/GFileDialog.h"
#include "platform/window/MessageBox.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using qor::CLtype;
using qor::Str;

namespace {

constexpr std::uint32_t kExclamation = 0x30;
constexpr std::uint32_t kQuestion = 0x20;

// Sets the control id and passes the widget through, so that creating, numbering and storing it
// fit in one expression.
template <class W>
W* Named(W* widget, std::uint32_t id)
{
    krt::GDlg::SetControlId(widget, id);
    return widget;
}

// Reads back the pointer that FillList stored as an integer. The item must be the one in column 0,
// as the description cells carry no pointer, and the linetype must still be in the loader.
CLtype* RowLtype(const QTableWidgetItem* item)
{
    return reinterpret_cast<CLtype*>(item->data(Qt::UserRole).value<quintptr>());
}

} // namespace

CLtypeLoadDialog::CLtypeLoadDialog(CQUOR& document, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_loader(qor::GetMainStyleTable(*document.GetData()))
{
    setWindowTitle(QStr(Str::DlgLoadLtypeTitle));
    // Makes the dialog the receiver of the loader's problems, which is how faults found by Load
    // reach OnLoadError.
    m_loader.SetErrorNotifier(this);
}

void CLtypeLoadDialog::setupWindow()
{
    auto* file = Named(new QPushButton(QStr(Str::DlgFile), this), kFile);
    m_pathEdit = Named(new QLineEdit(this), kPath);
    m_pathEdit->setReadOnly(true);
    m_list = Named(new QTableWidget(0, 2, this), kList);
    m_list->setHorizontalHeaderLabels({QStr(Str::ColLtypeName), QStr(Str::ColLtypeDescription)});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // One line a row: a long description ends in an ellipsis rather than wrapping into a cut second line.
    m_list->setWordWrap(false);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 180);
    m_list->setMinimumSize(440, 220);
    auto* listLabel = new QLabel(QStr(Str::DlgAvailableLtypes), this);
    listLabel->setBuddy(m_list);
    auto* remove = Named(new QPushButton(QStr(Str::DlgDelete), this), kDelete);
    auto* edit = Named(new QPushButton(QStr(Str::DlgEdit), this), kEdit);
    auto* add = Named(new QPushButton(QStr(Str::DlgNewEllipsis), this), kNew);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file);
    fileRow->addWidget(m_pathEdit, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {remove, edit, add}) {
        // Push buttons in a Qt dialog are auto-default and can take the Enter key; this stops
        // Enter from deleting, editing or creating a linetype.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(listLabel);
    layout->addLayout(middle, 1);
    layout->addWidget(CreateOkCancel());
    resize(640, 440);

    connect(file, &QPushButton::clicked, this, [this] { OnChooseFile(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteRows(); });
    connect(add, &QPushButton::clicked, this, [this] { OnNewLtype(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEditLtype(); });
}

bool CLtypeLoadDialog::OnInitDialog()
{
    // Clears what an earlier showing may have left behind before the default file is read.
    m_result.clear();
    m_modified = false;
    Load(qor::GetDefaultLtypeFilePath());
    return true;
}

void CLtypeLoadDialog::OnLoadError(const krt::String& path, unsigned line, const krt::String& name, unsigned code)
{
    // The loader reports a plain number; it is cast back to the error type so that FaultMessage
    // can word it with path, line and linetype name.
    const qor::LtypeFault fault{static_cast<qor::LtypeLoadError>(code), path, line, name, {}};
    messageBox(qor::FaultMessage(fault), qor::LoadStr(Str::Error), kExclamation);
}

qor::CStyle* CLtypeLoadDialog::ResolveStyle(const krt::String& name)
{
    (void)name;
    // Whatever style name a file asks for, the drawing's Standard style is the answer.
    return qor::GetStyleStandard(*m_document.GetData());
}

void CLtypeLoadDialog::Load(const krt::String& path)
{
    m_path = path;
    m_pathEdit->setText(QStr(path));
    // The result is not tested here: faults arrive through OnLoadError, and the list then shows
    // whatever the loader holds. Unsaved edits are not asked about either, so a caller that may
    // have some must go through AskToSave first.
    m_loader.Load(path);
    m_modified = false;
    FillList();
}

void CLtypeLoadDialog::FillList()
{
    // With sorting on, Qt could move a row as soon as its name is set, and the description would
    // then land in another row. Sorting is switched back on once all rows are complete.
    m_list->setSortingEnabled(false);
    m_list->setRowCount(0);
    const unsigned count = m_loader.GetNoLtypes();
    m_list->setEnabled(count > 0);
    for (unsigned i = 0; i < count; ++i) {
        CLtype* ltype = m_loader.GetLtype(i);
        auto* name = new QTableWidgetItem(QStr(ltype->GetName()));
        // The pointer travels with the name cell, so it stays with its row when the user sorts the
        // table; a row number says nothing about the loader's order.
        name->setData(Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(ltype)));
        m_list->insertRow(static_cast<int>(i));
        m_list->setItem(static_cast<int>(i), 0, name);
        m_list->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QStr(ltype->GetDescription())));
    }
    m_list->setSortingEnabled(true);
    m_list->sortItems(0, Qt::AscendingOrder);
}

std::vector<CLtype*> CLtypeLoadDialog::SelectedLtypes() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt does not promise an order for selected rows. Sorting makes the result follow the list
    // from top to bottom: rows picked as 4, then 1, come out as 1, 4.
    std::sort(rows.begin(), rows.end());
    std::vector<CLtype*> ltypes;
    ltypes.reserve(rows.size());
    for (const int row : rows)
        ltypes.push_back(RowLtype(m_list->item(row, 0)));
    return ltypes;
}

bool CLtypeLoadDialog::AskToSave()
{
    // True means that the caller may go on, false that it must stop with everything as it is.
    if (!m_modified)
        return true;
    const int answer = messageBox(krt::krt_sprintf(qor::LoadStr(Str::SaveChangesTo).view(), m_path),
                                  qor::LoadStr(Str::Warning), krt::mb::YesNoCancel | kQuestion);
    if (answer == krt::id::Cancel)
        return false;
    if (answer == krt::id::Yes) {
        // A library that could not be written keeps its old content and the edits stay unsaved.
        if (const krt::FileResult saved = m_loader.Save(m_path); !saved) {
            messageBox(qor::FileSaveMessage(m_path, saved.reason), qor::LoadStr(Str::Error), kExclamation);
            return false;
        }
    }
    // Reached after a successful save and also after No. In the second case the file keeps its old
    // content, while the edits remain in the loader until another file is loaded.
    m_modified = false;
    return true;
}

void CLtypeLoadDialog::OnChooseFile()
{
    if (!AskToSave())
        return;
    // The picker starts in the default file's folder, whatever file is shown at the moment.
    const QString folder = QFileInfo(QStr(qor::GetDefaultLtypeFilePath())).absolutePath();
    // Without a chosen path, the present list stays as it is.
    if (const std::optional<krt::String> path =
            krt::GetOpenFileName(this, qor::LoadStr(Str::DlgLinFilter), "lin", KStr(folder)))
        Load(*path);
}

void CLtypeLoadDialog::OnDeleteRows()
{
    const std::vector<CLtype*> selected = SelectedLtypes();
    if (selected.empty())
        return;
    // The pointers were collected beforehand, so removing one does not disturb the loop. Until
    // FillList has run, the rows still point to the removed linetypes.
    for (CLtype* ltype : selected)
        m_loader.RemoveLtype(ltype);
    m_modified = true;
    FillList();
}

void CLtypeLoadDialog::OnNewLtype()
{
    // The new linetype stays outside the loader's set while it is edited; if the dialog ends
    // without OK, the local Ref drops it and the set is untouched.
    const krt::Ref<CLtype> ltype = CLtype::Create({});
    CLoadLtypeCollection collection(m_loader);
    CEditLtypeDialog dialog(m_document, collection, *ltype, this);
    if (dialog.doModal() != krt::id::Ok)
        return;
    m_loader.AddLtype(ltype.get());
    m_modified = true;
    FillList();
}

void CLtypeLoadDialog::OnEditLtype()
{
    const std::vector<CLtype*> selected = SelectedLtypes();
    // An empty selection and a multiple one get the same message.
    if (selected.size() != 1) {
        messageBox(qor::LoadStr(Str::LtypeSelectToEdit), qor::LoadStr(Str::Error), kExclamation);
        return;
    }
    CLoadLtypeCollection collection(m_loader);
    CEditLtypeDialog dialog(m_document, collection, *selected.front(), this);
    // The linetype is edited in place, so nothing has to be copied back. An OK without a real
    // change leaves m_modified alone and spares the user a needless question about saving.
    if (dialog.doModal() == krt::id::Ok && dialog.HasLtypeChanged()) {
        m_modified = true;
        FillList();
    }
}

void CLtypeLoadDialog::OnOK()
{
    // Cancelling the question, or a save that fails, keeps the dialog open with its edits.
    if (!AskToSave())
        return;
    m_result.clear();
    // Lives outside the loop so that DlgYesNoAll can carry an answer over from one row to the
    // next.
    int remembered = 0;
    const qor::CData& data = *m_document.GetData();
    for (CLtype* row : SelectedLtypes()) {
        if (qor::FindLtype(data, row->GetName())) {
            const int answer = DlgYesNoAll(
                this, qor::LoadStr(Str::LtypeReloadTitle),
                krt::krt_sprintf(qor::LoadStr(Str::LtypeReloadQuestion).view(), row->GetName()), &remembered);
            // Cancel only ends the questions. If rows A, B and C all exist in the drawing and are
            // answered Yes, No and Cancel, m_result holds A alone and the dialog still closes
            // through OK.
            if (answer == krt::id::Cancel)
                break;
            if (answer == krt::id::No)
                continue;
        }
        // A fresh object is made from the row's name, description, dashes and flags, so the result
        // is separate from the loader's own linetype.
        m_result.push_back(CLtype::Create(row->GetName(), row->GetDescription(), row->GetDashSeq(), row->GetFlags()));
    }
    CQUORDialog::OnOK();
}
