/*
 * Carries out copy and move, together with the steps of COperationBaseTool that both share. Action
 * ids come in through DoToolAction and Enter through ConfirmOnEnter; both can lead to Confirm,
 * which moves the state on or ends the command, while AskToolPrompt picks the next question from
 * the action and the state. A click on the second point reaches ApplyToSelection through the base
 * class, which keeps the undo record. Copy adds displaced clones to the tables, move changes the
 * entities in place, and both need the host's consent for each entity.
 */
#include "commands/modify/COperationCopy.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/EntityCreation.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Prefetch.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"

#include <cstddef>
#include <vector>

namespace {

using State = COperationBaseTool::State;

// The action ids copy and move share.
enum class ToolAction : long
{
    Select = 1,
    BasePoint = 2,
    SecondPoint = 3,
    Start = action::kStart,
};

// The enum has a fixed underlying type, so an id outside the list can be cast and simply ends at
// the false below.
bool AcceptsToolAction(long id) noexcept
{
    switch (static_cast<ToolAction>(id)) {
    case ToolAction::Select:
    case ToolAction::BasePoint:
    case ToolAction::SecondPoint:
    case ToolAction::Start:
        return true;
    }
    return false;
}

// The current action id the prompt stands on: the start gives the second point in state 11 and the selection
// confirmation in every state but the first.
long PromptAction(long id, short state) noexcept
{
    // Only Start is translated. In state 10 it becomes Select, for which AskToolPrompt asks for
    // the base point; in state 1 it stays Start and the objects are asked for.
    if (static_cast<ToolAction>(id) != ToolAction::Start)
        return id;
    if (state == static_cast<short>(State::SecondPoint))
        return static_cast<long>(ToolAction::BasePoint);
    if (state != static_cast<short>(State::Pick))
        return static_cast<long>(ToolAction::Select);
    return id;
}

// The entities the tool works on: a copy holding its own references, since the host may change the selection.
qor::CEntCollection WorkingSet(const CQUOR& quor)
{
    qor::CEntCollection ents;
    ents.AddAll(GetSelectedEntCollection(quor));
    return ents;
}

} // namespace

// --- the shared steps of copy and move

bool COperationCopy::AcceptAction(long id) const
{
    // The shared ids are accepted in every state; the base class decides only on the others.
    return AcceptsToolAction(id) || COperationBaseTool::AcceptAction(id);
}

bool COperationMove::AcceptAction(long id) const
{
    return AcceptsToolAction(id) || COperationBaseTool::AcceptAction(id);
}

void COperationBaseTool::DrawDisplacedSelection(COperationSkeletonMark* mark)
{
    // The call must stay qualified: a virtual one would reach the override of copy or move, which
    // calls this method again.
    COperationBaseTool::OnDrawOperationSkeleton(mark);
    if (mark && GetNoState() == static_cast<short>(State::SecondPoint))
        mark->AddTransfEntity(GetPntSelected(0), GetCurrentPoint(), 1.0, 0.0, GetSelectedEntCollection(GetQUOR()));
}

void COperationBaseTool::DoToolAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<ToolAction>(id)) {
    case ToolAction::Select:
        // With nothing selected or the input rejected, the action has become current but the state
        // does not advance.
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected())
            Confirm();
        break;
    case ToolAction::BasePoint:
    case ToolAction::SecondPoint:
        GetPntByDlgPrompt(2, 3);
        break;
    case ToolAction::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    default:
        // Calling DoAction unqualified would reach the override of copy or move and come back here
        // without end.
        IOperation::DoAction(id);
        break;
    }
}

void COperationBaseTool::Confirm()
{
    const short state = GetNoState();
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // Tested first, so two points already picked lead straight to the second-point step, even from
    // state 1 and without asking for a base point.
    if (state != static_cast<short>(State::SecondPoint) && GetNoPntSelected() >= 2) {
        EnterSecondPoint();
        if (GetNoSelectedEnts(GetQUOR()) != 0) {
            SetDlgPromptNextState(-1);
            prompt.UpdatePrompt(true);
        }
    } else if (state == static_cast<short>(State::Pick) && GetNoSelectedEnts(GetQUOR()) != 0) {
        SetState(static_cast<short>(State::BasePoint));
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
    } else if (state != static_cast<short>(State::SecondCorner)) {
        // Confirming with nothing selected, or after the points, ends the command.
        cancel();
        LeaveSecondPoint();
        Finish();
    }
}

