/*
 * Runs the pick-driven layer commands: make the picked entity's layer current, isolate the picked
 * layers, and turn off, freeze, lock or unlock the layer under each click. The selection base
 * class handles a click first, then the command reads the selection to find the layer. Typed steps
 * arrive as action ids through DoAction, and SetDlgPromptNextState chooses the prompt that
 * follows. The last four commands share one class and differ only in a row of data: texts, pick
 * setting, getter, setter, value and the rule for the current layer. A layer's memento is taken
 * before its state is set, and an undo record is handed on only if something changed.
 */
#include "commands/modify/layers/LayerCommands.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CPropCmdExecuted.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CLayer.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "view/CQUORView.h"

namespace {

constexpr short kPick = 1;
constexpr long kPickAction = 1;

void Append(const krt::String& text)
{
    CPromptInterface::GetInstance().AppendToPrompt(text, false);
}

} // namespace

// --- make current

COperationMakeObjectCurLayer::COperationMakeObjectCurLayer(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, kPick, kPick, DeselectAllAtEnd, false)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

bool COperationMakeObjectCurLayer::AcceptAction(long id) const
{
    return id == action::kStart || IOperationSelect::AcceptAction(id);
}

void COperationMakeObjectCurLayer::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    if (id != action::kStart && id != kPickAction)
        IOperationSelect::DoAction(id);
}

void COperationMakeObjectCurLayer::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        Finish();
}

void COperationMakeObjectCurLayer::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == action::kStart)
        Ask(Action::Pick, qor::Str::LayerMakeCurrentPrompt, {}, answer::kSelection, answer::kAnyNumber, true);
    else
        IOperationSelect::SetDlgPromptNextState(state);
}

// The base class handles the click first, so the count below includes the entity just picked. One
// entity decides the layer; with two or more there is no single answer, and the command ends with
// the current layer as it was. A private layer only brings a message, and since Finish is not
// called the command stays open.
void COperationMakeObjectCurLayer::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    CQUOR& quor = GetQUOR();
    const std::uint32_t count = GetNoSelectedEnts(quor);
    if (GetCurrentAction() != kPickAction || count == 0)
        return;
    if (count > 1) {
        Finish();
        return;
    }
    qor::CLayer* layer = GetSelectedEntCollection(quor).GetEnt(0)->GetLayer();
    if (!layer || layer->IsPrivate()) {
        CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(qor::Str::LayerOfEntIsPrivate));
        return;
    }
    // The layer that is current already changes nothing and leaves no undo step.
    if (layer != GetCurLayer(quor)) {
        CPropLayerLtypeCmdExecuted* record = CreateLLCmdExecutedForOnlyModify(&quor, layer, nullptr);
        SetCurLayer(quor, layer);
        if (record)
            quor.AddChange(record);
    }
    Finish();
}

// --- isolate

COperationLayerIsolate::COperationLayerIsolate(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, kPick, kPick, DeselectAllAtEnd, false)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

bool COperationLayerIsolate::AcceptAction(long id) const
{
    return id == action::kStart || id == kPickAction || IOperationSelect::AcceptAction(id);
}

void COperationLayerIsolate::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // Enter on the command line answers the pick prompt with the picked entities: it isolates as Enter does.
    if (id == kPickAction && !CPromptInterface::GetInstance().IsInputRejected())
        Isolate();
    else if (id != action::kStart && id != kPickAction)
        IOperationSelect::DoAction(id);
}

void COperationLayerIsolate::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == action::kStart || id == kPickAction)
        Ask(Action::Pick, qor::Str::LayerIsolatePrompt, {}, answer::kSelection, answer::kAnyNumber, true);
    else
        IOperationSelect::SetDlgPromptNextState(state);
}

void COperationLayerIsolate::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    CQUOR& quor = GetQUOR();
    if (GetCurrentAction() != kPickAction || GetNoSelectedEnts(quor) == 0)
        return;
    bool counted = false;
    // Every click goes through the whole selection again, not just the new entity, and the set
    // drops the repeats: entities on layers A, A and B give a count of 2. Entities on a private
    // layer, or on none, are passed over, and the message about private layers comes only when no
    // entity of the selection has a usable layer.
    for (qor::CEnt* ent : GetSelectedEntCollection(quor).Snapshot()) {
        qor::CLayer* layer = ent->GetLayer();
        if (!layer || layer->IsPrivate())
            continue;
        m_layers.insert(layer);
        counted = true;
    }
    if (counted)
        Append(krt::krt_sprintf(qor::LoadStr(qor::Str::LayersFound).c_str(), m_layers.size()));
    else
        CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(qor::Str::LayerOfEntIsPrivate));
}

void COperationLayerIsolate::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        Isolate();
}

