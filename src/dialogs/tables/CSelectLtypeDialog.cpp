/*
 * Lets the user pick one linetype from a sorted list that starts on a given one. setupWindow
 * builds the list, and OnInitDialog then fills it and selects the start, so they must run in that
 * order. From then on each change of selection updates the answer, which SelectLtype returns after
 * OK. The dialog holds plain pointers and a reference to the drawing's data, so the data must
 * outlive it.
 */
#include "dialogs/tables/CSelectLtypeDialog.h"

#include "dialogs/common/CTableItemList.h"
#include "dialogs/common/ItemPainters.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLtype.h"

#include <QtGui/QPainter>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using qor::CLtype;
using qor::Str;

CSelectLtypeDialog::CSelectLtypeDialog(QWidget* parent, const qor::CData& data, CLtype* ltype)
    : CQUORDialog(parent, kTemplate), m_data(data), m_start(ltype), m_answer(ltype)
{
    setWindowTitle(QStr(Str::DlgChooseLtypeTitle));
}

void CSelectLtypeDialog::setupWindow()
{
    m_list = new CTableItemList(
        this, {QStr(Str::ColLtypeName), QStr(Str::ColLtypeLook), QStr(Str::ColLtypeDescription)},
        [](const CTableItemList::Cell& cell) {
            const CLtype& ltype = static_cast<const CLtype&>(cell.item);
            cell.painter.fillRect(cell.rect, cell.palette.color(QPalette::Base));
            cell.painter.setPen(cell.palette.color(QPalette::Text));
            switch (cell.column) {
            case 0:
                if (cell.selected) {
                    // The whole cell is highlighted, not just the width of the name.
                    cell.painter.fillRect(cell.rect, cell.palette.color(QPalette::Highlight));
                    cell.painter.setPen(cell.palette.color(QPalette::HighlightedText));
                }
                cell.painter.drawText(cell.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                                      QStr(ltype.GetFullName()));
                break;
            case 1:
                DrawLtypeSample(cell.painter, &ltype, cell.rect.left(), cell.rect.right(), cell.rect.top(),
                                cell.rect.bottom() + 1, 2);
                break;
            default:
                cell.painter.drawText(cell.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                                      QStr(ltype.GetDescription()));
            }
        },
        false);
    krt::GDlg::SetControlId(m_list, kList);
    m_list->setMinimumSize(420, 220);
    m_list->setColumnWidth(0, 126);
    m_list->setColumnWidth(1, 126);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const std::vector<qor::ITableItem*> chosen = m_list->SelectedItems();
        // Clearing the selection clears the answer as well, so OK without a selected row can give
        // null.
        m_answer = chosen.empty() ? nullptr : static_cast<CLtype*>(chosen.front());
    });
    auto* label = new QLabel(QStr(Str::DlgLoadedLtypes), this);
    label->setBuddy(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(CreateOkCancel());
}

bool CSelectLtypeDialog::OnInitDialog()
{
    m_answer = m_start;
    std::vector<qor::ITableItem*> rows;
    qor::CData::CLtypeIterator ltypes(m_data);
    // The row limit counts in the drawing's order, before sorting; once 1024 rows are in, the loop
    // runs on without adding.
    while (CLtype* ltype = ltypes.GetNext())
        if (!ltype->IsByLayer() && !ltype->IsByBlock() && rows.size() < kMaxRows)
            rows.push_back(ltype);
    // Continuous first, then the names byte by byte.
    std::stable_sort(rows.begin(), rows.end(), [](qor::ITableItem* a, qor::ITableItem* b) {
        const bool ac = static_cast<CLtype*>(a)->GetKind() == CLtype::Kind::Continuous;
        const bool bc = static_cast<CLtype*>(b)->GetKind() == CLtype::Kind::Continuous;
        // Decides only when exactly one of the two is continuous; otherwise the names decide.
        // DASHED, Continuous, CENTER becomes Continuous, CENTER, DASHED.
        if (ac != bc)
            return ac;
        return a->GetName().Compare(b->GetName()) < 0;
    });
    m_list->SetRows(std::move(rows));
    m_list->SelectRow(m_list->RowOf(m_start), true);
    // Set again because changing rows and selection can run the handler that writes m_answer. A
    // start linetype without a row, such as by layer, therefore stays the answer until the user
    // selects something.
    m_answer = m_start;
    return true;
}

void CSelectLtypeDialog::OnCancel()
{
    // Drops the choice before the base class ends the dialog, so GetAnswer gives none afterwards.
    m_answer = nullptr;
    CQUORDialog::OnCancel();
}

CLtype* SelectLtype(QWidget* parent, const qor::CData& data, CLtype* ltype)
{
    CSelectLtypeDialog dialog(parent, data, ltype);
    // The answer is read while the dialog still exists; the linetype it points to is not the
    // dialog's own.
    return dialog.doModal() == krt::id::Ok ? dialog.GetAnswer() : nullptr;
}
