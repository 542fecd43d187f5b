/*
 * Finds unused blocks, dimension styles, layers, linetypes and text styles, shows them in a tree
 * and removes the chosen ones as one undoable change. CPurgeList holds the candidates and the
 * rules, CDlgPurge turns the selection into an action, and CPurgeCmdExecuted keeps the removed
 * items for undo and redo. An action runs as StartAction, a purge call and FinishAction, which
 * passes a record to the document if something was removed. With the nested option the lists are
 * refilled between passes, so items that become unused on the way go too.
 */
#include "dialogs/purge/CDlgPurge.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Numbers.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using qor::Str;

namespace {

// The two options live for the process, not in the settings file.
bool s_confirmEach = true;
// OnInitDialog loads both options into the boxes, and StartAction stores them.
bool s_nested = false;

// Item nodes keep their address in the same data role. An aligned object cannot have the address
// 1, so OnPurge can recognise the root by value.
constexpr std::uint64_t kRootValue = 1;

// Ties a category to its tree node, its texts and its picture. The value identifies the node and
// is not an array index; Index supplies that.
struct CategoryRow
{
    PurgeCategory category;
    std::uint64_t value; // the tree node's value
    Str name;
    Str question;
    int image;
};

// In the tree's order.
constexpr CategoryRow kCategories[] = {
    {PurgeCategory::Blocks, 2, Str::PurgeBlocks, Str::PurgeAskBlock, 1},
    {PurgeCategory::DimStyles, 6, Str::PurgeDimStyles, Str::PurgeAskDimStyle, 5},
    {PurgeCategory::Layers, 3, Str::PurgeLayers, Str::PurgeAskLayer, 2},
    {PurgeCategory::Ltypes, 4, Str::PurgeLtypes, Str::PurgeAskLtype, 3},
    {PurgeCategory::Styles, 5, Str::PurgeStyles, Str::PurgeAskStyle, 4},
};

// The last return satisfies the compiler's need for a result; the five categories used here have a
// row each.
const CategoryRow& RowOf(PurgeCategory category)
{
    for (const CategoryRow& row : kCategories)
        if (row.category == category)
            return row;
    return kCategories[0];
}

// The enumerator's number indexes the arrays for lists, records and tree nodes alike, so a new
// category needs room in all three.
std::size_t Index(PurgeCategory category)
{
    return static_cast<std::size_t>(category);
}

// Dimension styles leave the switch and share the final return. The table pointers are
// dereferenced unchecked, so the drawing must have its main tables.
qor::CTableImp& TableOf(const qor::CData& data, PurgeCategory category)
{
    switch (category) {
    case PurgeCategory::Blocks:
        return *qor::GetMainBlockTable(data);
    case PurgeCategory::Layers:
        return *qor::GetMainLayerTable(data);
    case PurgeCategory::Ltypes:
        return *qor::GetMainLtypeTable(data);
    case PurgeCategory::Styles:
        return *qor::GetMainStyleTable(data);
    case PurgeCategory::DimStyles:
        break;
    }
    return *qor::GetMainDimStyleTable(data);
}

// One purge action reaches the listeners as one batch: every removed layer, linetype, style or block asks for
// the whole drawing to be drawn again, and a drawing is regenerated once an action, not once an item.
class CActionBrackets
{
public:
    // Opens a bracket on the document's event source and one on the tables' source. Members are
    // destroyed in reverse order, so the tables' bracket ends first.
    explicit CActionBrackets(qor::CData& data)
        : m_document(data.GetSourceEvent()), m_tables(data.GetDataTables().GetDataTablesSourceEvent())
    {}

private:
    krt::CEventBracket m_document;
    krt::CEventBracket m_tables;
};

// The order undo puts items back in: what others use first.
constexpr PurgeCategory kPutBackOrder[] = {PurgeCategory::Styles, PurgeCategory::Ltypes, PurgeCategory::Layers,
                                           PurgeCategory::Blocks, PurgeCategory::DimStyles};

// The pictures of the tree: the root and the five categories, 16 by 15 pixels.
QIcon CategoryPicture(int image)
{
    QPixmap pixmap(16, 15);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(40, 40, 40));
    switch (image) {
    case 0: // everything: a folder
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 13, 9);
        p.drawRect(1, 2, 5, 2);
        break;
    case 1: // blocks
        p.setBrush(QColor(120, 160, 220));
        p.drawRect(2, 2, 11, 10);
        p.drawRect(5, 5, 5, 4);
        break;
    case 2: // layers
        p.setBrush(QColor(120, 200, 120));
        p.drawPolygon(QPolygon({{1, 9}, {8, 12}, {15, 9}, {8, 6}}));
        p.drawPolygon(QPolygon({{1, 5}, {8, 8}, {15, 5}, {8, 2}}));
        break;
    case 3: // linetypes
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(1, 7, 5, 7);
        p.drawLine(8, 7, 10, 7);
        p.drawLine(13, 7, 15, 7);
        break;
    case 4: { // text styles
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    default: // dimension styles
        p.drawLine(1, 2, 1, 13);
        p.drawLine(14, 2, 14, 13);
        p.drawLine(2, 8, 13, 8);
        p.drawLine(2, 8, 5, 6);
        p.drawLine(2, 8, 5, 10);
        p.drawLine(13, 8, 10, 6);
        p.drawLine(13, 8, 10, 10);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

// --- the record

void CPurgeCmdExecuted::Add(PurgeCategory category, qor::ITableItem* item)
{
    // The stored reference keeps the item alive after it has left its table, which undo relies on.
    // Items are kept in the order of removal.
    m_items[Index(category)].emplace_back(item);
}

bool CPurgeCmdExecuted::IsEmpty() const noexcept
{
    for (const auto& items : m_items)
        if (!items.empty())
            return false;
    return true;
}

// Adds the recorded items back by category and, within one, last removed first. If block A was
// purged before block B that it contained, B returns before A.
void CPurgeCmdExecuted::DoCADUndo()
{
    qor::CData& data = *GetQUOR()->GetData();
    krt::CEventBracket bracket(data.GetDataTables().GetDataTablesSourceEvent());
    for (const PurgeCategory category : kPutBackOrder) {
        qor::CTableImp& table = TableOf(data, category);
        const auto& items = m_items[Index(category)];
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            table.Add(it->get());
    }
}

// Mirrors undo: the categories run backwards, from dimension styles to text styles, and the items
// run in their original order of removal.
void CPurgeCmdExecuted::DoCADRedo()
{
    qor::CData& data = *GetQUOR()->GetData();
    krt::CEventBracket bracket(data.GetDataTables().GetDataTablesSourceEvent());
    for (auto order = std::rbegin(kPutBackOrder); order != std::rend(kPutBackOrder); ++order) {
        qor::CTableImp& table = TableOf(data, *order);
        for (const auto& item : m_items[Index(*order)])
            table.Remove(item.get());
    }
}

// --- the rules

CPurgeList::CPurgeList(CQUOR& document) : m_document(document), m_data(*document.GetData()) {}

std::size_t CPurgeList::Total() const
{
    std::size_t total = 0;
    for (const auto& listed : m_listed)
        total += listed.size();
    return total;
}

// An item is offered if nothing refers to it, it is not private and the drawing does not need it
// as a default or current setting. Blocks have no such setting, so the first test decides for
// them.
bool CPurgeList::IsCandidate(PurgeCategory category, const qor::ITableItem& item) const
{
    if (item.GetNoRef() > 0 || item.IsPrivate())
        return false;
    switch (category) {
    case PurgeCategory::Blocks:
        return true;
    case PurgeCategory::Layers:
        return &item != qor::GetLayer0(m_data) && &item != GetCurLayer(m_document);
    case PurgeCategory::Ltypes: {
        const auto* ltype = dynamic_cast<const qor::CLtype*>(&item);
        // ByBlock, ByLayer and Continuous are kept even when unreferenced. A failed cast also
        // keeps the item.
        return ltype && &item != GetCurLtype(m_document) && !ltype->IsByBlock() && !ltype->IsByLayer() &&
               &item != qor::GetLtypeContinuous(m_data);
    }
    case PurgeCategory::Styles:
        return &item != qor::GetStyleStandard(m_data) && &item != GetCurStyle(m_document);
    case PurgeCategory::DimStyles:
        // The current dimension style is compared through its base style, since that is the entry
        // to protect.
        return &item != GetCurDimStyle(m_document).GetBaseDimStyle();
    }
    return false;
}

// Appends new candidates and leaves earlier entries in place. The set m_isListed prevents
// duplicates when a table is walked again in a later pass.
void CPurgeList::Fill(PurgeCategory category)
{
    auto& listed = m_listed[Index(category)];
    const qor::CTableImp& table = TableOf(m_data, category);
    for (qor::ITableItem* item = table.GetFirst(); item; item = qor::CTableImp::GetNext(item))
        if (!m_isListed.contains(item) && IsCandidate(category, *item)) {
            listed.emplace_back(item);
            m_isListed.insert(item);
        }
}

// Only adds: an item leaves the lists through Unlist, so declined items stay listed.
void CPurgeList::Refill()
{
    for (const PurgeCategory category : {PurgeCategory::DimStyles, PurgeCategory::Blocks, PurgeCategory::Layers,
                                         PurgeCategory::Ltypes, PurgeCategory::Styles})
        Fill(category);
}

// Compares addresses and does not read the item, so OnPurge can use it to check an address taken
// from a tree node. The set gives a quick no before the lists are searched.
std::optional<PurgeCategory> CPurgeList::CategoryOf(const qor::ITableItem& item) const
{
    if (!m_isListed.contains(&item))
        return std::nullopt;
    for (const CategoryRow& row : kCategories)
        for (const auto& listed : m_listed[Index(row.category)])
            if (listed.get() == &item)
                return row.category;
    return std::nullopt;
}

void CPurgeList::BeginAction(bool confirmEach, bool nested, Confirm confirm)
{
    m_record = std::make_unique<CPurgeCmdExecuted>(&m_document);
    m_confirmEach = confirmEach;
    m_nested = nested;
    m_confirm = std::move(confirm);
    // A refusal counts for one action; the next one asks about the item again.
    m_declined.clear();
}

// The caller owns the returned record. An action that removed nothing yields null, and its empty
// record is destroyed here.
CPurgeCmdExecuted* CPurgeList::EndAction()
{
    std::unique_ptr<CPurgeCmdExecuted> record = std::move(m_record);
    if (!record || record->IsEmpty())
        return nullptr;
    return record.release();
}

void CPurgeList::Unlist(PurgeCategory category, qor::ITableItem& item)
{
    auto& listed = m_listed[Index(category)];
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const auto& ref) { return ref.get() == &item; });
    if (found != listed.end())
        listed.erase(found);
    // Erasing the list entry may drop a reference, so callers must hold their own; here just the
    // address is used as a key.
    m_isListed.erase(&item);
}

