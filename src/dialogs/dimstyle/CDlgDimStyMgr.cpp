/*
 * Runs the style manager dialog and the small dialog that asks for a new style's name. Tree
 * entries and controller items point at each other, so every action has to change both sides and
 * never use a pointer whose partner was just destroyed. Selecting an entry is the central event:
 * OnSelChanged stores entry and item, updates the labels and shows the data in the preview. The
 * buttons act on that stored selection through the controller. The document itself is written only
 * when the dialog is confirmed.
 */
#include "dialogs/dimstyle/CDlgDimStyMgr.h"

#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "dialogs/dimstyle/CDlgDimStyleSheet.h"
#include "platform/window/MessageBox.h"
#include "view/CQUORView.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using qor::Str;
using CItem = CDimStyleCtrlDlg::CItem;

namespace {

// The tree's label editing: the editor is a GEatReturnEdit, and the typed text goes to the dialog, which
// renames the style; the tree never takes the text by itself.
class CLabelEditDelegate final : public QStyledItemDelegate
{
public:
    // The dialog is the QObject parent and so deletes the delegate; a Qt item view does not take
    // ownership of one.
    explicit CLabelEditDelegate(CDlgDimStyMgr& dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new GEatReturnEdit(parent);
    }
    // The base class is deliberately not called, so a refused name leaves the old label in the
    // tree. The cast relies on createEditor returning a line edit.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (QTreeWidgetItem* entry = m_dialog.Tree().itemFromIndex(index))
            m_dialog.OnEndLabelEdit(*entry, static_cast<QLineEdit*>(editor)->text());
    }

private:
    CDlgDimStyMgr& m_dialog;
};

// The tree keeps each entry's item; an item keeps its entry as the tree handle.
std::uint64_t HandleOf(QTreeWidgetItem* entry)
{
    // Entry reverses this conversion. The handle is only as good as the entry, so it must not be
    // used once the entry is deleted.
    return reinterpret_cast<std::uintptr_t>(entry);
}

