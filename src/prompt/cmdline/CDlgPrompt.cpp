#include "prompt/cmdline/CDlgPrompt.h"

#include "core/CQUOR.h"
#include "core/CQUORMetaClass.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "operations/base/IOperation.h"
#include "prompt/cmdline/CEditCommand.h"
#include "prompt/dyninput/CDynInput.h"
#include "prompt/protocol/CPromptInterface.h"
#include "prompt/protocol/CPromptState.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QPlainTextEdit>

namespace {

// The pane's measures: the history starts below a small gap, the command edit sits just above the bottom.
constexpr int kTopGap = 6;
constexpr int kBottomGap = 2;
// The edit's height beyond its text lines (frame and margins).
constexpr int kEditChrome = 6;

std::unique_ptr<CDlgPrompt>& TheCommandLine()
{
    static std::unique_ptr<CDlgPrompt> commandLine;
    return commandLine;
}

std::unique_ptr<CDynInput>& TheDynamicInput()
{
    static std::unique_ptr<CDynInput> dynamicInput;
    return dynamicInput;
}

} // namespace

// The pane window: it lays its two edits out whenever it is resized.
class CDlgPrompt::CPane final : public krt::GWnd
{
public:
    CPane(CDlgPrompt& owner, krt::GWnd* parent) : krt::GWnd(parent), m_owner(owner) {}
    void OnSize(std::uint32_t type, int cx, int cy) override
    {
        (void)type, (void)cx, (void)cy;
        m_owner.Layout();
    }

private:
    CDlgPrompt& m_owner;
};

CDlgPrompt::CDlgPrompt(krt::GWnd* parent) : CPrompt(parent), m_pane(std::make_unique<CPane>(*this, parent))
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    m_pane->setFont(font);
    const int lineHeight = std::max(13, QFontMetrics(font).lineSpacing());
    m_edit = new CEditCommand(m_pane.get(), lineHeight, false);
    m_history = new CEditCommandHistory(m_pane.get(), *m_edit);
    m_edit->SetOnTextChanged([this] {
        const int lines = m_edit->GetLineCount();
        if (lines != m_editLines) {
            m_editLines = lines;
            Layout();
        }
    });
    for (QPlainTextEdit* text : {&m_edit->Field(), &m_history->View()}) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::Base, Qt::white);
        text->setPalette(palette);
    }
    // No document yet: both edits are empty and disabled.
    Enable(false);
    m_history->enableWindow(false);
    Layout();
    CPromptInterface::GetInstance().SetCommandLine(this);
    CQUORMetaClass::GetInstance().Register(this);
}

CDlgPrompt::~CDlgPrompt()
{
    if (CQUORMetaClass* registry = CQUORMetaClass::GetInstanceIfAny())
        registry->Unregister(this);
    if (CPromptInterface* prompt = CPromptInterface::GetInstanceIfAny())
        prompt->SetCommandLine(nullptr);
}

bool CDlgPrompt::IsCommandEdit(const krt::GWnd* wnd) const noexcept
{
    return wnd && wnd == m_edit;
}

int CDlgPrompt::EditHeight(int lines) const
{
    return m_edit->GetLineHeight() * std::max(1, lines) + kEditChrome;
}

void CDlgPrompt::Layout()
{
    const QRect r = m_pane->rect();
    const int oneLine = EditHeight(1);
    const int editHeight = EditHeight(m_editLines);
    // The command edit grows upward over the bottom of the history; its bottom stays.
    const int bottom = r.bottom() + 1 - kBottomGap;
    m_edit->setGeometry(r.left(), bottom - editHeight, r.width(), editHeight);
    m_edit->Field().setFrameShape(m_editLines > 1 ? QFrame::Box : QFrame::StyledPanel);
    const int historyBottom = bottom - oneLine - kBottomGap;
    m_history->setGeometry(r.left(), r.top() + kTopGap, r.width(), std::max(0, historyBottom - (r.top() + kTopGap)));
    m_edit->raise();
}

// --- the slots of the window

bool CDlgPrompt::GetLineText(krt::String& text)
{
    text = m_edit->GetText();
    return true;
}

void CDlgPrompt::SetEditText(const krt::String& text, std::uint32_t& promptLength)
{
    m_edit->SetPromptText(text, promptLength);
}

bool CDlgPrompt::IsEnabled() const
{
    return m_edit->isEnabled();
}

void CDlgPrompt::Enable(bool on)
{
    m_edit->enableWindow(on);
}

void CDlgPrompt::ShowLine(const krt::String& line, krt::GWnd* edit)
{
    if (!m_controller || !m_state || !m_state->inputEnabled)
        return;
    if (!m_edit->GetText().IsEmpty()) {
        CPromptInterface& prompts = CPromptInterface::GetInstance();
        const bool mayRewrite =
            edit ? prompts.FindPromptByEdit(edit) == this : m_state->messageShown || prompts.GetEnabledPrompt() == this;
        if (!mayRewrite)
            return;
    }
    if (m_edit->GetText() == line)
        return;
    if (m_editLines > 1) {
        m_editLines = 1;
        Layout();
        m_edit->TakeFocus();
    }
    m_edit->SetPromptText(line, m_state->promptLength);
}

