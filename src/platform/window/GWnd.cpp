/*
 * Gives a QWidget the manner of a message-driven window: Qt events, sent messages and posted
 * messages end in the same virtual handlers, in device pixels. Each handler runs inside a
 * HandlerScope, which publishes the current message and counts the depth that DestroyWindow reads
 * to choose between deleting now and later. Once m_destroying is set, messages are dropped.
 * Painting has two steps: DispatchPaint lets the handlers draw the invalid region into the
 * surface, and paintEvent copies the surface to the screen.
 */
#include "platform/window/GWnd.h"

#include "platform/render/CPicturePainters.h"
#include "platform/window/GDC.h"
#include "platform/window/GFocus.h"
#include "platform/window/InputRouter.h"
#include "platform/window/MessageBox.h"
#include "platform/window/TickCount.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cmath>

namespace krt {
namespace {

// The slot behind CurrentMessage, one for the process; HandlerScope fills it and puts the former
// message back.
GMsg& Current()
{
    static GMsg current;
    return current;
}

// A posted message on its way through the Qt event queue.
class PostedMessage : public QEvent
{
public:
    static QEvent::Type Kind()
    {
        // The type number is registered once, on first use, and then shared by the code that posts
        // and the code that receives.
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    explicit PostedMessage(const GMsg& msg) : QEvent(Kind()), message(msg) {}
    GMsg message;
};

// Floor, not truncation, so a point just left of the window stays outside: -0.5 at ratio 1 gives
// -1, where a plain cast would give 0. At 1.5, 10.6 gives 15.
QPoint Scaled(QPointF logical, double ratio)
{
    return {static_cast<int>(std::floor(logical.x() * ratio)), static_cast<int>(std::floor(logical.y() * ratio))};
}

std::uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    std::uint32_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= mk::LButton;
    if (buttons & Qt::RightButton)
        flags |= mk::RButton;
    if (buttons & Qt::MiddleButton)
        flags |= mk::MButton;
    if (buttons & Qt::BackButton)
        flags |= mk::XButton1;
    if (buttons & Qt::ForwardButton)
        flags |= mk::XButton2;
    if (modifiers & Qt::ShiftModifier)
        flags |= mk::Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= mk::Control;
    return flags;
}

std::uint32_t ButtonMessage(QEvent::Type type, Qt::MouseButton button)
{
    // The three tables share one index, so their order must stay left, right, middle.
    constexpr std::uint32_t kDown[] = {wm::LButtonDown, wm::RButtonDown, wm::MButtonDown};
    constexpr std::uint32_t kUp[] = {wm::LButtonUp, wm::RButtonUp, wm::MButtonUp};
    constexpr std::uint32_t kDouble[] = {wm::LButtonDblClk, wm::RButtonDblClk, wm::MButtonDblClk};
    const int index = button == Qt::LeftButton     ? 0
                      : button == Qt::RightButton  ? 1
                      : button == Qt::MiddleButton ? 2
                                                   : -1;
    // Zero means no message. MouseEvent drops such an event, although the back and forward buttons
    // still show in MouseFlags.
    if (index < 0)
        return 0;
    switch (type) {
    case QEvent::MouseButtonPress:
        return kDown[index];
    case QEvent::MouseButtonRelease:
        return kUp[index];
    case QEvent::MouseButtonDblClick:
        return kDouble[index];
    default:
        return 0;
    }
}

} // namespace

// Counts a window's running handlers and makes the message the current one. A window destroyed while one runs
// is deleted through the event loop, once every handler has returned (Qt defers it past nested loops too).
class HandlerScope
{
public:
    // The former message is copied in the initialiser, before the body overwrites it, which is
    // what lets handlers nest.
    HandlerScope(GWnd& window, const GMsg& msg) : m_window(&window), m_previous(Current())
    {
        ++window.m_handlerDepth;
        Current() = msg;
        // Set after the copy, because MakeMessage does not fill in the window.
        Current().window = &window;
    }
    ~HandlerScope()
    {
        // Restored even when the window is gone; the depth is touched only while the window lives.
        Current() = m_previous;
        if (m_window)
            m_window->EndHandler();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    QPointer<GWnd> m_window;
    GMsg m_previous;
};

namespace {

GMsg MakeMessage(const QWidget& window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    GMsg msg;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    // Where the pointer is when the message is made, in device pixels of the screen.
    msg.pt = Scaled(QCursor::pos(), window.devicePixelRatioF());
    return msg;
}

} // namespace

GWnd::GWnd(QWidget* parent, const GModule& module)
    : QWidget(parent), m_module(&module), m_surface([this](const QRect& rect) {
          // Drawing outside a paint event schedules a copy to the screen. During paintEvent it
          // must not, or each paint would ask for another one.
          if (!m_inPaintEvent)
              update(LogicalOf(rect));
      })
{
    InputRouter::Instance();
    // This attribute and the next keep Qt from clearing the widget, since the copy from the
    // surface covers what is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking Qt reports moves only while a button is down, and OnMouseMove and
    // OnSetCursor would miss the rest.
    setMouseTracking(true);
    // Qt is not to move the focus here by click or Tab; the logical focus is moved through GFocus.
    setFocusPolicy(Qt::NoFocus);
    FitSurface();
}

GWnd::~GWnd()
{
    m_destroying = true;
    // The pictures go with the window; no renderer's painter may stay open on them.
    render::CPicturePainters::End(&m_surface.Front());
    // Asked first because Back() would allocate a buffer just to be thrown away.
    if (m_surface.HasBack())
        render::CPicturePainters::End(&m_surface.Back());
    if (InputRouter::Instance().Capture() == this)
        InputRouter::Instance().SetCapture(nullptr);
}

bool GWnd::Create(QWidget* parent, const QRect& rect, bool visible)
{
    // Only on a real change, since setParent hides the widget and resets its window flags. The
    // rectangle below is in Qt's logical pixels.
    if (parent != parentWidget())
        setParent(parent);
    setGeometry(rect);
    FitSurface();
    QPointer<GWnd> alive(this);
    {
        HandlerScope scope(*this, MakeMessage(*this, wm::Create, 0, 0));
        // A refusal by -1 only returns false; the object is not deleted here and stays with the
        // caller.
        if (OnCreate() == -1)
            return false;
    }
    if (!alive)
        return false;
    // OnCreate may have called DestroyWindow. Its scope kept the depth above zero, so the object
    // still exists and only the flag tells.
    if (visible && !m_destroying)
        show();
    return !m_destroying;
}

void GWnd::DestroyWindow()
{
    if (m_destroying)
        return;
    // Done before OnDestroy, while the window still handles messages, so that it or its child gets
    // OnCaptureChanged.
    if (GWnd* capture = GetCapture(); capture == this || isAncestorOf(capture))
        ReleaseCapture();
    // Read before the handler runs, since OnDestroy may move the focus itself.
    const bool hadFocus = GFocus::Current() && (GFocus::Current() == this || isAncestorOf(GFocus::Current()));
    {
        HandlerScope scope(*this, MakeMessage(*this, wm::Destroy, 0, 0));
        OnDestroy();
        // Set after OnDestroy, so the handler can still send messages to its own window; from here
        // on sendMessage returns 0.
        m_destroying = true;
    }
    // The child windows go with it, after it; none of them handles anything more.
    QList<QPointer<GWnd>> children;
    // GWnd has no meta-object of its own, so a meta-object cast would take every widget.
    for (QWidget* widget : findChildren<QWidget*>())
        if (auto* child = dynamic_cast<GWnd*>(widget))
            children.append(child);
    for (const QPointer<GWnd>& child : children) {
        if (!child || child->m_destroying)
            continue;
        HandlerScope scope(*child, MakeMessage(*child, wm::Destroy, 0, 0));
        child->OnDestroy();
        if (child)
            child->m_destroying = true;
    }
    hide();
    if (hadFocus)
        GFocus::Set(nullptr);
    // A child window in one of its handlers keeps the whole tree until that handler returns.
    const bool busy = m_handlerDepth > 0 ||
                      std::any_of(children.begin(), children.end(),
                                  [](const QPointer<GWnd>& child) { return child && child->m_handlerDepth > 0; });
    // A wm::Close that came through sendMessage has its scope open, so the depth is 1 and deletion
    // waits. Called outside a handler the depth is 0 and the object is gone when this returns, so
    // the caller must not touch it afterwards.
    if (busy)
        deleteLater();
    else
        delete this;
}

void GWnd::EndHandler()
{
    --m_handlerDepth;
}

std::intptr_t GWnd::sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (m_destroying)
        return 0;
    // Runs the handler before returning and does not pass PreTranslate. The scope also keeps the
    // window alive if the handler calls DestroyWindow.
    HandlerScope scope(*this, MakeMessage(*this, message, wParam, lParam));
    return WindowProc(message, wParam, lParam);
}

void GWnd::postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Qt owns the event from here and discards it if the window is deleted first. Time and pointer
    // position are those of the posting, not of the handling.
    QCoreApplication::postEvent(this, new PostedMessage(MakeMessage(*this, message, wParam, lParam)));
}

