/*
 * Drives the operation base class through small subclasses and checks what it reports to the
 * outside. Probe opens protected members to the tests, ProgressSink records the notices sent to
 * the host, and MarkCalls records what the views are told to draw. The Framework fixture connects
 * the sink to the controller around each test, and WithPoints hands out a probe with chosen states
 * and point count and an empty notice list. Most checks are tables of cases or sequences in which
 * each step builds on the options and counts left by the one before.
 */
#include "core/CQuorViewNotifier.h"
#include "core/CSystemVars.h"
#include "core/ControllerFixture.h"
#include "core/api/DocumentSettings.h"
#include "operations/base/IOperation.h"
#include "operations/preview/COperationSkeletonMark.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An operation that shows what the framework computed for it.
class Probe final : public IOperation
{
public:
    Probe(CQUOR* quor, short state) : IOperation(quor, 900, 0, state, state, 0) {}
    std::uint32_t TraceColour() const noexcept { return GetTraceColour(); }
    using IOperation::InsertInActionsVector;
    using IOperation::purgePoints;
    using IOperation::rejectPoint;
    using IOperation::SetActionWithDouble;
    using IOperation::SetActionWithPnt3d;
    using IOperation::SetPhysicalState;
    using IOperation::SetState;
    using IOperation::SetStateAndPurgePoints;
};

// The host's sink as the framework reports to it: starts and the point count of every progress notice.
class ProgressSink final : public IEventNotify
{
public:
    bool operationProgress(IOperation&, std::uint32_t count) override
    {
        // Every count is kept, not just the last, so that a change reported twice fails the
        // comparison.
        counts.push_back(count);
        return true;
    }
    void operationInit(IOperation&) override { ++inits; }
    std::vector<std::uint32_t> counts;
    int inits = 0;
};

// A drawing command's cursor with a preview line of its own (or none), its marks drawn on request.
class Previewing final : public IOperation
{
public:
    explicit Previewing(CQUOR* quor) : IOperation(quor, 901, 0, 10, 10, 0) {}
    using IOperation::DrawOperationMarks;
    using IOperation::purgePoints;
    // A fixed drawing type gives the marks test a known starting cursor, which the framework may
    // still change for a running snap.
    std::uint32_t GetCursorType() const override { return static_cast<std::uint32_t>(CursorType::Drawing); }
    bool withLine = true;

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override
    {
        // With withLine off the mark is left as it came, which is how the test produces an empty
        // preview.
        if (withLine)
            mark->AddConstructionLine({0, 0, 0}, {1, 1, 0});
    }
};

// What the document's views were told to show, in order.
class MarkCalls final : public CQuorViewNotifier::IEvent
{
public:
    void ShowSnapMark(IMark*) override { calls += "snap "; }
    void ShowMouseCursor(IOperation*, std::uint32_t type, const krt::geom::PNT_3D&) override
    {
        // The kind of cursor is read from the upper 16 bits of type; the marks test expects 2 for
        // the plain drawing cursor and 3 for the snapping one.
        calls += "cursor " + std::to_string(type >> 16) + " ";
    }
    void ShowSkeleton(COperationSkeletonMark*) override { calls += "preview "; }
    void ClearOperationMarks() override { calls += "clear "; }
    // The calls since the last look.
    std::string Take() { return std::exchange(calls, {}); }

private:
    std::string calls;
};

class Framework : public Document
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because quor is used right after it.
        Document::SetUp();
        quor->SetEventNotify(&progress);
    }
    void TearDown() override
    {
        // The sink is taken off while quor is still usable, so the base teardown reports nothing
        // to it.
        quor->SetEventNotify(nullptr);
        Document::TearDown();
    }
    // An operation with the picked count raised to n as commands do, the notices of that cleared.
    krt::Ref<Probe> WithPoints(short logical, short physical, long n)
    {
        auto probe = krt::MakeRef<Probe>(quor.get(), logical);
        // The constructor takes a single state, so the pair is set here; a case such as logical 5
        // with physical 6 depends on it.
        probe->SetState(logical, physical);
        // purgePoints sets the count in either direction: here it raises it to n, and in the
        // setter table it lowers 3 to 1. No coordinates are given.
        probe->purgePoints(n);
        progress.counts.clear();
        return probe;
    }
    ProgressSink progress;
};

using TraceColour = Document;

