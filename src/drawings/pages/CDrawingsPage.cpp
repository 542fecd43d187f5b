/*
 * Shows the document's drawings as a six-column list, flat or grouped by type, where they can be
 * added, deleted, moved, renamed and recoloured. Rows keep a raw pointer to their record: a click
 * changes the record or m_state, then the row is refilled from it and its type row recomputed from
 * its children. The flat rows are themselves the order; the grouped view relies on m_order,
 * collected before those rows go. m_remembered and m_clicks decide when a name click opens the
 * editor and when moving and deleting are allowed. OnOK passes the hidden records, then the order,
 * to m_state.Apply.
 */
#include "drawings/pages/CDrawingsPage.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/CQUORDialog.h"
#include "drawings/pages/DrawingIcons.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/tables/CColors.h"
#include "platform/window/GDrawTools.h"
#include "platform/window/MessageBox.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

using drawingicons::Cell;

// The view mode lives for the process only: the dialog opens grouped or flat as it was last left.
bool s_treeView = false;

// Columns 1 to 5; the name takes the rest. The colour column grows beyond its least width until the longest
// colour name fits beside the swatch.
constexpr int kFixedWidths[] = {40, 50, 65, 60, 120};
// The sum of the five widths above: 40 + 50 + 65 + 60 + 120. The two must change together, since
// the list's constructor takes the colour entry out of this total to get its least width.
constexpr int kFixedTotal = 335;

// Images are handled as plain ints because m_images also holds the type icons added at run time,
// which have no Cell value.
int Img(Cell cell)
{
    return static_cast<int>(cell);
}

// The name cell's editor goes back to the page (which may refuse the name); the colour cell is painted.
class CDrawingCellDelegate final : public QStyledItemDelegate
{
public:
    // The list is the delegate's QObject parent and so destroys it; setItemDelegate does not take
    // ownership.
    explicit CDrawingCellDelegate(CDrawingTreeListCtrl& list) : QStyledItemDelegate(&list), m_list(list) {}

    // Writes nothing to the model. The text goes to OnEndLabelEdit, which asks m_state to rename
    // the record and then refills the row from the record, so a refused name never stays in the
    // cell.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        const QString text = edit ? edit->text() : QString();
        m_list.Page().OnEndLabelEdit(m_list.itemFromIndex(index), &text);
    }

    // Only the colour column is drawn by hand. The colour is asked of the page at paint time
    // rather than read from the item, so a changed record needs a viewport update to show.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != CDrawingsPage::kColColor) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The top pixel line of the cell is left out of the white fill.
        const QRect cell = option.rect.adjusted(0, 1, 0, 0);
        painter->fillRect(cell, Qt::white);
        QTreeWidgetItem* item = m_list.itemFromIndex(index);
        const std::uint32_t colour = m_list.Page().RowColor(item);
        if (colour == 0) {
            QStyledItemDelegate::paint(painter, option, index); // the mixed image of a type row
            return;
        }
        const QRect swatch = CDrawingTreeListCtrl::SwatchRect(cell, option.rect);
        // The painter is shared with the view's other cells, so the pen and brush set below must
        // not outlast this cell.
        painter->save();
        painter->setPen(Qt::black);
        painter->setBrush(GetClrNo(m_list.GetQUOR(), static_cast<long>(colour)).ToQColor());
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        painter->drawLine(swatch.topLeft(), swatch.bottomLeft());
        const QRect text = CDrawingTreeListCtrl::ColourNameRect(cell, option.rect);
        // In a cell too narrow for any text the width is zero or negative, and only the swatch is
        // drawn.
        if (text.width() > 0) {
            painter->setPen(option.palette.color(QPalette::WindowText));
            const QString name = QStr(qor::CColors::GetInstance()[static_cast<std::int32_t>(colour)]);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(name, Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

private:
    CDrawingTreeListCtrl& m_list;
};

} // namespace

// --- the list