const GMsg& GWnd::CurrentMessage() noexcept
{
    // A reference to the shared slot: it changes when another message starts or ends, so a handler
    // that needs the message for later should copy it.
    return Current();
}

std::intptr_t GWnd::WindowProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The packed form has two 16-bit halves: lParam 0x00010003 on a key means repeat 3 with flags
    // 0x00010000, and on wm::Size a width of 3 and a height of 1.
    const auto low = static_cast<std::uint32_t>(lParam & 0xFFFF);
    const auto high = static_cast<std::uint32_t>((lParam >> 16) & 0xFFFF);
    switch (message) {
    case wm::KeyDown:
    case wm::KeyUp:
    case wm::Char:
    case wm::SysKeyDown:
    case wm::SysKeyUp:
    case wm::SysChar:
        // A repeat of 0 counts as 1, so postMessage with a plain zero lParam still means one key
        // press.
        CallKeyHandler(message, static_cast<std::uint32_t>(wParam), low == 0 ? 1 : low,
                       static_cast<std::uint32_t>(lParam) & 0xFFFF0000u);
        return 0;
    case wm::MouseMove:
    case wm::LButtonDown:
    case wm::LButtonUp:
    case wm::LButtonDblClk:
    case wm::RButtonDown:
    case wm::RButtonUp:
    case wm::RButtonDblClk:
    case wm::MButtonDown:
    case wm::MButtonUp:
    case wm::MButtonDblClk:
        DispatchMouse(message, static_cast<std::uint32_t>(wParam), PointFromParam(lParam));
        return 0;
    case wm::MouseWheel:
        // The high word is signed: 0xFF88 is -120, one notch towards the user.
        return OnMouseWheel(static_cast<std::uint32_t>(wParam & 0xFFFF), static_cast<short>((wParam >> 16) & 0xFFFF),
                            PointFromParam(lParam));
    case wm::MouseLeave:
        Leave();
        return 0;
    case wm::Paint:
        DispatchPaint();
        return 0;
    case wm::Size:
        OnSize(static_cast<std::uint32_t>(wParam), static_cast<int>(low), static_cast<int>(high));
        return 0;
    case wm::Move:
        // The halves are read as signed, since a window may lie left of or above its origin:
        // 0xFFF6 is -10.
        OnMove(static_cast<std::int16_t>(low), static_cast<std::int16_t>(high));
        return 0;
    case wm::SetFocus:
        // The other window travels as a pointer in wParam here, but in lParam for
        // wm::CaptureChanged.
        OnSetFocus(reinterpret_cast<GWnd*>(wParam));
        return 0;
    case wm::KillFocus:
        OnKillFocus(reinterpret_cast<GWnd*>(wParam));
        return 0;
    case wm::CaptureChanged:
        OnCaptureChanged(reinterpret_cast<GWnd*>(lParam));
        return 0;
    case wm::Timer:
        OnTimer(static_cast<std::uint32_t>(wParam));
        return 0;
    case wm::SetCursor:
        return OnSetCursor() ? 1 : 0;
    // Both run the full teardown, which calls OnDestroy itself; the handler is not called from
    // here.
    case wm::Close:
    case wm::Destroy:
        DestroyWindow();
        return 0;
    default:
        return OnMessage(message, wParam, lParam);
    }
}

