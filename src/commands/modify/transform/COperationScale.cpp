/*
 * Scales or rotates the selected entities about a base point, in two tools built on the same base
 * class. Each goes from selection to base point to a second point or a typed value, and keeps the
 * result in m_factor or m_angle, which ApplyToSelection later hands to a visitor. That member must
 * therefore be set before ApplyWithUndo is called; for a click IsInputValid sets it from the
 * cursor. Rotation also keeps m_reference, a direction in radians from which its angles are
 * measured.
 */
#include "commands/modify/transform/COperationScale.h"

#include "commands/modify/ModifyCommon.h"
#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/EntryDialogs.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <QtWidgets/QMenu>

namespace {

using State = COperationBaseTool::State;

// Stored in m_factor when the second point gave no usable factor.
constexpr double kNoFactor = 1e100;

// The action the prompt stands on: the start gives the value in state 11 and the base point in every state
// but the first.
long PromptAction(long id, short state) noexcept
{
    // Only Start depends on the state. At SecondPoint it becomes 2, the question for the factor or
    // angle; at Pick it stays Start, the question for objects; in other states, rotation's
    // reference states among them, it becomes 1, the question for the base point.
    if (id != action::kStart)
        return id;
    if (state == static_cast<short>(State::SecondPoint))
        return 2;
    if (state != static_cast<short>(State::Pick))
        return 1;
    return id;
}

bool AcceptsToolAction(long id) noexcept
{
    return id == action::kStart || (id >= 1 && id <= 3);
}

// Each selected entity after entityModify, through the visitor, then entityModified.
void TransformSelection(IOperation& op, qor::IEntVisitor& visitor)
{
    CQUOR& quor = op.GetQUOR();
    // Declared before the collection and the walk, so it is destroyed after them and encloses the
    // whole loop: the host calls and changes for all entities fall within one bracket.
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    IEventNotify& host = quor.GetEventNotify();
    const qor::CEntCollection ents = modify::WorkingSet(quor);
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext()) {
        // A refusal leaves out this one entity and the loop goes on with the rest. entityModified
        // is then not sent for it, so the host gets that call just for entities that went through
        // the visitor.
        if (!host.entityModify(op, *ent))
            continue;
        ent->Accept(visitor);
        host.entityModified(op, *ent);
    }
}

} // namespace

// --- scale

COperationScale::COperationScale(CQUOR* quor, std::int64_t param) : COperationBaseTool(quor, kNumber, param) {}

bool COperationScale::AcceptAction(long id) const
{
    return AcceptsToolAction(id) || COperationBaseTool::AcceptAction(id);
}

// The distance from base point to cursor is itself the factor: base (0,0,0) and cursor (2.5,0,0)
// scale by 2.5. A cursor on the base point would give 0, is read as 1 and so is refused like a
// true distance of 1.
bool COperationScale::IsInputValid()
{
    const double distance = GetPntSelected(0).dist(GetCurrentPoint());
    const double factor = distance == 0.0 ? 1.0 : distance;
    if (factor == 1.0) {
        // A unit factor changes nothing: the base point stays and another second point is awaited.
        m_factor = kNoFactor;
        // Keeps the base point and drops the refused second one, so the next click is measured
        // from the same base.
        purgePoints(1);
        SetState(static_cast<short>(State::SecondPoint));
        return false;
    }
    m_factor = factor;
    return true;
}

// Tells which number, if typed, would do the same as a click at this point. value is written only
// when the answer is true, so a caller must not read it after false.
bool COperationScale::GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
{
    if (GetNoState() != static_cast<short>(State::SecondPoint) || GetNoPntSelected() != 1)
        return false;
    // The factor is the distance itself; a click that gives 1 changes nothing and is refused, so it answers none.
    const double distance = GetPntSelected(0).dist(point);
    if (distance == 0.0 || distance == 1.0)
        return false;
    value = distance;
    return true;
}

