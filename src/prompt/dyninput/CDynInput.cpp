#include "prompt/dyninput/CDynInput.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "operations/base/IOperation.h"
#include "operations/grips/CGripHandler.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/CDynWindowSet.h"
#include "prompt/dyninput/DynControls.h"
#include "prompt/dyninput/DynGeometry.h"
#include "prompt/protocol/CPromptInterface.h"
#include "prompt/protocol/CPromptState.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

namespace {

// The one instance: set by the constructor, cleared by the destructor.
CDynInput* g_instance = nullptr;

const CSystemVars& Vars()
{
    return CSystemVars::GetInstance();
}

bool IsPointPrompt(const TShortRange& counts) noexcept
{
    const auto point = [](short n) { return n == 2 || n == 3; };
    return point(counts.min) && point(counts.max);
}

// A clicked point as the line would hold it typed: absolute, in the current UCS, x and y, and z when the prompt
// takes three coordinates.
krt::String ClickedPointText(const krt::geom::PNT_3D& local, bool withZ)
{
    krt::String text = krt::String::ValueOf(local.x, 6) + "," + krt::String::ValueOf(local.y, 6);
    if (withZ)
        text += "," + krt::String::ValueOf(local.z, 6);
    return text;
}

} // namespace

CDynInput::CDynInput(krt::GWnd* parent) : CPrompt(parent), m_windows(std::make_unique<CDynWindowSet>(parent))
{
    CPromptInterface::GetInstance().SetDynamicInput(this, this);
    CQUORMetaClass::GetInstance().Register(this);
    CSystemVars::GetInstance().SetDynInputControl(this);
    g_instance = this;
}

CDynInput::~CDynInput()
{
    if (g_instance == this)
        g_instance = nullptr;
    if (CSystemVars* vars = CSystemVars::GetInstanceIfAny())
        vars->SetDynInputControl(nullptr);
    if (CQUORMetaClass* registry = CQUORMetaClass::GetInstanceIfAny())
        registry->Unregister(this);
    if (CPromptInterface* prompts = CPromptInterface::GetInstanceIfAny())
        prompts->SetDynamicInput(nullptr, nullptr);
}

CDynInput* CDynInput::GetInstance() noexcept
{
    return g_instance;
}

bool CDynInput::IsOn() const
{
    return m_hostEnabled && Vars().HasDynamicInput();
}

// --- activation and focus

bool CDynInput::IsDynInputActive(bool forNewState) const
{
    if (!IsOn())
        return false;
    DynMode mode = m_windows->mode;
    if (forNewState)
        mode = mode == DynMode::Command ? DynMode::FirstPoint : DynMode::NextPoint;
    // The dynamic input takes over a prompt only once it has arranged its windows for it.
    return mode == DynMode::Command ? m_windows->CommandEdit().HasWindow() : m_windows->PointLabel().HasWindow();
}

bool CDynInput::HasDynInputFocus() const
{
    if (!m_hostEnabled || !m_controller || !m_controller->GetActiveView())
        return false;
    const CDynWindowSet& set = *m_windows;
    const auto keyboard = [](const CDynDlgEdit& field) {
        const CDynEdit* edit = field.Edit();
        return field.IsVisible() && edit && edit->HasKeyboard();
    };
    if (set.mode == DynMode::Command)
        return keyboard(set.CommandEdit()) || set.CommandLabel().IsVisible();
    return keyboard(set.FirstEdit()) || keyboard(set.SecondEdit()) || keyboard(set.ThirdEdit()) ||
           set.PointLabel().IsVisible() ||
           (set.mode == DynMode::NextPoint && (set.LengthEdit().IsVisible() || set.AngleEdit().IsVisible()));
}

bool CDynInput::OwnsEdit(const krt::GWnd* edit) const
{
    if (!m_hostEnabled || !edit)
        return false;
    const CDynWindowSet& set = *m_windows;
    if (set.mode == DynMode::Command)
        return edit == set.CommandEdit().GetControl();
    for (const CDynDlgEditDouble* field :
         {&set.FirstEdit(), &set.SecondEdit(), &set.ThirdEdit(), &set.LengthEdit(), &set.AngleEdit()})
        if (edit == field->GetControl())
            return true;
    return false;
}

