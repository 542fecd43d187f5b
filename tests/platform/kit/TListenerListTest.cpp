/*
 * Checks a listener list that is changed while nested walks over it are running, with one log
 * recording who was heard and in which walk.
 */
#include "platform/kit/TListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Hearer
{
    std::string name;
    std::function<void()> onHear;
};

TEST(ListenerList, RemovalInsideNestedWalksTakesEffectAtOnceAndIsTidiedAfterTheOutermost)
{
    krt::TListenerList<Hearer> list;
    std::string log;
    Hearer a{"a", {}}, b{"b", {}}, c{"c", {}};
    bool nested = false;
    a.onHear = [&] {
        if (nested)
            return;
        nested = true;
        list.Remove(&c);
        list.ForEach([&](Hearer& h) { log += "(" + h.name + ")"; });
        list.Add(&c); // joins again, at the end: not heard by the walks now running
    };
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    // A second Add of b must change nothing: it is heard once and listed once.
    list.Add(&b);
    list.ForEach([&](Hearer& h) {
        log += h.name;
        if (h.onHear)
            h.onHear();
    });
    // The outer walk logs a, the inner one (a)(b) without c, and the outer then goes on to b.
    EXPECT_EQ(log, "a(a)(b)b");
    EXPECT_EQ(list.Snapshot(), (std::vector<Hearer*>{&a, &b, &c}));
    list.Remove(&a);
    list.Remove(&b);
    list.Remove(&c);
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
