/*
 * Lets the user pick one of a document's blocks, and looks such a block up by name. IsUserBlock is
 * the common filter: UserBlocks applies it while walking the table, FindUserBlock after the
 * lookup, and the dialog fills its list from UserBlocks. The choice travels as a CBlock pointer
 * kept in the list item, then through m_chosen to the caller's out parameter. These pointers carry
 * no ownership.
 */
#include "dialogs/blocks/BlockListDialog.h"

#include "core/CQUOR.h"
#include "dialogs/common/CQUORDialog.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

constexpr std::uint32_t kTemplate = 10260;
constexpr std::uint32_t kList = 2700;

bool IsUserBlock(const qor::CBlock& block)
{
    return (block.GetFlags() & qor::itemflag::Anonymous) == 0 && !block.IsPrivate();
}

class CBlockListDialog final : public CQUORDialog
{
public:
    // A null preselect becomes an empty string, since a std::string must not be built from a null
    // pointer.
    CBlockListDialog(QWidget* parent, const qor::CData& data, const char* preselect, bool requireSelection)
        : CQUORDialog(parent, kTemplate), m_data(data), m_preselect(preselect ? preselect : ""),
          m_requireSelection(requireSelection), m_list(new QListWidget(this))
    {
        setWindowTitle(QStr(Str::BlockListTitle));
        SetControlId(m_list, kList);
        m_list->setSortingEnabled(true);
        m_list->setMinimumSize(260, 220);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_list);
        layout->addWidget(CreateOkCancel());
        QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { RunOk(); });
    }

    qor::CBlock* Chosen() const noexcept { return m_chosen; }

    bool OnInitDialog() override
    {
        m_list->clear();
        m_chosen = nullptr;
        for (qor::CBlock* block : UserBlocks(m_data)) {
            auto* item = new QListWidgetItem(QStr(block->GetName()), m_list);
            // Sorting moves rows about, so the block is kept in its item and not found by row
            // number. It goes in as a void* made from a CBlock* and must be cast back to exactly
            // that type in OnOK.
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(block)));
        }
        // An empty prefix would match every name and select the first row.
        if (!m_preselect.empty()) {
            const QString prefix = QString::fromUtf8(m_preselect.c_str());
            // Runs after the filling, when the rows stand in sorted order: with Door and Dormer in
            // the list, "do" selects Door.
            for (int row = 0; row < m_list->count(); ++row)
                if (m_list->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
                    m_list->setCurrentRow(row);
                    break;
                }
        }
        return true;
    }

    void OnOK() override
    {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        // Returns without reaching the base OnOK, so the dialog stays open until a row is selected
        // or the user cancels.
        if (selected.isEmpty() && m_requireSelection)
            return;
        m_chosen = selected.isEmpty() ? nullptr
                                      : static_cast<qor::CBlock*>(selected.front()->data(Qt::UserRole).value<void*>());
        CQUORDialog::OnOK();
    }

    void OnCancel() override
    {
        m_chosen = nullptr;
        CQUORDialog::OnCancel();
    }

private:
    const qor::CData& m_data;
    std::string m_preselect;
    bool m_requireSelection;
    QListWidget* m_list;
    qor::CBlock* m_chosen = nullptr;
};

} // namespace

std::vector<qor::CBlock*> UserBlocks(const qor::CData& data)
{
    std::vector<qor::CBlock*> blocks;
    if (const qor::CBlockTable* table = qor::GetMainBlockTable(data)) {
        qor::CBlockTable::CIterator walk(*table);
        while (qor::CBlock* block = walk.GetNext())
            if (IsUserBlock(*block))
                blocks.push_back(block);
    }
    return blocks;
}

qor::CBlock* FindUserBlock(const qor::CData& data, std::string_view name)
{
    const qor::CBlockTable* table = qor::GetMainBlockTable(data);
    qor::CBlock* block = table && !name.empty() ? table->Find(name) : nullptr;
    // A block that is found but anonymous or private answers null, just like an unknown name.
    return block && IsUserBlock(*block) ? block : nullptr;
}

bool RunSelectBlockDialog(CQUOR* document, QWidget* parent, const char* preselect, bool requireSelection,
                          qor::CBlock** block)
{
    // Cleared before the first return, so each false answer leaves the caller a null block.
    if (block)
        *block = nullptr;
    if (!document || !document->GetData())
        return false;
    CBlockListDialog dialog(parent, *document->GetData(), preselect, requireSelection);
    // OK without a selection, possible when requireSelection is false, answers false just as
    // Cancel does.
    if (dialog.doModal() != krt::id::Ok || !dialog.Chosen())
        return false;
    if (block)
        *block = dialog.Chosen();
    return true;
}
