/*
 * Exercises the intrusive reference handle and the memento base through small local classes.
 * Counted raises an outside integer when it is built and lowers it when it is destroyed, so the
 * tests can compare the number of living objects with the count that an object reports. The handle
 * tests go through sharing, moving, adopting, casting, copying and release from inside a call.
 * Marker then takes a snapshot of its fields, changes them and puts them back, and it compares
 * values to tell whether anything changed.
 */
#include "platform/kit/Ref.h"
#include "platform/kit/IMementable.h"
#include "platform/kit/IRefCounter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the live instances, so that a test sees exactly when one goes.
class Counted : public krt::IRefCounter
{
public:
    // The integer is borrowed and is written again by the destructor, so it must outlive the
    // object; the tests declare it before their handles for that reason.
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    // A copy reports to the same integer as its original and adds itself to it, which balances the
    // decrement in its own destructor.
    Counted(const Counted& other) : krt::IRefCounter(other), m_alive(other.m_alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }

    // An object that may end inside its own handler: the owner's callback drops the owner's reference.
    void Handle(const std::function<void()>& ownerDrops)
    {
        // Takes a second reference before the callback runs. With a single owner the count goes
        // from 1 to 2 here, back to 1 when the owner drops its own, and to 0 when keep leaves
        // scope; without it the write to m_handled would touch a destroyed object.
        const krt::Ref<Counted> keep(this);
        ownerDrops();
        m_handled = true; // still alive here
    }

private:
    int* m_alive;
    bool m_handled = false;
};

class Derived : public Counted
{
public:
    using Counted::Counted;
};

TEST(Ref, ObjectsStartWithOneReferenceAndGoWithTheLast)
{
    int alive = 0;
    {
        krt::Ref<Counted> first = krt::MakeRef<Counted>(&alive);
        EXPECT_EQ(first->GetReferenceCount(), 1);
        {
            krt::Ref<Counted> second = first;
            krt::Ref<Counted> third(first.get());
            EXPECT_EQ(first->GetReferenceCount(), 3);
        }
        EXPECT_EQ(first->GetReferenceCount(), 1);
        krt::Ref<Counted> moved = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(moved->GetReferenceCount(), 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(Ref, AdoptAndDetachHandOverAReferenceWithoutCounting)
{
    int alive = 0;
    Counted* raw = new Counted(&alive);
    // Adopt takes over the reference the object was born with. Building the handle from the raw
    // pointer would add one, as third does in the test above, and that extra one would never be
    // released.
    krt::Ref<Counted> adopted = krt::Ref<Counted>::Adopt(raw);
    EXPECT_EQ(raw->GetReferenceCount(), 1);
    Counted* handed = adopted.Detach();
    EXPECT_EQ(handed->GetReferenceCount(), 1);
    EXPECT_EQ(alive, 1);
    // Detach left the caller owning one reference; a temporary handle takes it back and gives it
    // up.
    krt::Ref<Counted>::Adopt(handed).reset();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, ConvertsToBasesAndCastsDown)
{
    int alive = 0;
    krt::Ref<Derived> derived = krt::MakeRef<Derived>(&alive);
    krt::Ref<Counted> base = derived;
    EXPECT_EQ(base->GetReferenceCount(), 2);
    EXPECT_EQ(krt::DynamicRefCast<Derived>(base), derived);
    // The move passes on the reference that derived held, so the count stays 2: one for base and
    // one for root.
    krt::Ref<krt::IRefCounter> root = std::move(derived);
    EXPECT_EQ(base->GetReferenceCount(), 2);
    base = nullptr;
    root = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(Ref, AnObjectReleasedInsideItsOwnCallLivesUntilTheCallReturns)
{
    int alive = 0;
    krt::Ref<Counted> owner = krt::MakeRef<Counted>(&alive);
    Counted* object = owner.get();
    object->Handle([&] {
        owner.reset();
        EXPECT_EQ(alive, 1);
    });
    EXPECT_EQ(alive, 0);
}

TEST(Ref, ACopyIsANewObjectWithItsOwnReference)
{
    int alive = 0;
    krt::Ref<Counted> original = krt::MakeRef<Counted>(&alive);
    krt::Ref<Counted> extra = original;
    // Dereferencing selects the copy constructor, so a second object comes to life. The two
    // references on the original must not be carried over to it.
    krt::Ref<Counted> copy = krt::MakeRef<Counted>(*original);
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(original->GetReferenceCount(), 2);
    copy.reset();
    EXPECT_EQ(alive, 1);
}

// A mementable value: a point with a flag.
class Marker : public krt::IMementable
{
public:
    double x = 0, y = 0;
    bool visible = true;
    int restored = 0;

    krt::Ref<krt::IMemento> CreateMemento() const override { return krt::MakeRef<State>(x, y, visible); }
    bool HasChanged(const krt::IMemento& memento) const override
    {
        // The cast is unchecked: the memento has to be one that a Marker created.
        const auto& state = static_cast<const State&>(memento);
        return state.x != x || state.y != y || state.visible != visible;
    }

protected:
    void OnSetMemento(const krt::IMemento& memento) override
    {
        const auto& state = static_cast<const State&>(memento);
        x = state.x, y = state.y, visible = state.visible;
        ++restored;
    }

private:
    struct State : krt::IMemento
    {
        State(double sx, double sy, bool sv) : x(sx), y(sy), visible(sv) {}
        double x, y;
        bool visible;
    };
};

TEST(Mementable, SetMementoRestoresThroughOnSetMementoAndHasChangedComparesValues)
{
    Marker marker;
    marker.x = 5000000.25;
    const krt::Ref<krt::IMemento> before = marker.CreateMemento();
    EXPECT_FALSE(marker.HasChanged(*before));
    marker.x = 1;
    marker.visible = false;
    EXPECT_TRUE(marker.HasChanged(*before));
    marker.x = 5000000.25;
    marker.visible = true;
    EXPECT_FALSE(marker.HasChanged(*before)); // the same values again: no change
    marker.y = 3;
    marker.SetMemento(*before);
    EXPECT_EQ(marker.restored, 1);
    EXPECT_EQ(marker.y, 0);
    EXPECT_FALSE(marker.HasChanged(*before));
}

} // namespace
