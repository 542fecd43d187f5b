/*
 * Makes offset copies in a loop: a distance or the through mode is settled, an object is picked,
 * then a click gives the side or the point, and Commit builds the copy and returns to picking.
 * Clicks come in through doLButtonDown, typed answers through DoAction and Enter through OnEnter;
 * as they move the state, Prompt asks the question that follows the current action. The two
 * picking stages share one physical state, so the logical state tells them apart. Distance and
 * mode live in two globals, and m_picked carries the object from the pick into Commit.
 */
#include "commands/modify/offset/COperationOffset.h"

#include "commands/modify/ModifyCommon.h"
#include "commands/modify/offset/CEntOffsetVisitor.h"
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/entity/ValueDialogs.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <vector>

namespace {

using Action = COperationOffset::Action;
using State = COperationOffset::State;

// Shared by every document for the life of the process.
double g_offsetDistance = kNoValue;
// Set by ToThroughSelect, cleared by ToDistanceSelect and by the ByDistance action. A new run
// finds the value the last one left and uses it to choose the default answer of its first prompt.
bool g_offsetThroughPoint = false;

// Physical state under both picking stages. It has the same value as State::ThroughSelect, so code
// that must recognise picking by distance has to read the logical state with GetNoState.
constexpr short kPickPhysical = 1;

short S(State state)
{
    return static_cast<short>(state);
}

} // namespace

// Gives kNoValue until a distance has been set, so a caller has to test the result with HasValue,
// as the Start prompt does before it offers the distance as default.
double COperationOffset::GetOffsetDistance() noexcept
{
    return g_offsetDistance;
}

bool COperationOffset::IsThroughPoint() noexcept
{
    return g_offsetThroughPoint;
}

// Logical and physical state both begin at Distance, so the distance or the mode is settled before
// a click can pick an object.
COperationOffset::COperationOffset(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, S(State::Distance), S(State::Distance),
                       DeselectAllAtStart | DeselectAllAtEnd, false)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

krt::Ref<IEntSelectorStrategy> COperationOffset::GetSelectFilterStrategy() const
{
    using qor::EntType;
    return modify::KindFilter({EntType::Line, EntType::Circle, EntType::Arc, EntType::Polyline3D, EntType::Polyline2D});
}

double COperationOffset::GetValueDouble(int id) const
{
    return id == kDistanceValue ? g_offsetDistance : IOperationSelect::GetValueDouble(id);
}

// A new distance is taken while it is being asked for or while an object is being picked, in
// either mode. Once an object is picked the call is dropped, so the distance cannot change between
// the pick and the click for the side. A write during through picking also ends that mode, since
// ToDistanceSelect clears the flag.
void COperationOffset::SetValueDouble(int id, double value)
{
    if (id != kDistanceValue) {
        IOperationSelect::SetValueDouble(id, value);
        return;
    }
    const short physical = GetPhysicalState();
    if (physical != S(State::Distance) && physical != kPickPhysical)
        return;
    g_offsetDistance = value;
    ToDistanceSelect();
    Prompt();
}

std::uint32_t COperationOffset::GetCursorType() const
{
    const short physical = GetPhysicalState();
    if (physical == S(State::Distance) || physical == S(State::Side) || physical == S(State::ThroughPoint))
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return IOperationSelect::GetCursorType();
}

// The action the command stands on decides, not the id offered: from Start or one of the actions 1
// to 8 any id passes, and DoAction hands those it does not know to the base class.
bool COperationOffset::AcceptAction(long id) const
{
    const long current = GetCurrentAction();
    return current == action::kStart || (current >= 1 && current <= 8) || IOperationSelect::AcceptAction(id);
}

// The -1 stands for the current action, so SetCurrentAction has to come before this call when
// another question is wanted.
void COperationOffset::Prompt()
{
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// Changes the mode flag and the state together, so that the default of the next run agrees with
// the mode last used. Logical 23 goes over physical 1 here.
void COperationOffset::ToDistanceSelect()
{
    g_offsetThroughPoint = false;
    SetStateAndPurgePoints(S(State::DistanceSelect), kPickPhysical);
}

void COperationOffset::ToThroughSelect()
{
    g_offsetThroughPoint = true;
    SetStateAndPurgePoints(S(State::ThroughSelect), kPickPhysical);
}

void COperationOffset::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // The through-point prompt shares its id with the keyword "Punto": there a typed answer is the point.
    const bool throughPoint = GetPhysicalState() == S(State::ThroughPoint);
    // Stored before the switch because the Prompt calls in the cases look up the next question by
    // the current action.
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Nothing1:
    case Action::Nothing6:
        break;
    case Action::Point:
        if (throughPoint) {
            GetPntByDlgPrompt(2, 3);
            break;
        }
        ToThroughSelect();
        Prompt();
        break;
    case Action::ByDistance:
        // Returns to the distance question. With ByDistance as current action the prompt then
        // offers just a number or Exit, without the stored distance as default.
        g_offsetThroughPoint = false;
        cancel();
        SetState(S(State::Distance));
        Prompt();
        break;
    case Action::TypedDistance: {
        // The test is written as "not greater than 0", so 0, -5 and NaN all leave the stored
        // distance and the state as they were.
        double distance = 0.0;
        // A number the prompt refused is no distance: the question stays.
        if (!GetDoubleByDlgPrompt(distance) || !(distance > 0.0))
            break;
        g_offsetDistance = distance;
        ToDistanceSelect();
        prompt.SetDefaultDouble(distance);
        Prompt();
        break;
    }
    case Action::SecondPoint:
    case Action::SidePoint:
        GetPntByDlgPrompt(2, 3);
        SetStateAndPurgePoints(S(State::DistanceSelect), kPickPhysical);
        break;
    case Action::Exit:
        Finish();
        break;
    case Action::Start:
        Prompt();
        break;
    default:
        IOperationSelect::DoAction(id);
        break;
    }
}

