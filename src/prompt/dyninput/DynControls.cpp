#include "prompt/dyninput/DynControls.h"

#include "core/CQUOR.h"
#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "platform/window/InputRouter.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/CDynWindowSet.h"
#include "prompt/protocol/CPromptInterface.h"
#include "prompt/protocol/CPromptState.h"
#include "view/CQUORView.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QPlainTextEdit>

namespace {

using namespace krt;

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

// A key that types, held with Control (AltGr, which types, aside), is a shortcut. One that the view passes on to
// a field is the host's with nothing to do (Ctrl+Z with nothing to undo, Ctrl+Y with nothing to redo): it comes
// without Control and edits nothing, so the field neither shows for it nor counts it as typed, which would stop
// the cursor.
bool IsUnusedShortcut(std::uint32_t key, std::uint32_t flags)
{
    const bool typing = (key >= vk::Key0 && key <= vk::Key9) || (key >= vk::KeyA && key <= vk::KeyZ) ||
                        (key >= vk::OemSemicolon && key <= vk::OemTilde) ||
                        (key >= vk::OemOpenBracket && key <= vk::OemLess);
    return typing && IsKeyDown(vk::Control) && (flags & kf::AltDown) == 0;
}

// A key with Control or Alt, or a function key, is the host's, but for the editing keys of a field.
bool IsHostShortcut(const QKeyEvent& event)
{
    if (event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35)
        return true;
    if (!(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (event.key()) {
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_A:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return false;
    default: {
        // AltGr (Control with Alt) types characters such as "@" and "#".
        const bool altGr = (event.modifiers() & Qt::ControlModifier) && (event.modifiers() & Qt::AltModifier);
        const bool printable = !event.text().isEmpty() && event.text().at(0).isPrint();
        return !(altGr && printable);
    }
    }
}

void TellView(bool inEdit)
{
    if (CQUOR* controller = CPromptInterface::GetInstance().GetController())
        if (CQUORView* view = controller->GetActiveView())
            view->FocusInEditCommand(inEdit);
}

} // namespace

// --- the frame

CDynFrame::CDynFrame(CDynDlgBase& dialog, QWidget* overlayHost)
    : krt::GWnd(overlayHost), m_dialog(&dialog), m_overlay(overlayHost != nullptr)
{
    // The fields and labels stand beside the cursor and, as it moves, often under it: the mouse goes through them
    // to the view, so that a move there still moves the cursor and a click there is a point. Only the option list
    // takes the mouse (a click on it keeps the choice).
    const bool mouseThrough = dynamic_cast<CDynDlgListBox*>(&dialog) == nullptr;
    if (!m_overlay) {
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                       (mouseThrough ? Qt::WindowTransparentForInput : Qt::WindowFlags()));
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, mouseThrough);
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
    Field().installEventFilter(this);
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
    if (IsUnusedShortcut(key, flags))
        return;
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

bool CDynEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &Field() && event->type() == QEvent::ShortcutOverride &&
        IsHostShortcut(*static_cast<QKeyEvent*>(event))) {
        // Not claimed by the field: the host's shortcut runs.
        event->ignore();
        return true;
    }
    if (watched == &Field() && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && OnFieldChar(text.at(0).unicode()))
            return true;
    }
    return CEditCommand::eventFilter(watched, event);
}

void CDynEdit::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat, (void)flags;
    if (!isEnabled() || character == '\r' || character == ' ')
        return;
    if (OnFieldChar(static_cast<char32_t>(character)))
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

bool CDynEditDouble::OnFieldChar(char32_t character)
{
    CDynDlgEditDouble* field = Field();
    if (!field || !isEnabled())
        return false;
    CDynWindowSet& set = field->Owner();
    const CDynDlgBase* focused = set.focused;
    const bool inEmptyLength = focused == &set.LengthEdit() && set.LengthEdit().GetText().IsEmpty();
    bool comma = false, lessThan = false, at = false, hash = false, star = false;
    switch (character) {
    case ',':
        comma = !HasSelection() && (focused == &set.FirstEdit() || focused == &set.SecondEdit() ||
                                    focused == &set.LengthEdit() || focused == &set.AngleEdit());
        break;
    case '<':
        lessThan = true;
        break;
    case '@':
        at = inEmptyLength;
        break;
    case '#':
        hash = inEmptyLength;
        break;
    case '*':
        star = true;
        break;
    default:
        break;
    }
    if (!comma && !lessThan && !at && !hash && !star)
        return false;
    set.ProcessFieldKey(comma, lessThan, at, hash, star);
    return true;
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

bool CDynEditDouble::LineKey(std::uint32_t key, bool blockInvalid)
{
    CDynWindowSet& set = Field()->Owner();
    if (key == vk::Tab) {
        set.ProcessFieldKey(false, false, false, false, false);
        return true;
    }
    if (key != vk::Return && key != vk::Space && key != vk::Escape)
        return false;
    // Enter takes the field's value first, as Tab would; whether anything was given is known before that.
    const QPointer<CDynEditDouble> alive(this);
    if (key == vk::Return) {
        const bool nothing = set.RepeatsLastPoint();
        set.ProcessFieldKey(false, false, false, false, false);
        set.answerNothing = nothing;
    }
    if (alive && Field())
        EndLine(key, blockInvalid);
    set.answerNothing = false;
    return true;
}

bool CDynEditDouble::OnCommandKey(std::uint8_t key)
{
    CDynDlgEditDouble* field = Field();
    if (!field)
        return true;
    if (!isEnabled() && key != vk::Return && key != vk::Escape)
        return true;
    return LineKey(key, false) || FilterKey(key);
}

void CDynEditDouble::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat;
    CDynDlgEditDouble* field = Field();
    if (!field)
        return;
    CDynWindowSet& set = field->Owner();
    if (key == vk::Tab) {
        set.ProcessFieldKey(false, false, false, false, false);
        return;
    }
    if (IsUnusedShortcut(key, flags))
        return;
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
    if (LineKey(key, true))
        return true;
    if (IsIgnoredKey(key, static_cast<std::uint32_t>(msg.lParam)))
        return CEditCommand::PreTranslateMessage(msg);
    // A key typed straight into the field: the cursor stands still and the list or message goes; Qt edits the
    // text after this hook (the field characters pass OnFieldChar first) and the field widens with it.
    if (CEditCommand::PreTranslateMessage(msg))
        return true;
    if (m_dialog) {
        field->SetTyping(true);
        m_dialog->SetTyped(true);
        set.HideListOrMessage();
    }
    return false;
}
