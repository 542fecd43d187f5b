#pragma once
// One QApplication for a test executable that opens dialogs: made once main has set up the process's
// environment, off screen when the process has no display. Include it in one source of the executable.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>
#include <memory>

namespace qor::test {

class QtApplication : public testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "qor_tests";
        static char* argv[] = {name, nullptr};
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] inline testing::Environment* const kQtApplication =
    testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace qor::test

// Under the leak checker: the system libraries Qt loads keep a few allocations for the process's life (the
// OpenGL driver's too, see OpenGLTesting.h), and so does Qt's record of the main thread's current context.
extern "C" __attribute__((used)) inline const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libxcb.so\nleak:_dri.so\nleak:libGLX_mesa.so\n"
           "leak:libglapi.so\nleak:QOpenGLContextPrivate::setCurrentContext\n";
}
