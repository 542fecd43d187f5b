/*
 * Shows labelled values in a two-column view and lets one of them at a time be edited in place.
 * The rows live in Impl::rows; the model reads them, and the delegate paints them and passes keys
 * and focus losses to Commit, Cancel and FocusLeft. A changed value goes from the editor through
 * the range check and the owner's validation into its row, then out through OnValueChanged.
 * Validation may refill the grid, so Commit looks its row up again by id afterwards. ResetData
 * starts a refill, and a queued FinishRefill restores the scroll position and settles the current
 * row.
 */
#include "platform/window/propertygrid/CPropertyCtrl.h"

#include "platform/window/ModalSeam.h"
#include "platform/window/propertygrid/CPropertyTypeClass.h"
#include "platform/window/propertygrid/IPropertyCtrlEvent.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace krt {
namespace {

constexpr int kValueColumn = 1;
// The label column is never narrower than this, and takes at most this share of the width from the values.
constexpr int kLabelMinWidth = 140;
constexpr double kLabelMaxShare = 0.6;

enum class EditorKind
{
    Edit,
    Combo,
    OwnerDraw,
    Check
};

// One line of the grid. The type is a plain pointer that the grid never deletes, so it must
// outlive the row. The text is a cached ValueText of the value and has to be renewed whenever the
// value changes.
struct Row
{
    bool section = false;
    std::int32_t id = 0;
    QString label;
    std::uint32_t flags = 0;
    CPolyValue value;
    CPropertyTypeClass* type = nullptr;
    QString text;
    QPixmap bitmap;
    bool hasButton = false;

    // Rows without a type count as read-only. Commit and the list editors use the type without
    // testing it, and rely on editors being opened for editable rows alone.
    bool Editable() const { return !section && type && !(flags & propflag::ReadOnly); }
};

// The row's editor: its flags' editor bits, else its type's control kind; `pointers` tells how list values
// travel.
EditorKind KindOf(const Row& row, bool& pointers)
{
    // The type's own answer comes first and holds for the kinds whose flags say nothing about
    // pointers; the combo and owner-draw flags override it below.
    pointers = row.type && row.type->GetType() == ptPointer;
    switch (row.flags & propflag::EditorMask) {
    case propflag::EditorEdit:
        return EditorKind::Edit;
    case propflag::EditorComboPointer:
        pointers = true;
        return EditorKind::Combo;
    case propflag::EditorOwnerDrawPointer:
        pointers = true;
        return EditorKind::OwnerDraw;
    case propflag::EditorCheck:
        return EditorKind::Check;
    case propflag::EditorComboInt:
        pointers = false;
        return EditorKind::Combo;
    case propflag::EditorOwnerDrawInt:
        pointers = false;
        return EditorKind::OwnerDraw;
    default:
        break;
    }
    // Reached when the flags name no editor. A row without a type is treated as plain text.
    switch (row.type ? row.type->GetCtrlType() : ctEdit) {
    case ctCombo:
        return EditorKind::Combo;
    case ctOwnerDrawCombo:
        return EditorKind::OwnerDraw;
    case ctCheck:
        return EditorKind::Check;
    default:
        return EditorKind::Edit;
    }
}

// An empty value shows as blank, without asking the type to format it.
QString ValueText(const Row& row)
{
    if (row.value.IsEmpty())
        return {};
    const String text = row.type ? row.type->ToString(row.value) : row.value.GetStringValue();
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.Size()));
}

