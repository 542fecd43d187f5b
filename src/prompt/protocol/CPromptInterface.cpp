/*
 * Forwards each prompt call to one of two registered windows, the command line or the dynamic
 * input, and leaves the real work to that window. Most methods ask GetActivePrompt for the target
 * anew, so the target can change between two calls and no answer data is kept here. Defaults and
 * answers live in the CPromptState reached through the chosen prompt. Line keys go by the owner of
 * the edit control instead, and the calls that take a CPromptState act on that state directly.
 */
#include "prompt/protocol/CPromptInterface.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "platform/geometry/RefSys.h"
#include "prompt/dyninput/CDynInput.h"
#include "prompt/protocol/CPrompt.h"
#include "prompt/protocol/CPromptState.h"

namespace {

// A coordinate below this bound counts as given; one at or above it counts as missing.
// SetDefaultPoint uses it to choose the length of the default.
constexpr double kValidLimit = 8.5e199;

// A key for the active prompt. The dynamic input shows no field for a selection: Enter, Esc and keywords then go
// to the command line, so that they still end or steer the selection.
template <class Send>
bool SendKey(CPrompt* active, const CPrompt* dynamicInput, CPrompt* commandLine, Send send)
{
    // Either window may be unregistered, so a key can arrive with no prompt to take it; it is then
    // reported as not handled.
    if (!active)
        return false;
    // True means the window consumed the key, which ends the routing. A window that returns false
    // after acting on the key could have it acted on a second time by the command line.
    if (send(*active))
        return true;
    // The comparison limits the second try to the case where the dynamic input was asked first.
    // When the command line was the active prompt, its refusal is final and it does not get the
    // same key twice.
    return active == dynamicInput && commandLine && send(*commandLine);
}

} // namespace

// The result may be null, for example with no command line while the dynamic input is off, so
// callers test it before use.
CPrompt* CPromptInterface::GetActivePrompt(bool forNewState) const
{
    // The dynamic input answers once it has arranged its windows for the prompt; else the command line, and
    // without one the dynamic input while it is on.
    if (m_dynOwner && (m_dynOwner->IsDynInputActive(forNewState) || (!m_commandLine && m_dynOwner->IsOn())))
        return m_dynamicInput;
    return m_commandLine;
}

CPrompt* CPromptInterface::GetEnabledPrompt() const
{
    // Asks the system variable, not whether the windows are arranged for the prompt, so it can
    // name the dynamic input while GetActivePrompt still returns the command line.
    return m_dynamicInput && CSystemVars::GetInstance().HasDynamicInput() ? m_dynamicInput : m_commandLine;
}

// Finds the window by ownership of the control, whichever prompt is active; null when neither
// claims it.
CPrompt* CPromptInterface::FindPromptByEdit(const krt::GWnd* edit) const
{
    if (m_dynamicInput && m_dynamicInput->OwnsEdit(edit))
        return m_dynamicInput;
    if (m_commandLine && m_commandLine->OwnsEdit(edit))
        return m_commandLine;
    return nullptr;
}

CQUOR* CPromptInterface::GetController() const
{
    const CPrompt* prompt = GetActivePrompt();
    return prompt ? prompt->GetController() : nullptr;
}

void CPromptInterface::SetNextState(const std::vector<TAction>& actions, const TShortRange& counts,
                                    const TDoubleRange& range, bool zeroAllowed, bool acceptEmpty)
{
    // Passing true asks about the incoming state, so this call may select another window than a
    // plain GetActivePrompt would at the same moment.
    if (CPrompt* prompt = GetActivePrompt(true))
        prompt->SetNextState(actions, counts, range, zeroAllowed, acceptEmpty);
}

void CPromptInterface::NotifyDlgPrompt(std::uint32_t commandId)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->NotifyDlgPrompt(commandId);
}

void CPromptInterface::UpdatePrompt(bool shown)
{
    (void)shown;
    if (!HasPrompt())
        return;
    const bool lineShowing = m_commandLine && m_commandLine->IsShowing();
    const bool dynShowing = m_dynamicInput && m_dynamicInput->IsShowing();
    // At most one window is treated as showing. If both report it, the command line wins.
    const CPrompt* showing = lineShowing ? m_commandLine : dynShowing ? m_dynamicInput : nullptr;
    // With neither showing yet, the active prompt is picked to become the showing one.
    if (!lineShowing && !dynShowing)
        showing = GetActivePrompt();
    // Both registered windows are updated, so the one not chosen is told false rather than being
    // skipped.
    for (CPrompt* prompt : {m_dynamicInput, m_commandLine})
        if (prompt)
            prompt->UpdateState(prompt == showing);
}

CEditCommandHistory* CPromptInterface::GetHistoryWindow() const
{
    // Taken from the command line even while the dynamic input is the active prompt.
    return m_commandLine ? m_commandLine->GetHistoryEdit() : nullptr;
}

void CPromptInterface::SetDefaultDouble(double value)
{
    const CPrompt* prompt = GetActivePrompt();
    // Stored as a one-element array in the same field GetInputDouble reads, so a default of 5.0
    // reads back as 5.0 until something else is written there.
    if (prompt && prompt->GetState())
        prompt->GetState()->numberValue = krt::CPolyValue(std::vector<double>{value});
}

