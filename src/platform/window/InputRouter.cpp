#include "platform/window/InputRouter.h"

#include "platform/window/DigitizerInput.h"
#include "platform/window/GFocus.h"
#include "platform/window/GWnd.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/TickCount.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTabletEvent>
#include <QtWidgets/QApplication>

#include <utility>

namespace krt {
namespace {

QPoint CursorDevicePos(const QWidget* widget)
{
    const double ratio = widget ? widget->devicePixelRatioF() : 1.0;
    const QPoint logical = QCursor::pos();
    return {qRound(logical.x() * ratio), qRound(logical.y() * ratio)};
}

bool IsParentOf(const QObject* parent, const QObject* child)
{
    for (const QObject* o = child ? child->parent() : nullptr; o; o = o->parent())
        if (o == parent)
            return true;
    return false;
}

} // namespace

InputRouter& InputRouter::Instance()
{
    static InputRouter router;
    router.Install();
    return router;
}

InputRouter::InputRouter() = default;

// The filter goes on the application that runs now (a test process may make more than one in turn).
void InputRouter::Install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application == m_application)
        return;
    m_application = application;
    application->installEventFilter(this);
    if (auto* gui = qobject_cast<QApplication*>(application))
        QObject::connect(gui, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) { GFocus::FollowQt(now); });
}

void InputRouter::NoteState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    m_modifiers = modifiers;
    m_buttons = buttons;
}

GWnd* InputRouter::Capture() const
{
    return m_capture.data();
}

void InputRouter::SetCapture(GWnd* window)
{
    m_capture = window;
}

bool InputRouter::PreTranslate(QWidget* widget, GMsg& msg)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* target = dynamic_cast<GMsgTarget*>(w)) {
            QPointer<QWidget> alive(widget);
            if (target->PreTranslateMessage(msg))
                return true;
            if (!alive)
                return true; // the hook destroyed the receiver: nothing is left to deliver to
        }
        if (w->isWindow())
            break;
    }
    return false;
}

bool InputRouter::BlockedByModal(const QWidget* widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && widget && modal != widget->window() && !modal->isAncestorOf(widget);
}

bool InputRouter::RouteKey(QWidget* receiver, QKeyEvent* event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool press = event->type() == QEvent::KeyPress;
    // A modifier key's own event may describe the state before it; the state after it is what counts.
    for (const auto& [key, modifier] :
         {std::pair{Qt::Key_Shift, Qt::ShiftModifier}, std::pair{Qt::Key_Control, Qt::ControlModifier},
          std::pair{Qt::Key_Alt, Qt::AltModifier}})
        if (event->key() == key)
            modifiers.setFlag(modifier, press);
    // An auto-repeating key repeats its key-down only; the release comes once, when the key is let go.
    const bool repeatedRelease = !press && event->isAutoRepeat();
    if (!repeatedRelease)
        NoteState(modifiers, m_buttons);

    // The logical focus takes the key unless a popup or a modal window other than its own has the keyboard. A
    // key Qt gave to a popup (an open drop-down list) is the popup's, though the popup may be closing already.
    QWidget* target = GFocus::Current();
    if (!target || !target->isEnabled() || BlockedByModal(target) || QApplication::activePopupWidget() ||
        receiver->window()->windowType() == Qt::Popup)
        target = receiver;

    // Keys with Alt held, and Alt itself, are system keys; Ctrl with Alt is AltGr and is not.
    const bool alt =
        ((modifiers & Qt::AltModifier) || event->key() == Qt::Key_Alt) && !(modifiers & Qt::ControlModifier);
    GMsg msg;
    msg.window = dynamic_cast<GWnd*>(target);
    msg.message = press ? (alt ? wm::SysKeyDown : wm::KeyDown) : (alt ? wm::SysKeyUp : wm::KeyUp);
    msg.wParam = VirtualKeyOf(*event);
    msg.lParam = static_cast<std::intptr_t>(KeyFlagsOf(*event));
    msg.time = GetTickCount();
    msg.pt = CursorDevicePos(target);

    if (repeatedRelease && msg.window)
        return true;

    QPointer<QWidget> alive(target);
    if (PreTranslate(target, msg))
        return true;
    if (!alive)
        return true;

    if (QPointer<GWnd> window = msg.window) {
        const auto flags = static_cast<std::uint32_t>(msg.lParam);
        window->DispatchKey(msg.message, static_cast<std::uint32_t>(msg.wParam), 1, flags);
        if (press) {
            // The characters go to the window that got the key-down, while it lives.
            for (const char32_t c : CharactersOf(*event)) {
                if (!window || window->IsDestroying())
                    break;
                GMsg character = msg;
                character.message = alt ? wm::SysChar : wm::Char;
                character.wParam = c;
                if (!PreTranslate(window, character) && window)
                    window->DispatchKey(character.message, c, 1, flags);
            }
        }
        GFocus::Sync();
        return true;
    }
    if (target != receiver) {
        // A plain Qt widget with the logical focus that Qt has not given the key yet.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat());
        {
            Bypass bypass;
            QCoreApplication::sendEvent(target, &copy);
        }
        GFocus::Sync();
        return true;
    }
    return false;
}

bool InputRouter::RouteMouseToCapture(QWidget* receiver, QEvent* event)
{
    GWnd* capture = m_capture;
    if (!capture || receiver == capture || capture->isAncestorOf(receiver))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF local = capture->mapFromGlobal(mouse->globalPosition());
    QMouseEvent mapped(mouse->type(), local, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                       mouse->modifiers());
    capture->MouseEvent(&mapped);
    return true;
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver || m_resending)
            return false;
        // Qt offers an ignored key to the receiver's parents as well; route it once, at the first receiver.
        if (event == m_lastKey && m_lastReceiver && IsParentOf(watched, m_lastReceiver)) {
            m_lastReceiver = watched;
            return false;
        }
        m_lastKey = event;
        m_lastReceiver = watched;
        return RouteKey(receiver, static_cast<QKeyEvent*>(event));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        NoteState(mouse->modifiers(), mouse->buttons());
        auto* receiver = qobject_cast<QWidget*>(watched);
        return receiver && RouteMouseToCapture(receiver, event);
    }
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        DigitizerInput::FromTablet(*static_cast<QTabletEvent*>(event));
        return false;
    default:
        return false;
    }
}

bool IsKeyDown(std::uint32_t virtualKey)
{
    const InputRouter& router = InputRouter::Instance();
    switch (virtualKey) {
    case vk::Shift:
        return router.Modifiers() & Qt::ShiftModifier;
    case vk::Control:
        return router.Modifiers() & Qt::ControlModifier;
    case vk::Menu:
        return router.Modifiers() & Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace krt