String ToKrt(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return String(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The one open editor: a line edit, list or check, with the row's button beside it when it has one.
class RowEditor : public QWidget
{
public:
    explicit RowEditor(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

    // CreateEditor fills in one of the three controls, and the other two stay null. That is how
    // the methods here tell which kind of editor this is.
    QWidget* Control() const
    {
        if (edit)
            return edit;
        if (combo)
            return static_cast<QWidget*>(combo);
        return check;
    }

    // Returns false when the control holds nothing usable: text the type cannot parse, or a list
    // with no entry chosen. List entries carry their value as a 64-bit integer, and `pointers`
    // says whether that number is a pointer or a plain integer.
    bool Read(const CPropertyTypeClass& type, CPolyValue& value) const
    {
        if (edit)
            return type.FromString(ToKrt(edit->text()).view(), value);
        if (combo) {
            if (combo->currentIndex() < 0)
                return false;
            value = ValueOfItemData(combo->currentData().toLongLong(), pointers);
            return true;
        }
        value = CPolyValue(check->isChecked());
        return true;
    }

    // After a refusal a list or check shows the row's value again; a line edit keeps the typed text.
    void ShowValue(const Row& row)
    {
        if (combo) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(-1);
            // Starts from no selection, so a value that is not in the list shows as none. The loop
            // runs to the end, so of several matching entries the last one is shown.
            for (int i = 0; i < combo->count(); ++i)
                if (row.type->AreSameComboItem(row.value, combo->itemData(i).toLongLong()))
                    combo->setCurrentIndex(i);
            modified = false;
        } else if (check) {
            // Without the block, setChecked would emit toggled, and its handler would mark the
            // editor modified and commit again.
            const QSignalBlocker block(check);
            check->setChecked(row.value.GetBoolValue());
            check->setText(ValueText(row));
            modified = false;
        }
    }

    std::int32_t id = 0;
    bool pointers = false;
    // Set by the user's own changes. Commit closes an unmodified editor without asking the owner
    // anything.
    bool modified = false;
    bool closing = false; // on its way out: its focus loss keeps nothing
    QLineEdit* edit = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* check = nullptr;
    QToolButton* button = nullptr;
};

// Events arrive at the inner control, while the RowEditor is one of its ancestors, hence the climb
// through the parents. Gives null for an object outside any editor.
RowEditor* EditorOf(QObject* object)
{
    for (; object; object = object->parent())
        if (auto* editor = dynamic_cast<RowEditor*>(object))
            return editor;
    return nullptr;
}

// Draws the entries of an owner-drawn list through the row's type.
class OwnerDrawnEntry : public QStyledItemDelegate
{
public:
    OwnerDrawnEntry(const CPropertyTypeClass& type, QObject* parent) : QStyledItemDelegate(parent), m_type(type) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style first draws the entry without its text, which gives the background and the
        // selection; the type then draws on top. The save and restore keep the type's pen, brush
        // or clip from reaching the next entry.
        QStyleOptionViewItem blank = option;
        initStyleOption(&blank, index);
        blank.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &blank, painter);
        painter->save();
        m_type.DrawItem(*painter, option.rect, index.data(Qt::UserRole).toLongLong(),
                        option.state & QStyle::State_Selected);
        painter->restore();
    }

private:
    const CPropertyTypeClass& m_type;
};

// Calls back when the watched widget changes its size.
class ResizeWatch : public QObject
{
public:
    ResizeWatch(std::function<void()> resized, QObject* parent) : QObject(parent), m_resized(std::move(resized)) {}

    // Watches without consuming: returning false lets the resize go on to the widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

// A list whose closed face shows the chosen entry as the row's type draws it, not as a bare text.
class OwnerDrawnCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // With a null type the combo paints as an ordinary one. The type is kept by pointer and must
    // outlive the combo's painting.
    void SetType(const CPropertyTypeClass* type)
    {
        m_type = type;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_type) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Text and icon are cleared so that the style draws just the frame and the arrow, leaving
        // the field free for the type's drawing.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.save();
        m_type->DrawItem(painter, field, currentData().toLongLong(), false);
        painter.restore();
    }

private:
    const CPropertyTypeClass* m_type = nullptr;
};

} // namespace

class CPropertyCtrl::Impl
{
public:
    Impl(CPropertyCtrl& owner, IPropertyCtrlEvent& events);

    class Model;
    class Delegate;

    QWidget* CreateEditor(QWidget* parent, int index);
    // Reads, validates, keeps and reports the editor's value, then moves `step` editable rows on (0: stays).
    bool Commit(RowEditor* editor, int step);
    void Cancel(RowEditor* editor);
    void Close(RowEditor* editor, QAbstractItemDelegate::EndEditHint hint);
    void FocusLeft(RowEditor* editor, Qt::FocusReason reason);
    void MoveEdit(std::int32_t fromId, int step);
    void CurrentChanged(const QModelIndex& current);
    void FinishRefill();
    void Append(Row row);
    // Widens the label column to the longest label, within the share the values leave it.
    void FitLabels();
    bool Within(const QWidget* widget) const;

