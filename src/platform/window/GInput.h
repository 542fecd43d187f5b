#pragma once

#include <QtCore/QEvent>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <cstdint>
#include <string_view>

class QWidget;

namespace krt {

// Input made as the system makes it: Qt key, mouse and wheel events sent where Qt would send them (keys to the
// focused or active window, mouse events to a window), so that they take the same road through the window layer
// as the user's. For tests, and for a host that replays input. Points are client device pixels.
class GInput
{
public:
    // One key by virtual key code, with the text the key makes on a plain keyboard (or the text given).
    static void KeyDown(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void KeyDown(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers, const QString& text,
                        bool autoRepeat = false);
    static void KeyUp(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Key(std::uint32_t virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types UTF-8 text: each character as the press of the key that makes it, with that text, and its release.
    static void Type(std::string_view text);

    static void Press(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Release(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void DoubleClick(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton);
    static void Click(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Move(QWidget& window, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // delta in wheel units: 120 a notch, positive away from the user.
    static void Wheel(QWidget& window, QPoint point, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Leave(QWidget& window);

    // A key message handed straight to a widget, as a sent message: no pre-translate hook and no focus rule.
    // A GWnd gets it as its handler; a plain Qt widget gets the Qt key event it stands for (wm::Char as a press
    // that produces the character, wm::KeyDown as a press that produces no text, wm::KeyUp as the release; the
    // control characters 8, 9, 13 and 27 are left out, as their key press has done their work in a Qt widget).
    static void SendKeyMessage(QWidget& target, std::uint32_t message, std::uint32_t code,
                               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The widget a key event goes to first: Qt's focus widget, else the active window, else the logical focus.
    static QWidget* KeyReceiver();

private:
    static void SendKey(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                        bool autoRepeat);
    static void SendMouse(QWidget& window, QEvent::Type type, QPoint point, Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers);
};

} // namespace krt