void COperationScale::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    COperationBaseTool::OnDrawOperationSkeleton(mark);
    if (!mark || GetNoState() != static_cast<short>(State::SecondPoint))
        return;
    const krt::geom::PNT_3D& base = GetPntSelected(0);
    const double distance = base.dist(GetCurrentPoint());
    // Follows the rule of IsInputValid, with 0 read as 1, so the preview shows the entities at
    // their own size while the cursor is on the base point. The arguments after the two points are
    // the factor and the angle, here 0.
    mark->AddTransfEntity(base, base, distance == 0.0 ? 1.0 : distance, 0.0, GetSelectedEntCollection(GetQUOR()));
}

// Needs the base point in slot 0 and m_factor already set. It does not end the command itself but
// sets the flag for finishing after the apply.
void COperationScale::ApplyToSelection()
{
    CQUOR& quor = GetQUOR();
    qor::CEntScaleVisitor scale(quor.GetData()->GetObjectFactory(), GetPntSelected(0), m_factor);
    TransformSelection(*this, scale);
    SetFinishAfterApply(true);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationScale::Confirm()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // At the second point Enter means that the factor is to be given as a number: at the prompt if
    // it is visible, otherwise in a dialog. In any other state Enter goes straight to the base
    // class.
    if (GetNoState() == static_cast<short>(State::SecondPoint)) {
        cancel();
        if (prompt.IsPromptVisible()) {
            SetDlgPromptNextState(static_cast<int>(Action::BasePoint));
            return;
        }
        double factor = m_factor;
        // Ok with a factor of 0 is treated like Cancel: m_factor is kept and the code below runs.
        if (DlgGetDouble(GetActiveView(), qor::LoadStr(qor::Str::EnterWidthFactor), &factor, false, false, true) ==
                krt::id::Ok &&
            factor != 0.0) {
            m_factor = factor;
            ApplyWithUndo();
            return;
        }
    }
    // Not at the second point, or the factor dialog was cancelled: the command ends.
    COperationBaseTool::OnEnter();
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationScale::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        Confirm();
}

void COperationScale::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Select:
        // With nothing selected, or after input the prompt rejected, the answer has no effect and
        // selecting goes on.
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected())
            Confirm();
        break;
    case Action::BasePoint:
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::Factor: {
        double factor = 0.0;
        // A factor of 0 would collapse every entity into the base point: refused as the dialog refuses it. A
        // negative factor scales by its size and turns the plan half round about the base point.
        if (!GetDoubleByDlgPrompt(factor))
            break;
        if (factor == 0.0) {
            SetDlgPromptNextState(static_cast<int>(Action::BasePoint));
            prompt.UpdatePrompt(true);
            break;
        }
        m_factor = factor;
        ApplyWithUndo();
        break;
    }
    case Action::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    default:
        IOperation::DoAction(id);
        break;
    }
}