QPushButton* Button(QWidget* parent, Str text, std::uint32_t id)
{
    auto* button = new QPushButton(QStr(text), parent);
    krt::GDlg::SetControlId(button, id);
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and Return would then
    // press whichever of them has the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

GEatReturnEdit::GEatReturnEdit(QWidget* parent) : QLineEdit(parent) {}

void GEatReturnEdit::keyPressEvent(QKeyEvent* event)
{
    // Tab ends here and gives the focus back to the parent instead of reaching the line edit.
    if (event->key() == Qt::Key_Tab) {
        if (QWidget* tree = parentWidget())
            tree->setFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- the manager

CDlgDimStyMgr::CDlgDimStyMgr(CQUOR& document, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_controller(CDimStyleCtrlDlg::Create(document)),
      m_preview(document), m_frame(new CPreviewFrame(this)), m_tree(new QTreeWidget(this)),
      m_currentLabel(new QLabel(this)), m_previewLabel(new QLabel(this)),
      m_currentButton(Button(this, Str::DstyMgrMakeCurrent, kMakeCurrent)),
      m_overrideButton(Button(this, Str::DstyMgrOverride, kOverride))
{
    setWindowTitle(QStr(Str::DstyMgrTitle));
    SetControlId(m_frame, kFrame);
    SetControlId(m_tree, kTree);
    SetControlId(m_currentLabel, kCurrentLabel);
    SetControlId(m_previewLabel, kPreviewLabel);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Double click is missing from the triggers because it makes the style current; the edit key
    // or a click on the selected entry starts a rename.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_tree->setItemDelegate(new CLabelEditDelegate(*this));
    m_tree->setMinimumWidth(180);
    // The view shows the preview's document, so it is created after m_preview and deleted
    // explicitly in the destructor.
    m_view = m_preview.CreateView(m_frame, m_frame->rect());

    auto* newButton = Button(this, Str::DstyMgrNew, kNew);
    auto* modifyButton = Button(this, Str::DstyMgrModify, kModify);
    auto* deleteButton = Button(this, Str::DstyMgrDelete, kDelete);

    auto* currentRow = new QHBoxLayout;
    currentRow->addWidget(new QLabel(QStr(Str::DstyMgrCurrent), this));
    currentRow->addWidget(m_currentLabel, 1);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(new QLabel(QStr(Str::DstyMgrPreviewOf), this));
    previewRow->addWidget(m_previewLabel, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_currentButton, newButton, modifyButton, m_overrideButton, deleteButton})
        buttons->addWidget(button);
    buttons->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addLayout(currentRow, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStr(Str::DstyMgrStyles), this), 1, 0);
    grid->addLayout(previewRow, 1, 1);
    grid->addWidget(m_tree, 2, 0);
    grid->addWidget(m_frame, 2, 1);
    grid->addLayout(buttons, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(CreateOkCancel());

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) { OnSelChanged(now); });
    // The item passed by the signal is not needed: the first click of the pair has already
    // selected the entry, and MakeCurrent works on the selection.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { MakeCurrent(); });
    connect(m_currentButton, &QPushButton::clicked, this, [this] { MakeCurrent(); });
    connect(newButton, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(modifyButton, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_overrideButton, &QPushButton::clicked, this, [this] { OnOverride(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
}

CDlgDimStyMgr::~CDlgDimStyMgr()
{
    // The view of the preview's document goes before the preview, the preview before the controller.
    delete m_view;
}

// The stored pointer was made from a CItem pointer and has to be cast back to exactly that type.
// Each setData in this file therefore stores the base class address.
CItem* CDlgDimStyMgr::ItemOf(const QTreeWidgetItem* entry)
{
    return entry ? static_cast<CItem*>(entry->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* CDlgDimStyMgr::Entry(const CItem& item) const
{
    return reinterpret_cast<QTreeWidgetItem*>(static_cast<std::uintptr_t>(m_controller->GetTreeHandle(item)));
}

// Fills the tree from the controller: one entry per style and one below it for local changes. At
// the end it selects the current style, which brings up labels and preview.
void CDlgDimStyMgr::setupWindow()
{
    QTreeWidgetItem* currentEntry = nullptr;
    // Filling and sorting must not reach OnSelChanged; the blocker is lifted just before the one
    // selection that should.
    QSignalBlocker quiet(m_tree);
    for (std::uint32_t i = 0; i < m_controller->GetItemCount(); ++i) {
        CItem& item = *m_controller->GetItem(i);
        auto* entry = new QTreeWidgetItem(m_tree, QStringList(QStr(item.GetName())));
        entry->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&item)));
        // Only style entries become editable. The child entries below keep the default flags,
        // which matches RenameItem refusing the local changes.
        entry->setFlags(entry->flags() | Qt::ItemIsEditable);
        m_controller->SetTreeHandle(item, HandleOf(entry));
        if (&item == m_controller->GetCurrentItem()) {
            m_currentLabel->setText(QStr(item.GetName()));
            m_previewLabel->setText(QStr(item.GetName()));
            currentEntry = entry;
        }
        for (std::uint32_t c = 0; c < m_controller->GetChildCount(item); ++c) {
            CItem& child = *m_controller->GetChild(item, c);
            auto* childEntry = new QTreeWidgetItem(entry, QStringList(QStr(child.GetName())));
            childEntry->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&child)));
            m_controller->SetTreeHandle(child, HandleOf(childEntry));
        }
        if (entry->childCount() > 0)
            entry->setExpanded(true);
    }
    m_tree->sortItems(0, Qt::AscendingOrder);
    quiet.unblock();
    if (currentEntry)
        m_tree->setCurrentItem(currentEntry);
}

// Adds an entry for an item that the controller has just created, at the top level or below a
// style, and selects it.
void CDlgDimStyMgr::InsertEntry(CItem& item, QTreeWidgetItem* parent)
{
    auto* entry = parent ? new QTreeWidgetItem(parent, QStringList(QStr(item.GetName())))
                         : new QTreeWidgetItem(m_tree, QStringList(QStr(item.GetName())));
    entry->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&item)));
    if (item.IsDimStyle())
        entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    // Item pointer and handle have to be in place before setCurrentItem, because the selection
    // signal reads the item from the entry at once.
    m_controller->SetTreeHandle(item, HandleOf(entry));
    if (parent)
        parent->setExpanded(true);
    m_tree->sortItems(0, Qt::AscendingOrder);
    m_tree->setCurrentItem(entry);
}