    CPropertyCtrl& owner;
    IPropertyCtrlEvent& events;
    Model* model = nullptr;
    Delegate* delegate = nullptr;
    QTreeView* view = nullptr;
    std::vector<Row> rows;
    // Positions of the property rows by id. Sections are left out, and a repeated id keeps its
    // first position. Rows are only appended or all cleared, so a stored position stays right
    // until the next ResetData.
    std::unordered_map<std::int32_t, int> indexById;
    int labelWidth = 0; // of the longest label, with the cell's margins
    // Becomes null by itself when the editor is deleted. Deletion is deferred, so a closed editor
    // can still be here for a while, hidden; users of this pointer test isHidden for that reason.
    QPointer<RowEditor> openEditor;
    // True while Commit runs its checks and callbacks. It stops a focus loss or signal caused by
    // them from committing the same value a second time.
    bool committing = false;
    bool dying = false;
    // The property last reported to the owner as focused, 0 for none. CurrentChanged compares
    // against it so that each change is reported once.
    std::int32_t focusedId = 0;

    // What a refill keeps: the current row's id and the scroll position before the first ResetData.
    struct Kept
    {
        std::int32_t id;
        int scroll;
    };
    // Set from the first ResetData of a refill until FinishRefill; having a value means a refill
    // is in progress.
    std::optional<Kept> kept;
};

class CPropertyCtrl::Impl::Model : public QAbstractTableModel
{
public:
    Model(Impl& impl, QObject* parent) : QAbstractTableModel(parent), m_impl(impl) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_impl.rows.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    // The view asks about its current index too, which is invalid while no row is current.
    bool HasRow(const QModelIndex& index) const
    {
        return index.isValid() && static_cast<std::size_t>(index.row()) < m_impl.rows.size();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!HasRow(index))
            return {};
        const Row& row = m_impl.rows[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() == 0)
                return row.label;
            return row.text;
        case Qt::ToolTipRole: // the whole text where the column cuts it short
            return index.column() == 0 || row.section ? row.label : row.text;
        case Qt::FontRole:
            if (row.section) {
                QFont font = m_impl.owner.font();
                font.setBold(true);
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            if (!row.section && (row.flags & propflag::ReadOnly))
                return m_impl.owner.palette().brush(QPalette::Disabled, QPalette::Text);
            return {};
        case Qt::BackgroundRole:
            if (row.section)
                return m_impl.owner.palette().brush(QPalette::Button);
            return {};
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!HasRow(index))
            return Qt::NoItemFlags;
        const Row& row = m_impl.rows[static_cast<std::size_t>(index.row())];
        // A section can be neither selected nor edited; it is just a heading.
        if (row.section)
            return Qt::ItemIsEnabled;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == kValueColumn && row.Editable())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // Each Begin and End pair has to enclose the change to Impl::rows, since the view takes its
    // row count from there.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginAppend(int at) { beginInsertRows({}, at, at); }
    void EndAppend() { endInsertRows(); }
    void RowChanged(int at) { emit dataChanged(index(at, 0), index(at, 1)); }

private:
    Impl& m_impl;
};