// Goes through the layers of the drawing and turns off those that are not in m_layers. The current
// layer gets no exception: it goes off too if none of the picked entities lies on it. With A
// picked, B on, C off and D frozen, only B is turned off and listed.
void COperationLayerIsolate::Isolate()
{
    CQUOR& quor = GetQUOR();
    std::unique_ptr<CPropLayerLtypeCmdExecuted> record(
        CreateLLCmdExecutedForOnlyModify(&quor, GetCurLayer(quor), nullptr));
    std::vector<qor::CLayer*> isolated;
    qor::CData::CLayerIterator layers(*quor.GetData());
    while (qor::CLayer* layer = layers.GetNext()) {
        // A layer that is off already is left out of the list, so that undoing the isolation does not turn on
        // what the user had turned off before it.
        if (layer->IsPrivate() || !layer->IsThawed() || layer->IsOff() || m_layers.count(layer) != 0)
            continue;
        // The state must be saved before SetOff, or the record would hold the layer as already off
        // and undo would bring nothing back.
        krt::Ref<krt::IMemento> before = record ? layer->CreateMemento() : nullptr;
        layer->SetOff(true);
        isolated.push_back(layer);
        if (record)
            record->Changed(layer, before);
    }
    // With nothing turned off, the controller keeps the list of an earlier isolation instead of
    // getting an empty one, and no undo step is added.
    if (!isolated.empty() && record) {
        quor.SetIsolatedLayers(isolated);
        quor.AddChange(record.release());
    }
    Finish();
}

// --- off, freeze, lock, unlock

COperationModifyLayer::COperationModifyLayer(CQUOR* quor, long number, std::int64_t param, const TLayerChange& change)
    : IOperationSelect(quor, number, param, kPick, kPick, DeselectAllAtEnd, false), m_change(change)
{
    // Zero means the row has no wish about locked layers, and the pick setting stays as the base
    // class left it.
    if (change.lockedLayers != 0)
        SetValueLong(static_cast<int>(ValueId::PickLockedLayers), change.lockedLayers);
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

COperationModifyLayer::~COperationModifyLayer()
{
    delete m_record; // a record still held here was never handed over
}

void COperationModifyLayer::Finish()
{
    HandOverRecord();
    IOperationSelect::Finish();
}

// A command started meanwhile ends this one without Finish: the layers it changed stay undoable.
void COperationModifyLayer::OperationReplaced()
{
    HandOverRecord();
    IOperationSelect::OperationReplaced();
}

// The exchange clears m_record, so a second call adds nothing and the destructor does not delete
// what was handed over. A record without changes stays in m_record and is deleted there.
void COperationModifyLayer::HandOverRecord()
{
    // One record for the whole run; a run that changed nothing leaves no undo step.
    if (m_record && m_record->HasChanges())
        GetQUOR().AddChange(std::exchange(m_record, nullptr));
}

CPropLayerLtypeCmdExecuted& COperationModifyLayer::Record()
{
    if (!m_record)
        m_record = CreateLLCmdExecutedForOnlyModify(&GetQUOR(), nullptr, nullptr);
    return *m_record;
}

bool COperationModifyLayer::AcceptAction(long id) const
{
    return id == action::kStart || (id >= 1 && id <= 4) || IOperationSelect::AcceptAction(id);
}

// Expects the layer to be changed already and its earlier state in before. The done text takes the
// layer name as its one argument.
void COperationModifyLayer::Done(qor::CLayer& layer, krt::Ref<krt::IMemento> before)
{
    Append(krt::krt_sprintf(qor::LoadStr(m_change.done).c_str(), layer.GetName().c_str()));
    Record().Changed(&layer, std::move(before));
}

void COperationModifyLayer::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    CQUOR& quor = GetQUOR();
    switch (static_cast<Action>(id)) {
    case Action::Pick:
    case Action::Start:
        return;
    // The question is raised only for the current layer, so the layer is fetched again here
    // instead of being kept from the click. SetOff is called directly, not through m_change.set,
    // so this branch fits only a row that turns layers off. It then falls into No, which ends the
    // question and asks for the next pick.
    case Action::Yes:
        if (qor::CLayer* layer = GetCurLayer(quor)) {
            krt::Ref<krt::IMemento> before = layer->CreateMemento();
            layer->SetOff(true);
            Done(*layer, std::move(before));
        }
        [[fallthrough]];
    case Action::No:
        m_asking = false;
        NtfyDeselectAll(quor);
        SetDlgPromptNextState(static_cast<int>(Action::Pick));
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    default:
        IOperationSelect::DoAction(id);
        return;
    }
}

void COperationModifyLayer::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    // If No, the question's default, is the current action, Enter answers it and the command goes
    // on to the next pick; otherwise Enter ends the command.
    if (static_cast<Action>(GetCurrentAction()) == Action::No)
        DoAction(static_cast<long>(Action::No));
    else
        Finish();
}

