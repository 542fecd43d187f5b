/*
 * Tests the grip handler's bookkeeping: grips kept in one list, the grips of an entity side by
 * side, and a listener told of changes by index. The Listener mirrors the list as a view would,
 * working from those calls, and InStep compares the two, so a wrong index or a call at the wrong
 * moment shows up as a mismatch. A line has three grips and a polyline one per vertex, which is
 * where the indices and counts in the expectations come from.
 */
#include "GripsFixture.h"

#include "operations/grips/CGripHandler.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"

#include <gmock/gmock.h>

#include <string>

namespace grips::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hears the handler and, like a view, keeps one entry per grip: the entity it belongs to.
class Listener : public CGripHandler::INotifier
{
public:
    explicit Listener(CGripHandler& handler) : m_handler(handler) {}

    // The new grips are already in the handler, from first to the end of its list, so one index is
    // enough.
    void OnAddGrips(std::uint32_t first) override
    {
        log.push_back("add " + std::to_string(first));
        for (std::uint32_t i = first; i < m_handler.GetNoGrips(); ++i)
            entries.push_back(m_handler.GetGrip(i)->GetEnt());
    }
    // Called before the handler lets the grips go: first still leads to the entity, and through it
    // to all of its entries.
    void OnRemovedEntGrips(std::uint32_t first) override
    {
        log.push_back("removed " + std::to_string(first));
        const qor::CEnt* ent = m_handler.GetGrip(first)->GetEnt();
        std::erase(entries, ent);
    }
    void OnRemovedGrips(std::span<const TGripRange> ranges) override
    {
        std::string text = "removed";
        // The ranges ascend and count positions before any removal, so they are erased from the
        // last to the first; erasing from the front would shift the later ones.
        for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
            entries.erase(entries.begin() + it->first, entries.begin() + it->first + it->count);
        for (const TGripRange& range : ranges)
            text += " " + std::to_string(range.first) + "+" + std::to_string(range.count);
        log.push_back(text);
    }
    void OnRemoveAllGrips() override
    {
        log.push_back("all");
        entries.clear();
    }
    void OnSelectGrip(std::uint32_t index) override { log.push_back("select " + std::to_string(index)); }
    void OnUnselectGrip() override { log.push_back("unselect"); }

    // The entries agree with the handler's grips.
    bool InStep() const
    {
        // The sizes are compared first, so that GetGrip below is asked for valid indices only.
        if (entries.size() != m_handler.GetNoGrips())
            return false;
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (entries[i] != m_handler.GetGrip(i)->GetEnt())
                return false;
        return true;
    }

    std::vector<std::string> log;
    // Compared as addresses; the listener neither owns nor dereferences them.
    std::vector<const qor::CEnt*> entries;

private:
    CGripHandler& m_handler;
};

class GripHandler : public GripsTest
{
public:
    GripHandler() { handler.AddNotifier(&listener); }
    // Runs before the members are destroyed, while handler and listener both still exist.
    ~GripHandler() override { handler.RemoveNotifier(&listener); }

    qor::CEnt* NewLine()
    {
        krt::Ref<qor::CEntLine> line = Make<qor::CEntLine>();
        line->SetLine({0, 0, 0}, {10, 0, 0});
        kept.push_back(line);
        return line.get();
    }
    // A 3D polyline with as many grips as vertices.
    qor::CEnt* NewPolyline(std::uint32_t vertices)
    {
        krt::Ref<qor::CEntPolyline3D> polyline = Make<qor::CEntPolyline3D>();
        std::vector<qor::CVertex3D> points(vertices);
        for (std::uint32_t i = 0; i < vertices; ++i)
            points[i].pos = {double(i), 0, 0};
        polyline->SetCtrlPnts(std::move(points));
        kept.push_back(polyline);
        return polyline.get();
    }
    static qor::CEntCollection Of(std::initializer_list<qor::CEnt*> ents)
    {
        qor::CEntCollection collection;
        for (qor::CEnt* ent : ents)
            collection.Add(ent);
        return collection;
    }

    // Keeps the entities behind the bare pointers alive for the whole test. Declared before the
    // handler and so destroyed after it.
    std::vector<krt::Ref<qor::CEnt>> kept;
    CGripHandler handler{data.get()};
    Listener listener{handler};
};

