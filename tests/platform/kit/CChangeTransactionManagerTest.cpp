/*
 * Exercises the undo manager by filing records that append to a log string, then comparing that
 * string with the exact order of undo, redo and destruction calls. Records pass to the manager as
 * raw pointers from new, and it destroys them when they are dropped, withdrawn or freed. Their
 * destructors write to the log too, so each test declares the log before the manager and the log
 * outlives it. Two event listeners act as running commands that change the history from inside the
 * event sent ahead of an undo.
 */
#include "platform/kit/CChangeTransactionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// A record that writes its steps into a shared log: "+name" for redo, "-name" for undo, "~name" when it goes.
class Record : public krt::ICmdExecuted
{
public:
    Record(std::string name, std::string& log, std::size_t size = 100)
        : m_name(std::move(name)), m_log(log), m_size(size)
    {}
    ~Record() override
    {
        // The entry is written before the callback runs, so anything the callback causes appears
        // after this record's own "~name" in the log.
        m_log += "~" + m_name;
        if (onDestroy)
            onDestroy();
    }

    std::function<void()> onDestroy;

    // Called after "-name" is logged, while the manager is still inside its own Undo.
    std::function<void()> onUndo;
    bool failUndo = false;

    void Undo() override
    {
        // Throwing before the log entry means that a failed undo leaves no trace in the log.
        if (failUndo)
            throw std::runtime_error("cannot undo");
        m_log += "-" + m_name;
        if (onUndo)
            onUndo();
    }
    void Redo() override { m_log += "+" + m_name; }
    std::size_t GetMemSize() const override { return m_size; }
    krt::String GetDescription() const override { return krt::String(m_name); }

private:
    std::string m_name;
    std::string& m_log;
    std::size_t m_size;
};

// Hears the undo list's events and may file a record at the first one, as a running command does when
// it is stopped by the undo.
class Stopper : public krt::CCmdExecutedList::IEvents
{
public:
    Stopper(krt::CChangeTransactionManager& manager, std::string& log) : m_manager(manager), m_log(log) {}
    // Works once: the handler clears it before filing, so the next undo finds the listener passive
    // again.
    bool fileOnBefore = false;

    void OnBeforeUndoRedo(bool undo) override
    {
        // The opening bracket names the direction and OnAfterUndoRedo closes it, so whatever runs
        // between the two events shows inside the brackets, as in "[u-poly]".
        m_log += undo ? "[u" : "[r";
        if (fileOnBefore) {
            fileOnBefore = false;
            m_manager.Add(new Record("poly", m_log));
        }
    }
    void OnAfterUndoRedo(bool) override { m_log += "]"; }

private:
    krt::CChangeTransactionManager& m_manager;
    std::string& m_log;
};

TEST(ChangeTransactionManager, UndoesNewestFirstAndAddForgetsTheRedos)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    manager.Add(new Record("a", log));
    manager.Add(new Record("b", log));
    // A null record is ignored: the count below stays at 2.
    manager.Add(nullptr);
    EXPECT_EQ(manager.GetNoUndo(), 2u);
    EXPECT_TRUE(manager.Undo());
    EXPECT_TRUE(manager.Undo());
    // Both records now wait on the redo side, so a third undo finds nothing and returns false
    // without touching the log.
    EXPECT_FALSE(manager.Undo());
    EXPECT_TRUE(manager.Redo());
    EXPECT_EQ(log, "-b-a+a");
    EXPECT_EQ(manager.GetNextRedo()->GetDescription(), "b");
    // A new change makes the undone "b" unreachable, so the manager destroys it at once, which
    // adds "~b". The redone "a" is on the undo side and stays.
    manager.Add(new Record("c", log));
    EXPECT_EQ(log, "-b-a+a~b");
    EXPECT_FALSE(manager.CanRedo());
    log.clear();
    manager.FreeUndoList();
    // The list is freed from the newest record to the oldest.
    EXPECT_EQ(log, "~c~a");
    EXPECT_FALSE(manager.CanUndo());
}