// --- the hooks of views, operations and settings

bool CDynInput::AcceptsMouseMove() const
{
    if (!IsOn())
        return true;
    // The cursor stands still while the user types a value.
    const CDynDlgEditDouble* field = m_windows->FocusedNumeric();
    return !(field && field->IsTyped());
}

void CDynInput::OnMouseMove(int screenX, int screenY)
{
    m_clickAnswer.reset();
    if (!Vars().HasDynamicInput())
        return;
    QPoint at(screenX, screenY);
    if (const CQUORView* view = m_controller ? m_controller->GetActiveView() : nullptr)
        at = ToLogicalScreen(at, *view);
    m_windows->FollowCursor(at.x(), at.y());
}

void CDynInput::TrackPoint(krt::geom::PNT_3D& point)
{
    if (IsOn())
        m_windows->TrackPoint(point);
}

void CDynInput::TrackClick(krt::geom::PNT_3D& point)
{
    m_clickAnswer.reset();
    if (!IsOn())
        return;
    CDynWindowSet& set = *m_windows;
    set.TrackPoint(point);
    if (!m_state || !m_state->IsCommandRunning() || !set.ShowTrackedPoint())
        return;
    krt::String line = m_commandPrompt;
    set.ComposeDynInputText(line);
    const TShortRange counts = m_state->countRange;
    if (IsPointPrompt(counts)) {
        // The click gave the point itself: the fields only showed it, rounded, and relative to the last point
        // (or, before there is one, from the origin), so the line holds the point, absolute in the current UCS,
        // not their texts.
        const krt::geom::PNT_3D local = GetCurUcsRefSys(*m_controller).ToRefSys(point);
        line = PromptPart() + ClickedPointText(local, counts.max == 3);
    } else if (counts.max < 2 && !m_state->messageShown) {
        // A number prompt takes the click as a point that its command measures itself (a radius from the centre,
        // an angle from the base point): the number in the field is not what the click answered. The line holds
        // the number the command takes from the click, as if it had been typed, or the prompt alone when the
        // command tells none.
        line = line.Left(m_state->promptLength);
        double value = 0.0;
        const krt::Ref<IOperation> op(m_controller->GetActiveOperation());
        if (op && op->GetClickedNumber(point, value))
            line += krt::String::ValueOf(value, 6);
    }
    m_clickAnswer = ClickAnswer{std::move(line)};
}

void CDynInput::AddSkeletonItems(COperationSkeletonMark& mark)
{
    if (IsOn())
        m_windows->AddSkeletonItems(mark);
}

void CDynInput::SetDynamicInput(bool on)
{
    if (!m_hostEnabled)
        return;
    m_pendingSwitch = on;
    m_windows->SetDynamicInput(on);
    if (CDlgPrompt* commandLine = CCoolDialogBarCommands::GetCommandLine())
        commandLine->ShowStatePrompt();
    // The running command's preview carries the dotted dimensions only while the fields are on: it is drawn
    // again where the cursor stands, so that the picture follows the switch without waiting for the mouse.
    if (CQUOR* controller = GetController(); controller && !controller->isCurOpDefault()) {
        const krt::Ref<IOperation> op(controller->GetActiveOperation());
        if (op && op->GetNoPntSelected() > 0 && !op->IsFinished() && !op->IsPanning())
            op->RedrawMarks();
    }
}

void CDynInput::SetOpacity(int percent)
{
    if (m_hostEnabled)
        m_windows->SetOpacity(percent);
}

void CDynInput::SetSizeIndex(int index)
{
    if (m_hostEnabled)
        m_windows->SetSizeIndex(index);
}

// --- documents and operations