// Opens the row's editor and takes its keys: Enter keeps, Esc reverts, Tab and Shift+Tab keep and move on;
// leaving it keeps the value. Qt's own commit path is not used, so a value passes the owner's checks once.
class CPropertyCtrl::Impl::Delegate : public QStyledItemDelegate
{
public:
    Delegate(Impl& impl, QObject* parent) : QStyledItemDelegate(parent), m_impl(impl) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return m_impl.CreateEditor(parent, index.row());
    }
    // CreateEditor has already filled the control. Left empty, this also keeps a data change in
    // the row from overwriting what the user is typing.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }
    // Deferred, because the close can start inside a signal of the editor's own control, such as
    // toggled, which must still exist when its handler returns.
    void destroyEditor(QWidget* editor, const QModelIndex&) const override { editor->deleteLater(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Row& row = m_impl.rows[static_cast<std::size_t>(index.row())];
        bool pointers = false;
        if (index.column() != kValueColumn || row.section || !row.type ||
            KindOf(row, pointers) != EditorKind::OwnerDraw) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem blank = option;
        initStyleOption(&blank, index);
        blank.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &blank, painter, blank.widget);
        painter->save();
        row.type->DrawItem(*painter, option.rect, ItemDataOf(row.value), option.state & QStyle::State_Selected);
        painter->restore();
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The base class's filter is not called, so its own handling of Enter, Tab and focus loss
        // does not run beside this one.
        RowEditor* editor = EditorOf(object);
        if (!editor)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_impl.Commit(editor, 0);
                return true;
            case Qt::Key_Escape:
                m_impl.Cancel(editor);
                return true;
            case Qt::Key_Tab:
                // Shift+Tab may arrive as Key_Tab with the modifier or as Key_Backtab, and both
                // step back. The key is consumed even when the commit is refused, so the focus
                // stays in the editor.
                m_impl.Commit(editor, key->modifiers() & Qt::ShiftModifier ? -1 : 1);
                return true;
            case Qt::Key_Backtab:
                m_impl.Commit(editor, -1);
                return true;
            default:
                return false;
            }
        }
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Accepting the override makes Qt deliver the key to the editor as a key press.
            // Otherwise a shortcut of the window on Esc or Enter could take it first.
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        // The event is passed on afterwards, because the control needs its own focus handling,
        // such as hiding the cursor.
        if (event->type() == QEvent::FocusOut)
            m_impl.FocusLeft(editor, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }

    void Close(QWidget* editor, EndEditHint hint) { emit closeEditor(editor, hint); }

private:
    Impl& m_impl;
};

CPropertyCtrl::Impl::Impl(CPropertyCtrl& ownerCtrl, IPropertyCtrlEvent& eventSink) : owner(ownerCtrl), events(eventSink)
{}

void CPropertyCtrl::Impl::FitLabels()
{
    if (dying)
        return;
    // The upper limit is 60% of the viewport but never below the minimum, as std::clamp needs its
    // bounds in order. With a longest label of 400, a viewport of 500 gives 300; a viewport of 200
    // gives a share of 120, which is raised to 140.
    const int most = std::max(kLabelMinWidth, static_cast<int>(view->viewport()->width() * kLabelMaxShare));
    view->header()->resizeSection(0, std::clamp(labelWidth, kLabelMinWidth, most));
}

// The owner itself counts as within, a null widget does not. Parents are followed across window
// borders, so a list's popup belongs to the grid.
bool CPropertyCtrl::Impl::Within(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget())
        if (widget == &owner)
            return true;
    return false;
}