void CPromptInterface::SetDefaultPoint(const krt::geom::PNT_3D& point, bool fromUcs)
{
    const CPrompt* prompt = GetActivePrompt();
    if (!prompt || !prompt->GetState())
        return;
    // World coordinates pass through unchanged; only a UCS point with a controller at hand is
    // converted.
    krt::geom::PNT_3D p = point;
    if (fromUcs && prompt->GetController())
        p = GetCurUcsRefSys(*prompt->GetController()).ToWorld(point);
    // As many components as are valid: a missing z, or y and z, give a shorter default.
    const std::size_t n = point.z < kValidLimit ? 3 : point.y < kValidLimit ? 2 : 1;
    // The count comes from the point as passed in, the values from the converted one. For a world
    // point with x = 4, y = 7 and z = 1e200, z is over the limit, n is 2 and the default becomes
    // {4, 7}.
    const double all[3] = {p.x, p.y, p.z};
    prompt->GetState()->pointValue = krt::CPolyValue(std::vector<double>(all, all + n));
}

void CPromptInterface::SetDefaultOption(long actionId)
{
    const CPrompt* prompt = GetActivePrompt();
    if (!prompt || !prompt->GetState())
        return;
    prompt->GetState()->defaultOption = static_cast<std::int32_t>(actionId);
    prompt->GetState()->defaultOptionFresh = true;
}

bool CPromptInterface::GetInputValue(krt::CPolyValue& value)
{
    CPrompt* prompt = GetActivePrompt();
    return prompt && prompt->GetInputValue(value);
}

bool CPromptInterface::GetInputDouble(double& value) const
{
    const CPrompt* prompt = GetActivePrompt();
    const CPromptState* state = prompt ? prompt->GetState() : nullptr;
    // A rejected answer is refused before the stored number is looked at, so a value left in the
    // state is not mistaken for the answer. On every false return the caller's variable stays
    // untouched.
    if (!state || state->messageShown)
        return false;
    const krt::CPolyValue& number = state->numberValue;
    // Demands exactly one double; an array of two or three elements is not read as a number.
    if (number.GetType() != krt::CPolyValue::DoubleArray || number.GetNoArrayElements() != 1)
        return false;
    value = number.GetDoubleValue(0);
    return true;
}

bool CPromptInterface::IsInputRejected() const
{
    const CPrompt* prompt = GetActivePrompt();
    // False also covers having no prompt or no state, so it does not prove that an answer was
    // accepted.
    return prompt && prompt->GetState() && prompt->GetState()->messageShown;
}

bool CPromptInterface::SubmitTypedInput(bool submit)
{
    CPrompt* prompt = GetActivePrompt();
    // A click, or the command's own Enter, answers the state the line shows.
    if (prompt && prompt->GetState())
        prompt->GetState()->stateUnanswered = false;
    // Without a prompt there can be no typed text, hence true, which callers read as nothing
    // pending.
    return prompt ? prompt->SubmitTypedInput(submit) : true;
}

bool CPromptInterface::IsPromptVisible() const
{
    const CPrompt* prompt = GetActivePrompt();
    return prompt && prompt->IsPromptVisible();
}

bool CPromptInterface::OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendKey(GetActivePrompt(), m_dynamicInput, m_commandLine,
                   [&](CPrompt& prompt) { return prompt.OnChar(key, repeat, flags); });
}

bool CPromptInterface::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendKey(GetActivePrompt(), m_dynamicInput, m_commandLine,
                   [&](CPrompt& prompt) { return prompt.OnKeyDown(key, repeat, flags); });
}

bool CPromptInterface::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendKey(GetActivePrompt(), m_dynamicInput, m_commandLine,
                   [&](CPrompt& prompt) { return prompt.OnKeyUp(key, repeat, flags); });
}

void CPromptInterface::RecallHistory(std::int32_t step)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->RecallHistory(step);
}

void CPromptInterface::FocusView()
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->FocusView();
}

void CPromptInterface::OnLineKey(krt::GWnd* edit, krt::String& text, bool cancel)
{
    // The key belongs to the window whose control received it, even if the other window is active;
    // a control neither owns is ignored.
    if (CPrompt* prompt = FindPromptByEdit(edit))
        prompt->OnLineKey(edit, text, cancel);
}

bool CPromptInterface::UseLastPoint()
{
    CPrompt* prompt = GetActivePrompt();
    return prompt && prompt->UseLastPoint();
}

void CPromptInterface::ShowInvalidInputMessage(bool noLastPoint)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->ShowInvalidInputMessage(noLastPoint);
}

void CPromptInterface::ShowRangeMessage()
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->ShowRangeMessage();
}

void CPromptInterface::EchoCommand(std::uint32_t commandId)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->EchoCommand(commandId);
}

void CPromptInterface::ShowText(const krt::String& text, bool endInput)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->ShowText(text, endInput);
}

void CPromptInterface::AppendToPrompt(const krt::String& text, bool endInput)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->AppendToPrompt(text, endInput);
}

void CPromptInterface::ShowMessage(std::uint32_t stringId)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->ShowMessage(stringId);
}

void CPromptInterface::ShowResumeMessage(std::uint32_t operationNumber)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->ShowResumeMessage(operationNumber);
}

void CPromptInterface::NotifyDlgPromptUserCommand(const char* text, bool replacesPrompt)
{
    if (CPrompt* prompt = GetActivePrompt())
        prompt->NotifyDlgPromptUserCommand(text, replacesPrompt);
}

void CPromptInterface::SetExecuteMode(CPromptState* state, int mode)
{
    if (state)
        state->SetExecuteMode(mode);
}

int CPromptInterface::GetExecuteMode(const CPromptState* state) const
{
    // A null state reads as mode 0, the same value a caller gets from a state whose mode is 0.
    return state ? state->GetExecuteMode() : 0;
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
    // The pointer is tested first, then the setting, so the window is asked for focus only when it
    // is registered and dynamic input is switched on.
    return m_dynamicInput && CSystemVars::GetInstance().HasDynamicInput() && m_dynamicInput->HasFocus();
}
