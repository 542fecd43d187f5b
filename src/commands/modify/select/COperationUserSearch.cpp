/*
 * Keeps a single question standing, the selection of an object: whatever action or Enter arrives,
 * the same prompt is set up again. The selecting itself is done by the base class under the
 * strategy given to the constructor.
 */
#include "commands/modify/select/COperationUserSearch.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/IEntSelectorStrategy.h"

#include <limits>
#include <vector>

namespace {

// No typed number or point is taken: the range holds only the largest finite double.
constexpr TDoubleRange kNoNumber{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};

} // namespace

// A param of 100 reaches the base class as 1 and switches on picking across all layers; another
// value, such as 7, is passed on unchanged.
COperationUserSearch::COperationUserSearch(CQUOR* quor, IEntSelectorStrategy* strategy, long number, std::int64_t param)
    : IOperationSelect(quor, number, param == kAllLayers ? 1 : param, 1, 1, 0, true), m_strategy(strategy)
{
    if (param == kAllLayers)
        SetValueLong(static_cast<int>(ValueId::PickLockedLayers), qor::selAllLayers);
}

void COperationUserSearch::DoAction(long)
{
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationUserSearch::OnEnter()
{
    // Typed text goes to the prompt first; when that call answers false, the host is not told of
    // the Enter.
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    // Ending the command is the host's decision.
    GetQUOR().GetEventNotify().OnMouseRButtonDown(*this);
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationUserSearch::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // The host sees the character before the base class handles it.
    GetQUOR().GetEventNotify().OnChar(ch, repeat, flags);
    IOperationSelect::OnChar(ch, repeat, flags);
}

void COperationUserSearch::SetDlgPromptNextState(int)
{
    std::vector<TAction> actions;
    const std::pair<long, qor::Str> entry[] = {{-1, qor::Str::SelectAnObject}};
    InsertInActionsVector(actions, entry);
    SetNextState(actions, answer::kSelection, kNoNumber, true, false);
}
