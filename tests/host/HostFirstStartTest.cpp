#include "CMainFrame.h"
#include "FirstStart.h"
#include "HostTestApp.h"

#include <core/CQuorIniFile.h>
#include <core/CSystemVars.h>
#include <platform/kit/ISingleton.h>
#include <platform/kit/SpecialFolders.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(HostFirstStart, ChoosesWheelZoomAcceptNoneRelativePointsAndWritesThemAtShutDown)
{
    ASSERT_FALSE(host::SettingsFileExists()); // each test process has a settings folder of its own
    CSystemVars& settings = CSystemVars::GetInstance();
    ASSERT_FALSE(settings.GetEnableMouseWheel());
    ASSERT_TRUE(settings.HasAbsoluteDynPnt());
    host::ApplyFirstStartSettings(settings, false);
    EXPECT_TRUE(settings.GetEnableMouseWheel());
    EXPECT_TRUE(settings.GetAcceptOSnapNone());
    EXPECT_FALSE(settings.HasAbsoluteDynPnt());
    EXPECT_FALSE(settings.UseOpenGL());

    krt::ISingleton::DestroyAll();
    ASSERT_TRUE(host::SettingsFileExists());
    CSystemVars& again = CSystemVars::GetInstance();
    EXPECT_TRUE(again.GetEnableMouseWheel());
    EXPECT_TRUE(again.GetAcceptOSnapNone());
    EXPECT_FALSE(again.HasAbsoluteDynPnt());
    EXPECT_FALSE(again.UseOpenGL());
}

TEST(HostFirstStart, KeepsOpenGLOnlyInHardware)
{
    host::ApplyFirstStartSettings(CSystemVars::GetInstance(), true);
    EXPECT_TRUE(CSystemVars::GetInstance().UseOpenGL());

    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa softpipe", "Software Rasterizer", ""})
        EXPECT_TRUE(host::IsSoftwareRenderer(QString::fromLatin1(software))) << software;
    for (const char* hardware : {"AMD Radeon RX 6600 (radeonsi)", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"})
        EXPECT_FALSE(host::IsSoftwareRenderer(QString::fromLatin1(hardware))) << hardware;
}

// The first start asks a process of its own which renderer it gets: only a hardware one that answered whole
// keeps OpenGL on.
TEST(HostFirstStart, AsksAnotherProcessWhetherOpenGLRunsInHardware)
{
    const struct
    {
        const char* script;
        bool hardware;
    } answers[] = {
        {"printf 'AMD Radeon RX 6600 (radeonsi)'", true},
        {"echo \"llvmpipe (LLVM 15.0.6, 256 bits)\"", false},
        {"true", false},                                // no renderer
        {"printf 'AMD Radeon RX 6600'; exit 1", false}, // failed after all
        {"kill -9 $$", false},                          // crashed
        {"test \"$QUOR_OPENGL_PROBE\" = 1 && printf radeonsi", true},
    };
    for (const auto& answer : answers)
        EXPECT_EQ(host::HasHardwareOpenGL(QStringLiteral("/bin/sh"),
                                          {QStringLiteral("-c"), QString::fromUtf8(answer.script)}),
                  answer.hardware)
            << answer.script;
    EXPECT_FALSE(host::HasHardwareOpenGL(QStringLiteral("/nonexistent/quor")));
}

// The OpenGL answer of a first start is waited for only when the first view is about to be made, and once.
TEST(HostFirstStart, TakesTheOpenGLAnswerOnceBeforeTheFirstView)
{
    host::test::App();
    host::CMainFrame frame;
    int steps = 0;
    int documentsThen = -1;
    frame.BeforeFirstView([&] {
        ++steps;
        documentsThen = frame.DocumentCount();
    });
    EXPECT_EQ(steps, 0);
    frame.OpenAtStart({});
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(documentsThen, 0);
    frame.OnCommand(host::CommandIdOfAction(host::Action::New));
    EXPECT_EQ(frame.DocumentCount(), 2);
    EXPECT_EQ(steps, 1);
}

} // namespace