// Removes only the tree entry. The controller may already have destroyed the item behind it, so
// the entry's item pointer is not followed here.
void CDlgDimStyMgr::DeleteEntry(QTreeWidgetItem* entry)
{
    if (!entry)
        return;
    // The selection is cleared before the delete. Doing it afterwards would wipe out the neighbour
    // that OnSelChanged has stored in the meantime.
    if (entry == m_selectedEntry) {
        m_selectedEntry = nullptr;
        m_selected = nullptr;
    }
    delete entry; // the tree selects a neighbour, which OnSelChanged shows
}

// A null entry, as when the tree loses its current entry, leaves the stored selection as it is.
void CDlgDimStyMgr::OnSelChanged(QTreeWidgetItem* entry)
{
    if (!entry)
        return;
    m_selectedEntry = entry;
    m_selected = ItemOf(entry);
    UpdateLabels();
    qor::TDimStyle data;
    m_controller->GetItemData(*m_selected, data);
    ShowInPreview(data);
}

void CDlgDimStyMgr::ShowInPreview(const qor::TDimStyle& data)
{
    m_preview.ShowDimStyle(data);
    RedrawView(*m_view);
    // The zoom comes last because the extents depend on the dimensions just rebuilt.
    CDimStylePreview::ZoomToSamples(*m_view);
}

// Local changes can be edited only from the current style or from its child entry, so the override
// button is off for other styles. The current label changes only while the current style is
// selected; otherwise it keeps its text.
void CDlgDimStyMgr::UpdateLabels()
{
    const CItem* current = m_controller->GetCurrentItem();
    m_overrideButton->setEnabled(m_selected &&
                                 (m_selected == current || m_selected == m_controller->GetOverrideItem()));
    if (!m_selected)
        return;
    m_previewLabel->setText(QStr(m_selected->GetName()));
    if (m_selected == current)
        m_currentLabel->setText(QStr(m_selected->GetName()));
}

// Makes the selected style current, provided it is a style and not already current. Existing local
// changes are lost by this, so the user has to agree; any answer but Yes leaves everything as it
// was.
void CDlgDimStyMgr::MakeCurrent()
{
    CItem* item = m_selected;
    if (!item || item == m_controller->GetOverrideItem() || !item->IsDimStyle() ||
        item == m_controller->GetCurrentItem())
        return;
    if (CItem* local = m_controller->GetOverrideItem()) {
        if (messageBox(qor::LoadStr(Str::DstyStyleDropLocalChanges), qor::LoadStr(Str::Warning),
                       krt::mb::YesNo | krt::mb::IconQuestion) != krt::id::Yes)
            return;
        // The entry is looked up and deleted while its item still exists, since SetCurrentItem
        // destroys the item. Signals are blocked so that the selection stored for the chosen style
        // is not disturbed.
        QTreeWidgetItem* localEntry = Entry(*local);
        const QSignalBlocker quiet(m_tree);
        delete localEntry;
    }
    m_controller->SetCurrentItem(item);
    UpdateLabels();
}

// Two dialogs in a row: name and base first, then the property sheet on a copy of the base's data.
// The style is added only after the second is confirmed, so cancelling either one leaves no item
// behind.
void CDlgDimStyMgr::OnNew()
{
    CDlgDimStyMgrNewName ask(*m_controller, m_selected, this);
    if (ask.doModal() != krt::id::Ok || !ask.GetBase())
        return;
    qor::TDimStyle data;
    m_controller->GetItemData(*ask.GetBase(), data);
    if (!ShowDimStyleSheet(m_document, qor::LoadStr(Str::DstyStyleNewCaption) + ask.GetName().view(), data, this))
        return;
    // The new style goes to the top level even when it is based on the local changes of another
    // one.
    InsertEntry(*m_controller->AddNewItem(ask.GetName(), data), nullptr);
}