CDrawingTreeListCtrl::CDrawingTreeListCtrl(CDrawingsPage& page, const CQUOR& quor)
    : QTreeWidget(&page), m_page(page), m_quor(quor)
{
    setObjectName(QString::number(CDrawingsPage::kList));
    setColumnCount(6);
    setHeaderLabels({QStr(qor::Str::DrawingsColName), QStr(qor::Str::DrawingsColOn), QStr(qor::Str::DrawingsColLocked),
                     QStr(qor::Str::DrawingsColCurrent), QStr(qor::Str::DrawingsColUseColor),
                     QStr(qor::Str::DrawingsColColor)});
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(CDrawingsPage::kColName, QHeaderView::Stretch);
    // The list has no rows yet, so sizing to contents measures the header text alone; a long
    // header can widen a column beyond its entry in kFixedWidths, but never below it.
    for (int column = 1; column < 6; ++column) {
        header()->setSectionResizeMode(column, QHeaderView::Fixed);
        resizeColumnToContents(column);
        setColumnWidth(column, std::max(kFixedWidths[column - 1], columnWidth(column)));
        headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    // The names of the palette's first entries and of "by layer" are the longest; numbers are short.
    int longestName = 0;
    for (const std::int32_t colour : {0, 1, 2, 3, 4, 5, 6, 7, static_cast<int>(qor::color::ByLayer)})
        longestName =
            std::max(longestName, fontMetrics().horizontalAdvance(QStr(qor::CColors::GetInstance()[colour])) + 1);
    const int rowHeight = fontMetrics().height() + 6;
    int colourWidth = columnWidth(CDrawingsPage::kColColor);
    // The swatch sits at mid-cell, so the name gains only one pixel for two pixels of column. A
    // width of 120 leaves 44 for the name; a name of 60 makes the loop stop at 151, where 151 - 75
    // - 16 = 60.
    while (ColourNameRect(QRect(0, 0, colourWidth, rowHeight), QRect(0, 0, colourWidth, rowHeight)).width() <
           longestName)
        ++colourWidth;
    setColumnWidth(CDrawingsPage::kColColor, colourWidth);
    // Leaves 160 pixels for the name: with a colour column of 120 the least width is 335 - 120 +
    // 120 + 160 = 495.
    setMinimumWidth(kFixedTotal - kFixedWidths[CDrawingsPage::kColColor - 1] + colourWidth + 160);
    // The view must not open an editor by itself: editing goes through StartEdit, which sets the
    // flags that the other handlers test. editItem still works with the triggers off.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CDrawingCellDelegate(*this));
    setIconSize(QSize(16, 16));
    setUniformRowHeights(false);
}

// Used by both the painting and the width measuring in the constructor, so the measured column
// fits what is drawn. In a cell from 0 to 119 the swatch starts at 60 - 5 = 55.
QRect CDrawingTreeListCtrl::SwatchRect(const QRect& cell, const QRect& row)
{
    return {cell.left() + cell.width() / 2 - 5, row.top() + 4, 12, 12};
}

// The text starts 16 pixels after the swatch's left edge, 4 past its 12 pixel width, and ends 4
// short of the cell. In a cell 120 wide it starts at 71 and is 119 - 4 - 71 = 44 wide.
QRect CDrawingTreeListCtrl::ColourNameRect(const QRect& cell, const QRect& row)
{
    const int left = SwatchRect(cell, row).left() + 16;
    return {left, row.top() + 4, cell.right() - 4 - left, row.height() - 6};
}

// F2 and Delete are commands only while no cell is being edited; during an edit they fall through
// to the base class. Delete is consumed even when the row can't be deleted.
void CDrawingTreeListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_F2) {
            m_page.OnKeyF2();
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            if (m_page.CanDeleteSelected())
                m_page.OnDelete();
            return;
        }
    }
    // Arrow keys move the current row inside the base class without a click, so the change is
    // found by comparing before and after. The page is told because moving and deleting depend on
    // m_clicks, which a click would otherwise set.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != before && currentItem())
        m_page.OnKeyboardSelection(currentItem());
}

// --- the page

CDrawingsPage::CDrawingsPage(CQUOR* quor, QWidget* parent)
    : krt::GPropertyPage(qor::LoadStr(qor::Str::DrawingsPageTitle), parent), m_quor(quor), m_state(quor)
{
    // The built-in images must come first and in Cell order, because Img uses the enum value as
    // the index. Type icons are appended behind them, from index kCellCount on.
    for (int i = 0; i < drawingicons::kCellCount; ++i)
        m_images.push_back(drawingicons::CellIcon(static_cast<Cell>(i)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CreateToolbar();
    layout->addWidget(m_toolbar);
    m_list = new CDrawingTreeListCtrl(*this, *quor);
    m_list->setMinimumHeight(260);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) { OnCellClick(item, column); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) { OnCellClick(item, column); });
    // Runs when the editor closes, whether by Enter, Escape or loss of focus. On a commit the
    // delegate's setModelData has already delivered the name, so only the revert case needs
    // handling; the edit state is then cleared for all of them.
    connect(m_list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::RevertModelCache && m_editing) {
                    m_editCancelled = true;
                    OnEndLabelEdit(m_list->currentItem(), nullptr);
                }
                m_editing = false;
                m_editCancelled = false;
                m_editItem = nullptr;
                UpdateCommands();
            });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateCommands(); });

    // Read before BuildFlatList, which resets s_treeView to false. The flat list is built even
    // when the grouped one is wanted: it reads the records from m_state and fills m_hidden, and
    // BuildTreeList then collects its order from those rows.
    const bool grouped = s_treeView;
    BuildFlatList();
    if (grouped)
        BuildTreeList();
}

CDrawingsPage::~CDrawingsPage() = default;

bool CDrawingsPage::IsTreeViewRemembered() noexcept
{
    return s_treeView;
}

// Finds the action by the command number kept in its data; null when no action has that number.
QAction* CDrawingsPage::Action(std::uint32_t command) const
{
    for (QAction* action : m_actions)
        if (action->data().toUInt() == command)
            return action;
    return nullptr;
}

QAction* CDrawingsPage::AddCommand(std::uint32_t command, qor::Str tip, const QIcon& icon)
{
    QAction* action = m_toolbar->addAction(icon, QString());
    action->setObjectName(QString::number(command));
    action->setData(command);
    action->setToolTip(QStr(tip));
    m_actions.push_back(action);
    return action;
}

void CDrawingsPage::CreateToolbar()
{
    using drawingicons::Tool;
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QString::number(kToolbar));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction* add = AddCommand(kNew, qor::Str::DrawingsTipNew, drawingicons::ToolIcon(Tool::New));
    add->setText(QStr(qor::Str::DrawingsMenuNew));
    add->setToolTip(QStr(qor::Str::DrawingsTipNew));
    connect(add, &QAction::triggered, this, [this] { OnNewPopup(); });
    connect(AddCommand(kDelete, qor::Str::DrawingsTipDelete, drawingicons::ToolIcon(Tool::Delete)), &QAction::triggered,
            this, [this] {
                // The typed name is taken before the row is judged. After a new drawing m_clicks
                // is 1, so the row just named can be deleted at once; after an edit opened by a
                // second click it is 2 and the test below fails until the row is clicked again.
                if (m_editing)
                    CommitNameEdit();
                if (CanDeleteSelected())
                    OnDelete();
            });
    m_toolbar->addSeparator();
    connect(AddCommand(kTreeView, qor::Str::DrawingsTipTree, drawingicons::ToolIcon(Tool::TreeView)),
            &QAction::triggered, this, [this] { BuildTreeList(); });
    connect(AddCommand(kListView, qor::Str::DrawingsTipList, drawingicons::ToolIcon(Tool::ListView)),
            &QAction::triggered, this, [this] { BuildFlatList(); });
    connect(AddCommand(kMoveUp, qor::Str::DrawingsTipUp, drawingicons::ToolIcon(Tool::MoveUp)), &QAction::triggered,
            this, [this] { OnMove(true); });
    connect(AddCommand(kMoveDown, qor::Str::DrawingsTipDown, drawingicons::ToolIcon(Tool::MoveDown)),
            &QAction::triggered, this, [this] { OnMove(false); });
}

