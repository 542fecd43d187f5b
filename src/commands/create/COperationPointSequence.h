#pragma once
#include "commands/create/COperationCreate.h"

#include <vector>

// The base of the creation commands that ask for a fixed sequence of points, one prompt each, and make their
// entity from the last: point n is asked with action n (1 based), typed or clicked alike.
class COperationPointSequence : public COperationCreate
{
public:
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;

protected:
    COperationPointSequence(CQUOR* quor, long number, std::int64_t param, std::initializer_list<qor::Str> prompts);

    void SetDlgPromptNextState(int state) override;
    // Asks for the next point by the count held, so that a refused point asks for itself again.
    void PromptNextPoint();
    std::uint32_t GetNoPoints() const noexcept { return static_cast<std::uint32_t>(m_prompts.size()); }

private:
    std::vector<qor::Str> m_prompts;
};