QWidget* CPropertyCtrl::Impl::CreateEditor(QWidget* parent, int index)
{
    const Row& row = rows[static_cast<std::size_t>(index)];
    auto* editor = new RowEditor(parent);
    editor->id = row.id;
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::int32_t id = row.id;
    switch (KindOf(row, editor->pointers)) {
    case EditorKind::Edit:
        editor->edit = new QLineEdit(row.text, editor);
        editor->edit->setFrame(false);
        QObject::connect(editor->edit, &QLineEdit::textEdited, editor, [editor] { editor->modified = true; });
        break;
    case EditorKind::Combo:
    case EditorKind::OwnerDraw: {
        auto* face = new OwnerDrawnCombo(editor);
        editor->combo = face;
        QComboBox& list = *editor->combo;
        events.OnFillList(id, list);
        // The owner may have refilled the grid meanwhile; the row is read again by id.
        const int at = owner.GetIndex(id);
        if (at < 0)
            break;
        const Row& current = rows[static_cast<std::size_t>(at)];
        // The owner's entries take precedence; the type's values are used only when OnFillList
        // added none. The raw value goes into the item data, where Read and ShowValue look for it.
        if (list.count() == 0) {
            std::vector<std::int64_t> values;
            current.type->EnumValues(values, editor->pointers);
            for (const std::int64_t value : values) {
                const String text = current.type->ToString(ValueOfItemData(value, editor->pointers));
                list.addItem(QString::fromUtf8(text.c_str()), QVariant::fromValue<qlonglong>(value));
            }
        }
        bool listed = false; // the list's own flag stays: EnumValues may have set it
        if (KindOf(current, listed) == EditorKind::OwnerDraw && current.type) {
            list.setItemDelegate(new OwnerDrawnEntry(*current.type, &list));
            // The item delegate draws the entries of the opened list, while SetType covers the
            // closed face; each needs the type separately.
            face->SetType(current.type);
        }
        editor->ShowValue(current);
        // Choosing an entry commits at once. Qt emits activated for the user's choice even when
        // the same entry is picked again, so that also passes through the owner's checks.
        QObject::connect(&list, &QComboBox::activated, editor, [this, editor] {
            editor->modified = true;
            Commit(editor, 0);
        });
        break;
    }
    case EditorKind::Check:
        editor->check = new QCheckBox(row.text, editor);
        // Set before the signal is connected, so showing the initial state does not commit it.
        editor->check->setChecked(row.value.GetBoolValue());
        QObject::connect(editor->check, &QCheckBox::toggled, editor, [this, editor] {
            editor->modified = true;
            Commit(editor, 0);
        });
        break;
    }
    QWidget* control = editor->Control();
    layout->addWidget(control, 1);
    if (row.hasButton) {
        editor->button = new QToolButton(editor);
        if (row.bitmap.isNull())
            editor->button->setText(QStringLiteral("..."));
        else
            editor->button->setIcon(QIcon(row.bitmap));
        // Clicking the button must not take the focus from the control; the loss would commit and
        // close the editor before the owner hears of the click.
        editor->button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(editor->button, &QToolButton::clicked, editor, [this, id] { events.OnButtonClick(id); });
        layout->addWidget(editor->button);
    }
    // Focus given to the editor passes on to its control. Keys and focus losses occur there too,
    // so the delegate's filter is installed on the control rather than on the widget around it.
    editor->setFocusProxy(control);
    control->installEventFilter(delegate);
    openEditor = editor;
    return editor;
}

bool CPropertyCtrl::Impl::Commit(RowEditor* editor, int step)
{
    // A nested call reports failure, so its caller does not take the value as kept.
    if (committing)
        return false;
    const std::int32_t id = editor->id;
    int index = owner.GetIndex(id);
    // The property vanished in a refill; there is no row to store into, so the editor is dropped
    // without reporting.
    if (index < 0) {
        Cancel(editor);
        return false;
    }
    // The callbacks below may lead to the editor's deletion; the guard turns null then, and is
    // tested before the editor is touched again.
    QPointer<RowEditor> guard(editor);
    {
        const QScopedValueRollback<bool> scope(committing, true);
        if (editor->modified) {
            const Row& row = rows[static_cast<std::size_t>(index)];
            // Works on a copy, so the row keeps its old value until the owner has accepted the new
            // one.
            CPolyValue value = row.value;
            if (!editor->Read(*row.type, value)) {
                QApplication::beep();
                return false;
            }
            const std::uint32_t flags = row.flags;
            std::int32_t minimum = 0;
            std::int32_t maximum = 0;
            // Applies to 32-bit integers for which the owner gives a range. Both limits are
            // allowed: with 1 and 10, the values 1 and 10 pass while 0 and 11 beep and leave the
            // editor open.
            if (value.GetType() == CPolyValue::Int32 && events.OnGetRange(id, flags, minimum, maximum) &&
                (value.GetInt32Value() < minimum || value.GetInt32Value() > maximum)) {
                QApplication::beep();
                return false;
            }
            // The owner may run a modal dialog here and may refill the grid: rows are found again by id.
            const bool accepted = events.OnValidateValue(id, flags, value);
            index = owner.GetIndex(id);
            if (!accepted) {
                if (guard && index >= 0)
                    guard->ShowValue(rows[static_cast<std::size_t>(index)]);
                return false;
            }
            // A refill during validation may have removed the property. The value is then not
            // stored, but OnValueChanged still reports it.
            if (index >= 0) {
                Row& kept = rows[static_cast<std::size_t>(index)];
                kept.value = value;
                kept.text = ValueText(kept);
                model->RowChanged(index);
            }
            // The editor closes before the owner is told, so a refill made in OnValueChanged does
            // not find it open. `committing` is still set here, which keeps the focus loss of
            // closing from starting another commit.
            if (guard)
                Close(guard, QAbstractItemDelegate::NoHint);
            events.OnValueChanged(id, value);
        } else if (guard) {
            Close(guard, QAbstractItemDelegate::NoHint);
        }
    }
    // Waits for the scope above to clear `committing`, so the next editor opens outside this
    // commit. It goes by id, because the owner may have moved the rows.
    if (step)
        MoveEdit(id, step);
    return true;
}

