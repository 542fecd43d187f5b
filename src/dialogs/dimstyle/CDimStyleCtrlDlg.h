#pragma once

#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/tables/CDimStyle.h"

#include <cstdint>
#include <memory>
#include <vector>

class CQUOR;
class CDimStyleMgrCmdExecuted;
class CDimStyleCtrlDlg_CDimStyleItem;

// The undo step of one run of the dimension-style manager: the previous current style, the styles it added,
// removed and modified (with their earlier state). Undo and redo swap them with the live ones and rebuild the
// dimensions of the modified styles.
class CDimStyleMgrCmdExecuted final : public ICADCmdExecuted
{
public:
    CDimStyleMgrCmdExecuted(CQUOR* document, const std::vector<krt::Ref<qor::CDimStyle>>& removed);

    bool IsEmpty() const noexcept;
    std::size_t GetMemSize() const override { return sizeof(*this); }

    void AddAdded(qor::CDimStyle* style) { m_added.emplace_back(style); }
    void AddModified(qor::CDimStyle* style, krt::Ref<krt::IMemento> memento);
    void SetPreviousCurrent(const qor::COverriddenDimStyle& style)
    {
        m_previousCurrent = std::make_unique<qor::COverriddenDimStyle>(style);
    }

protected:
    void DoCADUndo() override { Swap(m_removed, m_added); }
    void DoCADRedo() override { Swap(m_added, m_removed); }

private:
    void Swap(const std::vector<krt::Ref<qor::CDimStyle>>& putBack,
              const std::vector<krt::Ref<qor::CDimStyle>>& takeOut);

    std::unique_ptr<qor::COverriddenDimStyle> m_previousCurrent;
    std::vector<krt::Ref<qor::CDimStyle>> m_modified;
    std::vector<krt::Ref<qor::CDimStyle>> m_added;
    std::vector<krt::Ref<qor::CDimStyle>> m_removed;
    std::vector<krt::Ref<krt::IMemento>> m_mementos;
};

// Rebuilds every dimension of the document (drawings and blocks) whose base style is this one.
void RebuildDimensionsOf(CQUOR& document, const qor::CDimStyle& style);

// The working model of the dimension-style manager: one item per style of the drawing, in table order, and
// at most one child under the current style holding its local changes. Everything is edited in memory; the
// drawing changes only in ApplyDimStyleChanges, as one undo step.
class CDimStyleCtrlDlg
{
public:
    class CItem
    {
    public:
        explicit CItem(krt::String name) : m_name(std::move(name)) {}
        virtual ~CItem() = default;
        CItem(const CItem&) = delete;
        CItem& operator=(const CItem&) = delete;

        virtual std::uint32_t GetChildCount() const = 0;
        virtual CItem* GetChild(std::uint32_t index) const = 0;
        virtual qor::CDimStyle* GetDimStyle() const = 0;
        virtual CItem* AddOverride(const krt::String& name, const qor::TDimStyle& data) = 0;
        virtual bool IsDimStyle() const = 0;
        virtual void GetData(qor::TDimStyle& data) const = 0;
        // Destroys an override item that no longer changes anything (destroyed then true).
        virtual void SetData(const qor::TDimStyle& data, bool& destroyed) = 0;
        virtual bool IsUsed() const = 0;
        // Takes the item out and destroys it; a style of the drawing joins the deleted styles.
        virtual void Remove(std::vector<std::unique_ptr<CDimStyleCtrlDlg_CDimStyleItem>>& items,
                            std::vector<krt::Ref<qor::CDimStyle>>& deleted) = 0;
        virtual void Apply(CQUOR& document, CDimStyleMgrCmdExecuted& record) = 0;

        const krt::String& GetName() const noexcept { return m_name; }
        void SetName(const krt::String& name) { m_name = name; }
        std::uint64_t GetTreeHandle() const noexcept { return m_treeHandle; }
        void SetTreeHandle(std::uint64_t handle) noexcept { m_treeHandle = handle; }

    private:
        krt::String m_name;
        std::uint64_t m_treeHandle = 0;
    };

    static std::unique_ptr<CDimStyleCtrlDlg> Create(CQUOR& document);
    explicit CDimStyleCtrlDlg(CQUOR& document);
    ~CDimStyleCtrlDlg();

    std::uint32_t GetItemCount() const noexcept { return static_cast<std::uint32_t>(m_items.size()); }
    CItem* GetItem(std::uint32_t index) const;
    krt::String GetItemName(const CItem& item) const { return item.GetName(); }
    std::uint32_t GetChildCount(const CItem& item) const { return item.GetChildCount(); }
    CItem* GetChild(const CItem& item, std::uint32_t index) const { return item.GetChild(index); }
    std::uint64_t GetTreeHandle(const CItem& item) const noexcept { return item.GetTreeHandle(); }
    void SetTreeHandle(CItem& item, std::uint64_t handle) noexcept { item.SetTreeHandle(handle); }
    bool IsDimStyle(const CItem& item) const { return item.IsDimStyle(); }

