/*
 * Tests the bracketed change events of krt::CSourceEvent: listeners hear a begin when the
 * outermost bracket opens and an end when it closes, while nested brackets only change the depth.
 * After the listeners, the source's own OnOutermostEnd hook runs. A shared log records who heard
 * what and in which order, including when listeners leave, join, open brackets or throw during a
 * notification.
 */
#include "platform/kit/CSourceEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Records what it hears into a shared log, and may act while it hears it.
class Listener : public krt::CSourceEvent::IEvent
{
public:
    Listener(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}

    // Runs inside the end notification, after the log entry, so the callback can change the
    // source's listeners in mid-round.
    std::function<void(krt::CSourceEvent*)> onEnd;

    void OnBegin(krt::CSourceEvent*) override { m_log += m_name + "<"; }
    void OnEnd(krt::CSourceEvent* source) override
    {
        m_log += m_name + ">";
        if (onEnd)
            onEnd(source);
    }

private:
    std::string m_name;
    std::string& m_log;
};

// A derived source that gathers "changes" and clears them when the outermost bracket is over.
class Source : public krt::CSourceEvent
{
public:
    int changes = 0;
    // Starts at -1, which tells "the hook has not run" apart from "it ran with no changes".
    int announced = -1;

protected:
    void OnOutermostEnd() override
    {
        announced = changes;
        changes = 0;
    }
};

TEST(SourceEvent, NestedBracketsAreAnnouncedOnceByTheOutermost)
{
    std::string log;
    Source source;
    Listener a("a", log), b("b", log);
    source.Register(&a);
    source.Register(&b);
    source.Register(&a); // once only
    source.BeginEvent();
    source.BeginEvent();
    ++source.changes;
    // Closes only the inner level, so the log still holds just the two begins.
    source.EndEvent();
    EXPECT_EQ(log, "a<b<");
    EXPECT_TRUE(source.IsInEvent());
    ++source.changes;
    source.EndEvent();
    EXPECT_EQ(log, "a<b<a>b>");
    // Both changes, one made inside the inner bracket and one after it, reach the hook together.
    EXPECT_EQ(source.announced, 2);
    EXPECT_EQ(source.GetNesting(), 0);
    source.EndEvent(); // unbalanced: ignored
    EXPECT_EQ(log, "a<b<a>b>");
}

TEST(SourceEvent, TheBracketScopeClosesWhenAnExceptionPasses)
{
    std::string log;
    krt::CSourceEvent source;
    Listener a("a", log);
    source.Register(&a);
    // Unwinding destroys both brackets, inner first, so the depth returns to zero and the listener
    // hears a single end.
    EXPECT_THROW(
        {
            krt::CEventBracket outer(source);
            krt::CEventBracket inner(&source);
            throw std::runtime_error("edit failed");
        },
        std::runtime_error);
    EXPECT_EQ(log, "a<a>");
    EXPECT_FALSE(source.IsInEvent());
    krt::CEventBracket none(nullptr); // a table without a source
}

TEST(SourceEvent, ListenersMayLeaveOrJoinDuringANotification)
{
    std::string log;
    krt::CSourceEvent source;
    Listener a("a", log), b("b", log), c("c", log);
    auto late = std::make_unique<Listener>("late", log);
    a.onEnd = [&](krt::CSourceEvent* s) {
        s->Unregister(&a); // itself
        s->Unregister(&b); // one still to hear
        s->Register(late.get());
    };
    for (Listener* l : {&a, &b, &c})
        source.Register(l);
    {
        krt::CEventBracket change(source);
    }
    // All three heard the begin. At the end "a" removes itself and "b", so "b" is skipped, "c" is
    // still reached, and "late" waits for the next round, having missed this begin.
    EXPECT_EQ(log, "a<b<c<a>c>");
    log.clear();
    {
        krt::CEventBracket change(source);
    }
    EXPECT_EQ(log, "c<late<c>late>");
    late.reset(); // a listener that goes leaves its sources
    log.clear();
    {
        krt::CEventBracket change(source);
    }
    EXPECT_EQ(log, "c<c>");
}

TEST(SourceEvent, ChangesMadeWhileTheEndIsHeardBelongToTheClosingBracket)
{
    std::string log;
    Source source;
    Listener a("a", log), b("b", log);
    a.onEnd = [&](krt::CSourceEvent* s) {
        // This bracket opens while the end is being announced. It causes no new begin or end,
        // otherwise this callback would call itself without end.
        krt::CEventBracket follow(*s);
        ++source.changes;
        EXPECT_TRUE(s->IsEnding());
    };
    source.Register(&a);
    source.Register(&b);
    {
        krt::CEventBracket change(source);
        ++source.changes;
    }
    EXPECT_EQ(log, "a<b<a>b>");
    // One change came from the bracket and one from the listener: the hook runs after the
    // listeners and so counts both.
    EXPECT_EQ(source.announced, 2);
    EXPECT_FALSE(source.IsInEvent());
    EXPECT_FALSE(source.IsEnding());
}

TEST(SourceEvent, ASourceThatGoesFirstLeavesItsListenersSafe)
{
    std::string log;
    Listener a("a", log);
    {
        krt::CSourceEvent source;
        source.Register(&a);
        EXPECT_TRUE(source.IsRegistered(&a));
    }
    // The first source is gone by now; the listener can still join and leave another one, and is
    // itself destroyed later.
    krt::CSourceEvent other;
    other.Register(&a);
    other.Unregister(&a);
    EXPECT_FALSE(other.IsRegistered(&a));
}

} // namespace

namespace {

// A listener that fails while it hears a notification.
class Failing : public krt::CSourceEvent::IEvent
{
public:
    bool failBegin = false;
    bool failEnd = false;
    void OnBegin(krt::CSourceEvent*) override
    {
        // Thrown after "a", registered earlier, has already heard the begin.
        if (failBegin)
            throw std::runtime_error("begin");
    }
    void OnEnd(krt::CSourceEvent*) override
    {
        if (failEnd)
            throw std::runtime_error("end");
    }
};

TEST(SourceEvent, AListenerThatThrowsLeavesTheSourceClosedAndBalanced)
{
    std::string log;
    Source source;
    Listener a("a", log);
    Failing failing;
    source.Register(&a);
    source.Register(&failing);
    failing.failBegin = true;
    // The constructor throws, so the bracket's destructor does not run and the source has to
    // restore its depth itself. "a" still gets the end that matches its begin.
    EXPECT_THROW(krt::CEventBracket change(source), std::runtime_error);
    EXPECT_EQ(log, "a<a>");
    EXPECT_FALSE(source.IsInEvent());
    failing.failBegin = false;
    failing.failEnd = true;
    source.changes = 3;
    // Calls the pair directly, so the exception leaves EndEvent itself rather than the destructor
    // of a bracket.
    EXPECT_THROW(
        {
            source.BeginEvent();
            source.EndEvent();
        },
        std::runtime_error);
    EXPECT_EQ(source.announced, 3); // the derived source still cleared its changes
    EXPECT_FALSE(source.IsInEvent());
    EXPECT_FALSE(source.IsEnding());
}

} // namespace
