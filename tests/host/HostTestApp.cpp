#include "HostTestApp.h"

#include <core/CSystemVars.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// The host's icons, as the program loads them at its start (they live in its static library).
static void InitHostResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace host::test {

namespace {

std::unique_ptr<QApplication>& Application()
{
    static std::unique_ptr<QApplication> application;
    return application;
}

class HostApplication : public testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "host_tests";
        static char* argv[] = {name, nullptr};
        // The host's windows are read, never looked at: off screen, with no desktop services behind them.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Application() = std::make_unique<QApplication>(argc, argv);
        InitHostResources();
        // The off-screen platform has no OpenGL: the views draw raster, as the host's first start chooses where
        // no hardware OpenGL is found, rather than trying a context the driver cannot give.
        CSystemVars::GetInstance().SetUseOpenGL(false);
    }
    void TearDown() override { Application().reset(); }
};

[[maybe_unused]] testing::Environment* const kApplication = testing::AddGlobalTestEnvironment(new HostApplication);

} // namespace

QApplication& App()
{
    return *Application();
}

} // namespace host::test