void COperationOffset::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return;
    switch (static_cast<State>(GetPhysicalState())) {
    case State::Distance: {
        cancel();
        // The state leaves Distance before the dialog runs, so an Enter that arrives meanwhile
        // goes to the Dialog case and opens no second dialog.
        SetStateAndPurgePoints(S(State::Dialog));
        if (prompt.IsPromptVisible()) {
            Finish();
            return;
        }
        double distance = g_offsetDistance;
        const int result = RunGetDoubleOffsetDialog(GetActiveView(), qor::LoadStr(qor::Str::EnterDistance), &distance);
        if (result == krt::id::Ok) {
            g_offsetDistance = distance;
            prompt.SetDefaultDouble(distance);
            ToDistanceSelect();
            Prompt();
        } else if (result == krt::id::Cancel) {
            Finish();
        } else {
            // A result that is neither Ok nor Cancel is the choice of through mode, and the stored
            // distance is kept.
            ToThroughSelect();
            Prompt();
        }
        return;
    }
    case State::Dialog:
        prompt.OnKeyDown(13, 1, 0);
        return;
    default:
        Finish();
        return;
    }
}

// Each case asks for what comes after the action named, and the id it offers becomes the current
// action once answered. By distance the questions alternate 6, 7, 6: object, side, object. Through
// a point they alternate 2, 1, 2: object, point, object.
void COperationOffset::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    std::vector<TAction> actions;
    auto add = [&](Action action, qor::Str text) {
        const std::pair<long, qor::Str> entry[] = {{static_cast<long>(action), text}};
        InsertInActionsVector(actions, entry);
    };
    auto exit = [&] {
        SetActionWithOptDef(actions, static_cast<long>(Action::Exit), qor::Str::Exit, static_cast<long>(Action::Exit));
    };
    switch (static_cast<Action>(id)) {
    case Action::Start: {
        // With 5 stored and distance mode on, the prompt offers 5 as default and the through point
        // as a plain keyword. In through mode the 5 is not shown and the keyword becomes the
        // default.
        const bool hasDefault = HasValue(g_offsetDistance) && !g_offsetThroughPoint;
        if (hasDefault)
            SetActionWithDouble(actions, static_cast<long>(Action::TypedDistance), qor::Str::SpecifyOffsetDistance,
                                g_offsetDistance);
        else
            add(Action::TypedDistance, qor::Str::SpecifyOffsetDistance);
        if (g_offsetThroughPoint)
            SetActionWithOptDef(actions, static_cast<long>(Action::Point), qor::Str::OSnapNode,
                                static_cast<long>(Action::Point));
        else
            add(Action::Point, qor::Str::OSnapNode);
        // The last argument is true just when one of the answers has been set as default; the
        // cases that call exit() pass true because Exit is one.
        SetNextState(actions, answer::kNumber, answer::kPositive, false, hasDefault || g_offsetThroughPoint);
        return;
    }
    case Action::Nothing1:
        add(Action::Point, qor::Str::SpecifyThroughPoint);
        SetNextState(actions, answer::kPoint, answer::kAnyNumber, true, false);
        return;
    case Action::Point:
        add(Action::Nothing1, qor::Str::SelectObjectToOffset);
        exit();
        SetNextState(actions, answer::kSelection, answer::kAnyNumber, true, true);
        return;
    case Action::ByDistance:
        add(Action::TypedDistance, qor::Str::SpecifyOffsetDistance);
        exit();
        SetNextState(actions, answer::kNumber, answer::kPositive, false, true);
        return;
    case Action::TypedDistance:
        // One point held means the distance is being shown by two points, so the second is asked
        // for. Otherwise the distance is settled and the object comes next.
        if (GetNoPntSelected() == 1) {
            add(Action::SecondPoint, qor::Str::PanSecondPoint);
            exit();
            SetNextState(actions, answer::kPoint, answer::kAnyNumber, true, true);
        } else {
            add(Action::Nothing6, qor::Str::SelectObjectToOffset);
            exit();
            SetNextState(actions, answer::kSelection, answer::kAnyNumber, true, true);
        }
        return;
    case Action::SecondPoint:
    case Action::SidePoint:
        add(Action::Nothing6, qor::Str::SelectObjectToOffset);
        exit();
        SetNextState(actions, answer::kSelection, answer::kAnyNumber, true, true);
        return;
    case Action::Nothing6:
        add(Action::SidePoint, qor::Str::SpecifyOffsetSide);
        exit();
        SetNextState(actions, answer::kPoint, answer::kAnyNumber, true, true);
        return;
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

void COperationOffset::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    IOperationSelect::OnDrawOperationSkeleton(mark);
    if (mark && GetPhysicalState() == S(State::Distance) && GetNoPntSelected() != 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

void COperationOffset::doLButtonDown(IOperationAdjustment adjustment)
{
    CQUOR& quor = GetQUOR();
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // Tested on the logical state ahead of the switch: both picking stages have physical state 1,
    // so the switch cannot separate them and lets distance picking fall through to the test after
    // it.
    if (GetNoState() == S(State::ThroughSelect)) {
        IOperationSelect::doLButtonDown(adjustment);
        if (GetNoSelectedEnts(quor) == 1) {
            m_picked = GetSelectedEntCollection(quor).GetEnt(0);
            SetState(S(State::ThroughPoint));
            Prompt();
        }
        return;
    }
    switch (static_cast<State>(GetPhysicalState())) {
    case State::ThroughPoint:
        Commit(true);
        return;
    case State::Distance: {
        // The distance is measured between the projected points, not in space: projections at
        // (0,0) and (3,4) give 5. If either point cannot be projected, the old distance and the
        // state stay and the question is repeated.
        if (GetNoPntSelected() == 2) {
            krt::geom::PNT_2D a;
            krt::geom::PNT_2D b;
            const IProjector* projector = GetProjector();
            if (projector && projector->To2D(GetPntSelected(0), a) && projector->To2D(GetCurrentPoint(), b)) {
                g_offsetDistance = a.dist(b);
                prompt.SetDefaultDouble(g_offsetDistance);
                ToDistanceSelect();
            }
        }
        Prompt();
        return;
    }
    case State::Side:
        Commit(false);
        return;
    default:
        break;
    }
    if (GetNoState() == S(State::DistanceSelect)) {
        IOperationSelect::doLButtonDown(adjustment);
        // A click that leaves no entity or several selected keeps the picking stage as it is.
        if (GetNoSelectedEnts(quor) != 1)
            return;
        m_picked = GetSelectedEntCollection(quor).GetEnt(0);
        // By distance the copy right is checked at the pick, before a side is asked for; in
        // through mode Commit checks it.
        if (CanCopyEnt(m_picked)) {
            SetState(S(State::Side));
            Prompt();
        } else {
            NtfyDeselectedEnt(quor, m_picked);
            m_picked = nullptr;
            prompt.ShowMessage(static_cast<std::uint32_t>(qor::Str::CannotCopyEnt));
        }
    }
}

void COperationOffset::Commit(bool through)
{
    CQUOR& quor = GetQUOR();
    if (!m_picked || !GetProjector())
        return;
    // The selection is what holds the picked entity, and it is deselected below while still in
    // use, so a reference of its own keeps it alive to the end.
    const krt::Ref<qor::CEnt> source(m_picked);
    {
        // The block ends the bracket before the state changes and the next prompt appears;
        // creation, undo entry and deselection all lie inside it.
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        // The copy right, asked in both modes.
        if (through && !CanCopyEnt(source.get())) {
            CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(qor::Str::CannotCopyEnt));
        } else {
            const CQUORView* view = GetActiveView();
            TOffsetView seen{GetProjector(), view ? GetViewSys(*view) : krt::geom::CLeftRefSys(),
                             GetCurUcsRefSys(quor)};
            krt::Ref<qor::CEnt> copy;
            OffsetStatus status;
            if (through) {
                status = CEntOffset3DVisitor(*quor.GetData(), seen).Offset(*source, GetCurrentPoint(), copy);
            } else {
                krt::geom::PNT_2D pick;
                GetProjector()->To2D(GetCurrentPoint(), pick);
                status = CEntOffsetVisitor(*quor.GetData(), seen).Offset(*source, g_offsetDistance, pick, copy);
            }
            qor::CEntTable* table = GetTargetEntTable();
            // The host is asked last, so it hears just of copies that were made and have a table
            // to go to. Its refusal keeps the copy out of the table and the undo list.
            if (status == OffsetStatus::Made && copy && table && quor.GetEventNotify().entityCreate(*this, *copy)) {
                CopyUserType(*copy, *source);
                // The copy lies in the table it is added to, so that erase and undo find it there.
                table->Add(copy.get(), true);
                AddCmdExecuted(new CCreateCmdExecuted(&quor, copy.get()));
            }
        }
        // Runs after a failure or a refusal too, so the next round starts without a picked object
        // in either case.
        NtfyDeselectedEnt(quor, source.get());
        m_picked = nullptr;
    }
    if (through)
        SetStateAndPurgePoints(S(State::ThroughSelect), kPickPhysical);
    else
        SetStateAndPurgePoints(S(State::DistanceSelect), kPickPhysical);
    Prompt();
}
