/*
 * Lets the user choose a colour, a block or a hatch pattern in a modal dialog and turns the answer
 * into a value or pointer for the caller. The two list choosers share one small name dialog: each
 * fills a vector of pointers and a list of names in step, so the row the dialog reports indexes
 * the vector directly. The pointers come straight from the document's data or the hatch provider.
 */
#include "palette/window/PaletteChoosers.h"

#include "core/CQUOR.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/CQUORDialog.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CHatchType.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/tables/CBlock.h"
#include "platform/window/GDlg.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// A list of names to choose one from; OK needs a chosen entry.
class CDlgChooseName final : public CQUORDialog
{
public:
    CDlgChooseName(QWidget* parent, unsigned templateId, const QStringList& names, int current)
        : CQUORDialog(parent, templateId)
    {
        auto* layout = new QVBoxLayout(this);
        m_list = new QListWidget(this);
        SetControlId(m_list, 1000);
        m_list->addItems(names);
        m_list->setCurrentRow(current);
        layout->addWidget(m_list);
        layout->addWidget(CreateOkCancel());
    }
    int Chosen() const { return m_chosen; }

protected:
    void OnOK() override
    {
        // Without a current row the base handler is not reached and m_chosen stays -1.
        if (m_list->currentRow() < 0)
            return;
        m_chosen = m_list->currentRow();
        CQUORDialog::OnOK();
    }

private:
    QListWidget* m_list = nullptr;
    int m_chosen = -1;
};

} // namespace

bool ChooseColor(CQUOR& document, QWidget* parent, const krt::CPolyValue& current, krt::CPolyValue& chosen)
{
    constexpr short kNone = -1;
    // -1 stands for no colour in both directions: an empty value goes in as -1, and -1 comes back
    // as an empty value, while 7 passes through as 7. After a cancel `chosen` is not written.
    const short initial = current.IsEmpty() ? kNone : static_cast<short>(current.GetInt32Value());
    CQUORColorDialog dialog(parent, &document, initial, qor::color::White, qor::color::White, true);
    if (dialog.doModal() != krt::id::Ok)
        return false;
    chosen =
        dialog.GetColor() == kNone ? krt::CPolyValue() : krt::CPolyValue(static_cast<std::int32_t>(dialog.GetColor()));
    return true;
}

qor::CBlock* ChooseArrowBlock(CQUOR& document, QWidget* parent)
{
    std::vector<qor::CBlock*> blocks;
    QStringList names;
    qor::CData::CBlockIterator walk(*document.GetData());
    while (qor::CBlock* block = walk.GetNext())
        if (!block->IsPrivate() && !block->IsAnonymous()) {
            // A skipped block takes no row, so row n is blocks[n].
            blocks.push_back(block);
            names << QString::fromUtf8(block->GetName().c_str());
        }
    CDlgChooseName dialog(parent, kBlockChooserTemplate, names, blocks.empty() ? -1 : 0);
    // An Ok that did not pass through OnOK leaves Chosen() at -1, which the cast below would turn
    // into a huge index.
    if (dialog.doModal() != krt::id::Ok || dialog.Chosen() < 0)
        return nullptr;
    return blocks[static_cast<std::size_t>(dialog.Chosen())];
}

const qor::CHatchType* ChooseHatchPattern(CQUOR& document, QWidget* parent, const qor::CHatchType* current)
{
    (void)document;
    const qor::CHatchTypeProvider& provider = qor::CHatchTypeProvider::GetInstance();
    std::vector<const qor::CHatchType*> patterns;
    // Numbers without a pattern are skipped, so a row is a position in `patterns`, not the legacy
    // number.
    for (std::int32_t number = -1; number <= 67; ++number)
        if (const qor::CHatchType* pattern = provider.GetLegacyHatchType(number))
            patterns.push_back(pattern);
    for (const qor::CHatchType* pattern : provider.GetUserHatches())
        patterns.push_back(pattern);
    QStringList names;
    int at = -1;
    for (const qor::CHatchType* pattern : patterns) {
        // The first match, ignoring case, wins. The size before the name is appended is this
        // pattern's row; without a match `at` stays -1 and no row is preselected.
        if (current && at < 0 && pattern->GetName().CompareIgnoreCase(current->GetName().view()) == 0)
            at = static_cast<int>(names.size());
        names << QString::fromUtf8(pattern->GetName().c_str());
    }
    CDlgChooseName dialog(parent, kHatchChooserTemplate, names, at);
    if (dialog.doModal() != krt::id::Ok || dialog.Chosen() < 0)
        return nullptr;
    return patterns[static_cast<std::size_t>(dialog.Chosen())];
}