// The popup of the first button: the four drawing types, or the graphic one alone while the document has no
// drawing of named entities.
void CDrawingsPage::OnNewPopup()
{
    struct Item
    {
        std::uint32_t command;
        qor::Str text;
    };
    static constexpr Item kItems[] = {{kNewGraphic, qor::Str::DrawingsNewGraphic},
                                      {kNewNamed, qor::Str::DrawingsNewNamed},
                                      {kNewTerrain, qor::Str::DrawingsNewTerrain},
                                      {kNewRoad, qor::Str::DrawingsNewRoad}};
    QMenu menu(this);
    for (const Item& item : kItems) {
        // Stopping at the first refused entry is enough only because the graphic type is the first
        // in kItems; an entry placed before it would hide it as well.
        if (item.command != kNewGraphic && m_state.HasNoNamedEntityDrawing())
            break;
        QAction* action = menu.addAction(QStr(item.text));
        action->setData(item.command);
        action->setObjectName(QString::number(item.command));
    }
    QWidget* button = m_toolbar->widgetForAction(Action(kNew));
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    switch (krt::TrackPopupMenu(menu, at)) {
    case kNewGraphic:
        OnNewDrawing(drawingtype::Graphic);
        break;
    case kNewNamed:
        OnNewDrawing(drawingtype::NamedEntities);
        break;
    case kNewTerrain:
        OnNewDrawing(drawingtype::Terrain);
        break;
    case kNewRoad:
        OnNewDrawing(drawingtype::Road);
        break;
    default:
        break;
    }
}

// Has to run after any change of the selection, the view, the row count or m_clicks, since the
// buttons are not updated otherwise.
void CDrawingsPage::UpdateCommands()
{
    QTreeWidgetItem* selected = m_list ? m_list->currentItem() : nullptr;
    const bool flat = !IsTreeView();
    // Moving needs the flat view and a row in the clicked-once state. While a name is edited after
    // a second click m_clicks is 2, so the move buttons are off.
    const bool canMove = flat && m_clicks == 1 && selected && m_list->topLevelItemCount() > 0;
    const int row = selected ? m_list->indexOfTopLevelItem(selected) : -1;
    auto enable = [this](std::uint32_t command, bool on) {
        if (QAction* action = Action(command))
            action->setEnabled(on);
    };
    enable(kDelete, CanDeleteSelected());
    // With three rows, row 0 can only go down, and row 2 only up, as 2 + 1 is not below 3. A row
    // of -1 allows neither.
    enable(kMoveUp, canMove && row > 0);
    enable(kMoveDown, canMove && row >= 0 && row + 1 < m_list->topLevelItemCount());
    enable(kTreeView, flat);
    enable(kListView, !flat);
}

// --- rows

QIcon CDrawingsPage::Image(int index) const
{
    return index >= 0 && index < static_cast<int>(m_images.size()) ? m_images[static_cast<std::size_t>(index)]
                                                                   : QIcon();
}

// The cache is keyed by the icon's address, so drawings sharing a type icon share one image and
// m_images doesn't grow with each refill. A null icon gets the built-in picture.
int CDrawingsPage::GetIconImage(const void* icon)
{
    if (!icon)
        return Img(Cell::NoTypeIcon);
    for (const auto& [cached, index] : m_iconCache)
        if (cached == icon)
            return index;
    // A drawing type's icon, when the host gives one, is a QIcon.
    m_images.push_back(*static_cast<const QIcon*>(icon));
    const int index = static_cast<int>(m_images.size()) - 1;
    m_iconCache.emplace_back(icon, index);
    return index;
}

// The index is stored beside the icon because a QIcon can't be turned back into the number it came
// from.
void CDrawingsPage::SetCell(QTreeWidgetItem* item, int column, int image)
{
    item->setData(column, kImageRole, image);
    item->setIcon(column, Image(image));
}

// The pointer is kept as an integer in the name column and is not owned by the row. Type rows have
// no such data, which reads as 0 and gives null; callers rely on this to tell the two kinds apart.
CDrawingRecord* CDrawingsPage::RecordOf(const QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<CDrawingRecord*>(item->data(kColName, kRecordRole).value<quintptr>()) : nullptr;
}

// The child count alone would miss a type row that has just been inserted and has no drawing yet,
// so in the grouped view any row without a parent counts too.
bool CDrawingsPage::IsTypeRow(const QTreeWidgetItem* item) const
{
    return item && (item->childCount() > 0 || (IsTreeView() && !item->parent()));
}

// Accepts null and returns null for it, so that callers can pass a current drawing that may not
// exist. Records that are not listed, such as hidden ones, also give null.
QTreeWidgetItem* CDrawingsPage::FindRow(const CDrawingRecord* record) const
{
    if (!record)
        return nullptr;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        if (RecordOf(*it) == record)
            return *it;
    return nullptr;
}