void CDlgPrompt::ShowState(bool redisplay)
{
    if (!m_controller || !m_state || !IsEnabled())
        return;
    CPromptState& s = *m_state;
    if (redisplay || s.messageShown) {
        s.lineText = PromptPart();
        ShowLine(s.lineText, nullptr);
        return;
    }
    if (s.actions.empty())
        return;
    if (!s.newState) {
        ShowLine(s.lineText, nullptr);
        return;
    }
    ShowComposedLine();
}

void CDlgPrompt::ShowComposedLine()
{
    CPromptState& s = *m_state;
    s.lineText = ComposePromptLine(s.actions, s.countRange, s.defaultOption);
    s.promptLength = static_cast<std::uint32_t>(s.lineText.Length());
    ShowLine(s.lineText, m_edit);
}

void CDlgPrompt::ShowStatePrompt()
{
    if (!m_controller || !m_state || !IsEnabled())
        return;
    if (m_state->actions.empty())
        ShowState(true);
    else
        ShowComposedLine();
}

void CDlgPrompt::SetLineText(const krt::String* text)
{
    if (!m_state)
        return;
    m_state->lineText = CommandPrompt() + (text ? *text : krt::String());
    m_state->promptLength = static_cast<std::uint32_t>(m_state->lineText.Length());
}

bool CDlgPrompt::IsPromptVisible() const
{
    return m_pane->isVisible();
}

void CDlgPrompt::OnLineKey(krt::GWnd* edit, krt::String& text, bool cancel)
{
    if (!m_state)
        return;
    CPromptState& s = *m_state;
    const krt::String prompt = PromptPart();
    if (cancel || text.IsEmpty()) {
        if (m_controller) {
            const krt::Ref<IOperation> op(m_controller->GetActiveOperation());
            if (op && op->ImCycling() && op->SetCycleOff(false))
                return; // Esc only ended the cycling through candidates
        }
        ShowLine(prompt, edit);
        // The message of an earlier refusal is already in the history, after its line.
        s.messageShown = false;
        AddHistoryLine(text + qor::LoadStr(qor::Str::PromptCancelled), 0);
        if (!m_controller)
            return;
        if (!s.IsCommandRunning()) {
            // As Esc in the view: the selection goes with its grips (and a grip drag with them).
            m_controller->DeselectEntsAndRemoveGrips();
        } else if (m_controller->GetActiveOperation()) {
            StopRunningCommand();
        }
        return;
    }
    s.AddToCommandHistory(text.Mid(prompt.Length()));
    m_showing = true;
    OnEnter(edit, text);
    m_showing = false;
}

bool CDlgPrompt::SendToEdit(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (!IsPromptVisible())
        return false;
    m_edit->sendMessage(message, key, static_cast<std::intptr_t>(repeat | (flags << 16)));
    return true;
}

bool CDlgPrompt::OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendToEdit(krt::wm::Char, key, repeat, flags);
}

bool CDlgPrompt::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendToEdit(krt::wm::KeyDown, key, repeat, flags);
}

bool CDlgPrompt::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return SendToEdit(krt::wm::KeyUp, key, repeat, flags);
}

void CDlgPrompt::FocusView()
{
    if (!m_controller || m_controller->GetNoViews() == 0)
        return;
    m_controller->GetView(m_controller->GetNoViews() - 1)->EnableFocus();
}

bool CDlgPrompt::HasFocus() const
{
    return m_edit->HasKeyboard();
}

void CDlgPrompt::OnCurrentCadChange(CQUOR* doc, bool active, bool closing)
{
    const bool acts = (doc != m_controller && active) || (doc == m_controller && !active) || closing;
    if (!acts)
        return;
    CQUOR* next = active && !closing ? doc : nullptr;
    if (m_controller && m_state)
        m_state->savedLineText = m_edit->GetText();
    // The line is the leaving document's, and goes even while the dynamic input answers (when ShowLine leaves
    // a line alone): kept, it would stand for the next document's until its next prompt.
    m_edit->SetPromptText({}, 0);
    AttachDocument(next, next ? &next->GetDlgPromptState() : nullptr);
    ShowDocument();
}

// --- the factory

CDlgPrompt* CCoolDialogBarCommands::Create(krt::GWnd* parent)
{
    std::unique_ptr<CDlgPrompt>& commandLine = TheCommandLine();
    if (!commandLine)
        commandLine = std::make_unique<CDlgPrompt>(parent);
    // The dynamic input follows the command line once, with the same parent, and stays until the module goes
    // (or until the process's services were made anew, which drops what it was registered with).
    std::unique_ptr<CDynInput>& dynamicInput = TheDynamicInput();
    if (dynamicInput && CPromptInterface::GetInstance().GetDynamicInput() != dynamicInput.get())
        dynamicInput.reset();
    if (!dynamicInput)
        dynamicInput = std::make_unique<CDynInput>(parent);
    return commandLine.get();
}

CDlgPrompt* CCoolDialogBarCommands::GetCommandLine()
{
    return TheCommandLine().get();
}

void CCoolDialogBarCommands::Destroy()
{
    TheCommandLine().reset();
}

void CCoolDialogBarCommands::DestroyDynamicInput()
{
    TheDynamicInput().reset();
}