// The row is not written while the user edits, so closing the editor is all that a revert takes.
void CPropertyCtrl::Impl::Cancel(RowEditor* editor)
{
    Close(editor, QAbstractItemDelegate::RevertModelCache);
}

void CPropertyCtrl::Impl::Close(RowEditor* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refill has already let go of the editors it found open.
    if (editor->closing || editor->isHidden())
        return;
    // Set before the signal goes out, because closing takes the focus from the control and
    // FocusLeft must then do nothing.
    editor->closing = true;
    delegate->Close(editor, hint);
}

void CPropertyCtrl::Impl::FocusLeft(RowEditor* editor, Qt::FocusReason reason)
{
    // These losses do not mean that the user has left the value: a modal box of the owner is
    // running, a popup has opened, or another window became active. The editor stays open with its
    // text through them.
    if (dying || committing || editor->closing || ModalSeam::Depth() > 0 || reason == Qt::PopupFocusReason ||
        reason == Qt::ActiveWindowFocusReason)
        return;
    // The focus may stay within the editor across windows: a list's popup is a window of its own.
    for (const QWidget* now = QApplication::focusWidget(); now; now = now->parentWidget())
        if (now == editor)
            return;
    QPointer<RowEditor> guard(editor);
    // The focus has already gone, so a refused value cannot be held for correction as it is after
    // Enter. Text the type cannot parse beeps in Commit, and the editor is then closed with the
    // old value kept.
    if (!Commit(editor, 0) && guard)
        Cancel(guard);
}

// Goes in the direction of `step` past sections and read-only rows to the next editable one. If
// row 4 is a section and row 5 is read-only, a step of 1 from row 3 opens row 6. At either end it
// stops without wrapping around.
void CPropertyCtrl::Impl::MoveEdit(std::int32_t fromId, int step)
{
    const int from = owner.GetIndex(fromId);
    if (from < 0)
        return;
    for (int at = from + step; at >= 0 && at < static_cast<int>(rows.size()); at += step)
        if (rows[static_cast<std::size_t>(at)].Editable()) {
            owner.EditProperty(rows[static_cast<std::size_t>(at)].id);
            return;
        }
}

void CPropertyCtrl::Impl::CurrentChanged(const QModelIndex& current)
{
    if (dying)
        return;
    // 0 stands for no property: either nothing is current or a section is.
    std::int32_t id = 0;
    if (current.isValid() && !rows[static_cast<std::size_t>(current.row())].section)
        id = rows[static_cast<std::size_t>(current.row())].id;
    if (kept && id == 0)
        return; // a refill in progress: the current row comes back or is given up when it ends
    // A refill that brings the focused property back ends here, so the owner sees no loss and
    // regain of focus.
    if (id == focusedId)
        return;
    const std::int32_t previous = focusedId;
    // Updated before the callbacks, so that a change of row made inside one of them compares
    // against the new state. The old property is told of its loss before the new one gains the
    // focus.
    focusedId = id;
    if (previous)
        events.OnFocusProperty(previous, false);
    if (id)
        events.OnFocusProperty(id, true);
}

void CPropertyCtrl::Impl::FinishRefill()
{
    if (!kept)
        return;
    // Copied and cleared first: while `kept` is set, CurrentChanged ignores an id of 0, and the
    // call at the end could not report a property that did not return.
    const Kept was = *kept;
    kept.reset();
    // The scroll bar's range has to reflect the new rows before its value is set. A saved position
    // of 40 with a new maximum of 25 becomes 25.
    view->doItemsLayout();
    QScrollBar& bar = *view->verticalScrollBar();
    bar.setValue(std::min(was.scroll, bar.maximum()));
    CurrentChanged(view->currentIndex());
}

