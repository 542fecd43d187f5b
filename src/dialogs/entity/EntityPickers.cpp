/*
 * Lets the user pick a layer, a linetype or a drawing from a modal list built by one shared dialog
 * template. The Run functions collect the candidates in display order and pass them to RunChooser
 * with the item now in use, which is also the fallback answer. List rows keep the order of
 * m_items, so a row number is enough to find its item; sorting or filtering the list widget would
 * break that link. While the dialog runs, the selection handler keeps m_chosen up to date, and
 * Answer reads it after closing.
 */
#include "dialogs/entity/EntityPickers.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORDialog.h"
#include "dialogs/common/LtypeControls.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <type_traits>
#include <vector>

using qor::Str;

namespace {

// One chooser: an optional top line, the list of items by name, OK and Cancel. The answer is the selected
// entry's item after OK, else the item given.
template <class Item>
class CItemChooser final : public CQUORDialog
{
public:
    struct Layout
    {
        std::uint32_t templateId;
        Str caption;
        Str topLabel; // none: no top line
        std::uint32_t topId;
        std::uint32_t listId;
    };

    // The item given may be null or absent from the list; it is still what Answer falls back to.
    // The top text is used with a top label, the document by the preview that takes the top line's
    // place.
    CItemChooser(QWidget* parent, const Layout& layout, std::vector<Item*> items, Item* current,
                 const krt::String& topText, CQUOR* ltypeDocument = nullptr)
        : CQUORDialog(parent, layout.templateId), m_layout(layout), m_items(std::move(items)), m_current(current),
          m_topText(topText), m_ltypeDocument(ltypeDocument)
    {
        setWindowTitle(QStr(layout.caption));
    }

    // Valid once doModal has returned, because it depends on the end code. OK with nothing
    // selected gives the same result as a cancel: m_current.
    Item* Answer() const { return EndCode() == krt::id::Ok && m_chosen ? m_chosen : m_current; }

    void setupWindow() override
    {
        auto* layout = new QVBoxLayout(this);
        if (m_layout.topLabel != Str{}) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStr(m_layout.topLabel), this));
            auto* top = new QLabel(QStr(m_topText), this);
            SetControlId(top, m_layout.topId);
            row->addWidget(top, 1);
            layout->addLayout(row);
        } else {
            // An empty top label means a linetype sample instead of a text line. It is disabled
            // because it is for display, and it starts with no linetype until ShowPreview sets
            // one.
            m_preview = new CQUORLtypeAppearanceStatic(this, m_ltypeDocument, nullptr);
            SetControlId(m_preview, m_layout.topId);
            m_preview->setEnabled(false);
            m_preview->setMinimumHeight(24);
            layout->addWidget(m_preview);
        }
        m_list = new QListWidget(this);
        SetControlId(m_list, m_layout.listId);
        m_list->setMinimumSize(260, 200);
        // Rows are added in the order of m_items, which the selection handler and OnInitDialog
        // rely on when they turn rows into items and back.
        for (Item* item : m_items) {
            auto* entry = new QListWidgetItem(QStr(item->GetFullName()), m_list);
            entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(item)));
        }
        // Only a row the user selects is a choice: the list makes its first row current, unselected, as soon as
        // it gets the focus, and the item given (none for differing values) must survive that.
        connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
            // No selection gives row -1 and so a null m_chosen. The upper bound check keeps the
            // index inside m_items.
            const QList<QListWidgetItem*> selected = m_list->selectedItems();
            const int row = selected.isEmpty() ? -1 : m_list->row(selected.front());
            m_chosen =
                row >= 0 && row < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(row)] : nullptr;
            ShowPreview();
        });
        connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { RunOk(); });
        layout->addWidget(m_list, 1);
        layout->addWidget(CreateOkCancel());
    }
    bool OnInitDialog() override
    {
        // Selects the item given, which needs the list made by setupWindow. If it is not among the
        // items, row -1 leaves the list without a current row. m_chosen is also set directly, so
        // it is right even when the call changes no selection and no signal arrives.
        const auto at = std::find(m_items.begin(), m_items.end(), m_current);
        m_list->setCurrentRow(at == m_items.end() ? -1 : static_cast<int>(at - m_items.begin()));
        m_chosen = at == m_items.end() ? nullptr : *at;
        ShowPreview();
        return true;
    }

