#pragma once

#include "platform/kit/GModule.h"
#include "platform/kit/String.h"
#include "platform/window/GSurface.h"
#include "platform/window/Messages.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <map>

namespace krt {

// A window as the drawing engine is written for: a QWidget whose Qt events arrive as the engine's handlers.
// - Mouse handlers get the mk flags and the point in client device pixels; OnMouseWheel gets the point in screen
//   device pixels. Before each mouse move the window is asked OnSetCursor.
// - A key press arrives as OnKeyDown (virtual key code, repeat count, kf flags) and then, for the text it
//   produced, one OnChar per character (its Unicode code point; control characters as their codes: 8, 9, 13, 27,
//   and Ctrl+letter 1..26). The characters go to the window that got the key-down, even when that handler moved
//   the focus; a key release goes to the window that has the keyboard then. A held key repeats its key-down (with
//   kf::WasDown) and is released once. With Alt held they are the OnSys... handlers. Keys reach the window that
//   has the logical focus (GFocus), known at once also with no window manager; every input message passes the
//   pre-translate hooks (GMsgTarget) of the window and its parents first. A click does not move the focus: the
//   code gives it (setFocus), as the engine's views do.
// - The picture lives in a GSurface; OnPaint is called for the invalidated part (Invalidate), from the paint
//   event or from UpdateWindow, and draws with a GPaintDC; the paint event itself only copies damaged pixels.
// - A handler may destroy its window (DestroyWindow) or end what it serves: the window stays alive until the
//   outermost handler returns, and no further handler of that message (such as the OnChar of a key) runs.
class GWnd : public QWidget, public GMsgTarget
{
public:
    explicit GWnd(QWidget* parent = nullptr, const GModule& module = GModule::Library());
    ~GWnd() override;

    // Creation in two steps, as the engine's views expect: construct, then Create, which places the window (rect
    // in the parent's Qt coordinates), calls OnCreate (a result of -1 refuses the window) and shows it.
    bool Create(QWidget* parent, const QRect& rect, bool visible = true);
    // Destroys the window: OnDestroy, then deletion, deferred while one of its handlers is running.
    void DestroyWindow();
    bool IsDestroying() const noexcept { return m_destroying; }

    const GModule& Module() const noexcept { return *m_module; }

    // Sent messages are handled before the call returns; posted ones go through the Qt event queue.
    // Both reach WindowProc, which calls the handler of a known message and OnMessage for the others.
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void postMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    virtual std::intptr_t WindowProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // The message being handled (set while any handler of this layer runs), as GetMessagePos and
    // GetMessageTime would give it.
    static const GMsg& CurrentMessage() noexcept;

    // Keyboard focus and mouse capture (see GFocus for the logical focus).
    void setFocus();
    static GWnd* GetFocus();
    void SetCapture();
    static void ReleaseCapture();
    static GWnd* GetCapture();
    // Arms one OnMouseLeave for the next time the mouse leaves the window (at once when it is outside).
    void TrackMouseLeave();

    // Timers: OnTimer(id) every interval until KillTimer.
    void SetTimer(std::uint32_t timerId, std::uint32_t intervalMs);
    void KillTimer(std::uint32_t timerId);

    // Coordinates: client device pixels to screen device pixels and back; the client rectangle.
    QPoint clientToScreen(QPoint client) const;
    QPoint screenToClient(QPoint screen) const;
    QRect getClientRect() const;
    double DevicePixelRatio() const;

    // The picture: the part invalidated is painted by OnPaint at the next paint (or UpdateWindow).
    GSurface& Surface();
    void Invalidate(bool erase = true);
    void InvalidateRect(const QRect& deviceRect, bool erase = true);
    void ValidateRect(const QRect& deviceRect);
    QRect InvalidBounds() const;
    // Paints the invalid part now, also when the window is not on screen.
    void UpdateWindow();
    // Whether a resize invalidates the whole window (true) or only what is new.
    void SetRedrawOnResize(bool redraw) noexcept { m_redrawOnResize = redraw; }
    // Whether the window takes double clicks (true); without them the second press of a quick pair is a press
    // like the first.
    void SetDoubleClicks(bool on) noexcept { m_doubleClicks = on; }

