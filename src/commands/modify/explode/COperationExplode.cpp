/*
 * Runs two selection commands, one replacing compound entities by their pieces and one reversing
 * polylines. Both can start from an existing selection in Init, or collect one and act on Enter.
 * The work is done in ExplodeSelection and InvertPolylineDirections, which open an event bracket,
 * ask the host before each change and hand over one undo record for the whole batch. The prompt is
 * then rebuilt from the current action, so that action has to be set before the prompt is asked
 * for.
 */
#include "commands/modify/explode/COperationExplode.h"

#include "commands/modify/ModifyCommon.h"
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/entityops/edit/CEntExploderVisitor.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/CEntSelectorStrategies.h"

namespace {

// The right of an entity's user type to be taken apart.
constexpr std::uint32_t kModifyRight = 0x2000;
constexpr short kPick = 1;

// An entity without a user type has nothing to restrict it, so it counts as modifiable.
bool HasModifyRight(const qor::CEnt& ent)
{
    const qor::CQuorUserType* type = ent.GetUserType();
    return !type || type->CanPerform(kModifyRight);
}

} // namespace

// --- explode

COperationExplode::COperationExplode(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, kPick, kPick, DeselectAllAtEnd, true)
{
    // Done before Init counts the selection: if this leaves nothing selected, the command starts
    // by asking for entities.
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

long COperationExplode::GetValueLong(int id) const
{
    switch (static_cast<Switch>(id)) {
    case Switch::A:
        return m_nested ? 1 : 0;
    case Switch::B:
        return m_ownerProperties ? 1 : 0;
    case Switch::C:
        return m_hatchBoundaries ? 1 : 0;
    case Switch::D:
        return m_attributes ? 1 : 0;
    }
    return IOperationSelect::GetValueLong(id);
}

// Any nonzero value switches an option on and GetValueLong gives back only 0 or 1: setting id 203
// to 5 makes m_nested true, which reads as 1. Ids outside the four switches go to the base class
// in both methods.
void COperationExplode::SetValueLong(int id, long value)
{
    switch (static_cast<Switch>(id)) {
    case Switch::A:
        m_nested = value != 0;
        return;
    case Switch::B:
        m_ownerProperties = value != 0;
        return;
    case Switch::C:
        m_hatchBoundaries = value != 0;
        return;
    case Switch::D:
        m_attributes = value != 0;
        return;
    }
    IOperationSelect::SetValueLong(id, value);
}

krt::Ref<IEntSelectorStrategy> COperationExplode::GetSelectFilterStrategy() const
{
    using qor::EntType;
    // The array starts zeroed, so a kind missing from the list below stays without permission. A
    // newly supported kind must be added here to become selectable.
    CEntPermissionArray permissions{};
    for (const EntType kind :
         {EntType::Polyline3D, EntType::Insert, EntType::Hatch, EntType::Polyline2D, EntType::DimLinear,
          EntType::DimAligned, EntType::DimAngular3Pt, EntType::FixedInsert, EntType::Polygon})
        permissions[qor::ToCode(kind)] = 1;
    return CEntSelectorPermissionAllEntInInsertStrategy::Create(permissions);
}

bool COperationExplode::AcceptAction(long id) const
{
    if (GetCurrentAction() == action::kStart)
        return true;
    return IOperationSelect::AcceptAction(id);
}

void COperationExplode::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // Stored before the prompt is built, because SetDlgPromptNextState(-1) reads the current
    // action back.
    SetCurrentAction(id);
    if (id != action::kStart) {
        IOperationSelect::DoAction(id);
        return;
    }
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // With nothing selected the start action does nothing here, whereas Enter goes on to
    // ExplodeSelection, which then ends the command.
    if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected()) {
        ExplodeSelection(false);
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
    }
}

void COperationExplode::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return;
    ExplodeSelection(false);
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationExplode::Init(CQUORView* view)
{
    IOperation::Init(view);
    // Passing true keeps the command alive when nothing in the earlier selection can be exploded.
    if (GetNoSelectedEnts(GetQUOR()) > 0)
        ExplodeSelection(true);
}

void COperationExplode::SetDlgPromptNextState(int state)
{
    // A state of -1 stands for the current action; any other value is taken as the action itself.
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == action::kStart)
        Ask(Action::Start, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
    else
        IOperationSelect::SetDlgPromptNextState(state);
}