// Zero means that there is no single colour to draw: the delegate then paints the cell's image
// instead of a swatch. A type row gets there when its drawings differ in colour.
std::uint32_t CDrawingsPage::RowColor(const QTreeWidgetItem* item) const
{
    if (!item)
        return 0;
    if (IsTypeRow(item)) {
        std::uint32_t colour = 0;
        return m_state.GetCommonColor(item->data(kColName, kTypeRole).toInt(), colour) ? colour : 0;
    }
    const CDrawingRecord* record = RecordOf(item);
    return record ? record->GetColor() : 0;
}

// Rewrites the whole row from the record, so it can be used on a new row, after a change, or to
// give an existing row another record as OnMove does. Change the record first, then call this.
void CDrawingsPage::FillRecordRow(QTreeWidgetItem* item, CDrawingRecord* record)
{
    item->setData(kColName, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    item->setText(kColName, QStr(record->GetName()));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    SetCell(item, kColName, GetIconImage(record->GetTypeIcon()));
    SetCell(item, kColOn, Img(record->IsVisible() ? Cell::On : Cell::Off));
    SetCell(item, kColLocked, Img(record->IsLocked() ? Cell::Locked : Cell::Unlocked));
    SetCell(item, kColCurrent, Img(m_state.IsCurrent(*record) ? Cell::Current : Cell::None));
    SetCell(item, kColUseColor, Img(record->UseColor() ? Cell::ColorOn : Cell::ColorOff));
    // The delegate draws this cell from the record's colour, so no image is set.
    SetCell(item, kColColor, Img(Cell::None));
    for (int column = kColName; column <= kColColor; ++column) {
        item->setData(column, kMarkRole, false);
        if (column != kColName)
            item->setTextAlignment(column, Qt::AlignCenter);
    }
    // A new colour changes no item data, so without this the view would have no reason to repaint
    // the cell.
    m_list->viewport()->update();
}

// A negative index appends, at the end of the parent's children or of the top level when parent is
// null.
QTreeWidgetItem* CDrawingsPage::InsertRecordRow(CDrawingRecord* record, QTreeWidgetItem* parent, int index)
{
    auto* item = new QTreeWidgetItem;
    if (parent)
        parent->insertChild(index < 0 ? parent->childCount() : index, item);
    else
        m_list->insertTopLevelItem(index < 0 ? m_list->topLevelItemCount() : index, item);
    FillRecordRow(item, record);
    return item;
}

// The marks hold the value that a click on the cell will invert. A type whose drawings differ
// shows here as off, and callers run RefreshTypeCell once the children are in, which puts the
// mixed images in place.
QTreeWidgetItem* CDrawingsPage::InsertTypeRow(std::int32_t typeId, const krt::String& name, const void* icon, int index)
{
    auto* item = new QTreeWidgetItem;
    m_list->insertTopLevelItem(index < 0 ? m_list->topLevelItemCount() : index, item);
    item->setText(kColName, QStr(name));
    item->setData(kColName, kTypeRole, typeId);
    // A type's name is not a drawing's name and can't be edited; there would be no record to
    // rename.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    SetCell(item, kColName, GetIconImage(icon));
    bool on = false;
    const bool visible = m_state.GetCommonVisible(typeId, on) && on;
    SetCell(item, kColOn, Img(visible ? Cell::On : Cell::Off));
    item->setData(kColOn, kMarkRole, visible);
    const bool locked = m_state.GetCommonLocked(typeId, on) && on;
    SetCell(item, kColLocked, Img(locked ? Cell::Locked : Cell::Unlocked));
    item->setData(kColLocked, kMarkRole, locked);
    SetCell(item, kColCurrent, Img(Cell::None));
    const bool useColour = m_state.GetCommonUseColor(typeId, on) && on;
    SetCell(item, kColUseColor, Img(useColour ? Cell::ColorOn : Cell::ColorOff));
    item->setData(kColUseColor, kMarkRole, useColour);
    std::uint32_t colour = 0;
    SetCell(item, kColColor, Img(m_state.GetCommonColor(typeId, colour) ? Cell::None : Cell::ColorMixed));
    return item;
}

QTreeWidgetItem* CDrawingsPage::InsertRecordUnderType(CDrawingRecord* record)
{
    krt::String typeName;
    record->GetTypeName(typeName);
    const QString name = QStr(typeName);
    int index = 0;
    QTreeWidgetItem* typeRow = nullptr;
    // Type rows are kept in byte order of their names, and the scan stops at the first one not
    // below the wanted name. With rows A and C, a drawing of type B stops at index 1 and its type
    // row goes between them; a name equal to a row's uses that row.
    for (; index < m_list->topLevelItemCount(); ++index) {
        QTreeWidgetItem* root = m_list->topLevelItem(index);
        const int order = root->text(kColName).toUtf8().compare(name.toUtf8());
        if (order == 0)
            typeRow = root;
        if (order >= 0)
            break;
    }
    if (!typeRow)
        typeRow = InsertTypeRow(record->GetTypeId(), typeName, record->GetTypeIcon(), index);
    return InsertRecordRow(record, typeRow, -1);
}

// The type row's cell shows the reference value when every drawing of the type has it, else the column's
// mixed image; its mark follows the reference.
void CDrawingsPage::RefreshTypeCell(QTreeWidgetItem* typeRow, std::int64_t reference, int column)
{
    bool same = true;
    for (int i = 0; i < typeRow->childCount(); ++i) {
        const CDrawingRecord* record = RecordOf(typeRow->child(i));
        if (!record)
            continue;
        std::int64_t value = 0;
        switch (column) {
        case kColOn:
            value = record->IsVisible();
            break;
        case kColLocked:
            value = record->IsLocked();
            break;
        case kColUseColor:
            value = record->UseColor();
            break;
        default:
            value = record->GetColor();
            break;
        }
        // One differing drawing is enough to make the cell mixed, whatever the later ones hold.
        same = same && value == reference;
    }
    int image = Img(Cell::None);
    switch (column) {
    case kColOn:
        image = Img(same ? (reference ? Cell::On : Cell::Off) : Cell::OnMixed);
        break;
    case kColLocked:
        image = Img(same ? (reference ? Cell::Locked : Cell::Unlocked) : Cell::LockedMixed);
        break;
    case kColUseColor:
        image = Img(same ? (reference ? Cell::ColorOn : Cell::ColorOff) : Cell::ColorOnMixed);
        break;
    default:
        image = Img(same ? Cell::None : Cell::ColorMixed);
        break;
    }
    SetCell(typeRow, column, image);
    // The mark follows the reference even when the image is mixed. With one drawing on and one off
    // and a reference of on, the cell shows OnMixed and the mark is true, so the next click on it
    // turns both off.
    typeRow->setData(column, kMarkRole, reference > 0);
    m_list->viewport()->update();
}

// A type row's cells against its current drawing (or its first one when it has no current one).
void CDrawingsPage::RefreshTypeRow(QTreeWidgetItem* typeRow)
{
    const CDrawingRecord* reference = m_state.GetCurrent(typeRow->data(kColName, kTypeRole).toInt());
    if (!reference && typeRow->childCount() > 0)
        reference = RecordOf(typeRow->child(0));
    // Without a current drawing or a child to compare with, the cells stay as they are.
    if (!reference)
        return;
    RefreshTypeCell(typeRow, reference->IsVisible(), kColOn);
    RefreshTypeCell(typeRow, reference->IsLocked(), kColLocked);
    RefreshTypeCell(typeRow, reference->UseColor(), kColUseColor);
    RefreshTypeCell(typeRow, reference->GetColor(), kColColor);
}

// Only for the flat view: in the grouped one the top-level rows are types without a record, and
// the order would come out empty.
void CDrawingsPage::CollectRows()
{
    m_order.clear();
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        if (CDrawingRecord* record = RecordOf(m_list->topLevelItem(row)))
            m_order.push_back(record);
}

// Needed whenever rows are destroyed, because m_remembered is a plain pointer to a row and would
// be left pointing at freed memory.
void CDrawingsPage::ForgetRemembered()
{
    m_remembered = nullptr;
    m_clicks = 1;
}

// Another row starts again at one click. The same row keeps its count, so a state of 2 left by a
// name edit is not reset by clicks in the other cells.
void CDrawingsPage::Remember(QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent())
        parent->setExpanded(true);
    if (item == m_remembered) {
        if (m_clicks == 0)
            m_clicks = 1;
        return;
    }
    m_remembered = item;
    m_clicks = 1;
}

