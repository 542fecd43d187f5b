#pragma once

#include <QtCore/QAbstractTableModel>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>

#include <functional>
#include <vector>

namespace qor {
class ITableItem;
}

// A report list of table items (layers, linetypes): one row per item, owner-drawn cells, and a selection that
// the dialog may refuse to change (a name being typed is not valid yet). Rows are a plain vector of items, so
// that filling, sorting and selecting thousands of them stays quick.
class CTableItemList : public QTableView
{
public:
    struct Cell
    {
        QPainter& painter;
        QRect rect;
        const qor::ITableItem& item;
        int column;
        bool selected;
        bool focused;
        const QPalette& palette;
    };
    using CellPainter = std::function<void(const Cell&)>;

    CTableItemList(QWidget* parent, const QStringList& headers, CellPainter painter, bool multiSelect);

    void SetRows(std::vector<qor::ITableItem*> rows);
    void AppendRow(qor::ITableItem* item);
    const std::vector<qor::ITableItem*>& Rows() const noexcept;
    int RowOf(const qor::ITableItem* item) const;
    qor::ITableItem* ItemAt(int row) const;
    // Redraws the rows of these items (all rows when empty).
    void RedrawRows();
    // Selection changes the dialog refuses while this answers false; changes made by the dialog itself pass.
    void SetSelectionGuard(std::function<bool()> guard);
    // Selects or clears rows without asking the guard.
    void SelectRow(int row, bool exclusive);
    void ClearRowSelection();
    std::vector<qor::ITableItem*> SelectedItems() const;

private:
    class Model;
    class GuardedSelection;
    class Delegate;
    Model* m_model;
    GuardedSelection* m_selection;
};