TEST(ChangeTransactionManager, ARecordFiledBeforeTheUndoIsTheOneUndone)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    Stopper stopper(manager, log);
    manager.Register(&stopper);
    manager.Add(new Record("line", log));
    stopper.fileOnBefore = true;
    EXPECT_TRUE(manager.Undo());
    // The event comes before the manager picks its record. "poly" is filed on top of "line" during
    // the event, so "poly" is undone and "line" remains next.
    EXPECT_EQ(log, "[u-poly]");
    EXPECT_EQ(manager.GetNextUndo()->GetDescription(), "line");
    // With nothing else to undo, the event is still heard and a filed record is still undone.
    manager.FreeUndoList();
    log.clear();
    stopper.fileOnBefore = true;
    EXPECT_TRUE(manager.Undo());
    EXPECT_EQ(log, "[u-poly]");
    log.clear();
    // The flag has cleared itself and the list is empty, so both events are heard around nothing
    // and the result is false.
    EXPECT_FALSE(manager.Undo());
    EXPECT_EQ(log, "[u]");
    // The stopper is declared after the manager and is destroyed first, so it leaves the manager's
    // listeners while both still exist.
    manager.Unregister(&stopper);
}

TEST(ChangeTransactionManager, ARecordThatFailsStaysAndARecordFiledDuringAnUndoFollowsIt)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    // The raw pointer is kept to steer the record after the manager has taken it over; it is valid
    // only as long as the record stays on the list.
    auto* failing = new Record("a", log);
    failing->failUndo = true;
    manager.Add(failing);
    // The exception passes through Undo to the caller, and the record keeps its place on the undo
    // side, as the count of 1 shows.
    EXPECT_THROW(manager.Undo(), std::runtime_error);
    EXPECT_EQ(manager.GetNoUndo(), 1u);
    failing->failUndo = false;

    auto* filing = new Record("b", log);
    // Files a record from within the undo of "b", when "b" is between the two sides of the
    // history.
    filing->onUndo = [&] { manager.Add(new Record("late", log)); };
    manager.Add(filing);
    EXPECT_TRUE(manager.Undo());
    // "late" came after "b" was undone: it is a new change, so "b" can no longer be redone.
    EXPECT_EQ(log, "-b~b");
    EXPECT_EQ(manager.GetNextUndo()->GetDescription(), "late");
    EXPECT_FALSE(manager.CanRedo());
}

TEST(ChangeTransactionManager, ATransactionIsOneStep)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    manager.Add(new Record("z", log));
    {
        krt::CUndoTransaction step(manager, "Sposta");
        manager.Add(new Record("a", log));
        {
            // An inner transaction joins the open outer one: closing it files no step of its own,
            // so "a" and "b" end up together under "Sposta".
            krt::CUndoTransaction inner(manager);
            manager.Add(new Record("b", log));
        }
        // Records in an open transaction are not counted yet; the 1 is "z".
        EXPECT_EQ(manager.GetNoUndo(), 1u);
        EXPECT_FALSE(manager.Undo()); // the step is not complete yet
        EXPECT_EQ(log, "");
    }
    {
        // A transaction that closes without records leaves no step behind, so the count of 3 below
        // is made up of "z", "Sposta" and "c".
        krt::CUndoTransaction empty(manager);
    }
    {
        krt::CUndoTransaction single(manager);
        manager.Add(new Record("c", log));
    }
    ASSERT_EQ(manager.GetNoUndo(), 3u);
    // The unnamed transaction held one record, and the step carries that record's description.
    EXPECT_EQ(manager.GetNextUndo()->GetDescription(), "c");
    manager.Undo();
    EXPECT_EQ(manager.GetNextUndo()->GetDescription(), "Sposta");
    manager.Undo();
    manager.Redo();
    // Undoing the step runs its records backwards, "-b-a", and redoing it runs them in the order
    // they were filed, "+a+b".
    EXPECT_EQ(log, "-c-b-a+a+b");
}

