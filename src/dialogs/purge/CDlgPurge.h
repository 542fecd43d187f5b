#pragma once

#include "core/undo/ICADCmdExecuted.h"
#include "dialogs/common/CQUORDialog.h"
#include "platform/kit/Ref.h"

#include <array>
#include <unordered_set>
#include <vector>

class CQUOR;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace qor {
class CData;
class CTableImp;
class ITableItem;
} // namespace qor

// What purge lists and removes, by category, in the order the tree shows them.
enum class PurgeCategory
{
    Blocks,
    Layers,
    Ltypes,
    Styles,
    DimStyles
};
inline constexpr std::size_t kPurgeCategories = 5;

// The undo step of one purge action: the items it removed, by category. Undo puts them back in dependency
// order (text styles, linetypes, layers, blocks, dimension styles), redo removes them again in the reverse.
class CPurgeCmdExecuted final : public ICADCmdExecuted
{
public:
    explicit CPurgeCmdExecuted(CQUOR* document) : ICADCmdExecuted(document) {}

    void Add(PurgeCategory category, qor::ITableItem* item);
    bool IsEmpty() const noexcept;
    const std::vector<krt::Ref<qor::ITableItem>>& Items(PurgeCategory category) const
    {
        return m_items[static_cast<std::size_t>(category)];
    }
    std::size_t GetMemSize() const override { return 256; }

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    std::array<std::vector<krt::Ref<qor::ITableItem>>, kPurgeCategories> m_items;
};

// The rules of purging, apart from the dialog: which items nothing uses, and the purge of one item, one
// category or everything, with the confirmation asked through a callback. Every removal of one action goes
// into the action's record.
class CPurgeList
{
public:
    // Asked before each removal when confirming: true to remove.
    using Confirm = std::function<bool(PurgeCategory, const qor::ITableItem&)>;

    explicit CPurgeList(CQUOR& document);

    // Lists what is not listed yet and meets its category's rules (dimension styles, blocks, layers,
    // linetypes, text styles, in this order).
    void Refill();
    const std::vector<krt::Ref<qor::ITableItem>>& Listed(PurgeCategory category) const
    {
        return m_listed[static_cast<std::size_t>(category)];
    }
    std::size_t Count(PurgeCategory category) const { return Listed(category).size(); }
    std::size_t Total() const;

    // One action: a new record, the options, and an empty declined list.
    void BeginAction(bool confirmEach, bool nested, Confirm confirm);
    // The action's record when it removed something (the caller hands it on), otherwise null.
    CPurgeCmdExecuted* EndAction();

    bool PurgeItem(PurgeCategory category, qor::ITableItem& item);
    bool PurgeCategoryItems(PurgeCategory category);
    bool PurgeBlocks();
    bool PurgeAll();
    // The category an item is listed in, if any.
    std::optional<PurgeCategory> CategoryOf(const qor::ITableItem& item) const;

private:
    bool IsCandidate(PurgeCategory category, const qor::ITableItem& item) const;
    void Fill(PurgeCategory category);
    void Unlist(PurgeCategory category, qor::ITableItem& item);

    CQUOR& m_document;
    qor::CData& m_data;
    std::array<std::vector<krt::Ref<qor::ITableItem>>, kPurgeCategories> m_listed;
    std::unordered_set<const qor::ITableItem*> m_isListed;
    std::unordered_set<const qor::ITableItem*> m_declined;
    std::unique_ptr<CPurgeCmdExecuted> m_record;
    bool m_confirmEach = true;
    bool m_nested = false;
    Confirm m_confirm;
};

// "Ripulisci": the items nothing uses in a tree by category; removes one item, one category or everything,
// each action one undo step.
class CDlgPurge final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10293, kTree = 4061, kConfirm = 4062, kNested = 4063, kPurge = 4060,
                                   kPurgeAll = 4064, kClose = 1;

    CDlgPurge(CQUOR& document, QWidget* parent);
    ~CDlgPurge() override;

    QTreeWidget& Tree() const noexcept { return *m_tree; }
    const CPurgeList& List() const noexcept { return m_list; }

    bool OnInitDialog() override;
    void OnPurge();
    void OnPurgeAll();

private:
    void ShowList();
    void OnSelChanged();
    void StartAction();
    void FinishAction(bool purged);
    QTreeWidgetItem* CategoryNode(PurgeCategory category) const;

    CQUOR& m_document;
    CPurgeList m_list;
    QTreeWidget* m_tree;
    QTreeWidgetItem* m_root = nullptr;
    std::array<QTreeWidgetItem*, kPurgeCategories> m_categories{};
    QCheckBox* m_confirm;
    QCheckBox* m_nested;
    QPushButton* m_purge;
    QPushButton* m_purgeAll;
};

// The purge command: runs the dialog over the document.
void RunPurgeDialog(CQUOR& document, QWidget* parent);
