/*
 * Drives a two-point command from the selection through the base point to the second point, where
 * a click runs ApplyToSelection. The state that IOperationSelect leaves after a press decides the
 * step taken here. Picked point 0 is the base point and survives repeated applications. The
 * non-XOR cursor is turned off on entering the second point, so the paths that end the command
 * there must turn it on again.
 */
#include "commands/modify/COperationBaseTool.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "prompt/protocol/CPromptInterface.h"

namespace {

constexpr std::uint32_t kEsc = 27;
constexpr int kBasePoint = static_cast<int>(ValueId::Command);

} // namespace

COperationBaseTool::COperationBaseTool(CQUOR* quor, long number, std::int64_t param)
    : IOperationSelect(quor, number, param, static_cast<short>(State::Pick), static_cast<short>(State::Pick),
                       DeselectAllAtEnd, true)
{
    SetValueLong(static_cast<int>(ValueId::Ortho), 1);
}

krt::geom::PNT_3D COperationBaseTool::GetValuePoint(int id) const
{
    if (id == kBasePoint && GetNoState() == static_cast<short>(State::SecondPoint))
        return GetPntSelected(0);
    return IOperationSelect::GetValuePoint(id);
}

void COperationBaseTool::SetValuePoint(int id, const krt::geom::PNT_3D& point)
{
    if (id != kBasePoint) {
        IOperationSelect::SetValuePoint(id, point);
        return;
    }
    const short state = GetNoState();
    // In state 11 the base point is already fixed, so a new value is ignored there, as it is with
    // nothing selected.
    if ((state != static_cast<short>(State::Pick) && state != static_cast<short>(State::BasePoint)) ||
        GetNoSelectedEnts(GetQUOR()) == 0)
        return;
    cancel();
    SetPntSelected(0, point);
    // Points after the first are dropped, so the second-point step starts with the base point
    // alone.
    purgePoints(1);
    EnterSecondPoint();
}

void COperationBaseTool::OnEnter()
{
    // When the submission returns false, Enter goes no further and the state is kept.
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    switch (static_cast<State>(GetNoState())) {
    case State::Pick:
        cancel();
        if (GetNoSelectedEnts(GetQUOR()) != 0)
            SetState(static_cast<short>(State::BasePoint));
        else
            Finish();
        break;
    // An open selection window still waits for its corner, so Enter neither ends nor advances the
    // command.
    case State::SecondCorner:
        break;
    default:
        cancel();
        LeaveSecondPoint();
        Finish();
        break;
    }
}

void COperationBaseTool::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (ch != kEsc) {
        IOperationSelect::OnChar(ch, repeat, flags);
        return;
    }
    cancel();
    // Goes before Finish because it reads the state to tell whether the cursor has to be restored.
    LeaveSecondPoint();
    Finish();
}

void COperationBaseTool::Init(CQUORView* view)
{
    IOperationSelect::Init(view);
    CQUOR::DeselectUnmodifiableEnts(GetQUOR());
    // Counted after the unmodifiable entities are dropped: a selection made only of those leaves
    // the command in state 1.
    if (GetNoSelectedEnts(GetQUOR()) != 0 && GetNoState() == static_cast<short>(State::Pick))
        SetState(static_cast<short>(State::BasePoint));
}

void COperationBaseTool::OperationReplaced()
{
    IOperationSelect::OperationReplaced();
    if (GetNoState() == static_cast<short>(State::SecondPoint)) {
        GetQUOR().EnableNotXORredMouseCursor(true);
        redrawAllViews(GetQUOR());
    }
}

std::uint32_t COperationBaseTool::GetCursorType() const
{
    switch (static_cast<State>(GetNoState())) {
    case State::BasePoint:
    case State::SecondPoint:
        return static_cast<std::uint32_t>(CursorType::Drawing);
    default:
        return IOperationSelect::GetCursorType();
    }
}

void COperationBaseTool::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    switch (static_cast<State>(GetNoState())) {
    case State::BasePoint:
        EnterSecondPoint();
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        break;
    case State::SecondPoint:
        if (IsInputValid()) {
            CQUOR& quor = GetQUOR();
            // The bracket lives to the end of this block, so the application, its undo record and
            // a possible Finish all fall inside it.
            const krt::CEventBracket change(quor.GetQuorSourceEvent());
            auto* record = new CEntAutoCmdExecuted(&quor);
            ApplyToSelection();
            AddAutoCmdExecuted(record);
            // Read only after ApplyToSelection, which may set the flag for this very application.
            if (m_finishAfterApply) {
                quor.EnableNotXORredMouseCursor(true);
                Finish();
            } else {
                purgePoints(1); // the base point stays for the next application
            }
        }
        break;
    default:
        break;
    }
}

void COperationBaseTool::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    IOperationSelect::OnDrawOperationSkeleton(mark);
    if (mark && GetNoState() == static_cast<short>(State::SecondPoint) &&
        GetValueLong(static_cast<int>(ValueId::DrawCursorMark)) != 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

void COperationBaseTool::ApplyWithUndo()
{
    CQUOR& quor = GetQUOR();
    // The cursor is switched directly, whatever the state; LeaveSecondPoint would restore it only
    // in state 11.
    quor.EnableNotXORredMouseCursor(false);
    auto* record = new CEntAutoCmdExecuted(&quor);
    ApplyToSelection();
    AddAutoCmdExecuted(record);
    quor.EnableNotXORredMouseCursor(true);
    Finish();
}

void COperationBaseTool::EnterSecondPoint()
{
    GetQUOR().EnableNotXORredMouseCursor(false);
    SetState(static_cast<short>(State::SecondPoint));
}

void COperationBaseTool::LeaveSecondPoint()
{
    if (GetNoState() == static_cast<short>(State::SecondPoint))
        GetQUOR().EnableNotXORredMouseCursor(true);
}