void COperationExplode::ExplodeSelection(bool keepSelecting)
{
    CQUOR& quor = GetQUOR();
    if (GetNoSelectedEnts(quor) == 0) {
        Finish();
        return;
    }
    IEventNotify& host = quor.GetEventNotify();
    const krt::geom::CWndVpt* viewport = GetViewport();
    // Without a viewport there is no pixel size to read, so the exploder gets 1.0.
    const double pixelSize = viewport ? viewport->GetPixelSize() : 1.0;
    qor::CEntExploderVisitor exploder(*quor.GetData(), pixelSize, false, m_nested, m_attributes, m_ownerProperties,
                                      m_hatchBoundaries);
    int exploded = 0;
    {
        // The inner block closes the event bracket, with the undo record already handed over,
        // before the command changes state or finishes.
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        auto* record = new CEntAutoCmdExecuted(&quor);
        const qor::CEntCollection ents = modify::WorkingSet(quor);
        qor::CEntCollection::Walk walk(ents);
        while (qor::CEnt* ent = walk.GetNext()) {
            const bool allowed = HasModifyRight(*ent);
            qor::CEntTable* table = qor::GetEntTable(*ent);
            // The order matters: the host is asked only about an entity that has a table and for
            // which Explode returned 0. A skipped entity stays in its table and is not counted.
            if (!table || exploder.Explode(*ent) != 0 || !host.entityModify(*this, *ent) || !allowed)
                continue;
            int added = 0;
            const qor::CEntCollection& pieces = exploder.GetResult();
            for (std::uint32_t i = 0; i < pieces.GetNoEnts(); ++i) {
                qor::CEnt* piece = pieces.GetEnt(i);
                if (!host.entityCreate(*this, *piece))
                    continue;
                if (table->Add(piece, true))
                    ++added;
            }
            // The entity goes only after at least one piece is in its table. If the host refuses
            // one of four pieces, added is 3 and the entity is removed; if it refuses all four,
            // the entity stays.
            if (added != 0) {
                table->Remove(ent, true, true);
                ++exploded;
            }
        }
        AddAutoCmdExecuted(record);
    }
    // Only the call from Init can return to picking; after Enter or the start action the command
    // finishes even when nothing was exploded.
    if (exploded == 0 && keepSelecting)
        SetState(kPick);
    else
        Finish();
}

// --- polyline direction

COperationInvertPolyDirection::COperationInvertPolyDirection(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, kPick, kPick, 0, true)
{
    // The end flag passed above is 0, unlike in explode; this class clears the selection itself
    // through NtfyDeselectAll.
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

krt::Ref<IEntSelectorStrategy> COperationInvertPolyDirection::GetSelectFilterStrategy() const
{
    return modify::KindFilter({qor::EntType::Polyline3D, qor::EntType::Polyline2D});
}

bool COperationInvertPolyDirection::AcceptAction(long id) const
{
    return id == action::kStart || static_cast<Action>(id) == Action::Select || IOperationSelect::AcceptAction(id);
}

void COperationInvertPolyDirection::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<Action>(id)) {
    case Action::Select:
        InvertSelectionOnEnter();
        break;
    case Action::Start:
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        break;
    default:
        IOperationSelect::DoAction(id);
        break;
    }
}

void COperationInvertPolyDirection::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        InvertSelectionOnEnter();
}

void COperationInvertPolyDirection::InvertSelectionOnEnter()
{
    // Outside the pick state Enter belongs to the base class, so nothing is reversed and the
    // command does not finish here.
    if (GetPhysicalState() != kPick) {
        IOperationSelect::OnEnter();
        return;
    }
    if (GetNoSelectedEnts(GetQUOR()) != 0)
        InvertPolylineDirections(modify::WorkingSet(GetQUOR()));
    // Reached with an empty selection too, and whatever InvertPolylineDirections returned, so
    // Enter in the pick state ends the command.
    Finish();
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationInvertPolyDirection::Init(CQUORView* view)
{
    IOperation::Init(view);
    if (GetNoSelectedEnts(GetQUOR()) == 0)
        return;
    // If no polyline was reversed, the selection is dropped and the command stays open for a new
    // one.
    if (InvertPolylineDirections(modify::WorkingSet(GetQUOR())))
        Finish();
    else
        NtfyDeselectAll(GetQUOR());
}

void COperationInvertPolyDirection::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == action::kStart)
        Ask(Action::Select, qor::Str::SelectPolyline, {}, answer::kSelection, answer::kAnyNumber, true);
    else
        IOperationSelect::SetDlgPromptNextState(state);
}

bool COperationInvertPolyDirection::InvertPolylineDirections(const qor::CEntCollection& ents)
{
    CQUOR& quor = GetQUOR();
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    IEventNotify& host = GetEventNotify();
    // Created before the first change; each path below must either discard it or hand it over.
    auto* record = new CEntAutoCmdExecuted(&quor);
    bool changed = false;
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext()) {
        const qor::EntType kind = ent->GetType();
        // The kind test protects the casts below, since a selection made earlier may hold other
        // entities. With a line and two polylines, the line is skipped and the result is still
        // true if the host allows either polyline.
        if ((kind != qor::EntType::Polyline3D && kind != qor::EntType::Polyline2D) || !host.entityModify(*this, *ent))
            continue;
        if (kind == qor::EntType::Polyline3D)
            static_cast<qor::CEntPolyline3D&>(*ent).ReversePnts();
        else
            static_cast<qor::CEntPolyline2D&>(*ent).ReversePnts();
        // Sent only for entities really reversed, as the counterpart of the entityModify question
        // above.
        host.entityModified(*this, *ent);
        changed = true;
    }
    // Discarding the record keeps a run that reversed nothing from leaving an undo step.
    if (!changed) {
        record->DiscardCmd();
        return false;
    }
    AddAutoCmdExecuted(record);
    NtfyDeselectAll(quor);
    return true;
}
