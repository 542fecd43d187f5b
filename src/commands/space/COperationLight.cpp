#include "commands/space/COperationLight.h"

#include "commands/space/CLightsCmdExecuted.h"
#include "core/CQUOR.h"
#include "core/VarId.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "view/CLightModel.h"
#include "view/CQUORView.h"

COperationLight::COperationLight(CQUOR* quor, long number, std::int64_t param)
    : IOperation(quor, number, param, 0, 0, 0), m_model(quor->GetLightModel()),
      m_memento(m_model ? m_model->CreateMemento() : krt::Ref<krt::IMemento>())
{}

COperationLight::~COperationLight() = default;

void COperationLight::Init(CQUORView* view)
{
    IOperation::Init(view);
    RunLightsDialog(false);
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
    if (m_lightToPlace)
        m_lightToPlace->SetPosition(GetCurrentPoint());
    RunLightsDialog(true);
}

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
    const krt::Ref<IOperation> alive(this);
    SetState(static_cast<short>(State::Dialog));
    CQUORLightsDialog dialog(GetQUOR(), this, GetActiveView());
    if (resume && m_lightToPlace)
        dialog.SetPickedLight(m_lightToPlace, m_newLight);
    switch (dialog.doModal()) {
    case krt::id::Ok:
        m_settled = true;
        if (m_model->HasChanged(*m_memento)) {
            AddCmdExecuted(new CLightsCmdExecuted(&GetQUOR(), m_memento));
            GetQUOR().GetQuorSourceEvent()->NotifyVarChanged(static_cast<std::uint32_t>(VarId::Lights));
        }
        Finish();
        break;
    case krt::id::Cancel:
        m_settled = true;
        m_model->SetMemento(*m_memento);
        Finish();
        break;
    case CQUORLightsDialog::kPickCode:
        SetState(static_cast<short>(State::PickPosition));
        purgePoints(0);
        break;
    default:
        break;
    }
}

void COperationLight::RestoreUnsettled()
{
    if (m_settled || !m_model || !m_memento)
        return;
    m_settled = true;
    m_model->SetMemento(*m_memento);
}

void COperationLight::Finish()
{
    RestoreUnsettled();
    IOperation::Finish();
}

void COperationLight::OperationReplaced()
{
    RestoreUnsettled();
    IOperation::OperationReplaced();
}