TEST_F(TraceColour, CrossHairWhileSelectingElseTheCurrentColourNeverBlack)
{
    const krt::GColor crossHair(10, 20, 30);
    SetClrCrossHair(*quor, crossHair);
    const CSystemVars& vars = CSystemVars::GetInstance();
    struct Case
    {
        short state;
        short colour;
        std::uint32_t expected;
    };
    // States 1 and 2 take the cross-hair colour whatever the current colour is, while 0 and 10
    // take the current one. Colour numbers 0 and 256 both come out as colour 7.
    for (const Case c : {Case{1, 3, crossHair.Ref()}, Case{2, 3, crossHair.Ref()}, Case{0, 3, vars.GetClrNo(3).Ref()},
                         Case{10, 0, vars.GetClrNo(7).Ref()}, Case{10, 256, vars.GetClrNo(7).Ref()}}) {
        // The current colour is set before the probe is made and attached, so the colour under
        // test is in place at each of those steps.
        SetCurColor(*quor, c.colour);
        const auto probe = krt::MakeRef<Probe>(quor.get(), c.state);
        probe->Attach(nullptr);
        EXPECT_EQ(probe->TraceColour(), c.expected) << "state " << c.state << ", colour " << c.colour;
    }
    // A black cross hair must come out as white, 0xFFFFFF, even in a selecting state.
    SetClrCrossHair(*quor, krt::GColor(0, 0, 0));
    const auto selecting = krt::MakeRef<Probe>(quor.get(), 1);
    selecting->Attach(nullptr);
    EXPECT_EQ(selecting->TraceColour(), 0xFFFFFFu);
}

TEST(PromptGlue, KeywordsCarryTheirDefaultsAfterTheEntriesAlreadyThere)
{
    std::vector<TAction> actions;
    // An empty list of pairs adds nothing; later calls append, so the two pairs take indexes 0 and
    // 1 and the keywords with defaults 2 and 3.
    Probe::InsertInActionsVector(actions, {});
    EXPECT_TRUE(actions.empty());
    const std::pair<long, qor::Str> pairs[] = {{3, qor::Str::SpecifyNextPoint}, {4, qor::Str::KwClose}};
    Probe::InsertInActionsVector(actions, pairs);
    Probe::SetActionWithDouble(actions, 7, qor::Str::KwUndo, 1.5);
    Probe::SetActionWithPnt3d(actions, 8, qor::Str::KwClose, {1, -2, 0.25}, false);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].id, 3);
    EXPECT_EQ(actions[0].text, qor::LoadStr(qor::Str::SpecifyNextPoint));
    // The default follows the keyword in angle brackets with six decimals, so 1.5 reads
    // <1.500000>. The expected words are Italian, so this holds while the loaded strings are.
    EXPECT_EQ(actions[2].text, krt::String("annulla <1.500000>"));
    EXPECT_EQ(actions[3].id, 8);
    EXPECT_EQ(actions[3].text, krt::String("chiudi <1.000000 -2.000000 0.250000>"));
}

TEST_F(Framework, EveryStateSetterReportsOnceWithTheCountAfterIt)
{
    struct Case
    {
        const char* what;
        void (*change)(Probe&);
        short logical, physical; // before
        short wantLogical, wantPhysical;
        std::uint32_t wantCount; // from 3 points
    };
    // Each row starts from 3 points. SetPhysicalState moves the logical state along when the two
    // were equal (5 and 5 become 8 and 8) but leaves it when they differed (5 and 6 become 5 and
    // 8).
    const Case cases[] = {
        {"SetState", [](Probe& p) { p.SetState(6); }, 5, 5, 6, 6, 3},
        {"SetState pair", [](Probe& p) { p.SetState(6, 7); }, 5, 5, 6, 7, 3},
        {"SetPhysicalState, states equal", [](Probe& p) { p.SetPhysicalState(8); }, 5, 5, 8, 8, 3},
        {"SetPhysicalState, states differ", [](Probe& p) { p.SetPhysicalState(8); }, 5, 6, 5, 8, 3},
        {"SetStateAndPurgePoints", [](Probe& p) { p.SetStateAndPurgePoints(6); }, 5, 5, 6, 6, 0},
        {"SetStateAndPurgePoints pair", [](Probe& p) { p.SetStateAndPurgePoints(6, 1); }, 5, 5, 6, 1, 0},
        {"purgePoints", [](Probe& p) { p.purgePoints(1); }, 5, 5, 5, 5, 1},
        {"rejectPoint", [](Probe& p) { p.rejectPoint(); }, 5, 5, 5, 5, 2},
    };
    for (const Case& c : cases) {
        const krt::Ref<Probe> probe = WithPoints(c.logical, c.physical, 3);
        c.change(*probe);
        EXPECT_EQ(probe->GetNoState(), c.wantLogical) << c.what;
        EXPECT_EQ(probe->GetPhysicalState(), c.wantPhysical) << c.what;
        EXPECT_EQ(probe->GetNoPntSelected(), c.wantCount) << c.what;
        // Comparing with a list of one element checks both that a single notice came and that it
        // carried the count after the change, not before.
        EXPECT_EQ(progress.counts, std::vector<std::uint32_t>{c.wantCount}) << c.what;
    }
}

