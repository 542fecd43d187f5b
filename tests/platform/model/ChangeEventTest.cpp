// The document's change events: what synchronous and end listeners hear, and when.
#include "ModelFixture.h"

#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

namespace qor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ChangeEvent = ModelTest;

TEST_F(ChangeEvent, ASetterAnnouncesItselfAndOpensItsOwnBracket)
{
    CEntLine* line = AddNew<CEntLine>();
    // Adding the line raised notices of its own; the records are emptied so that what follows
    // comes from the setter alone.
    listener.notices.clear();
    listener.ends = 0;

    line->SetLine({0, 0, 0}, {1, 0, 0});
    EXPECT_THAT(listener.notices, ElementsAre("modifying 2", "modified 2"));
    EXPECT_EQ(listener.ends, 1);
    EXPECT_THAT(listener.modified, ElementsAre(line));
    // The setter has to close the bracket it opened; one left open would hold back the end notices
    // of later changes.
    EXPECT_FALSE(Event().IsInEvent());
}

// Reacts to the first change it hears: leaves, then changes another entity (a nested notice).
struct LeavingListener : CQuorSourceEvent::ISyncMessage
{
    CQuorSourceEvent& event;
    CEntLine& other;
    LeavingListener(CQuorSourceEvent& e, CEntLine& o) : event(e), other(o) {}
    void OnAddedEnt(CEnt*) override {}
    void OnModifyingEnt(CEnt*) override {}
    void OnModifiedEnt(CEnt*) override
    {
        // Leaving comes first, so the notices raised by the colour change below do not come back
        // to this listener.
        event.UnregisterSyncListener(this);
        other.SetColor(1);
    }
    void OnRemovedEnt(CEnt*, CEnt*) override {}
};

TEST_F(ChangeEvent, AListenerLeavingDuringANestedNoticeCostsTheOthersNothing)
{
    CEntLine* line = AddNew<CEntLine>();
    CEntLine* other = AddNew<CEntLine>();
    LeavingListener leaving(Event(), *other);
    // The fixture's listener is taken out and put back behind the leaving one. That is the place
    // where a listener would be skipped if the list closed up during the walk.
    Event().UnregisterSyncListener(&listener);
    Event().RegisterSyncListener(&leaving);
    Event().RegisterSyncListener(&listener); // after the one that leaves
    listener.notices.clear();

    line->SetColor(3);
    // The first notice is the line's. Its "modified" reaches the leaving listener first, whose
    // change to the other line brings a nested pair, and only then does this listener hear the
    // line's own "modified". Fewer than four notices would mean that it had been passed over.
    EXPECT_THAT(listener.notices, ElementsAre("modifying 2", "modifying 2", "modified 2", "modified 2"));
}

