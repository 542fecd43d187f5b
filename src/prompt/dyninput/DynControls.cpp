#include "prompt/dyninput/DynControls.h"

#include "core/CQUOR.h"
#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/CDynWindowSet.h"
#include "prompt/protocol/CPromptInterface.h"
#include "prompt/protocol/CPromptState.h"
#include "view/CQUORView.h"

#include <QtWidgets/QPlainTextEdit>

namespace {

using namespace krt;

// The key that gives "<" on the keyboards the program is written for.
constexpr std::uint32_t kLessThanKey = vk::OemLess;
// Caps Lock's scan code (bits 16..23 of the flags).
constexpr std::uint32_t kCapsLockScan = 58;

std::uint32_t ScanCode(std::uint32_t flags) noexcept
{
    return (flags >> 16) & 0xFF;
}

// Keys the fields leave alone: they neither edit nor reach the host through the field.
bool IsIgnoredKey(std::uint32_t key, std::uint32_t flags) noexcept
{
    const bool extended = (flags & kf::Extended) != 0;
    return key == vk::Shift || key == vk::End || key == vk::NumLock || key == vk::Scroll ||
           ((key == vk::Next || key == vk::Prior) && extended) ||
           (key == vk::Capital && ScanCode(flags) == kCapsLockScan) || (key >= vk::F1 && key <= vk::F24);
}

void TellView(bool inEdit)
{
    if (CQUOR* controller = CPromptInterface::GetInstance().GetController())
        if (CQUORView* view = controller->GetActiveView())
            view->FocusInEditCommand(inEdit);
}

} // namespace

// --- the frame

CDynFrame::CDynFrame(CDynDlgBase& dialog, krt::GWnd* parent)
    : krt::GWnd(parent ? parent->window() : nullptr), m_dialog(&dialog), m_overlay(parent != nullptr)
{
    if (!m_overlay) {
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CDynFrame::PlaceOnScreen(int left, int top, int width, int height)
{
    const QPoint screen(left, top);
    const QPoint at = m_overlay && parentWidget() ? parentWidget()->mapFromGlobal(screen) : screen;
    setGeometry(at.x(), at.y(), std::max(1, width), std::max(1, height));
}

void CDynFrame::OnPaint()
{
    if (m_dialog)
        m_dialog->PaintFrame(*this);
    else
        krt::GWnd::OnPaint();
}

void CDynFrame::OnLButtonDown(std::uint32_t flags, QPoint point)
{
    (void)flags, (void)point;
    if (auto* list = dynamic_cast<CDynDlgListBox*>(m_dialog))
        list->OnClick();
}

// --- the command field's edit

CDynEdit::CDynEdit(CDynDlgEdit& dialog, krt::GWnd* parent, int lineHeight, bool noProtection)
    : CEditCommand(parent, lineHeight, noProtection), m_dialog(&dialog)
{
    // A field keeps its selection when it gets the keyboard: the next key replaces the shown value.
    m_caretToEndOnFocus = false;
    // Text typed straight into the field (it has the keyboard) widens it as the forwarded keys do.
    SetOnTextChanged([this] {
        if (m_dialog && m_dialog->IsVisible())
            m_dialog->FitToText();
    });
}

bool CDynEdit::HasSelection() const
{
    return Field().textCursor().hasSelection();
}

bool CDynEdit::IsWholeSelected() const
{
    const QTextCursor cursor = Field().textCursor();
    return cursor.selectionStart() == 0 && cursor.selectionEnd() == Field().toPlainText().size();
}

void CDynEdit::SelectAll()
{
    Field().selectAll();
}

void CDynEdit::SetCaret(int position)
{
    QTextCursor cursor = Field().textCursor();
    const int size = static_cast<int>(Field().toPlainText().size());
    cursor.setPosition(position < 0 || position > size ? size : position);
    Field().setTextCursor(cursor);
}

void CDynEdit::TakeFocus()
{
    const QTextCursor kept = Field().textCursor();
    CEditCommand::TakeFocus();
    Field().setTextCursor(kept);
    TellView(true);
}

void CDynEdit::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat;
    GenericKeyDown(key, flags);
}

void CDynEdit::GenericKeyDown(std::uint32_t key, std::uint32_t flags)
{
    if (!m_dialog || IsIgnoredKey(key, flags))
        return;
    const QPointer<CDynEdit> alive(this);
    CDynDlgEdit& dialog = *m_dialog;
    CDynWindowSet& set = dialog.Owner();
    if (key != vk::Return)
        dialog.SetVisible(true);
    const bool whole = IsWholeSelected();
    if (flags & kf::AltDown) {
        if (key == vk::OemTilde)
            key = '@';
        else if (key == vk::OemQuote)
            key = '#';
    }
    if (OnCommandKey(static_cast<std::uint8_t>(key)) || !alive || !m_dialog)
        return;
    krt::GInput::SendKeyMessage(Field(), wm::KeyDown, key);
    set.HideListOrMessage();
    if (!alive || !m_dialog)
        return;
    m_dialog->SetTyped(true);
    m_dialog->Redraw();
    if (key != vk::Left && key != vk::Right)
        m_dialog->FitToText(whole);
}

void CDynEdit::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat, (void)flags;
    if (!isEnabled() || character == '\r' || character == ' ')
        return;
    if ((character == '@' || character == '#' || character == '*') &&
        OnCommandKey(static_cast<std::uint8_t>(character)))
        return;
    if (character == vk::Back && FilterKey(vk::Back))
        return;
    if (character == vk::Tab || character == vk::Escape)
        return;
    krt::GInput::SendKeyMessage(Field(), wm::Char, character);
}