void CDlgDimStyMgr::OnModify()
{
    CItem* item = m_selected;
    if (!item)
        return;
    qor::TDimStyle data;
    m_controller->GetItemData(*item, data);
    if (!ShowDimStyleSheet(m_document, qor::LoadStr(Str::DstyStyleModifyCaption) + item->GetName().view(), data, this))
        return;
    // The entry is fetched up front: SetItemData may destroy the item and with it the handle.
    // After that call only entry and data may be used.
    QTreeWidgetItem* entry = Entry(*item);
    bool destroyed = false;
    m_controller->SetItemData(*item, data, destroyed);
    if (destroyed)
        DeleteEntry(entry); // local changes that now equal their style
    ShowInPreview(data);
}

// Edits the current style's local changes, starting from them if there are any and from the style
// itself if not. The style's own data stays untouched.
void CDlgDimStyMgr::OnOverride()
{
    CItem* current = m_controller->GetCurrentItem();
    if (!current)
        return;
    qor::TDimStyle data;
    m_controller->GetCurrentData(data);
    if (!ShowDimStyleSheet(m_document, qor::LoadStr(Str::DstyStyleModifyCaption) + current->GetName().view(), data,
                           this))
        return;
    CItem* local = m_controller->GetOverrideItem();
    // Also read in advance, because the item may be gone after SetCurrentData.
    QTreeWidgetItem* localEntry = local ? Entry(*local) : nullptr;
    bool created = false, destroyed = false;
    m_controller->SetCurrentData(data, created, destroyed);
    // Three cases: the first difference adds a child entry, a return to the style's data deletes
    // it, and changing existing local changes leaves the tree alone.
    if (created)
        InsertEntry(*m_controller->GetOverrideItem(), Entry(*current));
    if (destroyed)
        DeleteEntry(localEntry);
    // Needed for that third case, where no selection change refreshes the preview.
    ShowInPreview(data);
}

void CDlgDimStyMgr::OnDelete()
{
    // Taken before DeleteItem destroys the item. With nothing selected both pointers are null: the
    // controller returns 0 and DeleteEntry does nothing.
    QTreeWidgetItem* entry = m_selectedEntry;
    switch (m_controller->DeleteItem(m_selected)) {
    case 0:
        m_selected = nullptr; // destroyed with its item
        DeleteEntry(entry);
        break;
    case 1:
        messageBox(qor::LoadStr(Str::DstyStyleNotDeletedCurrent), qor::LoadStr(Str::Warning), krt::mb::IconWarning);
        break;
    // The remaining result is 2, a style that dimensions in the document still use.
    default:
        messageBox(qor::LoadStr(Str::DstyStyleNotDeletedUsed), qor::LoadStr(Str::Warning), krt::mb::IconWarning);
        break;
    }
}

// Called by the delegate when editing ends. Spaces around the name are cut off, so a name of
// blanks counts as empty. On either refusal the label keeps its old text, since only the last
// lines set it.
void CDlgDimStyMgr::OnEndLabelEdit(QTreeWidgetItem& entry, const QString& text)
{
    CItem* item = ItemOf(&entry);
    if (!item)
        return;
    const krt::String name = KStr(text.trimmed());
    if (name.IsEmpty()) {
        messageBox(qor::LoadStr(Str::DstyStyleNameEmpty), qor::LoadStr(Str::Warning), krt::mb::IconWarning);
        return;
    }
    if (!m_controller->RenameItem(item, name)) {
        messageBox(qor::LoadStr(Str::DstyStyleNameUsed), qor::LoadStr(Str::Warning), krt::mb::IconWarning);
        return;
    }
    UpdateLabels();
    entry.setText(0, QStr(item->GetName()));
    // The changed name may belong elsewhere in the order. Sorting moves the entry without
    // replacing it, so the handles remain valid.
    m_tree->sortItems(0, Qt::AscendingOrder);
}

bool CDlgDimStyMgr::PreTranslateMessage(krt::GMsg& msg)
{
    // Return and Escape belong to a name being edited.
    if (dynamic_cast<GEatReturnEdit*>(focusWidget()))
        return false;
    return CQUORDialog::PreTranslateMessage(msg);
}

// The only place where the edits reach the document. On any other way out the controller is
// destroyed along with its working copies and deleted list.
void CDlgDimStyMgr::OnOK()
{
    CQUORDialog::OnOK();
    m_controller->ApplyDimStyleChanges();
}