TEST_F(GripHandler, AddsTheGripsOfEachEntityTogetherAndTellsWhereTheyStart)
{
    qor::CEnt* a = NewLine();
    qor::CEnt* b = NewLine();
    handler.AddGrips(Of({}));
    EXPECT_THAT(listener.log, IsEmpty());

    handler.AddGrips(Of({a}));
    handler.AddGrips(Of({b, a})); // a shows its grips already
    EXPECT_THAT(listener.log, ElementsAre("add 0", "add 3"));
    EXPECT_EQ(handler.GetNoGrips(), 6u);
    EXPECT_TRUE(listener.InStep());
    EXPECT_EQ(handler.FindEntGrips(b).first, 3u);
    // The indices run from 0 to 5; one past the end gives null.
    EXPECT_EQ(handler.GetGrip(6), nullptr);
}

TEST_F(GripHandler, OneEntityOverItsLimitHidesEveryGripUntilAllAreRemoved)
{
    qor::CEnt* huge = NewPolyline(100001);
    handler.AddGrips(Of({huge}));
    EXPECT_EQ(handler.GetNoGrips(), 100001u); // kept, but told as none
    EXPECT_THAT(listener.log, ElementsAre("all"));
    EXPECT_FALSE(handler.IsEnabled());

    // While the grips are hidden, even a small entity adds none.
    handler.AddGrips(Of({NewLine()}));
    EXPECT_EQ(handler.GetNoGrips(), 100001u);

    handler.RemoveAllGrips();
    EXPECT_EQ(handler.GetNoGrips(), 0u);
    EXPECT_TRUE(handler.IsEnabled());
}

TEST_F(GripHandler, SeveralEntitiesShareWhatFiftyThousandLeaves)
{
    // The limit is tested before each entity: the first yields all its grips, the second none.
    handler.AddGrips(Of({NewPolyline(60000), NewPolyline(60000)}));
    EXPECT_EQ(handler.GetNoGrips(), 60000u);
    EXPECT_FALSE(handler.IsEnabled());
    handler.RemoveAllGrips();

    // With 50000 held, several entities make nothing and tell nothing; one entity alone may still add.
    handler.AddGrips(Of({NewPolyline(50000)}));
    listener.log.clear();
    handler.AddGrips(Of({NewLine(), NewLine()}));
    EXPECT_EQ(handler.GetNoGrips(), 50000u);
    EXPECT_THAT(listener.log, IsEmpty());
    // Turning the whole call away leaves the handler enabled; above, stopping after the first
    // entity of a call disabled it.
    EXPECT_TRUE(handler.IsEnabled());

    handler.AddGrips(Of({NewPolyline(20000)}));
    EXPECT_EQ(handler.GetNoGrips(), 70000u);
    EXPECT_THAT(listener.log, ElementsAre("add 50000"));
    EXPECT_TRUE(handler.IsEnabled());
}

TEST_F(GripHandler, RemovingAnEntityTellsWhileItsGripsAreStillHeld)
{
    qor::CEnt* a = NewLine();
    qor::CEnt* b = NewLine();
    qor::CEnt* c = NewLine();
    handler.AddGrips(Of({a, b, c}));
    listener.log.clear();

    handler.RemoveEntGrips(NewLine()); // holds no grips
    EXPECT_THAT(listener.log, IsEmpty());

    handler.RemoveEntGrips(b);
    EXPECT_THAT(listener.log, ElementsAre("removed 3"));
    EXPECT_TRUE(listener.InStep());
    // The three grips of b, 3 to 5, are gone, so those of c move down from 6 to 3.
    EXPECT_EQ(handler.FindEntGrips(c).first, 3u);
    EXPECT_EQ(handler.FindEntGrips(b).count, 0u);

    handler.RemoveAllGrips();
    // A second call, with nothing left to remove, still tells the listener, hence "all" twice.
    handler.RemoveAllGrips();
    EXPECT_THAT(listener.log, ElementsAre("removed 3", "all", "all"));
}