void COperationModifyLayer::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Pick:
    case Action::Yes:
    case Action::No:
    case Action::Start:
        Ask(Action::Pick, m_change.prompt, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::Question: {
        std::vector<TAction> actions;
        const std::pair<long, qor::Str> entries[] = {{static_cast<long>(Action::No), qor::Str::LayerTurnOffCurrentAsk},
                                                     {static_cast<long>(Action::Yes), qor::Str::Yes}};
        InsertInActionsVector(actions, entries);
        SetActionWithOptDef(actions, static_cast<long>(Action::No), qor::Str::No, static_cast<long>(Action::No));
        SetNextState(actions, answer::kKeywords, answer::kAnyNumber, true, false);
        return;
    }
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

// Shows nothing itself but reports through its outputs: a message id, a question state, or a
// changed layer with its old state as the result; zero means none. The wanted state is checked
// before the current layer, so picking a current layer that is already off raises no question. For
// an unlocked layer in the unlock command, IsLocked() and the value are both false, and the same
// check stops it.
krt::Ref<krt::IMemento> COperationModifyLayer::ModifyLayer(qor::CLayer& layer, bool& changed, std::uint32_t& message,
                                                           std::uint32_t& question)
{
    changed = false;
    message = 0;
    question = 0;
    // Private layers, and layers in the wanted state already: nothing to change, nothing to say.
    if (layer.IsPrivate() || (layer.*m_change.get)() == m_change.value)
        return nullptr;
    if (&layer == GetCurLayer(GetQUOR())) {
        if (m_change.current == CurrentLayer::Ask) {
            question = static_cast<std::uint32_t>(Action::Question);
            return nullptr;
        }
        if (m_change.current == CurrentLayer::Refuse) {
            message = static_cast<std::uint32_t>(qor::Str::LayerCannotFreezeCurrent);
            return nullptr;
        }
    }
    krt::Ref<krt::IMemento> before = layer.CreateMemento();
    (layer.*m_change.set)(m_change.value);
    changed = true;
    return before;
}

void COperationModifyLayer::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    CQUOR& quor = GetQUOR();
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // While the question is open a click must not change another layer; the answer clears this
    // flag.
    if (m_asking)
        return;
    if (GetCurrentAction() != kPickAction || GetNoSelectedEnts(quor) != 1) {
        Append(qor::LoadStr(qor::Str::NoObjectSelected));
        return;
    }
    qor::CLayer* layer = GetSelectedEntCollection(quor).GetEnt(0)->GetLayer();
    if (!layer) {
        NtfyDeselectAll(quor);
        return;
    }
    Record();
    bool changed = false;
    std::uint32_t message = 0;
    std::uint32_t question = 0;
    krt::Ref<krt::IMemento> before = ModifyLayer(*layer, changed, message, question);
    if (question == 0) {
        if (message != 0) {
            if (prompt.IsPromptVisible())
                prompt.ShowMessage(message);
            else
                krt::MessageBox(GetActiveView(), message, static_cast<std::uint32_t>(qor::Str::Error));
        }
        if (changed)
            Done(*layer, std::move(before));
        // The pick is dropped even when nothing changed, or the next click could find two entities
        // and be answered as no selection.
        NtfyDeselectAll(quor);
        return;
    }
    m_asking = true;
    SetDlgPromptNextState(static_cast<int>(question));
    prompt.UpdatePrompt(true);
    // With no prompt on screen a message box asks instead, and its answer goes straight to
    // DoAction, which clears m_asking.
    if (!prompt.IsPromptVisible()) {
        const int answer = krt::MessageBox(GetActiveView(), qor::LoadStr(qor::Str::LayerTurnOffCurrentAsk),
                                           qor::LoadStr(qor::Str::CurrentLayerSelected), krt::mb::YesNo);
        DoAction(static_cast<long>(answer == krt::id::Yes ? Action::Yes : Action::No));
    }
}

COperationModifyLayerOff::COperationModifyLayerOff(CQUOR* quor, std::int64_t param)
    : COperationModifyLayer(quor, kNumber, param,
                            {qor::Str::LayerOffPrompt, qor::Str::LayerOffDone, qor::selAllLayers, &qor::CLayer::IsOff,
                             &qor::CLayer::SetOff, true, CurrentLayer::Ask})
{}

// Refuse belongs to this row alone: ModifyLayer answers it with LayerCannotFreezeCurrent, a text
// that would not suit another change.
COperationModifyLayerFreeze::COperationModifyLayerFreeze(CQUOR* quor, std::int64_t param)
    : COperationModifyLayer(quor, kNumber, param,
                            {qor::Str::LayerFreezePrompt, qor::Str::LayerFrozenDone, qor::selAllLayers,
                             &qor::CLayer::IsFrozen, &qor::CLayer::SetFrozen, true, CurrentLayer::Refuse})
{}

COperationModifyLayerLock::COperationModifyLayerLock(CQUOR* quor, std::int64_t param)
    : COperationModifyLayer(quor, kNumber, param,
                            {qor::Str::LayerLockPrompt, qor::Str::LayerLockedDone, qor::selUnlockedLayersOnly,
                             &qor::CLayer::IsLocked, &qor::CLayer::SetLocked, true, CurrentLayer::Change})
{}

// Same getter and setter as the lock command, with the value false; here the picks must reach
// locked layers, since the others have nothing to unlock.
COperationModifyLayerUnlock::COperationModifyLayerUnlock(CQUOR* quor, std::int64_t param)
    : COperationModifyLayer(quor, kNumber, param,
                            {qor::Str::LayerUnlockPrompt, qor::Str::LayerUnlockedDone, qor::selLockedLayersOnly,
                             &qor::CLayer::IsLocked, &qor::CLayer::SetLocked, false, CurrentLayer::Change})
{}