void CDrawingsPage::SelectRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
}

// --- the two views

void CDrawingsPage::BuildFlatList()
{
    // clear() below destroys the row that the editor belongs to, so the edit is ended first; the
    // text typed so far is dropped.
    if (m_editing)
        CancelNameEdit();
    m_list->setRootIsDecorated(false);
    m_list->setFocus();
    m_list->clear();
    ForgetRemembered();
    // An empty m_order means that no order has been collected yet, so the records are read from
    // m_state. Later the collected order is used, which brings back the user's moves after a stay
    // in the grouped view.
    const bool firstBuild = m_order.empty();
    m_state.SetTreeView(false);
    s_treeView = false;
    if (firstBuild) {
        m_hidden.clear();
        std::size_t index = 0;
        if (m_state.GetFirstLive(index))
            while (CDrawingRecord* record = m_state.GetNextLive(index)) {
                // Hidden drawings get no row but are kept aside, so that OnOK can still include
                // them in the order.
                if (record->IsHidden())
                    m_hidden.push_back(record);
                else
                    InsertRecordRow(record, nullptr, -1);
            }
    } else {
        for (CDrawingRecord* record : m_order)
            InsertRecordRow(record, nullptr, -1);
    }
    UpdateCommands();
}

void CDrawingsPage::BuildTreeList()
{
    if (m_editing)
        CancelNameEdit();
    m_list->setRootIsDecorated(true);
    m_list->setFocus();
    // Moves made in the flat view exist only in its rows, so the order is saved before clear()
    // removes them. When the view is already grouped, m_order is current and must not be collected
    // from the type rows.
    if (!IsTreeView())
        CollectRows();
    m_list->clear();
    ForgetRemembered();
    m_state.SetTreeView(true);
    s_treeView = true;
    // Only a copy is sorted. m_order keeps the flat order, so grouping the list and going back
    // does not reorder the drawings.
    std::vector<CDrawingRecord*> sorted = m_order;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CDrawingRecord* a, const CDrawingRecord* b) {
        krt::String left, right;
        a->GetTypeName(left);
        b->GetTypeName(right);
        return left.str() < right.str();
    });
    for (CDrawingRecord* record : sorted)
        InsertRecordUnderType(record);
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* typeRow = m_list->topLevelItem(row);
        typeRow->sortChildren(kColName, Qt::AscendingOrder);
        typeRow->setExpanded(true);
        // Here the reference is the first drawing by name, not the type's current one as in
        // RefreshTypeRow. That affects only the marks, and so what the next click on a mixed cell
        // does.
        if (const CDrawingRecord* first = typeRow->childCount() ? RecordOf(typeRow->child(0)) : nullptr) {
            RefreshTypeCell(typeRow, first->IsVisible(), kColOn);
            RefreshTypeCell(typeRow, first->IsLocked(), kColLocked);
            RefreshTypeCell(typeRow, first->UseColor(), kColUseColor);
            RefreshTypeCell(typeRow, first->GetColor(), kColColor);
        }
    }
    UpdateCommands();
}

// --- commands

