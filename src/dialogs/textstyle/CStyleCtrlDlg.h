#pragma once

#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <map>
#include <vector>

class CQUOR;
namespace qor {
class CData;
class CStyle;
class CStyleTable;
} // namespace qor

// The undo step of one run of the text-style dialog: the current style before and after, the styles added,
// removed and modified (with their state when the dialog opened).
class CPropStyleCmdExecuted final : public ICADCmdExecuted
{
public:
    CPropStyleCmdExecuted(CQUOR* document, qor::CStyle* previous, qor::CStyle* current,
                          std::vector<krt::Ref<qor::CStyle>> added, std::vector<krt::Ref<qor::CStyle>> removed);

    void AddModified(qor::CStyle* style, krt::Ref<krt::IMemento> memento);
    std::size_t GetMemSize() const override { return sizeof(*this); }

protected:
    void DoCADUndo() override { Swap(m_previous.get(), m_removed, m_added); }
    void DoCADRedo() override { Swap(m_current.get(), m_added, m_removed); }

private:
    void Swap(qor::CStyle* current, const std::vector<krt::Ref<qor::CStyle>>& putBack,
              const std::vector<krt::Ref<qor::CStyle>>& takeOut);

    krt::Ref<qor::CStyle> m_previous;
    krt::Ref<qor::CStyle> m_current;
    std::vector<krt::Ref<qor::CStyle>> m_modified;
    std::vector<krt::Ref<qor::CStyle>> m_added;
    std::vector<krt::Ref<qor::CStyle>> m_removed;
    std::vector<krt::Ref<krt::IMemento>> m_mementos;
};

// The controller of the text-style dialog, which edits the style table live: it remembers every style as it
// was when the dialog opened, so that OK records the differences as one undo step and Cancel puts everything
// back.
class CStyleCtrlDlg final : public krt::IRefCounter
{
public:
    explicit CStyleCtrlDlg(CQUOR& document);

    qor::CStyle* GetCurrent() const noexcept { return m_current.get(); }
    void SetCurrent(qor::CStyle* style);
    // A style with the current style's font and settings, added to the table.
    qor::CStyle* NewStyle(const krt::String& name);
    // False for the standard style and a style in use; otherwise it leaves the table and the standard style
    // becomes current.
    bool DeleteCurrent();
    // Whether the style may be renamed or deleted at all.
    bool IsFixed(const qor::CStyle& style) const;

    void Apply();
    void Revert();

private:
    ~CStyleCtrlDlg() override = default;

    CQUOR& m_document;
    qor::CData& m_data;
    qor::CStyleTable& m_table;
    std::vector<krt::Ref<qor::CStyle>> m_added;
    std::vector<krt::Ref<qor::CStyle>> m_deleted;
    std::map<qor::CStyle*, krt::Ref<krt::IMemento>> m_mementos;
    std::vector<krt::Ref<qor::CStyle>> m_held; // keeps the remembered styles alive
    krt::Ref<qor::CStyle> m_current;
};