void GWnd::CallKeyHandler(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    switch (message) {
    case wm::KeyDown:
        OnKeyDown(key, repeat, flags);
        break;
    case wm::KeyUp:
        OnKeyUp(key, repeat, flags);
        break;
    case wm::Char:
        OnChar(key, repeat, flags);
        break;
    case wm::SysKeyDown:
        OnSysKeyDown(key, repeat, flags);
        break;
    case wm::SysKeyUp:
        OnSysKeyUp(key, repeat, flags);
        break;
    case wm::SysChar:
        OnSysChar(key, repeat, flags);
        break;
    default:
        break;
    }
}

void GWnd::DispatchKey(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (m_destroying)
        return;
    // Packs repeat and flags the way WindowProc unpacks them, so CurrentMessage shows the same
    // values the handler gets. The flags must leave the low word clear.
    HandlerScope scope(*this, MakeMessage(*this, message, key, static_cast<std::intptr_t>(flags | (repeat & 0xFFFF))));
    CallKeyHandler(message, key, repeat, flags);
}

// Opens no scope of its own; WindowProc and MouseEvent are entered or continue with one already
// open.
void GWnd::DispatchMouse(std::uint32_t message, std::uint32_t flags, QPoint point)
{
    switch (message) {
    case wm::MouseMove: {
        QPointer<GWnd> alive(this);
        // The cursor comes first on each move, and its handler may destroy the window, hence the
        // test before OnMouseMove.
        OnSetCursor();
        if (alive && !m_destroying)
            OnMouseMove(flags, point);
        break;
    }
    case wm::LButtonDown:
        OnLButtonDown(flags, point);
        break;
    case wm::LButtonUp:
        OnLButtonUp(flags, point);
        break;
    case wm::LButtonDblClk:
        OnLButtonDblClk(flags, point);
        break;
    case wm::RButtonDown:
        OnRButtonDown(flags, point);
        break;
    case wm::RButtonUp:
        OnRButtonUp(flags, point);
        break;
    case wm::RButtonDblClk:
        OnRButtonDblClk(flags, point);
        break;
    case wm::MButtonDown:
        OnMButtonDown(flags, point);
        break;
    case wm::MButtonUp:
        OnMButtonUp(flags, point);
        break;
    case wm::MButtonDblClk:
        OnMButtonDblClk(flags, point);
        break;
    default:
        break;
    }
}