    void GetItemData(const CItem& item, qor::TDimStyle& data) const { item.GetData(data); }
    void SetItemData(CItem& item, const qor::TDimStyle& data, bool& destroyed);

    CItem* GetCurrentItem() const noexcept;
    CItem* GetOverrideItem() const noexcept { return m_override; }
    // Another current style discards the local changes.
    void SetCurrentItem(CItem* item);
    void GetCurrentData(qor::TDimStyle& data) const;
    void SetCurrentData(const qor::TDimStyle& data, bool& created, bool& destroyed);

    // 1: the current style, 2: a style in use (both refused); 0: removed.
    int DeleteItem(CItem* item);
    // Names compare without regard to case over every item but the excluded one.
    bool IsNameUsed(const krt::String& name, const CItem* excluded) const;
    bool RenameItem(CItem* item, const krt::String& name);
    CItem* AddNewItem(const krt::String& name, const qor::TDimStyle& data);
    // Every item: each style, then its children.
    std::vector<CItem*> AllItems() const;

    void ApplyDimStyleChanges();

private:
    CQUOR& m_document;
    std::vector<std::unique_ptr<CDimStyleCtrlDlg_CDimStyleItem>> m_items;
    std::vector<krt::Ref<qor::CDimStyle>> m_deleted;
    CDimStyleCtrlDlg_CDimStyleItem* m_current = nullptr;
    CItem* m_override = nullptr;
};

class CDimStyleCtrlDlg_COverrideDimStyleItem;

// One style of the drawing (or a new one) with its working copy.
class CDimStyleCtrlDlg_CDimStyleItem final : public CDimStyleCtrlDlg::CItem
{
public:
    CDimStyleCtrlDlg_CDimStyleItem(qor::CDimStyle* style, const krt::String& name, const qor::TDimStyle& data);
    ~CDimStyleCtrlDlg_CDimStyleItem() override;

    std::uint32_t GetChildCount() const override { return static_cast<std::uint32_t>(m_children.size()); }
    CItem* GetChild(std::uint32_t index) const override;
    qor::CDimStyle* GetDimStyle() const override { return m_applied.get(); }
    CItem* AddOverride(const krt::String& name, const qor::TDimStyle& data) override;
    bool IsDimStyle() const override { return true; }
    void GetData(qor::TDimStyle& data) const override { data = m_working->GetData(); }
    void SetData(const qor::TDimStyle& data, bool& destroyed) override;
    bool IsUsed() const override { return m_style && m_style->GetNoRef() > 0; }
    void Remove(std::vector<std::unique_ptr<CDimStyleCtrlDlg_CDimStyleItem>>& items,
                std::vector<krt::Ref<qor::CDimStyle>>& deleted) override;
    void Apply(CQUOR& document, CDimStyleMgrCmdExecuted& record) override;

    qor::CDimStyle* GetWorkingCopy() const noexcept { return m_working.get(); }
    // Destroys the child.
    void RemoveChild(const CItem* child);

private:
    krt::Ref<qor::CDimStyle> m_style;
    krt::Ref<qor::CDimStyle> m_working;
    krt::Ref<qor::CDimStyle> m_applied;
    std::vector<std::unique_ptr<CDimStyleCtrlDlg_COverrideDimStyleItem>> m_children;
};

// The local changes of a style: its working copy with the changed record.
class CDimStyleCtrlDlg_COverrideDimStyleItem final : public CDimStyleCtrlDlg::CItem
{
public:
    CDimStyleCtrlDlg_COverrideDimStyleItem(CDimStyleCtrlDlg_CDimStyleItem& parent, const krt::String& name,
                                           const qor::TDimStyle& data);

    std::uint32_t GetChildCount() const override { return 0; }
    CItem* GetChild(std::uint32_t) const override { return nullptr; }
    qor::CDimStyle* GetDimStyle() const override { return nullptr; }
    CItem* AddOverride(const krt::String&, const qor::TDimStyle&) override { return nullptr; }
    bool IsDimStyle() const override { return false; }
    void GetData(qor::TDimStyle& data) const override { data = m_style.GetData(); }
    void SetData(const qor::TDimStyle& data, bool& destroyed) override;
    bool IsUsed() const override { return false; }
    void Remove(std::vector<std::unique_ptr<CDimStyleCtrlDlg_CDimStyleItem>>& items,
                std::vector<krt::Ref<qor::CDimStyle>>& deleted) override;
    void Apply(CQUOR&, CDimStyleMgrCmdExecuted&) override {}

private:
    CDimStyleCtrlDlg_CDimStyleItem& m_parent;
    qor::COverriddenDimStyle m_style;
};
