#pragma once

// The window tests' fixture: one QApplication for the test process, and a window that records its handlers.

#include "platform/window/GWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace krt::test {

// Runs the queued Qt events (posted messages, deferred deletions).
void ProcessEvents();

// A window that writes each handler call into its log as text ("down 65", "char 97", "up 65", ...).
class RecordingWindow : public GWnd
{
public:
    explicit RecordingWindow(QWidget* parent = nullptr, std::string name = {});

    std::vector<std::string> log;
    std::function<void(std::uint32_t key)> onKeyDown;
    std::function<void()> onLButtonDown;
    std::function<void(GWnd* next)> onKillFocus;

    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSysChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnLButtonDown(std::uint32_t flags, QPoint point) override;
    void OnLButtonUp(std::uint32_t flags, QPoint point) override;
    void OnMouseMove(std::uint32_t flags, QPoint point) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, QPoint screenPoint) override;
    void OnMouseLeave() override;
    void OnSetFocus(GWnd* previous) override;
    void OnKillFocus(GWnd* next) override;
    void OnCaptureChanged(GWnd* newCapture) override;
    std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    std::string name;
};

} // namespace krt::test