void GWnd::MouseEvent(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    QEvent::Type type = event->type();
    // A window that did not ask for double clicks sees press, release, press, release, so no press
    // is lost.
    if (type == QEvent::MouseButtonDblClick && !m_doubleClicks)
        type = QEvent::MouseButtonPress;
    const std::uint32_t message = type == QEvent::MouseMove ? wm::MouseMove : ButtonMessage(type, mouse->button());
    if (message == 0 || m_destroying)
        return;
    // A window that has grabbed the mouse also gets moves from outside its area, so the position
    // decides, not the arrival of the event.
    m_mouseInside = rect().contains(mouse->position().toPoint());
    const double ratio = devicePixelRatioF();
    GMsg msg;
    msg.window = this;
    msg.message = message;
    msg.wParam = MouseFlags(mouse->buttons(), mouse->modifiers());
    msg.lParam = MakePointParam(Scaled(mouse->position(), ratio));
    msg.time = GetTickCount();
    msg.pt = Scaled(mouse->globalPosition(), ratio);
    QPointer<GWnd> alive(this);
    // The hook sees the message before the handler and may consume it or destroy the window.
    if (InputRouter::PreTranslate(this, msg) || !alive || m_destroying)
        return;
    HandlerScope scope(*this, msg);
    DispatchMouse(message, static_cast<std::uint32_t>(msg.wParam), Scaled(mouse->position(), ratio));
}

void GWnd::Leave()
{
    m_mouseInside = false;
    if (!m_leaveArmed)
        return;
    // Each arming gives one OnMouseLeave. It is cleared before the call so that the handler can
    // arm it again.
    m_leaveArmed = false;
    OnMouseLeave();
}

