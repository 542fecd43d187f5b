/*
 * Turns calls for a key, a click or a string of text into Qt events and delivers them with
 * sendEvent, so the receiver's handlers have run by the time a call returns. Key calls meet in
 * SendKey, which looks up the receiver anew for each event; SendKeyMessage is given its target
 * instead. Button and move calls meet in SendMouse, which keeps the held buttons in one static set
 * that Wheel reads too. Points come in as device pixels and are divided by the window's ratio,
 * because Qt events carry logical ones.
 */
#include "platform/window/GInput.h"

#include "platform/window/GFocus.h"
#include "platform/window/GWnd.h"
#include "platform/window/InputRouter.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/Messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace krt {
namespace {

// One set for the whole process, not one per window, so a press sent to one window still shows as
// held in a move or wheel sent to another.
Qt::MouseButtons& Held()
{
    static Qt::MouseButtons held;
    return held;
}

// The text a key makes on a plain keyboard.
QString TextOf(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers)
{
    switch (virtualKey) {
    case vk::Back:
        return QStringLiteral("\b");
    case vk::Tab:
        return QStringLiteral("\t");
    case vk::Return:
        return QStringLiteral("\r");
    case vk::Escape:
        return QStringLiteral("\x1b");
    case vk::Space:
        return QStringLiteral(" ");
    default:
        break;
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Key 0x41 with Shift stays 'A'; without it 32 is added and it becomes 'a'.
        const char letter = static_cast<char>(modifiers & Qt::ShiftModifier ? virtualKey : virtualKey + ('a' - 'A'));
        return QString(QChar(letter));
    }
    // Shift changes nothing here: the '1' key gives "1" with or without it.
    if (virtualKey >= '0' && virtualKey <= '9')
        return QString(QChar(static_cast<char>(virtualKey)));
    // A key without a case above carries no text unless the caller passes its own.
    return {};
}

QPointF Logical(const QWidget& window, QPoint point)
{
    // The fraction is kept: at ratio 2 the device point (300, 51) becomes (150, 25.5), and a GWnd
    // scaling it back gets 51 again, not 50.
    const double ratio = window.devicePixelRatioF();
    return {point.x() / ratio, point.y() / ratio};
}

} // namespace

QWidget* GInput::KeyReceiver()
{
    // The order matters: a popup or a modal window is asked before the active window, and the
    // logical focus is the last resort when Qt reports no active window at all. The result may be
    // null.
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return GFocus::Current();
}

void GInput::SendKey(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                     bool autoRepeat)
{
    // With no receiver the event is dropped silently.
    QPointer<QWidget> receiver = KeyReceiver();
    if (!receiver)
        return;
    QKeyEvent event(type, qtKey, modifiers, text, autoRepeat);
    QCoreApplication::sendEvent(receiver, &event);
}

void GInput::KeyDown(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers)
{
    KeyDown(virtualKey, modifiers, TextOf(virtualKey, modifiers));
}

void GInput::KeyDown(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat)
{
    SendKey(QEvent::KeyPress, QtKeyOf(virtualKey), modifiers, text, autoRepeat);
}

void GInput::KeyUp(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers)
{
    // The release carries the same text as the press made by the two-argument KeyDown.
    SendKey(QEvent::KeyRelease, QtKeyOf(virtualKey), modifiers, TextOf(virtualKey, modifiers), false);
}

void GInput::Key(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers)
{
    KeyDown(virtualKey, modifiers);
    // The receiver is looked up again here, so if the press moved the focus, the release goes to
    // the newly focused widget.
    KeyUp(virtualKey, modifiers);
}

void GInput::Type(std::string_view text)
{
    // Going through UCS-4 makes a character outside the 16-bit range one key press, not two halves
    // of a surrogate pair.
    for (const char32_t c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
        int key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        QString produced = QString::fromUcs4(&c, 1);
        if (c >= U'a' && c <= U'z') {
            key = Qt::Key_A + static_cast<int>(c - U'a');
        } else if (c >= U'A' && c <= U'Z') {
            key = Qt::Key_A + static_cast<int>(c - U'A');
            modifiers = Qt::ShiftModifier;
        } else if (c == U'\r' || c == U'\n') {
            key = Qt::Key_Return;
            // A line feed is typed as Enter, so both '\n' and '\r' produce "\r"; the pair "\r\n"
            // therefore presses Enter twice.
            produced = QStringLiteral("\r");
        } else if (c == U'\t') {
            key = Qt::Key_Tab;
        } else if (c == U'\b') {
            key = Qt::Key_Backspace;
        } else if (c == 0x1B) {
            key = Qt::Key_Escape;
        } else if (c >= 0x20 && c < 0x7F) {
            key = static_cast<int>(c); // Qt's keys for printable ASCII are their codes
        } else if (c < 0x100) {
            // Latin-1 keys in Qt are the codes of the capitals: 0xE9 (é) is raised to 0xC9, while
            // the text stays é. Characters from 0x100 up keep Key_unknown and are told by their
            // text alone.
            key = static_cast<int>(QChar(static_cast<char16_t>(c)).toUpper().unicode());
        }
        SendKey(QEvent::KeyPress, key, modifiers, produced, false);
        SendKey(QEvent::KeyRelease, key, modifiers, produced, false);
    }
}