private:
    void ShowPreview()
    {
        // The test is made at compile time, so the SetLtype call is not compiled for layers and
        // drawings, whose pointers it could not take. By layer and by block are passed as null, as
        // is an empty choice.
        if constexpr (std::is_same_v<Item, qor::CLtype>) {
            if (m_preview)
                m_preview->SetLtype(m_chosen && !m_chosen->IsByLayer() && !m_chosen->IsByBlock() ? m_chosen : nullptr);
        }
    }

    Layout m_layout;
    std::vector<Item*> m_items;
    Item* m_current;
    Item* m_chosen = nullptr;
    krt::String m_topText;
    CQUOR* m_ltypeDocument;
    // Both widget pointers stay null until setupWindow runs; m_preview stays null for choosers
    // with a top label.
    QListWidget* m_list = nullptr;
    CQUORLtypeAppearanceStatic* m_preview = nullptr;
};

template <class Item>
Item* RunChooser(QWidget* parent, const typename CItemChooser<Item>::Layout& layout, std::vector<Item*> items,
                 Item* current, const krt::String& topText, CQUOR* ltypeDocument = nullptr)
{
    CItemChooser<Item> dialog(parent, layout, std::move(items), current, topText, ltypeDocument);
    dialog.doModal();
    return dialog.Answer();
}

// By layer, by block, then the others by their names byte by byte.
int LtypeRank(const qor::CLtype& ltype)
{
    return ltype.IsByLayer() ? 0 : ltype.IsByBlock() ? 1 : 2;
}

} // namespace

qor::CLayer* RunSelectLayerDialog(QWidget* parent, CQUOR& document, qor::CLayer* current)
{
    std::vector<qor::CLayer*> layers;
    qor::CLayerTable::CIterator walk(*qor::GetMainLayerTable(*document.GetData()));
    while (qor::CLayer* layer = walk.GetNext())
        if (!layer->IsPrivate() && layer->CanBeSetToEnt())
            layers.push_back(layer);
    // Without a current layer the top line is shown with empty text.
    const qor::CLayer* active = GetCurLayer(document);
    return RunChooser<qor::CLayer>(parent, {10256, Str::PickLayerTitle, Str::PickLayerCurrent, 2540, 2541},
                                   std::move(layers), current, active ? active->GetFullName() : krt::String());
}

qor::CLtype* RunSelectLtypeDialog(QWidget* parent, CQUOR& document, qor::CLtype* current)
{
    std::vector<qor::CLtype*> ltypes;
    qor::CLtypeTable::CIterator walk(*qor::GetMainLtypeTable(*document.GetData()));
    while (qor::CLtype* ltype = walk.GetNext())
        ltypes.push_back(ltype);
    // The rank is compared before the name, so a linetype called "A" still comes after by layer
    // and by block. Names are compared by bytes, which puts "Zigzag" before "dashed", as capitals
    // have lower codes.
    std::stable_sort(ltypes.begin(), ltypes.end(), [](const qor::CLtype* a, const qor::CLtype* b) {
        if (LtypeRank(*a) != LtypeRank(*b))
            return LtypeRank(*a) < LtypeRank(*b);
        return a->GetName().str() < b->GetName().str();
    });
    return RunChooser<qor::CLtype>(parent, {10257, Str::DlgChooseLtypeTitle, Str{}, 2580, 2581}, std::move(ltypes),
                                   current, {}, &document);
}

qor::CDrawing* RunSelectDrawingDialog(QWidget* parent, CQUOR& document, qor::CDrawing* current)
{
    // The drawings keep the order in which the manager returns them. The top line names the
    // drawing passed in, or stays empty when that is null.
    return RunChooser<qor::CDrawing>(parent, {10829, Str::PickDrawingTitle, Str::PickDrawingCurrent, 4906, 4905},
                                     document.GetData()->GetDrawingManager().GetAllDrawingsForType(0), current,
                                     current ? current->GetName() : krt::String());
}