TEST_F(GripHandler, ManyEntitiesLeaveInOnePass)
{
    std::vector<qor::CEnt*> ents;
    qor::CEntCollection all;
    for (int i = 0; i < 6; ++i) {
        ents.push_back(NewLine());
        all.Add(ents.back());
    }
    handler.AddGrips(all);
    listener.log.clear();

    // In any order; entities without grips are ignored.
    handler.RemoveEntsGrips(Of({ents[4], NewLine(), ents[1], ents[2]}));
    // One range per entity, ascending whatever the order asked for: entities 1, 2 and 4 start at
    // 3, 6 and 12. Ranges that touch are not merged.
    EXPECT_THAT(listener.log, ElementsAre("removed 3+3 6+3 12+3"));
    EXPECT_TRUE(listener.InStep());
    EXPECT_EQ(handler.GetNoGrips(), 9u);
    // Entity 5 started at 15 and loses the nine grips before it; entity 3 started at 9 and loses
    // six.
    EXPECT_EQ(handler.FindEntGrips(ents[5]).first, 6u);
    EXPECT_EQ(handler.FindEntGrips(ents[3]).first, 3u);
}

TEST_F(GripHandler, HotGripFollowsItsGripOrGoesWithIt)
{
    qor::CEnt* a = NewLine();
    qor::CEnt* b = NewLine();
    qor::CEnt* c = NewLine();
    handler.AddGrips(Of({a, b, c}));

    handler.SelectGrip(7); // c's end point
    handler.RemoveEntGrips(a);
    // 7 less the three grips of a, so the same grip stays hot.
    EXPECT_EQ(handler.GetHotGrip(), 4u);
    EXPECT_EQ(handler.GetGrip(handler.GetHotGrip())->GetEnt(), c);

    handler.RemoveEntGrips(c);
    // The hot grip was one of c's and goes with them; the log below holds no "unselect" for it.
    EXPECT_EQ(handler.GetHotGrip(), CGripHandler::kNoGrip);

    handler.SelectGrip(1);
    handler.UnselectGrip();
    EXPECT_EQ(handler.GetHotGrip(), CGripHandler::kNoGrip);
    EXPECT_THAT(listener.log, ElementsAre("add 0", "select 7", "removed 0", "removed 3", "select 1", "unselect"));
}

TEST_F(GripHandler, UpdatedEntitiesGetNewGripsAtTheEnd)
{
    qor::CEnt* a = NewLine();
    qor::CEnt* b = NewLine();
    qor::CEnt* c = NewLine();
    handler.AddGrips(Of({a, b, c}));
    static_cast<qor::CEntLine*>(a)->SetEndPnt({20, 0, 0});
    listener.log.clear();

    handler.UpdateEntGrips(Of({a, c}));
    // The update is told as a full clear followed by one add from 0, and not as ranges, so the
    // listener rebuilds all nine entries.
    EXPECT_THAT(listener.log, ElementsAre("all", "add 0"));
    EXPECT_TRUE(listener.InStep());
    ASSERT_EQ(handler.GetNoGrips(), 9u);
    // The entity that was not updated moves to the front; a and c follow in the order given.
    EXPECT_EQ(handler.GetGrip(0)->GetEnt(), b);
    EXPECT_EQ(handler.GetGrip(3)->GetEnt(), a);
    EXPECT_EQ(handler.GetGrip(6)->GetEnt(), c);
    PNT_3D middle;
    // Grip 5 is a's middle, halfway between 0 and the new end at 20.
    EXPECT_TRUE(Near(handler.GetGrip(5)->GetPos(middle), {10, 0, 0}));
}

TEST_F(GripHandler, EntitiesRemovedFromTheModelLoseTheirGripsAtTheEndOfTheChange)
{
    qor::CDrawing* drawing = data->GetDrawingManager().AddDrawing(0, "Strato 1", true, false, true, false);
    qor::CEntLine* a = qor::test::AddNewEnt<qor::CEntLine>(*data, *drawing);
    qor::CEntLine* b = qor::test::AddNewEnt<qor::CEntLine>(*data, *drawing);
    handler.AddGrips(Of({a, b}));
    handler.SelectGrip(4);
    listener.log.clear();
    {
        // The bracket holds the change open until the end of this block, and the handler drops the
        // grips only then, so the checks of the result must stay outside it.
        krt::CEventBracket change(*data->GetSourceEvent());
        drawing->GetEntTable().Remove(a);
        EXPECT_EQ(handler.GetNoGrips(), 6u); // not before the change ends
    }
    // An entity leaving the model is told through the range call, even when it is the only one.
    EXPECT_THAT(listener.log, ElementsAre("removed 0+3"));
    EXPECT_TRUE(listener.InStep());
    EXPECT_EQ(handler.FindEntGrips(b).first, 0u);
    // Grip 4 was b's second and loses the three before it.
    EXPECT_EQ(handler.GetHotGrip(), 1u);
}

} // namespace
} // namespace grips::test