void GInput::SendKeyMessage(QWidget& target, std::uint32_t message, std::uint32_t code, Qt::KeyboardModifiers modifiers)
{
    if (auto* window = dynamic_cast<GWnd*>(&target)) {
        // The 1 is the repeat count in the low word of lParam, as WindowProc reads it. The
        // modifiers are not passed on to a GWnd.
        window->sendMessage(message, code, 1);
        return;
    }
    QEvent::Type type = QEvent::KeyPress;
    int key = QtKeyOf(code);
    QString text;
    switch (message) {
    case wm::Char:
    case wm::SysChar: {
        // A Qt widget does the work of Backspace, Tab, Enter and Escape on their key press: their characters
        // would do it twice.
        const char32_t c = code;
        if (c < 0x20)
            return;
        text = QString::fromUcs4(&c, 1);
        // For example 'a' (0x61) gives the key 0x41, which is Qt::Key_A, with the text "a".
        key = c < 0x7F ? static_cast<int>(QChar(static_cast<char16_t>(c)).toUpper().unicode()) // Qt's ASCII keys
                       : Qt::Key_unknown;
        break;
    }
    case wm::KeyUp:
    case wm::SysKeyUp:
        type = QEvent::KeyRelease;
        break;
    default:
        break;
    }
    QKeyEvent event(type, key, modifiers, text);
    // Has to live until sendEvent returns, as the event is delivered inside that call.
    InputRouter::Bypass bypass;
    QCoreApplication::sendEvent(&target, &event);
}

void GInput::SendMouse(QWidget& window, QEvent::Type type, QPoint point, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers)
{
    // The set changes before the event is built, because Qt's buttons() includes the button just
    // pressed and leaves out the one just released. With left held, a right press reports left and
    // right; the right release reports left only.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        Held() |= button;
    else if (type == QEvent::MouseButtonRelease)
        Held() &= ~Qt::MouseButtons(button);
    const QPointF local = Logical(window, point);
    QMouseEvent event(type, local, window.mapToGlobal(local), button, Held(), modifiers);
    QCoreApplication::sendEvent(&window, &event);
}

void GInput::Press(QWidget& window, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    SendMouse(window, QEvent::MouseButtonPress, point, button, modifiers);
}

void GInput::Release(QWidget& window, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    SendMouse(window, QEvent::MouseButtonRelease, point, button, modifiers);
}

void GInput::DoubleClick(QWidget& window, QPoint point, Qt::MouseButton button)
{
    // Any of the four events may delete the window, so each later one is sent only if it still
    // lives. The order is Qt's own: press, release, double click, release.
    QPointer<QWidget> alive(&window);
    Press(window, point, button);
    if (alive)
        Release(*alive, point, button);
    if (alive)
        SendMouse(*alive, QEvent::MouseButtonDblClick, point, button, Qt::NoModifier);
    if (alive)
        Release(*alive, point, button);
}

void GInput::Click(QWidget& window, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWidget> alive(&window);
    Press(window, point, button, modifiers);
    if (alive)
        Release(*alive, point, button, modifiers);
}

void GInput::Move(QWidget& window, QPoint point, Qt::KeyboardModifiers modifiers)
{
    // No button caused the move, but the held ones are still reported, so a move between Press and
    // Release is seen as a drag.
    SendMouse(window, QEvent::MouseMove, point, Qt::NoButton, modifiers);
}

void GInput::Wheel(QWidget& window, QPoint point, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF local = Logical(window, point);
    // The pixel delta stays empty and delta goes in as the vertical angle, so 120 is one notch.
    QWheelEvent event(local, window.mapToGlobal(local), QPoint(), QPoint(0, delta), Held(), modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
}

void GInput::Leave(QWidget& window)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace krt