void CDynInput::OnCurrentCadChange(CQUOR* doc, bool active, bool closing)
{
    if (!m_hostEnabled)
        return;
    const bool acts = (doc != m_controller && active) || (doc == m_controller && !active) || closing;
    if (!acts)
        return;
    m_clickAnswer.reset();
    CQUOR* next = active && !closing ? doc : nullptr;
    const bool on = Vars().HasDynamicInput();
    if (m_controller && m_state && on) {
        // The composition writes the prompt it rebuilt into the state; the document leaving keeps its own. A line
        // that is not this prompt's (the fields gone, or their options not shown since the document came back)
        // holds nothing typed: the prompt itself is kept.
        CPromptState& s = *m_state;
        const krt::String prompt = PromptPart();
        const krt::String lineText = s.lineText;
        const std::uint32_t promptLength = s.promptLength;
        krt::String line;
        const bool composed = GetLineText(line);
        s.lineText = lineText;
        s.promptLength = promptLength;
        s.savedLineText = composed && line.StartsWith(prompt.view()) ? line : prompt;
    }
    ShowLine({}, nullptr);
    AttachDocument(next, next ? &next->GetDlgPromptState() : nullptr);
    m_commandPrompt = CommandPrompt();
    CDynWindowSet& set = *m_windows;
    set.SetPromptState(m_state);
    if (next && on)
        set.Rearrange(true);
    else if (!next && closing && on)
        set.Rearrange(false);
    if (m_pendingSwitch && m_state) {
        set.SetDynamicInput(on);
        m_pendingSwitch = false;
    }
    if (on)
        ShowDocument();
    if (on && m_state && m_state->IsCommandRunning() && set.mode == DynMode::Command && !m_state->messageShown)
        ResumeCommandFields();
    if (closing)
        set.SetMode(on, true, false);
}

void CDynInput::ResumeCommandFields()
{
    // The fields were left in command entry (the other document idled, or the dynamic input was off there), and
    // the waiting prompt was shown and answered before, so no new state will arrange them: they take the prompt
    // as its command had it, the option list filled again, or the label would be the prompt's bare " o:" and Enter
    // would send that line instead of the prompt and its keywords. The prompt line itself stays as the command
    // line holds it.
    CDynWindowSet& set = *m_windows;
    set.SetMode(true, false, true);
    const krt::Ref<IOperation> op(m_controller->GetActiveOperation());
    if (op && op->GetNoPntSelected() > 0)
        set.SetMode(true, false, true); // past its first point a command asks in the second mode
    set.ShowOptions(false, true);
}

void CDynInput::OnCurrentOperationChange(CQUOR* doc)
{
    (void)doc;
    if (m_hostEnabled)
        m_windows->SetMode(Vars().HasDynamicInput(), true, true);
}

// --- the prompt slots

bool CDynInput::GetLineText(krt::String& text)
{
    // While its own line is answered, the line is what was sent: composing again would measure a polar entry
    // from the point it has just given.
    if (m_showing) {
        text = m_submitted;
        return true;
    }
    if (m_clickAnswer) {
        text = m_clickAnswer->line;
        return true;
    }
    text = m_commandPrompt;
    const bool valid = m_windows->ComposeDynInputText(text);
    if (m_promptOnly && m_windows->mode != DynMode::Command && m_state && !m_state->messageShown)
        text = text.Left(m_state->promptLength);
    return valid;
}

void CDynInput::SetEditText(const krt::String& text, std::uint32_t& promptLength)
{
    // A line rewritten while it is answered (an alias replaced by its command) is the line sent from then on, as
    // the command line's edit holds it: the history writes the command, not the alias a second time.
    if (m_showing)
        m_submitted = text;
    m_windows->SetPromptText(text, promptLength);
}