void COperationBaseTool::AskToolPrompt(int state, qor::Str secondPointPrompt)
{
    // A state of -1 stands for the current action; other values are taken as an action id.
    const long id = PromptAction(state == -1 ? GetCurrentAction() : state, GetNoState());
    // The action names the step already done, so each case asks for the one after it: Select leads
    // to the base point, and SecondPoint asks for a further second point.
    switch (static_cast<ToolAction>(id)) {
    case ToolAction::Select:
        Ask(ToolAction::BasePoint, qor::Str::SpecifyBasePoint);
        return;
    case ToolAction::BasePoint:
    case ToolAction::SecondPoint:
        Ask(ToolAction::SecondPoint, secondPointPrompt);
        return;
    case ToolAction::Start:
        Ask(ToolAction::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    }
    // Other ids go to the base class with the state as it was given, -1 included, not with the
    // translated id.
    IOperationSelect::SetDlgPromptNextState(state);
}

void COperationBaseTool::ConfirmOnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        Confirm();
}

// --- copy

COperationCopy::COperationCopy(CQUOR* quor, std::int64_t param) : COperationBaseTool(quor, kNumber, param) {}

void COperationCopy::DoAction(long id)
{
    DoToolAction(id);
}

void COperationCopy::OnEnter()
{
    ConfirmOnEnter();
}

void COperationCopy::SetDlgPromptNextState(int state)
{
    AskToolPrompt(state, qor::Str::SpecifyCopyPoint);
}

void COperationCopy::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    DrawDisplacedSelection(mark);
}

void COperationCopy::ApplyToSelection()
{
    CQUOR& quor = GetQUOR();
    qor::CObjectFactory* factory = quor.GetData()->GetObjectFactory();
    // Measured from the base point, not from the last copy: with base (2,1,0) a second point
    // (5,3,0) displaces by (3,2,0) and a following (8,3,0) by (6,2,0), both times from the
    // originals.
    qor::CEntMoveVisitor move(GetCurrentPoint() - GetPntSelected(0), factory);
    IEventNotify& host = quor.GetEventNotify();
    {
        // Closes before the prompt is updated; on a click it is nested in the bracket of
        // doLButtonDown.
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        const qor::CEntCollection ents = WorkingSet(quor);
        qor::CEntCollection::Walk walk(ents);
        while (qor::CEnt* ent = walk.GetNext()) {
            qor::CEntTable* table = qor::GetEntTable(*ent);
            // The copy goes into the table of its original, so an entity without a table is
            // skipped.
            if (!table || !CanCopyEnt(ent))
                continue;
            const krt::Ref<qor::CEnt> copy = ent->Clone(factory, true);
            if (!copy)
                continue;
            // Displaced before entityCreate, so the host judges the copy in its final place; a
            // refused copy never enters the table.
            copy->Accept(move);
            if (host.entityCreate(*this, *copy))
                table->Add(copy.get(), true);
        }
    }
    // The finish flag is left alone, so the base class keeps the base point and this prompt asks
    // for the next copy.
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// --- move

COperationMove::COperationMove(CQUOR* quor, std::int64_t param) : COperationBaseTool(quor, kNumber, param) {}

void COperationMove::DoAction(long id)
{
    DoToolAction(id);
}

void COperationMove::OnEnter()
{
    ConfirmOnEnter();
}

void COperationMove::SetDlgPromptNextState(int state)
{
    AskToolPrompt(state, qor::Str::SpecifyMovePoint);
}

void COperationMove::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    DrawDisplacedSelection(mark);
}

void COperationMove::ApplyToSelection()
{
    CQUOR& quor = GetQUOR();
    qor::CEntMoveVisitor move(GetCurrentPoint() - GetPntSelected(0), quor.GetData()->GetObjectFactory());
    IEventNotify& host = quor.GetEventNotify();
    // Must outlive the vector below, whose plain pointers rest on the references held here.
    const qor::CEntCollection ents = WorkingSet(quor);
    std::vector<qor::CEnt*> order;
    order.reserve(ents.GetNoEnts());
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext())
        order.push_back(ent);
    // The entities of a large selection lie apart: each is asked for a few entities before it is moved.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // With 10 entities only the passes 0 and 1 prefetch, for entities 8 and 9; the test keeps
        // the index inside the vector.
        if (i + kAhead < order.size())
            krt::Prefetch(order[i + kAhead]);
        qor::CEnt* ent = order[i];
        // A refused entity stays where it is and gets no entityModified; the remaining ones still
        // move.
        if (!host.entityModify(*this, *ent))
            continue;
        ent->Accept(move);
        host.entityModified(*this, *ent);
    }
    // Given at the displacement prompt, the second point ends the command.
    if (static_cast<Action>(GetCurrentAction()) == Action::SecondPoint)
        SetFinishAfterApply(true);
    // Passing BasePoint explicitly asks for a second point whatever the current action is.
    SetDlgPromptNextState(static_cast<int>(Action::BasePoint));
    CPromptInterface::GetInstance().UpdatePrompt(true);
}