TEST_F(Framework, ValueIdsOutsideTheTablesReadAsNoValueAndIgnoreWrites)
{
    const krt::Ref<Probe> probe = WithPoints(5, 5, 4);
    // The defaults: undo, cursor mark, preview, marks everywhere, ortho and user types on; keep snapper off.
    for (const auto& [id, value] : std::vector<std::pair<int, long>>{{1, 1},
                                                                     {3, 1},
                                                                     {4, 1},
                                                                     {5, 0},
                                                                     {6, 1},
                                                                     {9, 1},
                                                                     {10, 1},
                                                                     {11, 0},
                                                                     {301, 0},
                                                                     {101, -1},
                                                                     {300, -1},
                                                                     {302, -1},
                                                                     {0, -1},
                                                                     {-1, -1}})
        EXPECT_EQ(probe->GetValueLong(id), value) << "id " << id;

    probe->SetValueLong(101, 1);
    // The write to an unknown id leaves no trace: it still reads -1.
    EXPECT_EQ(probe->GetValueLong(101), -1);
    probe->SetValueLong(4, 7); // any non-zero value is on
    EXPECT_EQ(probe->GetValueLong(4), 1);
    probe->SetValueLong(11, 2); // the lock mode is kept as given
    EXPECT_EQ(probe->GetValueLong(11), 2);
    // For doubles 1.7e200 stands for no value, and points use it in all three coordinates below.
    EXPECT_EQ(probe->GetValueDouble(1), 1.7e200);

    const krt::geom::PNT_3D lifted{3, 4, 5};
    probe->SetValuePoint(-2, lifted);
    // Point id -2 drops the height: z is written as 5 and read back as 0.
    EXPECT_EQ(probe->GetValuePoint(-2), (krt::geom::PNT_3D{3, 4, 0}));
    probe->SetValuePoint(3, lifted); // the fourth point has no id
    EXPECT_EQ(probe->GetValuePoint(3), (krt::geom::PNT_3D{1.7e200, 1.7e200, 1.7e200}));
    // The refused write must not reach the stored fourth point either, although four points are
    // counted.
    EXPECT_NE(probe->GetPntSelected(3), lifted);
    probe->SetValuePoint(2, lifted);
    // Id 2 is the third point, counted from zero, and unlike id -2 it keeps its z.
    EXPECT_EQ(probe->GetPntSelected(2), lifted);
    // Writing a point by id does not change how many are picked.
    EXPECT_EQ(probe->GetNoPntSelected(), 4u);
}

TEST_F(Framework, StartWithoutAViewOnlyAnnouncesAndResumeNeedsASuspend)
{
    const krt::Ref<Probe> probe = WithPoints(5, 5, 0);
    probe->InitTheOp(nullptr);
    EXPECT_EQ(progress.inits, 1);
    EXPECT_EQ(probe->GetActiveView(), nullptr);
    EXPECT_TRUE(probe->IsDetached());

    // Resume without a Suspend before it must leave the operation running; the pair after it shows
    // the normal round trip.
    probe->Resume();
    EXPECT_FALSE(probe->IsSuspended());
    probe->Suspend();
    EXPECT_TRUE(probe->IsSuspended());
    probe->Resume();
    EXPECT_FALSE(probe->IsSuspended());
}

TEST_F(Framework, MarksShowAsTheOptionsAndTheRunningSnapSay)
{
    MarkCalls views;
    quor->GetViewNotifier().AddListener(&views);
    const auto op = krt::MakeRef<Previewing>(quor.get());
    const krt::Ref<COperationSkeletonMark> marker = COperationSkeletonMark::Create(0);

    op->DrawOperationMarks(marker.get());
    // The cursor comes before the snap mark, and the recorded string fixes that order.
    EXPECT_EQ(views.Take(), "cursor 2 snap "); // no point picked: no preview
    op->purgePoints(1);
    // Without a marker there is no snap call, and the one point now counted lets the preview
    // appear.
    op->DrawOperationMarks(nullptr);
    EXPECT_EQ(views.Take(), "cursor 2 preview ");
    quor->SetOSnapper(true, 0x1); // an end-point snap applies: the snapping cursor
    op->DrawOperationMarks(nullptr);
    EXPECT_EQ(views.Take(), "cursor 3 preview ");
    // The running snap is switched off again, so the cursor expected below is back to 2.
    quor->SetOSnapper(false, 0x1);

    op->withLine = false; // an empty preview is not shown
    op->DrawOperationMarks(nullptr);
    EXPECT_EQ(views.Take(), "cursor 2 ");
    op->withLine = true;
    // Detached, the setters leave the marks alone.
    for (const int id : {4, 6}) {
        op->SetValueLong(id, 0);
        EXPECT_EQ(views.Take(), "") << "id " << id;
    }
    op->DrawOperationMarks(nullptr); // no preview; the cursor only in the operation's own view, which it lacks
    EXPECT_EQ(views.Take(), "");
    op->SetValueLong(4, 1);
    op->SetValueLong(6, 1);
    // With id 3 off the cursor goes while the snap mark and the preview stay.
    op->SetValueLong(3, 0);
    op->DrawOperationMarks(marker.get());
    EXPECT_EQ(views.Take(), "snap preview ");

    op->Finish(); // detached: nothing to clear
    EXPECT_EQ(views.Take(), "");
    op->DrawOperationMarks(marker.get()); // a finished operation draws nothing
    EXPECT_EQ(views.Take(), "");
    // The listener is a local object, so it is removed before it goes out of scope.
    quor->GetViewNotifier().RemoveListener(&views);
}

} // namespace