void CDrawingsPage::OnNewDrawing(std::uint32_t typeId)
{
    const auto id = static_cast<std::int32_t>(typeId);
    // A type with a current drawing supplies the model for the new one; otherwise the type itself
    // is looked up. With neither there is nothing to create from.
    CDrawingRecord* current = m_state.GetCurrent(id);
    qor::CDrawingType* type = current ? nullptr : m_state.FindDrawingType(id);
    if (!current && !type)
        return;
    // The rows are about to be inserted and sorted and a new edit begins at the end, so a name
    // still being typed is settled first.
    if (m_editing)
        CommitNameEdit();

    QTreeWidgetItem* parent = nullptr;
    bool typeRowMade = false;
    if (IsTreeView()) {
        QTreeWidgetItem* currentRow = FindRow(current);
        parent = currentRow ? currentRow->parent() : nullptr;
        // The current drawing may have no row, for instance when it is hidden, so the type row is
        // then searched by its id.
        if (!parent) {
            for (int row = 0; row < m_list->topLevelItemCount(); ++row)
                if (m_list->topLevelItem(row)->data(kColName, kTypeRole).toInt() == id)
                    parent = m_list->topLevelItem(row);
        }
        if (!parent) {
            // A new type row goes behind the last type that has drawings, ahead of childless ones
            // at the end. With child counts 2, 1 and 0, after goes from 3 to 2.
            int after = m_list->topLevelItemCount();
            while (after > 0 && m_list->topLevelItem(after - 1)->childCount() == 0)
                --after;
            const qor::CDrawingType* of = type ? type : current->GetType();
            parent = InsertTypeRow(id, of->GetName(), of->GetIcon(), after);
            typeRowMade = true;
        }
    }
    CDrawingRecord* record = current ? m_state.AddNewDrawingLike(current) : m_state.AddNewDrawing(type);
    if (!record) {
        // A type that refuses the drawing leaves no row behind.
        if (typeRowMade)
            delete parent;
        return;
    }
    QTreeWidgetItem* item = InsertRecordRow(record, parent, -1);
    if (parent) {
        // The grouped view shows names sorted within a type, but in m_order the new drawing comes
        // last, and that is its place in the flat view and in the order given to Apply.
        m_order.push_back(record);
        parent->sortChildren(kColName, Qt::AscendingOrder);
        parent->setExpanded(true);
    } else {
        m_order.clear(); // the flat list's rows hold the order
    }
    // The addition may have changed which drawing is current, so the former one's row is rewritten
    // to match m_state.
    if (QTreeWidgetItem* former = FindRow(current))
        FillRecordRow(former, current);
    SelectRow(item);
    if (parent)
        RefreshTypeRow(parent);
    // The new drawing's name is edited at once; the row counts as clicked once, so that it can be moved or
    // deleted as soon as it is named.
    m_remembered = item;
    m_clicks = 1;
    StartEdit(item);
    UpdateCommands();
}

// Decides whether the button and the Delete key act. The row must be in the clicked-once state, so
// a type row, a row whose name was just edited, or one whose record refuses is turned down without
// a message.
bool CDrawingsPage::CanDeleteSelected() const
{
    QTreeWidgetItem* selected = m_list ? m_list->currentItem() : nullptr;
    if (!selected || m_clicks != 1)
        return false;
    if (IsTreeView() && !selected->parent())
        return false;
    const CDrawingRecord* record = RecordOf(selected);
    if (!record || !record->CanDelete())
        return false;
    // Entities block the deletion only for a drawing that may not hold any; for the others
    // OnDelete asks the user first.
    if (!record->MayHoldEntities() && record->GetNoEnts() != 0)
        return false;
    if (record->IsReferenced())
        return false;
    return !m_state.IsCurrent(*record) || record->CanDeleteCurrent();
}

void CDrawingsPage::OnDelete()
{
    // A name still being typed is taken first: its row must not go, or change its drawing, under the editor.
    if (m_editing)
        CommitNameEdit();
    QTreeWidgetItem* row = m_list->currentItem();
    CDrawingRecord* record = RecordOf(row);
    if (!record)
        return;
    const bool current = m_state.IsCurrent(*record);
    const bool filled = record->GetNoEnts() != 0;
    // Tested again although CanDeleteSelected has passed: the name commit above may have run in
    // between, and here a refusal is told to the user.
    if ((current && !record->CanDeleteCurrent()) || (!record->MayHoldEntities() && filled)) {
        krt::MessageBox(this, static_cast<std::uint32_t>(qor::Str::DrawingCannotDelete), 0,
                        krt::mb::Ok | krt::mb::IconWarning);
        return;
    }
    if ((current || filled) && krt::MessageBox(this, static_cast<std::uint32_t>(qor::Str::DrawingAskDelete),
                                               static_cast<std::uint32_t>(qor::Str::Warning),
                                               krt::mb::YesNo | krt::mb::IconQuestion) != krt::id::Yes)
        return;
    if (!record->NotifierAllowsRemove())
        return;
    // Read before the removal: from here on the record is used only as an address to find in
    // m_order, not dereferenced.
    const std::int32_t typeId = record->GetTypeId();
    if (!m_state.RemoveRecord(record)) {
        if (m_list->indexOfTopLevelItem(row) == 0)
            krt::MessageBox(this, static_cast<std::uint32_t>(qor::Str::DrawingCannotDelete), 0,
                            krt::mb::Ok | krt::mb::IconWarning);
        return;
    }
    if (IsTreeView())
        if (const auto found = std::find(m_order.begin(), m_order.end(), record); found != m_order.end())
            m_order.erase(found);
    // The neighbours are looked up while the row still exists. In the grouped view only drawings
    // of the same type qualify: with A, B and C under a type, deleting B selects C, and deleting C
    // selects B because the row below belongs elsewhere.
    QTreeWidgetItem* typeRow = row->parent();
    QTreeWidgetItem* next = m_list->itemBelow(row);
    if (next && next->parent() != typeRow && typeRow)
        next = nullptr;
    QTreeWidgetItem* previous = m_list->itemAbove(row);
    if (previous == typeRow)
        previous = nullptr;
    if (m_remembered == row)
        ForgetRemembered();
    delete row;
    // A type row that has lost its last drawing goes too. Both neighbours are null then, and
    // SelectRow does nothing.
    if (typeRow && typeRow->childCount() == 0) {
        if (m_remembered == typeRow)
            ForgetRemembered();
        delete typeRow;
        typeRow = nullptr;
    }
    SelectRow(next ? next : previous);
    // Removing the current drawing can make another one of the type current; its row has to show
    // the mark.
    if (current)
        if (CDrawingRecord* successor = m_state.GetCurrent(typeId))
            if (QTreeWidgetItem* successorRow = FindRow(successor))
                FillRecordRow(successorRow, successor);
    if (typeRow)
        RefreshTypeRow(typeRow);
    UpdateCommands();
}

