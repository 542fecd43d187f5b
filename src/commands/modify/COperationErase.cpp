/*
 * Erases the selected entities in one step and then ends the command. A selection present at Init,
 * Enter in the pick state and the Start action all lead to EraseSelection, which asks the host
 * about each entity, clears the selection and finishes.
 */
#include "commands/modify/COperationErase.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"

// Unlike COperationBaseTool, it passes no flag for deselecting at the end, since EraseSelection
// deselects by itself.
COperationErase::COperationErase(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, static_cast<short>(State::Pick), static_cast<short>(State::Pick), 0, true)
{}

bool COperationErase::AcceptAction(long id) const
{
    (void)id;
    // Acceptance depends on the action the command stands on; the id asked about plays no part.
    return static_cast<Action>(GetCurrentAction()) == Action::Start;
}

void COperationErase::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    if (static_cast<Action>(id) != Action::Start) {
        IOperation::DoAction(id);
        return;
    }
    // Start without a selection, or with rejected input, leaves the command running.
    if (GetNoSelectedEnts(GetQUOR()) == 0 || CPromptInterface::GetInstance().IsInputRejected())
        return;
    EraseSelection();
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationErase::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return;
    // While a selection window is open, Enter only refreshes the prompt. In the pick state it ends
    // the command either way, with or without something to erase.
    if (GetPhysicalState() == static_cast<short>(State::Pick)) {
        if (GetNoSelectedEnts(GetQUOR()) == 0)
            Finish();
        else
            EraseSelection();
    }
    prompt.UpdatePrompt(true);
}

void COperationErase::Init(CQUORView* view)
{
    IOperationSelect::Init(view);
    // Finish has run by the time this returns, so anything added below would act on a finished
    // command.
    if (GetNoSelectedEnts(GetQUOR()) != 0)
        EraseSelection();
}

void COperationErase::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    // The objects are asked for under Start, the id for which DoAction erases.
    if (static_cast<Action>(id) == Action::Start)
        Ask(Action::Start, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
    else
        IOperationSelect::SetDlgPromptNextState(state);
}

void COperationErase::EraseSelection()
{
    CQUOR& quor = GetQUOR();
    // Declared first and so closed last: the removals, the deselection, the undo record and Finish
    // all fall inside it.
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    auto* record = new CEntAutoCmdExecuted(&quor);
    // A copy holding its own references: each removal changes the selection itself.
    qor::CEntCollection ents;
    ents.AddAll(GetSelectedEntCollection(quor));
    IEventNotify& host = quor.GetEventNotify();
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext()) {
        qor::CEntTable* table = qor::GetEntTable(*ent);
        // An entity without a table is skipped before the host is asked.
        if (table && host.entityDelete(*this, *ent))
            table->Remove(ent, true, true);
    }
    // Also clears the entities whose deletion was refused, which would otherwise stay selected.
    NtfyDeselectAll(quor);
    AddAutoCmdExecuted(record); // a step in which every deletion was refused is no undo step
    Finish();
}
