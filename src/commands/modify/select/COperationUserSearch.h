#pragma once
#include "operations/select/IOperationSelect.h"
#include "select/filter/IEntSelectorStrategy.h"

// Lets the host have entities selected under a filter of its own ("_select", op 49, through
// CQUOR::executeUser): the command only selects; Enter on an empty line and typed characters go to the host,
// which reads the selection and ends the command.
class COperationUserSearch final : public IOperationSelect
{
public:
    static constexpr long kNumber = 49;
    // The parameter with which the host asks to pick on locked layers too; the command then reports 1.
    static constexpr std::int64_t kAllLayers = 100;

    COperationUserSearch(CQUOR* quor, IEntSelectorStrategy* strategy, long number, std::int64_t param);

    bool AcceptAction(long) const override { return true; }
    void DoAction(long id) override;
    void OnEnter() override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override { return m_strategy; }

protected:
    void SetDlgPromptNextState(int state) override;

private:
    krt::Ref<IEntSelectorStrategy> m_strategy;
};
