/*
 * Asks for the attribute values of a block insert and writes them back. Collect fills vectors that
 * share one index; CAttributeDialog edits only the values, a page at a time, and
 * RunAttributeDialog reports whether OK left a difference. WriteValues then puts the values into
 * the attributes, with an undo record for an insert of the drawing and without one for a new
 * insert. The vectors hold plain pointers to attributes and definitions, which must therefore stay
 * alive while the data is in use.
 */
#include "dialogs/blocks/AttributeEntry.h"

#include "core/CQUOR.h"
#include "dialogs/common/CQUORDialog.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "view/CQUORView.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <array>

using qor::Str;

namespace {

constexpr std::uint32_t kTemplate = 10262;
constexpr std::uint32_t kBlockName = 2800;
constexpr std::uint32_t kFirstLabel = 2801;
constexpr std::uint32_t kPrevious = 2817;
constexpr std::uint32_t kNext = 2818;

bool SameTag(const krt::String& a, const krt::String& b)
{
    return QStr(a).compare(QStr(b), Qt::CaseInsensitive) == 0;
}

// "Edita attributo": eight rows of prompt and value, paged.
class CAttributeDialog final : public CQUORDialog
{
public:
    CAttributeDialog(QWidget* parent, TAttributeDialogData& data)
        : CQUORDialog(parent, kTemplate), m_data(data), m_pages(data.attributes.size()), m_blockName(new QLabel(this)),
          m_previous(new QPushButton(QStr(Str::AttribPrevious), this)),
          m_next(new QPushButton(QStr(Str::AttribNext), this))
    {
        setWindowTitle(QStr(Str::AttribEditTitle));
        SetControlId(m_blockName, kBlockName);
        SetControlId(m_previous, kPrevious);
        SetControlId(m_next, kNext);
        // Qt makes push buttons in a QDialog auto-default, and Enter in a value field could then
        // turn the page.
        m_previous->setAutoDefault(false);
        m_next->setAutoDefault(false);

        auto* rows = new QGridLayout;
        auto* title = new QHBoxLayout;
        title->addWidget(new QLabel(QStr(Str::AttribBlockName), this));
        title->addWidget(m_blockName, 1);
        for (std::size_t row = 0; row < CAttributePages::kRows; ++row) {
            m_labels[row] = new QLabel(this);
            m_edits[row] = new QLineEdit(this);
            // Labels take the odd ids and edits the even ones: row 0 gets 2801 and 2802, row 7
            // gets 2815 and 2816. The paging buttons start at 2817, so a ninth row would collide
            // with them.
            SetControlId(m_labels[row], kFirstLabel + 2 * static_cast<std::uint32_t>(row));
            SetControlId(m_edits[row], kFirstLabel + 1 + 2 * static_cast<std::uint32_t>(row));
            m_labels[row]->setMinimumWidth(160);
            m_edits[row]->setMinimumWidth(240);
            rows->addWidget(m_labels[row], static_cast<int>(row), 0);
            rows->addWidget(m_edits[row], static_cast<int>(row), 1);
        }
        auto* paging = new QHBoxLayout;
        paging->addWidget(m_previous);
        paging->addWidget(m_next);
        paging->addStretch();
        paging->addWidget(CreateOkCancel());

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(title);
        layout->addLayout(rows);
        layout->addLayout(paging);

        QObject::connect(m_next, &QPushButton::clicked, this, [this] { Turn(true); });
        QObject::connect(m_previous, &QPushButton::clicked, this, [this] { Turn(false); });
    }

    bool OnInitDialog() override
    {
        const qor::CBlock* block = m_data.insert->GetBlock();
        m_blockName->setText(block ? QStr(block->GetName()) : QString());
        m_pages = CAttributePages(m_data.attributes.size());
        Fill();
        return true;
    }

    void OnOK() override
    {
        // The visible page is not stored yet, as Turn stores only the pages that are left.
        StorePage();
        CQUORDialog::OnOK();
    }

private:
    void Turn(bool forward)
    {
        // Must precede the move, because StorePage finds its slots through First(). With 19
        // attributes the pages start at 0, 8 and 16, and the last one shows 3 rows.
        StorePage();
        if (forward)
            m_pages.Next();
        else
            m_pages.Previous();
        Fill();
    }

    void StorePage()
    {
        // Bounded by Rows() and not kRows: the hidden rows of a short last page have no slot in
        // values, and storing them would write past its end.
        for (std::size_t row = 0; row < m_pages.Rows(); ++row)
            m_data.values[m_pages.First() + row] = KStr(m_edits[row]->text());
    }

    void Fill()
    {
        m_previous->setEnabled(m_pages.CanGoBack());
        m_next->setEnabled(m_pages.CanGoOn());
        for (std::size_t row = 0; row < CAttributePages::kRows; ++row) {
            const bool shown = row < m_pages.Rows();
            m_edits[row]->setVisible(shown);
            if (!shown) {
                m_labels[row]->clear();
                m_edits[row]->clear();
                continue;
            }
            const std::size_t index = m_pages.First() + row;
            m_labels[row]->setText(QStr(m_data.Label(index)));
            m_edits[row]->setText(QStr(m_data.values[index]));
            // Set anew on every page, since the same edit may serve a constant attribute on one
            // page and an editable one on the next.
            m_edits[row]->setEnabled(!m_data.IsConstant(index));
        }
    }

