#include "core/CQUOR.h"

#include "core/CQUORMetaClass.h"
#include "core/IEventNotify.h"
#include "core/api/PickZoomSelect.h"
#include "operations/base/IOperation.h"
#include "operations/default/COperationFoo.h"
#include "prompt/protocol/CPromptInterface.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

#include <limits>

// The operation switch. Every step holds its own reference to each operation it touches, so that an operation
// may be released inside its own call, and the suspended slot may name the current operation.

void CQUOR::Retire(IOperation& op, bool suspendAfterReplaced)
{
    const krt::Ref<IOperation> keep(&op);
    if (!op.IsTerminating()) {
        op.SetTerminating();
        op.OperationReplaced();
    }
    if (suspendAfterReplaced)
        op.Suspend();
    op.Detach(nullptr);
    GetEventNotify().operationEnd(op);
    if (m_activeView && m_activeView->GetOperation() == &op)
        m_activeView->SetOperation(nullptr);
}

// The operation is held by value: the caller may pass a member (the current or default operation) that this call
// replaces.
void CQUOR::initOperation1(krt::Ref<IOperation> op) // NOLINT(performance-unnecessary-value-param)
{
    CQUORView* const viewBefore = m_activeView;
    const krt::Ref<IOperation> current = m_current;
    if (current == m_default) {
        current->Suspend();
        current->SetCycleOff(true);
    } else {
        if (m_suspended == current)
            m_suspended.reset();
        Retire(*current, true);
        if (const krt::Ref<IOperation> suspended = std::exchange(m_suspended, nullptr)) {
            suspended->Suspend();
            Retire(*suspended, true);
        }
        GetEventNotify().operationTerminated();
    }
    m_current = op;
    CQUORMetaClass::GetInstance().NotifyCurrentOperationChange(this);
    op->InitTheOp(m_activeView);
    if (viewBefore) {
        if (!m_activeView)
            viewBefore->SetKeyboardFocus();
        if (m_activeView)
            m_activeView->SetOperation(m_current.get());
    }
}

// Held by value, as in initOperation1.
void CQUOR::initOperation2(krt::Ref<IOperation> op) // NOLINT(performance-unnecessary-value-param)
{
    CQUORView* const viewBefore = m_activeView;
    const krt::Ref<IOperation> current = m_current;
    current->Suspend();
    if (m_suspended) {
        // A transparent operation already runs: it goes, the interrupted command stays.
        if (m_suspended == current)
            m_suspended.reset();
        Retire(*current, false);
    } else if (current != m_default) {
        m_suspended = current;
    }
    m_current = op;
    if (!m_suspended)
        m_suspended = op; // a transparent operation over the default one
    op->InitTheOp(m_activeView);
    if (viewBefore) {
        if (!m_activeView)
            viewBefore->SetKeyboardFocus();
        if (m_activeView)
            m_activeView->SetOperation(m_current.get());
    }
    CQUORMetaClass::GetInstance().NotifyCurrentOperationChange(this);
}

void CQUOR::resumeOperationDefault()
{
    if (isCurOpDefault())
        return;
    const krt::Ref<IOperation> current = m_current;
    current->Suspend();
    if (m_suspended == current)
        m_suspended.reset();
    Retire(*current, false);
    if (const krt::Ref<IOperation> suspended = std::exchange(m_suspended, nullptr)) {
        suspended->Suspend();
        Retire(*suspended, false);
    }
    GetEventNotify().operationTerminated();
    m_current = m_default;
    if (m_activeView)
        m_activeView->SetOperation(m_current.get());
    m_current->Resume();
    CQUORMetaClass::GetInstance().NotifyCurrentOperationChange(this);
}