// --- the new style's name

CDlgDimStyMgrNewName::CDlgDimStyMgrNewName(CDimStyleCtrlDlg& controller, CItem* proposedBase, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_controller(controller), m_proposedBase(proposedBase),
      m_combo(new QComboBox(this)), m_edit(new QLineEdit(this))
{
    setWindowTitle(QStr(Str::DstyNewTitle));
    SetControlId(m_combo, kBase);
    SetControlId(m_edit, kName);
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // Each row carries its item pointer instead of an index, so sorting the rows below does not
    // break the link to the items. Local changes are listed too and can serve as a base.
    for (CItem* item : m_controller.AllItems())
        m_combo->addItem(QStr(item->GetName()), QVariant::fromValue(static_cast<void*>(item)));
    m_combo->model()->sort(0);
    // Without a proposed base, or if its name is not found, the first row after sorting is chosen.
    const int proposed = proposedBase ? m_combo->findText(QStr(proposedBase->GetName()), Qt::MatchExactly) : -1;
    m_combo->setCurrentIndex(proposed >= 0 ? proposed : 0);
    m_edit->setText(QStr(ProposedName(m_controller)));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStr(Str::DstyNewName), this), 0, 0);
    grid->addWidget(m_edit, 0, 1);
    grid->addWidget(new QLabel(QStr(Str::DstyNewBasedOn), this), 1, 0);
    grid->addWidget(m_combo, 1, 1);
    grid->setColumnMinimumWidth(1, 200);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    QDialogButtonBox* buttons = CreateOkCancel();
    if (auto* ok = Control<QPushButton>(krt::id::Ok))
        ok->setText(QStr(Str::DstyNewContinue));
    layout->addWidget(buttons);
}

// Takes the lowest free number: with 1 and 3 in use it proposes 2. The loop ends because the list
// is finite; with five items the sixth try succeeds at the latest.
krt::String CDlgDimStyMgrNewName::ProposedName(const CDimStyleCtrlDlg& controller)
{
    const krt::String prefix = qor::LoadStr(Str::DstyStyleNewNamePrefix);
    for (int n = 1;; ++n)
        if (krt::String name = prefix + std::string_view(std::to_string(n)); !controller.IsNameUsed(name, nullptr))
            return name;
}

bool CDlgDimStyMgrNewName::OnInitDialog()
{
    m_edit->setFocus();
    m_edit->selectAll();
    return false; // the name, ready to be typed over
}

// Checks the typed name against all items, including styles added in this session. On a refusal
// the base class is not called, so the dialog stays open with the name selected for correction.
void CDlgDimStyMgrNewName::OnOK()
{
    const krt::String name = KStr(m_edit->text().trimmed());
    if (name.IsEmpty() || m_controller.IsNameUsed(name, nullptr)) {
        m_edit->selectAll();
        m_edit->setFocus();
        messageBox(qor::LoadStr(name.IsEmpty() ? Str::DstyStyleNameEmpty : Str::DstyStyleNameExists),
                   qor::LoadStr(Str::Warning), krt::mb::IconWarning);
        return;
    }
    // A typed base must be one of the listed items; any other text keeps the listed choice.
    int index = m_combo->findText(m_combo->currentText(), Qt::MatchFixedString);
    // The text match above ignores case, so typing "iso" finds "ISO". Text that matches no row
    // falls back to the proposed base and, failing that, to the first row.
    if (index < 0)
        index = m_combo->findData(QVariant::fromValue(static_cast<void*>(m_proposedBase)));
    if (index < 0)
        index = 0;
    // Base and name are stored before the dialog closes, because OnNew reads them after doModal
    // returns.
    m_base = static_cast<CItem*>(m_combo->itemData(index).value<void*>());
    m_name = name;
    CQUORDialog::OnOK();
}

// Returns true when the user confirmed, whether or not anything changed. The changes are in the
// document by then, since OnOK applies them before doModal returns.
bool ShowDimStyleMgrDlg(CQUORView& view)
{
    CDlgDimStyMgr dialog(view.GetQUOR(), &view);
    return dialog.doModal() == krt::id::Ok;
}