void CDrawingsPage::OnMove(bool up)
{
    if (IsTreeView())
        return;
    if (m_editing)
        CommitNameEdit();
    QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    const int index = m_list->indexOfTopLevelItem(row);
    // topLevelItem returns null for an index out of range, so the first row moved up and the last
    // one moved down end in the return below.
    QTreeWidgetItem* other = m_list->topLevelItem(up ? index - 1 : index + 1);
    if (index < 0 || !other)
        return;
    CDrawingRecord* moved = RecordOf(row);
    CDrawingRecord* swapped = RecordOf(other);
    // The two rows stay in place and exchange their records. With A, B, C and C moved up, row 2 is
    // refilled with B and row 1 with C. The selection and m_remembered then follow the moved
    // drawing, so that it can be moved again at once.
    FillRecordRow(row, swapped);
    FillRecordRow(other, moved);
    SelectRow(other);
    m_remembered = other;
    UpdateCommands();
}

// --- cells

void CDrawingsPage::OnCellClick(QTreeWidgetItem* item, int column)
{
    if (!item || m_editing)
        return;
    // On a type row a click sets all drawings of the type to the inverse of the cell's mark. The
    // name and current columns have no such value and leave through the default case.
    if (IsTypeRow(item)) {
        if (!item->childCount())
            return; // an empty type row of the grouped view
        const std::int32_t typeId = item->data(kColName, kTypeRole).toInt();
        const bool value = !item->data(column, kMarkRole).toBool();
        int image = Img(Cell::None);
        switch (column) {
        case kColOn:
            m_state.SetVisibleForType(typeId, value);
            image = Img(value ? Cell::On : Cell::Off);
            break;
        case kColLocked:
            m_state.SetLockedForType(typeId, value);
            image = Img(value ? Cell::Locked : Cell::Unlocked);
            break;
        case kColUseColor:
            m_state.SetUseColorForType(typeId, value);
            image = Img(value ? Cell::ColorOn : Cell::ColorOff);
            break;
        case kColColor: {
            // The dialog needs some colour to start from; when the drawings of the type differ it
            // opens on 1.
            std::uint32_t common = 1;
            if (!m_state.GetCommonColor(typeId, common))
                common = 1;
            CQUORColorDialog dialog(this, m_quor, static_cast<short>(common), -1, -1, false);
            if (dialog.doModal() != krt::id::Ok)
                return;
            m_state.SetColorForType(typeId, static_cast<std::uint32_t>(dialog.GetColor()));
            break;
        }
        default:
            return;
        }
        // The change went through m_state and not through the rows, so the children are refilled
        // from their records.
        for (int i = 0; i < item->childCount(); ++i)
            FillRecordRow(item->child(i), RecordOf(item->child(i)));
        SetCell(item, column, image);
        // The next click inverts this mark again, so repeated clicks switch the type on and off.
        item->setData(column, kMarkRole, value);
        m_list->viewport()->update();
        return;
    }

    CDrawingRecord* record = RecordOf(item);
    if (!record)
        return;
    if (column > kColColor) {
        FillRecordRow(item, record);
        SelectRow(item);
        return;
    }
    if (column == kColName) {
        if (!record->CanModify()) {
            FillRecordRow(item, record);
            SelectRow(item);
            return;
        }
        EditName(item);
        return;
    }
    switch (column) {
    case kColOn:
        // The message only warns: the current drawing is switched off all the same once it is
        // closed.
        if (record->IsVisible() && m_state.IsCurrent(*record))
            krt::MessageBox(this, static_cast<std::uint32_t>(qor::Str::DrawingCurrentOff),
                            static_cast<std::uint32_t>(qor::Str::Warning), krt::mb::Ok | krt::mb::IconWarning);
        record->SetVisible(!record->IsVisible());
        break;
    case kColLocked:
        record->SetLocked(!record->IsLocked());
        break;
    case kColUseColor:
        record->SetUseColor(!record->UseColor());
        break;
    case kColCurrent:
        // Only the former and the new current drawing change their marks. The former's row is
        // refilled here and the clicked one at the end; clicking the current drawing again changes
        // nothing.
        if (CDrawingRecord* former = m_state.GetCurrent(*record); former != record) {
            m_state.SetCurrent(record);
            if (QTreeWidgetItem* formerRow = FindRow(former))
                FillRecordRow(formerRow, former);
        }
        break;
    case kColColor: {
        CQUORColorDialog dialog(this, m_quor, static_cast<short>(record->GetColor()), -1, -1, false);
        if (dialog.doModal() == krt::id::Ok && static_cast<std::uint32_t>(dialog.GetColor()) != record->GetColor())
            record->SetColor(static_cast<std::uint32_t>(dialog.GetColor()));
        break;
    }
    default:
        break;
    }
    // The type row is recomputed against the record's new value, the colour included.
    if (QTreeWidgetItem* typeRow = item->parent(); typeRow && IsTreeView()) {
        switch (column) {
        case kColOn:
            RefreshTypeCell(typeRow, record->IsVisible(), column);
            break;
        case kColLocked:
            RefreshTypeCell(typeRow, record->IsLocked(), column);
            break;
        case kColUseColor:
            RefreshTypeCell(typeRow, record->UseColor(), column);
            break;
        case kColColor:
            RefreshTypeCell(typeRow, record->GetColor(), column);
            break;
        default:
            break;
        }
    }
    FillRecordRow(item, record);
    // A click in a cell other than the name also counts as the first click, so that a following
    // click on the name opens the editor.
    Remember(item);
    SelectRow(item);
    UpdateCommands();
}

