/*
 * Collects two lines and a radius, then builds the circle that touches both. The snapper reports
 * the line under the cursor through the notifier callbacks, and doLButtonDown accepts a click only
 * if the latest report found one. The callbacks keep the lines while the picked points keep the
 * places clicked on them; MakeCircle needs both pairs. The radius comes from the prompt through
 * DoAction or, with the prompt hidden, from a dialog opened at the second click.
 */
#include "commands/create/COperationTgTgCircle.h"

#include "commands/create/COperationCircle.h"
#include "commands/create/CircleArcGeometry.h"
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/common/EntryDialogs.h"
#include "platform/model/entities/CEntCircle.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

namespace {

using A = COperationTgTgCircle::Action;

constexpr std::uint32_t kEnterKey = 13;
constexpr std::uint32_t kOwnSnap = 0x40000;
constexpr TDoubleRange kPositive{0.0, std::numeric_limits<double>::max()};

} // namespace

COperationTgTgCircle::COperationTgTgCircle(CQUOR* quor, std::int64_t param)
    : COperationCreate(quor, kNumber, param, AcceptsDigitizer | DeselectAllAtStart | DeselectAllAtEnd, 0, 0)
{
    SetValueLong(static_cast<int>(ValueId::KeepTemporarySnapper), 1);
}

void COperationTgTgCircle::Init(CQUORView* view)
{
    COperationCreate::Init(view);
    const krt::Ref<CTgTgRadiusSnapper> snapper = CTgTgRadiusSnapper::Create(*this);
    SetTemporayOSnapper(kOwnSnap, snapper.get());
}

std::uint32_t COperationTgTgCircle::AcceptTemporayOSnapper(std::uint32_t mask) const
{
    // Masks out every other bit, so the command's own snapper is the only temporary one accepted.
    return mask & kOwnSnap;
}

bool COperationTgTgCircle::AcceptAction(long id) const
{
    // The two tangent actions are prompt states answered by clicks, so they are not accepted as
    // actions here.
    return id == action::kStart || id == static_cast<long>(A::Radius);
}

// The number of picked points chooses the target: with none the line is the first, afterwards the
// second. Once the first click is taken, m_first is therefore no longer overwritten by cursor
// movement.
void COperationTgTgCircle::OnSegmentSnapped(const qor::CEnt* ent, const krt::geom::LINE_3D& segment)
{
    (GetNoPntSelected() == 0 ? m_first : m_second) = segment;
    m_snapped = const_cast<qor::CEnt*>(ent);
    m_found = true;
}

void COperationTgTgCircle::OnNothingSnapped()
{
    m_snapped = nullptr;
    // The stored lines are left alone; the cleared flag is enough to make the next click be
    // rejected.
    m_found = false;
}

void COperationTgTgCircle::Prompt()
{
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationTgTgCircle::SetDlgPromptNextState(int state)
{
    // Each case asks for what follows the state: the start asks for the first line, the first line
    // for the second, the second for the radius.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<A>(id)) {
    case A::Start:
        Ask(A::FirstTangent, qor::Str::SpecifyFirstTangentLine, {}, answer::kSelection);
        return;
    case A::FirstTangent:
        Ask(A::SecondTangent, qor::Str::SpecifySecondTangentLine, {}, answer::kSelection);
        return;
    case A::SecondTangent: {
        const double remembered = COperationCircle::GetRememberedRadius();
        std::vector<TAction> actions;
        // The last radius used is offered as the default; without one the question is put with no
        // value.
        if (HasValue(remembered))
            SetActionWithDouble(actions, static_cast<long>(A::Radius), qor::Str::SpecifyCircleRadius, remembered);
        else
            actions.push_back(TAction{static_cast<long>(A::Radius), qor::LoadStr(qor::Str::SpecifyCircleRadius)});
        SetNextState(actions, answer::kNumber, kPositive, false, HasValue(remembered));
        return;
    }
    default:
        break;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

void COperationTgTgCircle::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    if (id == static_cast<long>(A::Radius)) {
        double radius = 0.0;
        // The command finishes whether or not a radius was read or a circle resulted.
        if (GetDoubleByDlgPrompt(radius))
            MakeCircle(radius);
        Finish();
        Prompt();
        return;
    }
    COperationCreate::DoAction(id);
}

void COperationTgTgCircle::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    // A click away from any line must not stay as a picked point, since the count decides which
    // line is filled next.
    if (!m_found) {
        rejectPoint();
        return;
    }
    if (m_snapped)
        NtfySelectedEnt(GetQUOR(), m_snapped);
    // With the prompt hidden there is nowhere to type the radius, so a dialog asks for it,
    // starting from the remembered value or 1.0. Any result other than 1 makes no circle, yet the
    // command ends.
    if (GetNoPntSelected() == 2 && !CPromptInterface::GetInstance().IsPromptVisible()) {
        Prompt();
        const double remembered = COperationCircle::GetRememberedRadius();
        double radius = HasValue(remembered) ? remembered : 1.0;
        if (DlgGetDouble(GetActiveView(), qor::LoadStr(qor::Str::EnterRadiusTitle), &radius, false, false, true) == 1)
            MakeCircle(radius);
        Finish();
    }
    Prompt();
}

void COperationTgTgCircle::MakeCircle(double radius)
{
    // Remembered before the geometry is tried, so a radius that fits no circle is still the next
    // default.
    COperationCircle::SetRememberedRadius(radius);
    const std::optional<TPlanarCircle> circle = TangentTangentCircle(
        m_first, GetPntSelected(0), m_second, GetPntSelected(1), radius, GetCurUcsRefSys(GetQUOR()).GetZAxis());
    if (!circle)
        return;
    krt::Ref<qor::CEntCircle> ent = CreateEntCircle(GetQUOR(), circle->circle);
    // The centre is expressed in the system of this normal, so the entity must carry the same
    // normal to lie in the right place.
    if (ent)
        ent->SetExtrusion(circle->normal);
    AddEntity(ent);
}

void COperationTgTgCircle::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // Typed text takes precedence: if it was submitted, Enter has done its work.
    if (!prompt.SubmitTypedInput(true))
        return; // the pending text was the answer
    double typed = 0.0;
    // Enter on the radius question with a number held by the prompt is passed on as a key, so the
    // default is taken. In other cases Enter ends the command.
    if (prompt.IsPromptVisible() && GetCurrentAction() == static_cast<long>(A::Radius) && prompt.GetInputDouble(typed))
        prompt.OnKeyDown(kEnterKey, 1, 0);
    else
        Finish();
    Prompt();
}
