#pragma once

#include "platform/window/Messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QKeyEvent;

namespace krt {

class GWnd;

// The application-wide filter that gives the window layer its input rules: every key press and release passes
// the pre-translate hooks and goes to the widget with the logical focus (GFocus) unless a modal window blocks it;
// a GWnd gets it as its key handlers, with the characters of a key-down going to the window that got it. It also
// follows Qt's focus, redirects the mouse to a window that captured it, keeps the modifier and button state the
// engine asks for, and passes tablet events to the digitizer input. Installed on the application at first use.
class InputRouter : public QObject
{
public:
    static InputRouter& Instance();

    // The modifiers and buttons held, as the last input event said.
    Qt::KeyboardModifiers Modifiers() const noexcept { return m_modifiers; }
    Qt::MouseButtons Buttons() const noexcept { return m_buttons; }
    void NoteState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

    GWnd* Capture() const;
    void SetCapture(GWnd* window);

    // The pre-translate walk from the widget up through its parents; true when a hook swallowed the message.
    static bool PreTranslate(QWidget* widget, GMsg& msg);
    // Whether a modal window other than the widget's own blocks it.
    static bool BlockedByModal(const QWidget* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // While it lives, key events pass the router untouched (a key message sent straight to a widget).
    class Bypass
    {
    public:
        Bypass() : m_previous(Instance().m_resending) { Instance().m_resending = true; }
        ~Bypass() { Instance().m_resending = m_previous; }
        Bypass(const Bypass&) = delete;
        Bypass& operator=(const Bypass&) = delete;

    private:
        bool m_previous;
    };

private:
    InputRouter();
    void Install();
    bool RouteKey(QWidget* receiver, QKeyEvent* event);
    bool RouteMouseToCapture(QWidget* receiver, QEvent* event);

    Qt::KeyboardModifiers m_modifiers;
    Qt::MouseButtons m_buttons;
    QPointer<GWnd> m_capture;
    QPointer<QCoreApplication> m_application;
    bool m_resending = false;
    // The key event last routed and where it was delivered: Qt offers an ignored key event to the parents
    // of its receiver too, and the routing must happen once.
    const QEvent* m_lastKey = nullptr;
    QPointer<QObject> m_lastReceiver;
};

// The modifier keys held, by virtual key: the state the key and mouse handlers' flags describe.
bool IsKeyDown(std::uint32_t virtualKey);

} // namespace krt