    // A tool tip shown on demand near the cursor (3 pixels right, min(cursor size, 10) down).
    void ShowToolTip(const String& text);
    void HideToolTip();
    bool IsToolTipShown() const noexcept { return m_toolTipShown; }
    const String& ToolTipText() const noexcept { return m_toolTipText; }

    // Conveniences over Qt.
    void setWindowText(const String& text);
    void enableWindow(bool enable) { setEnabled(enable); }
    void showWindow(bool show) { setVisible(show); }
    // A message box on this window, through the modal seam (see MessageBox.h). Without a caption the title
    // follows the icon: "Errore", "Avvertimento" or "Attenzione".
    int messageBox(const String& text, const String& caption = {}, std::uint32_t type = mb::Ok);
    int messageBox(std::uint32_t textId, std::uint32_t captionId, std::uint32_t type = mb::Ok);

    // The window layer delivers input through these; a test may call them to feed one window directly.
    void DispatchKey(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    void DispatchPaint();

    // Handlers. Each default does nothing (OnPaint validates; OnEraseBkgnd answers that nothing needs erasing).
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnLButtonDown(std::uint32_t flags, QPoint point);
    virtual void OnLButtonUp(std::uint32_t flags, QPoint point);
    virtual void OnLButtonDblClk(std::uint32_t flags, QPoint point);
    virtual void OnRButtonDown(std::uint32_t flags, QPoint point);
    virtual void OnRButtonUp(std::uint32_t flags, QPoint point);
    virtual void OnRButtonDblClk(std::uint32_t flags, QPoint point);
    virtual void OnMButtonDown(std::uint32_t flags, QPoint point);
    virtual void OnMButtonUp(std::uint32_t flags, QPoint point);
    virtual void OnMButtonDblClk(std::uint32_t flags, QPoint point);
    virtual void OnMouseMove(std::uint32_t flags, QPoint point);
    virtual bool OnMouseWheel(std::uint32_t flags, short delta, QPoint screenPoint);
    virtual void OnMouseLeave() {}
    virtual bool OnSetCursor() { return false; }
    virtual void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnSysChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnSetFocus(GWnd* previous);
    virtual void OnKillFocus(GWnd* next);
    virtual void OnCaptureChanged(GWnd* newCapture);
    // type 0 restored, 1 minimised, 2 maximised; cx, cy in device pixels.
    virtual void OnSize(std::uint32_t type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnPaint();
    virtual bool OnEraseBkgnd() { return true; }
    virtual void OnTimer(std::uint32_t timerId);
    // Any message without a handler of its own (private messages such as wm::DigitizerMove).
    virtual std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    friend class HandlerScope;
    friend class InputRouter;
    void CallKeyHandler(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    void DispatchMouse(std::uint32_t message, std::uint32_t flags, QPoint point);
    void MouseEvent(QEvent* event);
    void EndHandler();
    void Leave();
    QSize DeviceSize() const;
    void FitSurface();
    QRect LogicalOf(const QRect& deviceRect) const;

    const GModule* m_module;
    GSurface m_surface;
    QRegion m_invalid;
    QRegion m_invalidatedWhilePainting;
    bool m_painting = false;
    bool m_inPaintEvent = false;
    bool m_erase = false;
    bool m_redrawOnResize = true;
    bool m_doubleClicks = true;
    int m_handlerDepth = 0;
    bool m_destroying = false;
    bool m_leaveArmed = false;
    bool m_mouseInside = false;
    bool m_toolTipShown = false;
    String m_toolTipText;
    std::map<std::uint32_t, int> m_timers; // timer id -> Qt timer id
};

} // namespace krt
