#pragma once

#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/kit/String.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CQUOR;
class CQUORView;
namespace qor {
class CEntAttdef;
class CEntAttrib;
class CEntBlockInsert;
} // namespace qor

// The attributes of one insert while their values are asked: for each attribute, in the insert's order, the
// block's definition of its tag (ignoring case, the last one wins; null when none), the attribute and the
// value being edited, kept whole.
struct TAttributeDialogData
{
    qor::CEntBlockInsert* insert = nullptr;
    std::vector<qor::CEntAttdef*> definitions;
    std::vector<qor::CEntAttrib*> attributes;
    std::vector<krt::String> values;

    void Collect(qor::CEntBlockInsert& owner);
    bool IsConstant(std::size_t index) const;
    // The row label: the definition's prompt, or the attribute's tag without a definition.
    krt::String Label(std::size_t index) const;
    // Some edited value differs from its attribute's (case counts).
    bool AnyChanged() const;
};

// The pages of eight rows of the attribute dialog.
class CAttributePages
{
public:
    static constexpr std::size_t kRows = 8;

    explicit CAttributePages(std::size_t count) : m_count(count) {}

    std::size_t First() const noexcept { return m_first; }
    // The rows the page shows; the others are hidden.
    std::size_t Rows() const noexcept { return std::min(kRows, m_count - std::min(m_first, m_count)); }
    bool CanGoBack() const noexcept { return m_first > 0; }
    bool CanGoOn() const noexcept { return m_count > m_first + kRows; }
    void Next() noexcept
    {
        if (CanGoOn())
            m_first += kRows;
    }
    void Previous() noexcept
    {
        if (CanGoBack())
            m_first -= kRows;
    }

private:
    std::size_t m_count;
    std::size_t m_first = 0;
};

// Collects the insert's attributes, shows "Edita attributo" when some attribute may be edited (not constant,
// and in entry mode not preset), and answers whether OK left some value different from its attribute's.
bool RunAttributeDialog(TAttributeDialogData& data, CQUORView* view, qor::CEntBlockInsert& insert, bool entryMode);
// The values of a new insert, before it joins the drawing (its creation is the undo step).
void EnterInsertAttributes(CQUORView* view, qor::CEntBlockInsert* insert);
// The values of an insert of the drawing, as one undo step; true when something was written.
bool EditInsertAttributes(CQUORView* view, qor::CEntBlockInsert* insert);

// The undo record of an attribute edit: the insert's state before it.
class CEditAttributeCmdExecuted final : public CChangeEntitiesCmdExecuted
{
public:
    CEditAttributeCmdExecuted(CQUOR* quor, qor::CEntBlockInsert* insert);
};
