/*
 * Checks the order in which singletons are built and destroyed, and a queue of commands that run
 * once. The singletons append to the shared g_log, which is cleared before a sequence is compared,
 * while the commands write to a log local to their test. Instances live on until DestroyAll is
 * called, so both singleton tests call it before they finish; otherwise the instance counts of the
 * next one would be off.
 */
#include "platform/kit/IRunOnceCommand.h"
#include "platform/kit/ISingleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string g_log;

// The palette is used by the settings' constructor: it is made first and goes last.
class Palette : public krt::TSingleton<Palette>
{
    // The constructor is private, so the base template needs friendship to build the instance.
    friend class krt::TSingleton<Palette>;
    Palette() { g_log += "+palette"; }

public:
    ~Palette() override { g_log += "~palette"; }
};

class Settings : public krt::TSingleton<Settings>
{
    friend class krt::TSingleton<Settings>;
    Settings()
    {
        // The palette is completed before the settings log themselves, which gives
        // "+palette+settings" and makes the palette the older of the two.
        Palette::GetInstance();
        g_log += "+settings";
    }

public:
    // Its destructor still reads the palette, which must then exist.
    ~Settings() override { g_log += Palette::GetInstanceIfAny() ? "~settings(palette)" : "~settings()"; }
};

// Its constructor reaches its own instance, as the settings' reaches the palette accessors they serve.
class Selfish : public krt::TSingleton<Selfish>
{
    friend class krt::TSingleton<Selfish>;
    // GetInstance is entered again while the first call is still constructing. It has to return
    // the object being built; starting another would recurse without end.
    Selfish() : seenInConstructor(&Selfish::GetInstance()) {}

public:
    Selfish* seenInConstructor;
};

// Fails half-way, after asking for itself.
class Failing : public krt::TSingleton<Failing>
{
    friend class krt::TSingleton<Failing>;
    Failing()
    {
        // By the time of the throw the unfinished object has already been handed out once, so the
        // test shows that it is withdrawn again.
        Failing::GetInstance();
        throw std::runtime_error("no settings");
    }
};

// Refuses to go while the settings exist.
class Tablet : public krt::TSingleton<Tablet>
{
    friend class krt::TSingleton<Tablet>;
    Tablet() { g_log += "+tablet"; }

public:
    bool CanDestroy() const override { return Settings::GetInstanceIfAny() == nullptr; }
    ~Tablet() override { g_log += "~tablet"; }
};

TEST(Singleton, ShutDownDestroysNewestFirstWhoseConstructorsUsedOthersBeforeThem)
{
    g_log.clear();
    Settings& settings = Settings::GetInstance();
    EXPECT_EQ(&settings, &Settings::GetInstance());
    Tablet::GetInstance();
    EXPECT_EQ(g_log, "+palette+settings+tablet");
    EXPECT_EQ(krt::ISingleton::GetNoInstances(), 3u);
    g_log.clear();
    krt::ISingleton::DestroyAll();
    // Newest first would begin with the tablet, but it refuses while the settings exist. The
    // settings therefore go first, then the tablet, and the palette last.
    EXPECT_EQ(g_log, "~settings(palette)~tablet~palette");
    EXPECT_EQ(Settings::GetInstanceIfAny(), nullptr);
    EXPECT_EQ(krt::ISingleton::GetNoInstances(), 0u);
    // A later use makes a new one.
    Palette::GetInstance();
    EXPECT_EQ(krt::ISingleton::GetNoInstances(), 1u);
    krt::ISingleton::DestroyAll();
}

TEST(Singleton, AConstructorReEnteringGetInstanceReachesTheObjectBeingBuilt)
{
    Selfish& made = Selfish::GetInstance();
    EXPECT_EQ(made.seenInConstructor, &made);
    EXPECT_EQ(&Selfish::GetInstance(), &made);
    EXPECT_EQ(krt::ISingleton::GetNoInstances(), 1u);
    // A constructor that throws leaves no instance behind, and a later call tries again.
    EXPECT_THROW(Failing::GetInstance(), std::runtime_error);
    EXPECT_EQ(Failing::GetInstanceIfAny(), nullptr);
    EXPECT_THROW(Failing::GetInstance(), std::runtime_error);
    EXPECT_EQ(krt::ISingleton::GetNoInstances(), 1u);
    krt::ISingleton::DestroyAll();
    EXPECT_EQ(Selfish::GetInstanceIfAny(), nullptr);
}

class Step : public krt::IRunOnceCommand
{
public:
    Step(std::string name, std::string& log, bool fail = false) : m_name(std::move(name)), m_log(log), m_fail(fail) {}
    ~Step() override { m_log += "~" + m_name; }
    void Run() override
    {
        m_log += m_name;
        // Registers a command while the queue is being run; it has to line up behind those already
        // waiting, so "fonts" comes after "last".
        if (m_name == "init")
            krt::RegisterForRunOnce(std::make_unique<Step>("fonts", m_log));
        if (m_fail)
            throw std::runtime_error("failed");
    }

private:
    std::string m_name;
    std::string& m_log;
    bool m_fail;
};

TEST(RunOnce, EachCommandRunsOnceInOrderAndIsThenDestroyed)
{
    std::string log;
    // The raw pointer form takes ownership too: "~init" in the log shows the command being
    // destroyed.
    krt::RegisterForRunOnce(new Step("init", log));
    krt::RegisterForRunOnce(std::make_unique<Step>("bad", log, true));
    krt::RegisterForRunOnce(std::make_unique<Step>("last", log));
    EXPECT_TRUE(krt::HasPendingRunOnceCommands());
    EXPECT_THROW(krt::ExecuteRunOnceCommands(), std::runtime_error);
    // The exception ends this run only after "bad" is destroyed. "last" and "fonts" stay queued
    // for the next call.
    EXPECT_EQ(log, "init~initbad~bad");
    krt::ExecuteRunOnceCommands();
    EXPECT_EQ(log, "init~initbad~badlast~lastfonts~fonts");
    krt::ExecuteRunOnceCommands();
    EXPECT_FALSE(krt::HasPendingRunOnceCommands());
    EXPECT_EQ(log, "init~initbad~badlast~lastfonts~fonts");
}

} // namespace
