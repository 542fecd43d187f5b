#pragma once

#include "dialogs/common/ItemPainters.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <optional>

// The owner-drawn value lists: their entries hold no text, only item data (Qt::UserRole), and one painter
// draws each entry, in the drop-down, in the list, and in the closed combo alike.
using ItemPainter = std::function<void(const TDrawItem&)>;

// The data of a row as the painters see it: the entry's value, and the linetype it carries, if any.
std::int64_t ItemValue(const QModelIndex& index);

class COwnerDrawDelegate : public QStyledItemDelegate
{
public:
    // Rows whose data equals `hidden` measure 0 pixels high (the entry that stands for differing values).
    COwnerDrawDelegate(ItemPainter painter, std::optional<std::int64_t> hidden, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ItemPainter m_painter;
    std::optional<std::int64_t> m_hidden;
};

// A drop-down list of owner-drawn entries.
class COwnerDrawCombo : public QComboBox
{
public:
    COwnerDrawCombo(ItemPainter painter, std::optional<std::int64_t> hidden, QWidget* parent);

    // Adds an entry with this data; returns its index.
    int AddItemData(std::int64_t data);
    std::int64_t GetItemData(int index) const;
    int FindItemData(std::int64_t data) const;
    std::int64_t CurrentData() const { return GetItemData(currentIndex()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ItemPainter m_painter;
};

// A list box of owner-drawn entries.
class COwnerDrawList : public QListWidget
{
public:
    COwnerDrawList(ItemPainter painter, std::optional<std::int64_t> hidden, QWidget* parent);

    int AddItemData(std::int64_t data);
    std::int64_t GetItemData(int index) const;
    int FindItemData(std::int64_t data) const;
};