// Removes one item from its table, records it and takes it off the list. False means declined or
// refused by the table, and the item then stays listed.
bool CPurgeList::PurgeItem(PurgeCategory category, qor::ITableItem& item)
{
    if (m_confirmEach) {
        // Nested passes meet a declined item again; this check spares the user a second question.
        if (m_declined.contains(&item))
            return false;
        if (m_confirm && !m_confirm(category, item)) {
            m_declined.insert(&item);
            return false;
        }
    }
    // Holds the item through Remove and Unlist, which both may release references to it.
    const krt::Ref<qor::ITableItem> keep(&item);
    if (!TableOf(m_data, category).Remove(&item))
        return false;
    if (m_record)
        m_record->Add(category, &item);
    Unlist(category, item);
    return true;
}

bool CPurgeList::PurgeCategoryItems(PurgeCategory category)
{
    // A copy: purging takes items out of the list.
    const std::vector<krt::Ref<qor::ITableItem>> items = m_listed[Index(category)];
    bool purged = false;
    for (const auto& item : items)
        if (PurgeItem(category, *item))
            purged = true;
    return purged;
}

// With the nested option, repeats until a pass removes nothing. If unused block A holds the last
// use of B, the first pass removes A, the refill lists B, the second removes B and the third ends
// the loop. A declined item counts as not removed, so refusals cannot keep it running.
bool CPurgeList::PurgeBlocks()
{
    const bool first = PurgeCategoryItems(PurgeCategory::Blocks);
    if (m_nested && first)
        do
            Refill();
        while (PurgeCategoryItems(PurgeCategory::Blocks));
    return first;
}

