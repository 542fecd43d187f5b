/*
 * Shows a modal list of a drawing's blocks and hands back the one picked. The constructor fills
 * the list and keeps the table item's pointer in its row, OnOK turns the selected row back into a
 * block, and RunSelectBlockDialog reads that result once the dialog has closed.
 */
#include "dialogs/entity/CSelectBlockDialog.h"

#include "core/CQUOR.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

CSelectBlockDialog::CSelectBlockDialog(QWidget* parent, const CQUOR& document, const char* preselect,
                                       bool requireSelection)
    : CQUORDialog(parent, kTemplate), m_list(new QListWidget(this)), m_requireSelection(requireSelection)
{
    setWindowTitle(QStr(qor::Str::BlockListTitle));
    SetControlId(m_list, kList);
    m_list->setSortingEnabled(true);
    const qor::CBlockTable& blocks = *qor::GetMainBlockTable(*document.GetData());
    for (qor::ITableItem* item = blocks.GetFirst(); item; item = qor::CTableImp::GetNext(item)) {
        if ((item->GetFlags() & 1) != 0 || item->IsPrivate())
            continue;
        auto* entry = new QListWidgetItem(QStr(item->GetName()), m_list);
        // Sorting moves rows away from table order, so the row carries its item's pointer. It is
        // stored as an ITableItem* made void*, and OnOK must cast back through the same type
        // before going down to CBlock*.
        entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(item)));
    }
    // A case-insensitive prefix is enough, and the first match in sorted order wins: "door"
    // selects "Door1" before "Door2". Without a match no row is made current here.
    if (preselect && *preselect) {
        const QString name = QString::fromUtf8(preselect);
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->text().startsWith(name, Qt::CaseInsensitive)) {
                m_list->setCurrentRow(i);
                break;
            }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(CreateOkCancel());
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { RunOk(); });
}

void CSelectBlockDialog::OnOK()
{
    QListWidgetItem* selected = m_list->currentItem();
    // A current row that is not selected does not count as a choice.
    if (selected && !selected->isSelected())
        selected = nullptr;
    if (!selected && m_requireSelection)
        return;
    m_block =
        selected ? static_cast<qor::CBlock*>(static_cast<qor::ITableItem*>(selected->data(Qt::UserRole).value<void*>()))
                 : nullptr;
    CQUORDialog::OnOK();
}

void CSelectBlockDialog::OnCancel()
{
    // Clearing the block makes RunSelectBlockDialog return false after a cancel.
    m_block = nullptr;
    CQUORDialog::OnCancel();
}

bool RunSelectBlockDialog(const CQUOR* document, QWidget* parent, const char* preselect, bool requireSelection,
                          qor::CBlock** block)
{
    if (!document)
        return false;
    CSelectBlockDialog dialog(parent, *document, preselect, requireSelection);
    dialog.doModal();
    // Written after a cancel too, as null; with a null document the early return leaves it
    // untouched.
    if (block)
        *block = dialog.GetBlock();
    return dialog.GetBlock() != nullptr;
}
