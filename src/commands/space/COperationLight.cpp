/*
 * Runs the lights dialog in rounds, each one a call of RunLightsDialog. A round ends in OK, Cancel
 * or a request for a position; in the last case the call returns, and a click or Enter starts the
 * next round with a new dialog. m_memento keeps the state found at the start, for undo and
 * rollback, while m_announced is what AnnounceIfChanged compares the model with. m_settled records
 * that OK or Cancel has dealt with the model, so that ending the command does not roll it back.
 */
#include "commands/space/COperationLight.h"

#include "commands/space/CLightsCmdExecuted.h"
#include "core/CQUOR.h"
#include "core/VarId.h"
#include "core/api/DocumentSettings.h"
#include "operations/base/OperationTypes.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CLightModel.h"
#include "view/CQUORView.h"

// Each initializer uses the member before it, so the declaration order of m_model, m_memento and
// m_announced matters. Without a light model both mementos stay empty and the first round just
// finishes.
COperationLight::COperationLight(CQUOR* quor, long number, std::int64_t param)
    : IOperation(quor, number, param, 0, 0, 0), m_model(quor->GetLightModel()),
      m_memento(m_model ? m_model->CreateMemento() : krt::Ref<krt::IMemento>()), m_announced(m_memento)
{}

COperationLight::~COperationLight() = default;

void COperationLight::Init(CQUORView* view)
{
    IOperation::Init(view);
    RunLightsDialog(false);
}

void COperationLight::SetDlgPromptNextState(int state)
{
    if (m_physicalState != static_cast<short>(State::PickPosition) || m_lightToPlace == nullptr) {
        IOperation::SetDlgPromptNextState(state);
        return;
    }
    // The light's present position is what Enter keeps.
    const krt::geom::PNT_3D shown = GetCurUcsRefSys(GetQUOR()).ToRefSys(m_lightToPlace->GetPosition());
    std::vector<TAction> actions;
    SetActionWithPnt3d(actions, kPositionAction, qor::Str::LightAskPosition, shown, true);
    SetNextState(actions, answer::kPoint, answer::kAnyNumber, true, false);
}

bool COperationLight::AcceptAction(long id) const
{
    if (id == action::kStart)
        return true;
    // A position is accepted only during a pick, so the action cannot move a light while the
    // dialog is open.
    if (id == kPositionAction)
        return m_physicalState == static_cast<short>(State::PickPosition);
    return IOperation::AcceptAction(id);
}

void COperationLight::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    if (id == action::kStart) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    }
    if (id == kPositionAction) {
        GetPntByDlgPrompt(2, 3);
        return;
    }
    IOperation::DoAction(id);
}

void COperationLight::OnEnter()
{
    // Enter while a position is awaited opens the dialog again on the light as it was.
    RunLightsDialog(true);
}

std::uint32_t COperationLight::GetCursorType() const
{
    return static_cast<std::uint32_t>(m_physicalState == static_cast<short>(State::PickPosition) ? CursorType::Drawing
                                                                                                 : CursorType::None);
}

void COperationLight::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperation::doLButtonDown(adjustment);
    // The light is moved before the next round, so the new dialog opens on the picked position.
    // Cancel there still takes the move back, as m_memento dates from the start of the command.
    if (m_lightToPlace)
        m_lightToPlace->SetPosition(GetCurrentPoint());
    RunLightsDialog(true);
}

// Only notes which light to place; the pick itself begins when the dialog ends with kPickCode. The
// pointer is not owned.
void COperationLight::PickLightPosition(ILight* light, bool adding)
{
    m_lightToPlace = light;
    m_newLight = adding;
}

void COperationLight::RunLightsDialog(bool resume)
{
    if (!m_model || !m_memento) {
        Finish();
        return;
    }
    // Finish may give up other references to this command; this one keeps the object alive until
    // the method returns.
    const krt::Ref<IOperation> alive(this);
    SetState(static_cast<short>(State::Dialog));
    CQUORLightsDialog dialog(GetQUOR(), this, GetActiveView());
    if (resume && m_lightToPlace)
        dialog.SetPickedLight(m_lightToPlace, m_newLight);
    switch (dialog.doModal()) {
    case krt::id::Ok:
        // Must be set before Finish, which would otherwise roll back the accepted lights.
        m_settled = true;
        if (m_model->HasChanged(*m_memento)) {
            AddCmdExecuted(new CLightsCmdExecuted(&GetQUOR(), m_memento));
            GetQUOR().GetQuorSourceEvent()->NotifyVarChanged(static_cast<std::uint32_t>(VarId::Lights));
        } else {
            // Back to where it started, after the views were shown something else during a pick.
            AnnounceIfChanged();
        }
        Finish();
        break;
    case krt::id::Cancel:
        Restore();
        Finish();
        break;
    case CQUORLightsDialog::kPickCode:
        SetState(static_cast<short>(State::PickPosition));
        purgePoints(0);
        // The dialog has written its values and added or removed lights: the drawing the user picks in shows
        // them, and lists built during the pick agree with those kept.
        AnnounceIfChanged();
        // From Init the controller gives the first prompt itself, once the command is announced.
        if (resume) {
            SetDlgPromptNextState(-1);
            CPromptInterface::GetInstance().UpdatePrompt(true);
        }
        break;
    default:
        break;
    }
}

void COperationLight::RestoreUnsettled()
{
    if (m_settled || !m_model || !m_memento)
        return;
    Restore();
}

// Uses m_model and m_memento without testing them, so callers must have ruled out null, as both
// do.
void COperationLight::Restore()
{
    m_settled = true;
    m_model->SetMemento(*m_memento);
    AnnounceIfChanged();
}

void COperationLight::AnnounceIfChanged()
{
    // Say the command starts at A, a pick announces B, and the user returns to A and presses OK.
    // The model equals m_memento, so there is no undo step, but it differs from m_announced, so
    // the views are told of A.
    if (!m_announced || !m_model->HasChanged(*m_announced))
        return;
    // Updated before the notification, so a listener that led back here would find nothing new to
    // announce.
    m_announced = m_model->CreateMemento();
    GetQUOR().GetQuorSourceEvent()->NotifyVarChanged(static_cast<std::uint32_t>(VarId::Lights));
}

void COperationLight::Finish()
{
    // The rollback comes before the base class ends the command; after OK or Cancel it does
    // nothing.
    RestoreUnsettled();
    IOperation::Finish();
}

void COperationLight::OperationReplaced()
{
    RestoreUnsettled();
    IOperation::OperationReplaced();
}