// Purges dimension styles and blocks, repeatedly if nested, then layers, linetypes and text styles
// once each. This order lets a linetype used by just a purged layer be listed by the refill that
// follows and go in the same action.
bool CPurgeList::PurgeAll()
{
    bool any = false;
    bool pass = false;
    bool firstPass = true;
    do {
        // The first pass works on the lists as the tree shows them, which the dialog has filled
        // beforehand.
        if (!firstPass)
            Refill();
        firstPass = false;
        const bool dimStyles = PurgeCategoryItems(PurgeCategory::DimStyles);
        const bool blocks = PurgeBlocks();
        pass = dimStyles || blocks;
        any = any || pass;
    } while (pass && m_nested);
    // No refill is needed here: a nested loop ends with a pass that removed nothing, so the lists
    // are still current.
    if (PurgeCategoryItems(PurgeCategory::Layers))
        any = true;
    if (any && m_nested)
        Refill();
    if (PurgeCategoryItems(PurgeCategory::Ltypes))
        any = true;
    if (any && m_nested)
        Refill();
    if (PurgeCategoryItems(PurgeCategory::Styles))
        any = true;
    return any;
}

// --- the dialog

CDlgPurge::CDlgPurge(CQUOR& document, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_list(document), m_tree(new QTreeWidget(this)),
      m_confirm(new QCheckBox(QStr(Str::PurgeConfirmEach), this)),
      m_nested(new QCheckBox(QStr(Str::PurgeNested), this)), m_purge(new QPushButton(QStr(Str::PurgeTitle), this)),
      m_purgeAll(new QPushButton(QStr(Str::PurgeAllButton), this))
{
    setWindowTitle(QStr(Str::PurgeTitle));
    SetControlId(m_tree, kTree);
    SetControlId(m_confirm, kConfirm);
    SetControlId(m_nested, kNested);
    SetControlId(m_purge, kPurge);
    SetControlId(m_purgeAll, kPurgeAll);
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(16, 15));
    m_tree->setUniformRowHeights(true);
    auto* close = new QPushButton(QStr(Str::PurgeClose), this);
    SetControlId(close, kClose);
    close->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStr(Str::PurgeUnusedCaption), this), 0, 0, 1, 3);
    layout->addWidget(m_tree, 1, 0, 1, 3);
    layout->addWidget(m_confirm, 2, 0, 1, 3);
    layout->addWidget(m_nested, 3, 0, 1, 3);
    layout->addWidget(m_purge, 4, 0);
    layout->addWidget(m_purgeAll, 4, 1);
    layout->addWidget(close, 4, 2);
    m_tree->setMinimumSize(360, 300);
    resize(420, 460);

    m_root = new QTreeWidgetItem(m_tree, {QStr(Str::PurgeEverything)});
    m_root->setIcon(0, CategoryPicture(0));
    m_root->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(kRootValue));
    // The category nodes last as long as the tree and only their children are rebuilt, so pointers
    // to them stay valid across ShowList.
    for (const CategoryRow& row : kCategories) {
        auto* node = new QTreeWidgetItem(m_root, {QStr(row.name)});
        node->setIcon(0, CategoryPicture(row.image));
        node->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(row.value));
        m_categories[Index(row.category)] = node;
    }

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelChanged(); });
    connect(m_purge, &QPushButton::clicked, this, [this] { OnPurge(); });
    connect(m_purgeAll, &QPushButton::clicked, this, [this] { OnPurgeAll(); });
    // Closing always ends with Ok, since purges take effect at once and there is nothing left to
    // confirm.
    connect(close, &QPushButton::clicked, this, [this] { EndDialog(krt::id::Ok); });
}