void COperationScale::SetDlgPromptNextState(int state)
{
    // Each case asks for what comes next: 1 leads to the base point, 2 to the factor and Start to
    // the selection.
    switch (PromptAction(state == -1 ? GetCurrentAction() : state, GetNoState())) {
    case 1:
        Ask(Action::BasePoint, qor::Str::ToolBasePoint);
        return;
    case 2:
        Ask(Action::Factor, qor::Str::SpecifyScaleFactor, {}, answer::kNumber);
        return;
    case action::kStart:
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

// --- rotate

COperationRotate::COperationRotate(CQUOR* quor, std::int64_t param) : COperationBaseTool(quor, kNumber, param) {}

bool COperationRotate::AcceptAction(long id) const
{
    return AcceptsToolAction(id) || COperationBaseTool::AcceptAction(id);
}

// Turn in radians from the reference direction to the line from base point to cursor, seen in the
// XY plane. With the cursor at direction pi/2 and a reference of pi/4 the result is pi/4. Without
// a reference, m_reference is 0 and the direction is the turn.
double COperationRotate::CurrentAngle() const
{
    const krt::geom::PNT_3D& base = GetPntSelected(0);
    const krt::geom::PNT_3D& current = GetCurrentPoint();
    // Two points that differ at most in z have no direction in the plane, so no turn is given.
    if (base.x == current.x && base.y == current.y)
        return 0.0;
    return base.xy().angle(current.xy()) - m_reference;
}

// The reference is left in the answer because the Angle action subtracts it later. In plain
// degrees, with a reference of 30, a click at direction 90 answers 90, which as a typed value
// turns by 60. Taking the reference off here as well would count it twice.
bool COperationRotate::GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
{
    const krt::geom::PNT_3D& base = GetPntSelected(0);
    if (GetNoPntSelected() != 1 || (base.x == point.x && base.y == point.y))
        return false;
    // The angle typed for the same turn: a typed angle is measured from the reference, as the click's direction is.
    value = GetAngleConverter(GetQUOR()).RotRadiansToUnits(base.xy().angle(point.xy()));
    return true;
}

bool COperationRotate::IsInputValid()
{
    // A cursor on the base point gives no direction: the base is kept and another second point is
    // awaited, with m_angle unchanged.
    if (GetPntSelected(0) == GetCurrentPoint()) {
        purgePoints(1);
        SetState(static_cast<short>(State::SecondPoint));
        return false;
    }
    m_angle = CurrentAngle();
    return true;
}

void COperationRotate::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    IOperationSelect::OnDrawOperationSkeleton(mark);
    if (!mark)
        return;
    const short state = GetNoState();
    const bool lines = GetValueLong(static_cast<int>(ValueId::DrawCursorMark)) != 0;
    // While the reference is being shown, the line starts at its first point in slot 1, not at the
    // base point in slot 0.
    if (state == static_cast<short>(RefState::SecondReference) && lines)
        mark->AddConstructionLine(GetPntSelected(1), GetCurrentPoint());
    if (state != static_cast<short>(State::SecondPoint))
        return;
    const krt::geom::PNT_3D& base = GetPntSelected(0);
    if (lines)
        mark->AddConstructionLine(base, GetCurrentPoint());
    // Drawn whether or not the construction lines are switched on. The factor of 1.0 keeps the
    // size, and the angle comes from the same function that IsInputValid uses, so preview and
    // result agree.
    mark->AddTransfEntity(base, base, 1.0, CurrentAngle(), GetSelectedEntCollection(GetQUOR()));
}

void COperationRotate::ApplyToSelection()
{
    CQUOR& quor = GetQUOR();
    qor::CEntRotateXYVisitor rotate(quor.GetData()->GetObjectFactory(), GetPntSelected(0), m_angle);
    TransformSelection(*this, rotate);
    SetFinishAfterApply(true);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// Unlike scaling, Enter opens no dialog for the value here; the angle dialog is reached through
// the right-button menu.
void COperationRotate::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return;
    COperationBaseTool::OnEnter();
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationRotate::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Select:
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected()) {
            COperationBaseTool::OnEnter();
            SetDlgPromptNextState(-1);
            prompt.UpdatePrompt(true);
        }
        break;
    case Action::BasePoint:
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::Angle: {
        double typed = 0.0;
        if (GetDoubleByDlgPrompt(typed)) {
            // The typed value is converted before the reference is taken off, because m_reference
            // is in radians. A result of 0 is applied too, whereas scaling refuses a factor of 0.
            m_angle = GetAngleConverter(GetQUOR()).RotUnitsToRadians(typed) - m_reference;
            ApplyWithUndo();
        }
        break;
    }
    case Action::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    default:
        IOperation::DoAction(id);
        break;
    }
}

std::uint32_t COperationRotate::GetCursorType() const
{
    const short state = GetNoState();
    if (state == static_cast<short>(RefState::FirstReference) || state == static_cast<short>(RefState::SecondReference))
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return COperationBaseTool::GetCursorType();
}