void CQUOR::operationTerminated()
{
    if (!m_current || m_current->IsTerminating())
        return;
    bool ended = false;
    if (!isCurOpDefault()) {
        const krt::Ref<IOperation> ending = std::exchange(m_current, nullptr);
        ending->SetTerminating();
        if (m_suspended == ending)
            m_suspended.reset();
        if (m_activeView)
            m_activeView->SetOperation(nullptr);
        ending->Detach(nullptr);
        GetEventNotify().operationEnd(*ending);
        if (m_activeView)
            m_activeView->SetOperation(nullptr);
        ended = true;
    }
    if (!m_current && m_suspended) {
        m_current = std::exchange(m_suspended, nullptr);
        if (m_activeView) {
            m_activeView->SetOperation(m_current.get());
            m_current->Resume();
            CPromptInterface::GetInstance().ShowResumeMessage(static_cast<std::uint32_t>(m_current->GetNoOperation()));
        }
    }
    if (!m_current) {
        m_current = m_default;
        if (m_activeView)
            m_activeView->SetOperation(m_current.get());
        m_current->Resume();
        DlgPromptNextStateDefault();
    }
    CQUORMetaClass::GetInstance().NotifyCurrentOperationChange(this);
    if (ended)
        GetEventNotify().operationTerminated();
}

void CQUOR::stopExecute()
{
    const krt::Ref<IOperation> current = m_current;
    current->Suspend();
    if (current == m_default) {
        current->Resume();
        return;
    }
    current->Finish();
    operationTerminated();
}

void CQUOR::DoAction(long action)
{
    const krt::Ref<IOperation> current = m_current;
    current->DoAction(action);
    if (current->IsFinished() && current == m_current)
        operationTerminated();
    if (m_activeView)
        m_activeView->FollowRestingMouse();
}

bool CQUOR::AcceptAction(long action)
{
    const krt::Ref<IOperation> current = m_current;
    return current->AcceptAction(action);
}

void CQUOR::DoPick()
{
    const krt::Ref<IOperation> current = m_current;
    current->DoPick();
}

void CQUOR::DeselectEntsAndRemoveGrips()
{
    const krt::Ref<IOperation> current = m_current;
    current->DeselectEntsAndRemoveGrips();
}

void CQUOR::DlgPromptNextStateDefault()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    const std::vector<TAction> options{{0, qor::LoadStr(qor::Str::CmdComando)}};
    prompt.SetNextState(options, TShortRange{},
                        TDoubleRange{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()}, true,
                        false);
    prompt.UpdatePrompt(true);
}

void CQUOR::NotifyDlgPrompt(std::uint32_t id, std::uint32_t operationNumber)
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    const int mode = prompt.GetExecuteMode(&m_prompt);
    if (operationNumber != 0) {
        prompt.NotifyDlgPrompt(id);
        const krt::Ref<IOperation> current = m_current;
        current->SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(mode != 0);
        current->DisplayFirstMsgOnDlgPrompt();
    } else if (id != 0 && mode != 0) {
        prompt.EchoCommand(id);
    }
}

void CQUOR::NotifyDlgPromptUserCommand(const char* text, bool echo)
{
    CPromptInterface::GetInstance().NotifyDlgPromptUserCommand(text, echo);
}

void CQUOR::DlgPromptDisplayResumeMessage()
{
    CPromptInterface::GetInstance().ShowResumeMessage(static_cast<std::uint32_t>(m_current->GetNoOperation()));
}

bool CQUOR::CanCommandExecute()
{
    CPromptInterface* prompt = CPromptInterface::GetInstanceIfAny();
    return prompt && prompt->SubmitTypedInput(true);
}

std::vector<TAliasItem> CQUOR::GetAliasList() const
{
    return CPromptInterface::GetInstance().GetAliasList(&m_prompt);
}

void CQUOR::SetAliasList(const std::vector<TAliasItem>& aliases)
{
    CPromptInterface::GetInstance().SetAliasList(&m_prompt, aliases);
}

void CQUOR::SetPreParser(IDlgPromptUserPreParser* parser)
{
    CPromptInterface::GetInstance().SetPreParser(&m_prompt, parser);
}
