/*
 * Joins Qt's item views to a painter function that draws an entry from its data alone. The
 * delegate serves the rows of a list or drop-down, while the combo's paintEvent calls the same
 * function for the closed field. Values are stored as qlonglong under Qt::UserRole and read back
 * from there. The painter function must not be empty, since it is called without a check.
 */
#include "dialogs/common/OwnerDraw.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStylePainter>

#include <optional>

// A row without data reads as 0.
std::int64_t ItemValue(const QModelIndex& index)
{
    return index.data(Qt::UserRole).toLongLong();
}

COwnerDrawDelegate::COwnerDrawDelegate(ItemPainter painter, std::optional<std::int64_t> hidden, QObject* parent)
    : QStyledItemDelegate(parent), m_painter(std::move(painter)), m_hidden(hidden)
{}

void COwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TDrawItem item{*painter, option.rect, ItemValue(index)};
    item.selected = (option.state & QStyle::State_Selected) != 0;
    item.focused = (option.state & QStyle::State_HasFocus) != 0;
    item.enabled = (option.state & QStyle::State_Enabled) != 0;
    item.palette = option.palette;
    m_painter(item);
}

// A hidden row stays in the model and can be found and made current, but takes no space. Other
// rows get the font height plus 4, and a width of 120 when the view offers none.
QSize COwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_hidden && ItemValue(index) == *m_hidden)
        return {0, 0};
    const int height = option.fontMetrics.height() + 4;
    return {option.rect.width() > 0 ? option.rect.width() : 120, height};
}

// The painter is copied into the member before the body moves the parameter into the delegate. The
// delegate is a child of the combo because setItemDelegate takes no ownership.
COwnerDrawCombo::COwnerDrawCombo(ItemPainter painter, std::optional<std::int64_t> hidden, QWidget* parent)
    : QComboBox(parent), m_painter(painter)
{
    setItemDelegate(new COwnerDrawDelegate(std::move(painter), hidden, this));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(14);
}

int COwnerDrawCombo::AddItemData(std::int64_t data)
{
    addItem(QString(), QVariant::fromValue<qlonglong>(data));
    return count() - 1;
}

// An index out of range gives -1, the same value as itemdata::ColorOther, so check the index where
// the difference matters.
std::int64_t COwnerDrawCombo::GetItemData(int index) const
{
    return index >= 0 && index < count() ? itemData(index).toLongLong() : -1;
}

int COwnerDrawCombo::FindItemData(std::int64_t data) const
{
    return findData(QVariant::fromValue<qlonglong>(data));
}

// Draws the frame and arrow through the style, then the current entry inside the edit field. The
// entry is passed as neither selected nor focused, so it gets no highlight; in a disabled combo
// the painters of ItemPainters.cpp draw nothing.
void COwnerDrawCombo::paintEvent(QPaintEvent* event)
{
    (void)event;
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    TDrawItem item{painter, field, CurrentData()};
    item.enabled = isEnabled();
    item.focused = false;
    item.selected = false;
    item.palette = palette();
    m_painter(item);
}

COwnerDrawList::COwnerDrawList(ItemPainter painter, std::optional<std::int64_t> hidden, QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new COwnerDrawDelegate(std::move(painter), hidden, this));
    // Rows may differ in height because of the hidden entry; uniform sizes would let the view
    // apply one row's height to them all.
    setUniformItemSizes(false);
}

int COwnerDrawList::AddItemData(std::int64_t data)
{
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // its row is the last one.
    auto* item = new QListWidgetItem(this);
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    return count() - 1;
}

std::int64_t COwnerDrawList::GetItemData(int index) const
{
    const QListWidgetItem* row = item(index);
    return row ? row->data(Qt::UserRole).toLongLong() : -1;
}

// Gives the first match when several rows carry the same data, and -1 when none does.
int COwnerDrawList::FindItemData(std::int64_t data) const
{
    for (int i = 0; i < count(); ++i)
        if (GetItemData(i) == data)
            return i;
    return -1;
}