CDlgPurge::~CDlgPurge() = default;

QTreeWidgetItem* CDlgPurge::CategoryNode(PurgeCategory category) const
{
    return m_categories[Index(category)];
}

bool CDlgPurge::OnInitDialog()
{
    m_confirm->setChecked(s_confirmEach);
    m_nested->setChecked(s_nested);
    m_list.Refill();
    ShowList();
    m_root->setExpanded(true);
    m_purge->setEnabled(false);
    m_purgeAll->setEnabled(m_list.Total() > 0);
    return true;
}

void CDlgPurge::ShowList()
{
    // Deleting a selected node would otherwise run OnSelChanged on a half-built tree. The purge
    // handlers call it themselves afterwards.
    const QSignalBlocker quiet(m_tree);
    for (const CategoryRow& row : kCategories) {
        QTreeWidgetItem* node = CategoryNode(row.category);
        // takeChildren hands the nodes over to the caller, so they have to be deleted here.
        qDeleteAll(node->takeChildren());
        QList<QTreeWidgetItem*> children;
        const QIcon icon = CategoryPicture(row.image);
        for (const auto& item : m_list.Listed(row.category)) {
            auto* child = new QTreeWidgetItem({QStr(item->GetName())});
            child->setIcon(0, icon);
            // The node holds a bare address; the reference in m_list keeps the item alive while it
            // is listed.
            child->setData(0, Qt::UserRole,
                           QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(item.get())));
            children.push_back(child);
        }
        node->addChildren(children);
    }
    if (m_list.Total() == 0)
        m_purgeAll->setEnabled(false);
}