void CPropertyCtrl::Impl::Append(Row row)
{
    const int at = static_cast<int>(rows.size());
    const bool section = row.section;
    const std::int32_t id = row.id;
    model->BeginAppend(at);
    // Sections stay out of the index, so a section number never hides a property with the same id.
    if (!section)
        indexById.emplace(id, at);
    rows.push_back(std::move(row));
    model->EndAppend();
    if (section) {
        // Has to follow EndAppend, since the view can span a row only once it knows of it.
        view->setFirstColumnSpanned(at, {}, true);
        return;
    }
    // The label is read from the stored row, because `row` has been moved from. The width only
    // grows here; ResetData sets it back to 0.
    if (const int width = view->fontMetrics().horizontalAdvance(rows.back().label) + 12; width > labelWidth) {
        labelWidth = width;
        FitLabels();
    }
    // The property that was current before the refill becomes current again as soon as its row
    // arrives.
    if (kept && id == kept->id)
        view->selectionModel()->setCurrentIndex(model->index(at, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

CPropertyCtrl::CPropertyCtrl(IPropertyCtrlEvent& events, QWidget* parent)
    : QWidget(parent), m_impl(std::make_unique<Impl>(*this, events))
{
    // The lambdas below capture this reference, so none of them may run once m_impl is gone; the
    // destructor sees to that by disconnecting and deleting the view.
    Impl& impl = *m_impl;
    impl.view = new QTreeView(this);
    impl.model = new Impl::Model(impl, this);
    impl.delegate = new Impl::Delegate(impl, this);
    QTreeView& view = *impl.view;
    view.setModel(impl.model);
    view.setItemDelegate(impl.delegate);
    view.setRootIsDecorated(false);
    view.setHeaderHidden(true);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    view.header()->setSectionResizeMode(0, QHeaderView::Interactive);
    view.header()->setStretchLastSection(true);
    view.header()->resizeSection(0, kLabelMinWidth);
    // A narrower or wider grid gives its labels another share.
    view.viewport()->installEventFilter(new ResizeWatch([&impl] { impl.FitLabels(); }, &view));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&view);

    connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&impl](const QModelIndex& current) { impl.CurrentChanged(current); });
    const auto editRow = [this, &impl](const QModelIndex& index) {
        if (index.isValid())
            EditProperty(impl.rows[static_cast<std::size_t>(index.row())].id);
    };
    connect(&view, &QAbstractItemView::clicked, this, editRow);
    connect(&view, &QAbstractItemView::activated, this, editRow);
    connect(qApp, &QApplication::focusChanged, this, [&impl](QWidget* old, QWidget* now) {
        // Reports the step from inside the grid to outside it, which includes no widget having the
        // focus at all. While a modal run is in progress, the focus counts as merely lent.
        if (impl.Within(old) && !impl.Within(now) && ModalSeam::Depth() == 0)
            impl.events.OnLeaveControl();
    });
}

CPropertyCtrl::~CPropertyCtrl()
{
    // The view and an open editor go while the grid's state is still whole; their focus and current-row
    // changes on the way out reach nobody.
    Impl& impl = *m_impl;
    impl.dying = true;
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(impl.view->selectionModel(), nullptr, this, nullptr);
    // Deleted here by hand: the members of this class are destroyed before QWidget deletes its
    // children, so the view would otherwise outlive the rows.
    delete impl.view;
    impl.view = nullptr;
}

bool CPropertyCtrl::Create(const QRect& rect, QWidget* parent, std::uint32_t /*ctrlId*/, std::uint32_t style)
{
    constexpr std::uint32_t kVisible = 0x10000000;
    // setParent hides a widget, so it is called only when the parent really changes.
    if (parent != parentWidget())
        setParent(parent);
    setGeometry(rect);
    if (style & kVisible)
        show();
    return true;
}

