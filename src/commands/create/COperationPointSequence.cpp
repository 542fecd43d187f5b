/*
 * Walks through a list of prompts in which action n asks for point n, choosing the next one from
 * the current action or from the number of points held.
 */
#include "commands/create/COperationPointSequence.h"

#include "prompt/protocol/CPromptInterface.h"

COperationPointSequence::COperationPointSequence(CQUOR* quor, long number, std::int64_t param,
                                                 std::initializer_list<qor::Str> prompts)
    : COperationCreate(quor, number, param, AcceptsDigitizer | DeselectAllAtStart, 0, 0), m_prompts(prompts)
{}

bool COperationPointSequence::AcceptAction(long id) const
{
    return id == action::kStart || (id >= 1 && id <= static_cast<long>(m_prompts.size()));
}

void COperationPointSequence::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    if (id == action::kStart)
        COperationCreate::DoAction(id);
    else
        GetPntByDlgPrompt(2, 3);
}

void COperationPointSequence::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    // The state names the point just given: Start asks for point 1, and state 2 asks for point 3
    // with m_prompts[2]. Past the last prompt the base decides.
    const long asked = id == action::kStart ? 1 : id + 1;
    if (asked >= 1 && asked <= static_cast<long>(m_prompts.size())) {
        Ask(asked, m_prompts[static_cast<std::size_t>(asked - 1)]);
        return;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

void COperationPointSequence::PromptNextPoint()
{
    const std::uint32_t held = GetNoPntSelected();
    // With two points held, state 2 asks for point 3.
    SetDlgPromptNextState(held == 0 ? static_cast<int>(action::kStart) : static_cast<int>(held));
    CPromptInterface::GetInstance().UpdatePrompt(true);
}
