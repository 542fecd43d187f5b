/*
 * Keeps a vector of item pointers in the model, and the view, the delegate and the selection model
 * all work from it by row number. Painting goes from the view to the delegate, which hands the
 * item and the cell's state to the caller's painter. Selection changes made by the user have to
 * pass the guard, while the methods here raise a shared internal flag around their own. The items
 * are not owned here and must stay alive for as long as they are rows.
 */
#include "dialogs/common/CTableItemList.h"

#include "platform/model/tables/ITableItem.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>

#include <algorithm>

class CTableItemList::Model : public QAbstractTableModel
{
public:
    explicit Model(QStringList headers, QObject* parent) : QAbstractTableModel(parent), m_headers(std::move(headers)) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_headers.size(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The accessible text of a row is its item's name; cells are painted by the delegate.
        if (role == Qt::AccessibleTextRole && index.isValid())
            return QString::fromUtf8(rows[static_cast<std::size_t>(index.row())]->GetFullName().c_str());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
            return m_headers[section];
        return {};
    }
    void Reset(std::vector<qor::ITableItem*> items)
    {
        // The begin and end calls must enclose the swap, since views and the selection model drop
        // their old indexes on these signals.
        beginResetModel();
        rows = std::move(items);
        endResetModel();
    }
    void Append(qor::ITableItem* item)
    {
        const int row = static_cast<int>(rows.size());
        // Announces the new row's number before the vector grows: with 5 rows the item becomes row
        // 5. Unlike a reset, this keeps the selection and the scroll position.
        beginInsertRows({}, row, row);
        rows.push_back(item);
        endInsertRows();
    }

    std::vector<qor::ITableItem*> rows;

private:
    QStringList m_headers;
};

class CTableItemList::GuardedSelection : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;

    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags flags) override
    {
        // An empty guard lets everything pass. A refusal simply drops the change, so the old
        // selection stays.
        if (!internal && guard && !guard())
            return;
        QItemSelectionModel::select(selection, flags);
    }
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags flags) override
    {
        // Forwards to the overload above, so that both kinds of change meet the same guard.
        select(QItemSelection(index, index), flags);
    }

    std::function<bool()> guard;
    bool internal = false;
};

class CTableItemList::Delegate : public QStyledItemDelegate
{
public:
    Delegate(const Model& model, CellPainter painter, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model), m_painter(std::move(painter))
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row is not range-checked; it relies on the view painting only indexes the model has
        // announced.
        const qor::ITableItem* item = m_model.rows[static_cast<std::size_t>(index.row())];
        // Save and restore keep the caller's pens, fonts and clipping from leaking into the next
        // cell.
        painter->save();
        painter->setClipRect(option.rect);
        m_painter({*painter, option.rect, *item, index.column(), (option.state & QStyle::State_Selected) != 0,
                   (option.state & QStyle::State_HasFocus) != 0, option.palette});
        painter->restore();
    }

private:
    const Model& m_model;
    CellPainter m_painter;
};

// The model is created first because the selection model is built on it. Model, selection model
// and delegate are children of the view and are deleted with it.
CTableItemList::CTableItemList(QWidget* parent, const QStringList& headers, CellPainter painter, bool multiSelect)
    : QTableView(parent), m_model(new Model(headers, this)), m_selection(new GuardedSelection(m_model, this))
{
    setModel(m_model);
    // Must follow setModel, which installs a default selection model of its own.
    setSelectionModel(m_selection);
    setItemDelegate(new Delegate(*m_model, std::move(painter), this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Fixed rows of one height need no measuring per row; a font height of 16 gives rows of 22
    // pixels.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
}

void CTableItemList::SetRows(std::vector<qor::ITableItem*> rows)
{
    // A model reset clears the selection through the guarded select, so without the flag a
    // refusing guard could block the clearing.
    m_selection->internal = true;
    m_model->Reset(std::move(rows));
    m_selection->internal = false;
}

void CTableItemList::AppendRow(qor::ITableItem* item)
{
    m_model->Append(item);
}

const std::vector<qor::ITableItem*>& CTableItemList::Rows() const noexcept
{
    return m_model->rows;
}

int CTableItemList::RowOf(const qor::ITableItem* item) const
{
    // A linear search; the -1 for an unknown item is harmless to ItemAt, which returns null, and
    // to SelectRow, which does nothing.
    const auto found = std::find(m_model->rows.begin(), m_model->rows.end(), item);
    return found == m_model->rows.end() ? -1 : static_cast<int>(found - m_model->rows.begin());
}

qor::ITableItem* CTableItemList::ItemAt(int row) const
{
    return row >= 0 && row < static_cast<int>(m_model->rows.size()) ? m_model->rows[static_cast<std::size_t>(row)]
                                                                    : nullptr;
}

void CTableItemList::RedrawRows()
{
    // The model sends no signal when an item's own properties change, so the repaint has to be
    // asked for.
    viewport()->update();
}

void CTableItemList::SetSelectionGuard(std::function<bool()> guard)
{
    m_selection->guard = std::move(guard);
}

void CTableItemList::SelectRow(int row, bool exclusive)
{
    if (row < 0 || row >= static_cast<int>(m_model->rows.size()))
        return;
    m_selection->internal = true;
    const QModelIndex index = m_model->index(row, 0);
    // NoUpdate moves only the keyboard position; the selection itself changes in the next call,
    // where the Rows flag widens column 0 to the whole row.
    m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_selection->select(index, (exclusive ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                                   QItemSelectionModel::Rows);
    m_selection->internal = false;
    scrollTo(index);
}

void CTableItemList::ClearRowSelection()
{
    m_selection->internal = true;
    m_selection->clearSelection();
    m_selection->internal = false;
}

std::vector<qor::ITableItem*> CTableItemList::SelectedItems() const
{
    std::vector<qor::ITableItem*> items;
    // The order is that of the selection, which need not be the row order.
    for (const QModelIndex& index : m_selection->selectedRows())
        items.push_back(ItemAt(index.row()));
    return items;
}
