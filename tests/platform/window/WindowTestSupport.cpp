/*
 * Gives the window tests an event pump and a window that turns the handler calls it receives into
 * text lines. Each handler appends one line to the shared log, so a test reads the order of events
 * straight from that vector. Three handlers also run an optional callback, after their own line is
 * in the log, so whatever the callback sets off is logged behind its cause.
 */
#include "WindowTestSupport.h"

#include "support/QtApplication.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <memory>

namespace krt::test {
namespace {

// Writes a point as "x,y", so a press at (5, 7) with flags 1 is logged as "ldown 1 5,7".
std::string Point(QPoint p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

} // namespace

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, 0);
    // Objects released with deleteLater() on the current loop level are skipped by the general
    // pass above. Asking for the type by name deletes them here, so a test can check right
    // afterwards that they are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

RecordingWindow::RecordingWindow(QWidget* parent, std::string windowName) : GWnd(parent), name(std::move(windowName))
{
    resize(100, 80);
}

void RecordingWindow::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    // Only the key code is logged; repeat count and flags are dropped.
    log.push_back("down " + std::to_string(key));
    if (onKeyDown)
        onKeyDown(key);
}

void RecordingWindow::OnKeyUp(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    log.push_back("up " + std::to_string(key));
}

void RecordingWindow::OnChar(std::uint32_t character, std::uint32_t, std::uint32_t)
{
    log.push_back("char " + std::to_string(character));
}

void RecordingWindow::OnSysKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    log.push_back("sysdown " + std::to_string(key));
}

void RecordingWindow::OnSysChar(std::uint32_t character, std::uint32_t, std::uint32_t)
{
    log.push_back("syschar " + std::to_string(character));
}

void RecordingWindow::OnLButtonDown(std::uint32_t flags, QPoint point)
{
    log.push_back("ldown " + std::to_string(flags) + " " + Point(point));
    if (onLButtonDown)
        onLButtonDown();
}

void RecordingWindow::OnLButtonUp(std::uint32_t flags, QPoint point)
{
    log.push_back("lup " + std::to_string(flags) + " " + Point(point));
}

void RecordingWindow::OnMouseMove(std::uint32_t flags, QPoint point)
{
    log.push_back("move " + std::to_string(flags) + " " + Point(point));
}

bool RecordingWindow::OnMouseWheel(std::uint32_t flags, short delta, QPoint screenPoint)
{
    log.push_back("wheel " + std::to_string(flags) + " " + std::to_string(delta) + " " + Point(screenPoint));
    return true;
}

void RecordingWindow::OnMouseLeave()
{
    log.push_back("leave");
}

void RecordingWindow::OnSetFocus(GWnd* previous)
{
    // A null pointer and a window of another class both fail the cast and are logged as "-".
    auto* from = dynamic_cast<RecordingWindow*>(previous);
    log.push_back("setfocus " + (from ? from->name : std::string("-")));
}

void RecordingWindow::OnKillFocus(GWnd* next)
{
    auto* to = dynamic_cast<RecordingWindow*>(next);
    log.push_back("killfocus " + (to ? to->name : std::string("-")));
    if (onKillFocus)
        onKillFocus(next);
}

void RecordingWindow::OnCaptureChanged(GWnd* newCapture)
{
    auto* to = dynamic_cast<RecordingWindow*>(newCapture);
    log.push_back("capturechanged " + (to ? to->name : std::string("-")));
}

std::intptr_t RecordingWindow::OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    log.push_back("message " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    // The sum lets a sender check that both parameters arrived and that the result came back: 3
    // and 4 return 7.
    return static_cast<std::intptr_t>(wParam) + lParam;
}

} // namespace krt::test