bool GWnd::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        MouseEvent(event);
        // Accepted whatever the handler did, so Qt does not offer the event to the parent widget.
        event->accept();
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        event->accept();
        if (m_destroying)
            return true;
        const double ratio = devicePixelRatioF();
        // A purely horizontal wheel is reported as if it were vertical.
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        GMsg msg;
        msg.window = this;
        msg.message = wm::MouseWheel;
        // A delta of -120 is stored as 0xFF88 in the high word, with the button and key flags in
        // the low word.
        msg.wParam = (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(delta)) << 16) |
                     MouseFlags(wheel->buttons(), wheel->modifiers());
        msg.pt = Scaled(wheel->globalPosition(), ratio);
        // A wheel message carries the screen point, where the other mouse messages carry the
        // client point.
        msg.lParam = MakePointParam(msg.pt);
        msg.time = GetTickCount();
        InputRouter::Instance().NoteState(wheel->modifiers(), wheel->buttons());
        QPointer<GWnd> alive(this);
        if (InputRouter::PreTranslate(this, msg) || !alive || m_destroying)
            return true;
        HandlerScope scope(*this, msg);
        OnMouseWheel(static_cast<std::uint32_t>(msg.wParam & 0xFFFF), static_cast<short>(delta), msg.pt);
        return true;
    }
    case QEvent::Enter:
        m_mouseInside = true;
        return QWidget::event(event);
    case QEvent::Leave:
        if (!m_destroying) {
            // Inside the scope a DestroyWindow from the handler is deferred, so the call to
            // QWidget below still has an object.
            HandlerScope scope(*this, MakeMessage(*this, wm::MouseLeave, 0, 0));
            Leave();
        }
        return QWidget::event(event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The input router has delivered it as key messages.
        event->accept();
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The logical focus (GFocus) reports focus changes.
        return true;
    default:
        // The type number is known only at run time, so it cannot be a case label.
        if (event->type() == PostedMessage::Kind()) {
            if (!m_destroying) {
                const GMsg& msg = static_cast<PostedMessage*>(event)->message;
                HandlerScope scope(*this, msg);
                WindowProc(msg.message, msg.wParam, msg.lParam);
            }
            return true;
        }
        return QWidget::event(event);
    }
}

QSize GWnd::DeviceSize() const
{
    const double ratio = devicePixelRatioF();
    // Rounded to the nearest pixel: 101 logical units at ratio 1.5 are 151.5, which gives 152.
    return {static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio))};
}

QRect GWnd::LogicalOf(const QRect& deviceRect) const
{
    const double ratio = devicePixelRatioF();
    const QRectF logical(deviceRect.x() / ratio, deviceRect.y() / ratio, deviceRect.width() / ratio,
                         deviceRect.height() / ratio);
    // Grows outward to whole units so no changed pixel is left out: x 3, width 2 at ratio 1.5
    // spans 2 to 3.33 and becomes x 2, width 2.
    return logical.toAlignedRect();
}

void GWnd::paintEvent(QPaintEvent* event)
{
    m_inPaintEvent = true;
    // The handlers draw into the surface first, so the copy below already shows their result.
    if (!m_invalid.isEmpty())
        DispatchPaint();
    m_inPaintEvent = false;
    m_surface.TakeDamage();
    QPainter painter(this);
    const double ratio = m_surface.DevicePixelRatio();
    for (const QRect& rect : event->region()) {
        // The image counts device pixels and the region logical ones: x 10, width 20 at ratio 1.5
        // reads from x 15, width 30.
        const QRectF source(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
        painter.drawImage(QRectF(rect), m_surface.Front(), source);
    }
}

GSurface& GWnd::Surface()
{
    // Fitted at each request, so a renderer gets images of the current size even before the resize
    // event has come.
    FitSurface();
    return m_surface;
}

// The surface follows the window's size, also while the window is hidden (Qt sends a hidden window's resize
// event only when it is shown).
void GWnd::FitSurface()
{
    const QSize before = m_surface.Size();
    if (!m_surface.Resize(DeviceSize(), devicePixelRatioF()))
        return;
    // Parts that a smaller surface no longer has must not stay invalid.
    m_invalid &= m_surface.Rect();
    if (m_redrawOnResize) {
        // InvalidateRect calls FitSurface again; that ends at once, as the size now matches.
        Invalidate();
    } else {
        QRegion added(m_surface.Rect());
        // Growing from 100x80 to 120x80 invalidates only the strip from x 100 to 119; the kept
        // pixels need no repaint.
        added -= QRect(QPoint(0, 0), before);
        for (const QRect& rect : added)
            InvalidateRect(rect);
    }
}

void GWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitSurface();
    if (m_destroying)
        return;
    // 1 is minimised, which reports a size of zero, 2 is maximised and 0 is the rest. The surface
    // was fitted before this, so OnSize can draw at the new size.
    const std::uint32_t type = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const QSize size = type == 1 ? QSize(0, 0) : DeviceSize();
    HandlerScope scope(*this, MakeMessage(*this, wm::Size, type, 0));
    OnSize(type, size.width(), size.height());
}