// The root enables the button if anything is listed, a category if it has children, and an item
// node in any case.
void CDlgPurge::OnSelChanged()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    bool enable = false;
    if (!selected.isEmpty()) {
        const QTreeWidgetItem* node = selected.front();
        if (node == m_root)
            enable = m_list.Total() > 0;
        else if (node->parent() == m_root)
            enable = node->childCount() > 0;
        else
            enable = true;
    }
    m_purge->setEnabled(enable);
}

void CDlgPurge::StartAction()
{
    // The options are stored when an action starts, so a box changed without a purge is forgotten
    // on closing.
    s_confirmEach = m_confirm->isChecked();
    s_nested = m_nested->isChecked();
    m_list.BeginAction(s_confirmEach, s_nested, [this](PurgeCategory category, const qor::ITableItem& item) {
        const krt::String question = krt::krt_sprintf(qor::LoadStr(RowOf(category).question).view(), item.GetName());
        return krt::MessageBox(this, question, {}, krt::mb::YesNo | krt::mb::IconQuestion) == krt::id::Yes;
    });
}

// Ends the action and either deletes the record or passes it to the document.
void CDlgPurge::FinishAction(bool purged)
{
    CPurgeCmdExecuted* record = m_list.EndAction();
    if (!purged || !record) {
        delete record;
        return;
    }
    // Refills whatever the nested option says, so items that have just become unused appear in the
    // tree for a next action.
    m_list.Refill();
    ShowList();
    m_document.AddChange(record);
}

void CDlgPurge::OnPurge()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* node = selected.front();
    const std::uint64_t value = node->data(0, Qt::UserRole).toULongLong();
    // Declared before the action starts and held to the end of the function, so the removals and
    // the record fall within one batch.
    const CActionBrackets brackets(*m_document.GetData());
    StartAction();
    bool purged = false;
    // Set for the root and category nodes only. An item's node is deleted when ShowList rebuilds
    // the tree, so it must not be touched afterwards.
    std::optional<std::uint64_t> reselect;
    if (value == kRootValue) {
        purged = m_list.PurgeAll();
        reselect = value;
    } else if (node->parent() == m_root) {
        // Blocks go through PurgeBlocks because it carries the nested passes; the other categories
        // need a single one.
        for (const CategoryRow& row : kCategories)
            if (row.value == value)
                purged = row.category == PurgeCategory::Blocks ? m_list.PurgeBlocks()
                                                               : m_list.PurgeCategoryItems(row.category);
        reselect = value;
    } else {
        auto* item = reinterpret_cast<qor::ITableItem*>(static_cast<std::uintptr_t>(value));
        // An address no longer listed gives no category, and nothing is purged.
        if (const auto category = m_list.CategoryOf(*item))
            purged = m_list.PurgeItem(*category, *item);
    }
    FinishAction(purged);
    if (!purged)
        ShowList(); // declined items stay listed
    if (reselect) {
        QTreeWidgetItem* again = *reselect == kRootValue ? m_root : node;
        m_tree->clearSelection();
        again->setSelected(true);
    }
    // ShowList silences the tree's signals, so the button state is worked out again here.
    OnSelChanged();
}

// Purges everything whatever node is selected.
void CDlgPurge::OnPurgeAll()
{
    const CActionBrackets brackets(*m_document.GetData());
    StartAction();
    FinishAction(m_list.PurgeAll());
    OnSelChanged();
}

void RunPurgeDialog(CQUOR& document, QWidget* parent)
{
    CDlgPurge dialog(document, parent);
    dialog.doModal();
}