bool CDynInput::IsEnabled() const
{
    const CDynWindowSet& set = *m_windows;
    if (set.mode == DynMode::Command) {
        const krt::GWnd* control = set.CommandEdit().GetControl();
        return control && control->isEnabled();
    }
    if (set.mode == DynMode::FirstPoint && !Vars().GetEnableDynPnt())
        return false;
    if (const CDynDlgEditDouble* field = set.FocusedNumeric(); field && field->GetControl())
        return field->GetControl()->isEnabled();
    const krt::GWnd* label = set.PointLabel().GetControl();
    return label && label->isEnabled();
}

void CDynInput::ShowLine(const krt::String& line, krt::GWnd* edit)
{
    (void)edit;
    if (!m_state || !m_state->inputEnabled)
        return;
    krt::String shown = line;
    if (m_state->IsCommandRunning()) {
        const std::size_t open = shown.Find("[");
        if (open != std::string::npos && shown.Find("]") != std::string::npos)
            shown = krt::String(shown.view().substr(0, open)) + ":";
    } else if (shown.StartsWith(m_commandPrompt.view())) {
        shown = krt::String(shown.view().substr(m_commandPrompt.Size()));
    }
    m_windows->ShowPromptText(shown);
}

void CDynInput::ShowState(bool redisplay)
{
    if (m_controller && m_state)
        m_windows->ShowOptions(redisplay, false);
}

void CDynInput::SetLineText(const krt::String* text)
{
    if (!m_state)
        return;
    m_state->lineText = text ? *text : krt::String();
    m_state->promptLength = static_cast<std::uint32_t>(m_state->lineText.Length());
}

void CDynInput::UpdateState(bool showing)
{
    if (!m_controller || !m_state)
        return;
    CPromptState& s = *m_state;
    const bool on = Vars().HasDynamicInput();
    const IOperation* op = m_controller->GetActiveOperation();
    const std::uint32_t current = op ? static_cast<std::uint32_t>(op->GetNoOperation()) : s.idleCommand;
    const bool running = current != s.idleCommand;
    // When the command line answered, it is refreshed after this prompt and writes its line itself: it still has
    // to find the command that took the answer and whether the line is in the history.
    const bool lineAnswers = !showing && CPromptInterface::GetInstance().HasCommandLine();
    if (on && !lineAnswers) {
        const bool answeredCommand = s.IsCommandRunning(); // as on the command line
        s.lineText = PromptPart();
        s.currentCommand = current;
        if (showing && !s.lineInHistory && !(m_clickAnswer && m_clickAnswer->written)) {
            // Neither typed nor clicked (the right button, Enter in the view, the host): the fields, which only
            // followed the cursor, answered nothing, and the line is the prompt alone.
            m_promptOnly = !m_showing && !m_clickAnswer;
            AddAnsweredLine(answeredCommand);
            m_promptOnly = false;
            if (m_clickAnswer)
                m_clickAnswer->written = true;
        }
        s.lineInHistory = false;
        if (running)
            s.stateUnanswered = true;
    }
    if (!s.messageShown)
        m_windows->SetMode(on, !running, true);
    if (on && IsEnabled())
        ShowState(false);
}

