/*
 * Takes an elevation by one of three routes, each ending in SetElevation and then Finish: a number
 * typed at the prompt, a dialog, or the distance between two clicks. DoAction handles what is
 * typed and doLButtonDown counts the clicks. The dialog is opened from SetDlgPromptNextState, when
 * the Start question is due and no prompt is visible to show it.
 */
#include "commands/modify/settings/COperationElevation.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/EntryDialogs.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/window/Messages.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <vector>

COperationElevation::COperationElevation(CQUOR* quor, std::int64_t param) : IOperation(quor, kNumber, param, 1, 1, 0) {}

std::uint32_t COperationElevation::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::Drawing);
}

bool COperationElevation::AcceptAction(long id) const
{
    return id == action::kStart || id == static_cast<long>(Action::Value) ||
           id == static_cast<long>(Action::SecondPoint) || IOperation::AcceptAction(id);
}

void COperationElevation::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Value: {
        double value = 0.0;
        // No range is checked: 0 and negative elevations are taken as typed.
        if (GetDoubleByDlgPrompt(value)) {
            SetElevation(GetQUOR(), value);
            Finish();
            break; // the command line goes back to the default command; no prompt of this one is left behind
        }
        // The current action is Value by now, so -1 leads to the question for the second point.
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    }
    case Action::SecondPoint:
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    default:
        IOperation::DoAction(id);
        break;
    }
}

void COperationElevation::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (id == action::kStart) {
        std::vector<TAction> actions;
        SetActionWithDouble(actions, static_cast<long>(Action::Value), qor::Str::EnterElevation,
                            GetElevation(GetQUOR()));
        // Set up before the visibility test, so the question is in place whether or not the dialog
        // follows.
        SetNextState(actions, answer::kNumber, answer::kAnyNumber, true, true);
        if (prompt.IsPromptVisible())
            return;
        // Cancel ends the command too: without a visible prompt, clicks that went on measuring would set an
        // elevation nobody asked for.
        double value = GetElevation(GetQUOR());
        if (DlgGetDouble(GetActiveView(), qor::LoadStr(qor::Str::EnterElevation), &value, false, false, true) ==
            krt::id::Ok)
            SetElevation(GetQUOR(), value);
        Finish();
        // SecondPoint is neither Start nor Value, so this call goes on to the base class and
        // cannot open the dialog again.
        SetDlgPromptNextState(static_cast<int>(Action::SecondPoint));
        prompt.UpdatePrompt(true);
        return;
    }
    if (static_cast<Action>(id) == Action::Value) {
        Ask(Action::SecondPoint, qor::Str::PanSecondPoint, {}, answer::kPoint, answer::kAnyNumber, true);
        return;
    }
    IOperation::SetDlgPromptNextState(state);
}

void COperationElevation::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (mark && GetNoPntSelected() != 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

void COperationElevation::doLButtonDown(IOperationAdjustment adjustment)
{
    // The base class has to run first, as the count tested next includes this click.
    IOperation::doLButtonDown(adjustment);
    if (GetNoPntSelected() == 2) {
        // The distance is taken in space and is never negative: (0,0,0) and (3,4,0) set 5. An
        // elevation below zero has to be typed or entered in the dialog.
        SetElevation(GetQUOR(), GetPntSelected(0).dist(GetPntSelected(1)));
        Finish();
        return;
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}