// Called for each click on a name, but the editor opens only when OnBeginLabelEdit accepts;
// otherwise that call has just selected the row.
void CDrawingsPage::EditName(QTreeWidgetItem* item)
{
    m_list->setFocus();
    if (!OnBeginLabelEdit(item))
        return;
    SelectRow(item);
    StartEdit(item);
}

void CDrawingsPage::StartEdit(QTreeWidgetItem* item)
{
    // Set before editItem because NameEditor returns null unless both the flag and the item are
    // there, and the editor could not be prepared.
    m_editing = true;
    m_editCancelled = false;
    m_editItem = item;
    m_list->editItem(item, kColName);
    if (QLineEdit* editor = NameEditor()) {
        editor->setMaxLength(511);
        editor->selectAll();
        editor->setFocus();
    }
}

bool CDrawingsPage::OnBeginLabelEdit(QTreeWidgetItem* item)
{
    const CDrawingRecord* record = RecordOf(item);
    // The first click on a name remembers and selects the row with m_clicks at 1; the second finds
    // both in place, sets 2 and starts the edit. A further click after the edit finds 2, goes back
    // to 1 and only selects, so the one after it edits again.
    if (item && !IsTypeRow(item) && item == m_remembered && m_clicks == 1 && record && record->CanModify()) {
        m_clicks = 2;
        return true;
    }
    if (item && item != m_remembered)
        m_remembered = item;
    m_clicks = 1;
    SelectRow(item);
    UpdateCommands();
    return false;
}

// A null text stands for a cancelled edit and leaves the record alone. Otherwise the row is
// refilled whether or not m_state accepts the name, and sorted again among its type only when the
// name has changed.
void CDrawingsPage::OnEndLabelEdit(QTreeWidgetItem* item, const QString* text)
{
    CDrawingRecord* record = RecordOf(item);
    if (record && text && !m_editCancelled) {
        const bool renamed = m_state.RenameRecord(record, KStr(*text));
        FillRecordRow(item, record); // a refused name shows the former one again
        if (renamed && item->parent())
            item->parent()->sortChildren(kColName, Qt::AscendingOrder);
    }
    m_list->viewport()->update();
}

// The editor ends as its own keys end it: Enter keeps the text, Escape drops it.
void CDrawingsPage::CommitNameEdit()
{
    SendKeyToEditor(Qt::Key_Return);
}

void CDrawingsPage::CancelNameEdit()
{
    SendKeyToEditor(Qt::Key_Escape);
}

// Leaves m_editing false on all paths, so callers can change or destroy rows afterwards. If the
// editor is already gone, only the flag is cleared.
void CDrawingsPage::SendKeyToEditor(int key)
{
    if (!m_editing)
        return;
    // itemWidget also returns the open editor of a cell, not only widgets set with setItemWidget.
    QWidget* editor = m_editItem ? m_list->itemWidget(m_editItem, kColName) : nullptr;
    if (!editor) {
        m_editing = false;
        return;
    }
    // Sent to the editor itself, where the delegate's event filter catches Enter and Escape as if
    // they were typed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    // The delegate ends an edit by Enter through a queued call: it is delivered now, so that the name is
    // taken before the sheet goes on.
    QCoreApplication::sendPostedEvents(m_list->itemDelegate(), QEvent::MetaCall);
    m_editing = false;
    m_list->setFocus();
}

QLineEdit* CDrawingsPage::NameEditor() const
{
    return m_editing && m_editItem ? qobject_cast<QLineEdit*>(m_list->itemWidget(m_editItem, kColName)) : nullptr;
}

void CDrawingsPage::OnKeyboardSelection(QTreeWidgetItem* item)
{
    Remember(item);
    UpdateCommands();
}

void CDrawingsPage::OnKeyF2()
{
    QTreeWidgetItem* item = m_list->currentItem();
    const CDrawingRecord* record = RecordOf(item);
    if (!item || IsTypeRow(item) || !record || !record->CanModify())
        return;
    // Puts the row in the state of a first click, so that OnBeginLabelEdit accepts at once and one
    // key press opens the editor.
    m_remembered = item;
    m_clicks = 1;
    EditName(item);
}

// --- OK and Cancel

void CDrawingsPage::OnOK()
{
    // In the flat view the rows hold the latest order, moves included; in the grouped view m_order
    // has been kept up to date by the additions and deletions.
    if (!IsTreeView())
        CollectRows();
    // Hidden drawings come first, then the listed ones: with H hidden and B, A listed, Apply gets
    // H, B, A.
    std::vector<CDrawingRecord*> order = m_hidden;
    order.insert(order.end(), m_order.begin(), m_order.end());
    m_state.Apply(order);
}

void CDrawingsPage::OnCancel()
{
    // The clicks have already changed the records through m_state, so closing the page alone would
    // not take them back.
    m_state.Rollback();
}