void GWnd::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_destroying)
        return;
    // The position is relative to the parent widget, or to the screen for a top-level window.
    const QPoint at = Scaled(pos(), devicePixelRatioF());
    HandlerScope scope(*this, MakeMessage(*this, wm::Move, 0, MakePointParam(at)));
    OnMove(at.x(), at.y());
}

void GWnd::timerEvent(QTimerEvent* event)
{
    // Qt hands out its own timer ids, so the map is searched by value to find the caller's id.
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [&](const auto& timer) { return timer.second == event->timerId(); });
    if (it == m_timers.end()) {
        QWidget::timerEvent(event);
        return;
    }
    sendMessage(wm::Timer, it->first, 0);
}

void GWnd::setFocus()
{
    GFocus::Set(this);
}

GWnd* GWnd::GetFocus()
{
    return GFocus::CurrentWindow();
}

void GWnd::SetCapture()
{
    InputRouter& router = InputRouter::Instance();
    QPointer<GWnd> previous = router.Capture();
    if (previous == this)
        return;
    // The new owner is recorded before the old one is told, so GetCapture inside OnCaptureChanged
    // already names the new window.
    router.SetCapture(this);
    if (previous) {
        previous->releaseMouse();
        previous->sendMessage(wm::CaptureChanged, 0, reinterpret_cast<std::intptr_t>(this));
    }
    // Qt can grab only for a visible widget; a hidden window is the router's capture without a
    // grab.
    if (isVisible())
        grabMouse();
}

void GWnd::ReleaseCapture()
{
    InputRouter& router = InputRouter::Instance();
    QPointer<GWnd> previous = router.Capture();
    if (!previous)
        return;
    // Cleared first, so a handler that calls ReleaseCapture again finds nothing to release.
    router.SetCapture(nullptr);
    previous->releaseMouse();
    previous->sendMessage(wm::CaptureChanged, 0, 0);
}

GWnd* GWnd::GetCapture()
{
    return InputRouter::Instance().Capture();
}

void GWnd::TrackMouseLeave()
{
    m_leaveArmed = true;
    // With the pointer already outside, Qt would send no Leave. The message is posted, not sent,
    // so the caller finishes before OnMouseLeave runs.
    if (!m_mouseInside && !underMouse())
        postMessage(wm::MouseLeave);
}

void GWnd::SetTimer(std::uint32_t timerId, std::uint32_t intervalMs)
{
    // Setting an id that is in use restarts it with the new interval; otherwise the old Qt timer
    // would run on with no entry in the map.
    KillTimer(timerId);
    m_timers[timerId] = startTimer(static_cast<int>(intervalMs));
}

void GWnd::KillTimer(std::uint32_t timerId)
{
    if (const auto it = m_timers.find(timerId); it != m_timers.end()) {
        killTimer(it->second);
        m_timers.erase(it);
    }
}

QPoint GWnd::clientToScreen(QPoint client) const
{
    const double ratio = devicePixelRatioF();
    // Qt maps in logical units, so the point is divided by the ratio, mapped and scaled back.
    return Scaled(mapToGlobal(QPointF(client.x() / ratio, client.y() / ratio)), ratio);
}

QPoint GWnd::screenToClient(QPoint screen) const
{
    const double ratio = devicePixelRatioF();
    return Scaled(mapFromGlobal(QPointF(screen.x() / ratio, screen.y() / ratio)), ratio);
}

QRect GWnd::getClientRect() const
{
    return QRect(QPoint(0, 0), DeviceSize());
}

double GWnd::DevicePixelRatio() const
{
    return devicePixelRatioF();
}

void GWnd::Invalidate(bool erase)
{
    InvalidateRect(QRect(QPoint(0, 0), DeviceSize()), erase);
}

void GWnd::InvalidateRect(const QRect& deviceRect, bool erase)
{
    FitSurface();
    const QRect rect = deviceRect.intersected(m_surface.Rect());
    if (rect.isEmpty())
        return;
    // One request to erase holds until the next paint, even if later calls pass false.
    m_erase = m_erase || erase;
    m_invalid += rect;
    // DispatchPaint replaces the invalid region at its end, so what is invalidated meanwhile is
    // noted apart or it would be lost.
    if (m_painting)
        m_invalidatedWhilePainting += rect;
    update(LogicalOf(rect));
}

void GWnd::ValidateRect(const QRect& deviceRect)
{
    m_invalid -= deviceRect;
}