void CDynInput::OnLineKey(krt::GWnd* edit, krt::String& text, bool cancel)
{
    m_clickAnswer.reset();
    if (!m_state)
        return;
    CPromptState& s = *m_state;
    const bool running = s.IsCommandRunning();
    // An empty Enter at the command prompt is the host's, as on the command line (it repeats the last command);
    // while a command runs an empty field cancels it.
    const bool cancelling = cancel || (text.IsEmpty() && running);
    if (!running)
        text = m_commandPrompt + text;
    if (cancelling) {
        if (m_controller) {
            const krt::Ref<IOperation> op(m_controller->GetActiveOperation());
            if (op && op->ImCycling() && op->SetCycleOff(false))
                return; // Esc only ended the cycling through candidates
        }
        // Fields that only followed the cursor gave nothing: the cancelled line is the prompt and what the user
        // typed or chose, as on the command line, not the cursor's coordinates.
        if (running && !s.messageShown && !m_windows->HoldsGivenAnswer() && text.StartsWith(PromptPart().view()))
            text = PromptPart();
        ShowLine(m_commandPrompt, nullptr);
        m_windows->ClearFields(false, false);
        AddHistoryLine(text + qor::LoadStr(qor::Str::PromptCancelled), 0);
        if (!m_controller)
            return;
        if (!running) {
            if (!GetSelectedEntCollection(*m_controller).IsEmpty()) {
                NtfyDeselectAll(*m_controller);
                m_controller->GetGripHandler().RemoveAllGrips();
            }
        } else if (m_controller->GetActiveOperation()) {
            StopRunningCommand();
        }
        return;
    }
    const std::size_t skip = running ? s.promptLength : m_commandPrompt.Length();
    s.AddToCommandHistory(text.Mid(skip));
    m_submitted = text;
    m_showing = true;
    const bool accepted = OnEnter(edit, text);
    m_showing = false;
    // A transparent command (a one-shot snap) leaves the command asking as before: the field gives up the name and
    // follows the cursor again.
    if (running && m_state && m_state->IsCommandRunning() && IsTransparentHostCommand(KeepLastWord(text))) {
        if (CDynDlgEditDouble* field = m_windows->FocusedNumeric())
            field->ResetField();
        m_windows->ShowTrackedPoint();
        m_windows->ClearFields(false, true);
    } else if (!accepted) {
        m_windows->ClearFields(false, true);
    }
}

bool CDynInput::OnEnter(krt::GWnd* edit, krt::String& line)
{
    const bool result = CPrompt::OnEnter(edit, line);
    if (!m_state)
        return result;
    if (!m_state->messageShown) {
        if (m_windows->mode == DynMode::Command) {
            // The command is handed over: the field goes empty, so that a refused command is not typed on.
            m_windows->ClearFields(false, true);
            m_windows->GiveKeysToView();
        }
    } else {
        m_state->messageShown = false;
    }
    return result;
}

void CDynInput::AddHistoryLine(const krt::String& line, std::int32_t code)
{
    CPrompt::AddHistoryLine(line, code);
    if (!m_state || (!m_state->messageShown && code != -1))
        return;
    krt::String history = m_state->historyText;
    if (history.EndsWith("\r\n"))
        history = krt::String(history.view().substr(0, history.Size() - 2));
    const std::size_t at = history.view().rfind("\r\n");
    m_windows->ShowMessageLine(at == std::string_view::npos ? history : krt::String(history.view().substr(at + 2)));
}

void CDynInput::RecallHistory(std::int32_t step)
{
    if (!m_windows->StepOption(step))
        CPrompt::RecallHistory(step);
}

namespace {

// A key message for the focused field's edit: the repeat count in the low word, the flags above.
std::intptr_t KeyParam(std::uint32_t repeat, std::uint32_t flags)
{
    return static_cast<std::intptr_t>((repeat & 0xFFFF) | (flags & 0xFFFF0000u));
}

} // namespace

bool CDynInput::SendToField(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    auto* field = dynamic_cast<CDynDlgEdit*>(m_windows->focused);
    krt::GWnd* control = field ? field->GetControl() : nullptr;
    if (!control)
        return false;
    control->sendMessage(message, key, KeyParam(repeat, flags));
    return true;
}

bool CDynInput::OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendToField(krt::wm::Char, key, repeat, flags);
}

bool CDynInput::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendToField(krt::wm::KeyDown, key, repeat, flags);
}

bool CDynInput::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendToField(krt::wm::KeyUp, key, repeat, flags);
}

void CDynInput::FocusView()
{
    auto* field = dynamic_cast<CDynDlgEdit*>(m_windows->focused);
    if (!field || !field->GetControl() || !m_controller || m_controller->GetNoViews() == 0)
        return;
    m_controller->GetView(m_controller->GetNoViews() - 1)->EnableFocus();
}

// --- the host's switch

void EnableDynamicInput(bool enabled)
{
    if (CDynInput* dynInput = CDynInput::GetInstance())
        dynInput->SetHostEnabled(enabled);
}
