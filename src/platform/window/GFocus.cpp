#include "platform/window/GFocus.h"

#include "platform/window/GWnd.h"
#include "platform/window/InputRouter.h"

#include <QtWidgets/QApplication>

namespace krt {
namespace {

struct FocusState
{
    QPointer<QWidget> window;  // the top-level window that has the keyboard
    QPointer<QWidget> current; // the widget last reported as having it
    int holds = 0;
    int quiet = 0; // holds opened inside a focus change: nothing is reported until they end
    int changing = 0;
};

FocusState& State()
{
    static FocusState state;
    return state;
}

// Within the window that has the keyboard, the child Qt records as focused (also when the window is not active,
// as with no window manager), else the window itself.
QWidget* Effective()
{
    QWidget* window = State().window;
    if (!window)
        return nullptr;
    QWidget* child = window->focusWidget();
    return child && (child == window || window->isAncestorOf(child)) ? child : window;
}

void Report(QWidget* widget)
{
    FocusState& state = State();
    if (state.current == widget || state.quiet > 0)
        return;
    QPointer<QWidget> previous = state.current;
    state.current = widget;
    ++state.changing;
    QPointer<GWnd> before = dynamic_cast<GWnd*>(previous.data());
    QPointer<GWnd> after = dynamic_cast<GWnd*>(widget);
    if (before && !before->IsDestroying())
        before->sendMessage(wm::KillFocus, reinterpret_cast<std::uintptr_t>(after.data()));
    // A kill-focus handler that moved the focus elsewhere has had its own change reported.
    if (after && state.current == widget && !after->IsDestroying())
        after->sendMessage(wm::SetFocus, reinterpret_cast<std::uintptr_t>(before.data()));
    --state.changing;
}

} // namespace

QWidget* GFocus::Current()
{
    Sync();
    return State().current;
}

GWnd* GFocus::CurrentWindow()
{
    return dynamic_cast<GWnd*>(Current());
}

void GFocus::Set(QWidget* widget)
{
    InputRouter::Instance();
    FocusState& state = State();
    if (!widget) {
        state.window = nullptr;
        Report(nullptr);
        return;
    }
    state.window = widget->window();
    widget->setFocus(Qt::OtherFocusReason);
    if (widget->isVisible() && !widget->isActiveWindow() && state.holds == 0)
        widget->activateWindow();
    // setFocus may name a focus proxy; with no proxy and an inactive window Qt records the child all the same.
    QWidget* effective = Effective();
    Report(effective && (effective == widget || widget->isAncestorOf(effective) || widget->focusProxy()) ? effective
                                                                                                         : widget);
}

void GFocus::Sync()
{
    FocusState& state = State();
    if (!state.window && state.current) {
        Report(nullptr);
        return;
    }
    if (state.window)
        Report(Effective());
}

void GFocus::FollowQt(QWidget* now)
{
    FocusState& state = State();
    if (!now || state.holds > 0)
        return;
    state.window = now->window();
    Report(Effective());
}

// Current() reads Qt's record first: a box opened in a focus-out handler finds the focus already bound for the
// next widget, and gives it back there.
GFocus::Hold::Hold() : m_saved(Current()), m_quiet(State().changing > 0)
{
    ++State().holds;
    if (m_quiet)
        ++State().quiet;
}

GFocus::Hold::~Hold()
{
    FocusState& state = State();
    --state.holds;
    if (m_quiet)
        --state.quiet;
    // Back to where the keyboard was, also to none (or none, when that widget went meanwhile).
    if (m_saved) {
        state.window = m_saved->window();
        m_saved->setFocus(Qt::OtherFocusReason);
        Report(m_saved);
    } else {
        state.window = nullptr;
        Report(nullptr);
    }
}

} // namespace krt