QRect GWnd::InvalidBounds() const
{
    return m_invalid.boundingRect();
}

void GWnd::DispatchPaint()
{
    FitSurface();
    if (m_destroying || m_invalid.isEmpty())
        return;
    m_painting = true;
    m_invalidatedWhilePainting = QRegion();
    QPointer<GWnd> alive(this);
    {
        HandlerScope scope(*this, MakeMessage(*this, wm::Paint, 0, 0));
        if (m_erase)
            OnEraseBkgnd();
        // Cleared before OnPaint, so a request to erase made there is kept for the next paint.
        m_erase = false;
        if (alive)
            OnPaint();
    }
    if (!alive)
        return;
    // What was invalid is painted now; only what a handler invalidated during the paint waits for the next one.
    m_painting = false;
    // Until here the region stayed as it was, so a handler could read InvalidBounds while it
    // painted.
    m_invalid = m_invalidatedWhilePainting;
}

void GWnd::UpdateWindow()
{
    // Draws the invalid region into the surface now, and does nothing if there is none. The copy
    // to the screen still waits for Qt's paint event.
    DispatchPaint();
}

void GWnd::ShowToolTip(const String& text)
{
    m_toolTipText = text;
    m_toolTipShown = true;
    QToolTip::showText(QCursor::pos() + QPoint(3, 10), QString::fromUtf8(text.c_str()), this);
}

void GWnd::HideToolTip()
{
    // Qt has one tooltip for the whole application, so a window that showed none must not hide
    // another's.
    if (!m_toolTipShown)
        return;
    m_toolTipShown = false;
    QToolTip::hideText();
}

void GWnd::setWindowText(const String& text)
{
    setWindowTitle(QString::fromUtf8(text.c_str()));
}

int GWnd::messageBox(const String& text, const String& caption, std::uint32_t type)
{
    return MessageBox(this, text, caption, type);
}

int GWnd::messageBox(std::uint32_t textId, std::uint32_t captionId, std::uint32_t type)
{
    // A caption id of 0 means no caption and is not looked up.
    return MessageBox(this, m_module->loadString(textId), captionId ? m_module->loadString(captionId) : String(), type);
}

// The default handlers do nothing, so an override has no need to call them.
void GWnd::OnLButtonDown(std::uint32_t, QPoint) {}
void GWnd::OnLButtonUp(std::uint32_t, QPoint) {}
void GWnd::OnLButtonDblClk(std::uint32_t, QPoint) {}
void GWnd::OnRButtonDown(std::uint32_t, QPoint) {}
void GWnd::OnRButtonUp(std::uint32_t, QPoint) {}
void GWnd::OnRButtonDblClk(std::uint32_t, QPoint) {}
void GWnd::OnMButtonDown(std::uint32_t, QPoint) {}
void GWnd::OnMButtonUp(std::uint32_t, QPoint) {}
void GWnd::OnMButtonDblClk(std::uint32_t, QPoint) {}
void GWnd::OnMouseMove(std::uint32_t, QPoint) {}
bool GWnd::OnMouseWheel(std::uint32_t, short, QPoint)
{
    // sendMessage hands this result back as 0; for a wheel event from Qt it is not used.
    return false;
}
void GWnd::OnKeyDown(std::uint32_t, std::uint32_t, std::uint32_t) {}
void GWnd::OnKeyUp(std::uint32_t, std::uint32_t, std::uint32_t) {}
void GWnd::OnChar(std::uint32_t, std::uint32_t, std::uint32_t) {}
void GWnd::OnSysKeyDown(std::uint32_t, std::uint32_t, std::uint32_t) {}
void GWnd::OnSysKeyUp(std::uint32_t, std::uint32_t, std::uint32_t) {}
void GWnd::OnSysChar(std::uint32_t, std::uint32_t, std::uint32_t) {}
void GWnd::OnSetFocus(GWnd*) {}
void GWnd::OnKillFocus(GWnd*) {}
void GWnd::OnCaptureChanged(GWnd*) {}
void GWnd::OnSize(std::uint32_t, int, int) {}
void GWnd::OnMove(int, int) {}
void GWnd::OnTimer(std::uint32_t) {}

void GWnd::OnPaint()
{
    GPaintDC dc(*this);
}

std::intptr_t GWnd::OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t)
{
    return 0;
}

} // namespace krt