    // The caller's data, written as pages turn. After Cancel it may hold edits from earlier pages,
    // but RunAttributeDialog then answers false and its callers write nothing.
    TAttributeDialogData& m_data;
    CAttributePages m_pages;
    QLabel* m_blockName;
    QPushButton* m_previous;
    QPushButton* m_next;
    std::array<QLabel*, CAttributePages::kRows> m_labels{};
    std::array<QLineEdit*, CAttributePages::kRows> m_edits{};
};

void WriteValues(CQUOR* quor, const TAttributeDialogData& data, CEditAttributeCmdExecuted* record)
{
    // Lives until the function returns, so the writes and AddChange both fall inside the bracket.
    const krt::CEventBracket change(quor ? quor->GetQuorSourceEvent() : nullptr);
    for (std::size_t i = 0; i < data.attributes.size(); ++i)
        data.attributes[i]->SetString(data.values[i]);
    // A record requires a non-null quor. It must also have been built before this call, since its
    // constructor captures the insert's state.
    if (record)
        quor->AddChange(record);
}

CQUOR* DocumentOf(CQUORView* view)
{
    return view ? &view->GetQUOR() : nullptr;
}

} // namespace

void TAttributeDialogData::Collect(qor::CEntBlockInsert& owner)
{
    insert = &owner;
    const std::size_t count = owner.GetNoAttribs();
    definitions.clear();
    attributes.clear();
    values.clear();
    definitions.reserve(count);
    attributes.reserve(count);
    values.reserve(count);
    std::vector<qor::CEntAttdef*> blockDefinitions;
    if (const qor::CBlock* block = owner.GetBlock()) {
        qor::CBlock::CAttdefIterator walk(*block);
        while (qor::CEntAttdef* definition = walk.GetNext())
            blockDefinitions.push_back(definition);
    }
    qor::CAttribIterator walk(owner);
    while (qor::CEntAttrib* attribute = walk.GetNext()) {
        qor::CEntAttdef* match = nullptr;
        for (qor::CEntAttdef* definition : blockDefinitions)
            if (SameTag(definition->GetTag(), attribute->GetTag()))
                match = definition;
        // A null match is stored too, which keeps the three vectors aligned by index.
        definitions.push_back(match);
        attributes.push_back(attribute);
        values.push_back(attribute->GetText().GetText());
    }
}

bool TAttributeDialogData::IsConstant(std::size_t index) const
{
    // Read from the attribute itself, so the answer does not depend on a matching definition.
    return (attributes[index]->GetAttFlags() & qor::attflag::Constant) != 0;
}

krt::String TAttributeDialogData::Label(std::size_t index) const
{
    return definitions[index] ? definitions[index]->GetPrompt() : attributes[index]->GetTag();
}

bool TAttributeDialogData::AnyChanged() const
{
    for (std::size_t i = 0; i < attributes.size(); ++i)
        if (values[i] != attributes[i]->GetText().GetText())
            return true;
    return false;
}

bool RunAttributeDialog(TAttributeDialogData& data, CQUORView* view, qor::CEntBlockInsert& insert, bool entryMode)
{
    data.Collect(insert);
    bool needed = false;
    // Stops at the first attribute that calls for input. An insert whose attributes are all
    // constant, or in entry mode constant or preset, gets no dialog and the answer false. Once the
    // dialog opens, preset values can be edited as well, because Fill disables only the constant
    // ones.
    for (std::size_t i = 0; i < data.attributes.size() && !needed; ++i)
        needed = !data.IsConstant(i) && !(entryMode && (data.attributes[i]->GetAttFlags() & qor::attflag::Preset) != 0);
    if (!needed)
        return false;
    CAttributeDialog dialog(view, data);
    return dialog.doModal() == krt::id::Ok && data.AnyChanged();
}

void EnterInsertAttributes(CQUORView* view, qor::CEntBlockInsert* insert)
{
    TAttributeDialogData data;
    if (insert && RunAttributeDialog(data, view, *insert, true))
        WriteValues(DocumentOf(view), data, nullptr);
}

bool EditInsertAttributes(CQUORView* view, qor::CEntBlockInsert* insert)
{
    TAttributeDialogData data;
    CQUOR* quor = DocumentOf(view);
    // The null tests come first, as the dialog call dereferences insert. A cancelled or unchanged
    // edit leaves here, before a record exists, and so adds no undo step.
    if (!insert || !quor || !RunAttributeDialog(data, view, *insert, false))
        return false;
    // The record is built as an argument, so its memento is taken before WriteValues alters the
    // first attribute.
    WriteValues(quor, data, new CEditAttributeCmdExecuted(quor, insert));
    return true;
}

CEditAttributeCmdExecuted::CEditAttributeCmdExecuted(CQUOR* quor, qor::CEntBlockInsert* insert)
    : CChangeEntitiesCmdExecuted(quor)
{
    add(insert, insert->CreateMemento());
}
