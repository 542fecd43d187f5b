/*
 * Passes prompt requests on to one of two attached windows, which Active() picks afresh on each
 * call, so the target can change as the focus moves. With no window attached the requests are
 * dropped. The calls that take a CPromptState work on the caller's state instead and accept null.
 */
#include "prompt/CPromptInterface.h"

#include "core/CQUORCommandTableGenerator.h"
#include "platform/kit/CStringLoader.h"
#include "prompt/CPromptState.h"

ICommandPrompt* CPromptInterface::Active() const noexcept
{
    // Focus decides first. Without it the command line wins even when the dynamic input is
    // attached, and the dynamic input serves only when there is no command line; null means
    // neither is attached.
    if (m_dynInput && m_dynInput->HasFocus())
        return m_dynInput;
    return m_commandLine ? m_commandLine : m_dynInput;
}

void CPromptInterface::SetExecuteMode(CPromptState* state, int mode)
{
    if (state)
        state->SetExecuteMode(mode);
}

int CPromptInterface::GetExecuteMode(const CPromptState* state) const
{
    // A null state reads as 0, not as the -1 a new CPromptState starts with.
    return state ? state->GetExecuteMode() : 0;
}

void CPromptInterface::NotifyDlgPrompt(std::uint32_t commandId)
{
    if (ICommandPrompt* prompt = Active())
        prompt->StartCommand(commandId);
}

void CPromptInterface::NotifyDlgPromptUserCommand(const char* text, bool echo)
{
    if (ICommandPrompt* prompt = Active())
        prompt->ShowUserCommand(krt::String(text), echo);
}

void CPromptInterface::EchoCommand(std::uint32_t commandId)
{
    if (ICommandPrompt* prompt = Active())
        prompt->ShowText(GetOperationCommandName(static_cast<int>(commandId)), false);
}

void CPromptInterface::SetNextState(const std::vector<TAction>& options, const TShortRange& shorts,
                                    const TDoubleRange& doubles, bool keywords, bool input)
{
    if (ICommandPrompt* prompt = Active())
        prompt->SetNextState(options, shorts, doubles, keywords, input);
}

void CPromptInterface::UpdatePrompt(bool shown)
{
    // Picked once before the loop, so both windows are judged against the same choice even if an
    // update moves the focus. Both are told: with the dynamic input focused and shown true, the
    // command line gets false and the dynamic input true.
    ICommandPrompt* active = Active();
    for (ICommandPrompt* prompt : {m_commandLine, m_dynInput})
        if (prompt)
            prompt->UpdatePrompt(shown && prompt == active);
}

void CPromptInterface::ShowText(const krt::String& text, bool endLine)
{
    if (ICommandPrompt* prompt = Active())
        prompt->ShowText(text, endLine);
}

void CPromptInterface::ShowMessage(std::uint32_t stringId)
{
    ShowText(krt::CStringLoader::Library().LoadStr(stringId), true);
}

void CPromptInterface::ShowResumeMessage(std::uint32_t operationNumber)
{
    ShowText(
        krt::String("Ripresa del comando " + GetOperationCommandName(static_cast<int>(operationNumber)).str() + "."),
        true);
}

bool CPromptInterface::SubmitTypedInput(bool execute)
{
    ICommandPrompt* prompt = Active();
    // With no window there is nothing to submit, which counts as success.
    return prompt ? prompt->SubmitTypedInput(execute) : true;
}

std::vector<TAliasItem> CPromptInterface::GetAliasList(const CPromptState* state) const
{
    return state ? state->GetAliases() : std::vector<TAliasItem>{};
}

void CPromptInterface::SetAliasList(CPromptState* state, const std::vector<TAliasItem>& aliases)
{
    if (state)
        state->SetAliases(aliases);
}

void CPromptInterface::SetPreParser(CPromptState* state, IDlgPromptUserPreParser* parser)
{
    if (state)
        state->SetPreParser(parser);
}

bool CPromptInterface::HasDynInputFocus() const
{
    return m_dynInput && m_dynInput->HasFocus();
}