void COperationRotate::OnRButtonDown(std::uint32_t flags, TViewPixel point)
{
    const short state = GetNoState();
    CQUORView* view = GetActiveView();
    // The menu belongs to the stages after the base point is known, because its reference choices
    // build on that point. Elsewhere, or without a view, the base class handles the button.
    if (!view ||
        (state != static_cast<short>(State::SecondPoint) && state != static_cast<short>(RefState::FirstReference) &&
         state != static_cast<short>(RefState::SecondReference))) {
        COperationBaseTool::OnRButtonDown(flags, point);
        return;
    }
    cancel();
    QMenu menu(view);
    const std::pair<MenuItem, qor::Str> items[] = {
        {MenuItem::OnePoint, qor::Str::RotateRefOnePoint},
        {MenuItem::TwoPoints, qor::Str::RotateRefTwoPoints},
        {MenuItem::Angle, qor::Str::RotateRefAngle},
    };
    for (const auto& [item, text] : items) {
        if (item == MenuItem::Angle)
            menu.addSeparator();
        menu.addAction(QStr(text))->setData(static_cast<int>(item));
    }
    // The flag is up just while the menu is open, and is lowered before the choice is carried out,
    // since that may open a dialog.
    SetMenuVisible(true);
    const int chosen = krt::TrackPopupMenu(menu, view->mapToGlobal(QPoint(point.x, point.y)));
    SetMenuVisible(false);
    // 0 means the menu was closed without a choice, so no MenuItem may have the value 0.
    if (chosen != 0)
        ChooseReference(static_cast<MenuItem>(chosen));
}

// The point slots have fixed roles while a reference is shown: 0 is the base point, 1 the start of
// the reference and 2 its end. Both point choices clear the old reference first; the Angle choice
// keeps it and measures the entered angle from it.
void COperationRotate::ChooseReference(MenuItem item)
{
    switch (item) {
    case MenuItem::OnePoint:
        // The reference direction starts at the base point; the next click ends it.
        SetPntSelected(1, GetPntSelected(0));
        if (GetNoPntSelected() < 2)
            purgePoints(2);
        m_reference = 0.0;
        SetState(static_cast<short>(RefState::SecondReference));
        break;
    case MenuItem::TwoPoints:
        // Leaves just the base point, so the next two clicks fill slots 1 and 2.
        purgePoints(1);
        m_reference = 0.0;
        SetState(static_cast<short>(RefState::FirstReference));
        break;
    case MenuItem::Angle: {
        cancel();
        double typed = m_angle;
        if (DlgGetDouble(GetActiveView(), qor::LoadStr(qor::Str::EnterRotationAngle), &typed, true, true, true) ==
            krt::id::Ok) {
            m_angle = GetAngleConverter(GetQUOR()).RotUnitsToRadians(typed) - m_reference;
            ApplyWithUndo();
        }
        break;
    }
    }
}

void COperationRotate::doLButtonDown(IOperationAdjustment adjustment)
{
    // States that are not reference states match no case and go on to the base tool below. The two
    // cases call IOperationSelect directly, so the base tool does not handle these clicks.
    switch (static_cast<RefState>(GetNoState())) {
    case RefState::FirstReference:
        IOperationSelect::doLButtonDown(adjustment);
        SetState(static_cast<short>(RefState::SecondReference));
        return;
    case RefState::SecondReference:
        IOperationSelect::doLButtonDown(adjustment);
        // Read before the purge, which drops both reference points. With the start at (0,0) and
        // the end at (1,1) the reference is pi/4, and a later second point straight above the
        // base, at pi/2, turns the entities by pi/4.
        m_reference = GetPntSelected(1).xy().angle(GetPntSelected(2).xy());
        purgePoints(1);
        // Back to the normal second point, with the base point kept and the new reference in
        // force.
        SetState(static_cast<short>(State::SecondPoint));
        return;
    }
    COperationBaseTool::doLButtonDown(adjustment);
}

void COperationRotate::SetDlgPromptNextState(int state)
{
    // Start is resolved by the state as in scaling; case 2 asks for an angle, which the Angle
    // action reads in the document's angle units.
    switch (PromptAction(state == -1 ? GetCurrentAction() : state, GetNoState())) {
    case 1:
        Ask(Action::BasePoint, qor::Str::ToolBasePoint);
        return;
    case 2:
        Ask(Action::Angle, qor::Str::SpecifyRotationAngle, {}, answer::kNumber);
        return;
    case action::kStart:
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}