TEST(ChangeTransactionManager, OnlyTheNewestRecordIsWithdrawn)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    auto* a = new Record("a", log);
    auto* b = new Record("b", log);
    manager.Add(a);
    manager.Add(b);
    EXPECT_FALSE(manager.Withdraw(a)); // not the newest: the history stays whole
    EXPECT_FALSE(manager.Withdraw(nullptr));
    // Withdrawing removes the record and destroys it without undoing it: the log gets "~b" but no
    // "-b". The pointer is dangling from here on.
    EXPECT_TRUE(manager.Withdraw(b));
    EXPECT_EQ(log, "~b");
    EXPECT_EQ(manager.GetNoUndo(), 1u);
    {
        krt::CUndoTransaction step(manager, "Linea");
        auto* c = new Record("c", log);
        auto* d = new Record("d", log);
        manager.Add(c);
        manager.Add(d);
        EXPECT_FALSE(manager.Withdraw(a)); // outside the open step
        // Inside an open step the newest record is the last one gathered there, so "d" can go and
        // the step closes with "c" alone.
        EXPECT_TRUE(manager.Withdraw(d));
    }
    ASSERT_EQ(manager.GetNoUndo(), 2u);
    manager.Undo();
    manager.Redo();
    EXPECT_EQ(log, "~b~d-c+c");
    // A redone record on top is the newest again.
    manager.Undo();
    EXPECT_EQ(manager.GetNoRedo(), 1u);
    // The record has been undone and lies on the redo side, where Withdraw does not reach.
    EXPECT_FALSE(manager.Withdraw(manager.GetNextRedo()));
}

// A running command that gathers its records in a transaction and closes it when the undo stops it.
class GatheringCommand : public krt::CCmdExecutedList::IEvents
{
public:
    GatheringCommand(krt::CChangeTransactionManager& manager, std::string& log)
    {
        // The transaction opens here, before the two records are filed, so both are gathered in
        // it.
        m_step.emplace(manager, "Polilinea");
        manager.Add(new Record("seg1", log));
        manager.Add(new Record("seg2", log));
    }
    void OnBeforeUndoRedo(bool) override
    {
        // Destroying the transaction closes it and files its records as one step, in time for the
        // undo that sent this event. With stops false the step stays open.
        if (stops)
            m_step.reset();
    }
    void OnAfterUndoRedo(bool) override {}
    bool stops = true;

private:
    // Held as an optional so that the handler can end the transaction before the command itself is
    // destroyed.
    std::optional<krt::CUndoTransaction> m_step;
};

TEST(ChangeTransactionManager, AStepClosedByTheUndoEventIsTheOneUndone)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    manager.Add(new Record("line", log));
    GatheringCommand command(manager, log);
    manager.Register(&command);
    command.stops = false;
    EXPECT_FALSE(manager.Undo()) << "a step still open is not undone";
    // "line" is complete and lies below the open step, yet it is not undone in its place.
    EXPECT_EQ(log, "");
    command.stops = true;
    EXPECT_TRUE(manager.Undo());
    EXPECT_EQ(log, "-seg2-seg1");
    EXPECT_EQ(manager.GetNextUndo()->GetDescription(), "line");
    manager.Unregister(&command);
}

TEST(ChangeTransactionManager, ARecordMayCallBackWhileTheListDropsIt)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    auto* releasing = new Record("a", log);
    releasing->onDestroy = [&] {
        EXPECT_EQ(manager.GetNoUndo(), 0u); // already off the list
        // The record filed while the list is being freed is freed as well, so the list still ends
        // empty. The log shows the order: "b", then "a", then the late one.
        manager.Add(new Record("filed-late", log));
    };
    manager.Add(releasing);
    manager.Add(new Record("b", log));
    manager.FreeUndoList();
    EXPECT_EQ(log, "~b~a~filed-late");
    EXPECT_FALSE(manager.CanUndo());
}

TEST(ChangeTransactionManager, TheMemoryLimitDropsTheOldestButKeepsTheNewest)
{
    std::string log;
    krt::CChangeTransactionManager manager;
    // With records of 100, two make 200 and fit. The third makes 300, over 250, so "a" is dropped
    // and 200 remain.
    manager.SetMemoryLimit(250);
    manager.Add(new Record("a", log, 100));
    manager.Add(new Record("b", log, 100));
    manager.Add(new Record("c", log, 100));
    EXPECT_EQ(log, "~a");
    // "b" and "c" are dropped to make room. The 1000 left still exceeds 250, but the newest record
    // is kept so that the last change can be undone.
    manager.Add(new Record("huge", log, 1000));
    EXPECT_EQ(log, "~a~b~c");
    EXPECT_EQ(manager.GetNoUndo(), 1u);
}

} // namespace