TEST_F(ChangeEvent, NestedScopesAnnounceOnceAndEndListenersHearOnce)
{
    CEntLine* line = AddNew<CEntLine>();
    listener.notices.clear();
    listener.ends = 0;
    {
        krt::CEventBracket bracket(Event());
        // The scopes opened by the three setters nest inside this one, so the line is announced
        // once at the start and once when this scope closes. It is declared after the bracket and
        // so is destroyed before it, which lets "modified" arrive while the event is still open.
        CModifyingEnt outer(*line);
        line->SetStartPnt({1, 1, 0});
        line->SetEndPnt({2, 2, 0});
        line->SetColor(5);
    }
    EXPECT_THAT(listener.notices, ElementsAre("modifying 2", "modified 2"));
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(ChangeEvent, EndSetsAreNetted)
{
    CEntLine* kept = AddNew<CEntLine>();
    CEntLine* moved = AddNew<CEntLine>();
    {
        krt::CEventBracket bracket(Event());
        krt::Ref<CEntLine> transient = Make<CEntLine>();
        drawing->GetEntTable().Add(transient.get());
        transient->SetColor(1);
        drawing->GetEntTable().Remove(transient.get()); // added and removed: no trace

        // Only a raw pointer is kept here. The reference that the open event holds on a removed
        // entity keeps it alive until it is added again.
        drawing->GetEntTable().Remove(kept);
        drawing->GetEntTable().Add(kept); // removed and added again: only changed

        moved->SetColor(2);
        drawing->GetEntTable().Remove(moved); // changed, then removed: removed
    }
    EXPECT_THAT(listener.added, IsEmpty());
    EXPECT_THAT(listener.modified, ElementsAre(kept));
    EXPECT_THAT(listener.removed, ElementsAre(moved));

    {
        // No bracket is opened here: the scope opens its own, so the end notice arrives when the
        // scope closes.
        CModifyingEnt scope(*kept);
        drawing->GetEntTable().Remove(kept); // removed inside its own change
    }
    // This is a new event with new end sets. Having been removed, the entity counts as removed
    // alone, although a change to it was under way.
    EXPECT_THAT(listener.modified, IsEmpty());
    EXPECT_THAT(listener.removed, ElementsAre(kept));
}

// Checks, while the end listeners run, that a removed entity is still alive and selected.
class AliveChecker : public krt::CSourceEvent::IEvent
{
public:
    // Has to be set before the event ends, because OnEnd dereferences it.
    CEnt* watched = nullptr;
    bool aliveAndSelected = false;
    void OnBegin(krt::CSourceEvent*) override {}
    void OnEnd(krt::CSourceEvent* source) override
    {
        auto& event = static_cast<CQuorSourceEvent&>(*source);
        // Read here and not after the bracket, since the event empties its sets and drops its
        // references once the end listeners have run. The table pointer must still be there,
        // because undo uses it.
        aliveAndSelected = event.GetRemovedEnts().IsInserted(watched) && watched->IsSelected() &&
                           watched->GetReferenceCount() >= 1 && watched->GetEntTable() != nullptr;
    }
};

TEST_F(ChangeEvent, ARemovedEntityLivesAndStaysSelectedUntilTheEndAndRemembersItsTable)
{
    CEntLine* line = AddNew<CEntLine>();
    line->Select(true);
    AliveChecker checker;
    checker.watched = line;
    Event().Register(&checker);
    // Keeps the line readable after the event has released it. The count expected at the end, 1,
    // is this handle alone.
    const krt::Ref<CEntLine> probe(line);
    {
        krt::CEventBracket bracket(Event());
        drawing->GetEntTable().Remove(line);
        EXPECT_GT(line->GetReferenceCount(), 1) << "the event holds it besides the probe";
    }
    EXPECT_TRUE(checker.aliveAndSelected);
    EXPECT_EQ(probe->GetReferenceCount(), 1) << "the event let it go after its end listeners";
    Event().Unregister(&checker);

    // Undo puts a removed entity back where it came from.
    krt::Ref<CEntLine> removed = Make<CEntLine>();
    drawing->GetEntTable().Add(removed.get());
    drawing->GetEntTable().Remove(removed.get());
    // Removal leaves the table pointer in place, so the entity itself can tell undo where to add
    // it again.
    ASSERT_EQ(removed->GetEntTable(), &drawing->GetEntTable());
    EXPECT_TRUE(removed->GetEntTable()->Add(removed.get()));
    EXPECT_EQ(removed->GetDrawing(), drawing);
}

TEST_F(ChangeEvent, ChangingAnAttributeAloneChangesItsInsert)
{
    CEntInsert* insert = AddNew<CEntInsert>();
    auto attrib = data->GetObjectFactory()->Create<CEntAttrib>();
    insert->AddAttrib(attrib.get());
    // Cleared after the attribute has been attached, so that only the change of its text is
    // recorded.
    listener.notices.clear();

    attrib->SetString("42");
    // A single pair is heard, and the end set below names the insert: the attribute raises no
    // notice of its own.
    EXPECT_THAT(listener.notices, ElementsAre("modifying 8", "modified 8"));
    EXPECT_THAT(listener.modified, ElementsAre(insert));
}

TEST_F(ChangeEvent, TableChangesRaiseRegenerateAllAndTheTwoSourcesNestInEitherOrder)
{
    CLayer* layer = AddNewLayer(*data, "STRADE");
    auto& tables = data->GetDataTables().GetDataTablesSourceEvent();

    listener.ends = 0;
    {
        // The two brackets close in reverse order, the document's first and the tables' last, yet
        // the end listeners may hear only one end.
        krt::CEventBracket tablesFirst(tables);
        krt::CEventBracket documentInside(Event());
        layer->SetColor(1);
    }
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(listener.regenerateAll);

    listener.ends = 0;
    {
        // Begin and end are called by hand because the two events overlap: the document's opens
        // first and also closes first. Scoped brackets close in reverse order and could not do
        // that.
        Event().BeginEvent();
        tables.BeginEvent();
        layer->SetOff(true);
        Event().EndEvent(); // the document's bracket closes first; the tables' still holds it
        EXPECT_EQ(listener.ends, 0);
        tables.EndEvent();
    }
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(listener.regenerateAll);

    // The snapshot holds colour 1. The change to 2 follows it, so restoring has something to undo.
    const krt::Ref<krt::IMemento> memento = layer->CreateMemento();
    layer->SetColor(2);
    // The colour change above raises the flag too; it is lowered so that only the restoring can
    // set it again.
    listener.regenerateAll = false;
    layer->SetMemento(*memento);
    EXPECT_TRUE(listener.regenerateAll) << "undo of a layer change regenerates too";
    EXPECT_EQ(layer->GetColor(), 1);
}

TEST_F(ChangeEvent, SelectionNoticesAreCountedAndTheLastStateOfEachEntityWins)
{
    CEntLine* a = AddNew<CEntLine>();
    CEntLine* b = AddNew<CEntLine>();
    struct SelectionListener : krt::CSourceEvent::IEvent
    {
        std::vector<CEnt*> selected, deselected;
        std::uint32_t selectedNotices = 0;
        void OnBegin(krt::CSourceEvent*) override {}
        void OnEnd(krt::CSourceEvent* source) override
        {
            auto& event = static_cast<CQuorSourceEvent&>(*source);
            // Takes copies, as the event's own sets are emptied after the end listeners return.
            selected = event.GetSelectedEnts().Snapshot();
            deselected = event.GetDeselectedEnts().Snapshot();
            selectedNotices = event.GetNoSelectedNotices();
        }
    } selection;
    Event().Register(&selection);
    {
        krt::CEventBracket bracket(Event());
        CEntCollection both;
        both.Add(a);
        both.Add(b);
        Event().NotifySelectedEnts(both, true);
        // The set above counted as two selected notices, one for each entity. Deselecting b moves
        // it to the other list but takes nothing off that count, so it stays 2 while only a is
        // left as selected.
        Event().NotifySelectedEnt(*b, false);
    }
    Event().Unregister(&selection);
    EXPECT_THAT(selection.selected, ElementsAre(a));
    EXPECT_THAT(selection.deselected, ElementsAre(b));
    EXPECT_EQ(selection.selectedNotices, 2u);
    EXPECT_TRUE(Event().IsEmpty()) << "cleared once the end listeners have run";
}

TEST_F(ChangeEvent, ASelectionHandedOverIsToldAsTheSameSelectionCopied)
{
    CEntLine* a = AddNew<CEntLine>();
    CEntLine* b = AddNew<CEntLine>();
    CEntLine* c = AddNew<CEntLine>();
    struct Told
    {
        std::vector<CEnt*> selected, deselected;
        std::uint32_t selectedNotices = 0, deselectedNotices = 0;
        // Compares the vectors element by element, so the order of the entities must agree as well
        // as the sets and the counts.
        bool operator==(const Told&) const = default;
    };
    struct SelectionListener : krt::CSourceEvent::IEvent
    {
        Told told;
        void OnBegin(krt::CSourceEvent*) override {}
        void OnEnd(krt::CSourceEvent* source) override
        {
            auto& event = static_cast<CQuorSourceEvent&>(*source);
            told = {event.GetSelectedEnts().Snapshot(), event.GetDeselectedEnts().Snapshot(),
                    event.GetNoSelectedNotices(), event.GetNoDeselectedNotices()};
        }
    };
    // What was told in the bracket before the whole set: nothing, an entity of the set the other way, one
    // outside it the same way.
    struct Before
    {
        CEnt* ent;
        bool selected;
    };
    // The second case turns a from selected to deselected. The last one keeps c selected and has b
    // deselected beforehand, so the set arrives with an entity that is already listed.
    const std::vector<std::vector<Before>> cases = {{}, {{a, true}}, {{c, false}}, {{c, true}, {b, false}}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Told told[2];
        for (const bool handedOver : {false, true}) {
            // A fresh listener for each run, so nothing told in the copied run can leak into the
            // one handed over.
            SelectionListener listener;
            Event().Register(&listener);
            {
                krt::CEventBracket bracket(Event());
                for (const Before& before : cases[i])
                    Event().NotifySelectedEnt(*before.ent, before.selected);
                // Built anew in each run, because after being handed over the collection cannot be
                // counted on to hold its entities.
                CEntCollection set;
                set.Add(a);
                set.Add(b);
                if (handedOver)
                    Event().NotifySelectedEnts(std::move(set), false);
                else
                    Event().NotifySelectedEnts(set, false);
            }
            Event().Unregister(&listener);
            told[handedOver ? 1 : 0] = listener.told;
            EXPECT_TRUE(Event().IsEmpty());
        }
        EXPECT_EQ(told[0], told[1]);
        // Not an exact match, because in the third case c was deselected beforehand and is listed
        // besides a and b.
        EXPECT_THAT(told[1].deselected, ::testing::IsSupersetOf({a, b}));
    }
}

TEST_F(ChangeEvent, BlockEntitiesReachSyncListenersButNotTheEndSets)
{
    krt::Ref<CBlock> block = CBlock::Create("PALO"); // learns its document in the table
    GetMainBlockTable(*data)->Add(block.get());
    krt::Ref<CEntLine> line = Make<CEntLine>();
    block->AddEnt(line.get());
    // Putting the block in its table and the line in the block may be announced as well; only the
    // colour change is to be heard.
    listener.notices.clear();
    line->SetColor(1);
    EXPECT_THAT(listener.notices, ElementsAre("modifying 2", "modified 2"));
    // The line belongs to a block and not to the drawing's own entities, so the end listeners are
    // told to regenerate everything instead of being given the line as modified.
    EXPECT_THAT(listener.modified, IsEmpty());
    EXPECT_TRUE(listener.regenerateAll);
}

} // namespace
} // namespace qor::test