void CPropertyCtrl::ResetData()
{
    Impl& impl = *m_impl;
    // Only the first reset of a refill records the state; by a second one the view may already be
    // empty. The queued call runs after the owner's current code returns, normally when the rows
    // are in again, and is dropped if the grid is deleted first.
    if (!impl.kept) {
        impl.kept = Impl::Kept{GetCurrentPropertyId(), impl.view->verticalScrollBar()->value()};
        QMetaObject::invokeMethod(
            this, [&impl] { impl.FinishRefill(); }, Qt::QueuedConnection);
    }
    impl.model->BeginReset();
    impl.rows.clear();
    impl.indexById.clear();
    impl.labelWidth = 0;
    impl.model->EndReset();
}

void CPropertyCtrl::InsertSection(const String& title, int section)
{
    Row row;
    row.section = true;
    row.id = section;
    row.label = QString::fromUtf8(title.c_str(), static_cast<qsizetype>(title.Size()));
    m_impl->Append(std::move(row));
}

void CPropertyCtrl::InsertProperty(std::int32_t id, const String& label, std::uint32_t flags, const CPolyValue& value,
                                   CPropertyTypeClass* type, const QPixmap* bitmap)
{
    Row row;
    row.id = id;
    row.label = QString::fromUtf8(label.c_str(), static_cast<qsizetype>(label.Size()));
    row.flags = flags;
    row.value = value;
    row.type = type;
    row.text = ValueText(row);
    // The pointer decides whether there is a button, and the pixmap what it shows: a null pointer
    // means no button, a null pixmap one labelled with three dots.
    if (bitmap) {
        row.hasButton = true;
        row.bitmap = *bitmap;
    }
    m_impl->Append(std::move(row));
}

// Gives -1 for an unknown id and for a section's number.
int CPropertyCtrl::GetIndex(std::int32_t id) const
{
    const auto found = m_impl->indexById.find(id);
    return found == m_impl->indexById.end() ? -1 : found->second;
}

CPropertyTypeClass* CPropertyCtrl::GetPropertyTypeClass(int index) const
{
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    return m_impl->rows[static_cast<std::size_t>(index)].type;
}

// On false the caller's value is left as it was: for a bad index, a section or an empty value.
bool CPropertyCtrl::GetCurrentPropertyValue(int index, CPolyValue& value) const
{
    if (index < 0 || index >= GetRowCount())
        return false;
    const Row& row = m_impl->rows[static_cast<std::size_t>(index)];
    if (row.section || row.value.IsEmpty())
        return false;
    value = row.value;
    return true;
}

String CPropertyCtrl::GetValueText(int index) const
{
    if (index < 0 || index >= GetRowCount())
        return {};
    return ToKrt(m_impl->rows[static_cast<std::size_t>(index)].text);
}

int CPropertyCtrl::GetRowCount() const
{
    return static_cast<int>(m_impl->rows.size());
}

std::int32_t CPropertyCtrl::GetCurrentPropertyId() const
{
    const QModelIndex current = m_impl->view->currentIndex();
    if (!current.isValid())
        return 0;
    const Row& row = m_impl->rows[static_cast<std::size_t>(current.row())];
    return row.section ? 0 : row.id;
}

bool CPropertyCtrl::EditProperty(std::int32_t id)
{
    const int at = GetIndex(id);
    if (at < 0 || !m_impl->rows[static_cast<std::size_t>(at)].Editable())
        return false;
    const QModelIndex index = m_impl->model->index(at, kValueColumn);
    m_impl->view->selectionModel()->setCurrentIndex(index,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The editor is already open for this property; opening it again would lose what has been
    // typed.
    if (m_impl->openEditor && m_impl->openEditor->id == id && !m_impl->openEditor->isHidden())
        return true;
    m_impl->view->edit(index);
    // The proxy passes the focus to the control, and with the Tab reason a line edit selects its
    // whole text, ready to be typed over.
    if (m_impl->openEditor)
        m_impl->openEditor->setFocus(Qt::TabFocusReason);
    return m_impl->openEditor != nullptr;
}

QWidget* CPropertyCtrl::GetEditor() const
{
    RowEditor* editor = m_impl->openEditor;
    // A hidden editor is closed and waiting for its deletion, so it counts as none.
    return editor && !editor->isHidden() ? editor->Control() : nullptr;
}

QTreeView& CPropertyCtrl::View() const
{
    return *m_impl->view;
}

} // namespace krt