// --- the numeric fields' edit

CDynDlgEditDouble* CDynEditDouble::Field() const
{
    return static_cast<CDynDlgEditDouble*>(m_dialog);
}

CDynEditDouble::TFieldKey CDynEditDouble::Classify(std::uint32_t key, std::uint32_t flags) const
{
    TFieldKey meaning;
    CDynDlgEditDouble* field = Field();
    if (!field)
        return meaning;
    const CDynWindowSet& set = field->Owner();
    const CDynDlgBase* focused = set.focused;
    const bool alt = (flags & kf::AltDown) != 0;
    const bool inLength = focused == &set.LengthEdit() && set.LengthEdit().GetText().IsEmpty();
    if (key == vk::OemComma && !HasSelection() &&
        (focused == &set.FirstEdit() || focused == &set.SecondEdit() || focused == &set.LengthEdit() ||
         focused == &set.AngleEdit()))
        meaning.comma = true;
    else if (key == kLessThanKey)
        meaning.lessThan = true;
    else if (key == vk::OemTilde && alt && inLength)
        meaning.at = true;
    else if (key == vk::OemQuote && alt && inLength)
        meaning.hash = true;
    else if (key == vk::Multiply && set.promptState && set.promptState->countRange.min == 2 &&
             set.promptState->countRange.max == 3 && !(focused == &set.FirstEdit() && set.FirstEdit().HasStarPrefix()))
        meaning.star = true;
    meaning.any = meaning.comma || meaning.lessThan || meaning.at || meaning.hash || meaning.star;
    return meaning;
}

bool CDynEditDouble::EndLine(std::uint32_t key, bool blockInvalid)
{
    CDynDlgEditDouble* field = Field();
    if (!field)
        return true;
    if (std::exchange(m_tookFocus, false))
        TellView(false);
    krt::String text;
    const bool valid = field->Owner().ComposeDynInputText(text);
    if (!valid && blockInvalid)
        return false;
    CPromptInterface::GetInstance().OnLineKey(this, text, key == vk::Escape);
    return true;
}

bool CDynEditDouble::OnCommandKey(std::uint8_t key)
{
    CDynDlgEditDouble* field = Field();
    if (!field)
        return true;
    if (!isEnabled() && key != vk::Return && key != vk::Escape)
        return true;
    CDynWindowSet& set = field->Owner();
    const bool inLength = set.focused == &set.LengthEdit() && set.LengthEdit().GetText().IsEmpty();
    const bool at = key == '@' && inLength;
    const bool hash = key == '#' && inLength;
    const bool star = key == '*' || (key == vk::Multiply && Classify(vk::Multiply, 0).star);
    if (key == vk::Tab || at || hash || star) {
        set.ProcessFieldKey(false, false, at, hash, star);
        return true;
    }
    if (key == vk::Return || key == vk::Space || key == vk::Escape) {
        const QPointer<CDynEditDouble> alive(this);
        if (key == vk::Return)
            set.ProcessFieldKey(false, false, false, false, false);
        if (alive)
            EndLine(key, false);
        return true;
    }
    return FilterKey(key);
}

void CDynEditDouble::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat;
    CDynDlgEditDouble* field = Field();
    if (!field)
        return;
    CDynWindowSet& set = field->Owner();
    if (const TFieldKey meaning = Classify(key, flags); meaning.any) {
        set.ProcessFieldKey(meaning.comma, meaning.lessThan, meaning.at, meaning.hash, meaning.star);
        return;
    }
    if (key == vk::Tab) {
        set.ProcessFieldKey(false, false, false, false, false);
        return;
    }
    field->SetTyping(true);
    if (!HasKeyboard()) {
        TakeFocus();
        m_tookFocus = true;
        if (!field->HasRelativePrefix() && !field->HasAbsolutePrefix() && !field->HasStarPrefix())
            SelectAll();
    }
    const QPointer<CDynEditDouble> alive(this);
    GenericKeyDown(key, flags);
    if (alive && m_dialog)
        set.Relayout();
}

bool CDynEditDouble::PreTranslateMessage(krt::GMsg& msg)
{
    // Only the field's own key-downs (it has the keyboard); messages sent to the edit come with no hook.
    if (msg.message != wm::KeyDown || msg.window == this)
        return false;
    CDynDlgEditDouble* field = Field();
    if (!field)
        return false;
    CDynWindowSet& set = field->Owner();
    const auto key = static_cast<std::uint32_t>(msg.wParam);
    const auto flags = static_cast<std::uint32_t>(msg.lParam);
    if (const TFieldKey meaning = Classify(key, flags); meaning.any) {
        set.ProcessFieldKey(meaning.comma, meaning.lessThan, meaning.at, meaning.hash, meaning.star);
        return true;
    }
    if (key == vk::Tab) {
        set.ProcessFieldKey(false, false, false, false, false);
        return true;
    }
    if (key == vk::Return || key == vk::Space || key == vk::Escape) {
        const QPointer<CDynEditDouble> alive(this);
        if (key == vk::Return)
            set.ProcessFieldKey(false, false, false, false, false);
        if (alive)
            EndLine(key, true);
        return true;
    }
    if (IsIgnoredKey(key, flags))
        return CEditCommand::PreTranslateMessage(msg);
    // A key typed straight into the field: the cursor stands still, the list or message goes; Qt edits the
    // text after this hook and the field widens with it.
    if (CEditCommand::PreTranslateMessage(msg))
        return true;
    if (m_dialog) {
        field->SetTyping(true);
        m_dialog->SetTyped(true);
        set.HideListOrMessage();
    }
    return false;
}
